#include "muestra/TEmpresaPrueba.h"
#include "platform/fichero/Ficheros.h"
#include "assets/core/ActivosDePrueba.h"
#include "import/core/ContaPlusDePrueba.h"
#include "masters/core/MuestraMaestros.h"
#include "invoices/FacturasDePrueba.h"
#include "taxes/core/ModelosAeat.h"
#include "portfolio/CarteraDePrueba.h"
#include "portfolio/TEfecto.h"

#include "banks/core/EjemploBancos.h"
#include "journal/GrabadorAsientos.h"
#include "journal/TAsientoContable.h"
#include "invoices/TFacturaContable.h"
#include "journal/notas/TDatosAsiento.h"
#include "journal/ledger/TVistaExtracto.h"
#include "maintenance/core/SucursalDePrueba.h"
#include "masters/core/TTercerosMuestra.h"
#include "platform/sql/Dataset.h"
#include "platform/sql/MemDataset.h"
#include "platform/ui/VlmMsg.h"
#include "services/TConfigRow.h"
#include "services/Importes.h"
#include "services/TContaServicios.h"
#include "shell/CommonFunctions.h"

#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <functional>
#include <optional>

namespace {

const QString kTemporal = QStringLiteral("_temp_.dat");
constexpr int kTercerosGenerados = 300;

struct TCuenta {
    const char* cCodigo;
    const char* cNombre;
};

// Customers, suppliers, creditors and the expense and income accounts the
// entries below use; the bank, VAT and withholding accounts come with the
// shipped chart.
const TCuenta kCuentas[] = {
    {"1000000000", "Capital social"},
    {"1700000000", "Préstamo hipotecario Banco de Prueba"},
    {"1290000000", "Resultado del ejercicio"},
    {"2170000000", "Equipos para procesos de información"},
    {"4000000001", "Papelería Ibérica, S.L."},
    {"4000000002", "Suministros Levante, S.A."},
    {"4100000001", "Inmobiliaria Centro, S.L."},
    {"4100000002", "Eléctrica del Mediterráneo, S.A."},
    {"4300000001", "Distribuciones Norte, S.A."},
    {"4300000002", "Hostelería del Sur, S.L."},
    {"4300000003", "Comercial Almansa, S.L."},
    {"4650000000", "Remuneraciones pendientes de pago"},
    {"4750000000", "Hacienda Pública, acreedora por IVA"},
    {"4760000000", "Organismos de la Seguridad Social, acreedores"},
    {"6000000000", "Compras de mercaderías"},
    {"6210000000", "Arrendamientos y cánones"},
    {"6280000000", "Suministros"},
    {"6400000000", "Sueldos y salarios"},
    {"6420000000", "Seguridad Social a cargo de la empresa"},
    {"6710000000", "Pérdidas procedentes del inmovilizado material"},
    {"7000000000", "Ventas de mercaderías"},
};

struct TLinea {
    const char* cCuenta;
    const char* cTipo;
    double nImporte;
};

// An invoice of the books: its entry is the one the invoice posts. The
// number may hold "%1", the year of the book.
struct TFacturaMuestra {
    bool lEmitida = false;
    QString cDocum;
    const char* cCtaSujeto = "";
    const char* cCuenta = "";  // expense, income or asset
    double nBase = 0;
    double nRetPor = 0;
};

struct TAsientoMuestra {
    int nMes;
    int nDia;
    QString cConcepto;
    QList<TLinea> aLineas;
    std::optional<TFacturaMuestra> oFactura = std::nullopt;
    bool lNomina = false;  // the payroll: its withholding is recorded for the worker
    // The invoice (its number, "%1" the year) whose bill this pays or
    // collects by bank, as the portfolio does it.
    QString cLiquida = QString();
};

// The bank of the sample's own entries.
const QString kBanco = QStringLiteral("5720000000");

// A bill of an invoice settled by bank on that day.
TAsientoMuestra liquida(int m, int nDia, const QString& cFactura)
{
    return TAsientoMuestra{m, nDia, QString(), {}, std::nullopt, false, cFactura};
}

// The rent's withholding (19 %) and the payroll's (12 % of 2,100.00).
constexpr double kRetAlquiler = 161.5;
constexpr double kRetNomina = 252;

// One month of a small trading company: the rent, a purchase and a sale
// with VAT at 21 %, the electricity, the collection and the payments, the
// payroll with its social security and withholding, and the bank's fees.
void mes(QList<TAsientoMuestra>& a, int m, double nCompra, double nVenta, double nLuz, const QString& cFraCompra,
         const char* cProveedor, const QString& cFraVenta, const char* cCliente)
{
    const auto factura = [&](int nDia, const TFacturaMuestra& f) { a << TAsientoMuestra{m, nDia, QString(), {}, f}; };
    const QString cMes = QString::number(m).rightJustified(2, QLatin1Char('0'));
    factura(3, {false, QStringLiteral("IC-%1-") + cMes, "4100000001", "6210000000", 850, 19});
    a << liquida(m, 5, QStringLiteral("IC-%1-") + cMes);
    factura(8, {false, cFraCompra, cProveedor, "6000000000", nCompra});
    factura(12, {true, cFraVenta, cCliente, "7000000000", nVenta});
    factura(16, {false, QStringLiteral("EM-%1-") + cMes, "4100000002", "6280000000", nLuz});
    // The sale collected, the purchase paid and the electricity direct-debited by bank.
    a << liquida(m, 20, cFraVenta) << liquida(m, 22, cFraCompra) << liquida(m, 22, QStringLiteral("EM-%1-") + cMes);
    a << TAsientoMuestra{m, 28, "Nómina del mes",
                         {{"6400000000", "D", 2100}, {"6420000000", "D", 667.8}, {"4760000000", "H", 801.15},
                          {"4751000000", "H", kRetNomina}, {"4650000000", "H", 1714.65}}, std::nullopt, true};
    a << TAsientoMuestra{m, 28, "Pago nómina", {{"4650000000", "D", 1714.65}, {"5720000000", "H", 1714.65}}};
    a << TAsientoMuestra{m, 28, "Comisión mantenimiento cuenta", {{"6260000000", "D", 12.5}, {"5720000000", "H", 12.5}}};
}

const char* const kFraCompra[] = {"PI-0012", "SL-2207", "PI-0031"};
const char* const kProveedor[] = {"4000000001", "4000000002", "4000000001"};
const char* const kCliente[] = {"4300000001", "4300000002", "4300000003"};

// The year before, whole: the partners' capital, twelve months, the
// social security paid each month, and each quarter the VAT
// settlement (paid the month after) and the withholding paid; the last
// quarter's VAT and withholding are still owed at the end of the year.
QList<TAsientoMuestra> anioAnterior()
{
    QList<TAsientoMuestra> a;
    a << TAsientoMuestra{1, 2, "Aportación de capital de los socios", {{"5720000000", "D", 30000}, {"1000000000", "H", 30000}}};
    const double aCompra[] = {3980, 3510.3, 4875.2, 4120, 4390.65, 5010, 3650.8, 2980.4, 4470.15, 4820, 5130.35, 4210};
    const double aVenta[] = {6420, 6985.5, 8740.3, 7315, 7960.8, 9210.45, 8120, 6240.6, 8015.2, 8470, 9390.75, 10120.3};
    const double aLuz[] = {192.3, 205.74, 181.05, 160.4, 149.87, 171.2, 214.66, 228.3, 176.9, 158.25, 183.6, 199.42};
    double nIvaSop = 0, nIvaRep = 0;
    for (int m = 1; m <= 12; ++m) {
        const int i = (m - 1) % 3;
        const QString cFraCompra = i == 1 ? QStringLiteral("SL-%1").arg(2100 + m) : QStringLiteral("PI-%1").arg(m, 4, 10, QLatin1Char('0'));
        mes(a, m, aCompra[m - 1], aVenta[m - 1], aLuz[m - 1], cFraCompra, kProveedor[i],
            QStringLiteral("F-%1-") + QString::number(m).rightJustified(3, QLatin1Char('0')), kCliente[i]);
        a << TAsientoMuestra{m, 28, "Pago Seguridad Social", {{"4760000000", "D", 801.15}, {"5720000000", "H", 801.15}}};
        nIvaSop += 178.5 + Importes::Redondea(aCompra[m - 1] * 0.21) + Importes::Redondea(aLuz[m - 1] * 0.21);
        nIvaRep += Importes::Redondea(aVenta[m - 1] * 0.21);
        if (m % 3 == 0) {
            nIvaSop = Importes::Redondea(nIvaSop);
            nIvaRep = Importes::Redondea(nIvaRep);
            const double nCuota = Importes::Redondea(nIvaRep - nIvaSop);
            a << TAsientoMuestra{m, QDate(2001, m, 1).daysInMonth(), "Liquidación de IVA del trimestre",
                                 {{"4770002100", "D", nIvaRep}, {"4720002100", "H", nIvaSop}, {"4750000000", "H", nCuota}}};
            if (m < 12) {
                a << TAsientoMuestra{m + 1, 20, "Pago de IVA del trimestre", {{"4750000000", "D", nCuota}, {"5720000000", "H", nCuota}}};
                const double nRet = 3 * (kRetNomina + kRetAlquiler);
                a << TAsientoMuestra{m + 1, 20, "Pago de retenciones del trimestre",
                                     {{"4751000000", "D", nRet}, {"5720000000", "H", nRet}}};
            }
            nIvaSop = nIvaRep = 0;
        }
    }
    return a;
}

constexpr double kPrestamo = 180000;

// The current year's first quarter, opened from the year before.
QList<TAsientoMuestra> primerTrimestre()
{
    QList<TAsientoMuestra> a;
    const double aCompra[] = {4200, 3650.4, 5120.75};
    const double aVenta[] = {6800, 7345.6, 9120.35};
    const double aLuz[] = {186.42, 201.18, 174.9};
    for (int m = 1; m <= 3; ++m) {
        mes(a, m, aCompra[m - 1], aVenta[m - 1], aLuz[m - 1], QString::fromUtf8(kFraCompra[m - 1]), kProveedor[m - 1],
            QStringLiteral("F-%1-") + QString::number(m).rightJustified(3, QLatin1Char('0')), kCliente[m - 1]);
    }
    // The mortgage loan the shop premises are bought with (the fixed assets'
    // purchases are invoices of their own, see comprasActivos).
    a << TAsientoMuestra{1, 9, "Préstamo hipotecario del Banco de Prueba para el local",
                         {{"5720000000", "D", kPrestamo}, {"1700000000", "H", kPrestamo}}};
    return a;
}

// The bills of an invoice's entry, by due date.
QList<qint64> EfectosDe(qint64 nAsiento)
{
    QList<qint64> a;
    for (const QVariantList& r : OSRV->GetDSEmpresa()->queryArray(
             QStringLiteral("SELECT ID FROM Apuntes WHERE Asiento = ? AND FPagoID IS NOT NULL ORDER BY FecVencim, ID"), {nAsiento}))
        a << r.at(0).toLongLong();
    return a;
}

// A bill still unassigned, collected or paid on dFecha through xBanco (a
// ledger account, or a bank's code): the portfolio's own operation, so the
// bill's state, its payment date and the entry agree.
bool LiquidaEfecto(qint64 nEfecto, const QDate& dFecha, const QVariant& xBanco, QString& cMotivo)
{
    TEfecto oEf(nEfecto);
    if (oEf.NuevoEstado(7, 0, dFecha, xBanco))
        return true;
    cMotivo = QStringLiteral("Efecto ") + QString::number(nEfecto) + QStringLiteral(": ") + oEf.cError;
    return false;
}

// The third party whose account is cCuenta (the sample's parties are made
// before the entries), or 0.
qint64 terceroDe(const QString& cCuenta)
{
    return OSRV->GetDSEmpresa()
        ->scalar(QStringLiteral("SELECT Codigo FROM Terceros WHERE CuentaProveedor = ? OR CuentaCliente = ? ORDER BY Codigo LIMIT 1"),
                 {cCuenta, cCuenta})
        .toLongLong();
}

// Posts the entries of the given year: the invoices as invoices of the books
// (VAT at 21 %), the rest in journal "1"; the first failure's reason in cMotivo.
bool graba(QList<TAsientoMuestra> aAsientos, int nAnio, QString& cMotivo)
{
    // In date order, so the entry numbers follow the dates.
    std::stable_sort(aAsientos.begin(), aAsientos.end(), [](const TAsientoMuestra& a, const TAsientoMuestra& b) {
        return a.nMes != b.nMes ? a.nMes < b.nMes : a.nDia < b.nDia;
    });
    // The worker whose payroll the withholding of every month belongs to.
    const qint64 nTrabajador =
        OSRV->GetDSEmpresa()->scalar(QStringLiteral("SELECT Codigo FROM Terceros WHERE Trabajador = 1 AND ClaveIrpf = 'A' ORDER BY Codigo LIMIT 1")).toLongLong();
    // The bill of each invoice saved, by the invoice's number.
    QHash<QString, qint64> hEfectos;
    for (const TAsientoMuestra& oMuestra : std::as_const(aAsientos)) {
        const QDate dFecha(nAnio, oMuestra.nMes, oMuestra.nDia);
        if (!oMuestra.cLiquida.isEmpty()) {
            const QString cFactura = NumeroDePrueba(oMuestra.cLiquida, nAnio);
            if (!hEfectos.contains(cFactura)) {
                cMotivo = QStringLiteral("No hay efecto de la factura ") + cFactura;
                return false;
            }
            if (!LiquidaEfecto(hEfectos.value(cFactura), dFecha, kBanco, cMotivo))
                return false;
            continue;
        }
        if (oMuestra.oFactura) {
            const TFacturaMuestra& f = *oMuestra.oFactura;
            const QString cCta = QString::fromLatin1(f.cCtaSujeto);
            const qint64 nSujeto = terceroDe(cCta);
            if (nSujeto == 0) {
                cMotivo = QStringLiteral("No hay tercero para la cuenta ") + cCta;
                return false;
            }
            const TFacturaDePrueba o{.lEmitida = f.lEmitida,
                                     .dFecha = dFecha,
                                     .cDocum = NumeroDePrueba(f.cDocum, nAnio),
                                     .nSujeto = nSujeto,
                                     .cCtaSujeto = cCta,
                                     .nCodIva = f.lEmitida ? 21 : 1,
                                     .nBase = f.nBase,
                                     .cCuenta = QString::fromLatin1(f.cCuenta),
                                     .nRetPor = f.nRetPor,
                                     .lRecargo = false,
                                     .lCaja = false};
            const qint64 nAsiento = GrabaFacturaDePrueba(o, cMotivo);
            if (nAsiento == 0)
                return false;
            hEfectos.insert(o.cDocum, EfectosDe(nAsiento).value(0));
            continue;
        }
        TAsientoContable oAsiento;
        oAsiento.cDiario = QStringLiteral("1");
        oAsiento.dFecha = dFecha;
        oAsiento.lCheckReten = false;
        for (const TLinea& l : oMuestra.aLineas)
            oAsiento.AddApunte(QString::fromLatin1(l.cCuenta), oMuestra.cConcepto,
                               QString::fromLatin1(l.cTipo), l.nImporte);
        if (!oAsiento.GrabaAsiento()) {
            cMotivo = oAsiento.cError;
            return false;
        }
        if (oMuestra.lNomina && nTrabajador != 0)
            OSRV->GetDSEmpresa()->run(QStringLiteral("INSERT INTO Retenciones (Asiento, Tipo, Fecha, Sujeto, BaseIrpf, PorIrpf, CuotaIrpf)"
                                                     " VALUES (?, 1, ?, ?, 2100, 12, ?)"),
                                      {oAsiento.nAsiento, dFecha, nTrabajador, kRetNomina});
    }
    return true;
}

// The suppliers of the fixed assets: creditors, each with its address.
struct TProveedorActivo {
    qint64 nCodigo;
    const char* cNombre;
    char cLetra;
    int nNumero;  // the tax id's body; its control character is computed
    const char* cCuenta;
    const char* cDireccion;
    const char* cPoblacion;
    const char* cPostal;
    const char* cSerie;  // of its invoices
};

const TProveedorActivo kProveedoresActivo[] = {
    {93001, "Promociones Turia, S.L.", 'B', 4623101, "4100093001", "Avenida del Cid, 40", "Valencia", "46018", "PT"},
    {93002, "Automoción Levante, S.A.", 'A', 4630217, "4100093002", "Pista de Silla, km 4", "Alfafar", "46910", "AL"},
    {93003, "Climatización Valenciana, S.L.", 'B', 4611893, "4100093003", "Calle Jesús, 91", "Valencia", "46007", "CV"},
    {93004, "Mobiliario Ruzafa, S.L.", 'B', 4609352, "4100093004", "Calle Sueca, 22", "Valencia", "46006", "MR"},
    {93005, "Informática del Turia, S.L.", 'B', 4617740, "4100093005", "Calle Cirilo Amorós, 15", "Valencia", "46004", "IT"},
};

// Who sold an asset of that type: the premises, the vehicles, the air
// conditioning, the furniture, and the computers and electronics.
const TProveedorActivo& proveedorDeTipo(int nTipo)
{
    switch (nTipo) {
    case 12: return kProveedoresActivo[0];
    case 20:
    case 21: return kProveedoresActivo[1];
    case 15: return kProveedoresActivo[2];
    case 23: return kProveedoresActivo[3];
    default: return kProveedoresActivo[4];
    }
}

// The asset accounts the purchases, the depreciation and the disposal post
// to: cost (2xx) beside each type's accumulated depreciation (28xx).
const TCuenta kCuentasActivos[] = {
    {"2060000000", "Aplicaciones informáticas"},
    {"2110000000", "Construcciones"},
    {"2150000000", "Otras instalaciones"},
    {"2160000000", "Mobiliario"},
    {"2180000000", "Elementos de transporte"},
    {"2190000000", "Otro inmovilizado material"},
    {"2806000000", "Amortización acumulada de aplicaciones informáticas"},
    {"2811000000", "Amortización acumulada de construcciones"},
    {"2815000000", "Amortización acumulada de otras instalaciones"},
    {"2816000000", "Amortización acumulada de mobiliario"},
    {"2817000000", "Amort. acumulada de equipos para procesos de información"},
    {"2818000000", "Amortización acumulada de elementos de transporte"},
    {"2819000000", "Amort. acumulada de otro inmovilizado material"},
    {"6800000000", "Amortización del inmovilizado intangible"},
    {"6810000000", "Amortización del inmovilizado material"},
};

// The cost account of an asset type: its accumulated depreciation's
// account without the "8" (2817 → 217, 2806 → 206).
QString cuentaCoste(const QString& cAcumulada)
{
    return QStringLiteral("2") + cAcumulada.mid(2, 2) + QStringLiteral("0000000");
}

bool nuevaCuenta(const char* cCodigo, const char* cNombre)
{
    const QString c = QString::fromLatin1(cCodigo);
    return OSRV->ExisteCuenta(c) || OSRV->NuevaCuenta(c, QString::fromUtf8(cNombre));
}

// Every asset of the register is bought as a received invoice of its
// supplier on its type's cost account, paid by bank through its bill the
// same day; the one disposed of leaves the books at its date.
bool comprasActivos(QString& cMotivo)
{
    TMyDataSource& db = *OSRV->GetDSEmpresa();
    for (const TCuenta& c : kCuentasActivos)
        if (!nuevaCuenta(c.cCodigo, c.cNombre))
            return false;
    for (const TProveedorActivo& p : kProveedoresActivo) {
        if (!nuevaCuenta(p.cCuenta, p.cNombre))
            return false;
        db.run(QStringLiteral("INSERT OR REPLACE INTO Terceros (Codigo, Nombre, Cif, CifTipo, CifPais, PersonaFisica, Iva, Proveedor, "
                              "CuentaProveedor, Direccion, Poblacion, CodPostal, Provincia, Pais, FPagoID) "
                              "VALUES (?, ?, ?, 1, 'ES', 0, 1, 1, ?, ?, ?, ?, 'Valencia', 'España', 3)"),
               {p.nCodigo, QString::fromUtf8(p.cNombre),
                TTercerosMuestra::Cif(QLatin1Char(p.cLetra), p.nNumero, {nullptr, &CHKCIF, nullptr}), QString::fromLatin1(p.cCuenta),
                QString::fromUtf8(p.cDireccion), QString::fromUtf8(p.cPoblacion), QString::fromLatin1(p.cPostal)});
    }
    const QList<QVariantList> aActivos =
        db.queryArray(QStringLiteral("SELECT A.ID, A.Nombre, A.FechaCompra, A.ValorCompra, A.Tipo, A.FechaBaja, T.CuentaAcum "
                                     "FROM Activos A JOIN ActivosTipo T ON T.ActivoID = A.Tipo ORDER BY A.FechaCompra, A.ID"));
    for (const QVariantList& r : aActivos) {
        const TProveedorActivo& p = proveedorDeTipo(r.at(4).toInt());
        const QDate dCompra = QDate::fromString(r.at(2).toString().left(10), Qt::ISODate);
        const QString cCoste = cuentaCoste(r.at(6).toString());
        const TFacturaDePrueba o{.lEmitida = false,
                                 .dFecha = dCompra,
                                 .cDocum = QString::fromLatin1(p.cSerie) + QLatin1Char('-') + QString::number(dCompra.year())
                                     + QLatin1Char('-') + QString::number(r.at(0).toInt()).rightJustified(3, QLatin1Char('0')),
                                 .nSujeto = p.nCodigo,
                                 .cCtaSujeto = QString::fromLatin1(p.cCuenta),
                                 .nCodIva = 1,
                                 .nBase = r.at(3).toDouble(),
                                 .cCuenta = cCoste};
        const qint64 nAsiento = GrabaFacturaDePrueba(o, cMotivo);
        if (nAsiento == 0 || !LiquidaEfecto(EfectosDe(nAsiento).value(0), dCompra, kBanco, cMotivo))
            return false;
        const QDate dBaja = QDate::fromString(r.at(5).toString().left(10), Qt::ISODate);
        if (!dBaja.isValid())
            continue;
        // Disposed of before any depreciation was posted: the whole cost is lost.
        TAsientoContable oBaja;
        oBaja.cDiario = QStringLiteral("1");
        oBaja.dFecha = dBaja;
        const QString cTexto = QStringLiteral("Baja de ") + r.at(1).toString();
        oBaja.AddApunte(QStringLiteral("6710000000"), cTexto, QStringLiteral("D"), r.at(3).toDouble());
        oBaja.AddApunte(cCoste, cTexto, QStringLiteral("H"), r.at(3).toDouble());
        if (!oBaja.GrabaAsiento()) {
            cMotivo = oBaja.cError;
            return false;
        }
    }
    return true;
}

bool MarcasBanco(int nPeriodo)
{
    TVistaExtracto v;
    v.cCodigo = QStringLiteral("5720000000");
    v.dDesde = QDate(nPeriodo, 1, 1);
    v.dHasta = QDate(nPeriodo, 3, 1).addDays(-1);
    v.SetData();
    QList<int> aFilas;
    for (int r = 1; r < v.nFilas(); ++r)
        aFilas << r;
    if (!v.ConciliaFilas(aFilas, v.dHasta))
        return false;
    v.dHasta = QDate(nPeriodo, 12, 31);
    v.SetData();
    for (int r = 1; r < v.nFilas(); ++r) {
        const QString c = v.oDs->value(r, QStringLiteral("CONCEPTO")).toString();
        const int nColor = c.startsWith(QStringLiteral("Pago alquiler")) ? 1 : c.startsWith(QStringLiteral("Pago nómina")) ? 4 : 0;
        if (nColor && !OSRV->CambiaEstadoColor(v.nAsiento(r), nColor))
            return false;
    }
    return true;
}

// Notes, documents and tags as a user keeps them: the rent invoices carry
// the lease's note and their scanned invoice, the first with the works'
// tag; the first purchase a note for the auditor.
bool NotasMuestra(int nPeriodo)
{
    const QString cWeb = QStringLiteral("https://docs.empresadeprueba.es/B12345674/");
    auto nota = [&](const QString& cCuenta, int nVeces, const std::function<void(TDatosAsiento&, int)>& bRellena) {
        TVistaExtracto v;
        v.cCodigo = cCuenta;
        v.dDesde = QDate(nPeriodo, 1, 1);
        v.dHasta = QDate(nPeriodo, 12, 31);
        v.SetData();
        int n = 0;
        for (int r = 0; r < v.nFilas() && n < nVeces; ++r) {
            if (v.nAsiento(r) <= 0)
                continue;
            TDatosAsiento o;
            const bool lFactura =
                OSRV->GetDSEmpresa()->scalar(QStringLiteral("SELECT 1 FROM Facturas WHERE Asiento = ?"), {v.nAsiento(r)}).isValid();
            if (!o.Carga(v.nAsiento(r), lFactura))
                return false;
            bRellena(o, n++);
            // The sample's rent and purchases are invoices: their tags are
            // the invoice's, saved as the invoice saves them.
            if (!o.Guarda(!o.lFactura, false))
                return false;
            if (o.lFactura && !o.aEtiquet.isEmpty()) {
                TFacturaContable f;
                f.nAsiento = o.nAsiento;
                f.aEtiquet = o.aEtiquet;
                if (!f.GrabaEtiquetas(false))
                    return false;
            }
        }
        return true;
    };
    return nota(QStringLiteral("6210000000"), 3,
                [&](TDatosAsiento& o, int n) {
                    o.cNota = QStringLiteral("Contrato de alquiler del local de Calle Mayor, 12, firmado el 2 de enero; "
                                             "renta revisable con el IPC cada enero.");
                    o.aUrl[0] = cWeb + QString::number(o.nAsiento) + QStringLiteral("-1.pdf");
                    if (n == 0) {
                        o.aUrl[1] = cWeb + QString::number(o.nAsiento) + QStringLiteral("-2.pdf");
                        o.aEtiquet = QStringList{QStringLiteral("ReformaLocal")};
                    }
                })
        && nota(QStringLiteral("6000000000"), 1, [](TDatosAsiento& o, int) {
               o.cNota = QStringLiteral("Pedido urgente para la feria; revisar el descuento con el proveedor.");
               o.aEtiquet = QStringList{QStringLiteral("Feria2024")};
           });
}

// A company file made the way the program makes every company: created as
// the temporary file, opened, given its settings and filled by bRellena,
// closed and named cFichero. Nothing of it is left after a failure, whose
// reason comes back in cMotivo.
bool creaEmpresa(const QString& cFichero, const QList<QPair<QString, QVariant>>& aConfig,
                 const std::function<bool(QString&)>& bRellena, QString& cMotivo)
{
    const QString cDestino = OSRV->cDataDir() + cFichero;
    QString cTemporal = OSRV->cDataDir() + kTemporal;
    if (!OSRV->CrearEmpresa(&cTemporal)) {
        cMotivo = OSRV->cErrorMsg.isEmpty() ? QStringLiteral("No se pudo crear la empresa") : OSRV->cErrorMsg;
        return false;
    }
    bool lOk = OSRV->AbrirEmpresa(kTemporal, false);
    if (!lOk)
        cMotivo = OSRV->cErrorMsg;
    if (lOk)
        lOk = OSRV->EnTransaccion(QStringLiteral("Creación de la empresa de prueba"), true, [&](TMyDataSource&) {
            for (const auto& p : aConfig)
                OSRV->oRSConfig()->setValue(p.first, p.second);
        });
    if (lOk)
        lOk = bRellena(cMotivo);
    if (!lOk && cMotivo.isEmpty())
        cMotivo = OSRV->cErrorMsg;
    OSRV->CerrarEmpresa(false);
    if (lOk && !QFile::rename(cTemporal, cDestino)) {
        lOk = false;
        cMotivo = QStringLiteral("No se pudo dar nombre a la empresa ") + QDir::cleanPath(cDestino);
    }
    if (!lOk)
        QFile::remove(cTemporal);
    return lOk;
}

// A first-quarter sending of the SII registers as the agency answered it:
// issued invoices accepted, accepted with a warning, rejected, postponed
// and not applicable, a received one accepted; the rest still to send.
bool SiiMuestra(int nPeriodo, QString& cMotivo)
{
    const QDate dEnvio(nPeriodo, 3, 20);
    const QString cFecha = dEnvio.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(" 10:15:32");
    struct TMarca {
        int nAeat;
        QString cResultado;
    };
    const QString cAceptada = QStringLiteral("Estado: Correcto\r\nFecha: ") + cFecha + QStringLiteral("\r\nCSV: A7KQ3M9ZP2XW5RTB");
    const QList<QList<TMarca>> aLibros = {
        {{int(dEnvio.toJulianDay()), cAceptada},
         {int(dEnvio.toJulianDay()),
          QStringLiteral("Estado: AceptadoConErrores\r\nFecha: ") + cFecha
              + QStringLiteral("\r\nCSV: A7KQ3M9ZP2XW5RTB\r\nAviso: La dirección del destinatario no coincide con la del censo")},
         {-3, QStringLiteral("Estado: Incorrecto\r\nError [# 1104]: Valor del campo ImporteTotal incorrecto")},
         {-1, QString()},
         {-4, QString()}},
        {{int(dEnvio.toJulianDay()), cAceptada}}};
    for (int nLibro = 1; nLibro <= 2; ++nLibro) {
        vsql::MemDataset oDs;
        if (!OSRV->DatasetSII(oDs, nLibro, QDate(nPeriodo, 1, 1), QDate(nPeriodo, 3, 31)))
            return false;
        const QList<TMarca>& a = aLibros.at(nLibro - 1);
        for (int r = 0; r < std::min<int>(oDs.rowCount(), a.size()); ++r) {
            oDs.setValue(r, "AEAT", a.at(r).nAeat);
            oDs.setValue(r, "AEATRESULT", a.at(r).cResultado);
            if (a.at(r).nAeat > 0)
                oDs.setValue(r, "FECHASII", dEnvio);
            oDs.setValue(r, "CAMBIADO", 1);
        }
        if (!OSRV->ActualizaSII(oDs)) {
            cMotivo = QStringLiteral("No se pudieron grabar los estados SII de las facturas de prueba");
            return false;
        }
    }
    return true;
}

QByteArray extractoAbril(int nPeriodo)
{
    double nDebe = 0, nHaber = 0;
    OSRV->GetSaldoCuenta(kBanco, nPeriodo, 12, &nDebe, &nHaber);
    QList<bancos::TCobroExtracto> aCobros;
    for (const QVariantList& r : OSRV->GetDSEmpresa()->queryArray(
             QStringLiteral("SELECT T.Nombre, F.NumDoc, A.Importe FROM Apuntes A JOIN Facturas F ON F.Asiento = A.Asiento "
                            "JOIN Terceros T ON T.Codigo = F.Sujeto WHERE A.Tipo = 'D' AND (A.Cuenta LIKE '43%' OR A.Cuenta LIKE '44%') "
                            "AND A.FPagoID IS NOT NULL AND A.EstadoID = 0 AND A.Punteo = 0 AND A.FecPago IS NULL AND A.Fecha >= ? "
                            "ORDER BY A.FecVencim, A.ID"),
             {QDate(nPeriodo, 1, 1)}))
        aCobros << bancos::TCobroExtracto{r.at(0).toString(), r.at(1).toString(), Importes::Centimos(r.at(2).toDouble())};
    return bancos::ExtractoEjemplo(Importes::Centimos(nDebe - nHaber), nPeriodo, 4, aCobros);
}

bool falla(QString* pError, const QString& cMotivo)
{
    if (pError)
        *pError = cMotivo;
    return false;
}

} // namespace

