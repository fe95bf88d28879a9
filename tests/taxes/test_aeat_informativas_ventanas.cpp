// The dialogs of the informative returns and of the log of altered
// entries, and their listings, on the offscreen platform.
#include <gtest/gtest.h>

#include "components/TVlmControls.h"
#include "platform/ui/VlmMsg.h"
#include "services/TContaServicios.h"
#include "shell/SettingsFiles.h"
#include "shell/TPageRegistry.h"
#include "shell/TReport.h"
#include "taxes/TFrmAeatInformativas.h"
#include "taxes/core/AeatInformativas.h"
#include "tests/support/TTestCompany.h"
#include "tests/taxes/ModeloFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

using namespace modelos;

namespace {

QString ejecuta(const QString& cPrograma, const QStringList& aArgs)
{
    QProcess p;
    p.start(cPrograma, aArgs);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The texts of one column of the listing's data lines.
QStringList columna(TReport& r, int nCol)
{
    QStringList a;
    for (const TReport::TLinea& l : r.aLineas())
        if (l.nTipo == TReport::TLinea::Datos)
            a << l.aTextos.value(nCol).trimmed();
    return a;
}

void tercero(TMyDataSource& oDs, int nCodigo, const QString& cNombre, const QString& cCif, const QString& cPais = "ES")
{
    oDs.run("INSERT INTO Terceros (Codigo, Nombre, Cif, CifPais, CodPostal, Provincia) VALUES (?, ?, ?, ?, '28001', 'Madrid')",
            {nCodigo, cNombre, cCif, cPais});
}

void facturaDe(TMyDataSource& oDs, int nAsiento, const QString& cTipo, const QDate& dFecha, int nSujeto, int nCodIva, double nBase,
               double nIva)
{
    oDs.run("INSERT INTO Facturas (Asiento, Tipo, Fecha, Sujeto, NumDoc, CodIva1, Base1, Iva1) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
            {nAsiento, cTipo, dFecha, nSujeto, QStringLiteral("F-%1").arg(nAsiento), nCodIva, nBase, nIva});
}

class InformativasVentana : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
        oCo.db().run("INSERT INTO TiposIva (Codigo, Nombre, Iva, ClaveHacienda, IncluirEn347, IncluirEn340) VALUES (901, 'General', 21, '1', 1, 1)");
        oCo.db().run("INSERT INTO TiposIva (Codigo, Nombre, Iva, ClaveHacienda, IncluirEn347, IncluirEn340) VALUES (903, 'Intra', 0, '4', 1, 1)");
        tercero(oCo.db(), 1, "Construcciones Ibáñez, S.L.", "B00000001");
        tercero(oCo.db(), 2, "Kunde GmbH", "123456789", "DE");
        facturaDe(oCo.db(), 1, "R", QDate(2024, 2, 10), 1, 901, 1020.30, 214.26);
        facturaDe(oCo.db(), 2, "R", QDate(2024, 11, 10), 1, 901, 3000.00, 630.00);
        facturaDe(oCo.db(), 3, "R", QDate(2024, 5, 10), 2, 903, 1234.56, 0);
    }
    TTestCompany oCo;
    QTemporaryDir oDir;
};

} // namespace

