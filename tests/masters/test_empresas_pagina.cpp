// The companies tab and the company dialog: the file-name rule and the
// checks without widgets, then creating, editing, copying and deleting
// company files from the tab over a temporary data root, offscreen.
#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QKeyEvent>
#include <QTemporaryDir>

#include "components/TVlmControls.h"
#include "masters/Buscadores.h"
#include "masters/empresas/TDatosEmpresa.h"
#include "masters/empresas/TFldEmpresas.h"
#include "masters/empresas/TFrmEmpresas.h"
#include "masters/empresas/TPruebaFtp.h"
#include "tests/support/ServidorFtp.h"
#include "platform/ui/VlmMsg.h"
#include "services/TConfigRow.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"
#include "shell/TFrmBrwSelect.h"
#include "shell/TFrmMainLink.h"
#include "tests/support/MainSoloLectura.h"
#include "tests/masters/ModalHelper.h"
#include "tests/support/TTestCompany.h"

namespace {

const QString kSinNombre = QStringLiteral("No puede dejar el nombre de la empresa en blanco");
const QString kPregBorrar = QStringLiteral("¿Desea suprimir la empresa seleccionada con absolutamente TODOS sus datos?");

// ---------------------------------------------------------------- without widgets

TEST(DatosEmpresa, FileNameDropsMarksAccentsAndSeparators)
{
    const struct {
        const char* cNombre;
        const char* cFichero;
    } aCasos[] = {
        {"Ca Ñoño, S.L.", "Ca Nono SL.db"},
        {"Ca Ñoño, S.L. (2)", "Ca Nono SL 2.db"},
        {"Comercial Çeña   ", "Comercial ena.db"},
        {"ÁÉÍÓÚ áéíóú", "AEIOU aeiou.db"},
        {"../../etc/passwd", "etcpasswd.db"},
        {"a\\b:c?d*e", "abcde.db"},
        // Names the company list would hide, or that are the master's or the template's.
        {"General de Construcciones, S.A.", "Empresa General de Construcciones SA.db"},
        {"general", "Empresa general.db"},
        {"Defecto", "Empresa Defecto.db"},
        {"Defectos Cero", "Defectos Cero.db"},
    };
    for (const auto& c : aCasos)
        EXPECT_EQ(TDatosEmpresa::ValidDbName(QStringLiteral("/datos/"), QString::fromUtf8(c.cNombre)),
                  QStringLiteral("/datos/") + QString::fromUtf8(c.cFichero))
            << c.cNombre;
}

TEST(DatosEmpresa, NewCompanyFindsAFreeNameAndARenameNeverTakesAnother)
{
    QTemporaryDir oDir;
    const QString d = oDir.path() + QLatin1Char('/');
    auto crea = [&](const QString& c) {
        QFile f(d + c);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    EXPECT_EQ(TDatosEmpresa::NombreLibre(d, QStringLiteral("Ca Ñoño, S.L.")), d + QStringLiteral("Ca Nono SL.db"));
    crea(QStringLiteral("Ca Nono SL.db"));
    EXPECT_EQ(TDatosEmpresa::NombreLibre(d, QStringLiteral("Ca Ñoño, S.L.")), d + QStringLiteral("Ca Nono SL 2.db"));
    crea(QStringLiteral("Ca Nono SL 2.db"));
    EXPECT_EQ(TDatosEmpresa::NombreLibre(d, QStringLiteral("Ca Ñoño, S.L.")), d + QStringLiteral("Ca Nono SL 3.db"));

    crea(QStringLiteral("Actual.db"));
    const QString cActual = d + QStringLiteral("Actual.db");
    EXPECT_EQ(TDatosEmpresa::DestinoEdicion(d, QStringLiteral("Ca Ñoño, S.L."), cActual), cActual);  // taken
    EXPECT_EQ(TDatosEmpresa::DestinoEdicion(d, QStringLiteral("Actual"), cActual), cActual);
    EXPECT_EQ(TDatosEmpresa::DestinoEdicion(d, QStringLiteral("Libre"), cActual), d + QStringLiteral("Libre.db"));
}

TEST(DatosEmpresa, ChecksBeforeAccepting)
{
    const struct {
        const char* cNombre;
        const char* aBanco[5];
        const char* cFoco;  // "" accepted
    } aCasos[] = {
        {"Empresa", {"", "", "", "", ""}, ""},
        {"", {"", "", "", "", ""}, "NOMBRE"},
        {"   ", {"", "", "", "", ""}, "NOMBRE"},
        {".,;:", {"", "", "", "", ""}, "NOMBRE"},
        {"Empresa", {"ES91", "2100", "0418", "45", "0200051332"}, ""},
        {"Empresa", {"ES92", "2100", "0418", "45", "0200051332"}, "BANCOCOD"},  // IBAN check digits
        {"Empresa", {"ES91", "2100", "0418", "46", "0200051332"}, "BANCOCOD"},  // domestic control digits
        {"Empresa", {"", "2100", "", "", ""}, "BANCOCOD"},                      // one field alone
    };
    const char* aCols[5] = {"BANCOIBAN", "BANCOCOD", "BANCOSUC", "BANCODC", "BANCOCUENTA"};
    for (const auto& c : aCasos) {
        TDatosEmpresa o;
        o.SetValor(QStringLiteral("NOMBRE"), QString::fromUtf8(c.cNombre));
        for (int i = 0; i < 5; ++i)
            o.SetValor(QString::fromLatin1(aCols[i]), QString::fromLatin1(c.aBanco[i]));
        QString cFoco;
        const QString cMsg = o.Valida(&cFoco);
        EXPECT_EQ(cFoco, QString::fromLatin1(c.cFoco)) << c.cNombre << " " << c.aBanco[0] << c.aBanco[3];
        EXPECT_EQ(cMsg.isEmpty(), *c.cFoco == 0) << cMsg.toStdString();
        if (cFoco == QLatin1String("NOMBRE"))
            EXPECT_EQ(cMsg, kSinNombre);
    }
}

TEST(DatosEmpresa, NewCompanyPresetsTheAccountsAndTheYear)
{
    TDatosEmpresa o;
    o.PresetsAlta(2031);
    EXPECT_EQ(o.Valor("PERIODO").toInt(), 2031);
    EXPECT_EQ(o.Valor("TIPIVABCO").toInt(), 5);  // "Operaciones exentas o no sujetas"
    const struct {
        const char* cCol;
        const char* cCuenta;
    } aCtas[] = {{"CTARETENREC", "4751000000"}, {"CTARETENEMI", "4730000000"}, {"CTAPYG", "1290000000"},
                 {"CTACOBPAG", "5720000000"},   {"CTADIRECTO", "5720000000"},  {"CTAINGEXTDEVEFE", "7620000000"},
                 {"CTAINTDTOEFE", "6653000000"}, {"CTASERBCOSIM", "6260000000"}, {"CTADEUEFEDES", "5208000000"}};
    for (const auto& c : aCtas)
        EXPECT_EQ(o.Texto(QString::fromLatin1(c.cCol)), QString::fromLatin1(c.cCuenta)) << c.cCol;
}

TEST(DatosEmpresa, FtpTestAsksForEachFieldAndReportsAFailedConnection)
{
    EXPECT_EQ(TPruebaFtp::NormalizaCarpeta(QStringLiteral("docs")), QStringLiteral("/docs/"));
    EXPECT_EQ(TPruebaFtp::NormalizaCarpeta(QStringLiteral("/a\\b/")), QStringLiteral("/a/b/"));

    TScopedRecordingPresenter oRec;
    TFrmEmpresas f(nullptr);
    auto ed = [&](const char* c) { return qobject_cast<QLineEdit*>(f.Control(QString::fromLatin1(c))); };
    const char* aOrden[] = {"FTPSERVER", "FTPUSER", "FTPPASSWORD", "FTPFOLDER"};
    const char* aValor[] = {"127.0.0.1:1", "usuario", "s3creta", "copias"};
    for (int i = 0; i < 4; ++i) {
        f.BtnTestFTPClick();
        ASSERT_EQ(oRec->aShown.size(), i + 1);
        EXPECT_FALSE(oRec->aShown.last().cText.isEmpty());
        ed(aOrden[i])->setText(QString::fromLatin1(aValor[i]));
    }
    // Nothing listens on port 1: the connection fails at once.
    f.BtnTestFTPClick();
    ASSERT_EQ(oRec->aShown.size(), 5);
    EXPECT_EQ(oRec->aShown.last().cText, QStringLiteral("No se pudo conectar con el servidor FTP 127.0.0.1:1"));
    EXPECT_EQ(ed("FTPFOLDER")->text(), QStringLiteral("/copias"));
    for (const auto& m : oRec->aShown)
        EXPECT_FALSE(m.cText.contains(QStringLiteral("s3creta")));
}

TEST(DatosEmpresa, FtpTestWritesAndDeletesItsFileOnARealServer)
{
    if (!TServidorFtp::Disponible())
        GTEST_SKIP() << "python3-pyftpdlib no está instalado";
    TServidorFtp s;
    ASSERT_TRUE(s.Arranca()) << s.cError.toStdString();
    ASSERT_TRUE(QDir().mkpath(s.Raiz() + QStringLiteral("/copias")));
    TPruebaFtp o;
    o.cServidor = QStringLiteral("ftp://") + s.Servidor();
    o.cUsuario = s.cUsuario;
    o.cClave = s.cClave;
    o.cCarpeta = QStringLiteral("copias");
    o.nEsperaMs = 10000;
    EXPECT_EQ(o.Sube(QByteArray("png")), QString());
    const QString cFichero = s.Raiz() + QStringLiteral("/copias/") + TPruebaFtp::FicheroPrueba();
    EXPECT_TRUE(QFile::exists(cFichero));
    EXPECT_TRUE(o.Borra());
    EXPECT_FALSE(QFile::exists(cFichero));
    o.cCarpeta = QStringLiteral("no-existe");
    EXPECT_EQ(o.Sube(QByteArray("png")), QStringLiteral("No se pudo acceder a la carpeta /no-existe/ del servidor FTP"));
}

// ---------------------------------------------------------------- the tab over a data root

class PaginaEmpresas : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
        RegistraSelectores();
        // The rights a login to a company without users gives.
        OSRV->SetUserRights(true, false, false);
        OSRV->CerrarEmpresa(false);  // the tab works without an active company
        p = new TFldEmpresas(&oFolder);
        p->New();
    }
    QStringList Lista() const
    {
        QStringList a;
        for (int r = 0; r < p->oBrowse->model()->rowCount(); ++r)
            a << p->oBrowse->model()->index(r, 0).data().toString();
        return a;
    }
    QStringList Ficheros() const
    {
        QStringList a = QDir(oCo.dataDir()).entryList(QDir::Files, QDir::Name);
        a.removeAll(QStringLiteral("General.db"));
        return a;
    }
    // The settings row of a company file, read through the services.
    QVariant Config(const QString& cFichero, const QString& cCol) const
    {
        if (!OSRV->AbrirEmpresa(oCo.dataDir() + cFichero, false))
            return QStringLiteral("<no abre>");
        const QVariant u = OSRV->oRSConfig()->value(cCol);
        OSRV->CerrarEmpresa(false);
        return u;
    }
    static QLineEdit* Edit(TFrmEmpresas* f, const char* cCol) { return qobject_cast<QLineEdit*>(f->Control(QString::fromLatin1(cCol))); }

