#include <gtest/gtest.h>

#include "platform/ui/VlmMsg.h"
#include "shell/Publisher.h"
#include "shell/SettingsFiles.h"
#include "shell/StartUp.h"
#include "shell/TIniFile.h"

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

// A fake endpoint: answers from a function and keeps every request.
struct TServidorFalso {
    QList<TPeticionHttp> aPeticiones;
    std::function<TRespuestaHttp(const TPeticionHttp&)> bResponde;
    TTransporteHttp bPrevio;
    TServidorFalso()
    {
        bPrevio = SetTransporteHttp([this](const TPeticionHttp& o) {
            aPeticiones << o;
            return bResponde ? bResponde(o) : TRespuestaHttp{};
        });
    }
    ~TServidorFalso() { SetTransporteHttp(bPrevio); }
};

TRespuestaHttp json(const QByteArray& a)
{
    TRespuestaHttp r;
    r.lConectado = true;
    r.nEstado = 200;
    r.aCuerpo = a;
    return r;
}

TRespuestaHttp cabeza(qint64 nLongitud)
{
    TRespuestaHttp r;
    r.lConectado = true;
    r.nEstado = 200;
    r.nLongitud = nLongitud;
    return r;
}

const QByteArray kFila = R"({"ok":true,"rows":[{"Nombre":"TabulonLocal","Build":20000,"DbVersion":23,)"
                         R"("Url":"https://descargas.example.es/TabulonLocal-2.0.exe","Sha256":"ab12"}]})";

} // namespace

TEST(Publisher, OnlyHttpsAddressesAreContacted)
{
    struct Caso {
        QString cUrl;
        bool lSegura;
    };
    for (const Caso& c : QList<Caso>{{QStringLiteral("https://www.example.es/php/webdatasource.php"), true},
                                     {QStringLiteral("HTTPS://www.example.es/x"), true},
                                     {QStringLiteral("http://www.example.es/x"), false},
                                     {QStringLiteral("ftp://www.example.es/x"), false},
                                     {QStringLiteral("https://"), false},
                                     {QString(), false}})
        EXPECT_EQ(UrlSegura(c.cUrl), c.lSegura) << c.cUrl.toStdString();

    TServidorFalso oSrv;
    TPeticionHttp o;
    o.cMetodo = QStringLiteral("GET");
    o.cUrl = QStringLiteral("http://www.example.es/x");
    EXPECT_FALSE(EnviaHttp(o).lConectado);
    EXPECT_TRUE(oSrv.aPeticiones.isEmpty());
}

TEST(Publisher, StatementsTravelWithTheirValuesAndTheKeyInAHeader)
{
    QTemporaryDir oTmp;
    const QString cIni = oTmp.filePath(QStringLiteral("Tabulon.ini"));
    TIniFile oIni(cIni);
    oIni.Set(QStringLiteral("Publicador"), QStringLiteral("Url"), QStringLiteral("https://pub.example.es/php/webdatasource.php"));
    TServidorFalso oSrv;
    oSrv.bResponde = [](const TPeticionHttp&) { return json(R"({"ok":true,"rows":[{"a":1}]})"); };
    TPublicador oPub(TPublicadorConfig::Lee(cIni));
    QList<QVariantMap> aFilas;
    ASSERT_EQ(oPub.Ejecuta(QStringLiteral("SELECT * FROM t WHERE x = ?"), {QStringLiteral("o'reilly")}, &aFilas),
              TPublicador::Ok);
    ASSERT_EQ(aFilas.size(), 1);
    EXPECT_EQ(aFilas.first().value(QStringLiteral("a")).toInt(), 1);
    ASSERT_EQ(oSrv.aPeticiones.size(), 1);
    const TPeticionHttp& p = oSrv.aPeticiones.first();
    EXPECT_EQ(p.cUrl, QStringLiteral("https://pub.example.es/php/webdatasource.php"));
    const QJsonObject o = QJsonDocument::fromJson(p.aCuerpo).object();
    EXPECT_EQ(o.value(QStringLiteral("sql")).toString(), QStringLiteral("SELECT * FROM t WHERE x = ?"));
    EXPECT_EQ(o.value(QStringLiteral("params")).toArray().at(0).toString(), QStringLiteral("o'reilly"));
    EXPECT_FALSE(p.aCuerpo.contains(TPublicadorConfig::ClaveDefecto().toUtf8()));
    bool lClave = false;
    for (const auto& h : p.aCabeceras)
        lClave = lClave || (h.first == "X-Tabulon-Clave" && h.second == TPublicadorConfig::ClaveDefecto().toUtf8());
    EXPECT_TRUE(lClave);
    EXPECT_EQ(TPublicadorConfig::ClaveDefecto().size(), 13);

    oSrv.bResponde = [](const TPeticionHttp&) { return json(R"({"ok":false,"error":"tabla"})"); };
    EXPECT_EQ(oPub.Ejecuta(QStringLiteral("x"), {}), TPublicador::ErrorServidor);
    oSrv.bResponde = [](const TPeticionHttp&) { return TRespuestaHttp{}; };
    EXPECT_EQ(oPub.Ejecuta(QStringLiteral("x"), {}), TPublicador::SinConexion);
}

