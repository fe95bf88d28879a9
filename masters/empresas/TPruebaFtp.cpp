#include "masters/empresas/TPruebaFtp.h"

#include <curl/curl.h>

#include <QUrl>

namespace {

struct TLectura {
    const QByteArray* pDatos = nullptr;
    qsizetype nPos = 0;
};

size_t lee(char* pBuf, size_t nTam, size_t nItems, void* pUser)
{
    auto* o = static_cast<TLectura*>(pUser);
    const qsizetype nQuedan = o->pDatos->size() - o->nPos;
    const qsizetype n = std::min<qsizetype>(nQuedan, static_cast<qsizetype>(nTam * nItems));
    if (n > 0) {
        memcpy(pBuf, o->pDatos->constData() + o->nPos, static_cast<size_t>(n));
        o->nPos += n;
    }
    return static_cast<size_t>(n);
}

size_t descarta(char*, size_t nTam, size_t nItems, void*)
{
    return nTam * nItems;
}

CURL* nuevaConexion()
{
    static const bool lInit = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return lInit ? curl_easy_init() : nullptr;
}

}  // namespace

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

QString TPruebaFtp::servidor() const
{
    QString c = cServidor.trimmed();
    if (c.startsWith(QLatin1String("ftp://"), Qt::CaseInsensitive))
        c = c.mid(6);
    while (c.endsWith(QLatin1Char('/')))
        c.chop(1);
    return c;
}

QByteArray TPruebaFtp::url(const QString& cFichero) const
{
    // Each part of the folder is percent-encoded: a typed name never adds
    // commands or another host to the address.
    QByteArray a = "ftp://" + QUrl::toAce(servidor().section(QLatin1Char(':'), 0, 0));
    if (servidor().contains(QLatin1Char(':')))
        a += ':' + QByteArray::number(servidor().section(QLatin1Char(':'), 1).toInt());
    for (const QString& p : Carpeta().split(QLatin1Char('/'), Qt::SkipEmptyParts))
        a += '/' + QUrl::toPercentEncoding(p);
    return a + '/' + QUrl::toPercentEncoding(cFichero);
}

QString TPruebaFtp::Sube(const QByteArray& aDatos) const
{
    const QString cNoConecta = QStringLiteral("No se pudo conectar con el servidor FTP ") + servidor();
    if (servidor().isEmpty() || servidor().contains(QLatin1Char('/')) || servidor().contains(QLatin1Char('@'))
        || servidor().contains(QLatin1Char(' ')))
        return cNoConecta;
    CURL* c = nuevaConexion();
    if (!c)
        return cNoConecta;
    const QByteArray aUrl = url(FicheroPrueba()), aUser = cUsuario.toUtf8(), aPass = cClave.toUtf8();
    TLectura oLectura{&aDatos, 0};
    curl_easy_setopt(c, CURLOPT_URL, aUrl.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(nEsperaMs));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(nEsperaMs) * 10);
    curl_easy_setopt(c, CURLOPT_FTP_USE_EPSV, 1L);  // passive
    curl_easy_setopt(c, CURLOPT_USERNAME, aUser.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, aPass.constData());
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, lee);
    curl_easy_setopt(c, CURLOPT_READDATA, &oLectura);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(aDatos.size()));
    const CURLcode n = curl_easy_perform(c);
    curl_easy_cleanup(c);
    switch (n) {
    case CURLE_OK: return {};
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_FTP_COULDNT_RETR_FILE:
        return QStringLiteral("No se pudo acceder a la carpeta ") + Carpeta() + QStringLiteral(" del servidor FTP");
    case CURLE_UPLOAD_FAILED:
    case CURLE_WRITE_ERROR:
    case CURLE_REMOTE_DISK_FULL:
        return QStringLiteral("No se pudo escribir el fichero de prueba en la carpeta ") + Carpeta();
    default: return cNoConecta;
    }
}

bool TPruebaFtp::Borra() const
{
    CURL* c = nuevaConexion();
    if (!c)
        return false;
    QByteArray aUrl = url(QString());  // the folder itself
    const QByteArray aUser = cUsuario.toUtf8(), aPass = cClave.toUtf8();
    const QByteArray aDele = "DELE " + FicheroPrueba().toUtf8();
    curl_slist* pCmd = curl_slist_append(nullptr, aDele.constData());
    curl_easy_setopt(c, CURLOPT_URL, aUrl.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(nEsperaMs));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(nEsperaMs) * 10);
    curl_easy_setopt(c, CURLOPT_USERNAME, aUser.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, aPass.constData());
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(c, CURLOPT_POSTQUOTE, pCmd);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, descarta);
    const CURLcode n = curl_easy_perform(c);
    curl_slist_free_all(pCmd);
    curl_easy_cleanup(c);
    return n == CURLE_OK;
}