    TTestCompany oCo;
    TVlmTabsFolder oFolder;
    TFldEmpresas* p = nullptr;
    TModalHelper oModal;
};

TEST_F(PaginaEmpresas, CreatesACompanyFromTheTabThatOpensAfterwards)
{
    ASSERT_EQ(Lista(), QStringList{QStringLiteral("Empresa.db")});
    QStringList aCuentas;
    QString cTitulo;
    oModal.Paso([&](QWidget* w) {
        auto* f = qobject_cast<TFrmEmpresas*>(w);
        ASSERT_TRUE(f);
        cTitulo = f->windowTitle();
        aCuentas << Edit(f, "CTAPYG")->text() << Edit(f, "CTADEUEFEDES")->text();
        Edit(f, "NOMBRE")->setText(QStringLiteral("Ca Ñoño, S.L."));
        Edit(f, "PERIODO")->setText(QStringLiteral("2025"));
        Edit(f, "DOMICILIO")->setText(QStringLiteral("Calle Mayor 1"));
        f->oBtnOk->click();
    });
    p->AddRecord();
    EXPECT_EQ(oModal.nPasosHechos(), 1);
    EXPECT_EQ(cTitulo, QStringLiteral("Alta de empresa"));
    EXPECT_EQ(aCuentas, (QStringList{"1290000000", "5208000000"}));
    EXPECT_EQ(Ficheros(), (QStringList{"Ca Nono SL.db", "Empresa.db"}));  // the temporary file is gone
    EXPECT_EQ(Lista(), (QStringList{"Ca Nono SL.db", "Empresa.db"}));
    EXPECT_EQ(p->FicheroActual(), QStringLiteral("Ca Nono SL.db"));

    ASSERT_TRUE(OSRV->AbrirEmpresa(oCo.dataDir() + QStringLiteral("Ca Nono SL.db"), false));
    EXPECT_EQ(OSRV->oRSConfig()->text("Nombre"), QStringLiteral("Ca Ñoño, S.L."));
    EXPECT_EQ(OSRV->Periodo(), 2025);
    EXPECT_EQ(OSRV->oRSConfig()->text("Domicilio"), QStringLiteral("Calle Mayor 1"));
    EXPECT_EQ(OSRV->oRSConfig()->text("CtaCobPag"), QStringLiteral("5720000000"));
    EXPECT_EQ(OSRV->oRSConfig()->text("FecRangoIni").left(10), QStringLiteral("2025-01-01"));
    OSRV->CerrarEmpresa(false);

    // The same name again gets the next free file.
    oModal.Paso([&](QWidget* w) {
        auto* f = qobject_cast<TFrmEmpresas*>(w);
        Edit(f, "NOMBRE")->setText(QStringLiteral("Ca Ñoño, S.L."));
        f->oBtnOk->click();
    });
    p->AddRecord();
    EXPECT_EQ(Ficheros(), (QStringList{"Ca Nono SL 2.db", "Ca Nono SL.db", "Empresa.db"}));
    EXPECT_EQ(oModal.nInesperados(), 0) << oModal.aInesperados().join(QStringLiteral(", ")).toStdString();
}

