// The asset pages and dialogs offscreen over a temporary company: the
// schedule computed and saved with the asset, the refusals of accepting,
// disposal, a lease, a type kept by its code, the posting dialog and the
// asset types' dialog.
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include "assets/TFldActivos.h"
#include "assets/TFldActivosTipo.h"
#include "assets/TFrmActivos.h"
#include "components/TVlmControls.h"
#include "journal/GrabadorAsientos.h"
#include "platform/ui/VlmMsg.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"
#include "shell/TPageRegistry.h"
#include "tests/masters/ModalHelper.h"
#include "tests/support/PaginaPrueba.h"
#include "tests/support/TTestCompany.h"

namespace {

const QString kDescuadre = QStringLiteral("No está cuadrada la tabla de amortizaciones. Imposible continuar");

struct VentanasActivos : ::testing::Test {
    TTestCompany oCo;  // company year 2024
    TScopedRecordingPresenter oRec;
    TModalHelper h;

    void SetUp() override
    {
        ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
        OSRV->SetUserRights(true, false, false);
        RegistraGrabadorAsientos();
    }
    void TearDown() override { EXPECT_EQ(h.nInesperados(), 0) << h.aInesperados().join(", ").toStdString(); }

    TMyDataSource& db() { return oCo.db(); }
    qint64 entero(const QString& cSql) { return db().scalar(cSql).toLongLong(); }
    QStringList textos()
    {
        QStringList a;
        for (const auto& s : oRec->aShown)
            a << s.cText;
        return a;
    }
    // A straight-line asset of type 30 (Equipos informáticos) with its schedule {year, quota, entry}.
    void activo(int nId, int nTipo, const QList<std::tuple<int, double, qint64>>& aCuotas, double nCompra = 1000)
    {
        db().run("INSERT INTO Activos (ID, Nombre, Tipo, FechaCompra, ValorCompra, Metodo, Anios, HorasDia) "
                 "VALUES (?, 'Portátil', ?, '2024-01-01', ?, 1, 4, 8)",
                 {nId, nTipo, nCompra});
        for (const auto& [nPeriodo, nImporte, nAsiento] : aCuotas)
            db().run("INSERT INTO ActivosApuntes (Activo, Periodo, Importe, Dias, Asiento) VALUES (?, ?, ?, 365, ?)",
                     {nId, nPeriodo, nImporte, nAsiento});
    }
    void leasing() { db().run("INSERT INTO ActivosTipo (ActivoID, Nombre, Familia) VALUES (40, 'Renting', '4')"); }
};

void pulsa(QWidget* w, const char* cBoton)
{
    w->findChild<QAbstractButton*>(QString::fromLatin1(cBoton))->click();
}

// Accepts; a dialog a check kept open is cancelled so the test goes on.
void aceptaYCierra(QWidget* w)
{
    pulsa(w, "BtnOk");
    if (w->isVisible())
        static_cast<QDialog*>(w)->done(2);
}

int indiceTipo(TFrmActivos* f, int nTipo)
{
    return f->oCboTipo->findData(nTipo);
}

}  // namespace

TEST_F(VentanasActivos, RegisteredByKey)
{
    RegistraActivos();
    EXPECT_TRUE(TPageRegistry::HasPage(QStringLiteral("Activos")));
    EXPECT_TRUE(TPageRegistry::HasPage(QStringLiteral("ActivosTipo")));
}

