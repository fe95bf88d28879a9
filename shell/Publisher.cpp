/*
 * Runs SQL on a remote HTTPS endpoint and checks for a newer build of the program.
 * ComprobarNuevaVersion reads the endpoint settings with TPublicadorConfig::Lee, queries through
 * TPublicador::Ejecuta, then probes the download with a HEAD request. Every request goes through
 * EnviaHttp, which refuses non-HTTPS addresses and passes the rest to the process-wide transport
 * held in transporte(): libcurl unless SetTransporteHttp has replaced it.
 */
#include "shell/Publisher.h"

#include "platform/ui/VlmMsg.h"
#include "services/TContaServicios.h"
#include "shell/SettingsFiles.h"
#include "shell/TFrmAbout.h"
#include "shell/TIniFile.h"

#include <QApplication>
#include <QDate>
#include <QDesktopServices>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <curl/curl.h>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kSeccion = QStringLiteral("Publicador");

// libcurl write callback that appends each chunk to the QByteArray given as CURLOPT_WRITEDATA;
// returning anything other than n*m would make libcurl abort the transfer.
size_t alCuerpo(char* p, size_t n, size_t m, void* pUser)
{
    static_cast<QByteArray*>(pUser)->append(p, static_cast<qsizetype>(n * m));
    return n * m;
}

TRespuestaHttp curlHttp(const TPeticionHttp& o)
{
    TRespuestaHttp r;
    if (!UrlSegura(o.cUrl)) {
        r.cError = QStringLiteral("Dirección no segura: sólo se admite HTTPS");
        return r;
    }
    // The static runs curl_global_init once per process; after a failure, every later call reports
    // the same error without retrying.
    static const bool lInit = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!lInit) {
        r.cError = QStringLiteral("No se pudo iniciar la biblioteca de red");
        return r;
    }
    CURL* c = curl_easy_init();
    if (!c) {
        r.cError = QStringLiteral("No se pudo iniciar la biblioteca de red");
        return r;
    }
    const QByteArray aUrl = o.cUrl.toUtf8();
    curl_easy_setopt(c, CURLOPT_URL, aUrl.constData());
    // Only HTTPS is allowed, for the first request and for each of up to 5 redirects, with the
    // peer certificate and host name verified.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // The connect timeout is nEsperaMs with a 200 ms floor, and the whole transfer gets 15 times
    // that: 1000 gives 1 s and 15 s, 50 gives 200 ms and 3 s.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::max(200, o.nEsperaMs)));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max(200, o.nEsperaMs) * 15));
    curl_easy_setopt(c, CURLOPT_USERAGENT, "TabulonLocal");
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, alCuerpo);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &r.aCuerpo);
    curl_slist* pCab = nullptr;
    QList<QByteArray> aGuarda;
    for (const auto& h : o.aCabeceras) {
        aGuarda << h.first + ": " + h.second;
        pCab = curl_slist_append(pCab, aGuarda.last().constData());
    }
    if (pCab)
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, pCab);
    // Any method other than HEAD or POST goes out as a plain GET.
    if (o.cMetodo == QLatin1String("HEAD")) {
        curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    } else if (o.cMetodo == QLatin1String("POST")) {
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        // libcurl does not copy POSTFIELDS, so o.aCuerpo must stay alive until curl_easy_perform
        // returns, as it does while this call runs.
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, o.aCuerpo.constData());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, static_cast<long>(o.aCuerpo.size()));
    }
    const CURLcode nRes = curl_easy_perform(c);
    // lConectado means an HTTP response arrived, whatever its status; nLongitud stays -1 when the
    // server sent no length.
    if (nRes == CURLE_OK) {
        long nEstado = 0;
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &nEstado);
        curl_off_t nLong = -1;
        curl_easy_getinfo(c, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &nLong);
        r.lConectado = true;
        r.nEstado = static_cast<int>(nEstado);
        r.nLongitud = nLong;
    } else {
        r.cError = QString::fromUtf8(curl_easy_strerror(nRes));
    }
    if (pCab)
        curl_slist_free_all(pCab);
    curl_easy_cleanup(c);
    return r;
}

TTransporteHttp& transporte()
{
    static TTransporteHttp b = curlHttp;
    return b;
}

// The application is busy while a remote call runs.
class TOcupado {
public:
    // Only a GUI application has a cursor to change; the destructor restores it on every exit from
    // the scope.
    TOcupado()
    {
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~TOcupado()
    {
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            QApplication::restoreOverrideCursor();
    }
};

// An explicit path wins; otherwise the services object's ini file is used, or the ini file beside
// the executable when OSRV is null.
QString iniPrograma(const QString& cIniFile)
{
    if (!cIniFile.isEmpty())
        return cIniFile;
    return OSRV ? OSRV->cIniFile() : QCoreApplication::applicationDirPath() + QStringLiteral("/Tabulon.ini");
}

} // namespace

