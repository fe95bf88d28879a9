// What processes do on the screen, on the sample company: a listing printed
// to PDF and read back, a form filled by events, and the shipped processes
// a fresh data folder opens.

#include "tests/support/Espera.h"

#include "EmpresaMuestra.h"
#include "ScrTestUtil.h"
#include "invoices/libros/LibroFacturas.h"
#include "platform/ui/VlmMsg.h"
#include "platform/xlsx/VlmXlsx.h"
#include "scripting/ProcesosUsuario.h"
#include "scripting/ScrEnlaces.h"
#include "scripting/ScriptHost.h"
#include "scripting/ventanas/MenuProcesos.h"
#include "scripting/ventanas/ScrVentanas.h"
#include "scripting/ventanas/TEditCuenta.h"
#include "scripting/ventanas/TFldScript.h"
#include "services/Importes.h"
#include "services/TMyDataSource.h"
#include "shell/TFrmMain.h"
#include "shell/TFrmMsgInput.h"
#include "components/TVlmThemeManager.h"
#include "shell/TReport.h"
#include "tests/masters/ModalHelper.h"
#include "tests/support/PaginaPrueba.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QTreeWidget>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace vscript;

namespace {

struct ProcesosEnPantalla : ::testing::Test {
    EmpresaDePrueba oEmp;
    TScopedRecordingPresenter oRec;
    TModalHelper h;
    TScrFixture f;
    void SetUp() override
    {
        ASSERT_TRUE(oEmp.lAbierta);
        OSRV->SetUserRights(true, false, false);
        RegistraProcesos();
        ScrSetConta();
    }
    void TearDown() override
    {
        ScrUnsetConta();
        EXPECT_EQ(h.nInesperados(), 0) << s(h.aInesperados().join(", "));
    }
    TMyDataSource& db() { return *OSRV->GetDSEmpresa(); }
};

QString pdfATexto(const QString& cPdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), cPdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The colours a vertical line of the first page crosses, as bands of one
// exact colour at least nMin pixels tall, in order from the top, white and
// black left out (text is drawn in black and blends at its edges).
QList<QRgb> bandas(const QString& cPdf, int nX, int nMin = 4)
{
    const QString cBase = cPdf + QStringLiteral("-pag");
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-f"), QStringLiteral("1"),
                                         QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                         cPdf, cBase});
    p.waitForFinished(60000);
    const QImage o(cBase + QStringLiteral(".png"));
    QList<QRgb> a;
    if (o.isNull())
        return a;
    const int x = nX * o.width() / 100;
    int nRun = 0;
    QRgb nAnterior = 0;
    for (int y = 0; y <= o.height(); ++y) {
        const QRgb c = y < o.height() ? (o.pixel(x, y) & 0xFFFFFF) : 0;
        if (y < o.height() && c == nAnterior) {
            ++nRun;
            continue;
        }
        if (nRun >= nMin && nAnterior != 0xFFFFFF && nAnterior != 0 && (a.isEmpty() || a.last() != nAnterior))
            a << nAnterior;
        nAnterior = c;
        nRun = 1;
    }
    return a;
}

}  // namespace