bool TEmpresaPrueba::Crea(int nPeriodo, QString* pError)
{
    if (!OSRV)
        return falla(pError, QStringLiteral("No hay objeto de servicios"));
    const QString cDestino = OSRV->cDataDir() + Fichero();
    if (QFileInfo::exists(cDestino))
        return falla(pError, QStringLiteral("Ya existe la empresa ") + QDir::cleanPath(cDestino));
    OSRV->CerrarEmpresa(false);

    // The year's depreciation is posted through the entry saver the program
    // installs at start; a tool or test building the sample may not have.
    RegistraGrabadorAsientos();
    // The build says nothing along the way: its failure comes back as one reason.
    const bool lInfo = OSRV->lShowInfo, lErrores = OSRV->lShowErrors, lAvisos = OSRV->lShowWarnings;
    OSRV->lShowInfo = OSRV->lShowErrors = OSRV->lShowWarnings = false;
    // The year before first: it is posted, regularised and closed below. The
    // FTP settings say where its backups go (the password is the user's to type).
    const QList<QPair<QString, QVariant>> aConfig = {
        {QStringLiteral("Nombre"), Nombre()},
        {QStringLiteral("Nif"), QStringLiteral("B12345674")},
        {QStringLiteral("Domicilio"), QStringLiteral("Calle Mayor, 12")},
        {QStringLiteral("Poblacion"), QStringLiteral("Valencia")},
        {QStringLiteral("Provincia"), QStringLiteral("Valencia")},
        {QStringLiteral("CPostal"), QStringLiteral("46001")},
        {QStringLiteral("TfFijo"), QStringLiteral("963000000")},
        {QStringLiteral("WEBRoot"), QStringLiteral("https://docs.empresadeprueba.es")},
        {QStringLiteral("FTPServer"), QStringLiteral("ftp.empresadeprueba.example")},
        {QStringLiteral("FTPUser"), QStringLiteral("copias")},
        {QStringLiteral("FTPFolder"), QStringLiteral("/copias")},
        {QStringLiteral("DF_FtpSubFolder"), QStringLiteral("mensual")},
        // The withholding accounts the invoices post to, from the first entry.
        {QStringLiteral("CtaRetenRec"), QStringLiteral("4751000000")},
        {QStringLiteral("CtaRetenEmi"), QStringLiteral("4730000000")},
        {QStringLiteral("Periodo"), nPeriodo - 1},
        {QStringLiteral("FecRangoIni"), QDate(nPeriodo - 1, 1, 1)},
        {QStringLiteral("FecRangoFin"), QDate(nPeriodo - 1, 12, 31)}};
    QByteArray cExtracto;
    QString cMotivo;
    bool lOk = creaEmpresa(
        Fichero(), aConfig,
        [&](QString& cRazon) {
            bool lOk = true;
            for (const TCuenta& c : kCuentas) {
                if (!lOk)
                    break;
                if (!OSRV->ExisteCuenta(QString::fromLatin1(c.cCodigo)))
                    lOk = OSRV->NuevaCuenta(QString::fromLatin1(c.cCodigo), QString::fromUtf8(c.cNombre));
            }
            if (lOk)
                lOk = OSRV->EnTransaccion(QStringLiteral("Creación de la empresa de prueba"), true, [](TMyDataSource& oDs) {
                    for (const QString& cSql : MuestraMaestros())
                        oDs.run(cSql);
                });
            // The customers, suppliers and creditors of the entries (their accounts
            // are taken by name) and a few hundred more third parties of every
            // kind: first, as the invoices of the entries name them.
            if (lOk && !TTercerosMuestra::Crea(kTercerosGenerados, {&CHKNIF, &CHKCIF, &CHKIBAN}))
                lOk = false;
            // The year before, regularised and closed as a user does at year-end,
            // so the current year opens from its balances; then its first quarter.
            if (lOk)
                lOk = graba(anioAnterior(), nPeriodo - 1, cRazon);
            if (lOk)
                lOk = OSRV->Regulariza(QDate(nPeriodo - 1, 12, 31), QStringLiteral("1290000000"),
                                       QStringLiteral("Regularización del ejercicio ") + QString::number(nPeriodo - 1));
            if (lOk)
                lOk = OSRV->Cierra(QStringLiteral("Cierre del ejercicio ") + QString::number(nPeriodo - 1),
                                   QStringLiteral("Apertura del ejercicio ") + QString::number(nPeriodo));
            if (lOk)
                lOk = graba(primerTrimestre(), nPeriodo, cRazon);
            // The fixed assets with their schedules, bought as invoices of the books.
            if (lOk)
                lOk = ActivosDePrueba(nPeriodo, &cRazon);
            if (lOk)
                lOk = comprasActivos(cRazon);
            // The bank's January and February lines reconciled at the end of February, and
            // the rent and payroll entries coloured, as a user marks them.
            if (lOk)
                lOk = MarcasBanco(nPeriodo);
            if (lOk)
                lOk = NotasMuestra(nPeriodo);
            // The bank of the sample on the account the entries use and its posting rules.
            if (lOk)
                lOk = bancos::CreaEjemploBancos(kBanco, cRazon);
            // The portfolio: invoices with bills in several states and two remittances.
            if (lOk)
                lOk = CarteraDePrueba(nPeriodo, &cRazon);
            // Invoices with withholding, surcharge and cash-basis payments, and a
            // withholding typed by hand: what the VAT books and "Retenciones" show.
            if (lOk)
                lOk = FacturasDePrueba(nPeriodo, &cRazon);
            // Its cash-basis purchase paid through its two bills from the second
            // bank, half in February and half in March.
            if (lOk) {
                const QList<qint64> aEfectos = EfectosDe(
                    OSRV->GetDSEmpresa()->scalar(QStringLiteral("SELECT Asiento FROM Facturas WHERE NumDoc = 'DVA-1187'")).toLongLong());
                lOk = aEfectos.size() == 2 && LiquidaEfecto(aEfectos.at(0), QDate(nPeriodo, 2, 26), 2, cRazon)
                    && LiquidaEfecto(aEfectos.at(1), QDate(nPeriodo, 3, 27), 2, cRazon);
            }
            // The SII states of a first-quarter sending.
            if (lOk)
                lOk = SiiMuestra(nPeriodo, cRazon);
            // The year's depreciation, posted as the asset register posts it.
            if (lOk && !OSRV->ActivoGeneraDotEj(QDate(nPeriodo, 12, 31))) {
                lOk = false;
                cRazon = OSRV->cErrorMsg;
            }
            // How the books of a ContaPlus customer are brought in: the VAT
            // conversion table and the import's settings.
            if (lOk)
                lOk = ContaPlusDePrueba(&cRazon);
            // The year's VAT returns as the user files them: the 303 of each
            // quarter and the 390, saved in the models' history (their files
            // are not kept).
            if (lOk) {
                QTemporaryDir oDir;
                lOk = oDir.isValid() && LiquidacionesIvaDelAnio(nPeriodo, oDir.path(), &cRazon);
            }
            // April's statement of the bank, following its balance after
            // everything above; its customers' transfers pay the bills still
            // open, so the sample's rule finds whose each one is.
            if (lOk)
                cExtracto = extractoAbril(nPeriodo);
            return lOk;
        },
        cMotivo);
    // The branch, whose books the transfer between companies copies into the
    // sample; an existing one is kept as it is.
    if (lOk && !QFileInfo::exists(OSRV->cDataDir() + FicheroSucursalDePrueba())) {
        const QList<QPair<QString, QVariant>> aSucursal = {
            {QStringLiteral("Nombre"), QStringLiteral("Sucursal de Prueba")},
            {QStringLiteral("Nif"), QStringLiteral("B12345674")},
            {QStringLiteral("Domicilio"), QStringLiteral("Avenida de Maisonnave, 28")},
            {QStringLiteral("Poblacion"), QStringLiteral("Alicante")},
            {QStringLiteral("Provincia"), QStringLiteral("Alicante")},
            {QStringLiteral("CPostal"), QStringLiteral("03003")},
            {QStringLiteral("Periodo"), nPeriodo},
            {QStringLiteral("FecRangoIni"), QDate(nPeriodo, 1, 1)},
            {QStringLiteral("FecRangoFin"), QDate(nPeriodo, 12, 31)}};
        lOk = creaEmpresa(
            FicheroSucursalDePrueba(), aSucursal, [&](QString& cRazon) { return SucursalDePrueba(nPeriodo, &cRazon); }, cMotivo);
        if (!lOk)
            QFile::remove(cDestino);
    }
    OSRV->lShowInfo = lInfo;
    OSRV->lShowErrors = lErrores;
    OSRV->lShowWarnings = lAvisos;
    if (!lOk)
        return falla(pError, cMotivo.isEmpty() ? QStringLiteral("No se pudo crear la empresa de prueba") : cMotivo);
    // The statement is only an aid to try the import: a folder where it cannot
    // be written (a link planted at its name) leaves the company as it is.
    ficheros::EscribeEntero(OSRV->cRootDir() + bancos::FicheroExtractoEjemplo(), cExtracto);
    return true;
}