// Adding: "Cálcular" fills the table, an unbalanced table is refused, and
// accepting saves the asset with its schedule under the next code.
TEST_F(VentanasActivos, CalculatedScheduleIsSavedWithTheAsset)
{
    activo(7, 30, {{2024, 250, 0}, {2025, 250, 0}, {2026, 250, 0}, {2027, 250, 0}});
    TPagina<TFldActivos> oPag;
    QStringList aCuotas;
    QString cDescuadre, cCoef;
    h.Paso([&](QWidget* w) {
        auto* f = static_cast<TFrmActivos*>(w);
        f->oEdNombre->setText(QStringLiteral("Servidor"));
        f->oEdFecha->setDate(QDate(2024, 7, 1));
        f->oCboTipo->setCurrentIndex(indiceTipo(f, 30));
        f->oEdCompra->setValue(1000);
        f->oEdAnios->setValue(4);
        pulsa(w, "BtnOk");  // nothing computed yet
        pulsa(w, "BtnCalcular");
        for (int i = 0; i < f->oTabla->rowCount(); ++i)
            aCuotas << f->oTabla->item(i, 0)->text() + ":" + f->oTabla->item(i, 1)->text() + ":" + f->oTabla->item(i, 2)->text();
        cDescuadre = f->oLblDescuadre->text();
        cCoef = f->oLblCoef->text();
        aceptaYCierra(w);
    });
    oPag->AddRecord();
    EXPECT_EQ(h.nPasosHechos(), 1);
    EXPECT_EQ(aCuotas, (QStringList{"2024:126,03:184", "2025:250,00:365", "2026:250,00:365", "2027:250,00:365",
                                    "2028:123,97:365"}));
    EXPECT_EQ(cDescuadre, QStringLiteral("0,00"));
    EXPECT_EQ(cCoef, QStringLiteral("25,00"));
    EXPECT_EQ(textos(), QStringList{kDescuadre});
    EXPECT_EQ(db().queryArray("SELECT ID, Nombre, Tipo, ValorCompra FROM Activos WHERE ID = 8"),
              (QList<QVariantList>{{8, "Servidor", 30, 1000.0}}));
    EXPECT_EQ(entero("SELECT count(*) FROM ActivosApuntes WHERE Activo = 8"), 5);
    EXPECT_EQ(entero("SELECT round(sum(Importe) * 100) FROM ActivosApuntes WHERE Activo = 8"), 100000);
}

// The asset row and its schedule are one save: a row refused after the
// schedule was stored leaves neither.
TEST_F(VentanasActivos, AFailedAssetRowTakesItsScheduleBack)
{
    db().run("CREATE TRIGGER NoActivos BEFORE INSERT ON Activos BEGIN SELECT RAISE(ABORT, 'bloqueado'); END");
    TPagina<TFldActivos> oPag;
    h.Paso([&](QWidget* w) {
        auto* f = static_cast<TFrmActivos*>(w);
        f->oEdNombre->setText(QStringLiteral("Mesa"));
        f->oCboTipo->setCurrentIndex(indiceTipo(f, 30));
        f->oEdCompra->setValue(800);
        f->oEdAnios->setValue(4);
        pulsa(w, "BtnCalcular");
        aceptaYCierra(w);
    });
    oPag->AddRecord();
    EXPECT_EQ(entero("SELECT count(*) FROM Activos"), 0);
    EXPECT_EQ(entero("SELECT count(*) FROM ActivosApuntes"), 0);
    EXPECT_FALSE(db().inTransaction());
    ASSERT_FALSE(oRec->aShown.isEmpty());
    EXPECT_TRUE(oRec->aShown.last().cText.contains(QStringLiteral("bloqueado")));
}

// Disposing keeps the posted quotas and drops the rest; a disposed asset
// is not checked for balance.
TEST_F(VentanasActivos, DisposalDropsTheUnpostedQuotas)
{
    activo(1, 30, {{2024, 250, 77}, {2025, 250, 0}, {2026, 250, 0}, {2027, 250, 0}});
    TPagina<TFldActivos> oPag;
    bool lValorBaja = true;
    h.Paso([&](QWidget* w) {
        auto* f = static_cast<TFrmActivos*>(w);
        lValorBaja = f->oEdValorBaja->isEnabled();
        f->oTabla->setCurrentCell(3, 0);
        pulsa(w, "BtnSuprimir");  // now the table does not balance
        f->SetFechaBaja(QDate(2024, 6, 30));
        f->oEdValorBaja->setValue(300);
        oRec->answer(VLM_SI);
        aceptaYCierra(w);
    });
    oPag->EditRecord();
    EXPECT_FALSE(lValorBaja);
    EXPECT_EQ(textos(), QStringList{"Ha dado de baja el activo. Todas las cuotas no dotadas serán anuladas. ¿Desea continuar? "});
    EXPECT_EQ(db().queryArray("SELECT Periodo, Asiento FROM ActivosApuntes WHERE Activo = 1"),
              (QList<QVariantList>{{2024, 77}}));
    EXPECT_EQ(db().queryArray("SELECT FechaBaja, ValorBaja FROM Activos WHERE ID = 1"),
              (QList<QVariantList>{{"2024-06-30", 300.0}}));
}

