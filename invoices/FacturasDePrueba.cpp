/*
 * Fills the open company with a sample first quarter inside one transaction. It sets the
 * withholding accounts in Config where they are empty and reloads the settings, creates the ledger
 * accounts, then writes each entry of aTerceros as an account plus a Terceros row. Each Factura
 * row is then turned into a TFacturaDePrueba and saved by GrabaFacturaDePrueba. That function
 * fills a TFacturaContable, works out VAT, withholding and due dates, validates it and saves it
 * without a transaction of its own, so the outer Begin/Commit covers every invoice. The first
 * failing step or SqlError returns through oPrueba.Falla.
 */
#include "invoices/FacturasDePrueba.h"

#include "invoices/TFacturaContable.h"
#include "services/DatosDePrueba.h"
#include "services/Importes.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"

namespace {

// One sample third party. The fields from cPais on have defaults, but every row of aTerceros gives
// them all. A non-empty cClave marks it as subject to income-tax withholding at 15 %.
struct Tercero {
    qint64 nCodigo;
    const char* cNombre;
    const char* cCif;
    const char* cCuenta;
    bool lCliente;
    const char* cClave;
    const char* cSubClave;
    int nRecargo;
    const char* cPais = "ES";
    // Where it is: the 190 and the 347 declare its province.
    const char* cDireccion = "";
    const char* cPoblacion = "";
    const char* cPostal = "";
    const char* cProvincia = "";
};

// The position of each row is the nTer that the Factura rows use, so the order matters. Only rows
// 0 and 1 carry a withholding key.
const Tercero aTerceros[] = {
    {91001, "Asesoría Fiscal Montero, S.L.P.", "B46555124", "4100091001", false, "G", "01", 0, "ES", "Calle Colón, 48", "Valencia",
     "46004", "Valencia"},
    {91002, "Lucía Fernández Ortega (abogada)", "12345678Z", "4100091002", false, "G", "01", 0, "ES", "Gran Vía Marqués del Turia, 9",
     "Valencia", "46005", "Valencia"},
    {91003, "Distribuciones Vega Alta, S.L.", "B30777882", "4000091003", false, "", "", 0, "ES", "Carretera de Alcantarilla, 112",
     "Murcia", "30010", "Murcia"},
    {91004, "Consultora Mediterránea, S.A.", "A46999009", "4300091004", true, "", "", 0, "ES", "Avenida de Aragón, 30", "Valencia",
     "46021", "Valencia"},
    {91005, "Droguería Carmen Soler", "22334455Y", "4300091005", true, "", "", 1, "ES", "Calle San Vicente, 77", "Gandia", "46701",
     "Valencia"},
    // Intra-community trade, for the 349: a German customer and a French supplier.
    {91006, "Müller Maschinenbau GmbH", "123456789", "4300091006", true, "", "", 0, "DE", "Industriestraße 14", "Stuttgart", "70565",
     "Baden-Württemberg"},
    {91007, "Société Lyonnaise de Pièces", "12345678901", "4000091007", false, "", "", 0, "FR", "18 rue de la République", "Lyon",
     "69002", "Rhône"},
};

// One sample invoice. cNum may hold "%1" or "%2", which NumeroDePrueba fills. nMes and nDia are
// joined with the year passed in. A non-zero nRetPor becomes a withholding on the whole base.
struct Factura {
    int nTer;        // index in aTerceros
    int nMes, nDia;
    const char* cNum;
    int nCodIva;
    double nBase;
    const char* cCuenta;  // expense or income
    double nRetPor;
    bool lCaja;
};

} // namespace

