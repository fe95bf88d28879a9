// The invoice books page on the offscreen platform: an empty book, the
// kind and the quick links reloading, the footer's totals of the rows
// shown, an invoice saved from the editor added without a reload,
// deleting, and the tax options that are not installed or not shipped.
#include "tests/support/Espera.h"
#include "tests/support/PaginaPrueba.h"
#include "tests/support/Contraste.h"
#include "components/TVlmComponent.h"
#include "components/TVlmThemeManager.h"
#include "FacturaFixture.h"
#include "invoices/editor/TFldFactura.h"
#include "invoices/ventanas/TFldFacturas.h"
#include "journal/pages/TModeloApuntes.h"
#include "shell/TEnlacesPeriodo.h"
#include "shell/TPageRegistry.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QVBoxLayout>

using namespace fac;

namespace {

class LibroFacturasVentana : public FacturaTest {
protected:
    void SetUp() override
    {
        FacturaTest::SetUp();
        OSRV->SetUserRights(false, false, false);
    }
    qint64 graba(const QString& cDoc, const QDate& d, double nBase, const QString& cTipo = QStringLiteral("S"))
    {
        TFacturaContable f;
        cTipo == QLatin1String("R") ? emitida(f) : recibida(f);
        f.cDocum = cDoc;
        f.dFecha = d;
        f.nBase1 = nBase;
        f.nIva1 = Importes::Redondea(nBase * 0.21);
        f.nTrasImp1 = nBase;
        f.nPago1 = f.nBase1 + f.nIva1;
        f.dVto1 = d.addDays(30);
        EXPECT_TRUE(f.GrabarFactura()) << f.cError.toStdString();
        return f.nAsiento;
    }
};

TEST_F(LibroFacturasVentana, LibroVacioNoHaceNada)
{
    TScopedRecordingPresenter oRec;
    TPagina<TFldFacturas> oPag;
    EXPECT_EQ(oPag->nHelpId, 2010);
    EXPECT_EQ(oPag->cCaption(), QStringLiteral("Facturas"));
    EXPECT_EQ(oPag->oDatFecIni->date(), QDate(2024, 1, 1));
    EXPECT_EQ(oPag->oDatFecFin->date(), QDate(2024, 12, 31));
    EXPECT_EQ(oPag->aPie(), (QStringList{"0,00", "0,00", "0,00"}));
    RegistraPaginasFacturas();
    oPag->EditRecord();
    oPag->VerExtracto();
    oPag->VerDiario();
    oPag->SetOtrosDatos();
    oPag->DeleteRecord();
    EXPECT_EQ(oPag.oFolder.count(), 1);
    EXPECT_TRUE(oRec->aShown.isEmpty());
}

TEST_F(LibroFacturasVentana, TipoEnlacesYTotalesDeLoMostrado)
{
    graba("F-1", QDate(2024, 2, 1), 1020.3);
    graba("F-2", QDate(2024, 8, 1), 214.26);
    graba("V-1", QDate(2024, 8, 2), 50, "R");
    TPagina<TFldFacturas> oPag;
    // Shown, so the footer paints under its columns.
    oPag.oFolder.resize(1200, 600);
    oPag.oFolder.show();
    ESPERA_QUE(QTest::qWaitForWindowExposed(&oPag.oFolder), 10000);
    EXPECT_EQ(oPag->oLibro.nFilas(), 2);
    // 1.020,30 + 214,26 and their quotas 214,26 + 44,99.
    EXPECT_EQ(oPag->aPie(), (QStringList{"1.234,56", "259,25", "1.493,81"}));

    oPag->oEnlaces->Pulsa(3);
    EXPECT_EQ(oPag->oDatFecIni->date(), QDate(2024, 7, 1));
    EXPECT_EQ(oPag->oDatFecFin->date(), QDate(2024, 9, 30));
    EXPECT_EQ(oPag->oLibro.nFilas(), 1);
    oPag->oRadTipo->buttonGroup()->button(2)->click();
    EXPECT_EQ(oPag->oLibro.cTipo, QStringLiteral("R"));
    ASSERT_EQ(oPag->oLibro.nFilas(), 1);
    EXPECT_EQ(oPag->oLibro.oDs->value(0, "NUMDOC").toString(), QStringLiteral("V-1"));
    oPag->oDatFecIni->setDate(QDate(2024, 8, 3));
    EXPECT_EQ(oPag->oLibro.nFilas(), 0);

    // The filter row: the totals are those of the rows left.
    oPag->oRadTipo->buttonGroup()->button(1)->click();
    oPag->oEnlaces->Pulsa(0);
    oPag->SetFilterBar(true);
    oPag->FiltraColumna(4, QStringLiteral("F-2"));
    ESPERA_IGUAL(oPag->aPie(), (QStringList{"214,26", "44,99", "259,25"}), 10000);
    oPag->QuitaFiltros();
    ESPERA_IGUAL(oPag->aPie().first(), QStringLiteral("1.234,56"), 10000);
}

// A book longer than a screen: sorted by a column from the header and
// filtered from the filter row, every row is there with its values (the
// rows not drawn yet are read on the way), and the footer follows.
TEST_F(LibroFacturasVentana, LibroLargoOrdenadoYFiltrado)
{
    constexpr int kFacturas = 400;
    qint64 nBase = 0, nCuota = 0;
    libroLargo(kFacturas, nBase, nCuota);
    TPagina<TFldFacturas> oPag;
    ASSERT_EQ(oPag->oLibro.nFilas(), kFacturas);
    EXPECT_EQ(oPag->aPie().first(), TModeloApuntes::MuestraNumero(Importes::DeCentimos(nBase), 2));
    oPag->oBrowse->sortByColumn(4, Qt::DescendingOrder);
    const QAbstractItemModel* m = oPag->oBrowse->model();
    ASSERT_EQ(m->rowCount(), kFacturas);
    QString cAnt;
    for (int r = 0; r < kFacturas; ++r) {
        const QString c = m->index(r, 4).data().toString();
        ASSERT_TRUE(c.startsWith("L-")) << r;
        if (r > 0)
            ASSERT_LE(c.compare(cAnt, Qt::CaseInsensitive), 0) << r;
        cAnt = c;
    }
    EXPECT_EQ(m->index(0, 4).data().toString(), QStringLiteral("L-99"));

    // "L-39" and "L-390" to "L-399": the footer adds those rows' own cents.
    oPag->SetFilterBar(true);
    oPag->FiltraColumna(4, QStringLiteral("L-39"));
    qint64 nFiltrada = 0;
    for (int i : {39, 390, 391, 392, 393, 394, 395, 396, 397, 398, 399})
        nFiltrada += Importes::Centimos(100 + i / 3.0 + (i % 2 ? 0.1 : 0));
    ESPERA_IGUAL(oPag->aPie().first(), TModeloApuntes::MuestraNumero(Importes::DeCentimos(nFiltrada), 2), 10000);
    oPag->QuitaFiltros();
    ESPERA_IGUAL(oPag->aPie().first(), TModeloApuntes::MuestraNumero(Importes::DeCentimos(nBase), 2), 10000);
}

// A third party's code is a code: shown as typed, never grouped like an
// amount; the entry number keeps its grouping.
TEST_F(LibroFacturasVentana, CodigoDeSujetoSinSeparadorDeMiles)
{
    const qint64 n = graba("F-1", QDate(2024, 2, 1), 100);
    oCo.db().run("UPDATE Terceros SET Codigo = 90002 WHERE Codigo = 1");
    oCo.db().run("UPDATE Facturas SET Sujeto = 90002, Asiento = 12345 WHERE Asiento = ?", {n});
    TPagina<TFldFacturas> oPag;
    ASSERT_EQ(oPag->oLibro.nFilas(), 1);
    const QAbstractItemModel* m = oPag->oBrowse->model();
    QStringList aCabeceras;
    for (int c = 0; c < m->columnCount(); ++c)
        aCabeceras << m->headerData(c, Qt::Horizontal).toString();
    const int nSujeto = aCabeceras.indexOf(QStringLiteral("Sujeto")), nAsiento = aCabeceras.indexOf(QStringLiteral("Asiento"));
    ASSERT_GE(nSujeto, 0);
    EXPECT_EQ(m->index(0, nSujeto).data().toString(), QStringLiteral("90002"));
    EXPECT_EQ(m->index(0, nSujeto).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(m->index(0, nAsiento).data().toString(), QStringLiteral("12.345"));
    EXPECT_EQ(oPag->oLibro.oDs->value(0, "NOMBRE").toString().trimmed(), QStringLiteral("PROVEEDOR UNO"));
}

// The colour column: colour 3 fills a rectangle 14 points in from the sides
// and 6 from top and bottom; no colour paints nothing.
TEST_F(LibroFacturasVentana, ColorDelAsientoDentroDeSuCelda)
{
    graba("F-1", QDate(2024, 2, 1), 100);
    graba("F-2", QDate(2024, 2, 2), 200);
    TPagina<TFldFacturas> oPag;
    ASSERT_EQ(oPag->oLibro.nFilas(), 2);
    oPag->oLibro.MarcaNota(0, false, 3);
    const QAbstractItemModel* m = oPag->oBrowse->model();
    const int nColor = m->columnCount() - 1;
    ASSERT_EQ(m->headerData(nColor, Qt::Horizontal).toString(), QStringLiteral("Color"));
    auto pinta = [&](int nFila) {
        QImage img(50, 25, QImage::Format_RGB32);
        img.fill(Qt::black);
        QPainter p(&img);
        QStyleOptionViewItem o;
        o.initFrom(oPag->oBrowse);
        o.rect = img.rect();
        o.state = QStyle::State_Enabled;
        oPag->oBrowse->itemDelegate()->paint(&p, o, m->index(nFila, nColor));
        return img;
    };
    const QImage a = pinta(0), b = pinta(1);
    EXPECT_EQ(QColor(a.pixel(25, 12)), QColor(255, 175, 181));
    EXPECT_EQ(QColor(a.pixel(16, 8)), QColor(255, 175, 181));
    EXPECT_NE(QColor(a.pixel(12, 12)), QColor(255, 175, 181));
    EXPECT_NE(QColor(a.pixel(25, 4)), QColor(255, 175, 181));
    EXPECT_EQ(QColor(b.pixel(25, 12)), QColor(b.pixel(4, 12)));
    EXPECT_EQ(m->index(0, nColor).data().toString(), QString());
}

TEST_F(LibroFacturasVentana, AltaDesdeElEditorYBorrado)
{
    TScopedRecordingPresenter oRec;
    RegistraPaginasFacturas();
    graba("F-1", QDate(2024, 2, 1), 100);
    TPagina<TFldFacturas> oPag;
    oPag->oRadTipo->buttonGroup()->button(2)->click();
    oPag->AddRecord();
    ASSERT_EQ(oPag.oFolder.count(), 2);
    auto* pEditor = qobject_cast<TFldFactura*>(oPag.oFolder.widget(1));
    ASSERT_NE(pEditor, nullptr);
    EXPECT_EQ(pEditor->oFolderPage, oPag.p);
    EXPECT_TRUE(pEditor->oRadEmitida->isChecked());

    // What the editor tells its opener after saving.
    oPag->oRadTipo->buttonGroup()->button(1)->click();
    const qint64 n = graba("F-NUEVA", QDate(2024, 3, 1), 10);
    ASSERT_TRUE(QMetaObject::invokeMethod(oPag.p, "PostAdd", Qt::DirectConnection, Q_ARG(qint64, n)));
    ASSERT_EQ(oPag->oLibro.nFilas(), 2);
    EXPECT_EQ(oPag->oLibro.nAsiento(oPag->nFila()), n);
    EXPECT_EQ(oPag->aPie().first(), QStringLiteral("110,00"));

    oRec->answer(VLM_SI);
    oPag->DeleteRecord();
    EXPECT_EQ(oRec->aShown.last().cText, QStringLiteral("¿Desea suprimir la factura seleccionada?"));
    EXPECT_EQ(oPag->oLibro.nFilas(), 1);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Facturas WHERE Asiento = ?", {n}), 0);
    EXPECT_EQ(oPag->aPie().first(), QStringLiteral("100,00"));
}

// The editor saves an invoice while the book shows the other kind, or other
// dates: the book stays under its own type and dates, rows and totals.
TEST_F(LibroFacturasVentana, LoGrabadoSigueElFiltroDelLibro)
{
    TScopedRecordingPresenter oRec;
    graba("V-1", QDate(2024, 2, 1), 100, "R");
    TPagina<TFldFacturas> oPag;
    oPag->oRadTipo->buttonGroup()->button(2)->click();  // "Repercutido"
    ASSERT_EQ(oPag->oLibro.nFilas(), 1);
    const struct {
        const char* cCaso;
        const char* cTipo;
        QDate dFecha;
        int nFilas;
        const char* cBase;
    } aCasos[] = {
        {"recibida", "S", QDate(2024, 3, 1), 1, "100,00"},
        {"emitida de otro año", "R", QDate(2025, 1, 10), 1, "100,00"},
        {"emitida del año", "R", QDate(2024, 3, 2), 2, "150,00"},
    };
    int nDoc = 0;
    for (const auto& c : aCasos) {
        const qint64 n = graba(QStringLiteral("X-%1").arg(++nDoc), c.dFecha, 50, QString::fromLatin1(c.cTipo));
        ASSERT_TRUE(QMetaObject::invokeMethod(oPag.p, "PostAdd", Qt::DirectConnection, Q_ARG(qint64, n)));
        EXPECT_EQ(oPag->oLibro.nFilas(), c.nFilas) << c.cCaso;
        EXPECT_EQ(oPag->aPie().first(), QString::fromLatin1(c.cBase)) << c.cCaso;
        ASSERT_TRUE(QMetaObject::invokeMethod(oPag.p, "PostEdit", Qt::DirectConnection, Q_ARG(qint64, n)));
        EXPECT_EQ(oPag->oLibro.nFilas(), c.nFilas) << c.cCaso;
    }
    EXPECT_EQ(oPag->oLibro.nAsiento(oPag->nFila()), oPag->oLibro.nAsiento(1));
}

TEST_F(LibroFacturasVentana, ModelosSinInstalarYResumen390)
{
    TScopedRecordingPresenter oRec;
    TPagina<TFldFacturas> oPag;
    oPag->Aeat349();
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(oRec->aShown[0].cText, QStringLiteral("Proceso pendiente de realización, disculpe las molestias."));
    oPag->Aeat390();
    ASSERT_EQ(oRec->aShown.size(), 3);
    EXPECT_EQ(oRec->aShown[1].cTitle, QStringLiteral("AEAT - 390"));
    EXPECT_TRUE(oRec->aShown[1].cText.endsWith(QStringLiteral("Dicho proceso se abrirá cuando cierre el presente formulario.")));
    EXPECT_EQ(oRec->aShown[2].cText, QStringLiteral("No se encontró el fichero: \r\n\r\n")
                                         + QDir::toNativeSeparators(OSRV->cRootDir() + QStringLiteral("Procesos/Informes/Resumen390.prg")));
}

} // namespace

// The book's rows, its filters and the invoice editor can be read in each
// theme: switched while the page is open, and with the page made after it.
TEST_F(LibroFacturasVentana, LegibleEnCadaTema)
{
    const qint64 nAsiento = graba("F-1", QDate(2024, 2, 1), 1020.3);
    graba("F-2", QDate(2024, 3, 1), 214.26);
    struct TFin {
        ~TFin() { vlmThemeManagerEnd(); }
    } oFin;
    // The page open in a themed window, as in the main one.
    QWidget oVentana;
    auto* l = new QVBoxLayout(&oVentana);
    new TVlmComponent(&oVentana);
    auto* oFolderAbierto = new TVlmTabsFolder(&oVentana);
    l->addWidget(oFolderAbierto);
    (new TFldFacturas(oFolderAbierto))->New();
    oVentana.resize(1400, 800);
    oVentana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&oVentana));
    for (const QString& cTema : VLMTHEMEMANAGER()->GetThemes(true)) {
        SCOPED_TRACE(cTema.toStdString());
        VLMTHEMEMANAGER()->SetTheme(cTema);
        const QStringList aAbierta = contraste::Ilegibles(&oVentana);
        EXPECT_TRUE(aAbierta.isEmpty()) << "al cambiarlo:\n" << aAbierta.join('\n').toStdString();

        TPagina<TFldFacturas> oNueva;
        oNueva.oFolder.resize(1400, 800);
        oNueva.oFolder.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&oNueva.oFolder));
        const QStringList aNueva = contraste::Ilegibles(&oNueva.oFolder);
        EXPECT_TRUE(aNueva.isEmpty()) << "al abrirla:\n" << aNueva.join('\n').toStdString();

        TVlmTabsFolder oFolder;
        oFolder.resize(1400, 850);
        auto* p = new TFldFactura(&oFolder);
        p->New();
        oFolder.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&oFolder));
        ASSERT_TRUE(p->Edit(nAsiento));
        QCoreApplication::processEvents();
        const QStringList aEditor = contraste::Ilegibles(&oFolder);
        EXPECT_TRUE(aEditor.isEmpty()) << "editor:\n" << aEditor.join('\n').toStdString();
    }
}
