#pragma once
// The publisher's web data endpoint: a remote SQL data source that takes one
// statement with its bound values and answers rows. The program uses it for
// three things: error reports, the new-version check and suggestions.
//
// Address, database name and key are settings of "Tabulon.ini", section
// "Publicador" (keys "Url", "BaseDatos", "Clave", "Espera" in milliseconds),
// with built-in defaults. Only HTTPS addresses are ever contacted, and the
// key is never logged. Without a network every call fails quietly: the
// caller decides whether the user hears about it.
//
// Wire form: POST of a JSON object {"database", "sql", "params"} with the
// key in the "X-Tabulon-Clave" header; the answer is {"ok": true, "rows":
// [{column: value, ...}]} or {"ok": false, "error": text}.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>

struct TPublicadorConfig {
    QString cUrl;
    QString cBaseDatos;
    QString cClave;      // never logged or shown
    int nEsperaMs = 1000;  // connection time-out
    // The settings of the program settings file, with their defaults.
    static TPublicadorConfig Lee(const QString& cIniFile);
    static QString UrlDefecto();
    static QString ClaveDefecto();
};

// One HTTP exchange, as the transport sees it.
struct TPeticionHttp {
    QString cMetodo;  // "POST", "HEAD" or "GET"
    QString cUrl;
    QByteArray aCuerpo;
    QList<QPair<QByteArray, QByteArray>> aCabeceras;
    int nEsperaMs = 1000;
};
struct TRespuestaHttp {
    bool lConectado = false;  // the server answered at all
    int nEstado = 0;          // HTTP status
    QByteArray aCuerpo;
    qint64 nLongitud = -1;    // Content-Length, -1 when not given
    QString cError;
};
using TTransporteHttp = std::function<TRespuestaHttp(const TPeticionHttp&)>;

// The transport (libcurl by default); tests install a fake server and get
// the previous transport back.
TTransporteHttp SetTransporteHttp(TTransporteHttp bTransporte);
TRespuestaHttp EnviaHttp(const TPeticionHttp& oPeticion);
// Whether an address may be contacted: HTTPS with a host.
bool UrlSegura(const QString& cUrl);

class TPublicador {
public:
    enum Resultado { Ok, SinConexion, ErrorServidor };
    explicit TPublicador(TPublicadorConfig oConfig) : m_o(std::move(oConfig)) {}
    // Runs a statement with its values bound by the endpoint; rows, when
    // the statement gives any, go to *pFilas.
    Resultado Ejecuta(const QString& cSql, const QVariantList& aParams, QList<QVariantMap>* pFilas = nullptr);
    QString cError() const { return m_cError; }
    const TPublicadorConfig& config() const { return m_o; }

private:
    TPublicadorConfig m_o;
    QString m_cError;
};

// What the new-version check found.
struct TNuevaVersion {
    bool lHay = false;   // a verified download may start
    QString cUrl;
    QString cSha256;     // the published digest the download must match
};

// The new-version check. lMenu: asked from the menu (connection failures
// and "already the latest" are told); otherwise the automatic check after
// the about box, which runs only when two days have passed since the last
// automatic call (program settings "Actualizaciones" / "Ultima fecha").
// A version whose file is missing or smaller than 1,024,000 bytes is
// reported as inaccessible. When no digest is published for the file, the
// download page is opened in the browser instead of downloading.
TNuevaVersion ComprobarNuevaVersion(bool lMenu, const QString& cIniFile = QString(), int nBuild = -1);
