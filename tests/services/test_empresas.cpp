/*
 * Tests the company-file services of TSqliteContaServicios, each on a throwaway data root from
 * TTestCompany: creating, opening, closing and destroying company files, logging users in, sending
 * a company as a password-protected package and receiving one. TScopedUi installs TFakeUi in place
 * of the login and chooser dialogs, and TScopedRecordingPresenter collects the messages shown so
 * that their text can be compared. The helpers open the database files through their own
 * connections with DbKey's key, so the tests read what is on disk rather than what the open
 * company holds. Many cases take a byte copy of a file before a call that must fail and compare it
 * afterwards, to show that a refused file, login or package wrote nothing.
 */
#include "platform/ui/VlmMsg.h"
#include "platform/zip/VlmZip.h"
#include "services/TemplateDb.h"
#include "services/DbKey.h"
#include "services/TClaveUsuario.h"
#include "services/TEmpresaUi.h"
#include "services/TSqliteContaServicios.h"
#include "tests/support/TTestCompany.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>

namespace {

// The services separate message lines with CR LF; RefusedFilesSayWhy splits the shown text on it
// to find the reason line.
const QString kCrLf = QStringLiteral("\r\n");

// Stands in for the login dialog: types the password it was given.
class TFakeUi : public IEmpresaUi {
public:
    // Passed to the check as the password the user typed, on every login.
    QString cPassword;
    // Counts the times the dialog was asked for, so a test can show that reopening a company asked
    // nothing.
    int nLogins = 0;
    // Last title given to MostrarEmpresa, which holds the file name and year of the open company.
    QString cTitulo;
    // The file name ElegirEmpresa returns, whatever list it is offered.
    QString cElegir;
    // Ignores the company and passes the offered user name with cPassword to bCheck, so the
    // outcome is whatever the service's own check decides.
    bool Login(const QString& cEmpresa, const QString& cNombre,
               const std::function<bool(const QString&, const QString&)>& bCheck) override
    {
        ++nLogins;
        return bCheck(cNombre, cPassword);
    }
    QString ElegirEmpresa(const QList<TEmpresaFichero>&) override { return cElegir; }
    void MostrarEmpresa(const QString& cT, const QString&) override { cTitulo = cT; }
};

// Installs a fresh TFakeUi for the scope and uninstalls it at the end; ownership passes to
// SetEmpresaUi through the unique_ptr, so this struct never deletes p itself.
struct TScopedUi {
    TFakeUi* p;
    TScopedUi() : p(new TFakeUi) { SetEmpresaUi(std::unique_ptr<IEmpresaUi>(p)); }
    ~TScopedUi() { SetEmpresaUi(nullptr); }
    TFakeUi* operator->() { return p; }
};

// static_cast does no check: OSRV has to be a TSqliteContaServicios for these calls to be valid.
TSqliteContaServicios& srv()
{
    return *static_cast<TSqliteContaServicios*>(OSRV);
}

// Gives an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray bytesOf(const QString& cPath)
{
    QFile f(cPath);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE inside a void helper only returns from the helper; the calling test goes on running
// after a failed open.
void exec(const QString& cPath, const QString& cSql, const QVariantList& a = {})
{
    vsql::Database oDb;
    ASSERT_TRUE(oDb.open(cPath, DbKey::value())) << oDb.lastError().toStdString();
    oDb.run(cSql, a);
}

// An invalid QVariant when the open fails; cKey lets a test read the unkeyed copy inside a package
// by passing an empty key.
QVariant scalarOf(const QString& cPath, const QString& cSql, const QString& cKey = DbKey::value())
{
    vsql::Database oDb;
    if (!oDb.open(cPath, cKey))
        return QVariant();
    return oDb.scalar(cSql);
}

// Two balanced entries: Importe sums to 1500.25 × 2 + 99.99 × 2 = 3200.48, and the debits alone to
// 1600.24.
void addEntries(const QString& cPath)
{
    exec(cPath, QStringLiteral("INSERT INTO Apuntes (Asiento, Diario, Fecha, Cuenta, Concepto, Tipo, Importe) VALUES "
                               "(1, '1', '2024-03-01', '5720000001', 'Cobro', 'D', 1500.25),"
                               "(1, '1', '2024-03-01', '4300000001', 'Cobro', 'H', 1500.25),"
                               "(2, '1', '2024-04-02', '6000000001', 'Compra', 'D', 99.99),"
                               "(2, '1', '2024-04-02', '4000000001', 'Compra', 'H', 99.99)"));
}

// The old digest form, the hex MD5 of "name;password": always 32 characters, which
// OldDigestIsAcceptedOnceAndRewritten checks before and after the login.
QString md5Clave(const QString& cNombre, const QString& cPassword)
{
    return QString::fromLatin1(
        QCryptographicHash::hash((cNombre + QLatin1Char(';') + cPassword).toUtf8(), QCryptographicHash::Md5).toHex());
}

} // namespace

TEST(Empresas, CreateFromTheTemplateOpenCloseReopen)
{
    // No company is open at the start, so CrearEmpresa has nothing to close.
    TTestCompany oCo(TTestCompany::TOptions{.lOpen = false});
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    TScopedUi oUi;
    TScopedRecordingPresenter oRec;
    QString cPath;
    // With an empty path CrearEmpresa picks the name itself and writes it back through the
    // pointer.
    ASSERT_TRUE(srv().CrearEmpresa(&cPath)) << srv().cErrorMsg.toStdString();
    EXPECT_EQ(cPath, oCo.dataDir() + QStringLiteral("_temp_.dat"));
    // Creating a company leaves nothing connected; the master database stays available.
    EXPECT_FALSE(srv().EstaConectado());
    EXPECT_TRUE(srv().oDSGeneral());
    // None of these tables is expected in a new company file.
    EXPECT_EQ(scalarOf(cPath, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name IN "
                                             "('Actualizaciones','Integridad','FacturasClaveOperacion','PerceptorClave','Global')"))
                  .toInt(),
              0);
    // Version, both statement types and the name joined with '/': an empty name leaves the string
    // ending in the last slash.
    EXPECT_EQ(scalarOf(cPath, QStringLiteral("SELECT Version || '/' || TipPyG || '/' || TipBalSit || '/' || Nombre FROM Config")),
              QString::number(TemplateDb::DbVersion) + QStringLiteral("/3/3/"));
    EXPECT_EQ(scalarOf(cPath, QStringLiteral("SELECT count(*) FROM Config")).toInt(), 1);

