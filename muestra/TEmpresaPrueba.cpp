#include "muestra/TEmpresaPrueba.h"
#include "assets/core/ActivosDePrueba.h"
#include "import/core/ContaPlusDePrueba.h"
#include "masters/core/MuestraMaestros.h"
#include "invoices/FacturasDePrueba.h"
#include "taxes/core/ModelosAeat.h"
#include "portfolio/CarteraDePrueba.h"

#include "banks/core/EjemploBancos.h"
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
#include <QSaveFile>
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
};

// The rent's withholding (19 %) and the payroll's (12 % of 2,100.00).
constexpr double kRetAlquiler = 161.5;
constexpr double kRetNomina = 252;

// One month of a small trading company: the rent, a purchase and a sale
// with VAT at 21 %, the electricity, the collection and the payments, the
// payroll with its social security and withholding, and the bank's fees.
void mes(QList<TAsientoMuestra>& a, int m, double nCompra, double nVenta, double nLuz, const QString& cFraCompra,
         const char* cProveedor, const QString& cFraVenta, const char* cCliente)
{
    const double nIvaCompra = Importes::Redondea(nCompra * 0.21);
    const double nIvaVenta = Importes::Redondea(nVenta * 0.21);
    const double nIvaLuz = Importes::Redondea(nLuz * 0.21);
    const auto factura = [&](int nDia, const TFacturaMuestra& f) { a << TAsientoMuestra{m, nDia, QString(), {}, f}; };
    factura(3, {false, QStringLiteral("IC-%1-") + QString::number(m).rightJustified(2, QLatin1Char('0')), "4100000001", "6210000000", 850, 19});
    a << TAsientoMuestra{m, 5, "Pago alquiler del local", {{"4100000001", "D", 850 + 178.5 - kRetAlquiler}, {"5720000000", "H", 850 + 178.5 - kRetAlquiler}}};
    factura(8, {false, cFraCompra, cProveedor, "6000000000", nCompra});
    factura(12, {true, cFraVenta, cCliente, "7000000000", nVenta});
    factura(16, {false, QStringLiteral("EM-%1-") + QString::number(m).rightJustified(2, QLatin1Char('0')), "4100000002", "6280000000", nLuz});
    a << TAsientoMuestra{m, 20, "Cobro por banco",
                         {{"5720000000", "D", Importes::Redondea(nVenta + nIvaVenta)}, {cCliente, "H", Importes::Redondea(nVenta + nIvaVenta)}}};
    a << TAsientoMuestra{m, 22, "Pago por banco",
                         {{cProveedor, "D", Importes::Redondea(nCompra + nIvaCompra)}, {"5720000000", "H", Importes::Redondea(nCompra + nIvaCompra)}}};
    a << TAsientoMuestra{m, 22, "Domiciliación electricidad",
                         {{"4100000002", "D", Importes::Redondea(nLuz + nIvaLuz)}, {"5720000000", "H", Importes::Redondea(nLuz + nIvaLuz)}}};
    a << TAsientoMuestra{m, 28, "Nómina del mes",
                         {{"6400000000", "D", 2100}, {"6420000000", "D", 667.8}, {"4760000000", "H", 801.15},
                          {"4751000000", "H", kRetNomina}, {"4650000000", "H", 1714.65}}, std::nullopt, true};
    a << TAsientoMuestra{m, 28, "Pago nómina", {{"4650000000", "D", 1714.65}, {"5720000000", "H", 1714.65}}};
    a << TAsientoMuestra{m, 28, "Comisión mantenimiento cuenta", {{"6260000000", "D", 12.5}, {"5720000000", "H", 12.5}}};
}

// The office computer, bought from the supplier and paid by bank the same day.
void ordenador(QList<TAsientoMuestra>& a)
{
    a << TAsientoMuestra{2, 14, QString(), {}, TFacturaMuestra{false, QStringLiteral("SL-%1-0140"), "4000000002", "2170000000", 1150}};
    a << TAsientoMuestra{2, 14, "Pago del ordenador para la oficina", {{"4000000002", "D", 1391.5}, {"5720000000", "H", 1391.5}}};
}

const char* const kFraCompra[] = {"PI-0012", "SL-2207", "PI-0031"};
const char* const kProveedor[] = {"4000000001", "4000000002", "4000000001"};
const char* const kCliente[] = {"4300000001", "4300000002", "4300000003"};

// The year before, whole: the partners' capital, twelve months, one
// computer, the social security paid each month, and each quarter the VAT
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
        if (m == 2)
            ordenador(a);
        nIvaSop += 178.5 + Importes::Redondea(aCompra[m - 1] * 0.21) + Importes::Redondea(aLuz[m - 1] * 0.21) + (m == 2 ? 241.5 : 0);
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
        if (m == 2)
            ordenador(a);
    }
    return a;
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
    for (const TAsientoMuestra& oMuestra : std::as_const(aAsientos)) {
        const QDate dFecha(nAnio, oMuestra.nMes, oMuestra.nDia);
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
                                     .cDocum = f.cDocum.contains(QStringLiteral("%1")) ? f.cDocum.arg(nAnio) : f.cDocum,
                                     .nSujeto = nSujeto,
                                     .cCtaSujeto = cCta,
                                     .nCodIva = f.lEmitida ? 21 : 1,
                                     .nBase = f.nBase,
                                     .cCuenta = QString::fromLatin1(f.cCuenta),
                                     .nRetPor = f.nRetPor,
                                     .lRecargo = false,
                                     .lCaja = false};
            if (GrabaFacturaDePrueba(o, cMotivo) == 0)
                return false;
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
            // The bank's January and February lines reconciled at the end of February, and
            // the rent and payroll entries coloured, as a user marks them.
            if (lOk)
                lOk = MarcasBanco(nPeriodo);
            if (lOk)
                lOk = NotasMuestra(nPeriodo);
            // The bank of the sample on the account the entries use, its posting
            // rules, and April's statement following the bank's balance after March.
            if (lOk)
                lOk = bancos::CreaEjemploBancos(QStringLiteral("5720000000"), cRazon);
            if (lOk) {
                double nDebe = 0, nHaber = 0;
                OSRV->GetSaldoCuenta(QStringLiteral("5720000000"), nPeriodo, 12, &nDebe, &nHaber);
                cExtracto = bancos::ExtractoEjemplo(Importes::Centimos(nDebe - nHaber), nPeriodo, 4);
            }
            // The portfolio: invoices with bills in several states and two remittances.
            if (lOk)
                lOk = CarteraDePrueba(nPeriodo, &cRazon);
            // Invoices with withholding, surcharge and cash-basis payments, and a
            // withholding typed by hand: what the VAT books and "Retenciones" show.
            if (lOk)
                lOk = FacturasDePrueba(nPeriodo, &cRazon);
            // The SII states of a first-quarter sending.
            if (lOk)
                lOk = SiiMuestra(nPeriodo, cRazon);
            // The fixed assets with their schedules.
            if (lOk)
                lOk = ActivosDePrueba(nPeriodo, &cRazon);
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
    QSaveFile oExtracto(OSRV->cRootDir() + bancos::FicheroExtractoEjemplo());
    if (oExtracto.open(QIODevice::WriteOnly)) {
        oExtracto.write(cExtracto);
        oExtracto.commit();
    }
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
