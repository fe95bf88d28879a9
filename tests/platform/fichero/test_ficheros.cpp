// The one way the program opens files: readers take only regular files (a
// named pipe would block them in open()), writers never write through a link
// planted at the name nor into a file of several names, and every file
// written ends its owner's only.

#include "platform/fichero/Ficheros.h"

#include "tests/support/Tuberia.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace ficheros;

namespace {

// Converts to std::string so that a failed EXPECT_EQ prints both texts instead of opaque QString
// objects.
std::string s(const QString& c) { return c.toStdString(); }

// Gives a marker text when the file can't be opened, so a missing file fails the comparison
// instead of matching an empty expectation.
QByteArray lee(const QString& c)
{
    QFile f(c);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no se abre>");
}

// The mode is set with chmod after writing because the mode QFile creates a file with depends on
// the umask. The default 0644 lets the ownership test start from a file others can read.
void escribe(const QString& c, const QByteArray& d, mode_t nModo = 0644)
{
    QFile f(c);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(d);
    f.close();
    ::chmod(c.toLocal8Bit().constData(), nModo);
}

// Masks with 0777 so only the permission bits are compared, and returns 0 when stat fails, which
// no expected mode here equals. stat follows links.
mode_t modo(const QString& c)
{
    struct stat st {};
    return ::stat(c.toLocal8Bit().constData(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

// Each way of writing, as the program's writers use them.
struct TEscritor {
    // Labels the writer in traces and in the file names of the ownership test.
    const char* cNombre;
    // Writes d to cFile and returns whether it succeeded, leaving the reason in cError on refusal.
    std::function<bool(const QString& cFile, const QByteArray& d, QString& cError)> b;
};

// Built once on first call. The writer tests run every case through all three entries, so each
// writing path is checked on its own.
const QList<TEscritor>& escritores()
{
    static const QList<TEscritor> a = {
        {"AbreEscritura",
         [](const QString& c, const QByteArray& d, QString& e) {
             QFile f;
             if (!AbreEscritura(c, f, &e))
                 return false;
             // Success needs every byte written, not just the open.
             return f.write(d) == d.size();
         }},
        {"EscribeEntero", [](const QString& c, const QByteArray& d, QString& e) { return EscribeEntero(c, d, &e); }},
        {"Temporal y Coloca",
         [](const QString& c, const QByteArray& d, QString& e) {
             // An empty name is a refusal with the reason already in e. Otherwise the bytes go to
             // the temporary and Coloca moves it onto c, so a refusal may come from either call.
             const QString t = Temporal(c, &e);
             if (t.isEmpty())
                 return false;
             QFile f(t);
             if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
                 return false;
             f.write(d);
             f.close();
             return Coloca(t, c, &e);
         }},
    };
    return a;
}

}  // namespace

TEST(Ficheros, ReadersTakeOnlyARegularFileAndSayWhatTheNameIs)
{
    QTemporaryDir oDir;
    // One name of each kind the readers meet: a regular file, a named pipe, a folder and a name
    // with nothing behind it. The empty name follows in the table.
    const QString cNormal = oDir.filePath("extracto.n43");
    escribe(cNormal, "11 cabecera");
    const QString cTuberia = oDir.filePath("tuberia.n43");
    ASSERT_TRUE(CreaTuberia(cTuberia));
    const QString cCarpeta = oDir.filePath("carpeta.n43");
    ASSERT_TRUE(QDir().mkpath(cCarpeta));
    const QString cFalta = oDir.filePath("falta.n43");
    struct Caso {
        QString cFile;
        QString cError;   // empty: read
    };
    const QList<Caso> aCasos = {
        {cNormal, QString()},
        {cTuberia, cTuberia + " no es un fichero normal sino una tubería con nombre: no se puede leer"},
        {cCarpeta, cCarpeta + " no es un fichero normal sino una carpeta: no se puede leer"},
        {cFalta, "No se encontró el fichero " + cFalta},
        {QString(), "No se ha indicado ningún fichero"},
    };
    for (const Caso& k : aCasos) {
        SCOPED_TRACE(s(k.cFile));
        QString e1, e2, e3;
        bool l1 = false, l2 = false, l3 = false;
        QByteArray d;
        ASSERT_TRUE(VuelveAntes(cTuberia, [&] {
            QFile f;
            l1 = AbreLectura(k.cFile, f, &e1);
            // A limit of 0 does not refuse the 11-byte file, so here it is read with no limit.
            l2 = LeeEntero(k.cFile, 0, d, &e2);
            l3 = EsFicheroNormal(k.cFile, &e3);
        }));
        // Each reader succeeds exactly when the case expects no error, and on failure all three
        // give word for word the same text.
        EXPECT_EQ(l1, k.cError.isEmpty());
        EXPECT_EQ(l2, k.cError.isEmpty());
        EXPECT_EQ(l3, k.cError.isEmpty());
        if (k.cError.isEmpty()) {
            EXPECT_EQ(d, "11 cabecera");
        } else {
            EXPECT_EQ(s(e1), s(k.cError));
            EXPECT_EQ(s(e2), s(k.cError));
            EXPECT_EQ(s(e3), s(k.cError));
        }
    }
}

TEST(Ficheros, AFileOverTheLimitIsRefusedWithItsSize)
{
    QTemporaryDir oDir;
    const QString c = oDir.filePath("grande.xml");
    // One byte over 1 MiB: 1048576 + 1 = 1048577 bytes.
    escribe(c, QByteArray((1 << 20) + 1, 'x'));
    QByteArray d;
    QString e;
    qint64 nTam = 0;
    bool lGrande = false;
    // With the limit at 1 << 20 the file is refused. lGrande flags the size as the reason, nTam
    // still gets the real size and d stays empty.
    EXPECT_FALSE(LeeEntero(c, qint64(1) << 20, d, &e, &nTam, &lGrande));
    EXPECT_TRUE(lGrande);
    EXPECT_EQ(nTam, (1 << 20) + 1);
    EXPECT_TRUE(d.isEmpty());
    // Size and limit are both written as Tamano writes them, so both show as 1,0 MB and only the
    // exact counts tell them apart.
    EXPECT_EQ(s(e), s("El fichero " + c + " ocupa 1,0 MB (1.048.577 bytes) y no puede pasar de 1,0 MB (1.048.576 bytes)"));
    // A limit equal to the size is accepted: the limit itself is allowed, and only larger files
    // are refused.
    EXPECT_TRUE(LeeEntero(c, (qint64(1) << 20) + 1, d, &e, &nTam, &lGrande));
    EXPECT_FALSE(lGrande);
    EXPECT_EQ(d.size(), (1 << 20) + 1);
}

TEST(Ficheros, SizesAreToldWithoutRoundingUp)
{
    // Units step by 1024 and the decimal is cut, not rounded. 1048575 / 1024 = 1023.999 shows as
    // 1023,9 KB, not 1024,0 KB or 1,0 MB. 2097151 bytes, about 1.999 MB, show as 1,9 MB. Below
    // 1024 only the count is shown, with "byte" for exactly 1.
    const QList<QPair<qint64, const char*>> aCasos = {
        {0, "0 bytes"},
        {1, "1 byte"},
        {1023, "1.023 bytes"},
        {1024, "1,0 KB (1.024 bytes)"},
        {1536, "1,5 KB (1.536 bytes)"},
        {1048575, "1023,9 KB (1.048.575 bytes)"},
        {1048576, "1,0 MB (1.048.576 bytes)"},
        {1048577, "1,0 MB (1.048.577 bytes)"},
        {2097151, "1,9 MB (2.097.151 bytes)"},
        {qint64(3) << 30, "3,0 GB (3.221.225.472 bytes)"},
    };
    // The byte count is printed beside a failure to name the case.
    for (const auto& k : aCasos)
        EXPECT_EQ(s(Tamano(k.first)), k.second) << k.first;
}

// Links planted in the output folder beforehand, in a throw-away home: a
// dangling one to a file of the home that does not exist yet, a hard link
// to one that does, and a dangling one to the company's journal beside it.
TEST(Ficheros, WritersNeverWriteThroughALinkNorIntoAFileOfSeveralNames)
{
    QTemporaryDir oCasa;
    // .profile is left uncreated, so a write that followed the dangling link would make it appear.
    const QString cPerfil = oCasa.filePath(".profile");
    const QString cBashrc = oCasa.filePath(".bashrc");
    // .bashrc exists with known content that a write through the hard link would change.
    escribe(cBashrc, "alias ls='ls -F'\n");
    QTemporaryDir oRaiz;
    QDir(oRaiz.path()).mkpath("Salidas");
    QDir(oRaiz.path()).mkpath("Data");
    // The journal is never created, but its folder exists, so a write that followed the link could
    // create it.
    const QString cJournal = oRaiz.filePath("Data/Empresa.db-journal");
    const QString cSalidas = oRaiz.filePath("Salidas/");
    ASSERT_TRUE(QFile::link(cPerfil, cSalidas + "perfil.txt"));
    // After this .bashrc has two names, the case the writers refuse for its link count.
    ASSERT_EQ(::link(cBashrc.toLocal8Bit().constData(), (cSalidas + "bashrc.txt").toLocal8Bit().constData()), 0);
    ASSERT_TRUE(QFile::link(cJournal, cSalidas + "diario.txt"));
    const QString cDestinoCarpeta = cSalidas + "carpeta";
    // A folder as destination, refused for not being a regular file.
    ASSERT_TRUE(QDir().mkpath(cDestinoCarpeta));
    struct Caso {
        QString cFile;
        QString cError;
    };
    const QList<Caso> aCasos = {
        {cSalidas + "perfil.txt", cSalidas + "perfil.txt es un enlace simbólico: no se escribe a través de él"},
        {cSalidas + "bashrc.txt", "El fichero " + cSalidas + "bashrc.txt tiene 2 enlaces duros: escribirlo cambiaría también "
                                                              "los otros nombres, y no se escribe"},
        {cSalidas + "diario.txt", cSalidas + "diario.txt es un enlace simbólico: no se escribe a través de él"},
        {cDestinoCarpeta, cDestinoCarpeta + " no es un fichero normal sino una carpeta: no se escribe"},
    };
    for (const TEscritor& w : escritores()) {
        for (const Caso& k : aCasos) {
            SCOPED_TRACE(std::string(w.cNombre) + " " + s(k.cFile));
            QString e;
            // Every writer must refuse every planted name with exactly the expected text.
            EXPECT_FALSE(w.b(k.cFile, "export PATH=/tmp\n", e));
            EXPECT_EQ(s(e), s(k.cError));
            // A new name in the same folder stays writable, so the refusals come from the names
            // themselves, not from the folder.
            EXPECT_TRUE(DestinoEscribible(cSalidas + "nuevo.txt"));
            EXPECT_FALSE(DestinoEscribible(k.cFile));
        }
        // After all cases, no link target was created or changed.
        EXPECT_FALSE(QFileInfo::exists(cPerfil)) << w.cNombre;
        EXPECT_EQ(lee(cBashrc), "alias ls='ls -F'\n") << w.cNombre;
        EXPECT_FALSE(QFileInfo::exists(cJournal)) << w.cNombre;
        // Nothing left beside the destinations.
        EXPECT_EQ(QDir(cSalidas).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System).size(), 4)
            << w.cNombre;
    }
    // A link to the folder itself is the user's choice: the folder is
    // resolved and the file written inside it.
    ASSERT_TRUE(QFile::link(cSalidas, oRaiz.filePath("Atajo")));
    // The first writer creates nuevo.txt through the folder link, and each later writer writes it
    // again, its own name replacing the last content.
    for (const TEscritor& w : escritores()) {
        QString e;
        EXPECT_TRUE(w.b(oRaiz.filePath("Atajo/nuevo.txt"), w.cNombre, e)) << w.cNombre << s(e);
        EXPECT_EQ(lee(cSalidas + "nuevo.txt"), w.cNombre);
    }
}

TEST(Ficheros, EveryFileWrittenIsItsOwnersOnlyAlsoOverAnOlderOne)
{
    QTemporaryDir oDir;
    for (const TEscritor& w : escritores()) {
        SCOPED_TRACE(w.cNombre);
        // Each writer gets its own pair of names, so one writer's result can't hide another's.
        const QString cViejo = oDir.filePath(QStringLiteral("viejo-%1.txt").arg(QString::fromLatin1(w.cNombre)));
        // The old content is longer than "nuevo", so a write that did not truncate would leave its
        // tail behind.
        escribe(cViejo, "contenido anterior y más largo", 0644);
        // Checks the starting mode, so the 0600 below is a change made by the writer.
        ASSERT_EQ(modo(cViejo), mode_t(0644));
        const QString cNuevo = oDir.filePath(QStringLiteral("nuevo-%1.txt").arg(QString::fromLatin1(w.cNombre)));
        // An existing file and a new one: both must end with only the new bytes and mode 0600.
        for (const QString& c : {cViejo, cNuevo}) {
            QString e;
            ASSERT_TRUE(w.b(c, "nuevo", e)) << s(e);
            EXPECT_EQ(lee(c), "nuevo") << s(c);
            EXPECT_EQ(modo(c), mode_t(0600)) << s(c);
        }
    }
}
