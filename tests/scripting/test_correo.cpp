// Mail from a process on the sample company: a listing's text and a file of
// the output folder sent to the local test server, the web-mail preset, a
// login refused without TLS and an attachment outside the process folders.

#include "EmpresaMuestra.h"
#include "ScrTestUtil.h"

#include "scripting/ScriptHost.h"
#include "tests/support/ServidorSmtp.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace vscript;

TEST(ScriptCorreo, AProcessSendsTheCompanysFiguresWithAnAttachment)
{
    EmpresaDePrueba oEmp;
    ASSERT_TRUE(oEmp.lAbierta);
    ScrSetConta();
    TServidorSmtp oSrv;
    ASSERT_GT(oSrv.nPort, 0) << s(oSrv.cError);
    TScrFixture f;
    const Value v = f.run(
        {"FUNCTION Main( nPort )",
         "  LOCAL oMail := TCDOMail():New(), cFichero := oConta:cRootDir() + 'Salidas/Resumen.txt'",
         "  MemoWrit( cFichero, 'Empresa: ' + oConta:RazonSocial() )",
         "  oMail:cServer := '127.0.0.1'",
         "  oMail:nPort := nPort",
         "  oMail:cFrom := 'contabilidad@empresa.es'",
         "  oMail:cTO := 'gestoria@asesores.es'",
         "  oMail:cCC := 'director@empresa.es'",
         "  oMail:cSubject := 'Resumen ' + oConta:RazonSocial()",
         "  oMail:cMessage := 'Adjunto el resumen del ejercicio.'",
         "  oMail:aAttachments := { cFichero }",
         "RETURN { oMail:lInstalled, oMail:Send(), oMail:cError }"},
        QStringLiteral("Main"), {Value(qint64(oSrv.nPort))});
    ASSERT_TRUE(v.isArray()) << s(f.oScript.cError);
    EXPECT_TRUE(v.array()->items[0].toBool());
    ASSERT_TRUE(v.array()->items[1].toBool()) << s(v.array()->items[2].toString());
    const auto h = oSrv.Mensaje(1);
    EXPECT_EQ(h.value(QStringLiteral("SUBJECT")), QStringLiteral("Resumen ") + OSRV->RazonSocial());
    EXPECT_EQ(h.value(QStringLiteral("TO")), QStringLiteral("gestoria@asesores.es"));
    EXPECT_EQ(h.value(QStringLiteral("BODY")), QStringLiteral("Adjunto el resumen del ejercicio."));
    EXPECT_TRUE(h.values(QStringLiteral("RCPT")).contains(QStringLiteral("director@empresa.es")));
    const QString cAdjunto = h.value(QStringLiteral("ATTACH"));
    EXPECT_EQ(cAdjunto.section(QLatin1Char('\t'), 0, 0), QStringLiteral("Resumen.txt"));
    EXPECT_EQ(QByteArray::fromBase64(cAdjunto.section(QLatin1Char('\t'), 1).toLatin1()),
              (QStringLiteral("Empresa: ") + OSRV->RazonSocial()).toUtf8());

    // The web-mail preset; a login to a server without TLS is refused and the
    // password never shows: the object does not give it back either.
    const Value g = f.run({"FUNCTION Main( nPort )", "  LOCAL oG := TCDOGMail():New(), aPre",
                           "  aPre := { oG:cServer, oG:nPort, oG:lAuthenticate, oG:lSSL }",
                           "  oG:cServer := '127.0.0.1'", "  oG:nPort := nPort", "  oG:lSSL := .F.",
                           "  oG:cUser := 'yo'", "  oG:cPassword := 'ClaveMuySecreta'", "  oG:cFrom := 'a@b.es'",
                           "  oG:cTO := 'c@d.es'", "  oG:cSubject := 'Con clave'",
                           "RETURN { aPre, oG:Send(), oG:cError, oG:cPassword }"},
                          QStringLiteral("Main"), {Value(qint64(oSrv.nPort))});
    ASSERT_TRUE(g.isArray()) << s(f.oScript.cError);
    const auto& aPre = g.array()->items[0].array()->items;
    EXPECT_EQ(s(aPre[0].toString()), "smtp.gmail.com");
    EXPECT_EQ(aPre[1].toInt(), 465);
    EXPECT_TRUE(aPre[2].toBool());
    EXPECT_TRUE(aPre[3].toBool());
    EXPECT_FALSE(g.array()->items[1].toBool());
    EXPECT_FALSE(g.array()->items[2].toString().isEmpty());
    EXPECT_FALSE(g.array()->items[2].toString().contains(QStringLiteral("ClaveMuySecreta")));
    EXPECT_EQ(s(g.array()->items[3].toString()), "");

    // An attachment a process could not read itself is refused before sending.
    f.run({"FUNCTION Main( nPort, cF )", "  LOCAL oMail := TCDOMail():New()", "  oMail:cServer := '127.0.0.1'",
           "  oMail:nPort := nPort", "  oMail:cFrom := 'a@b.es'", "  oMail:cTO := 'c@d.es'", "  oMail:aAttachments := { cF }",
           "RETURN oMail:Send()"},
          QStringLiteral("Main"), {Value(qint64(oSrv.nPort)), Value(QStringLiteral("/etc/passwd"))});
    EXPECT_TRUE(f.oScript.cError.contains(QStringLiteral("Ruta no permitida para un proceso"))) << s(f.oScript.cError);
    ScrUnsetConta();
}