// The 347 listing: its titles, the year as 2.024, amounts in the Spanish
// way and zero quarters blank; the file output through the remembered
// folder, which is stored back.
TEST_F(InformativasVentana, Listado347YFichero)
{
    TFrmAeat347Print oDlg;
    EXPECT_EQ(oDlg.oSpEjercicio->value(), OSRV->Periodo());
    oDlg.oSpEjercicio->setValue(2024);
    EXPECT_TRUE(oDlg.oSpPagina->isEnabled());
    EXPECT_FALSE(oDlg.oCbSoporte->isEnabled());
    std::unique_ptr<TReport> pCopia;
    QString cPdf = oDir.filePath("347.pdf");
    QString cJob;
    oDlg.oSpPagina->setValue(7);
    oDlg.bInforme = [&](TReport& r) {
        cJob = r.cJobName();
        EXPECT_EQ(columna(r, 1), QStringList({"Construcciones Ibáñez, S.L."}));
        EXPECT_EQ(columna(r, 5), QStringList({"1.234,56"}));
        EXPECT_EQ(columna(r, 6), QStringList({""}));
        EXPECT_EQ(columna(r, 9), QStringList({"4.864,56"}));
        EXPECT_TRUE(r.GenPDF(cPdf)) << r.cError().toStdString();
        return true;
    };
    oDlg.oBtnOk->click();
    EXPECT_EQ(cJob, "Tabulon: Aeat-347");
    const QString c = ejecuta(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), cPdf, QStringLiteral("-")});
    EXPECT_TRUE(c.contains("*** AEAT - MODELO 347 (Operaciones mayores de 3.005,06 euros) ***")) << c.toStdString();
    EXPECT_TRUE(c.contains("( Periodo: 2.024 )")) << c.toStdString();
    EXPECT_TRUE(c.contains("4.864,56")) << c.toStdString();
    EXPECT_TRUE(c.contains(QStringLiteral("Página: 7"))) << c.toStdString();

    TScopedRecordingPresenter oRec;
    TFrmAeat347Print oFich;
    oFich.oSpEjercicio->setValue(2024);
    oFich.aSalida[3]->setChecked(true);
    EXPECT_FALSE(oFich.oSpPagina->isEnabled());
    EXPECT_TRUE(oFich.oCbSoporte->isEnabled());
    QString cCarpetaPropuesta, cNombrePropuesto;
    oFich.bFichero = [&](const QString& cCarpeta, const QString& cNombre, const QString& cExt) {
        cCarpetaPropuesta = cCarpeta;
        cNombrePropuesto = cNombre;
        EXPECT_EQ(cExt, "347");
        return oDir.filePath("salida/B.347");
    };
    QDir().mkpath(oDir.filePath("salida"));
    // The remembered folder is not there: the save dialog starts in the data folder.
    ASSERT_FALSE(QFileInfo(IniGet(TIniFile(OSRV->cIniFile()), IniPrograma::DirectorioAeat()).toString()).isDir());
    oFich.oBtnOk->click();
    EXPECT_EQ(QDir::fromNativeSeparators(cCarpetaPropuesta), OSRV->cRootDir());
    EXPECT_EQ(cNombrePropuesto, OSRV->Nif().trimmed() + ".347");
    EXPECT_EQ(QFile(oDir.filePath("salida/B.347")).size(), 1000);
    EXPECT_EQ(QDir::fromNativeSeparators(IniGet(TIniFile(OSRV->cIniFile()), IniPrograma::DirectorioAeat()).toString()),
              QFileInfo(oDir.filePath("salida")).absoluteFilePath());
    ASSERT_FALSE(oRec->aShown.isEmpty());
    EXPECT_EQ(oRec->aShown.last().cText, "Proceso de grabación de fichero de exportación realizado con éxito");
    // The folder chosen is where the next one starts.
    EXPECT_EQ(QDir::fromNativeSeparators(TFrmAeatInformativa::CarpetaInicial()), QFileInfo(oDir.filePath("salida")).absoluteFilePath());
}

