/*
 * Builds a MIME message from the public fields of TCDOMail and uploads it to an SMTP server with
 * libcurl. Send first checks that there are a server, a sender and at least one recipient. It then
 * asks Mensaje for the whole message as bytes and hands them to curl through the read callback
 * lee, which feeds them out of a TLectura cursor. Direcciones turns the To, Cc, Bcc and From texts
 * into bare addresses for the SMTP envelope, while the headers keep the texts as written. Each
 * call to Send clears and then sets the error text that cError returns.
 */
#include "shell/TCDOMail.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QUuid>
#include <curl/curl.h>

namespace {

// An encoded word when the text is not plain ASCII.
QByteArray cabecera(const QString& c)
{
    // Any character outside 32..126, a tab or an accented letter included, makes the whole text an
    // encoded word: "Facturas" stays as it is, while "Año" becomes "=?UTF-8?B?" plus the Base64 of
    // its UTF-8 bytes plus "?=".
    bool lAscii = true;
    for (QChar ch : c)
        lAscii = lAscii && ch.unicode() >= 32 && ch.unicode() < 127;
    if (lAscii)
        return c.toLatin1();
    return "=?UTF-8?B?" + c.toUtf8().toBase64() + "?=";
}

// Base64 in lines of 76 characters.
QByteArray base64(const QByteArray& a)
{
    const QByteArray b = a.toBase64();
    QByteArray r;
    // Every line ends in CRLF, the last one too: 100 bytes give 136 characters, split into a line
    // of 76 and one of 60.
    for (int i = 0; i < b.size(); i += 76)
        r += b.mid(i, 76) + "\r\n";
    return r;
}

// Read cursor over the finished message: nPos counts the bytes already given to curl.
struct TLectura {
    QByteArray aDatos;
    qsizetype nPos = 0;
};

size_t lee(char* p, size_t n, size_t m, void* pUser)
{
    auto* o = static_cast<TLectura*>(pUser);
    // curl offers n*m bytes of room and at most that much is copied; returning 0 once nPos reaches
    // the end tells curl the upload is complete.
    const qsizetype nMax = static_cast<qsizetype>(n * m);
    const qsizetype nCopia = std::min(nMax, o->aDatos.size() - o->nPos);
    if (nCopia <= 0)
        return 0;
    memcpy(p, o->aDatos.constData() + o->nPos, static_cast<size_t>(nCopia));
    o->nPos += nCopia;
    return static_cast<size_t>(nCopia);
}

} // namespace