// A lease is refused while quotas are posted (the type stays); without
// them the table is cleared and the asset saves unbalanced.
TEST_F(VentanasActivos, LeaseChangeRefusedWithPostedQuotas)
{
    leasing();
    activo(1, 30, {{2024, 250, 77}, {2025, 750, 0}});
    activo(2, 30, {{2024, 400, 0}, {2025, 600, 0}});
    TPagina<TFldActivos> oPag;
    int nTipo = 0;
    h.Paso([&](QWidget* w) {
        auto* f = static_cast<TFrmActivos*>(w);
        f->oCboTipo->setCurrentIndex(indiceTipo(f, 40));
        nTipo = f->oCboTipo->currentData().toInt();
        static_cast<QDialog*>(w)->done(2);
    });
    ASSERT_TRUE(oPag->Selecciona(1));
    oPag->EditRecord();
    EXPECT_EQ(nTipo, 30);
    EXPECT_EQ(textos(), QStringList{"No se ha podido convertir en un arrendamiento financiero por tener cuotas ya amortizadas"});

    int nFilas = -1;
    bool lTabla = true;
    h.Paso([&](QWidget* w) {
        auto* f = static_cast<TFrmActivos*>(w);
        f->oCboTipo->setCurrentIndex(indiceTipo(f, 40));
        nFilas = f->oTabla->rowCount();
        lTabla = f->oTabs->isTabEnabled(TFrmActivos::PesTabla);
        oRec->answer(VLM_SI);  // saving without recomputing
        aceptaYCierra(w);
    });
    ASSERT_TRUE(oPag->Selecciona(2));
    oPag->EditRecord();
    EXPECT_EQ(nFilas, 0);
    EXPECT_FALSE(lTabla);
    EXPECT_EQ(entero("SELECT Tipo FROM Activos WHERE ID = 2"), 40);
    EXPECT_EQ(entero("SELECT count(*) FROM ActivosApuntes WHERE Activo = 2"), 0);
}

// With types 1, 2 and 5 an asset of type 5 shows and keeps type 5.
TEST_F(VentanasActivos, ATypeIsKeptByItsCode)
{
    db().run("DELETE FROM ActivosTipo WHERE ActivoID NOT IN (1, 2, 5)");
    activo(1, 5, {{2024, 1000, 0}});
    TPagina<TFldActivos> oPag;
    QString cTipo;
    h.Paso([&](QWidget* w) {
        auto* f = static_cast<TFrmActivos*>(w);
        cTipo = f->oCboTipo->currentText();
        aceptaYCierra(w);
    });
    oPag->EditRecord();
    EXPECT_EQ(cTipo, QStringLiteral("005: Centrales nucleares"));
    EXPECT_EQ(entero("SELECT Tipo FROM Activos WHERE ID = 1"), 5);
    EXPECT_TRUE(oRec->aShown.isEmpty());
}

// The posting dialog: a date outside the company year is refused; the
// year's quotas post and the undo takes them back.
TEST_F(VentanasActivos, PostingDialogAndItsUndo)
{
    activo(1, 30, {{2024, 250, 0}, {2025, 750, 0}});
    TPagina<TFldActivos> oPag;
    int nMax = -1, nValor = -1;
    h.Paso([&](QWidget* w) {
        auto* f = static_cast<TFrmActivosDot*>(w);
        f->oEdFecha->setDate(QDate(2025, 1, 1));
        pulsa(w, "BtnOk");
        f->oEdFecha->setDate(QDate(2024, 12, 31));
        pulsa(w, "BtnOk");
        nMax = f->oProgreso->maximum();
        nValor = f->oProgreso->value();
    });
    oPag->Dotacion();
    EXPECT_EQ(textos(), (QStringList{"Fecha fuera de rango", "Proceso realizado con éxito"}));
    EXPECT_EQ(nMax, 1);
    EXPECT_EQ(nValor, 1);
    EXPECT_GT(entero("SELECT Asiento FROM ActivosApuntes WHERE Periodo = 2024"), 0);

    oRec->answer(VLM_SI);
    oPag->AnularDotacion();
    EXPECT_EQ(oRec->aShown.last().cText, QStringLiteral("Proceso realizado correctamente"));
    EXPECT_EQ(entero("SELECT count(*) FROM Apuntes"), 0);
    EXPECT_EQ(entero("SELECT count(*) FROM ActivosApuntes WHERE Asiento > 0"), 0);
}