TEST_F(PaginaEmpresas, BlankNameIsRefusedAndACancelledCreationLeavesNoFile)
{
    TScopedRecordingPresenter oRec;
    bool lSigueAbierto = false;
    oModal.Paso([&](QWidget* w) {
        auto* f = qobject_cast<TFrmEmpresas*>(w);
        Edit(f, "NOMBRE")->setText(QStringLiteral("   "));
        f->oBtnOk->click();
        lSigueAbierto = f->isVisible();
        f->oBtnCancel->click();
    });
    p->AddRecord();
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(oRec->aShown[0].cText, kSinNombre);
    EXPECT_TRUE(lSigueAbierto);
    EXPECT_EQ(Ficheros(), QStringList{QStringLiteral("Empresa.db")});
    EXPECT_EQ(Lista(), QStringList{QStringLiteral("Empresa.db")});
}

TEST_F(PaginaEmpresas, EditingChangesTheSettingsRowAndRenamesTheFile)
{
    ASSERT_TRUE(oCo.makeCompany(QStringLiteral("Otra.db"), 2024, QStringLiteral("Otra")));
    p->SetData();
    p->SeleccionaFichero(QStringLiteral("Empresa.db"));
    oModal.Paso([&](QWidget* w) {
        auto* f = qobject_cast<TFrmEmpresas*>(w);
        EXPECT_EQ(Edit(f, "NOMBRE")->text(), QStringLiteral("Empresa de Prueba"));
        EXPECT_EQ(Edit(f, "PERIODO")->text(), QStringLiteral("2024"));
        Edit(f, "NOMBRE")->setText(QStringLiteral("Nueva Razón"));
        Edit(f, "PERIODO")->setText(QStringLiteral("2023"));
        f->oBtnOk->click();
    });
    p->EditRecord();
    EXPECT_EQ(Ficheros(), (QStringList{"Nueva Razon.db", "Otra.db"}));
    EXPECT_EQ(Config(QStringLiteral("Nueva Razon.db"), QStringLiteral("Nombre")).toString(), QStringLiteral("Nueva Razón"));
    EXPECT_EQ(Config(QStringLiteral("Nueva Razon.db"), QStringLiteral("Periodo")).toInt(), 2023);
    EXPECT_EQ(Config(QStringLiteral("Nueva Razon.db"), QStringLiteral("FecRangoFin")).toString().left(10),
              QStringLiteral("2023-12-31"));
    EXPECT_EQ(p->FicheroActual(), QStringLiteral("Nueva Razon.db"));

    // The name of another company: the settings change, the file keeps its name.
    oModal.Paso([&](QWidget* w) {
        auto* f = qobject_cast<TFrmEmpresas*>(w);
        Edit(f, "NOMBRE")->setText(QStringLiteral("Otra"));
        f->oBtnOk->click();
    });
    p->EditRecord();
    EXPECT_EQ(Ficheros(), (QStringList{"Nueva Razon.db", "Otra.db"}));
    EXPECT_EQ(Config(QStringLiteral("Nueva Razon.db"), QStringLiteral("Nombre")).toString(), QStringLiteral("Otra"));
    EXPECT_EQ(Config(QStringLiteral("Otra.db"), QStringLiteral("Nombre")).toString(), QStringLiteral("Otra"));
    EXPECT_EQ(oModal.nInesperados(), 0) << oModal.aInesperados().join(QStringLiteral(", ")).toStdString();
}