QString TPublicadorConfig::UrlDefecto()
{
    return QStringLiteral("https://www.velmarsoft.es/php/webdatasource.php");
}

QString TPublicadorConfig::ClaveDefecto()
{
    // Assembled piece by piece, so the text never sits whole in the binary.
    const char a[] = {'T', 'b', 'L', '#', '2', '0', 'v', 'E', 'l', 'M', '-', '7', 'q'};
    QString c;
    for (char x : a)
        c += QLatin1Char(x);
    return c;
}

// Missing keys take the defaults: UrlDefecto, ClaveDefecto and a 1000 ms wait.
TPublicadorConfig TPublicadorConfig::Lee(const QString& cIniFile)
{
    const TIniFile oIni(cIniFile);
    TPublicadorConfig o;
    o.cUrl = oIni.GetText(kSeccion, QStringLiteral("Url"), UrlDefecto());
    o.cBaseDatos = oIni.GetText(kSeccion, QStringLiteral("BaseDatos"), QStringLiteral("velmarsoft"));
    o.cClave = oIni.GetText(kSeccion, QStringLiteral("Clave"), ClaveDefecto());
    o.nEsperaMs = static_cast<int>(oIni.GetNumber(kSeccion, QStringLiteral("Espera"), 1000));
    return o;
}

bool UrlSegura(const QString& cUrl)
{
    const QUrl o(cUrl, QUrl::StrictMode);
    return o.isValid() && o.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 && !o.host().isEmpty();
}

// Returns the transport it replaces so a caller can put it back; an empty function restores
// curlHttp.
TTransporteHttp SetTransporteHttp(TTransporteHttp bTransporte)
{
    TTransporteHttp bPrevio = transporte();
    transporte() = bTransporte ? std::move(bTransporte) : TTransporteHttp(curlHttp);
    return bPrevio;
}

TRespuestaHttp EnviaHttp(const TPeticionHttp& oPeticion)
{
    if (!UrlSegura(oPeticion.cUrl)) {
        TRespuestaHttp r;
        r.cError = QStringLiteral("Dirección no segura: sólo se admite HTTPS");
        return r;
    }
    return transporte()(oPeticion);
}

// Posts {"database","sql","params"} as compact JSON, with the configured key in a header.
// SinConexion means no HTTP response arrived. ErrorServidor covers a status other than 200, a body
// that is not a JSON object, or "ok" not true, and takes the server's "error" text when the body
// is an object. pFilas is cleared and refilled only on Ok.
TPublicador::Resultado TPublicador::Ejecuta(const QString& cSql, const QVariantList& aParams, QList<QVariantMap>* pFilas)
{
    m_cError.clear();
    QJsonObject oCuerpo;
    oCuerpo.insert(QStringLiteral("database"), m_o.cBaseDatos);
    oCuerpo.insert(QStringLiteral("sql"), cSql);
    oCuerpo.insert(QStringLiteral("params"), QJsonArray::fromVariantList(aParams));
    TPeticionHttp oPet;
    oPet.cMetodo = QStringLiteral("POST");
    oPet.cUrl = m_o.cUrl;
    oPet.aCuerpo = QJsonDocument(oCuerpo).toJson(QJsonDocument::Compact);
    oPet.aCabeceras = {{"Content-Type", "application/json"}, {"X-Tabulon-Clave", m_o.cClave.toUtf8()}};
    oPet.nEsperaMs = m_o.nEsperaMs;
    TOcupado oBusy;
    const TRespuestaHttp r = EnviaHttp(oPet);
    if (!r.lConectado) {
        m_cError = r.cError;
        return SinConexion;
    }
    QJsonParseError e;
    const QJsonDocument d = QJsonDocument::fromJson(r.aCuerpo, &e);
    if (r.nEstado != 200 || e.error != QJsonParseError::NoError || !d.isObject()
        || !d.object().value(QStringLiteral("ok")).toBool()) {
        m_cError = d.isObject() ? d.object().value(QStringLiteral("error")).toString()
                                : QStringLiteral("Respuesta no válida del servidor (%1)").arg(r.nEstado);
        return ErrorServidor;
    }
    if (pFilas) {
        pFilas->clear();
        // A "rows" element that is not an object becomes an empty map.
        for (const QJsonValue& v : d.object().value(QStringLiteral("rows")).toArray())
            pFilas->append(v.toObject().toVariantMap());
    }
    return Ok;
}

