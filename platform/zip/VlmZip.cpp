/*
 * Packs files into a zip archive and unpacks one into a directory through libzip, with every
 * message in Spanish for the user. Create adds each file under its bare name, deflated at level 9
 * and AES-256 encrypted when a password is given, and deletes the archive on any failure. Extract
 * lists the entries with Entries and refuses the whole archive if any name is not plain. It then
 * checks the declared sizes, encryption and free space, writes each accepted entry to a ".part"
 * file, and renames them only once every one has been written. ZipReader ties a read-only archive
 * to its scope, so each early return discards it.
 */
#include "platform/zip/VlmZip.h"

#include "platform/fichero/Ficheros.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>
#include <zip.h>

namespace VlmZip {

namespace {

void setError(QString* pError, const QString& cText)
{
    if (pError)
        *pError = cText;
}

// The library's error in Spanish: the user reads it.
QString textoZip(zip_error_t* pErr)
{
    // Codes without a case fall to the default, which appends libzip's own English text so the
    // cause is still shown.
    switch (zip_error_code_zip(pErr)) {
    case ZIP_ER_WRONGPASSWD:
        return QStringLiteral("La contraseña del paquete no es la correcta");
    case ZIP_ER_NOPASSWD:
        return QStringLiteral("El paquete necesita una contraseña");
    case ZIP_ER_CRC:
        return QStringLiteral("El contenido del paquete está dañado (no coincide su código de comprobación)");
    case ZIP_ER_NOZIP:
        return QStringLiteral("El fichero no es un archivo comprimido ZIP");
    case ZIP_ER_INCONS:
        return QStringLiteral("El archivo comprimido ZIP es incoherente o está dañado");
    case ZIP_ER_NOENT:
        return QStringLiteral("No existe el fichero");
    case ZIP_ER_OPEN:
        return QStringLiteral("No se puede abrir el fichero");
    case ZIP_ER_READ:
        return QStringLiteral("Error de lectura del fichero");
    case ZIP_ER_WRITE:
        return QStringLiteral("Error de escritura del fichero");
    case ZIP_ER_MEMORY:
        return QStringLiteral("No hay memoria suficiente");
    case ZIP_ER_EOF:
        return QStringLiteral("El archivo comprimido está incompleto");
    case ZIP_ER_COMPNOTSUPP:
    case ZIP_ER_ENCRNOTSUPP:
        return QStringLiteral("El archivo comprimido usa un método que no se admite");
    case ZIP_ER_EXISTS:
        return QStringLiteral("El fichero ya existe");
    default:
        return QStringLiteral("Error en el archivo comprimido ZIP (%1)").arg(QString::fromUtf8(zip_error_strerror(pErr)));
    }
}

QString textoZip(zip_t* z)
{
    return textoZip(zip_get_error(z));
}

QString textoZip(zip_file_t* f)
{
    return textoZip(zip_file_get_error(f));
}

// zip_open reports failure as a bare int, not a zip_error_t; wrapping it in a temporary error lets
// the same translation apply, and fini releases it.
QString zipOpenError(int nErr)
{
    zip_error_t oErr;
    zip_error_init_with_code(&oErr, nErr);
    QString c = textoZip(&oErr);
    zip_error_fini(&oErr);
    return c;
}

// Closes an archive opened for reading, whatever happens.
struct ZipReader {
    zip_t* z = nullptr;
    // Opens the archive checking its consistency; false with the reason.
    bool open(const QString& cArchive, QString* pError)
    {
        int nErr = 0;
        // ZIP_CHECKCONS asks libzip for its stricter consistency checks at open, so a damaged
        // directory fails here rather than partway through reading.
        z = zip_open(QFile::encodeName(cArchive).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &nErr);
        if (!z)
            setError(pError, zipOpenError(nErr));
        return z != nullptr;
    }
    ~ZipReader()
    {
        // zip_discard closes without writing anything, which is all a read-only archive needs.
        if (z)
            zip_discard(z);
    }
};

} // namespace

// Accepts only a name that can be joined to a directory without leaving it. It rejects either
// separator, a drive colon, control characters and any "..": "a..b.txt" is refused too, not just a
// ".." path part.
bool IsPlainName(const QString& cName)
{
    if (cName.isEmpty() || cName == QStringLiteral(".") || cName == QStringLiteral(".."))
        return false;
    if (cName.contains(QLatin1Char('/')) || cName.contains(QLatin1Char('\\')) || cName.contains(QLatin1Char(':')))
        return false;
    if (cName.contains(QStringLiteral("..")))
        return false;
    for (QChar ch : cName)
        if (ch.unicode() < 32 || ch.unicode() == 127)
            return false;
    return true;
}

bool Create(const QString& cArchive, const QStringList& aFiles, const QString& cPassword, QString* pError)
{
    QString cMotivo;
    if (!ficheros::DestinoEscribible(cArchive, &cMotivo)) {
        setError(pError, cMotivo);
        return false;
    }
    // An existing archive is deleted first; if it cannot be deleted, the call fails before libzip
    // touches it.
    if (QFileInfo::exists(cArchive) && !QFile::remove(cArchive)) {
        setError(pError, QStringLiteral("No se puede reemplazar ") + cArchive);
        return false;
    }
    int nErr = 0;
    zip_t* z = zip_open(QFile::encodeName(cArchive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &nErr);
    if (!z) {
        setError(pError, zipOpenError(nErr));
        return false;
    }
    const QByteArray aPass = cPassword.toUtf8();
    // libzip writes only at zip_close, so discarding drops everything pending; the path is still
    // removed in case a file was left there.
    auto fail = [&](const QString& cText) {
        zip_discard(z);
        QFile::remove(cArchive);
        setError(pError, cText);
        return false;
    };
    for (const QString& cFile : aFiles) {
        QFileInfo oInfo(cFile);
        if (!oInfo.isFile())
            return fail(QStringLiteral("No existe el fichero ") + cFile);
        // Start 0 and length -1 take the whole file. libzip reads it only at zip_close, so a file
        // that changes before then is archived as it is at close.
        zip_source_t* s = zip_source_file(z, QFile::encodeName(cFile).constData(), 0, -1);
        if (!s)
            return fail(textoZip(z));
        const QByteArray aName = oInfo.fileName().toUtf8();
        // Only the file name is stored, so two inputs with the same name in different folders
        // collide and ZIP_FL_OVERWRITE keeps the later one.
        zip_int64_t nIdx = zip_file_add(z, aName.constData(), s, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (nIdx < 0) {
            // A source that was not added still belongs to the caller and must be freed; once
            // added, the archive owns it.
            zip_source_free(s);
            return fail(textoZip(z));
        }
        if (zip_set_file_compression(z, static_cast<zip_uint64_t>(nIdx), ZIP_CM_DEFLATE, 9) != 0)
            return fail(textoZip(z));
        // An empty password leaves the entry unencrypted.
        if (!aPass.isEmpty()
            && zip_file_set_encryption(z, static_cast<zip_uint64_t>(nIdx), ZIP_EM_AES_256, aPass.constData()) != 0)
            return fail(textoZip(z));
    }
    // The compressing and writing happen here. On failure the handle stays open, so it is
    // discarded, and the incomplete file is removed.
    if (zip_close(z) != 0) {
        QString c = textoZip(z);
        zip_discard(z);
        QFile::remove(cArchive);
        setError(pError, c);
        return false;
    }
    QFile::setPermissions(cArchive, ficheros::kSoloPropietario);
    return true;
}

QString SinContrasena()
{
    return QStringLiteral("El paquete no está protegido con contraseña");
}

bool Entries(const QString& cArchive, QStringList& aNames, QString* pError)
{
    // On failure partway, aNames holds the names read so far.
    aNames.clear();
    ZipReader r;
    if (!r.open(cArchive, pError))
        return false;
    const zip_int64_t n = zip_get_num_entries(r.z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        // ZIP_FL_ENC_GUESS makes libzip guess the stored encoding and return UTF-8, which is what
        // fromUtf8 expects.
        const char* p = zip_get_name(r.z, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        if (!p) {
            setError(pError, textoZip(r.z));
            return false;
        }
        aNames << QString::fromUtf8(p);
    }
    return true;
}

bool Extract(const QString& cArchive, const QString& cDestDir, const QString& cPassword,
             const std::function<bool(const QString&)>& bAccept, QStringList* aWritten, QString* pError,
             const Limits& oLimits)
{
    if (aWritten)
        aWritten->clear();
    QStringList aNames;
    if (!Entries(cArchive, aNames, pError))
        return false;
    // Every name is checked before a single byte is written.
    QList<int> aTake;
    for (int i = 0; i < aNames.size(); ++i) {
        if (!IsPlainName(aNames[i])) {
            setError(pError, QStringLiteral("Nombre de fichero no permitido en el archivo: ") + aNames[i]);
            return false;
        }
        // An empty bAccept takes every entry.
        if (!bAccept || bAccept(aNames[i]))
            aTake << i;
    }
    if (aTake.isEmpty()) {
        setError(pError, QStringLiteral("El archivo no contiene ningún fichero válido"));
        return false;
    }
    const QDir oDest(cDestDir);
    if (!oDest.exists()) {
        setError(pError, QStringLiteral("No existe el directorio ") + cDestDir);
        return false;
    }
    // Entries closed its own handle, so the archive is opened again for extraction.
    ZipReader r;
    if (!r.open(cArchive, pError))
        return false;
    auto freeBytes = [&] { return QStorageInfo(cDestDir).bytesAvailable(); };
    const QString cMuyGrande = QStringLiteral("El fichero %1 del paquete pasa del tamaño permitido (%2 MB)");
    const QString cSinEspacio =
        QStringLiteral("No queda espacio libre suficiente en el disco para descomprimir el fichero %1");
    // What the archive declares is checked before anything is written; the
    // real sizes are checked again while writing, since a crafted archive
    // may declare less than it holds.
    for (int i : aTake) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(r.z, static_cast<zip_uint64_t>(i), 0, &st) != 0) {
            setError(pError, textoZip(r.z));
            return false;
        }
        // With lRequirePassword, every accepted entry must report an encryption method other than
        // none, or nothing is extracted.
        if (oLimits.lRequirePassword
            && (!(st.valid & ZIP_STAT_ENCRYPTION_METHOD) || st.encryption_method == ZIP_EM_NONE)) {
            setError(pError, SinContrasena());
            return false;
        }
        // A size the archive does not declare counts as 0, leaving only the checks made while
        // writing to bound it.
        const qint64 nDeclared = (st.valid & ZIP_STAT_SIZE) ? qint64(st.size) : 0;
        if (oLimits.nMaxEntryBytes > 0 && nDeclared > oLimits.nMaxEntryBytes) {
            setError(pError, cMuyGrande.arg(aNames[i]).arg(oLimits.nMaxEntryBytes / (1024 * 1024)));
            return false;
        }
        // Each entry is compared with the free space alone, not with the sum of the entries. For
        // example, with 100 MB free, a 30 MB entry and an 80 MB margin, 70 < 80 refuses it.
        if (freeBytes() - nDeclared < oLimits.nFreeMarginBytes) {
            setError(pError, cSinEspacio.arg(aNames[i]));
            return false;
        }
    }
    const QByteArray aPass = cPassword.toUtf8();
    QStringList aTemps, aFinals;
    auto cleanup = [&] {
        for (const QString& c : aTemps)
            QFile::remove(c);
    };
    for (int i : aTake) {
        const QString cFinal = oDest.filePath(aNames[i]);
        // A stale ".part" from an earlier run is removed. The path is recorded before opening
        // anything, so cleanup covers it on every failure.
        const QString cTemp = cFinal + QStringLiteral(".part");
        QFile::remove(cTemp);
        aTemps << cTemp;
        aFinals << cFinal;
        zip_file_t* f = zip_fopen_index_encrypted(r.z, static_cast<zip_uint64_t>(i), 0,
                                                  aPass.isEmpty() ? nullptr : aPass.constData());
        if (!f) {
            setError(pError, textoZip(r.z));
            cleanup();
            return false;
        }
        QFile oOut;
        bool lOk = ficheros::AbreEscritura(cTemp, oOut);
        // Entries are copied in 64 KiB chunks, so memory stays flat whatever the entry's size.
        QByteArray aBuf(1 << 16, Qt::Uninitialized);
        qint64 nTotal = 0, nSinceCheck = 0;
        while (lOk) {
            // libzip checks the CRC at the end of the entry: a wrong password
            // that slips past the header check fails here.
            zip_int64_t n = zip_fread(f, aBuf.data(), static_cast<zip_uint64_t>(aBuf.size()));
            if (n < 0) {
                setError(pError, textoZip(f));
                lOk = false;
                break;
            }
            if (n == 0)
                break;
            nTotal += n;
            nSinceCheck += n;
            if (oLimits.nMaxEntryBytes > 0 && nTotal > oLimits.nMaxEntryBytes) {
                setError(pError, cMuyGrande.arg(aNames[i]).arg(oLimits.nMaxEntryBytes / (1024 * 1024)));
                lOk = false;
                break;
            }
            // Free space is checked again after each 16 MiB written, not on every chunk, to keep
            // the disk queries few.
            if (nSinceCheck >= (16 << 20)) {
                nSinceCheck = 0;
                if (freeBytes() - n < oLimits.nFreeMarginBytes) {
                    setError(pError, cSinEspacio.arg(aNames[i]));
                    lOk = false;
                    break;
                }
            }
            // A short write clears lOk without break; the loop condition then ends the copy.
            if (oOut.write(aBuf.constData(), n) != n) {
                setError(pError, oOut.errorString());
                lOk = false;
            }
        }
        // The entry and the output are closed on every path before cleanup deletes the
        // temporaries.
        zip_fclose(f);
        oOut.close();
        if (!lOk) {
            cleanup();
            return false;
        }
    }
    // Renaming waits until every entry is complete, so a failed extraction leaves no partial final
    // file.
    for (int k = 0; k < aTemps.size(); ++k) {
        // QFile::rename does not overwrite an existing file, so the old one is deleted first.
        if (QFileInfo::exists(aFinals[k]))
            QFile::remove(aFinals[k]);
        if (!QFile::rename(aTemps[k], aFinals[k])) {
            setError(pError, QStringLiteral("No se pudo escribir ") + aFinals[k]);
            cleanup();
            // Files already renamed in this call are deleted, so a failed rename leaves none of
            // this extraction's files behind.
            for (int j = 0; j < k; ++j)
                QFile::remove(aFinals[j]);
            return false;
        }
        if (aWritten)
            *aWritten << aFinals[k];
    }
    return true;
}

} // namespace VlmZip