// The 349: the file box is required for "Por archivo"; "Por pantalla"
// lists the period grouped by side.
TEST_F(InformativasVentana, Dialogo349)
{
    TScopedRecordingPresenter oRec;
    TFrmAeat349 oDlg;
    // It proposes the last period closed of the company's year.
    EXPECT_EQ(oDlg.oCbPeriodo->currentText().left(2), AeatPeriodoCerrado(QDate::currentDate(), oDlg.oSpEjercicio->value()));
    EXPECT_TRUE(oDlg.oCbPeriodo->currentText().endsWith("trimestre"));
    oDlg.oSpEjercicio->setValue(2024);
    EXPECT_EQ(oDlg.oCbPeriodo->count(), 17);
    oDlg.oCbPeriodo->setCurrentText("2T - Segundo trimestre");
    oDlg.oRbArchivo->setChecked(true);
    oDlg.oBtnOk->click();
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(oRec->aShown.at(0).cText, "Debe indicar el nombre del archivo");

    oDlg.oRbPantalla->setChecked(true);
    QStringList aTitulo, aCif;
    oDlg.bInforme = [&](TReport& r) {
        aTitulo = r.aTitle;
        aCif = columna(r, 0);
        return true;
    };
    oDlg.oBtnOk->click();
    EXPECT_EQ(aTitulo, QStringList({"Modelo AEAT - 349 (2024-2T - Segundo trimestre)"}));
    EXPECT_EQ(aCif, QStringList({"DE 123456789"}));

    oDlg.oRbArchivo->setChecked(true);
    oDlg.oEdFichero->setText(oDir.filePath("B.349"));
    EXPECT_EQ(oDlg.oCbSoporte->currentText(), "Telemático");
    oDlg.oBtnOk->click();
    EXPECT_EQ(QFile(oDir.filePath("B.349")).size(), 1000);
    EXPECT_EQ(oDlg.oProgreso->value(), oDlg.oProgreso->maximum());

    // The support type is position 58 of the header: "T" unless DVD is chosen.
    auto soporte = [&](const char* cFichero) {
        QFile f(oDir.filePath(cFichero));
        return f.open(QIODevice::ReadOnly) ? f.read(58).right(1) : QByteArray();
    };
    EXPECT_EQ(soporte("B.349"), "T");
    TFrmAeat349 oDvd;
    oDvd.oSpEjercicio->setValue(2024);
    oDvd.oCbPeriodo->setCurrentText("2T - Segundo trimestre");
    oDvd.oRbArchivo->setChecked(true);
    oDvd.oEdFichero->setText(oDir.filePath("C.349"));
    oDvd.oCbSoporte->setCurrentText("DVD");
    oDvd.oBtnOk->click();
    EXPECT_EQ(soporte("C.349"), "C");
}

// The 190: the listing alone needs no file; without the listing the file
// box is required; a year without withholdings is told.
TEST_F(InformativasVentana, Dialogo190)
{
    retencion(oCo.db(), 50, 7, "G", QDate(2024, 3, 1), 1000.0, 15.0);
    TScopedRecordingPresenter oRec;
    TFrmAeat190 oDlg;
    oDlg.oSpEjercicio->setValue(2024);
    oDlg.oBtnOk->click();
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(oRec->aShown.at(0).cText, "Debe indicar el nombre del fichero de exportación");

    oDlg.oChInforme->setChecked(true);
    QString cJob;
    QStringList aCuotas;
    oDlg.bInforme = [&](TReport& r) {
        cJob = r.cJobName();
        aCuotas = columna(r, 5);
        return true;
    };
    oDlg.oBtnOk->click();
    EXPECT_EQ(cJob, "Tabulon: Informe de retencionea Aeat 190");
    EXPECT_EQ(aCuotas, QStringList({"150,00"}));
    EXPECT_EQ(oRec->aShown.size(), 1);

    TFrmAeat190 oOtro;
    oOtro.oSpEjercicio->setValue(2023);
    oOtro.oEdFichero->setText(oDir.filePath("B.190"));
    oOtro.oBtnOk->click();
    EXPECT_EQ(oRec->aShown.last().cText, "No se encontró ninguna retención en el periodo indicado");
    EXPECT_FALSE(QFile::exists(oDir.filePath("B.190")));
}

TEST_F(InformativasVentana, Dialogo340)
{
    TScopedRecordingPresenter oRec;
    TFrmAeat340 oDlg;
    oDlg.oSpEjercicio->setValue(2024);
    oDlg.oCbMes->setCurrentIndex(1);
    oDlg.oBtnOk->click();
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(oRec->aShown.at(0).cText, "Debe indicar el nombre del archivo");
    oDlg.bFichero = [&](const QString&, const QString&, const QString& cExt) { return oDir.filePath("B." + cExt); };
    oDlg.findChild<QPushButton*>("BtnFichero")->click();
    EXPECT_EQ(QDir::fromNativeSeparators(oDlg.oEdFichero->text()), oDir.filePath("B.340"));
    oDlg.oBtnOk->click();
    // February: the header and the invoice of 10 February.
    EXPECT_EQ(QFile(oDir.filePath("B.340")).size(), 1000);
    EXPECT_EQ(oRec->aShown.last().cText, "Proceso de grabación de fichero de exportación realizado con éxito");
}

