#pragma once
// The local SMTP server of the mail tests (tests/shell/fixtures/smtp_server.py,
// python3-aiosmtpd) on a free port of 127.0.0.1: each message it takes is
// kept in a temporary folder and read back summarised.

#include "ServidorPython.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMultiHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

class TServidorSmtp {
public:
    TServidorSmtp()
    {
        nPort = ArrancaServidorPython(m_oProc, QStringLiteral("/usr/bin/python3"),
                                      {kScript(), QStringLiteral("serve"), m_oDir.path()}, cError);
    }
    ~TServidorSmtp()
    {
        m_oProc.closeWriteChannel();
        if (!m_oProc.waitForFinished(5000))
            ParaServidorPython(m_oProc);
    }
    int nPort = 0;
    QString cError;
    // The n-th message received, summarised: key -> lines (SUBJECT, FROM,
    // TO, CC, BCC, TYPE, BODY, ATTACH "name\tbase64", RCPT). The server
    // keeps a message before it answers the end of its data, so a send that
    // succeeded finds it; a message that never came is waited for a while.
    QMultiHash<QString, QString> Mensaje(int n)
    {
        QMultiHash<QString, QString> h;
        const QString cRcpt = m_oDir.filePath(QStringLiteral("%1.rcpt").arg(n));
        QElapsedTimer t;
        t.start();
        while (!QFile::exists(cRcpt) && t.elapsed() < 10000)
            QThread::msleep(50);
        QFile f(cRcpt);
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& l : f.readAll().split('\n'))
                h.insert(QStringLiteral("RCPT"), QString::fromUtf8(l));
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"), {kScript(), QStringLiteral("show"), m_oDir.filePath(QStringLiteral("%1.eml").arg(n))});
        p.waitForFinished(15000);
        for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            h.insert(l.section(QLatin1Char('\t'), 0, 0), l.section(QLatin1Char('\t'), 1));
        return h;
    }
    static QString kScript() { return QStringLiteral(TABULON_SOURCE_DIR "/tests/shell/fixtures/smtp_server.py"); }

private:
    QTemporaryDir m_oDir;
    QProcess m_oProc;
};
