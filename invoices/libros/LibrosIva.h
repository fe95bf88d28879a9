#pragma once
// What the VAT book, the VAT report and the VAT summary print besides the
// rows the services object reads: their choices, titles and subtitles, the
// rates text of a VAT line and the texts of the summary's types and keys.
// The listings themselves are built in invoices/listados.

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>

// "Soportado" (1, received invoices, suppliers) or "Repercutido" (2,
// issued invoices, customers).
struct TOpcionesLibroIva {
    int nTipo = 1;
    QDate dDesde, dHasta;
    QString cTerIni, cTerFin;     // third-party codes; empty: no bound
    int nOrden = 1;               // 1 date, 2 third party, 3 entry order
    bool lCriterioCaja = true;    // "Incluir información de criterio de caja"
    bool lSubFecha = false, lSaltoFecha = false;
    bool lSubTercero = false, lSaltoTercero = false;
    int nSalida = 2;              // 1 printer, 2 preview, 3 spreadsheet
    int nPagina = 1;
};

struct TOpcionesInformeIva {
    int nTipo = 1;
    QDate dDesde, dHasta;
    QString cTerIni, cTerFin;
    int nClaveIni = 0, nClaveFin = 9;   // internal key
    int nHacIni = 0, nHacFin = 9;       // tax-agency key
    bool lCriterioCaja = true;
    int nOrden = 1;                     // 1 date, 2 third party, 3 internal key, 4 tax-agency key
    bool lSubtotales = false;           // "Incluir subtotales según orden"
    int nSalida = 2;
    int nPagina = 1;
};

struct TOpcionesResumenIva {
    QDate dDesde, dHasta;
    int nOrden = 1;                     // 1 internal key, 2 tax-agency key
    bool lCriterioCaja = false;         // "Utilizar criterio de caja en las facturas que así proceda"
    int nSalida = 2;
    int nPagina = 1;
};

namespace LibrosIva {

QString Fecha(const QDate& d);
QDate FechaDe(const QVariant& u);
// "Proveedores"/"Clientes" + ": " + first code or "Primero", " -- ", last code or "Último".
QString RangoTerceros(int nTipo, const QString& cIni, const QString& cFin, bool lCierre);

QString Titulo(const TOpcionesLibroIva& o);
QString Subtitulo(const TOpcionesLibroIva& o);
QString Titulo(const TOpcionesInformeIva& o);
QString Subtitulo(const TOpcionesInformeIva& o);
QString Titulo(const TOpcionesResumenIva& o);
QString Subtitulo(const TOpcionesResumenIva& o);

// The end notes of the books and of the summary.
QString NotaCriterioCaja();
QString NotaResumen();

// A summary's rate: a whole rate in a two-character field (" 4", "21"),
// any other with its decimals ("5,2", "1,75").
QString TasaResumen(double n);
// "Cod: 21, Iva %: 21, Rec %:  0, 347: Si", or the variable text of an
// output type with tax-agency key 5.
QString TextoTipoResumen(qint64 nCodigo, int nTipo, int nClaveHacienda, double nIva, double nRecargo, bool l347);
// The key's entry of a list of tax-agency keys (position key), or key + ": No definida".
QString TextoClaveHacienda(const QStringList& aClaves, int nClave);

// The current VAT types of both kinds, read once, and the rates of a VAT
// line as the books print them.
class TTiposIva {
public:
    // Reads the input and output types of the open company.
    TTiposIva();
    bool Existe(qint64 nCodigo) const { return m_hTipos.contains(nCodigo); }
    // VAT and surcharge rates of a line; an issued invoice of a key-5 type to
    // a country other than "ES" takes the country's rates when the type lists
    // it. False when the type is not a current one.
    bool Tasas(qint64 nCodigo, bool lEmitida, const QString& cPais, double& nIva, double& nRec) const;
    // "21,00 + 5,20"; empty without a code or for an unknown one.
    // "21,00", or "21,00 + 5,20" when lConRecargo and the type has a surcharge.
    QString Texto(qint64 nCodigo, bool lEmitida, const QString& cPais, bool lConRecargo) const;

private:
    struct TTipo {
        double nIva = 0, nRec = 0;
        QString cClaveHacienda, cOnLine;
        int nTipo = 1;
    };
    QHash<qint64, TTipo> m_hTipos;
};

// A rate with two decimals and a decimal comma ("21,00").
QString Tasa(double n);

} // namespace LibrosIva