    ASSERT_TRUE(srv().AbrirEmpresa(cPath));
    EXPECT_TRUE(srv().HayEmpresaActiva());
    // The template has no users, so the opener is expected to be an administrator without being
    // asked to log in.
    EXPECT_TRUE(srv().lUserAdmin());
    // An empty working range becomes the whole year.
    const int nAnio = QDate::currentDate().year();
    // Opening writes the current year's first and last day into an empty working range.
    EXPECT_EQ(srv().FechaMin(), QDate(nAnio, 1, 1));
    EXPECT_EQ(scalarOf(cPath, QStringLiteral("SELECT FecRangoFin FROM Config")).toString().left(10),
              QStringLiteral("%1-12-31").arg(nAnio));
    EXPECT_EQ(oUi->cTitulo, QStringLiteral("Tabulon Local - _temp_.dat (0000)"));
    EXPECT_TRUE(srv().CerrarEmpresa());
    EXPECT_EQ(oUi->cTitulo, QStringLiteral("Tabulon Local - Ninguna empresa activa"));
    // Closing with no company open returns false.
    EXPECT_FALSE(srv().CerrarEmpresa());
    ASSERT_TRUE(srv().AbrirEmpresa(QStringLiteral("Empresa.db")));
    EXPECT_EQ(srv().Empresa(), QStringLiteral("Empresa de Prueba"));
    EXPECT_EQ(oUi->cTitulo, QStringLiteral("Tabulon Local - Empresa.db (2024)"));
    ASSERT_TRUE(srv().AbrirEmpresa(cPath));
    EXPECT_TRUE(oRec->aShown.isEmpty());
    EXPECT_EQ(oUi->nLogins, 0);

    // With no argument the open company is destroyed, file and connection both.
    EXPECT_TRUE(srv().DestruirEmpresa());
    EXPECT_FALSE(QFileInfo::exists(cPath));
    EXPECT_FALSE(srv().EstaConectado());
    // Neither the master database nor a path that leaves the data directory may be destroyed; the
    // master is checked to still be there.
    EXPECT_FALSE(srv().DestruirEmpresa(QStringLiteral("General.db")));
    EXPECT_FALSE(srv().DestruirEmpresa(QStringLiteral("../Data/Empresa.db")));
    EXPECT_TRUE(QFileInfo::exists(oCo.masterPath()));
}

TEST(Empresas, OtherVersionIsRefusedAndLeftUntouched)
{
    TTestCompany oCo(TTestCompany::TOptions{.lOpen = false});
    ASSERT_TRUE(oCo.isValid());
    // FecRangoIni is emptied because a successful open would fill it in and so write to the file;
    // the byte comparison below then shows the refusal came before any write.
    exec(oCo.companyPath(), QStringLiteral("UPDATE Config SET Version = 22, FecRangoIni = NULL"));
    const QByteArray aAntes = bytesOf(oCo.companyPath());
    TScopedRecordingPresenter oRec;
    EXPECT_FALSE(srv().AbrirEmpresa(QStringLiteral("Empresa.db")));
    EXPECT_FALSE(srv().EstaConectado());
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(oRec->aShown[0].cTitle, QStringLiteral("Apertura de empresa"));
    EXPECT_EQ(oRec->aShown[0].cText, QStringLiteral("Error en Tabulon: Apertura de empresa\r\n\r\n"
                                                    "Esta versión de Tabulon es incompatible con la base datos de empresa."));
    EXPECT_EQ(bytesOf(oCo.companyPath()), aAntes);

    // The message carries the full path the name resolved to inside the data directory.
    EXPECT_FALSE(srv().AbrirEmpresa(QStringLiteral("NoEsta.db")));
    EXPECT_EQ(oRec->aShown.last().cText,
              QStringLiteral("Error en Tabulon: Apertura de empresa\r\n\r\nNo existe empresa: ") + oCo.dataDir()
                  + QStringLiteral("NoEsta.db"));
}

TEST(Empresas, LoginAsksOnlyWhenTheLastPasswordDoesNotFit)
{
    TTestCompany oCo(TTestCompany::TOptions{.lOpen = false});
    ASSERT_TRUE(oCo.isValid());
    TScopedUi oUi;
    TScopedRecordingPresenter oRec;
    const QString cYo = TContaServicios::OsUserName();
    // A non-admin user named as the operating-system user, read-only and flagged for export, with
    // the password stored through ClaveUsuario::Cifra.
    exec(oCo.companyPath(),
         QStringLiteral("INSERT INTO Usuarios (Codigo, Nombre, Clave, EsAdmin, SoloLectura, Exportacion) VALUES (1, ?, ?, 0, 1, 1)"),
         {cYo, ClaveUsuario::Cifra(QStringLiteral("buena"))});
    // As above, an empty working range makes any successful open write, so an unchanged file
    // proves the refused login stopped it.
    exec(oCo.companyPath(), QStringLiteral("UPDATE Config SET FecRangoIni = NULL"));
    const QByteArray aAntes = bytesOf(oCo.companyPath());

    oUi->cPassword = QStringLiteral("mala");
    EXPECT_FALSE(srv().AbrirEmpresa(QStringLiteral("Empresa.db")));
    EXPECT_EQ(oUi->nLogins, 1);
    EXPECT_FALSE(srv().EstaConectado());
    EXPECT_EQ(bytesOf(oCo.companyPath()), aAntes);  // a refused user writes nothing

    oUi->cPassword = QStringLiteral("buena");
    ASSERT_TRUE(srv().AbrirEmpresa(QStringLiteral("Empresa.db")));
    // The second open asked again because the first password did not fit.
    EXPECT_EQ(oUi->nLogins, 2);
    EXPECT_EQ(srv().cLoginName(), cYo);
    EXPECT_FALSE(srv().lUserAdmin());
    EXPECT_TRUE(srv().lUserReadOnly());
    EXPECT_TRUE(srv().lUserNoExport());
    // Reopening with the password of this run asks nothing.
    ASSERT_TRUE(srv().AbrirEmpresa(QStringLiteral("Empresa.db")));
    EXPECT_EQ(oUi->nLogins, 2);
    // Passwords are compared case for case, and an unknown user is refused even with a right
    // password.
    EXPECT_FALSE(srv().CheckLogin(cYo, QStringLiteral("Buena")));
    EXPECT_FALSE(srv().CheckLogin(QStringLiteral("otro"), QStringLiteral("buena")));
    EXPECT_TRUE(oRec->aShown.isEmpty());
}