TEST_F(PaginaEmpresas, EveryKindOfFieldReachesItsColumn)
{
    const QList<QVariantList> aRec = [] {
        EXPECT_TRUE(OSRV->AbrirEmpresa(QStringLiteral("Empresa.db"), false));
        const QList<QVariantList> a = OSRV->ArrayTiposIva(QStringLiteral("S"));
        OSRV->CerrarEmpresa(false);
        return a;
    }();
    ASSERT_GE(aRec.size(), 2);
    bool lClave = false;
    oModal.Paso([&](QWidget* w) {
        auto* f = qobject_cast<TFrmEmpresas*>(w);
        f->Control("TIPBALSIT")->findChildren<QRadioButton*>().at(0)->setChecked(true);  // "Normal"
        f->Control("TIPPYG")->findChildren<QRadioButton*>().at(1)->setChecked(true);     // "Abreviado"
        qobject_cast<QCheckBox*>(f->Control("CRITERIOCAJA"))->setChecked(true);
        qobject_cast<QComboBox*>(f->Control("DIARIOFACREC"))->setCurrentText(QStringLiteral("A"));
        Edit(f, "CTAPYG")->setText(QStringLiteral("129.1"));
        Edit(f, "RJFECPODER1")->setText(QStringLiteral("15-03-2020"));
        Edit(f, "FTPPASSWORD")->setText(QStringLiteral("s3creta"));
        lClave = Edit(f, "FTPPASSWORD")->echoMode() == QLineEdit::Password;
        // The received VAT types' chooser: the second row.
        oModal.Paso([&](QWidget* d) {
            auto* b = qobject_cast<TFrmBrwSelect*>(d);
            ASSERT_TRUE(b);
            b->oBrowse->setCurrentIndex(b->oBrowse->model()->index(1, 0));
            b->oBtnOk->click();
        });
        f->findChild<QAbstractButton*>(QStringLiteral("BuscaTIPIVAREC"))->click();
        f->oBtnOk->click();
    });
    p->EditRecord();
    EXPECT_EQ(oModal.nInesperados(), 0) << oModal.aInesperados().join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(lClave);
    // Accepting gives the file the company's name.
    ASSERT_EQ(Ficheros(), QStringList{QStringLiteral("Empresa de Prueba.db")});
    const struct {
        const char* cCol;
        QVariant u;
    } aCasos[] = {{"TipBalSit", 1},           {"TipPyG", 2},
                  {"CriterioCaja", 1},        {"HPRegDevIva", 0},
                  {"DiarioFacRec", "A"},      {"DiarioFacEmi", "1"},
                  {"CtaPyG", "1290000001"},   {"RJFecPoder1", "2020-03-15"},
                  {"RJFecPoder2", QVariant()}, {"FTPPassword", "s3creta"},
                  {"TipIvaRec", aRec[1][0]},  {"Nombre", "Empresa de Prueba"}};
    for (const auto& c : aCasos) {
        const QVariant u = Config(QStringLiteral("Empresa de Prueba.db"), QString::fromLatin1(c.cCol));
        if (c.u.isNull())
            EXPECT_TRUE(u.isNull()) << c.cCol << " " << u.toString().toStdString();
        else
            EXPECT_EQ(u.toString(), c.u.toString()) << c.cCol;
    }
}

