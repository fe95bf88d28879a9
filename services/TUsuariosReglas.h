#pragma once
// The rules of the company's users (table Usuarios) that the users page, the
// user dialog and the login dialog share, free of windows so that they are
// tested without a display.

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

class TMyDataSource;

// One user as the rules see it (the stored password form never leaves the
// database through here).
struct TUsuarioFila {
    qint64 nCodigo = 0;
    QString cNombre;
    bool lAdmin = false;
    bool lSoloLectura = false;
    bool lNoExport = false;
};

namespace UsuariosReglas {

// The users of a company file, by code; throws vsql::SqlError.
QList<TUsuarioFila> Lee(TMyDataSource& oDs);

// Why a user dialog may not save oFila (empty when it may). aActuales are
// the rows as stored; on editing oFila replaces the row with its code.
// cClave is the password typed (empty keeps the stored one when editing).
QString cErrorGuardar(const QList<TUsuarioFila>& aActuales, const TUsuarioFila& oFila, bool lAppend,
                      const QString& cClave);

// Why user nCodigo may not be deleted (empty when it may).
QString cErrorSuprimir(const QList<TUsuarioFila>& aActuales, qint64 nCodigo);

// Whether some user is an administrator without read-only access.
bool HayAdministrador(const QList<TUsuarioFila>& a);

inline const QString kSinAdmin = QStringLiteral("Debe existir al menos un usuario con derechos de administrador completos");
inline const QString kSinClave = QStringLiteral("Debe introducir al menos un carácter en la contraseña");
inline const QString kSinNombre = QStringLiteral("Debe introducir el nombre del usuario");
inline const QString kNombreRepetido = QStringLiteral("Ya existe un usuario con ese nombre");
inline const QString kPrimero = QStringLiteral("No se puede suprimir el primer usuario de la empresa");

}  // namespace UsuariosReglas

// Consecutive failed logins per company file for the whole run. Four per
// dialog stay as they were; from the fifth consecutive failure on, the next
// attempt must wait a pause that doubles from 1 s up to 30 s. A success
// resets the count. Nothing ever locks a user out for good.
class TLoginIntentos {
public:
    static TLoginIntentos& Global();

    void Fallo(const QString& cFichero);
    void Exito(const QString& cFichero);
    int nFallos(const QString& cFichero) const;
    // Milliseconds still to wait before the next attempt on the file (0: none).
    qint64 nEsperaMs(const QString& cFichero) const;
    // The whole pause owed after n consecutive failures.
    static qint64 nPausaMs(int nFallos);
    void Limpia() { m_h.clear(); }

    // The clock (tests move it).
    QDateTime (*bAhora)() = &QDateTime::currentDateTimeUtc;

private:
    struct TEstado {
        int nFallos = 0;
        QDateTime dUltimo;
    };
    QHash<QString, TEstado> m_h;
};