TEST(Empresas, OldDigestIsAcceptedOnceAndRewritten)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid());
    oCo.db().run(QStringLiteral("INSERT INTO Usuarios (Codigo, Nombre, Clave, EsAdmin, SoloLectura, Exportacion) "
                                "VALUES (7, 'ANA', ?, 1, 0, 0)"),
                 {md5Clave(QStringLiteral("ANA"), QStringLiteral("vieja"))});
    // A wrong password leaves the 32-character MD5 digest in place.
    EXPECT_FALSE(srv().CheckLogin(QStringLiteral("ANA"), QStringLiteral("otra")));
    EXPECT_TRUE(oCo.db().scalar(QStringLiteral("SELECT Clave FROM Usuarios")).toString().size() == 32);
    // The right password is accepted against the old digest, after which the stored value is
    // rewritten in the pbkdf2_sha256$ form and still accepts the same password.
    ASSERT_TRUE(srv().CheckLogin(QStringLiteral("ANA"), QStringLiteral("vieja")));
    EXPECT_TRUE(srv().lUserAdmin());
    const QString cNueva = oCo.db().scalar(QStringLiteral("SELECT Clave FROM Usuarios WHERE Codigo = 7")).toString();
    EXPECT_TRUE(cNueva.startsWith(QStringLiteral("pbkdf2_sha256$"))) << cNueva.toStdString();
    EXPECT_TRUE(srv().CheckLogin(QStringLiteral("ANA"), QStringLiteral("vieja")));
    EXPECT_FALSE(srv().CheckLogin(QStringLiteral("ANA"), QStringLiteral("otra")));
    // The rewrite leaves no transaction open on the company.
    EXPECT_FALSE(oCo.db().inTransaction());
}

TEST(Empresas, SendAndReceiveIntoAnotherDataRoot)
{
    QTemporaryDir oOut;
    QString cZip;
    double nSuma = 0;
    {
        TTestCompany oCo(TTestCompany::TOptions{.lOpen = false});
        ASSERT_TRUE(oCo.isValid());
        addEntries(oCo.companyPath());
        nSuma = scalarOf(oCo.companyPath(), QStringLiteral("SELECT sum(Importe) FROM Apuntes")).toDouble();
        TScopedRecordingPresenter oRec;
        ASSERT_TRUE(srv().AbrirEmpresa(QStringLiteral("Empresa.db")));
        // Sending closes the company to copy it and opens it again, leaving no .dbe copy in the
        // data directory.
        cZip = srv().EnvioEmpresaPaquete(oOut.path());
        ASSERT_FALSE(cZip.isEmpty()) << oRec->aShown.size() << (oRec->aShown.isEmpty() ? "" : oRec->aShown.last().cText.toStdString());
        EXPECT_EQ(QFileInfo(cZip).fileName(), QStringLiteral("Empresa.dbz"));
        EXPECT_TRUE(srv().EstaConectado());  // reopened
        EXPECT_FALSE(QFileInfo::exists(oCo.dataDir() + QStringLiteral("Empresa.dbe")));
        ASSERT_EQ(oRec->aShown.size(), 1);
        EXPECT_TRUE(oRec->aShown[0].cText.startsWith(QStringLiteral("Se ha copiado el archivo de empresa compactado")));
    }
    // Inside: one unkeyed copy, readable only with the package password.
    QStringList aNames;
    ASSERT_TRUE(VlmZip::Entries(cZip, aNames));
    EXPECT_EQ(aNames, QStringList{QStringLiteral("Empresa.dbe")});
    // The wrong password cannot extract the entry.
    EXPECT_FALSE(VlmZip::Extract(cZip, oOut.path(), QStringLiteral("otra"), {}));
    QStringList aWritten;
    ASSERT_TRUE(VlmZip::Extract(cZip, oOut.path(), DbKey::value(), {}, &aWritten));
    // The copy inside is a plain SQLite file, not encrypted with the company key; only the package
    // password protects it.
    EXPECT_TRUE(bytesOf(aWritten[0]).startsWith("SQLite format 3"));
    QFile::remove(aWritten[0]);

    TTestCompany oOtro(TTestCompany::TOptions{.lOpen = true});
    ASSERT_TRUE(oOtro.isValid());
    addEntries(oOtro.companyPath());
    // The receiving company gets different books, with one entry less, so its old bytes can be
    // told apart in Empresa.bak.
    exec(oOtro.companyPath(), QStringLiteral("DELETE FROM Apuntes WHERE Asiento = 2"));
    ASSERT_TRUE(oOtro.makeCompany(QStringLiteral("Otra.db"), 2023, QStringLiteral("Otra")));
    const QByteArray aOtra = bytesOf(oOtro.dataDir() + QStringLiteral("Otra.db"));
    const QByteArray aGeneral = bytesOf(oOtro.masterPath());
    const QByteArray aViejaEmpresa = bytesOf(oOtro.companyPath());
    TScopedRecordingPresenter oRec;
    // Answers yes to the question about replacing the company of the same file name.
    oRec->answer(VLM_SI);
    ASSERT_TRUE(srv().RecepcionEmpresa(cZip)) << (oRec->aShown.isEmpty() ? "" : oRec->aShown.last().cText.toStdString());
    EXPECT_EQ(oRec->aShown.last().cText, QStringLiteral("Recepción de empresa realizada con éxito.\r\n"
                                                        "Empresa recibida: «Empresa de Prueba» (fichero Empresa.db).\r\n"
                                                        "La empresa anterior se conserva en Empresa.bak."));
    EXPECT_TRUE(srv().EstaConectado());  // the company that was open, now the received one
    EXPECT_DOUBLE_EQ(srv().GetDSEmpresa()->scalar(QStringLiteral("SELECT sum(Importe) FROM Apuntes")).toDouble(), nSuma);
    EXPECT_EQ(srv().GetDSEmpresa()->scalar(QStringLiteral("SELECT count(*) FROM Apuntes")).toInt(), 4);
    // The received company's Saldos hold debits equal to half the journal total, since each entry
    // has equal debit and credit lines.
    EXPECT_DOUBLE_EQ(srv().GetDSEmpresa()->scalar(QStringLiteral("SELECT sum(Debe) FROM Saldos")).toDouble(), nSuma / 2);
    // The replaced company survives as Empresa.bak byte for byte, the other company and the master
    // are untouched, and no .dbe or .nuevo file is left behind.
    EXPECT_EQ(bytesOf(oOtro.dataDir() + QStringLiteral("Empresa.bak")), aViejaEmpresa);
    EXPECT_EQ(bytesOf(oOtro.dataDir() + QStringLiteral("Otra.db")), aOtra);
    EXPECT_EQ(bytesOf(oOtro.masterPath()), aGeneral);
    EXPECT_TRUE(QDir(oOtro.dataDir()).entryList({QStringLiteral("*.dbe"), QStringLiteral("*.nuevo")}).isEmpty());
}