TEST(Publisher, AutomaticVersionCheckRunsOnlyTwoDaysAfterTheLastOne)
{
    QTemporaryDir oTmp;
    const QString cIni = oTmp.filePath(QStringLiteral("Tabulon.ini"));
    TServidorFalso oSrv;
    oSrv.bResponde = [](const TPeticionHttp&) { return json(R"({"ok":true,"rows":[]})"); };
    TScopedRecordingPresenter oRec;
    const QDate dHoy = QDate::currentDate();
    struct Caso {
        int nDiasAntes;  // -1: never checked
        int nPeticiones;
    };
    for (const Caso& c : QList<Caso>{{-1, 0}, {0, 0}, {1, 0}, {2, 1}, {30, 1}}) {
        TIniFile oIni(cIni);
        oIni.DelSection(QStringLiteral("Actualizaciones"));
        if (c.nDiasAntes >= 0)
            IniSet(oIni, IniPrograma::UltimaFecha(), dHoy.addDays(-c.nDiasAntes));
        oSrv.aPeticiones.clear();
        EXPECT_FALSE(ComprobarNuevaVersion(false, cIni, 10000).lHay);
        EXPECT_EQ(oSrv.aPeticiones.size(), c.nPeticiones) << c.nDiasAntes;
        EXPECT_EQ(IniGet(TIniFile(cIni), IniPrograma::UltimaFecha()).toDate(), dHoy);
    }
    EXPECT_TRUE(oRec->aShown.isEmpty());  // the automatic check is silent
}