// A process colours its own lines: each AddLine row keeps the colour chosen
// when it was added (without calling Create first), ChangeLineColor( 0 )
// goes back to the usual shading, the pijama preference shades every second
// uncoloured line, and with a dataset the bColor event gives each row's
// colour. The colours are read from the printed picture.
TEST_F(ProcesosEnPantalla, AListingColoursItsLinesInThePdf)
{
    struct TFinTema {
        ~TFinTema() { vlmThemeManagerEnd(); }
    } oFinTema;
    TFrmMain oMain(false);
    oMain.lReportPijama = true;
    const QString cPdf = ScrCarpetaSalida() + QStringLiteral("Colores.pdf");
    const QString cPdf2 = ScrCarpetaSalida() + QStringLiteral("ColoresDataset.pdf");
    const Value v = f.run(
        {"FUNCTION Main( cPdf, cPdf2 )",
         "  LOCAL oRep := TReport():New( 'Colores' ), oRep2",
         "  oRep:AddColumn( 'Fila', 1, 60 )",
         "  oRep:ChangeLineColor( 3 )",
         "  oRep:AddLine( { 'uno, en rojo' } )",
         "  oRep:ChangeLineColor( 0 )",
         "  oRep:AddLine( { 'dos, sin color' } )",
         "  oRep:ChangeLineColor( 4 )",
         "  oRep:AddLine( { 'tres, en verde' } )",
         "  oRep:ChangeLineColor()",
         "  oRep:AddLine( { 'cuatro' } )",
         "  oRep:AddLine( { 'cinco, sombreada' } )",
         "  oRep:AddLine( { 'seis' } )",
         "  IF .NOT. oRep:GenPDF( cPdf )",
         "     RETURN oRep:cError",
         "  ENDIF",
         "  oRep2 := TReport():New( 'Colores por fila' )",
         "  oRep2:oDataset := oConta:DatasetCuentas()",
         "  oRep2:bFor := {|h| Left( h[ 'CODIGO' ], 1 ) == '5' }",
         "  oRep2:bColor := {|h| IIF( Left( h[ 'CODIGO' ], 3 ) == '572', 6, 0 ) }",
         "  oRep2:AddColumn( 'Cuenta', 'CODIGO', 60 )",
         "  IF .NOT. oRep2:GenPDF( cPdf2 )",
         "     RETURN oRep2:cError",
         "  ENDIF",
         "RETURN .T."},
        QStringLiteral("Main"), {Value(cPdf), Value(cPdf2)});
    ASSERT_TRUE(v.isLogical() && v.toBool()) << s(f.oScript.cError) << s(v.toString());
    const QRgb nRojo = qRgb(255, 175, 181), nVerde = qRgb(196, 255, 196), nGris = qRgb(211, 211, 211),
               nAzul = qRgb(193, 194, 255);
    auto rgb = [](QRgb c) { return c & 0xFFFFFF; };
    // Down the first column: red (row 1), green (row 3), grey (row 5, the
    // uncoloured odd row); rows 2, 4 and 6 white.
    EXPECT_EQ(bandas(cPdf, 20), (QList<QRgb>{rgb(nRojo), rgb(nVerde), rgb(nGris)}));
    // The dataset listing: its 572 accounts in blue.
    EXPECT_TRUE(bandas(cPdf2, 20).contains(rgb(nAzul)));
}