// Asset types: a lease needs neither limits nor accounts, an existing code
// is refused, and a type in use is not deleted.
TEST_F(VentanasActivos, AssetTypesDialogAndGuards)
{
    TPagina<TFldActivosTipo> oPag;
    bool lGrupos = true;
    h.Paso([&](QWidget* w) {
        auto* f = static_cast<TFrmActivosTipo*>(w);
        f->oEdCodigo->setText(QStringLiteral("5"));
        f->oEdNombre->setText(QStringLiteral("Renting"));
        f->oCboFamilia->setCurrentIndex(3);
        lGrupos = f->oGrpValores->isEnabled() || f->oGrpCuentas->isEnabled();
        pulsa(w, "BtnOk");  // code 5 exists
        f->oEdCodigo->setText(QStringLiteral("40"));
        aceptaYCierra(w);
    });
    oPag->AddRecord();
    EXPECT_FALSE(lGrupos);
    EXPECT_EQ(textos(), QStringList{"Ya existe un tipo de activo con este código."});
    EXPECT_EQ(db().queryArray("SELECT Nombre, Familia, CoefMax, CuentaDot FROM ActivosTipo WHERE ActivoID = 40"),
              (QList<QVariantList>{{"Renting", "4", 0.0, ""}}));

    activo(1, 30, {});
    ASSERT_TRUE(oPag->Selecciona(30));
    oPag->DeleteRecord();
    EXPECT_EQ(oRec->aShown.last().cText, QStringLiteral("Existen activos que utilizan este tipo. Imposible de borrar."));
    EXPECT_EQ(entero("SELECT count(*) FROM ActivosTipo WHERE ActivoID = 30"), 1);
}

// The asset book: the assets in service whose type exists, grouped by type.
TEST_F(VentanasActivos, AssetBookGroupsTheAssetsInServiceByType)
{
    activo(1, 30, {{2024, 250, 77}, {2025, 750, 0}});
    activo(2, 23, {{2024, 1000, 0}}, 1000);
    activo(3, 30, {{2024, 1000, 0}});
    activo(4, 99, {{2024, 1000, 0}});  // its type does not exist
    db().run("UPDATE Activos SET FechaBaja = '2024-05-31' WHERE ID = 3");
    TPagina<TFldActivos> oPag;
    const std::unique_ptr<TReport> oRep = oPag->Report();
    ASSERT_TRUE(oRep);
    EXPECT_EQ(oRep->aTitle, QStringList{"*** Listado de Activos ***"});
    EXPECT_EQ(oRep->cJobName(), QStringLiteral("Tabulon: Libro de Activos"));
    QStringList aLineas;
    for (const TReport::TLinea& l : oRep->aLineas())
        aLineas << (l.nTipo == TReport::TLinea::Datos ? l.aTextos.join(QLatin1Char('|')) : l.cEtiqueta);
    EXPECT_EQ(aLineas.value(0), QStringLiteral("Mobiliario"));
    EXPECT_EQ(aLineas.value(1), QStringLiteral("2|Portátil|01-01-2024|1.000,00|0,00|0,00|1.000,00"));
    EXPECT_EQ(aLineas.value(3), QStringLiteral("Equipos informáticos"));
    EXPECT_EQ(aLineas.value(4), QStringLiteral("1|Portátil|01-01-2024|1.000,00|0,00|250,00|750,00"));
    EXPECT_EQ(aLineas.size(), 7) << aLineas.join(QLatin1Char('\n')).toStdString();
}