TEST_F(PaginaEmpresas, RefusedAcceptSavesNothing)
{
    TScopedRecordingPresenter oRec;
    oModal.Paso([&](QWidget* w) {
        auto* f = qobject_cast<TFrmEmpresas*>(w);
        Edit(f, "DOMICILIO")->setText(QStringLiteral("Otra calle"));
        Edit(f, "NOMBRE")->clear();
        f->oBtnOk->click();
        // A wrong IBAN is refused too, with the focus on the bank code.
        Edit(f, "NOMBRE")->setText(QStringLiteral("Con nombre"));
        Edit(f, "BANCOIBAN")->setText(QStringLiteral("ES92"));
        Edit(f, "BANCOCOD")->setText(QStringLiteral("2100"));
        Edit(f, "BANCOSUC")->setText(QStringLiteral("0418"));
        Edit(f, "BANCODC")->setText(QStringLiteral("45"));
        Edit(f, "BANCOCUENTA")->setText(QStringLiteral("0200051332"));
        f->oBtnOk->click();
        f->oBtnCancel->click();
    });
    p->EditRecord();
    ASSERT_EQ(oRec->aShown.size(), 2);
    EXPECT_EQ(oRec->aShown[0].cText, kSinNombre);
    EXPECT_FALSE(oRec->aShown[1].cText.isEmpty());
    EXPECT_EQ(Ficheros(), QStringList{QStringLiteral("Empresa.db")});
    EXPECT_EQ(Config(QStringLiteral("Empresa.db"), QStringLiteral("Nombre")).toString(), QStringLiteral("Empresa de Prueba"));
    EXPECT_EQ(Config(QStringLiteral("Empresa.db"), QStringLiteral("Domicilio")).toString(), QString());
    EXPECT_EQ(Config(QStringLiteral("Empresa.db"), QStringLiteral("BancoIban")).toString(), QString());
}

