// The import and export dialog: opened by its action only with the export
// right, it runs the process of its tab and shows the log, and its transfer
// links set the company year's quarters.
#include "maintenance/RegistraMantenimiento.h"
#include "maintenance/TFrmImpExp.h"
#include "components/TVlmControls.h"
#include "platform/ui/VlmMsg.h"
#include "services/TContaServicios.h"
#include "shell/TPageRegistry.h"
#include "shell/TReport.h"
#include "tests/maintenance/LibrosPrueba.h"
#include "components/TVlmThemeManager.h"
#include "tests/support/Contraste.h"
#include "tests/support/TTestCompany.h"

#include <gtest/gtest.h>
#include <QRegularExpression>

#include <QListWidget>
#include <QTest>
#include <QTemporaryDir>

TEST(FrmImpExp, SinDerechoDeExportacionNoSeAbre)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid());
    RegistraMantenimiento();
    OSRV->SetUserRights(false, false, true);
    TScopedRecordingPresenter oRec;
    TPageRegistry::RunAction(QStringLiteral("ImportExport"), nullptr);
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(oRec->aShown[0].cText, QStringLiteral("No tiene suficientes derechos para realizar esta acción"));
}

TEST(FrmImpExp, ExportaEImportaDesdeSusPestanasYMuestraElProceso)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid());
    LibrosPrueba::Llena(oCo.db());
    QTemporaryDir d;
    TFrmImpExp f;
    EXPECT_EQ(f.oFld->count(), 4);
    EXPECT_EQ(f.oFld->tabText(2), QStringLiteral("Traspasos entre empresas"));
    // Import tables start checked, export tables unchecked.
    EXPECT_EQ(TFrmImpExp::Marcadas(f.oLstImp).size(), f.oLstImp->count());
    EXPECT_TRUE(TFrmImpExp::Marcadas(f.oLstExp).isEmpty());
    // The lists read as words while the work is done on the tables' names.
    static const QRegularExpression reJunta(QStringLiteral("[a-z][A-Z]"));
    for (int i = 0; i < f.oLstImp->count(); ++i)
        EXPECT_FALSE(reJunta.match(f.oLstImp->item(i)->text()).hasMatch()) << f.oLstImp->item(i)->text().toStdString();
    TFrmImpExp::MarcaTodas(f.oLstExp, true);
    EXPECT_TRUE(TFrmImpExp::Marcadas(f.oLstExp).contains(QStringLiteral("ActivosApuntes")));
    TFrmImpExp::MarcaTodas(f.oLstExp, false);

    f.oFld->setCurrentIndex(TFrmImpExp::PagExportar);
    for (int i = 0; i < f.oLstExp->count(); ++i)
        if (f.oLstExp->item(i)->text() == QStringLiteral("Cuentas"))
            f.oLstExp->item(i)->setCheckState(Qt::Checked);
    f.oGetFichExp->setText(d.filePath(QStringLiteral("c.xml")));
    f.Iniciar();
    EXPECT_TRUE(f.oMemLog->toPlainText().endsWith(QStringLiteral("Proceso de exportación concluido."))) << f.oMemLog->toPlainText().toStdString();
    EXPECT_EQ(f.oBtnIniciar->text(), QStringLiteral("Iniciar"));
    EXPECT_TRUE(f.oFld->isEnabled());

    oCo.db().run(QStringLiteral("UPDATE Cuentas SET Nombre = 'Cambiada' WHERE Codigo = '5720000001'"));
    f.oFld->setCurrentIndex(TFrmImpExp::PagImportar);
    TFrmImpExp::MarcaTodas(f.oLstImp, false);
    for (int i = 0; i < f.oLstImp->count(); ++i)
        if (f.oLstImp->item(i)->text() == QStringLiteral("Cuentas"))
            f.oLstImp->item(i)->setCheckState(Qt::Checked);
    f.oGetFichImp->setText(d.filePath(QStringLiteral("c.xml")));
    f.Iniciar();
    EXPECT_TRUE(f.oMemLog->toPlainText().endsWith(QStringLiteral("Proceso terminado con éxito"))) << f.oMemLog->toPlainText().toStdString();
    EXPECT_EQ(oCo.db().scalar(QStringLiteral("SELECT Nombre FROM Cuentas WHERE Codigo = '5720000001'")).toString(), QStringLiteral("Banco"));

    // The layout of the checked table: offsets from column 26, the key and
    // its rule in words.
    const auto oRep = f.Diseno();
    ASSERT_TRUE(oRep);
    QStringList aFilas;
    for (const TReport::TLinea& l : oRep->aLineas())
        if (l.nTipo == TReport::TLinea::Datos)
            aFilas << l.aTextos.join(QLatin1Char('|')).simplified();
    ASSERT_EQ(aFilas.size(), 3);
    EXPECT_EQ(aFilas[0], QStringLiteral("Codigo|C|10||26|No|Sí|NoVacio(Valor)|"));
    EXPECT_EQ(aFilas[1], QStringLiteral("Nombre|C|60||36|Sí|No||"));
}

TEST(FrmImpExp, ElEnlaceUnoPoneElPrimerTrimestreDelEjercicio)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid());
    TFrmImpExp f;
    EXPECT_EQ(f.oDtFacIni->date(), QDate(2024, 1, 1));
    EXPECT_EQ(f.oDtFacFin->date(), QDate(2024, 12, 31));
    f.SetRangoFechasOp(1);
    EXPECT_EQ(f.oDtFacIni->date(), QDate(2024, 1, 1));
    EXPECT_EQ(f.oDtFacFin->date(), QDate(2024, 3, 31));
    f.SetRangoFechasOp(4);
    EXPECT_EQ(f.oDtFacIni->date(), QDate(2024, 10, 1));
    EXPECT_EQ(f.oDtFacFin->date(), QDate(2024, 12, 31));
}

// Every tab of the dialog can be read in each theme the program offers:
// group titles, radio and check texts, lists and edits against what they
// sit on, as painted.
TEST(FrmImpExp, LegibleEnCadaTema)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid());
    struct TFin {
        ~TFin() { vlmThemeManagerEnd(); }
    } oFin;
    for (const QString& cTema : VLMTHEMEMANAGER()->GetThemes(true)) {
        SCOPED_TRACE(cTema.toStdString());
        VLMTHEMEMANAGER()->SetTheme(cTema);
        TFrmImpExp f;
        f.resize(900, 650);
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        for (int n = 0; n < f.oFld->count(); ++n) {
            f.oFld->setCurrentIndex(n);
            const QStringList a = contraste::Ilegibles(&f);
            EXPECT_TRUE(a.isEmpty()) << f.oFld->tabText(n).toStdString() << ":\n" << a.join('\n').toStdString();
        }
    }
}