TEST(Empresas, HostileDamagedOrWronglyKeyedPackagesChangeNothing)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid());
    QTemporaryDir oOut;
    // A package with the entries given, each with the classic zip password
    // (still read) or none.
    auto craftAll = [&](const QString& cName, const QList<QPair<QByteArray, QByteArray>>& aEntries, const char* cPass) {
        const QString cZip = oOut.filePath(cName);
        int nErr = 0;
        // The packages are written with libzip directly, so their names, passwords and contents
        // are free of the program's own package rules.
        zip_t* z = zip_open(QFile::encodeName(cZip).constData(), ZIP_CREATE | ZIP_TRUNCATE, &nErr);
        for (const auto& e : aEntries) {
            // zip_source_buffer with its last argument set to 1 frees the buffer itself, which is
            // why the data is copied into malloc'd memory.
            char* p = static_cast<char*>(malloc(e.second.size()));
            memcpy(p, e.second.constData(), e.second.size());
            zip_int64_t i = zip_file_add(z, e.first.constData(), zip_source_buffer(z, p, e.second.size(), 1), 0);
            // Traditional PKWARE encryption with the given password; a null password leaves the
            // entry unencrypted.
            if (cPass)
                zip_file_set_encryption(z, i, ZIP_EM_TRAD_PKWARE, cPass);
        }
        zip_close(z);
        return cZip;
    };
    auto craft = [&](const QString& cName, const QByteArray& cEntry, const QByteArray& aData, const char* cPass) {
        return craftAll(cName, {{cEntry, aData}}, cPass);
    };
    // The same package, its headers claiming the entry is 1,000 bytes.
    auto lie = [&](const QString& cZip) {
        QFile f(cZip);
        EXPECT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray a = f.readAll();
        // Writes 1000 as a little-endian 32-bit value over four bytes of the file.
        auto put = [&](qsizetype at) { a[at] = char(0xE8); a[at + 1] = char(0x03); a[at + 2] = 0; a[at + 3] = 0; };
        // Offset 22 of the local header and 24 of the central directory header are the
        // uncompressed-size fields of the zip format, so both headers understate the 3 MB entry.
        put(a.indexOf(QByteArray("PK\x03\x04", 4)) + 22);
        put(a.indexOf(QByteArray("PK\x01\x02", 4)) + 24);
        f.seek(0);
        f.write(a);
        return cZip;
    };
    // The user's own file that merely shares the extension of package copies.
    const QString cKeep = oCo.dataDir() + QStringLiteral("keep.dbe");
    {
        QFile f(cKeep);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("notas del usuario");
    }
    const QByteArray aKeep = bytesOf(cKeep);
    const QByteArray aEmpresa = bytesOf(oCo.companyPath());
    const QByteArray aGeneral = bytesOf(oCo.masterPath());
    const QByteArray aKey = DbKey::value().toUtf8();
    // The data directory's listing before any case; each failing case must leave it exactly so.
    const QStringList aAntes = QDir(oCo.dataDir()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    const QString cEnTmp = QFileInfo(oCo.root()).dir().absolutePath();
    // 3 MB of zeros: it compresses to very little but unpacks past the 1 MB limit set below.
    const QByteArray aBomba(3 << 20, '\0');
    {
        // A small bound, so that the bombs of the test stay small.
        QFile f(oCo.root() + QStringLiteral("Tabulon.ini"));
        ASSERT_TRUE(f.open(QIODevice::Append));
        // Sets the package size limit to 1 MB in the program's settings file.
        f.write("\r\n[Envio]\r\nLimiteMB=1\r\n");
    }

    const QString cNoDescomprime = QStringLiteral("No ha sido posible descomprimir el fichero ");
    const QString cNoCorrecto = QStringLiteral("No ha sido posible descomprimir correctamente el fichero ");
    struct Case {
        QString cZip;
        QString cMensaje;  // start of the information box
        QString cMotivo;   // and what it says further on
    } aCases[] = {
        {craft(QStringLiteral("a.dbz"), "../x.db", aEmpresa, aKey.constData()), cNoCorrecto, {}},
        {craft(QStringLiteral("b.dbz"), "../Empresa.dbe", aEmpresa, aKey.constData()), cNoDescomprime, {}},
        {craft(QStringLiteral("c.dbz"), "General.dbe", aEmpresa, aKey.constData()), cNoCorrecto, {}},
        {craft(QStringLiteral("d.dbz"), "Empresa.dbe", QByteArray(20000, 'q'), aKey.constData()),
         QStringLiteral("Error al conectar con Empresa.dbe"), QStringLiteral("no es una base de datos de Tabulon")},
        {craft(QStringLiteral("e.dbz"), "Empresa.dbe", aEmpresa, "otra clave"), cNoDescomprime, {}},
        {oOut.filePath(QStringLiteral("no-existe.dbz")), cNoDescomprime, {}},
        {craft(QStringLiteral("f.dbz"), "Empresa.dbe", aEmpresa, nullptr), cNoDescomprime,
         QStringLiteral("El paquete no está protegido con contraseña")},
        {craftAll(QStringLiteral("g.dbz"), {{"Empresa.dbe", aEmpresa}, {"leeme.txt", "hola"}}, aKey.constData()), cNoCorrecto, {}},
        {craft(QStringLiteral("h.dbz"), "Empresa.dbe", aBomba, aKey.constData()), cNoDescomprime,
         QStringLiteral("pasa del tamaño permitido (1 MB)")},
        {lie(craft(QStringLiteral("i.dbz"), "Empresa.dbe", aBomba, aKey.constData())), cNoDescomprime, {}},
        {craft(QStringLiteral("j.dbz"), "keep.dbe", aEmpresa, nullptr), cNoDescomprime,
         QStringLiteral("El paquete no está protegido con contraseña")},
    };
    // Every case must leave the directory listing, the user's file, the company, the master and
    // the root exactly as they were, and reconnect the company that was open.
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.cZip.toStdString());
        TScopedRecordingPresenter oRec;
        EXPECT_FALSE(srv().RecepcionEmpresa(c.cZip));
        ASSERT_FALSE(oRec->aShown.isEmpty());
        EXPECT_TRUE(oRec->aShown.last().cText.startsWith(c.cMensaje)) << oRec->aShown.last().cText.toStdString();
        EXPECT_TRUE(oRec->aShown.last().cText.contains(c.cMotivo)) << oRec->aShown.last().cText.toStdString();
        EXPECT_EQ(QDir(oCo.dataDir()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), aAntes);
        EXPECT_EQ(bytesOf(cKeep), aKeep);
        EXPECT_EQ(bytesOf(oCo.companyPath()), aEmpresa);
        EXPECT_EQ(bytesOf(oCo.masterPath()), aGeneral);
        EXPECT_FALSE(QFileInfo::exists(oCo.root() + QStringLiteral("x.db")));
        EXPECT_FALSE(QFileInfo::exists(oCo.root() + QStringLiteral("Empresa.dbe")));
        EXPECT_TRUE(srv().EstaConectado());  // the open company came back
    }
    // A good package beside the user's file: received, and the file untouched.
    const QString cBueno = srv().EnvioEmpresaPaquete(oOut.path());
    ASSERT_FALSE(cBueno.isEmpty());
    TScopedRecordingPresenter oRec;
    oRec->answer(VLM_SI);
    EXPECT_TRUE(srv().RecepcionEmpresa(cBueno));
    EXPECT_EQ(bytesOf(cKeep), aKeep);
}

