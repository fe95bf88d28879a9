/*
 * Tests TCDOMail against TServidorSmtp, a local test server that records each received message. A
 * message is read back by its 1-based number as a multi-valued map of SUBJECT, TYPE, BODY, RCPT,
 * BCC and ATTACH. The first test checks a non-ASCII subject, recipients taken from a "; "
 * separated list with display names, blind copies kept out of the headers, an attachment, and an
 * HTML body. The other tests check that a login never goes to a server without STARTTLS and that
 * every failure answers false with an error text free of the password.
 */
#include <gtest/gtest.h>

#include "shell/TCDOMail.h"
#include "tests/support/ServidorSmtp.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

TEST(Mail, SentToALocalServerWithSubjectTextAndAttachments)
{
    TServidorSmtp oSrv;
    // A port of zero or less means the test server could not start listening.
    ASSERT_GT(oSrv.nPort, 0);
    QTemporaryDir oTmp;
    const QString cAdjunto = oTmp.filePath(QStringLiteral("Balance 2024.pdf"));
    QByteArray aBytes;
    // Bytes cycle through 0 to 250, so the attachment is binary and its base64 form can be checked
    // exactly.
    for (int i = 0; i < 3000; ++i)
        aBytes.append(static_cast<char>(i % 251));
    {
        QFile f(cAdjunto);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(aBytes);
    }
    TCDOMail oMail;
    oMail.cServer = QStringLiteral("127.0.0.1");
    oMail.nPort = oSrv.nPort;
    oMail.cFrom = QStringLiteral("Contabilidad <conta@empresa.es>");
    // Two recipients, the second with a display name; only the bare addresses are expected among
    // the RCPT values.
    oMail.cTO = QStringLiteral("gestor@asesoria.es; Ana <ana@asesoria.es>");
    oMail.cBCC = QStringLiteral("archivo@empresa.es");
    oMail.cSubject = QStringLiteral("Balance del año 2024 (señal)");
    oMail.cMessage = QStringLiteral("Adjunto el balance.\nUn saludo.");
    oMail.aAttachments = {cAdjunto};
    ASSERT_TRUE(oMail.Send()) << oMail.cError().toStdString();

    const auto h = oSrv.Mensaje(1);
    EXPECT_EQ(h.value(QStringLiteral("SUBJECT")), QStringLiteral("Balance del año 2024 (señal)"));
    EXPECT_EQ(h.value(QStringLiteral("TYPE")), QStringLiteral("text/plain"));
    // The server records the newline as a backslash followed by n, so the expected text escapes
    // it.
    EXPECT_EQ(h.value(QStringLiteral("BODY")), QStringLiteral("Adjunto el balance.\\nUn saludo."));
    const QStringList aRcpt = h.values(QStringLiteral("RCPT"));
    EXPECT_TRUE(aRcpt.contains(QStringLiteral("gestor@asesoria.es")));
    EXPECT_TRUE(aRcpt.contains(QStringLiteral("ana@asesoria.es")));
    EXPECT_TRUE(aRcpt.contains(QStringLiteral("archivo@empresa.es")));
    // The BCC address must reach the envelope (RCPT above) but no BCC header may appear in the
    // message.
    EXPECT_EQ(h.value(QStringLiteral("BCC")), QString());  // blind copies stay blind
    const QStringList aAdj = h.values(QStringLiteral("ATTACH"));
    ASSERT_EQ(aAdj.size(), 1);
    // Each attachment is recorded as the file name, a tab, then the base64 of its bytes; the space
    // in the name is kept.
    EXPECT_EQ(aAdj.first(), QStringLiteral("Balance 2024.pdf\t") + QString::fromLatin1(aBytes.toBase64()));

    // Without attachments the text goes alone; HTML when asked.
    TCDOMail oSolo = oMail;
    oSolo.aAttachments.clear();
    oSolo.lHTML = true;
    oSolo.cMessage = QStringLiteral("<p>Hola</p>");
    ASSERT_TRUE(oSolo.Send()) << oSolo.cError().toStdString();
    const auto h2 = oSrv.Mensaje(2);
    EXPECT_EQ(h2.value(QStringLiteral("TYPE")), QStringLiteral("text/html"));
    EXPECT_EQ(h2.value(QStringLiteral("BODY")), QStringLiteral("<p>Hola</p>"));
    EXPECT_TRUE(h2.values(QStringLiteral("ATTACH")).isEmpty());
}

TEST(Mail, ALoginIsNeverSentToAServerWithoutTls)
{
    // The test's server offers no STARTTLS: a message with a user and a
    // password must not go (nor the password), one without them goes.
    TServidorSmtp oSrv;
    ASSERT_GT(oSrv.nPort, 0);
    TCDOMail oMail;
    oMail.cServer = QStringLiteral("127.0.0.1");
    oMail.nPort = oSrv.nPort;
    oMail.cFrom = QStringLiteral("a@b.es");
    oMail.cTO = QStringLiteral("c@d.es");
    oMail.cSubject = QStringLiteral("Con clave");
    oMail.lAuthenticate = true;
    oMail.cUser = QStringLiteral("usuario");
    oMail.cPassword = QStringLiteral("MuySecreta123");
    // The server offers no STARTTLS, so the authenticated send must fail, and its error text must
    // not echo the password.
    EXPECT_FALSE(oMail.Send());
    EXPECT_FALSE(oMail.cError().isEmpty());
    EXPECT_FALSE(oMail.cError().contains(QStringLiteral("MuySecreta123")));
    oMail.lAuthenticate = false;
    oMail.cSubject = QStringLiteral("Sin clave");
    ASSERT_TRUE(oMail.Send()) << oMail.cError().toStdString();
    // The first message the server received is the one without a login.
    EXPECT_EQ(oSrv.Mensaje(1).value(QStringLiteral("SUBJECT")), QStringLiteral("Sin clave"));
}

TEST(Mail, FailuresAnswerFalseWithoutThePassword)
{
    TCDOMail oMail;
    oMail.cServer = QStringLiteral("127.0.0.1");
    // Port 1 has no listener; nTimeout bounds how long the failed connection attempt may take.
    oMail.nPort = 1;  // nobody listens
    oMail.nTimeout = 5;
    oMail.lAuthenticate = true;
    oMail.cUser = QStringLiteral("usuario");
    oMail.cPassword = QStringLiteral("MuySecreta123");
    oMail.cFrom = QStringLiteral("a@b.es");
    oMail.cTO = QStringLiteral("c@d.es");
    EXPECT_FALSE(oMail.Send());
    EXPECT_FALSE(oMail.cError().isEmpty());
    EXPECT_FALSE(oMail.cError().contains(QStringLiteral("MuySecreta123")));

    // An attachment that does not exist must fail the send, with an error naming the missing path.
    oMail.nPort = 25;
    oMail.aAttachments = {QStringLiteral("/no/existe.pdf")};
    EXPECT_FALSE(oMail.Send());
    EXPECT_TRUE(oMail.cError().contains(QStringLiteral("/no/existe.pdf")));
    oMail.aAttachments.clear();
    // An empty To list also answers false.
    oMail.cTO.clear();
    EXPECT_FALSE(oMail.Send());

    // TCDOGMail's defaults are checked: port 465 with SSL and authentication on.
    const TCDOGMail oG;
    EXPECT_EQ(oG.nPort, 465);
    EXPECT_TRUE(oG.lSSL && oG.lAuthenticate);
}
