#pragma once
// A small mail class for user processes: one message with attachments sent
// through an SMTP server. TLS is used whenever the server offers it
// (STARTTLS), and from the first byte with lSSL; with lAuthenticate it is
// required (a server without STARTTLS is refused before the login). The
// password is only handed to the connection: it is never logged or kept in
// any error text.

#include <QByteArray>
#include <QString>
#include <QStringList>

class TCDOMail {
public:
    TCDOMail() = default;
    virtual ~TCDOMail() = default;

    int nPort = 0;               // 0: 465 with lSSL, else 25
    bool lAuthenticate = false;
    bool lSSL = false;           // TLS from the start (smtps)
    QStringList aAttachments;    // file names, attached in order
    bool lHTML = false;
    QString cServer, cUser, cPassword, cFrom, cTO, cCC, cBCC, cSubject, cMessage;
    // Seconds the connection may take.
    int nTimeout = 60;

    // Always true here: the mail library is part of the program.
    bool lInstalled() const { return true; }
    // True when the message was handed to the SMTP server.
    bool Send();
    // Why the last Send failed (no password in it).
    QString cError() const { return m_cError; }

    // The message as it travels (headers, text and attachments in MIME).
    QByteArray Mensaje(QString* pError = nullptr) const;
    // The bare addresses of a list separated by ";" or ",".
    static QStringList Direcciones(const QString& cLista);

private:
    QString m_cError;
};

// The same with a web-mail provider's SMTP settings preset.
class TCDOGMail : public TCDOMail {
public:
    TCDOGMail()
    {
        cServer = QStringLiteral("smtp.gmail.com");
        nPort = 465;
        lAuthenticate = true;
        lSSL = true;
    }
};