// Company files, the master, copies, packages and the ".bak" copies are
// readable by their owner only.
TEST(Empresas, FilesTheProgramMakesAreForTheirOwnerOnly)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid());
    QTemporaryDir oOut;
    TScopedRecordingPresenter oRec;
    // Read and write for the owner, nothing for group or others.
    const auto kSolo = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // Masks out the execute bits, so only the read and write bits are compared.
    auto mode = [](const QString& c) {
        return QFileInfo(c).permissions()
            & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther
               | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    };
    QString cNueva = oCo.dataDir() + QStringLiteral("Nueva.db");
    ASSERT_TRUE(srv().CrearEmpresa(&cNueva));
    const QString cCopia = oOut.filePath(QStringLiteral("Copia.db"));
    // The copy is written outside the data directory, and the rules for it still hold.
    ASSERT_TRUE(srv().CopiarEmpresa(QStringLiteral("Nueva.db"), cCopia));
    ASSERT_TRUE(srv().AbrirEmpresa(QStringLiteral("Empresa.db")));
    const QString cZip = srv().EnvioEmpresaPaquete(oOut.path());
    ASSERT_FALSE(cZip.isEmpty());
    oRec->answer(VLM_SI);
    ASSERT_TRUE(srv().RecepcionEmpresa(cZip));
    const QString cBackup = oOut.filePath(QStringLiteral("Copia.bak.db"));
    // A backup written straight through vsql::backupTo is checked as well.
    ASSERT_TRUE(vsql::backupTo(*srv().GetDSEmpresa(), cBackup, DbKey::value(), nullptr));
    for (const QString& c : {oCo.masterPath(), cNueva, cCopia, cZip, oCo.companyPath(),
                             oCo.dataDir() + QStringLiteral("Empresa.bak"), cBackup}) {
        EXPECT_EQ(mode(c), kSolo) << c.toStdString();
    }
}

TEST(Empresas, ChooserListAndDefaults)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid());
    TScopedUi oUi;
    // A copy of the master named Defecto.db sits beside the company and must not be listed as one.
    ASSERT_TRUE(QFile::copy(oCo.masterPath(), oCo.dataDir() + QStringLiteral("Defecto.db")));
    vsql::Dataset ds;
    ASSERT_TRUE(srv().LoadEmpresas(ds));
    // Only the real company is listed.
    ASSERT_EQ(ds.rowCount(), 1);
    EXPECT_EQ(ds.value(0, QStringLiteral("NOMBRE")).toString(), QStringLiteral("Empresa.db"));
    // The date column holds 19 characters, a date and a time to the second.
    EXPECT_EQ(ds.value(0, QStringLiteral("FECHA")).toString().size(), 19);

    // The fake chooser returns this name, so SeleccionarEmpresa opens it.
    oUi->cElegir = QStringLiteral("Empresa.db");
    EXPECT_TRUE(srv().SeleccionarEmpresa());
    EXPECT_TRUE(srv().EstaConectado());

    // The company's journals become the defaults of new companies.
    oCo.db().run(QStringLiteral("INSERT INTO Diarios (Codigo, Nombre) VALUES ('X', 'Propio')"));
    const vsql::Dataset oDiarios = oCo.db().query(QStringLiteral("SELECT * FROM Diarios"));
    // The company's journals replace the master's, so the master holds exactly as many rows as the
    // company.
    ASSERT_TRUE(srv().EstablecerDefecto(oDiarios));
    EXPECT_EQ(scalarOf(oCo.masterPath(), QStringLiteral("SELECT Nombre FROM Diarios WHERE Codigo = 'X'")), QStringLiteral("Propio"));
    EXPECT_EQ(scalarOf(oCo.masterPath(), QStringLiteral("SELECT count(*) FROM Diarios")).toInt(), oDiarios.rowCount());
    // A dataset without the journal table's columns is refused.
    EXPECT_FALSE(srv().EstablecerDefecto(oCo.db().query(QStringLiteral("SELECT 1 AS Uno"))));

    QFile::remove(oCo.companyPath());
    QFile::remove(oCo.dataDir() + QStringLiteral("Defecto.db"));
    TScopedRecordingPresenter oRec;
    // With no company file left the user is told to create one first.
    EXPECT_FALSE(srv().SeleccionarEmpresa());
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(oRec->aShown[0].cText, QStringLiteral("Debe crear primero una empresa"));
}

