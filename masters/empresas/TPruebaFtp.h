#pragma once
// The FTP test of the company dialog, without widgets: writes a small file
// into the company's FTP folder to prove the connection, and deletes it
// afterwards. It goes through the program's one FTP client
// (platform/net/TFtpCliente); the password goes to the connection only.

#include <QByteArray>
#include <QString>

class TFtpCliente;

class TPruebaFtp {
public:
    QString cServidor;  // host, optionally with ":port" (an "ftp://" in front is accepted)
    QString cUsuario;
    QString cClave;
    QString cCarpeta;   // as typed; Carpeta() gives it with its separators
    QString cCaFichero; // authorities trusted for TLS; empty: the system's
    int nEsperaMs = 3000;

    // The test file's name in the folder.
    static QString FicheroPrueba() { return QStringLiteral("tabulon_prueba_ftp.png"); }
    // The folder with a leading and a trailing "/".
    static QString NormalizaCarpeta(const QString& cCarpeta);
    QString Carpeta() const { return NormalizaCarpeta(cCarpeta); }

    // Writes aDatos as FicheroPrueba() into the folder (passive mode). Empty
    // on success, else the notice for the user.
    QString Sube(const QByteArray& aDatos) const;
    // Deletes the test file; false when it could not.
    bool Borra() const;

private:
    void prepara(TFtpCliente& o) const;
};