bool FacturasDePrueba(int nAnio, QString* pError)
{
    const TDatosDePrueba oPrueba(pError);
    TMyDataSource* oDs = oPrueba.oDs();
    if (!oDs)
        return oPrueba.Falla(QStringLiteral("No hay ninguna empresa abierta"));
    try {
        oDs->Begin();
        // Only empty settings are overwritten, so withholding accounts the company already chose
        // are kept.
        oDs->run(QStringLiteral("UPDATE Config SET CtaRetenRec = CASE WHEN CtaRetenRec = '' THEN '4751000000' ELSE CtaRetenRec END,"
                                " CtaRetenEmi = CASE WHEN CtaRetenEmi = '' THEN '4730000000' ELSE CtaRetenEmi END"));
        // GrabarRetApu reads the withholding accounts from the loaded settings, so they must be
        // reloaded before any invoice is built.
        OSRV->oRSConfig()->Load();
        // CheckCuentas refuses any line whose account does not exist, so every account an invoice
        // posts on is created first.
        oPrueba.Cuentas({{"4751000000", "H.P. acreedora por retenciones practicadas", false},
                         {"4730000000", "H.P. retenciones y pagos a cuenta", true},
                         {"6230000000", "Servicios de profesionales independientes", true},
                         {"6000000000", "Compras de mercaderías", true},
                         {"7000000000", "Ventas de mercaderías", false},
                         {"7050000000", "Prestaciones de servicios", false}});
        for (const Tercero& t : aTerceros) {
            oPrueba.Cuentas({{t.cCuenta, t.cNombre, t.lCliente}});
            // INSERT OR REPLACE replaces a row that clashes on a unique key instead of failing.
            // The third party's account goes into CuentaCliente or CuentaProveedor, and the other
            // column stays empty.
            oDs->run(QStringLiteral("INSERT OR REPLACE INTO Terceros (Codigo, Nombre, Cif, Cliente, Proveedor, CuentaCliente,"
                                    " CuentaProveedor, Recargo, Irpf, PorcentIrpf, ClaveIrpf, SubClaveIrpf, Pais, CifPais,"
                                    " PersonaFisica, CifTipo, Direccion, Poblacion, CodPostal, Provincia)"
                                    " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {t.nCodigo, QString::fromUtf8(t.cNombre), QString::fromUtf8(t.cCif), t.lCliente ? 1 : 0, t.lCliente ? 0 : 1,
                      t.lCliente ? QString::fromUtf8(t.cCuenta) : QString(), t.lCliente ? QString() : QString::fromUtf8(t.cCuenta),
                      t.nRecargo, *t.cClave ? 1 : 0, *t.cClave ? 15.0 : 0.0, QString::fromUtf8(t.cClave),
                      QString::fromUtf8(t.cSubClave), QString::fromLatin1(t.cPais), QString::fromLatin1(t.cPais),
                      // A Spanish id that starts with a digit is a person's NIF.
                      qstrcmp(t.cPais, "ES") == 0 && QChar::isDigit(uchar(t.cCif[0])) ? 1 : 0,
                      // The document of its country: a Spanish NIF, or the VAT
                      // number of an operator of another member state.
                      qstrcmp(t.cPais, "ES") == 0 ? 1 : 2, QString::fromUtf8(t.cDireccion), QString::fromUtf8(t.cPoblacion),
                      QString::fromLatin1(t.cPostal), QString::fromUtf8(t.cProvincia)});
        }
        // For example, the first row is third party 0 on 31 January, number "AFM-2026-0012" for
        // 2026, with base 300.00 on 6230000000 and 15 % withholding, giving a quota of 45.00. The
        // DVA-1187 row is the only cash-basis one.
        const QList<Factura> aFacturas = {
            {0, 1, 31, "AFM-%1-0012", 1, 300.00, "6230000000", 15, false},
            {1, 2, 15, "LF-07/%2", 1, 850.00, "6230000000", 15, false},
            {0, 3, 28, "AFM-%1-0041", 1, 300.00, "6230000000", 15, false},
            {2, 2, 6, "DVA-1187", 1, 2480.00, "6000000000", 0, true},
            {3, 3, 4, "C-%1-009", 21, 3200.00, "7050000000", 15, false},
            {4, 3, 18, "A-%1-071", 21, 645.30, "7000000000", 0, false},
            {5, 2, 20, "MM-%1-003", 28, 6850.00, "7000000000", 0, false},
            {6, 3, 12, "SLP-%2-0388", 10, 1920.00, "6000000000", 0, false},
        };
        for (const Factura& f : aFacturas) {
            const Tercero& t = aTerceros[f.nTer];
            // The cash-basis purchase falls due in two halves (the sample
            // pays one in February and the other in March through the bills).
            const TFacturaDePrueba o{.lEmitida = t.lCliente,
                                     .dFecha = QDate(nAnio, f.nMes, f.nDia),
                                     .cDocum = NumeroDePrueba(QString::fromLatin1(f.cNum), nAnio),
                                     .nSujeto = t.nCodigo,
                                     .cCtaSujeto = QString::fromUtf8(t.cCuenta),
                                     .nCodIva = f.nCodIva,
                                     .nBase = f.nBase,
                                     .cCuenta = QString::fromLatin1(f.cCuenta),
                                     .nRetPor = f.nRetPor,
                                     .lRecargo = t.nRecargo != 0,
                                     .lCaja = f.lCaja,
                                     .dVto2 = f.lCaja ? QDate(nAnio, 3, 27) : QDate()};
            QString cMotivo;
            if (GrabaFacturaDePrueba(o, cMotivo) == 0)
                return oPrueba.Falla(cMotivo);
        }
        // Reached only when every invoice saved, so the accounts, third parties and invoices are
        // committed together.
        oDs->Commit();
    } catch (const vsql::SqlError& e) {
        return oPrueba.Falla(e.message());
    }
    return true;
}