// A refused company file says why: missing, wrong key or not ours, damaged
// (with the first failing check), unreadable; the engine's text follows as
// a detail line.
TEST(Empresas, RefusedFilesSayWhy)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid());
    addEntries(oCo.companyPath());
    const QByteArray aEmpresa = bytesOf(oCo.companyPath());
    auto write = [&](const QString& cName, const QByteArray& a) {
        QFile f(oCo.dataDir() + cName);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(a);
        return cName;
    };
    {
        vsql::Database oOtra;
        ASSERT_TRUE(oOtra.open(oCo.dataDir() + QStringLiteral("OtraClave.db"), QStringLiteral("otra clave"),
                               vsql::Database::Create));
        oOtra.run(QStringLiteral("CREATE TABLE Config (Nombre TEXT)"));
    }
    // The last page garbled: the file opens and its settings read, the journal does not.
    QByteArray aUltima = aEmpresa;
    for (qsizetype i = aUltima.size() - 4000; i < aUltima.size() - 100; ++i)
        aUltima[i] = char(i * 7);
    // The same reason is given for a file with another key and for a file that is not a database.
    const QString kClave = QStringLiteral("La clave no es la de este fichero o no es una base de datos de Tabulon.");
    const QString kDanado = QStringLiteral("El fichero está dañado: falla la comprobación de integridad: ");
    struct Case {
        QString cFichero;
        QString cMotivo;   // the line after "Error al conectar con <ruta>"
        bool lDetalle;     // a "Detalle: " line follows
    } aCases[] = {
        {QStringLiteral("OtraClave.db"), kClave, true},
        {write(QStringLiteral("Texto.db"), QByteArray("esto no es una base de datos ").repeated(400)), kClave, true},
        {write(QStringLiteral("Vacio.db"), QByteArray()),
         QStringLiteral("El fichero no es una base de datos de empresa de Tabulon o le faltan tablas."), true},
        {write(QStringLiteral("Cortado.db"), aEmpresa.left(aEmpresa.size() / 2)), kDanado, true},
        {write(QStringLiteral("Ultima.db"), aUltima), kDanado, true},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.cFichero.toStdString());
        TScopedRecordingPresenter oRec;
        const QByteArray aAntes = bytesOf(oCo.dataDir() + c.cFichero);
        EXPECT_FALSE(srv().AbrirEmpresa(c.cFichero));
        EXPECT_FALSE(srv().EstaConectado());
        ASSERT_FALSE(oRec->aShown.isEmpty());
        const QStringList aLineas = oRec->aShown.last().cText.split(kCrLf);
        // The reason is the line right after "Error al conectar con" plus the full path, and the
        // detail line comes right after that.
        const int n = int(aLineas.indexOf(QStringLiteral("Error al conectar con ") + oCo.dataDir() + c.cFichero));
        ASSERT_GE(n, 0) << oRec->aShown.last().cText.toStdString();
        ASSERT_GT(aLineas.size(), n + 1);
        EXPECT_TRUE(aLineas[n + 1].startsWith(c.cMotivo)) << aLineas[n + 1].toStdString();
        if (c.lDetalle) {
            ASSERT_GT(aLineas.size(), n + 2);
            EXPECT_TRUE(aLineas[n + 2].startsWith(QStringLiteral("Detalle: "))) << aLineas[n + 2].toStdString();
        }
        // Diagnosing a refused file only reads it.
        EXPECT_EQ(bytesOf(oCo.dataDir() + c.cFichero), aAntes);   // looked at, never changed
    }
    // Missing, and unreadable (not testable as root, who reads everything).
    TScopedRecordingPresenter oRec;
    EXPECT_FALSE(srv().AbrirEmpresa(QStringLiteral("NoHay.db")));
    EXPECT_TRUE(oRec->aShown.last().cText.contains(QStringLiteral("No existe empresa: ") + oCo.dataDir() + QStringLiteral("NoHay.db")));
    EXPECT_EQ(vsql::Database::diagnose(oCo.dataDir() + QStringLiteral("NoHay.db"), DbKey::value()),
              QStringLiteral("El fichero no existe."));
    const QString cCerrado = oCo.dataDir() + write(QStringLiteral("Cerrado.db"), aEmpresa);
    // Removes every permission; the check below runs only when the file really cannot be opened,
    // which is not the case when running as root.
    QFile::setPermissions(cCerrado, QFileDevice::Permissions());
    QFile oPrueba(cCerrado);
    if (!oPrueba.open(QIODevice::ReadOnly))
        EXPECT_TRUE(vsql::Database::diagnose(cCerrado, DbKey::value()).startsWith(QStringLiteral("No se puede leer el fichero")));
    // A sound company file diagnoses to an empty string.
    EXPECT_TRUE(vsql::Database::diagnose(oCo.companyPath(), DbKey::value()).isEmpty());
}

