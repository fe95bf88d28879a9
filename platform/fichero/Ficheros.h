#pragma once
// Opening the files the program reads and writes, in one place.
//
// Reading: only a regular file is opened. A named pipe, a device or a
// folder given where a file was expected would block the program in open()
// or feed it without end, so it is refused before anything is read, with a
// Spanish message that says what the name is.
//
// Writing: a file is written where its name says and nowhere else. The
// folder is resolved first (its own links are followed, as the user chose
// it); the file itself is never written through a symbolic link, and a file
// with more than one hard link is refused, since writing it would change the
// other names too. Every file the program writes is its owner's only
// (mode 0600), whether new or written over an older one.

#include <QByteArray>
#include <QSaveFile>
#include <QString>

class QFile;

namespace ficheros {

// The mode of every file the program writes: its owner's only.
constexpr QFileDevice::Permissions kSoloPropietario = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// ------------------------------------------------------------------ reading

// True when cFile names a regular file that can be opened for reading;
// otherwise false and the reason in *pError.
bool EsFicheroNormal(const QString& cFile, QString* pError = nullptr);

// Opens cFile for reading into f, only when it is a regular file. The check
// is made on the open descriptor, so a pipe put in the file's place between
// a check and the opening is refused as well.
bool AbreLectura(const QString& cFile, QFile& f, QString* pError = nullptr);

// The whole file. A file larger than nLimite bytes (0: no limit) is
// refused before it is read: false, *pTamano its size and *pGrande true.
bool LeeEntero(const QString& cFile, qint64 nLimite, QByteArray& cDatos, QString* pError = nullptr,
               qint64* pTamano = nullptr, bool* pGrande = nullptr);

// A size as a user reads it, never rounded up: "300 bytes", "12,5 KB",
// "1,0 MB", "2,3 GB".
QString Tamano(qint64 nBytes);

// A limit of megabytes from a program setting: nDefecto when the setting is
// missing or not a whole number from 1 to 1,048,575.
qint64 LimiteMB(const QString& cIniFile, const QString& cClave, qint64 nDefectoBytes);

// The refusal of a file over a limit set by the LimiteMB setting of a
// section of the program's settings file: "El fichero … ocupa … y un
// extracto bancario no puede pasar de 256 MB. Si de verdad es un extracto,
// aumente el límite …" for cQue "un extracto bancario", cUno "un extracto"
// and cSeccion "Bancos".
QString MsgLimite(const QString& cFile, qint64 nTamano, qint64 nLimite, const QString& cQue, const QString& cUno,
                  const QString& cSeccion);

// ------------------------------------------------------------------ writing

// Whether cFile may be written: its folder exists, and the name is absent
// or a regular file of one link. False with the reason in *pError.
bool DestinoEscribible(const QString& cFile, QString* pError = nullptr);

// Opens cFile for writing into f, emptied, without following a link at the
// file's own name and refusing a file of more than one hard link; the file
// ends with mode 0600. As AbreLectura, f works on the checked descriptor:
// its fileName() is empty, so callers keep the name themselves.
bool AbreEscritura(const QString& cFile, QFile& f, QString* pError = nullptr);

// A file written whole or not at all (a QSaveFile) that first checks its
// destination as DestinoEscribible does and leaves the file with mode 0600.
class TSalidaSegura : public QSaveFile {
public:
    explicit TSalidaSegura(const QString& cFile);
    bool open(OpenMode nModo) override;
};

// cDatos written to cFile through TSalidaSegura.
bool EscribeEntero(const QString& cFile, const QByteArray& cDatos, QString* pError = nullptr);

// For libraries that write a file by its name (spreadsheets, PDF): a new
// empty file of mode 0600 in the destination's folder to hand them, and the
// move of that file into its destination once they are done.
QString Temporal(const QString& cDestino, QString* pError = nullptr);
bool Coloca(const QString& cTemporal, const QString& cDestino, QString* pError = nullptr);

} // namespace ficheros
