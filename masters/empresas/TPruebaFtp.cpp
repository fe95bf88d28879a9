/*
 * Each call builds a new FTP client from the stored server, user, password, authorities file and
 * wait time, and addresses the test file inside the normalized folder. Sube turns a failed
 * upload's curl code into one of three notices for the user, while Borra reports only whether the
 * delete worked.
 */
#include "masters/empresas/TPruebaFtp.h"

#include "platform/net/TFtpCliente.h"

#include <curl/curl.h>

#include <QBuffer>

// Trims, turns backslashes into slashes and makes sure there is one leading and one trailing
// slash: " data\sub " becomes "/data/sub/", and an empty entry becomes "/".
QString TPruebaFtp::NormalizaCarpeta(const QString& cCarpeta)
{
    QString c = cCarpeta.trimmed();
    c.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!c.startsWith(QLatin1Char('/')))
        c.prepend(QLatin1Char('/'));
    if (!c.endsWith(QLatin1Char('/')))
        c.append(QLatin1Char('/'));
    return c;
}

void TPruebaFtp::prepara(TFtpCliente& o) const
{
    o.SetServidor(cServidor);
    o.SetUsuario(cUsuario);
    o.SetClave(cClave);
    o.SetCaFichero(cCaFichero);
    o.nEsperaMs = nEsperaMs;
}

QString TPruebaFtp::Sube(const QByteArray& aDatos) const
{
    TFtpCliente o;
    prepara(o);
    const QString cNoConecta = QStringLiteral("No se pudo conectar con el servidor FTP ") + o.Servidor();
    // An empty server never tries to connect and gives the same notice as a failed connection.
    if (o.Servidor().isEmpty() || !o.Conecta())
        return cNoConecta;
    QBuffer oBuf;
    oBuf.setData(aDatos);
    oBuf.open(QIODevice::ReadOnly);
    if (o.Sube(oBuf, Carpeta() + FicheroPrueba()))
        return {};
    switch (o.nCodigo) {
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_FTP_COULDNT_RETR_FILE:
        return QStringLiteral("No se pudo acceder a la carpeta ") + Carpeta() + QStringLiteral(" del servidor FTP");
    case CURLE_UPLOAD_FAILED:
    case CURLE_WRITE_ERROR:
    case CURLE_REMOTE_DISK_FULL:
        return QStringLiteral("No se pudo escribir el fichero de prueba en la carpeta ") + Carpeta();
    // Any curl code not listed above is reported as a connection failure.
    default: return cNoConecta;
    }
}

bool TPruebaFtp::Borra() const
{
    TFtpCliente o;
    prepara(o);
    return o.Borra(Carpeta() + FicheroPrueba());
}