QStringList TCDOMail::Direcciones(const QString& cLista)
{
    QStringList a;
    static const QRegularExpression reSep(QStringLiteral("[;,]"));
    static const QRegularExpression reAngulo(QStringLiteral("<([^>]+)>"));
    for (const QString& c : cLista.split(reSep, Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = reAngulo.match(c);
        const QString d = (m.hasMatch() ? m.captured(1) : c).trimmed();
        if (!d.isEmpty())
            a << d;
    }
    return a;
}

QByteArray TCDOMail::Mensaje(QString* pError) const
{
    // A fresh UUID for each message keeps the boundary from appearing inside the Base64 parts.
    const QByteArray aFrontera = "=_Tabulon_" + QUuid::createUuid().toByteArray(QUuid::Id128);
    QByteArray m;
    m += "Date: " + QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss t")).toLatin1()
        + "\r\n";
    m += "From: " + cabecera(cFrom) + "\r\n";
    if (!cTO.trimmed().isEmpty())
        m += "To: " + cabecera(cTO) + "\r\n";
    if (!cCC.trimmed().isEmpty())
        m += "Cc: " + cabecera(cCC) + "\r\n";
    m += "Subject: " + cabecera(cSubject) + "\r\n";
    m += "MIME-Version: 1.0\r\n";
    m += "Content-Type: multipart/mixed; boundary=\"" + aFrontera + "\"\r\n\r\n";
    m += "--" + aFrontera + "\r\n";
    m += QByteArray("Content-Type: ") + (lHTML ? "text/html" : "text/plain") + "; charset=UTF-8\r\n";
    m += "Content-Transfer-Encoding: base64\r\n\r\n";
    m += base64(cMessage.toUtf8());
    for (const QString& cFile : aAttachments) {
        QFile f(cFile);
        // One unreadable attachment makes the whole message empty, which Send treats as a failure
        // with this error text.
        if (!f.open(QIODevice::ReadOnly)) {
            if (pError)
                *pError = QStringLiteral("No se pudo leer el adjunto ") + cFile;
            return QByteArray();
        }
        const QByteArray aNombre = cabecera(QFileInfo(cFile).fileName());
        m += "--" + aFrontera + "\r\n";
        m += "Content-Type: application/octet-stream; name=\"" + aNombre + "\"\r\n";
        m += "Content-Transfer-Encoding: base64\r\n";
        m += "Content-Disposition: attachment; filename=\"" + aNombre + "\"\r\n\r\n";
        m += base64(f.readAll());
    }
    m += "--" + aFrontera + "--\r\n";
    return m;
}

bool TCDOMail::Send()
{
    m_cError.clear();
    // Bcc only enters the envelope: Mensaje writes no Bcc header, so those recipients are not
    // shown to the others.
    const QStringList aDestinos = Direcciones(cTO) + Direcciones(cCC) + Direcciones(cBCC);
    const QStringList aDe = Direcciones(cFrom);
    if (cServer.trimmed().isEmpty() || aDestinos.isEmpty() || aDe.isEmpty()) {
        m_cError = QStringLiteral("Faltan el servidor, el remitente o los destinatarios");
        return false;
    }
    TLectura oLectura;
    oLectura.aDatos = Mensaje(&m_cError);
    if (oLectura.aDatos.isEmpty())
        return false;
    // Static initialisation runs curl_global_init once per process; if it failed, every later Send
    // fails here as well.
    static const bool lInit = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    CURL* c = lInit ? curl_easy_init() : nullptr;
    if (!c) {
        m_cError = QStringLiteral("No se pudo iniciar la biblioteca de correo");
        return false;
    }
    const int nPuerto = nPort > 0 ? nPort : (lSSL ? 465 : 25);
    const QByteArray aUrl = (lSSL ? QByteArray("smtps://") : QByteArray("smtp://")) + cServer.trimmed().toUtf8() + ":"
        + QByteArray::number(nPuerto);
    // Only the first address of cFrom is used as the envelope sender.
    const QByteArray aFrom = "<" + aDe.first().toUtf8() + ">";
    const QByteArray aUser = cUser.toUtf8(), aPass = cPassword.toUtf8();
    curl_easy_setopt(c, CURLOPT_URL, aUrl.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 15L);
    // The whole transfer gets at least five seconds: an nTimeout of 2 becomes 5.
    curl_easy_setopt(c, CURLOPT_TIMEOUT, static_cast<long>(std::max(5, nTimeout)));
    // Plain connections switch to TLS whenever the server offers it; with a
    // user and password TLS is required, so the password never travels in
    // clear to a server without STARTTLS.
    if (!lSSL)
        curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(lAuthenticate ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    if (lAuthenticate) {
        curl_easy_setopt(c, CURLOPT_USERNAME, aUser.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, aPass.constData());
    }
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, aFrom.constData());
    curl_slist* pRcpt = nullptr;
    QList<QByteArray> aGuarda;
    for (const QString& d : aDestinos) {
        aGuarda << "<" + d.toUtf8() + ">";
        pRcpt = curl_slist_append(pRcpt, aGuarda.last().constData());
    }
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, pRcpt);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, lee);
    curl_easy_setopt(c, CURLOPT_READDATA, &oLectura);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    // Blocks until the server accepts or rejects the message or the timeout ends; only curl's
    // error text goes into m_cError.
    const CURLcode nRes = curl_easy_perform(c);
    if (nRes != CURLE_OK)
        m_cError = QString::fromUtf8(curl_easy_strerror(nRes));
    curl_slist_free_all(pRcpt);
    curl_easy_cleanup(c);
    return nRes == CURLE_OK;
}