TEST_F(PaginaEmpresas, AWriteFailingHalfWayLeavesTheRowAsItWas)
{
    ASSERT_TRUE(OSRV->AbrirEmpresa(QStringLiteral("Empresa.db"), false));
    OSRV->GetDSEmpresa()->run(QStringLiteral(
        "CREATE TRIGGER NoWeb BEFORE UPDATE OF WEBRoot ON Config BEGIN SELECT RAISE(ABORT, 'sin web'); END"));
    OSRV->CerrarEmpresa(false);
    TScopedRecordingPresenter oRec;
    bool lSigueAbierto = false;
    oModal.Paso([&](QWidget* w) {
        auto* f = qobject_cast<TFrmEmpresas*>(w);
        Edit(f, "DOMICILIO")->setText(QStringLiteral("Calle Nueva"));  // written before the failing column
        Edit(f, "WEBROOT")->setText(QStringLiteral("https://ejemplo.es"));
        f->oBtnOk->click();
        lSigueAbierto = f->isVisible();
        f->oBtnCancel->click();
    });
    p->EditRecord();
    EXPECT_TRUE(lSigueAbierto);
    ASSERT_FALSE(oRec->aShown.isEmpty());
    EXPECT_TRUE(oRec->aShown.last().cText.contains(QStringLiteral("sin web"))) << oRec->aShown.last().cText.toStdString();
    EXPECT_EQ(Ficheros(), QStringList{QStringLiteral("Empresa.db")});
    EXPECT_EQ(Config(QStringLiteral("Empresa.db"), QStringLiteral("Domicilio")).toString(), QString());
    EXPECT_EQ(Config(QStringLiteral("Empresa.db"), QStringLiteral("WEBRoot")).toString(), QString());
}

TEST_F(PaginaEmpresas, DeleteAsksAndRemovesTheFile)
{
    TScopedRecordingPresenter oRec;
    oRec->answer(VLM_NO);
    p->DeleteRecord();
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(oRec->aShown[0].cText, kPregBorrar);
    EXPECT_EQ(Ficheros(), QStringList{QStringLiteral("Empresa.db")});

    oRec->answer(VLM_SI);
    p->DeleteRecord();
    ASSERT_EQ(oRec->aShown.size(), 2);
    EXPECT_EQ(oRec->aShown[1].cText, kPregBorrar);
    EXPECT_TRUE(Ficheros().isEmpty());
    EXPECT_TRUE(Lista().isEmpty());
    p->DeleteRecord();  // an empty list: nothing asked
    EXPECT_EQ(oRec->aShown.size(), 2);
}

TEST_F(PaginaEmpresas, CopiesTheSelectedCompany)
{
    TScopedRecordingPresenter oRec;
    oRec->answer(VLM_SI);
    p->bPideDestinoCopia = [](const QString& cDir) { return cDir + QStringLiteral("Copia.db"); };
    p->CopiaEmpresa();
    ASSERT_EQ(oRec->aShown.size(), 2);
    EXPECT_EQ(oRec->aShown[0].cText, QStringLiteral("A través de esta opción se copia la empresa seleccionada a otro "
                                                    "archivo.\n\n¿Desea continuar?"));
    EXPECT_EQ(oRec->aShown[1].cText, QStringLiteral("Empresa copiada correctamente"));
    EXPECT_EQ(Lista(), (QStringList{"Copia.db", "Empresa.db"}));
    EXPECT_EQ(Config(QStringLiteral("Copia.db"), QStringLiteral("Nombre")).toString(), QStringLiteral("Empresa de Prueba"));

    // Onto a file that exists: refused, the file untouched.
    oRec->answer(VLM_SI);
    p->SeleccionaFichero(QStringLiteral("Empresa.db"));
    p->CopiaEmpresa();
    ASSERT_EQ(oRec->aShown.size(), 4);
    EXPECT_EQ(oRec->aShown[3].cText, QStringLiteral("Error en el proceso de copia"));

    // A name typed without ".db" gets it: the copy is a company of the list.
    oRec->answer(VLM_SI);
    p->bPideDestinoCopia = [](const QString& cDir) { return cDir + QStringLiteral("Copia Cierre"); };
    p->CopiaEmpresa();
    ASSERT_EQ(oRec->aShown.size(), 6);
    EXPECT_EQ(oRec->aShown[5].cText, QStringLiteral("Empresa copiada correctamente"));
    EXPECT_EQ(Lista(), (QStringList{"Copia Cierre.db", "Copia.db", "Empresa.db"}));
    EXPECT_FALSE(QFileInfo::exists(OSRV->cDataDir() + QStringLiteral("Copia Cierre")));
}

// What the chooser showed: its title, its column titles and its rows.
struct TVistaSelector {
    QString cTitulo;
    QStringList aTitulos;
    QList<QStringList> aFilas;
};

TVistaSelector vistaSelector(TFrmBrwSelect* b)
{
    TVistaSelector v;
    v.cTitulo = b->windowTitle();
    const QAbstractItemModel* m = b->oBrowse->model();
    for (int c = 0; c < m->columnCount(); ++c)
        v.aTitulos << m->headerData(c, Qt::Horizontal).toString();
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList a;
        for (int c = 0; c < m->columnCount(); ++c)
            a << m->index(r, c).data().toString();
        v.aFilas << a;
    }
    return v;
}

