// The analytic search: its criteria as bound values, the saved searches,
// and the page driven as a user drives it.
#include "tests/statements/PaginasFixture.h"

#include "components/TVlmControls.h"
#include "components/TVlmThemeManager.h"
#include "shell/TPageRegistry.h"
#include "shell/TReport.h"
#include "statements/Estados.h"
#include "masters/TEdCuenta.h"
#include "statements/TFldInfAnal.h"
#include "tests/masters/ModalHelper.h"

#include <QDoubleSpinBox>

#include <algorithm>
#include <QLabel>
#include <QListWidget>
#include <QTest>

using namespace est;


namespace {

struct InfAnalTest : PaginasTest {
    void SetUp() override
    {
        PaginasTest::SetUp();
        cuentas({{"5720000001", "Banco"}, {"6290000000", "Otros servicios"}});
        cuentas({{"7000000000", "Ventas"}}, QStringLiteral("H"));
        db().run("INSERT INTO Etiquetas (Nombre) VALUES ('Obra ''Sur'''), ('Obra Norte')");
        etiqueta(linea("1", {2024, 2, 10}, "Descuento 50%", 50), "Obra 'Sur'");
        etiqueta(linea("1", {2024, 5, 10}, "Descuento 500", 500), "Obra Norte");
        linea("1", {2024, 8, 10}, "Venta 50 unidades", 75.25);
    }
    // One entry of two lines with the text, the amount on both sides.
    qint64 linea(const QString& cDiario, const QDate& d, const QString& cTexto, double n)
    {
        TAsientoContable o;
        o.cDiario = cDiario;
        o.dFecha = d;
        o.lCheckReten = false;
        o.AddApunte(QStringLiteral("5720000001"), cTexto, QStringLiteral("D"), n);
        o.AddApunte(QStringLiteral("7000000000"), cTexto, QStringLiteral("H"), n);
        EXPECT_TRUE(o.GrabaAsiento()) << o.cError.toStdString();
        return o.nAsiento;
    }
    void etiqueta(qint64 nAsiento, const QString& c)
    {
        db().run("INSERT INTO ApuntesEtiquetas (Asiento, Etiqueta) VALUES (?, ?)", {nAsiento, c});
    }
    TFldInfAnal* pagina() { return abre<TFldInfAnal>(QStringLiteral("InfAnal")); }
};

QStringList conceptos(const vsql::MemDataset& o)
{
    QStringList a;
    for (int r = 0; r < o.rowCount(); ++r)
        a << o.value(r, o.fieldIndex("CONCEPTO")).toString() + '|' + o.value(r, o.fieldIndex("TIPO")).toString();
    return a;
}

} // namespace

TEST_F(InfAnalTest, EtiquetaConComillaYTextoConPorcentajeEncuentranSusLineas)
{
    vsql::MemDataset o;
    TConsultaAnalitica c;
    c.dFecIni = {2024, 1, 1};
    c.dFecFin = {2024, 12, 31};
    c.aEtiquetas = {QStringLiteral("Obra 'Sur'")};
    ASSERT_TRUE(c.Busca(o));
    EXPECT_EQ(conceptos(o), QStringList({"Descuento 50%|D", "Descuento 50%|H"}));
    c.aEtiquetas.clear();
    c.cDescrip = QStringLiteral("50%");
    ASSERT_TRUE(c.Busca(o));
    EXPECT_EQ(conceptos(o), QStringList({"Descuento 50%|D", "Descuento 50%|H"}));
    // Debit only, amount exactly 50.
    c.cDescrip.clear();
    c.nTipo = 2;
    c.nImpIni = c.nImpFin = 50;
    ASSERT_TRUE(c.Busca(o));
    EXPECT_EQ(conceptos(o), QStringList({"Descuento 50%|D"}));
    const TTotalesAnalitica t = TotalesAnalitica(o);
    EXPECT_EQ(t.nDebe, 5000);
    EXPECT_EQ(t.nDiferencia(), 5000);
}

TEST_F(InfAnalTest, PaginaTrimestreImportesColorYTotales)
{
    TFldInfAnal* p = pagina();
    EXPECT_EQ(p->cCaption(), QStringLiteral("Búsqueda e Inf. analíticos"));
    EXPECT_EQ(p->cTitulo(), QStringLiteral(" Sin nombre asignado"));
    EXPECT_EQ(p->oFecDesde->date(), QDate(2024, 1, 1));
    EXPECT_EQ(p->oFecHasta->date(), QDate(2024, 12, 31));
    EXPECT_EQ(p->oLstEtiquetas->count(), 2);

    // Amounts 0 and 0: every line, with equal totals and a neutral difference.
    ASSERT_TRUE(p->Buscar());
    EXPECT_EQ(p->oBrowse->model()->rowCount(), 6);
    EXPECT_FALSE(p->oBtnBuscar->isEnabled());
    EXPECT_EQ(p->oLbDebe->text(), QStringLiteral("625,25"));
    EXPECT_EQ(p->oLbDiferencia->text(), QStringLiteral("0,00"));
    EXPECT_FALSE(p->oLbDiferencia->property("negativo").toBool());

    QTest::mouseClick(p->findChild<QPushButton*>(QStringLiteral("Trimestre2")), Qt::LeftButton);
    EXPECT_EQ(p->oFecDesde->date(), QDate(2024, 4, 1));
    EXPECT_EQ(p->oFecHasta->date(), QDate(2024, 6, 30));
    EXPECT_TRUE(p->oBtnBuscar->isEnabled());
    ASSERT_TRUE(p->Buscar());
    EXPECT_EQ(p->oBrowse->model()->rowCount(), 2);

    // 50 typed in "Desde:" and left: exactly 50.00.
    p->Trimestre(0);
    p->oImpDesde->setValue(50);
    emit p->oImpDesde->editingFinished();
    EXPECT_EQ(p->oImpHasta->value(), 50.0);
    ASSERT_TRUE(p->Buscar());
    EXPECT_EQ(p->oBrowse->model()->rowCount(), 2);

    // Colour 3: the lines of that code, drawn with the fourth palette entry.
    p->oImpDesde->setValue(0);
    p->oImpHasta->setValue(0);
    db().run("UPDATE Apuntes SET Color = 3 WHERE Concepto = 'Descuento 500'");
    p->oCbColor->setCurrentIndex(3);
    ASSERT_TRUE(p->Buscar());
    ASSERT_EQ(p->oBrowse->model()->rowCount(), 2);
    EXPECT_EQ(p->oBrowse->model()->index(0, 9).data(Qt::UserRole).toInt(), 3);
    EXPECT_EQ(TReport::LineColor(3), QColor(0xFF, 0xAF, 0xB5));

    // Nothing found.
    p->oEdTexto->setText(QStringLiteral("nada"));
    EXPECT_FALSE(p->Buscar());
    EXPECT_EQ(oRec->aShown.last().cText, QStringLiteral("Ningún apunte encontrado con dicho criterio"));
    p->Close();
}