TEST_F(ProcesosEnPantalla, AListingPrintsToPdfLikeTheProgramsOwn)
{
    // The treasury accounts with their balances, grouped by their first
    // three digits, from the company's own accounts.
    const QString cPdf = ScrCarpetaSalida() + QStringLiteral("Tesoreria.pdf");
    const Value v = f.run(
        {"FUNCTION Main( cPdf )",
         "  LOCAL oRep := TReport():New( 'Tesorería' )",
         "  oRep:aTitle := { 'SALDOS DE TESORERÍA', 'Ejercicio 2024' }",
         "  oRep:oDataset := oConta:DatasetCuentas()",
         "  oRep:bFor := {|h| Left( h[ 'CODIGO' ], 2 ) == '57' .AND. Len( AllTrim( h[ 'CODIGO' ] ) ) == 10 }",
         "  oRep:AddGroup( {|h| Left( h[ 'CODIGO' ], 3 ) }, {|c| 'Grupo ' + c }, {|c| 'Total grupo ' + c } )",
         "  oRep:AddColumn( 'Cuenta', 'CODIGO', 12 )",
         "  oRep:AddColumn( 'Nombre', 'NOMBRE', 40 )",
         "  oRep:AddColumn( 'Saldo', {|h| oConta:GetSaldoCuenta( h[ 'CODIGO' ], 2024 ) }, 16, '@E 999,999,999.99', .T. )",
         "  IF .NOT. oRep:GenPDF( cPdf ) .OR. .NOT. oRep:ToExcel( StrTran( cPdf, '.pdf', '.xlsx' ) )",
         "     RETURN oRep:cError",
         "  ENDIF",
         "RETURN oRep:nPages()"},
        QStringLiteral("Main"), {Value(cPdf)});
    ASSERT_TRUE(v.isNumber()) << s(f.oScript.cError) << s(v.toString());
    EXPECT_GE(v.toInt(), 1);
    const QString cTexto = pdfATexto(cPdf);
    ASSERT_FALSE(cTexto.isEmpty());
    EXPECT_TRUE(cTexto.contains(QStringLiteral("SALDOS DE TESORERÍA"))) << s(cTexto);
    // The company header and footer of every listing.
    EXPECT_TRUE(cTexto.contains(OSRV->RazonSocial() + QStringLiteral(" (2024)"))) << s(cTexto);
    EXPECT_TRUE(cTexto.contains(QStringLiteral("* CIF: ") + OSRV->Nif() + QStringLiteral(" *"))) << s(cTexto);
    // Every treasury account with its balance as the books give it, and the
    // grand total their sum.
    const auto aCuentas = db().queryArray(
        QStringLiteral("SELECT Codigo, Nombre FROM Cuentas WHERE Codigo LIKE '57%' AND length(Codigo) = 10 ORDER BY Codigo"));
    ASSERT_FALSE(aCuentas.isEmpty());
    qint64 nTotal = 0;
    for (const QVariantList& r : aCuentas) {
        const double n = OSRV->GetSaldoCuenta(r[0].toString(), 2024);
        nTotal += Importes::Centimos(n);
        EXPECT_TRUE(cTexto.contains(r[0].toString())) << s(r[0].toString());
        if (n != 0)
            EXPECT_TRUE(cTexto.contains(TReport::Transform(n, QStringLiteral("@E 999,999,999.99")).trimmed()))
                << s(r[0].toString()) << " " << n;
    }
    EXPECT_TRUE(cTexto.contains(QStringLiteral("Total grupo 572"))) << s(cTexto);
    EXPECT_TRUE(cTexto.contains(TReport::Transform(Importes::DeCentimos(nTotal), QStringLiteral("@E 999,999,999.99")).trimmed()))
        << s(cTexto);
    // The same listing as a spreadsheet: the company and year first, no
    // footer, the accounts' rows.
    VlmXlsx::TLibro oLibro;
    ASSERT_TRUE(VlmXlsx::Lee(ScrCarpetaSalida() + QStringLiteral("Tesoreria.xlsx"), oLibro));
    const VlmXlsx::THoja& oHoja = oLibro.aHojas.first();
    QStringList aCeldas;
    for (int nFila = 1; nFila <= 200; ++nFila)
        for (int nCol = 1; nCol <= 6; ++nCol)
            if (oHoja.Valor(nFila, nCol).isValid())
                aCeldas << oHoja.Valor(nFila, nCol).toString();
    EXPECT_EQ(aCeldas.value(0), OSRV->RazonSocial() + QStringLiteral(" (2024)"));
    EXPECT_TRUE(aCeldas.contains(aCuentas.first().value(0).toString())) << s(aCeldas.join(QLatin1Char('|')));
    EXPECT_FALSE(aCeldas.join(QLatin1Char('|')).contains(QStringLiteral("CIF:"))) << s(aCeldas.join(QLatin1Char('|')));

    // Leaving the output folder is refused, the file not written.
    const QString cFuera = OSRV->cDataDir() + QStringLiteral("Tesoreria.pdf");
    f.run({"FUNCTION Main( cPdf )", "  LOCAL oRep := TReport():New( 'x' )", "  oRep:AddLine( { 1 } )",
           "  oRep:AddColumn( 'Uno', 1, 5 )", "RETURN oRep:GenPDF( cPdf )"},
          QStringLiteral("Main"), {Value(cFuera)});
    EXPECT_TRUE(f.oScript.cError.contains(QStringLiteral("Ruta no permitida para un proceso"))) << s(f.oScript.cError);
    EXPECT_FALSE(QFile::exists(cFuera));
}