TNuevaVersion ComprobarNuevaVersion(bool lMenu, const QString& cIniFile, int nBuild)
{
    TNuevaVersion oRes;
    const QString cIni = iniPrograma(cIniFile);
    // With lMenu false the check is automatic. Today's date is stored first, and the query runs
    // only when a previous date exists and is more than one day old: a last check on the 10th
    // skips the 11th and runs on the 12th.
    if (!lMenu) {
        TIniFile oIni(cIni);
        const QDate dHoy = QDate::currentDate();
        const QDate dUltima = IniGet(oIni, IniPrograma::UltimaFecha()).toDate();
        IniSet(oIni, IniPrograma::UltimaFecha(), dHoy);
        if (!dUltima.isValid() || dUltima.daysTo(dHoy) <= 1)
            return oRes;
    }
    TPublicador oPub(TPublicadorConfig::Lee(cIni));
    QList<QVariantMap> aFilas;
    // Asks for the single highest build above nBuild, or above ProgramBuild() when nBuild is
    // negative. Connection errors, server errors and an empty answer are reported only when the
    // check comes from the menu.
    const auto nRes = oPub.Ejecuta(
        QStringLiteral("SELECT * FROM Actualizaciones WHERE Nombre = 'TabulonLocal' AND Build > ? ORDER BY Build DESC LIMIT 1"),
        {nBuild >= 0 ? nBuild : ProgramBuild()}, &aFilas);
    if (nRes == TPublicador::SinConexion) {
        if (lMenu)
            VLMMSGALERT(QStringLiteral("Error de conexión con el servidor. Inténtelo más tarde."));
        return oRes;
    }
    if (nRes == TPublicador::ErrorServidor) {
        if (lMenu)
            VLMMSGALERT(QStringLiteral("Error de conexión con la base de datos del servidor. Inténtelo más tarde."));
        return oRes;
    }
    if (aFilas.isEmpty()) {
        if (lMenu)
            VLMMSGINFO(QStringLiteral("Ya tiene la última versión disponible de Tabulon."));
        return oRes;
    }
    QString cUrl;
    QString cSha;
    // Column names are matched regardless of case. A row without Url leaves cUrl empty, and the
    // HEAD request below then fails the HTTPS check.
    for (auto it = aFilas.first().cbegin(); it != aFilas.first().cend(); ++it) {
        if (it.key().compare(QLatin1String("Url"), Qt::CaseInsensitive) == 0)
            cUrl = it.value().toString().trimmed();
        else if (it.key().compare(QLatin1String("Sha256"), Qt::CaseInsensitive) == 0)
            cSha = it.value().toString().trimmed();
    }
    TPeticionHttp oHead;
    oHead.cMetodo = QStringLiteral("HEAD");
    oHead.cUrl = cUrl;
    oHead.nEsperaMs = oPub.config().nEsperaMs;
    TRespuestaHttp r;
    {
        TOcupado oBusy;
        r = EnviaHttp(oHead);
    }
    // The file counts as reachable only with a response below 400 and a declared length of at
    // least 1024000 bytes. An unknown length (-1) fails too, and this alert shows even on
    // automatic checks.
    if (!r.lConectado || r.nEstado >= 400 || r.nLongitud < 1024000) {
        VLMMSGALERT(QStringLiteral("Existe una nueva versión de Tabulon, pero es innaccesible:") + kCrLf + kCrLf + cUrl
                    + kCrLf + kCrLf + QStringLiteral("Consulte con su distribuidor"));
        return oRes;
    }
    if (!VLMMSGYESNO(QStringLiteral("Existe una nueva versión de Tabulon") + QStringLiteral(". ¿Desea descargarla?")))
        return oRes;
    if (cSha.isEmpty()) {
        // The digest published beside the file ("<file>.sha256").
        TPeticionHttp oGet;
        oGet.cMetodo = QStringLiteral("GET");
        oGet.cUrl = cUrl + QStringLiteral(".sha256");
        oGet.nEsperaMs = oPub.config().nEsperaMs;
        const TRespuestaHttp s = EnviaHttp(oGet);
        if (s.lConectado && s.nEstado == 200) {
            // Takes the first space-separated word of the companion file and accepts it only when
            // it has the 64 characters of a hex SHA-256 digest.
            const QString c = QString::fromLatin1(s.aCuerpo).trimmed().section(QLatin1Char(' '), 0, 0);
            if (c.size() == 64)
                cSha = c;
        }
    }
    if (cSha.isEmpty()) {
        // Nothing to check the file against: the user downloads it from the page.
        QDesktopServices::openUrl(QUrl(cUrl));
        return oRes;
    }
    // lHay is true only when both the URL and its digest are known.
    oRes.lHay = true;
    oRes.cUrl = cUrl;
    oRes.cSha256 = cSha;
    return oRes;
}