TEST_F(PaginaEmpresas, TheVatTypeChooserListsTheEditsOwnKind)
{
    ASSERT_TRUE(OSRV->AbrirEmpresa(QStringLiteral("Empresa.db"), false));
    // A type in stand-by is never offered.
    OSRV->GetDSEmpresa()->run(QStringLiteral("UPDATE TiposIva SET StandBy = 1 WHERE Codigo = "
                                             "(SELECT MAX(Codigo) FROM TiposIva WHERE Tipo = 2)"));
    auto tipos = [](int nTipo) {
        QList<QStringList> a;
        for (const QVariantList& r : OSRV->GetDSEmpresa()->queryArray(
                 // The grid shows the rates as amounts are shown: two decimals, comma.
                 QStringLiteral("SELECT Codigo, Nombre, replace(printf('%.2f', Iva), '.', ','), "
                                "replace(printf('%.2f', Recargo), '.', ','), CuentaIva, CuentaRec FROM TiposIva "
                                "WHERE Tipo = ? AND NOT StandBy ORDER BY Codigo"),
                 {nTipo})) {
            QStringList c;
            for (const QVariant& u : r)
                c << u.toString();
            a << c;
        }
        return a;
    };
    const QList<QStringList> aEmitidos = tipos(2), aRecibidos = tipos(1);
    OSRV->CerrarEmpresa(false);
    ASSERT_GE(aEmitidos.size(), 2);
    ASSERT_GE(aRecibidos.size(), 2);
    ASSERT_NE(aEmitidos, aRecibidos);
    const QStringList aTitulos{"Código", "Descripción", "% IVA", "% Recargo", "Cuenta IVA", "Cuenta recargo"};

    const struct {
        const char* cEdit;
        const char* cTitulo;
        const QList<QStringList>* aEsperadas;
        int nFila;  // chosen; -1 cancels
    } aCasos[] = {{"TIPIVAEMI", "Tipos de IVA repercutido", &aEmitidos, 1},
                  {"TIPIVAREC", "Tipos de IVA soportado", &aRecibidos, 0},
                  {"TIPIVAREC", "Tipos de IVA soportado", &aRecibidos, -1}};
    for (const auto& c : aCasos) {
        TVistaSelector v;
        QString cAntes, cDespues;
        oModal.Paso([&](QWidget* w) {
            auto* f = qobject_cast<TFrmEmpresas*>(w);
            ASSERT_TRUE(f);
            cAntes = Edit(f, c.cEdit)->text();
            oModal.Paso([&](QWidget* d) {
                auto* b = qobject_cast<TFrmBrwSelect*>(d);
                ASSERT_TRUE(b);
                v = vistaSelector(b);
                if (c.nFila < 0) {
                    b->oBtnCancel->click();
                    return;
                }
                b->oBrowse->setCurrentIndex(b->oBrowse->model()->index(c.nFila, 0));
                b->oBtnOk->click();
            });
            f->findChild<QAbstractButton*>(QStringLiteral("Busca") + QString::fromLatin1(c.cEdit))->click();
            cDespues = Edit(f, c.cEdit)->text();
            f->oBtnCancel->click();
        });
        p->EditRecord();
        EXPECT_EQ(v.cTitulo, QString::fromUtf8(c.cTitulo));
        EXPECT_EQ(v.aTitulos, aTitulos);
        auto texto = [](const QList<QStringList>& a) {
            QStringList c;
            for (const QStringList& r : a)
                c << r.join(QLatin1Char('|'));
            return c.join(QLatin1Char('\n')).toStdString();
        };
        EXPECT_EQ(texto(v.aFilas), texto(*c.aEsperadas)) << c.cEdit;
        EXPECT_EQ(cDespues, c.nFila < 0 ? cAntes : c.aEsperadas->at(c.nFila).at(0)) << c.cEdit;
    }
    EXPECT_EQ(oModal.nInesperados(), 0) << oModal.aInesperados().join(QStringLiteral(", ")).toStdString();
}