TEST_F(ProcesosEnPantalla, AFormAsksForTheParametersAndAnswersWhatWasTyped)
{
    const QString cCuenta =
        db().scalar(QStringLiteral("SELECT Codigo FROM Cuentas WHERE Codigo LIKE '572%' AND length(Codigo) = 10 ORDER BY Codigo LIMIT 1"))
            .toString();
    ASSERT_FALSE(cCuenta.isEmpty());
    const QStringList kProceso{
        "FUNCTION Main()",
        "  LOCAL oFrm := TFrmProceso():New( 'Parámetros del listado' )",
        "  oFrm:AddSay( 'Elija el periodo y la cuenta' )",
        "  oFrm:AddGet( 'cTitulo', 'Título:', Space( 20 ), '@!' )",
        "  oFrm:AddGet( 'nMinimo', 'Importe mínimo:', 0, '@E 999,999.99' )",
        "  oFrm:AddGet( 'dDesde', 'Desde:', SToD( '20240101' ) )",
        "  oFrm:AddCombo( 'cOrden', 'Orden:', { 'Código', 'Nombre' }, 'Código' )",
        "  oFrm:AddCheck( 'lCero', 'Incluir saldos cero', .F. )",
        "  oFrm:AddCuenta( 'cCuenta', 'Cuenta:', '' )",
        "  IF .NOT. oFrm:Run()",
        "     RETURN 'cancelado'",
        "  ENDIF",
        "RETURN { AllTrim( oFrm:Valor( 'cTitulo' ) ), oFrm:Valor( 'nMinimo' ), DToS( oFrm:Valor( 'dDesde' ) ), ;",
        "         oFrm:Valor( 'cOrden' ), oFrm:Valor( 'lCero' ), oFrm:hValores[ 'cCuenta' ] }"};
    auto editor = [](QWidget* w, const char* c) { return w->findChild<QWidget*>(QString::fromLatin1(c).toUpper()); };
    h.Paso([&](QWidget* w) {
        auto* d = qobject_cast<TFrmProceso*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(s(d->windowTitle()), "Parámetros del listado");
        auto* eTitulo = qobject_cast<QLineEdit*>(editor(d, "cTitulo"));
        auto* eMinimo = qobject_cast<QLineEdit*>(editor(d, "nMinimo"));
        auto* eDesde = qobject_cast<QLineEdit*>(editor(d, "dDesde"));
        auto* eOrden = qobject_cast<QComboBox*>(editor(d, "cOrden"));
        auto* eCero = qobject_cast<QCheckBox*>(editor(d, "lCero"));
        auto* eCuenta = qobject_cast<TEditCuenta*>(editor(d, "cCuenta"));
        ASSERT_TRUE(eTitulo && eMinimo && eDesde && eOrden && eCero && eCuenta);
        EXPECT_EQ(s(eDesde->text()), "01-01-2024");
        eTitulo->setFocus();
        eTitulo->selectAll();
        QTest::keyClicks(eTitulo, "saldos bancos");
        eMinimo->setFocus();
        eMinimo->selectAll();
        QTest::keyClicks(eMinimo, "no");
        // A number that does not read keeps the form open and says why.
        d->oBtnOk->click();
        EXPECT_TRUE(d->isVisible());
        eMinimo->setFocus();
        eMinimo->selectAll();
        QTest::keyClicks(eMinimo, "1.234,50");
        eDesde->setFocus();
        eDesde->setCursorPosition(0);
        QTest::keyClicks(eDesde, "31032024");
        eOrden->setCurrentIndex(1);
        QTest::mouseClick(eCero, Qt::LeftButton, {}, QPoint(4, eCero->height() / 2));
        // The account typed and left: resolved to the book's own code.
        eCuenta->setFocus();
        QTest::keyClicks(eCuenta, cCuenta);
        QTest::keyClick(eCuenta, Qt::Key_Tab);
        EXPECT_EQ(eCuenta->text(), cCuenta);
        d->oBtnOk->click();
    });
    const Value v = f.run(kProceso, QStringLiteral("Main"));
    ASSERT_TRUE(v.isArray()) << s(f.oScript.cError) << s(v.toString());
    const auto& a = v.array()->items;
    EXPECT_EQ(s(a[0].toString()), "SALDOS BANCOS");
    EXPECT_EQ(a[1].toNumber(), 1234.5);
    EXPECT_EQ(s(a[2].toString()), "20240331");
    EXPECT_EQ(s(a[3].toString()), "Nombre");
    EXPECT_TRUE(a[4].toBool());
    EXPECT_EQ(a[5].toString(), cCuenta);
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(s(oRec->aShown.first().cText), "No es un número válido: no");

    // The one-value input of the common library, with a screen.
    h.Paso([](QWidget* w) {
        auto* d = qobject_cast<TFrmMsgInput*>(w);
        ASSERT_NE(d, nullptr);
        auto* e = qobject_cast<QLineEdit*>(d->editor());
        ASSERT_NE(e, nullptr);
        e->selectAll();
        QTest::keyClicks(e, "75,25");
        d->btnOk()->click();
    });
    const Value vInput = f.run({"FUNCTION Main()", "  LOCAL nValor := 10",
                                "RETURN { MsgInput( 'Importe:', 'Datos del proceso', @nValor ), nValor }"},
                               QStringLiteral("Main"));
    ASSERT_TRUE(vInput.isArray()) << s(f.oScript.cError);
    EXPECT_TRUE(vInput.array()->items[0].toBool());
    EXPECT_EQ(vInput.array()->items[1].toNumber(), 75.25);

    // Cancelar: the process hears it.
    h.Paso([](QWidget* w) { qobject_cast<TFrmProceso*>(w)->oBtnCancel->click(); });
    EXPECT_EQ(s(f.run(kProceso, QStringLiteral("Main")).toString()), "cancelado");
    EXPECT_EQ(h.nPendientes(), 0);
}

