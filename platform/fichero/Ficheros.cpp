/*
 * Opens, checks and writes the program's files with POSIX calls, reporting each refusal as a
 * Spanish sentence through an optional pError. Reading goes through AbreLectura, which opens
 * without blocking, accepts only a regular file and hands the descriptor to a QFile; LeeEntero
 * adds a size limit on top. Writing refuses symbolic links, non-regular files and files with
 * several hard links. AbreEscritura writes in place, TSalidaSegura and EscribeEntero write through
 * a QSaveFile, and Temporal followed by Coloca builds a hidden file beside the target and renames
 * it over the target. Tamano, LimiteMB and MsgLimite size the limits and word their messages.
 */
#include "platform/fichero/Ficheros.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ficheros {

namespace {

// Always returns false, so a caller can report and fail in one return statement. pError may be
// null, and then the text is dropped.
bool falla(QString* pError, const QString& c)
{
    if (pError)
        *pError = c;
    return false;
}

// What a name that is not a regular file is, in words.
QString queEs(mode_t nModo)
{
    if (S_ISDIR(nModo))
        return QStringLiteral("una carpeta");
    if (S_ISFIFO(nModo))
        return QStringLiteral("una tubería con nombre");
    if (S_ISSOCK(nModo))
        return QStringLiteral("un socket");
    if (S_ISCHR(nModo) || S_ISBLK(nModo))
        return QStringLiteral("un dispositivo");
    // Only an lstat result can carry the link type; stat and fstat results describe the file a
    // link points to.
    if (S_ISLNK(nModo))
        return QStringLiteral("un enlace simbólico");
    return QStringLiteral("algo distinto de un fichero");
}

QString noNormalLectura(const QString& cFile, mode_t nModo)
{
    return QStringLiteral("%1 no es un fichero normal sino %2: no se puede leer").arg(cFile, queEs(nModo));
}

// Maps the errno of a failed open, stat or access to a message; codes that are not listed keep
// their number in the text.
QString errorApertura(const QString& cFile, int nErr, bool lEscritura)
{
    if (nErr == ENOENT)
        return QStringLiteral("No se encontró el fichero ") + cFile;
    if (nErr == EACCES || nErr == EPERM)
        return (lEscritura ? QStringLiteral("No tiene permiso para escribir el fichero ")
                           : QStringLiteral("No tiene permiso para leer el fichero "))
               + cFile;
    if (nErr == EISDIR)
        return QStringLiteral("%1 no es un fichero normal sino una carpeta: %2")
            .arg(cFile, lEscritura ? QStringLiteral("no se escribe") : QStringLiteral("no se puede leer"));
    return QStringLiteral("No se pudo abrir el fichero %1 (error %2 del sistema)").arg(cFile).arg(nErr);
}

QString enlaceSimbolico(const QString& cFile)
{
    return QStringLiteral("%1 es un enlace simbólico: no se escribe a través de él").arg(cFile);
}

QString variosEnlaces(const QString& cFile, qint64 nEnlaces)
{
    return QStringLiteral("El fichero %1 tiene %2 enlaces duros: escribirlo cambiaría también los otros nombres, y no se "
                          "escribe")
        .arg(cFile)
        .arg(nEnlaces);
}

// The file's folder with its links resolved, and the file's own name.
bool parte(const QString& cFile, QString& cCarpeta, QString& cNombre, QString* pError)
{
    // Only the folder is canonicalized, so a link as the last component is still seen by the lstat
    // and O_NOFOLLOW checks that follow. Names that are blank, end in a slash, or are "." or ".."
    // are refused. A folder that does not exist gives an empty canonical path and is reported.
    const QFileInfo fi(cFile);
    cNombre = fi.fileName();
    if (cFile.trimmed().isEmpty() || cNombre.isEmpty() || cNombre == QLatin1String(".") || cNombre == QLatin1String(".."))
        return falla(pError, QStringLiteral("Nombre de fichero no válido: ") + cFile);
    cCarpeta = QFileInfo(fi.absolutePath()).canonicalFilePath();
    if (cCarpeta.isEmpty() || !QFileInfo(cCarpeta).isDir())
        return falla(pError, QStringLiteral("No existe la carpeta ") + QDir::toNativeSeparators(fi.absolutePath()));
    return true;
}

// The descriptor back to blocking reads and writes, handed to f.
bool entrega(int fd, QFile& f, const QString& cFile, QIODevice::OpenMode nModo, QString* pError)
{
    // The open was made non-blocking; clearing O_NONBLOCK gives the QFile ordinary blocking reads
    // and writes. On success the QFile owns the descriptor through AutoCloseHandle; on failure it
    // is closed here, since the QFile never took it.
    const int nFlags = ::fcntl(fd, F_GETFL);
    if (nFlags >= 0)
        ::fcntl(fd, F_SETFL, nFlags & ~O_NONBLOCK);
    if (f.isOpen())
        f.close();
    if (!f.open(fd, nModo, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return falla(pError, QStringLiteral("No se pudo abrir el fichero ") + cFile);
    }
    return true;
}

} // namespace

// ------------------------------------------------------------------ reading

bool EsFicheroNormal(const QString& cFile, QString* pError)
{
    // stat follows links, so a link to a readable regular file passes. access() then checks read
    // permission, and its errno feeds the same messages as a failed open.
    if (cFile.trimmed().isEmpty())
        return falla(pError, QStringLiteral("No se ha indicado ningún fichero"));
    struct stat st {};
    if (::stat(QFile::encodeName(cFile).constData(), &st) != 0)
        return falla(pError, errorApertura(cFile, errno, false));
    if (!S_ISREG(st.st_mode))
        return falla(pError, noNormalLectura(cFile, st.st_mode));
    if (::access(QFile::encodeName(cFile).constData(), R_OK) != 0)
        return falla(pError, errorApertura(cFile, errno, false));
    return true;
}

bool AbreLectura(const QString& cFile, QFile& f, QString* pError)
{
    if (cFile.trimmed().isEmpty())
        return falla(pError, QStringLiteral("No se ha indicado ningún fichero"));
    // Non-blocking, so a pipe without a writer does not hold the open; the
    // kind is then read from the descriptor itself.
    const int fd = ::open(QFile::encodeName(cFile).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return falla(pError, errorApertura(cFile, errno, false));
    struct stat st {};
    // fstat asks the open descriptor, so the kind checked is that of the file actually opened.
    // When fstat fails, the zeroed st gives mode 0, and the message says "algo distinto de un
    // fichero".
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const mode_t nModo = st.st_mode;
        ::close(fd);
        return falla(pError, noNormalLectura(cFile, nModo));
    }
    return entrega(fd, f, cFile, QIODevice::ReadOnly, pError);
}

// A limit of zero or less means no limit. pTamano first gets the size found on opening, and
// pGrande tells whether a failure was the size limit rather than another error. cDatos is empty
// after any failure.
bool LeeEntero(const QString& cFile, qint64 nLimite, QByteArray& cDatos, QString* pError, qint64* pTamano, bool* pGrande)
{
    cDatos.clear();
    if (pGrande)
        *pGrande = false;
    QFile f;
    if (!AbreLectura(cFile, f, pError))
        return false;
    const qint64 nTam = f.size();
    if (pTamano)
        *pTamano = nTam;
    auto grande = [&](qint64 n) {
        if (pTamano)
            *pTamano = n;
        if (pGrande)
            *pGrande = true;
        return falla(pError, QStringLiteral("El fichero %1 ocupa %2 y no puede pasar de %3").arg(cFile, Tamano(n), Tamano(nLimite)));
    };
    if (nLimite > 0 && nTam > nLimite)
        return grande(nTam);
    // A file that grows while it is read stops at the limit all the same.
    cDatos = nLimite > 0 ? f.read(nLimite + 1) : f.readAll();
    if (f.error() != QFileDevice::NoError) {
        cDatos.clear();
        return falla(pError, QStringLiteral("Error de lectura del fichero ") + cFile);
    }
    // Reading one byte past the limit tells a file that grew apart from one ending exactly at the
    // limit. With a limit of 100 and a file grown to 150, 101 bytes come back and the size
    // reported is 101.
    if (nLimite > 0 && cDatos.size() > nLimite) {
        cDatos.clear();
        return grande(nLimite + 1);
    }
    return true;
}

QString Tamano(qint64 nBytes)
{
    // The bytes with a dot every three digits, whatever the locale's taste
    // for four-digit numbers.
    QString cBytes = QString::number(nBytes);
    // Inserts a dot every three digits from the right. For a negative number the loop stops before
    // the sign, so -1234 reads "-1.234".
    for (qsizetype i = cBytes.size() - 3; i > (nBytes < 0 ? 1 : 0); i -= 3)
        cBytes.insert(i, QLatin1Char('.'));
    if (nBytes < 1024)
        return nBytes == 1 ? QStringLiteral("1 byte") : cBytes + QStringLiteral(" bytes");
    // One decimal, cut and not rounded: a file one byte over a megabyte
    // reads "1,0 MB", never "2 MB"; the bytes follow, exact.
    static const char* aUnidad[] = {"KB", "MB", "GB", "TB"};
    int i = 0;
    qint64 nDiv = 1024;
    // Picks the largest unit the value reaches at least once. For 1048577 bytes, nDiv goes from
    // 1024 to 1048576 and i to 1 (MB), then the loop stops because 1024 is below 1048576.
    while (i < 3 && nBytes / 1024 >= nDiv) {
        nDiv *= 1024;
        ++i;
    }
    // Whole units times ten plus the truncated tenth: 1048577 gives 1*10 + 10/1048576 = 10,
    // printed as "1,0 MB (1.048.577 bytes)".
    const qint64 nDecimas = nBytes / nDiv * 10 + (nBytes % nDiv) * 10 / nDiv;
    return QStringLiteral("%1,%2 %3 (%4 bytes)")
        .arg(nDecimas / 10)
        .arg(nDecimas % 10)
        .arg(QLatin1String(aUnidad[i]), cBytes);
}

// Reads a count of megabytes and returns bytes: a value of 5 gives 5 << 20 = 5242880. A missing,
// non-numeric, zero, negative or too large value (1048576 MB or more) gives nDefectoBytes, as does
// an empty file name.
qint64 LimiteMB(const QString& cIniFile, const QString& cClave, qint64 nDefectoBytes)
{
    if (!cIniFile.isEmpty()) {
        bool lOk = false;
        const qint64 nMB = QSettings(cIniFile, QSettings::IniFormat).value(cClave).toLongLong(&lOk);
        if (lOk && nMB > 0 && nMB < (qint64(1) << 20))
            return nMB << 20;
    }
    return nDefectoBytes;
}

// The limit is printed in whole megabytes as nLimite >> 20, so 5242880 prints as 5. cQue, cUno and
// cSeccion complete the sentence and name the settings section.
QString MsgLimite(const QString& cFile, qint64 nTamano, qint64 nLimite, const QString& cQue, const QString& cUno,
                  const QString& cSeccion)
{
    return QStringLiteral("El fichero %1 ocupa %2 y %3 no puede pasar de %4 MB. Si de verdad es %5, aumente el límite con "
                          "el ajuste LimiteMB de la sección [%6] de Tabulon.ini.")
        .arg(cFile, Tamano(nTamano), cQue)
        .arg(nLimite >> 20)
        .arg(cUno, cSeccion);
}

// ------------------------------------------------------------------ writing

bool DestinoEscribible(const QString& cFile, QString* pError)
{
    // lstat runs on the canonical folder plus the name, so a link at the name is seen, not
    // followed. A name that does not exist yet counts as writable; any other lstat failure is
    // reported.
    QString cCarpeta, cNombre;
    if (!parte(cFile, cCarpeta, cNombre, pError))
        return false;
    struct stat st {};
    if (::lstat(QFile::encodeName(cCarpeta + QLatin1Char('/') + cNombre).constData(), &st) != 0)
        return errno == ENOENT ? true : falla(pError, errorApertura(cFile, errno, true));
    if (S_ISLNK(st.st_mode))
        return falla(pError, enlaceSimbolico(cFile));
    if (!S_ISREG(st.st_mode))
        return falla(pError, QStringLiteral("%1 no es un fichero normal sino %2: no se escribe").arg(cFile, queEs(st.st_mode)));
    if (st.st_nlink > 1)
        return falla(pError, variosEnlaces(cFile, qint64(st.st_nlink)));
    return true;
}

// Opening relative to a descriptor of the resolved folder keeps the name inside that folder.
// O_NOFOLLOW makes a link at the name fail with ELOOP, and O_NONBLOCK makes a pipe without a
// reader fail with ENXIO instead of waiting.
bool AbreEscritura(const QString& cFile, QFile& f, QString* pError)
{
    QString cCarpeta, cNombre;
    if (!parte(cFile, cCarpeta, cNombre, pError))
        return false;
    const int nDir = ::open(QFile::encodeName(cCarpeta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (nDir < 0)
        return falla(pError, QStringLiteral("No existe la carpeta ") + QDir::toNativeSeparators(cCarpeta));
    // Not emptied on opening: a file refused below keeps what it had.
    const int fd = ::openat(nDir, QFile::encodeName(cNombre).constData(),
                            O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0600);
    // errno is saved before close(), which may overwrite it.
    const int nErr = errno;
    ::close(nDir);
    if (fd < 0) {
        if (nErr == ELOOP)
            return falla(pError, enlaceSimbolico(cFile));
        if (nErr == ENXIO)   // a pipe that nobody reads
            return falla(pError, QStringLiteral("%1 no es un fichero normal sino %2: no se escribe").arg(cFile, queEs(S_IFIFO)));
        return falla(pError, errorApertura(cFile, nErr, true));
    }
    struct stat st {};
    QString cMotivo;
    // The file is set to mode 0600 and emptied only after its kind and link count pass. A new file
    // is requested with 0600, but an existing one keeps its old mode until fchmod runs.
    if (::fstat(fd, &st) != 0)
        cMotivo = errorApertura(cFile, errno, true);
    else if (!S_ISREG(st.st_mode))
        cMotivo = QStringLiteral("%1 no es un fichero normal sino %2: no se escribe").arg(cFile, queEs(st.st_mode));
    else if (st.st_nlink > 1)
        cMotivo = variosEnlaces(cFile, qint64(st.st_nlink));
    else if (::fchmod(fd, 0600) != 0 || ::ftruncate(fd, 0) != 0)
        cMotivo = errorApertura(cFile, errno, true);
    if (!cMotivo.isEmpty()) {
        ::close(fd);
        return falla(pError, cMotivo);
    }
    return entrega(fd, f, cFile, QIODevice::WriteOnly, pError);
}

TSalidaSegura::TSalidaSegura(const QString& cFile) : QSaveFile(cFile) {}

// The target is checked before QSaveFile opens its temporary. A refusal leaves the reason in
// errorString(), and nothing is created.
bool TSalidaSegura::open(OpenMode nModo)
{
    QString cMotivo;
    if (!DestinoEscribible(fileName(), &cMotivo)) {
        setErrorString(cMotivo);
        return false;
    }
    if (!QSaveFile::open(nModo))
        return false;
    // Over an older file the copy takes that file's mode; the program's
    // files are its owner's only.
    setPermissions(kSoloPropietario);
    return true;
}

// Nothing reaches cFile until commit succeeds. After a short write, cancelWriting makes the
// following commit drop the temporary, so the old content stays.
bool EscribeEntero(const QString& cFile, const QByteArray& cDatos, QString* pError)
{
    TSalidaSegura f(cFile);
    if (!f.open(QIODevice::WriteOnly))
        return falla(pError, f.errorString().isEmpty() ? QStringLiteral("Error en creación de archivo ") + cFile : f.errorString());
    if (f.write(cDatos) != cDatos.size()) {
        f.cancelWriting();
        f.commit();
        return falla(pError, QStringLiteral("Error de escritura del fichero ") + cFile);
    }
    if (!f.commit())
        return falla(pError, QStringLiteral("Error en cierre de archivo ") + cFile);
    return true;
}

// The temporary lies in the target's own folder, named "." plus the name plus six random
// characters, so Coloca's rename stays within one file system. It survives the destruction of t,
// so the caller must pass it to Coloca or remove it. An empty string means failure.
QString Temporal(const QString& cDestino, QString* pError)
{
    QString cCarpeta, cNombre;
    if (!parte(cDestino, cCarpeta, cNombre, pError) || !DestinoEscribible(cDestino, pError))
        return QString();
    QTemporaryFile t(cCarpeta + QStringLiteral("/.") + cNombre + QStringLiteral(".XXXXXX"));
    t.setAutoRemove(false);
    if (!t.open()) {
        falla(pError, QStringLiteral("No se puede crear el fichero ") + cDestino);
        return QString();
    }
    t.setPermissions(kSoloPropietario);
    return t.fileName();
}

// The target is checked again at placing time. On any failure the temporary is removed, so the
// caller need not clean it up.
bool Coloca(const QString& cTemporal, const QString& cDestino, QString* pError)
{
    QString cCarpeta, cNombre;
    if (!parte(cDestino, cCarpeta, cNombre, pError) || !DestinoEscribible(cDestino, pError)) {
        QFile::remove(cTemporal);
        return false;
    }
    QFile::setPermissions(cTemporal, kSoloPropietario);
    // rename() puts the new file in the name's place: a link planted there
    // since the check is replaced, never followed.
    if (::rename(QFile::encodeName(cTemporal).constData(),
                 QFile::encodeName(cCarpeta + QLatin1Char('/') + cNombre).constData()) != 0) {
        // errno is taken before QFile::remove can change it.
        const int nErr = errno;
        QFile::remove(cTemporal);
        return falla(pError, errorApertura(cDestino, nErr, true));
    }
    return true;
}

} // namespace ficheros