TEST(Publisher, MenuVersionCheckTellsWhatItFound)
{
    QTemporaryDir oTmp;
    const QString cIni = oTmp.filePath(QStringLiteral("Tabulon.ini"));
    TServidorFalso oSrv;
    struct Caso {
        std::function<TRespuestaHttp(const TPeticionHttp&)> bResponde;
        QString cMensaje;
    };
    const QString cCrLf = QStringLiteral("\r\n");
    const QList<Caso> aCasos{
        {[](const TPeticionHttp&) { return TRespuestaHttp{}; },
         QStringLiteral("Error de conexión con el servidor. Inténtelo más tarde.")},
        {[](const TPeticionHttp&) { return json(R"({"ok":false,"error":"x"})"); },
         QStringLiteral("Error de conexión con la base de datos del servidor. Inténtelo más tarde.")},
        {[](const TPeticionHttp&) { return json(R"({"ok":true,"rows":[]})"); },
         QStringLiteral("Ya tiene la última versión disponible de Tabulon.")},
        {[](const TPeticionHttp& o) { return o.cMetodo == QLatin1String("HEAD") ? cabeza(1023999) : json(kFila); },
         QStringLiteral("Existe una nueva versión de Tabulon, pero es innaccesible:") + cCrLf + cCrLf
             + QStringLiteral("https://descargas.example.es/TabulonLocal-2.0.exe") + cCrLf + cCrLf
             + QStringLiteral("Consulte con su distribuidor")},
    };
    for (const Caso& c : aCasos) {
        TScopedRecordingPresenter oRec;
        oSrv.bResponde = c.bResponde;
        EXPECT_FALSE(ComprobarNuevaVersion(true, cIni, 10000).lHay);
        ASSERT_EQ(oRec->aShown.size(), 1);
        EXPECT_EQ(oRec->aShown.first().cText, c.cMensaje);
    }
    // The build number is bound; a big enough file is offered with its digest.
    oSrv.aPeticiones.clear();
    oSrv.bResponde = [](const TPeticionHttp& o) { return o.cMetodo == QLatin1String("HEAD") ? cabeza(25000000) : json(kFila); };
    for (const int nRespuesta : {VLM_NO, VLM_SI}) {
        TScopedRecordingPresenter oRec;
        oRec->answer(nRespuesta);
        const TNuevaVersion o = ComprobarNuevaVersion(true, cIni, 10000);
        ASSERT_EQ(oRec->aShown.size(), 1);
        EXPECT_EQ(oRec->aShown.first().cText, QStringLiteral("Existe una nueva versión de Tabulon. ¿Desea descargarla?"));
        EXPECT_EQ(o.lHay, nRespuesta == VLM_SI);
        if (o.lHay) {
            EXPECT_EQ(o.cUrl, QStringLiteral("https://descargas.example.es/TabulonLocal-2.0.exe"));
            EXPECT_EQ(o.cSha256, QStringLiteral("ab12"));
        }
    }
    const QJsonObject oPet = QJsonDocument::fromJson(oSrv.aPeticiones.first().aCuerpo).object();
    EXPECT_EQ(oPet.value(QStringLiteral("params")).toArray().at(0).toInt(), 10000);
    EXPECT_TRUE(oPet.value(QStringLiteral("sql")).toString().contains(QStringLiteral("Build > ?")));
}

TEST(Publisher, ErrorReportSendsTheFileContents)
{
    QTemporaryDir oTmp;
    const QString cFile = oTmp.filePath(QStringLiteral("Errores SII.txt"));
    {
        QFile f(cFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Factura 12: NIF no identificado");
    }
    TServidorFalso oSrv;
    oSrv.bResponde = [](const TPeticionHttp&) { return json(R"({"ok":true})"); };
    TScopedRecordingPresenter oRec;
    EXPECT_TRUE(SENDERRORLOG(cFile, QStringLiteral("Error SII")));
    ASSERT_EQ(oSrv.aPeticiones.size(), 1);
    const QJsonArray a = QJsonDocument::fromJson(oSrv.aPeticiones.first().aCuerpo).object().value(QStringLiteral("params")).toArray();
    EXPECT_EQ(a.at(0).toString(), QStringLiteral("Tabulon"));
    EXPECT_EQ(a.at(2).toString(), QStringLiteral("Error SII"));
    EXPECT_EQ(a.at(3).toString(), QStringLiteral("Factura 12: NIF no identificado"));
    EXPECT_EQ(a.at(7).toString(), QStringLiteral("Local SQLite"));
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(oRec->aShown.first().cText, QStringLiteral("Error enviado con éxito a soporte técnico"));

    oSrv.bResponde = [](const TPeticionHttp&) { return TRespuestaHttp{}; };
    EXPECT_FALSE(SENDERRORLOG(QStringLiteral("texto suelto"), QStringLiteral("Error ejecución"), true));
    EXPECT_EQ(oRec->aShown.size(), 1);  // silent
}