// Worked example for 2026: "AFM-%1-0012" becomes "AFM-2026-0012" and "LF-07/%2" becomes
// "LF-07/26". rightJustified keeps two digits, so 2005 gives "05".
QString NumeroDePrueba(QString cNumero, int nAnio)
{
    return cNumero.replace(QStringLiteral("%1"), QString::number(nAnio))
        .replace(QStringLiteral("%2"), QString::number(nAnio % 100).rightJustified(2, QLatin1Char('0')));
}

// Builds a single-line invoice: one VAT type, one transfer of the whole base, and an optional
// withholding on that base. The payments are the total less the withholding, due in one or two
// dates. It is validated, then saved with GrabarFactura(false), so the caller's transaction
// decides whether it stays.
qint64 GrabaFacturaDePrueba(const TFacturaDePrueba& f, QString& cMotivo)
{
    TFacturaContable oFac;
    // "R" is an invoice issued to a customer and "S" one received from a supplier. The entry sides
    // depend on this.
    oFac.cTipo = f.lEmitida ? QStringLiteral("R") : QStringLiteral("S");
    oFac.dFecha = f.dFecha;
    oFac.cDocum = f.cDocum;
    oFac.nSujeto = f.nSujeto;
    oFac.cCtaSujeto = f.cCtaSujeto;
    oFac.cConcepto = (f.lEmitida ? QStringLiteral("N/ Fra. ") : QStringLiteral("S/ Fra. ")) + oFac.cDocum;
    oFac.nCodIva1 = f.nCodIva;
    oFac.nBase1 = f.nBase;
    // CalculaIva zeroes and then recomputes nIva1 and nRec1 from the VAT type and base. This must
    // run before TotalCentimos below reads them.
    oFac.CalculaIva(true, f.lRecargo);
    oFac.cTrasCta1 = f.cCuenta;
    oFac.nTrasImp1 = f.nBase;
    if (f.nRetPor > 0) {
        oFac.nRetPor = f.nRetPor;
        oFac.nRetBase = f.nBase;
        // Worked example: a base of 300.00 at 15 % gives a quota of 45.00.
        oFac.nRetCuota = Importes::Redondea(f.nBase * f.nRetPor / 100.0);
    }
    oFac.lCriterCaja = f.lCaja;
    // ValidaFactura refuses a zero id or one the company lacks, so payment method 1 must exist.
    oFac.nFPagoID = 1;
    // ValidaFactura requires cash, payments and withholding quota to add up to the total in cents,
    // so the withholding is taken off what is due.
    const qint64 nCobrar = oFac.TotalCentimos() - Importes::Centimos(oFac.nRetCuota);
    oFac.dVto1 = oFac.dFecha.addDays(30);
    if (f.dVto2.isValid()) {
        // Two due dates: half in 30 days, the rest on the second.
        oFac.nPago1 = Importes::DeCentimos(nCobrar / 2);
        oFac.nPago2 = Importes::DeCentimos(nCobrar - nCobrar / 2);
        oFac.dVto2 = f.dVto2;
    } else {
        oFac.nPago1 = Importes::DeCentimos(nCobrar);
    }
    QString cMsg;
    // ValidaFactura leaves a CRLF-ended list of problems in cMsg, and a failed save leaves its
    // reason in cError. The message joins both.
    if (!oFac.ValidaFactura(cMsg) || !oFac.GrabarFactura(false)) {
        cMotivo = QStringLiteral("Factura ") + oFac.cDocum + QStringLiteral(": ") + cMsg + oFac.cError;
        return 0;
    }
    return oFac.nAsiento;
}