// A data folder of its own starts with no processes: it takes the shipped
// ones, never over a file of the user's, and opens the two the invoice
// books and the asset register offer.
TEST_F(ProcesosEnPantalla, AFreshDataFolderOpensTheShippedProcesses)
{
    const QString cOrigen = QStringLiteral(TABULON_SOURCE_DIR "/procesos");
    const QString cDestino = OSRV->cScriptDir();
    QDir(cDestino).removeRecursively();
    // A process of the user's own under a shipped name stays as it is.
    QDir().mkpath(cDestino + QStringLiteral("Informes"));
    QFile o(cDestino + QStringLiteral("Informes/MemoriaActivos.prg"));
    ASSERT_TRUE(o.open(QIODevice::WriteOnly));
    o.write("FUNCTION Mia()\r\nRETURN NIL\r\n");
    o.close();
    EXPECT_GE(ProcesosDeSerie::Copia(cOrigen, cDestino, OSRV->cIniFile()), 1);
    EXPECT_TRUE(QFileInfo::exists(TVistaFacturas::cFichero390()));
    QFile oMia(cDestino + QStringLiteral("Informes/MemoriaActivos.prg"));
    ASSERT_TRUE(oMia.open(QIODevice::ReadOnly));
    EXPECT_EQ(oMia.readAll(), "FUNCTION Mia()\r\nRETURN NIL\r\n");
    oMia.close();

    // Both open on a process page from the data folder.
    QFile::remove(cDestino + QStringLiteral("Informes/MemoriaActivos.prg"));
    // The set taken is remembered: a file the user deleted stays deleted...
    EXPECT_EQ(ProcesosDeSerie::Copia(cOrigen, cDestino, OSRV->cIniFile()), 0);
    EXPECT_FALSE(QFileInfo::exists(cDestino + QStringLiteral("Informes/MemoriaActivos.prg")));
    // ...until the program ships another set.
    QTemporaryDir oOtra;
    ASSERT_TRUE(QDir().mkpath(oOtra.filePath(QStringLiteral("Informes"))));
    for (const char* c : {"Informes/MemoriaActivos.prg", "Informes/Resumen390.prg"})
        ASSERT_TRUE(QFile::copy(cOrigen + QLatin1Char('/') + QLatin1String(c), oOtra.filePath(QLatin1String(c))));
    QFile oNueva(oOtra.filePath(QStringLiteral("Nuevo.prg")));
    ASSERT_TRUE(oNueva.open(QIODevice::WriteOnly));
    oNueva.write("FUNCTION Nuevo()\r\nRETURN NIL\r\n");
    oNueva.close();
    EXPECT_EQ(ProcesosDeSerie::Copia(oOtra.path(), cDestino, OSRV->cIniFile()), 2);
    for (const char* c : {"Informes/Resumen390.prg", "Informes/MemoriaActivos.prg"}) {
        const QString cFichero = ProcesosDeSerie::Ruta(QLatin1String(c));
        EXPECT_TRUE(cFichero.startsWith(cDestino)) << s(cFichero);
        TPagina<TFldScript> oPag;
        ASSERT_TRUE(oPag.p->CargaScript(false, cFichero)) << c;
        EXPECT_TRUE(oPag.p->oEditor->toPlainText().contains(QStringLiteral("FUNCTION ")
                                                            + QFileInfo(cFichero).completeBaseName()))
            << c;
    }
}

