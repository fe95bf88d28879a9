// The windows of the portfolio: the Norma 34 file dialog, driven from
// events, and the transfer order letter read back from its PDF.
#include "CarteraFixture.h"
#include "components/TVlmControls.h"
#include "portfolio/TRemesa.h"
#include "portfolio/dialogs/TFrmRemesasNorma34.h"
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace cart;

namespace {

// The file is proposed in the data folder and can be typed as well as
// chosen; "Aceptar" waits only for a name.
TEST(FrmRemesasNorma34, PropuestoEnLaCarpetaDeDatosYTecleable)
{
    TFrmRemesasNorma34 oFrm;
    oFrm.nRemesa = 12;
    QString cTitulo, cInicial, cFiltro;
    QString cRespuesta;
    // The hook stands in for the file dialog: it records the title, initial path and filter it is
    // given and returns cRespuesta, so while cRespuesta is empty every click on the file button
    // behaves as a cancelled dialog.
    oFrm.bPideFichero = [&](QWidget*, const QString& t, const QString& i, const QString& f) {
        cTitulo = t;
        cInicial = i;
        cFiltro = f;
        return cRespuesta;
    };
    // The proposed name comes from nRemesa: with 12 it is "Remesa 12.txt" in the data folder, in
    // native separators as the edit shows it.
    const QString cPropuesto = QDir::toNativeSeparators(QDir(TFrmRemesasNorma34::Carpeta()).filePath("Remesa 12.txt"));
    int nResultado = -1;
    // The zero-delay timer fires inside the event loop that ShowModal starts, so the checks run
    // while the dialog is open and the final click on Aceptar ends that loop.
    QTimer::singleShot(0, &oFrm, [&] {
        EXPECT_EQ(oFrm.windowTitle(), QStringLiteral("Exportación de remesa por transferencia a fichero"));
        EXPECT_EQ(oFrm.nHelpId, 2050);
        EXPECT_EQ(oFrm.oDatFecha->date(), QDate::currentDate());
        EXPECT_FALSE(oFrm.oChkDetalle->isChecked());
        EXPECT_EQ(oFrm.oEdiFile->text(), cPropuesto);
        EXPECT_FALSE(oFrm.oEdiFile->isReadOnly());
        EXPECT_TRUE(oFrm.oBtnOk->isEnabled());
        oFrm.oEdiFile->clear();
        // Aceptar is enabled only while the edit holds a name.
        EXPECT_FALSE(oFrm.oBtnOk->isEnabled());
        QTest::mouseClick(oFrm.oBtnFile, Qt::LeftButton);  // the user cancels the file dialog
        // A cancelled dialog leaves the empty edit as it was, so Aceptar stays disabled.
        EXPECT_FALSE(oFrm.oBtnOk->isEnabled());
        EXPECT_EQ(cTitulo, QStringLiteral("Exportación de remesa a formato AEB"));
        // The initial path is compared in native separators because the hook may receive it with
        // forward slashes.
        EXPECT_EQ(QDir::toNativeSeparators(cInicial), cPropuesto);
        EXPECT_EQ(cFiltro, QStringLiteral("Modelos exportados AEB (*.txt)"));
        // A non-empty answer is taken as a chosen file and copied into the edit verbatim.
        cRespuesta = QStringLiteral("/tmp/banco/Remesa 12.txt");
        QTest::mouseClick(oFrm.oBtnFile, Qt::LeftButton);
        EXPECT_EQ(oFrm.oEdiFile->text(), QStringLiteral("/tmp/banco/Remesa 12.txt"));
        EXPECT_TRUE(oFrm.oBtnOk->isEnabled());
        // A bare name typed goes to the data folder.
        oFrm.oEdiFile->selectAll();
        // After selectAll the typed keys replace the whole path, leaving the bare name
        // "marzo.txt".
        QTest::keyClicks(oFrm.oEdiFile, QStringLiteral("marzo.txt"));
        EXPECT_TRUE(oFrm.oBtnOk->isEnabled());
        QTest::mouseClick(oFrm.oBtnOk, Qt::LeftButton);
    });
    nResultado = oFrm.ShowModal();
    EXPECT_EQ(nResultado, 1);
    // Accepting resolves the bare name against the data folder.
    EXPECT_EQ(oFrm.oEdiFile->text(), QDir::toNativeSeparators(QDir(TFrmRemesasNorma34::Carpeta()).filePath("marzo.txt")));

    TFrmRemesasNorma34 oOtro;
    QTimer::singleShot(0, &oOtro, [&] { QTest::mouseClick(oOtro.oBtnCancel, Qt::LeftButton); });
    // Cancelar makes ShowModal return 2, against 1 for Aceptar.
    EXPECT_EQ(oOtro.ShowModal(), 2);
}

class CartaTransferencias : public CarteraTest {};

TEST_F(CartaTransferencias, PdfConBancoRemesaImportesYDespedida)
{
    // The supplier's four bank fields are expected in the letter as one spaced account number.
    db().run("INSERT INTO Terceros (Codigo, Nombre, Proveedor, CuentaProveedor, BcoCod, BcoSuc, BcoDC, BcoCta) "
             "VALUES (5, 'TALLERES GOMEZ SL', 1, '4000000005', '0049', '1500', '05', '1234567892')");
    db().run("INSERT OR IGNORE INTO Cuentas (Codigo, Nombre, Tipo) VALUES ('4000000005', 'Talleres Gómez', 'H')");
    const qint64 a = efecto(kProveedor, 1234.50, QDate(2024, 3, 1), QDate(2024, 4, 1), 3, 3);
    // Both effects join the remittance, so the letter's total is 1234.50 + 86.20 = 1320.70,
    // printed as "1.320,70".
    const qint64 b = efecto(QStringLiteral("4000000005"), 86.20, QDate(2024, 3, 1), QDate(2024, 4, 1), 3, 5);
    db().run("INSERT INTO Remesas (RemesaID, Operacion, Fecha, BancoID) VALUES (3, 5, '2024-03-28', 1)");
    db().run("UPDATE Apuntes SET RemesaID = 3 WHERE ID IN (?, ?)", {a, b});
    TRemesa oR(3);
    QTemporaryDir oDir;
    const QString cPdf = oDir.filePath("carta.pdf");
    // The date passed here, not the remittance's own Fecha, is the one expected after "Fecha:".
    ASSERT_TRUE(oR.PrintTransfer(QDate(2024, 3, 29), cPdf)) << oR.cError.toStdString();
    QProcess p;
    // With "-" as the output file, pdftotext writes the text to stdout, and -layout keeps each
    // printed line's fields together.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), cPdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString c = QString::fromUtf8(p.readAllStandardOutput());
    // On a failure the whole extracted text is printed with the fragment that was missing.
    for (const QString& cEsperado :
         {QStringLiteral("Banco Uno"), QStringLiteral("Remesa: 3"), QStringLiteral("Fecha: 29-03-2024"),
          QStringLiteral("1.234,50"), QStringLiteral("86,20"), QStringLiteral("1.320,70"), QStringLiteral("PAPELERA DEL NORTE SA"),
          QStringLiteral("0049 1500 05 1234567892"), QStringLiteral("Muy Sres. nuestros,"),
          QStringLiteral("con cargo a nuestra cuenta 2100 0001 23 0000000001"), QStringLiteral("Atentamente,"),
          QStringLiteral("Empresa de Prueba")})
        EXPECT_TRUE(c.contains(cEsperado)) << cEsperado.toStdString() << "\n" << c.toStdString();
}

} // namespace