// A received package's structure is compared with the program's own for
// its database version: a trigger, view, table or index of its own, or one
// of the program's changed or missing, refuses it and changes nothing. The
// structure of an older version (before the imported-lines table) is the
// program's too. The package never carries the FTP password.
TEST(Empresas, UnPaqueteConUnaEstructuraQueNoEsLaDelProgramaSeRechaza)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid());
    QTemporaryDir oOut;
    // The FTP password is set so the package can be shown not to carry it.
    srv().GetDSEmpresa()->run(QStringLiteral("UPDATE Config SET FTPPassword = 'secreta-del-ftp'"));
    QString cZip;
    {
        TScopedRecordingPresenter oRec;
        cZip = srv().EnvioEmpresaPaquete(oOut.path());
    }
    ASSERT_FALSE(cZip.isEmpty());
    QStringList aWritten;
    // The package is opened with its own password, ClavePaquete::value(), which is not the company
    // key.
    ASSERT_TRUE(VlmZip::Extract(cZip, oOut.path(), ClavePaquete::value(), {}, &aWritten));
    ASSERT_EQ(aWritten.size(), 1);
    const QString cDbe = aWritten.first();
    // The copy inside opens with an empty key; its FTP password field is empty and the text occurs
    // nowhere in its bytes.
    EXPECT_EQ(scalarOf(cDbe, QStringLiteral("SELECT FTPPassword FROM Config"), QString()).toString(), QString());
    EXPECT_FALSE(bytesOf(cDbe).contains("secreta-del-ftp"));
    const QByteArray aOriginal = bytesOf(cDbe);

    // The package made again from the sent copy changed by cSql.
    auto paquete = [&](const QString& cNombre, const QString& cSql) {
        const QString cCopia = oOut.filePath(QStringLiteral("Empresa.dbe"));
        QFile::remove(cCopia);
        QFile f(cCopia);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(aOriginal);
        f.close();
        vsql::Database oDb;
        EXPECT_TRUE(oDb.open(cCopia, QString()));
        oDb.execScript(cSql);
        oDb.close();
        const QString c = oOut.filePath(cNombre);
        EXPECT_TRUE(VlmZip::Create(c, {cCopia}, ClavePaquete::value()));
        return c;
    };
    const QByteArray aEmpresa = bytesOf(oCo.companyPath());
    const QString kAjena = QStringLiteral("El paquete contiene una estructura que no es la de Tabulon");
    const struct {
        const char* cQue;
        QString cSql;
    } aCasos[] = {
        {"disparador añadido", QStringLiteral("CREATE TRIGGER Vacia AFTER UPDATE ON Config BEGIN DELETE FROM Apuntes; END;")},
        {"disparador cambiado",
         QStringLiteral("DROP TRIGGER TR_Apuntes_Insert; CREATE TRIGGER TR_Apuntes_Insert AFTER INSERT ON Apuntes "
                        "BEGIN DELETE FROM Saldos; END;")},
        {"disparador quitado", QStringLiteral("DROP TRIGGER TR_Apuntes_Delete;")},
        {"vista añadida", QStringLiteral("CREATE VIEW Todo AS SELECT * FROM Apuntes;")},
        {"tabla añadida", QStringLiteral("CREATE TABLE Extra (x);")},
        {"índice añadido", QStringLiteral("CREATE INDEX IX_Extra ON Apuntes (Concepto);")},
        {"tabla de otra versión", QStringLiteral("UPDATE Config SET Version = 25;")},
        {"versión desconocida", QStringLiteral("UPDATE Config SET Version = 99;")},
        // Names the engine keeps for itself, written straight into the
        // schema table: a copy of the file would bring them all the same.
        {"disparador sqlite_ que vacía el diario",
         QStringLiteral("PRAGMA writable_schema = ON; INSERT INTO sqlite_master (type, name, tbl_name, rootpage, sql) VALUES "
                        "('trigger', 'sqlite_vacia', 'Config', 0, 'CREATE TRIGGER sqlite_vacia AFTER UPDATE ON Config "
                        "BEGIN DELETE FROM Apuntes; END'); PRAGMA writable_schema = OFF;")},
        {"disparador sqlite_ que multiplica los importes",
         QStringLiteral("PRAGMA writable_schema = ON; INSERT INTO sqlite_master (type, name, tbl_name, rootpage, sql) VALUES "
                        "('trigger', 'sqlite_por10', 'Apuntes', 0, 'CREATE TRIGGER sqlite_por10 AFTER INSERT ON Apuntes "
                        "BEGIN UPDATE Apuntes SET Importe = Importe * 10 WHERE ID = NEW.ID; END'); "
                        "PRAGMA writable_schema = OFF;")},
        // Text between quotes is what it says: "'d'" is not "'D'".
        {"disparador con otra letra entre comillas",
         QStringLiteral("PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = replace(sql, 'Tipo = ''D''', 'Tipo = ''d''') "
                        "WHERE name = 'TR_Apuntes_Insert'; PRAGMA writable_schema = OFF;")},
        {"vista sqlite_", QStringLiteral("PRAGMA writable_schema = ON; INSERT INTO sqlite_master (type, name, tbl_name, rootpage, sql) "
                                         "VALUES ('view', 'sqlite_todo', 'sqlite_todo', 0, 'CREATE VIEW sqlite_todo AS SELECT * "
                                         "FROM Apuntes'); PRAGMA writable_schema = OFF;")},
    };
    int n = 0;
    for (const auto& c : aCasos) {
        SCOPED_TRACE(c.cQue);
        TScopedRecordingPresenter oRec;
        // Each case gets its own package name, p1.dbz, p2.dbz and so on.
        EXPECT_FALSE(srv().RecepcionEmpresa(paquete(QStringLiteral("p%1.dbz").arg(++n), c.cSql)));
        ASSERT_FALSE(oRec->aShown.isEmpty());
        // Every changed structure is refused with the same message, and the open company stays as
        // it was.
        EXPECT_TRUE(oRec->aShown.last().cText.startsWith(kAjena)) << oRec->aShown.last().cText.toStdString();
        EXPECT_EQ(bytesOf(oCo.companyPath()), aEmpresa);
        EXPECT_TRUE(srv().EstaConectado());
    }
    // The structure of version 25, without the table version 28 added, is
    // the program's own for that version.
    TScopedRecordingPresenter oRec;
    oRec->answer(VLM_SI);
    // Dropping the table added in version 28 and setting version 25 gives the structure of version
    // 25, which is accepted and received as it is.
    EXPECT_TRUE(srv().RecepcionEmpresa(
        paquete(QStringLiteral("v25.dbz"), QStringLiteral("DROP TABLE ContaPlusImportados; UPDATE Config SET Version = 25;"))));
    EXPECT_EQ(scalarOf(oCo.companyPath(), QStringLiteral("SELECT Version FROM Config")).toInt(), 25);
}