// A form's check list filled by SetEtiquetas shows those checks; what the
// user checks comes back through GetEtiquetas; the tree likewise; a colour
// given to a control is on the shown control.
TEST_F(ProcesosEnPantalla, AFormsCheckListAndTreeCarryTheTags)
{
    const QStringList kProceso{
        "FUNCTION Main()",
        "  LOCAL oFrm := TFrmProceso():New( 'Etiquetas del listado' )",
        "  oFrm:AddSay( 'Saldo negativo', 'lblAviso' )",
        "  oFrm:AddCheckList( 'aEtiq', 'Etiquetas:', { 'Viajes', 'Obras', 'Ventas' } )",
        "  oFrm:AddArbol( 'aGrupos', 'Grupos:', { { 'Gastos', { '600', '621' } }, 'Ingresos' } )",
        "  SetEtiquetas( oFrm:Control( 'aEtiq' ), { 'Obras' } )",
        "  SetEtiqInTree( oFrm:Control( 'aGrupos' ), { '600' } )",
        "  NegativeColor( oFrm:Control( 'lblAviso' ) )",
        "  IF .NOT. oFrm:Run()",
        "     RETURN 'cancelado'",
        "  ENDIF",
        "RETURN { GetEtiquetas( oFrm:Control( 'aEtiq' ) ), GetEtiqInTree( oFrm:Control( 'aGrupos' ) ) }"};
    h.Paso([&](QWidget* w) {
        auto* d = qobject_cast<TFrmProceso*>(w);
        ASSERT_NE(d, nullptr);
        auto* oLista = d->findChild<QListWidget*>(QStringLiteral("AETIQ"));
        auto* oArbol = d->findChild<QTreeWidget*>(QStringLiteral("AGRUPOS"));
        auto* oAviso = d->findChild<QLabel*>(QStringLiteral("LBLAVISO"));
        ASSERT_TRUE(oLista && oArbol && oAviso);
        ASSERT_EQ(oLista->count(), 3);
        EXPECT_EQ(oLista->item(0)->checkState(), Qt::Unchecked);
        EXPECT_EQ(oLista->item(1)->checkState(), Qt::Checked);
        EXPECT_EQ(oLista->item(2)->checkState(), Qt::Unchecked);
        EXPECT_EQ(oArbol->topLevelItemCount(), 2);
        ASSERT_EQ(oArbol->topLevelItem(0)->childCount(), 2);
        EXPECT_EQ(oArbol->topLevelItem(0)->child(0)->checkState(0), Qt::Checked);
        EXPECT_EQ(oAviso->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        oLista->item(2)->setCheckState(Qt::Checked);
        oArbol->topLevelItem(1)->setCheckState(0, Qt::Checked);
        d->oBtnOk->click();
    });
    const Value v = f.run(kProceso, QStringLiteral("Main"));
    ASSERT_TRUE(v.isArray()) << s(f.oScript.cError) << s(v.toString());
    EXPECT_EQ(scrhost::stringsOf(v.array()->items[0]), (QStringList{"Obras", "Ventas"}));
    EXPECT_EQ(scrhost::stringsOf(v.array()->items[1]), (QStringList{"600", "Ingresos"}));
}