TEST_F(InfAnalTest, GuardarSobrescribeOAnadeYPreguntaAntesDePisarOtra)
{
    TFldInfAnal* p = pagina();
    TModalHelper h;
    const auto guarda = [&](const QString& cNombre) {
        h.Paso([&, cNombre](QWidget* w) {
            auto* f = static_cast<TFrmConAnal*>(w);
            f->oEdNombre->setText(cNombre);
            QTest::mouseClick(f->oBtnOk, Qt::LeftButton);
        });
        p->Consultas(2);
    };
    p->oEdTexto->setText(QStringLiteral("Descuento"));
    guarda(QStringLiteral("Descuentos"));
    EXPECT_EQ(p->cTitulo(), QStringLiteral("Descuentos"));
    // Same name as the one open: overwritten.
    p->oEdTexto->setText(QStringLiteral("Desc"));
    guarda(QStringLiteral("Descuentos"));
    // Another name: a new one.
    p->oEdTexto->setText(QStringLiteral("Venta"));
    guarda(QStringLiteral("Ventas"));
    EXPECT_EQ(db().queryArray("SELECT Nombre, Descrip FROM ConsultasAnaliticas ORDER BY Nombre"),
              QList<QVariantList>({{"Descuentos", "Desc"}, {"Ventas", "Venta"}}));
    // "Descuentos" typed while "Ventas" is open: asked, and "no" keeps it.
    oRec->answer(VLM_NO);
    h.Paso([&](QWidget* w) {
        auto* f = static_cast<TFrmConAnal*>(w);
        f->oEdNombre->setText(QStringLiteral("Descuentos"));
        QTest::mouseClick(f->oBtnOk, Qt::LeftButton);
        QTest::mouseClick(f->oBtnCancel, Qt::LeftButton);
    });
    p->Consultas(2);
    EXPECT_TRUE(oRec->aShown.last().cText.startsWith(QStringLiteral("Ya existe una consulta con el nombre 'Descuentos'")));
    EXPECT_EQ(db().scalar("SELECT Descrip FROM ConsultasAnaliticas WHERE Nombre = 'Descuentos'").toString(), QStringLiteral("Desc"));
    // Empty name.
    h.Paso([&](QWidget* w) {
        auto* f = static_cast<TFrmConAnal*>(w);
        f->oEdNombre->clear();
        QTest::mouseClick(f->oBtnOk, Qt::LeftButton);
        QTest::mouseClick(f->oBtnCancel, Qt::LeftButton);
    });
    p->Consultas(2);
    EXPECT_EQ(oRec->aShown.last().cText, QStringLiteral("Nombre inválido"));

    // Opening one puts its values in the panel.
    p->oEdTexto->clear();
    h.Paso([&](QWidget* w) {
        auto* f = static_cast<TFrmConAnal*>(w);
        EXPECT_FALSE(f->oEdNombre->isEnabled());
        f->oLista->setCurrentRow(0);
        QTest::mouseClick(f->oBtnOk, Qt::LeftButton);
    });
    p->Consultas(1);
    EXPECT_EQ(p->cTitulo(), QStringLiteral("Descuentos"));
    EXPECT_EQ(p->oEdTexto->text(), QStringLiteral("Desc"));
    EXPECT_EQ(h.nInesperados(), 0) << h.aInesperados().join("|").toStdString();
    p->Close();
}

TEST_F(InfAnalTest, ListadoPorCuentaConSubtotalDejaUnaLineaVaciaTrasCadaTotal)
{
    TFldInfAnal* p = pagina();
    ASSERT_TRUE(p->Buscar());
    TFrmInfAnalPrint f(p->oDs, p->cTitulo(), 1, p);
    f.oRadCuenta->setChecked(true);
    f.oChkSubCuenta->setChecked(true);
    const std::unique_ptr<TReport> oRep = f.Listado();
    const QList<TReport::TLinea>& a = oRep->aLineas();
    int nPies = 0;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a.at(i).nTipo != TReport::TLinea::PieGrupo)
            continue;
        ++nPies;
        EXPECT_TRUE(a.at(i).cEtiqueta.startsWith(QStringLiteral("Total "))) << a.at(i).cEtiqueta.toStdString();
        ASSERT_LT(i + 1, a.size());
        const QStringList& t = a.at(i + 1).aTextos;
        EXPECT_TRUE(std::all_of(t.begin(), t.end(), [](const QString& c) { return c.isEmpty(); }));
    }
    EXPECT_GT(nPies, 1);
    p->Close();
}