// The period typed on the way to a year writes nothing; the year's range is
// stored with the other fields, once, on accept.
TEST_F(PaginaEmpresas, TypingTheYearWritesTheRangeOnlyOnAccept)
{
    QString cFichero = QStringLiteral("Empresa.db");  // accepting renames it after the company
    auto rango = [&] {
        return QStringList{Config(cFichero, QStringLiteral("FecRangoIni")).toString(),
                           Config(cFichero, QStringLiteral("FecRangoFin")).toString(),
                           Config(cFichero, QStringLiteral("Periodo")).toString()};
    };
    ASSERT_TRUE(OSRV->AbrirEmpresa(QStringLiteral("Empresa.db"), false));
    OSRV->GetDSEmpresa()->run(QStringLiteral("UPDATE Config SET FecRangoIni = '2024-03-01', FecRangoFin = '2024-06-30'"));
    // Every write to the settings row is counted.
    OSRV->GetDSEmpresa()->run(QStringLiteral("CREATE TABLE Escrituras (n INTEGER)"));
    OSRV->GetDSEmpresa()->run(QStringLiteral(
        "CREATE TRIGGER CuentaRango AFTER UPDATE OF FecRangoIni ON Config BEGIN INSERT INTO Escrituras VALUES (1); END"));
    OSRV->CerrarEmpresa(false);
    const QStringList aAntes = rango();
    auto escrituras = [&] {
        if (!OSRV->AbrirEmpresa(oCo.dataDir() + cFichero, false))
            return -1;
        const int n = OSRV->GetDSEmpresa()->scalar(QStringLiteral("SELECT COUNT(*) FROM Escrituras")).toInt();
        OSRV->CerrarEmpresa(false);
        return n;
    };
    auto teclea = [](QLineEdit* e, const QString& c) {
        e->setFocus();
        e->selectAll();
        for (const QChar ch : c) {
            QKeyEvent k(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(e, &k);
        }
    };
    for (const bool lAcepta : {false, true}) {
        QString cTecleado;
        oModal.Paso([&](QWidget* w) {
            auto* f = qobject_cast<TFrmEmpresas*>(w);
            ASSERT_TRUE(f);
            teclea(Edit(f, "PERIODO"), QStringLiteral("2025"));
            cTecleado = Edit(f, "PERIODO")->text();
            (lAcepta ? f->oBtnOk : f->oBtnCancel)->click();
        });
        p->EditRecord();
        cFichero = p->FicheroActual();
        EXPECT_EQ(cTecleado, QStringLiteral("2025"));
        if (!lAcepta) {
            EXPECT_EQ(rango(), aAntes);
            EXPECT_EQ(escrituras(), 0);
        }
    }
    const QStringList aDespues = rango();
    EXPECT_EQ(aDespues.value(0).left(10), QStringLiteral("2025-01-01"));
    EXPECT_EQ(aDespues.value(1).left(10), QStringLiteral("2025-12-31"));
    EXPECT_EQ(aDespues.value(2), QStringLiteral("2025"));
    EXPECT_EQ(escrituras(), 1);
    EXPECT_EQ(oModal.nInesperados(), 0) << oModal.aInesperados().join(QStringLiteral(", ")).toStdString();
}

TEST_F(PaginaEmpresas, AReadOnlyUserChangesNothing)
{
    const QString kDerechos = QStringLiteral("No tiene derechos suficientes para realizar esa acción");
    TScopedRecordingPresenter oRec;
    oRec->answer(VLM_SI);
    p->bPideDestinoCopia = [](const QString& cDir) { return cDir + QStringLiteral("Copia.db"); };
    const QByteArray aAntes = [&] {
        QFile f(oCo.dataDir() + QStringLiteral("Empresa.db"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    TMainSoloLectura oMain;
    SetFrmMain(&oMain);
    const struct {
        const char* cAccion;
        std::function<void()> b;
    } aAcciones[] = {{"Añadir", [&] { p->AddRecord(); }},
                     {"Editar", [&] { p->EditRecord(); }},
                     {"Copiar", [&] { p->CopiaEmpresa(); }},
                     {"Suprimir", [&] { p->DeleteRecord(); }}};
    for (const auto& a : aAcciones) {
        const qsizetype n = oRec->aShown.size();
        a.b();
        ASSERT_EQ(oRec->aShown.size(), n + 1) << a.cAccion;
        EXPECT_EQ(oRec->aShown.last().cText, kDerechos) << a.cAccion;
    }
    SetFrmMain(nullptr);
    EXPECT_EQ(oModal.nPasosHechos(), 0);
    EXPECT_EQ(oModal.nInesperados(), 0);
    EXPECT_EQ(Ficheros(), QStringList{QStringLiteral("Empresa.db")});
    QFile f(oCo.dataDir() + QStringLiteral("Empresa.db"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), aAntes);
}

TEST_F(PaginaEmpresas, AcceptIsRefusedToAUserWhoMayOnlyRead)
{
    const QString kDerechos = QStringLiteral("No tiene derechos suficientes para realizar esa acción");
    TScopedRecordingPresenter oRec;
    TMainSoloLectura oMain;
    bool lSigueAbierto = false;
    oModal.Paso([&](QWidget* w) {
        auto* f = qobject_cast<TFrmEmpresas*>(w);
        ASSERT_TRUE(f);
        Edit(f, "DOMICILIO")->setText(QStringLiteral("Calle Nueva"));
        SetFrmMain(&oMain);
        QKeyEvent k(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(f, &k);
        f->oBtnOk->click();
        SetFrmMain(nullptr);
        lSigueAbierto = f->isVisible();
        f->oBtnCancel->click();
    });
    p->EditRecord();
    EXPECT_TRUE(lSigueAbierto);
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(oRec->aShown[0].cText, kDerechos);
    EXPECT_EQ(oMain.aAyudas, QList<int>{1010});
    EXPECT_EQ(Config(QStringLiteral("Empresa.db"), QStringLiteral("Domicilio")).toString(), QString());
}

}  // namespace