// A package received while another company is open replaces the company of
// its own file name only when the user says so, told whose books they are
// and how far they go; the replaced file stays as ".bak" until the next
// reception, and a ".bak" that a restore left is never lost to it.
TEST(Empresas, RecibirSobreUnaEmpresaExistentePreguntaYGuardaSuCopia)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid());
    QTemporaryDir oOut;
    QString cZip;
    {
        TScopedRecordingPresenter oRec;
        cZip = srv().EnvioEmpresaPaquete(oOut.path());
    }
    ASSERT_FALSE(cZip.isEmpty());
    // The books the package would replace, changed since it was sent, and
    // another company open.
    srv().CerrarEmpresa(false);
    addEntries(oCo.companyPath());
    // The books and name the package would replace, now different from what was sent.
    exec(oCo.companyPath(), QStringLiteral("UPDATE Config SET Nombre = 'Frío Peñalver, S.L.'"));
    ASSERT_TRUE(oCo.makeCompany(QStringLiteral("Otra.db"), 2024, QStringLiteral("Otra")));
    // Another company is open during the reception and must still be open afterwards.
    ASSERT_TRUE(srv().AbrirEmpresa(QStringLiteral("Otra.db"), false));
    const QString cBak = oCo.dataDir() + QStringLiteral("Empresa.bak");
    // A restore kept this one.
    {
        QFile f(cBak);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("copia de una restauración");
        f.flush();
        // The modification time of this copy is set so that the name it gets when moved aside can
        // be known in advance.
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)), QFileDevice::FileModificationTime));
    }
    const QByteArray aAntes = bytesOf(oCo.companyPath());
    // The question names the company about to be replaced, its file, the date of its latest entry
    // (day first) and the .bak it will be kept as.
    const QString cPregunta = QStringLiteral(
        "La empresa recibida sustituirá a la empresa «Frío Peñalver, S.L.» (fichero Empresa.db), cuyo último asiento es del "
        "02-04-2024.\r\nSu fichero actual se conservará como Empresa.bak hasta la siguiente recepción.\r\n\r\n¿Desea sustituirla?");

    {
        // Not answered yes: nothing changes.
        TScopedRecordingPresenter oRec;
        // The recorder gives no yes, so the reception stops after the question with nothing
        // changed.
        EXPECT_FALSE(srv().RecepcionEmpresa(cZip));
        ASSERT_EQ(oRec->aShown.size(), 1);
        EXPECT_EQ(oRec->aShown[0].nKind, TVlmMsgRequest::YesNo);
        EXPECT_EQ(oRec->aShown[0].cText, cPregunta);
        EXPECT_EQ(bytesOf(oCo.companyPath()), aAntes);
        EXPECT_EQ(bytesOf(cBak), QByteArray("copia de una restauración"));
        EXPECT_EQ(QFileInfo(srv().Fichero()).fileName(), QStringLiteral("Otra.db"));
    }
    {
        TScopedRecordingPresenter oRec;
        oRec->answer(VLM_SI);
        ASSERT_TRUE(srv().RecepcionEmpresa(cZip));
        ASSERT_EQ(oRec->aShown.size(), 2);
        EXPECT_EQ(oRec->aShown[0].cText, cPregunta);
        EXPECT_EQ(oRec->aShown[1].cText, QStringLiteral("Recepción de empresa realizada con éxito.\r\n"
                                                        "Empresa recibida: «Empresa de Prueba» (fichero Empresa.db).\r\n"
                                                        "La empresa anterior se conserva en Empresa.bak."));
        // Empresa.bak now holds the replaced company; the earlier copy is moved to a name built
        // from its modification time instead of being lost.
        EXPECT_EQ(bytesOf(cBak), aAntes);
        EXPECT_EQ(bytesOf(oCo.dataDir() + QStringLiteral("Empresa-20240506-070809.bak")), QByteArray("copia de una restauración"));
        EXPECT_EQ(QFileInfo(srv().Fichero()).fileName(), QStringLiteral("Otra.db"));
        // The received company has no entries, since the package was made before addEntries.
        EXPECT_EQ(scalarOf(oCo.companyPath(), QStringLiteral("SELECT count(*) FROM Apuntes")).toInt(), 0);
    }
    {
        // The next reception's question tells an empty company; the copy
        // the last one left gives way to the new one.
        TScopedRecordingPresenter oRec;
        oRec->answer(VLM_SI);
        ASSERT_TRUE(srv().RecepcionEmpresa(cZip));
        EXPECT_TRUE(oRec->aShown[0].cText.startsWith(
            QStringLiteral("La empresa recibida sustituirá a la empresa «Empresa de Prueba» (fichero Empresa.db), que no tiene asientos.")))
            << oRec->aShown[0].cText.toStdString();
        // The next reception replaces Empresa.bak with the empty company; the dated copy stays, so
        // only two .bak files exist.
        EXPECT_EQ(scalarOf(cBak, QStringLiteral("SELECT count(*) FROM Apuntes")).toInt(), 0);
        EXPECT_EQ(QDir(oCo.dataDir()).entryList({QStringLiteral("*.bak")}),
                  (QStringList{QStringLiteral("Empresa-20240506-070809.bak"), QStringLiteral("Empresa.bak")}));
    }
    {
        // With no company of that name there is nothing to ask, and a
        // ".bak" of that name is left as it is.
        QStringList aWritten;
        ASSERT_TRUE(VlmZip::Extract(cZip, oOut.path(), ClavePaquete::value(), {}, &aWritten));
        ASSERT_EQ(aWritten.size(), 1);
        const QString cNueva = oOut.filePath(QStringLiteral("Nueva.dbe"));
        // The same company repackaged under a file name with no company in the data directory.
        ASSERT_TRUE(QFile::rename(aWritten.first(), cNueva));
        const QString cZipNueva = oOut.filePath(QStringLiteral("Nueva.dbz"));
        ASSERT_TRUE(VlmZip::Create(cZipNueva, {cNueva}, ClavePaquete::value()));
        const QString cBakNueva = oCo.dataDir() + QStringLiteral("Nueva.bak");
        QFile f(cBakNueva);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("copia de otra cosa");
        f.close();
        TScopedRecordingPresenter oRec;
        // With no company of that name there is no question, and the existing Nueva.bak is left as
        // it was.
        ASSERT_TRUE(srv().RecepcionEmpresa(cZipNueva));
        ASSERT_EQ(oRec->aShown.size(), 1);
        EXPECT_EQ(oRec->aShown[0].cText, QStringLiteral("Recepción de empresa realizada con éxito.\r\n"
                                                        "Empresa recibida: «Empresa de Prueba» (fichero Nueva.db)."));
        EXPECT_EQ(bytesOf(cBakNueva), QByteArray("copia de otra cosa"));
        EXPECT_TRUE(QFileInfo::exists(oCo.dataDir() + QStringLiteral("Nueva.db")));
    }
}