// The log of altered entries: an entry rewritten whole leaves no trace, a
// deleted credit line shows "Haber"; the year lists every month; the file
// output only announces itself and writes nothing.
TEST_F(InformativasVentana, ApuntesAlterados)
{
    TMyDataSource& oDs = oCo.db();
    apunte(oDs, 10, QDate(2024, 1, 15), "5720000001", "D", 1234.56);
    apunte(oDs, 10, QDate(2024, 1, 15), "7000000001", "H", 1234.56);
    apunte(oDs, 11, QDate(2024, 12, 20), "6290000001", "D", 50.00);
    apunte(oDs, 11, QDate(2024, 12, 20), "5720000001", "H", 50.00);
    // Entry 10 saved again unchanged; entry 11 loses its credit line.
    oDs.run("DELETE FROM Apuntes WHERE Asiento = 10");
    apunte(oDs, 10, QDate(2024, 1, 15), "5720000001", "D", 1234.56);
    apunte(oDs, 10, QDate(2024, 1, 15), "7000000001", "H", 1234.56);
    oDs.run("DELETE FROM Apuntes WHERE Asiento = 11 AND Tipo = 'H'");
    oDs.run("UPDATE Apuntes SET Importe = 60 WHERE Asiento = 11");

    TScopedRecordingPresenter oRec;
    TFrmAeatLog oDlg;
    EXPECT_EQ(oDlg.windowTitle(), "Registro de apuntes alterados o borrados para la AEAT");
    oDlg.oSpEjercicio->setValue(2024);
    oDlg.oCbPeriodo->setCurrentText("0A - Periodicidad anual");
    QStringList aTitulo, aOp, aTipo, aImporte, aAsiento;
    oDlg.bInforme = [&](TReport& r) {
        aTitulo = r.aTitle;
        aOp = columna(r, 0);
        aAsiento = columna(r, 2);
        aTipo = columna(r, 4);
        aImporte = columna(r, 5);
        return true;
    };
    oDlg.oBtnOk->click();
    EXPECT_TRUE(oRec->aShown.isEmpty());
    EXPECT_EQ(aTitulo, QStringList({"Registro de apuntes alterados o borrados para la AEAT (2024-0A - Periodicidad anual)"}));
    EXPECT_EQ(aOp, QStringList({"B", "M"}));
    EXPECT_EQ(aAsiento, QStringList({"11", "11"}));
    EXPECT_EQ(aTipo, QStringList({"Haber", "Debe"}));
    EXPECT_EQ(aImporte, QStringList({"50,00", "50,00"}));
    EXPECT_TRUE(oDlg.isVisible() || !oDlg.result());

    // January: the rewritten entry is no alteration.
    oDlg.oCbPeriodo->setCurrentText("01 - Enero");
    oDlg.oBtnOk->click();
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(oRec->aShown.at(0).cText, "No hay ningún registro a imprimir");

    oDlg.oRbArchivo->setChecked(true);
    oDlg.oBtnOk->click();
    EXPECT_EQ(oRec->aShown.last().cText, "Debe indicar el nombre del archivo");
    oDlg.oEdFichero->setText(oDir.filePath("log.349"));
    oDlg.oBtnOk->click();
    EXPECT_EQ(oRec->aShown.last().cText, "En desarrollo por la propia AEAT");
    EXPECT_FALSE(QFile::exists(oDir.filePath("log.349")));
}

TEST(InformativasAcciones, Registradas)
{
    RegistraAeatInformativas();
    for (const char* c : {"Aeat347", "Aeat349", "Aeat340", "Aeat190", "ApuntesAlterados"})
        EXPECT_TRUE(TPageRegistry::HasAction(QString::fromLatin1(c))) << c;
}