bool TEmpresaPrueba::CarpetaSinEmpresas()
{
    if (!OSRV)
        return false;
    vsql::Dataset oDs;
    return OSRV->LoadEmpresas(oDs) && oDs.rowCount() == 0;
}

bool TEmpresaPrueba::OfrecePrimeraEjecucion()
{
    if (!OSRV || OSRV->HayEmpresaActiva() || !CarpetaSinEmpresas())
        return false;
    if (!VLMMSGYESNO(QStringLiteral("La carpeta de datos no tiene todavía ninguna empresa.\r\n\r\n"
                                    "¿Desea crear la empresa de ejemplo \"Empresa de Prueba\", con el ejercicio anterior "
                                    "cerrado y un primer trimestre de asientos, facturas, efectos y declaraciones, para "
                                    "conocer el programa?\r\n\r\n"
                                    "Con ella se escribe también el extracto bancario de abril de su banco, «")
                         + bancos::FicheroExtractoEjemplo() + QStringLiteral("», en la carpeta ") + QDir::toNativeSeparators(QDir(OSRV->cRootDir()).absolutePath())
                         + QStringLiteral(", para probar la importación de apuntes bancarios."),
                     QStringLiteral("Primera ejecución")))
        return false;
    QString cError;
    if (!Crea(QDate::currentDate().year(), &cError)) {
        VLMMSGALERT(QStringLiteral("No se pudo crear la empresa de prueba.\r\n\r\n") + cError,
                    QStringLiteral("Primera ejecución"));
        return false;
    }
    return OSRV->AbrirEmpresa(Fichero());
}
