// The bulk posting path (TGrabacionMasiva): a million journal lines saved
// as entries through TAsientoContable inside one batch, with Saldos kept by
// the trigger or added up once at the end; and the other product's journal
// of the same size imported whole by TImportContaPlus. Each measure starts
// from its own empty company with the accounts, and checks afterwards that
// Saldos equals a fresh sum of the lines.
//
//   TABULON_BENCH_LINEAS=100000 ./build-bench/bench/bench_posteo   # a quick run
#include "import/core/TImportContaPlus.h"
#include "journal/TAsientoContable.h"
#include "services/Importes.h"
#include "services/TGrabacionMasiva.h"
#include "services/TMyDataSource.h"
#include "services/TemplateDb.h"
#include "tests/support/DbfEscritor.h"
#include "bench/LibrosBench.h"
#include "bench/BenchMain.h"
#include <QElapsedTimer>
#include <memory>

namespace {

constexpr int kClientes = 1000;
constexpr int kVentas = 100;

int lineas()
{
    const int n = qEnvironmentVariableIntValue("TABULON_BENCH_LINEAS");
    return n > 0 ? n - n % 4 : 1000000;
}

QString cliente(int n) { return QStringLiteral("430%1").arg(1 + n % kClientes, 7, 10, QLatin1Char('0')); }
QString venta(int n) { return QStringLiteral("700%1").arg(1 + n % kVentas, 7, 10, QLatin1Char('0')); }
const QString kBancoPosteo = QStringLiteral("5720000001");

// A company of 2024 with the accounts the entries use, and nothing posted.
struct Empresa {
    QTemporaryDir oDir;
    QString cError;
    Empresa()
    {
        delete OSRV;
        OSRV = nullptr;
        cError = AbreEmpresaBench(oDir, [](vsql::Database& oDb) {
            oDb.run("INSERT INTO Config (Nombre, Periodo, Version, TipPyG, TipBalSit, FecRangoIni, FecRangoFin) "
                    "VALUES ('Posteo masivo', 2024, ?, 3, 3, '2024-01-01', '2024-12-31')",
                    {TemplateDb::DbVersion});
            vsql::Statement st = oDb.prepare("INSERT OR IGNORE INTO Cuentas (Codigo, Nombre, Tipo) VALUES (?, ?, ?)");
            auto cuenta = [&](const QString& c, const QString& cNombre, const char* cTipo) {
                st.reset();
                st.bindAll({c, cNombre, QString::fromLatin1(cTipo)});
                st.run();
            };
            cuenta(kBancoPosteo, QStringLiteral("Banco"), "D");
            for (int i = 0; i < kClientes; ++i)
                cuenta(cliente(i), QStringLiteral("Cliente %1").arg(i), "D");
            for (int i = 0; i < kVentas; ++i)
                cuenta(venta(i), QStringLiteral("Ventas %1").arg(i), "H");
        });
    }
    ~Empresa()
    {
        delete OSRV;
        OSRV = nullptr;
    }
};

// Entry n: a sale to a customer and its collection through the bank.
struct Asiento {
    QDate dFecha;
    QString aCuenta[4];
    qint64 nImporte;
};
Asiento asiento(int n, int nTotal)
{
    const qint64 nImp = 1000 + (n * 7919LL) % 900000;
    return {QDate(2024, 1, 1).addDays(int(n * 365LL / nTotal)), {cliente(n), venta(n), kBancoPosteo, cliente(n)}, nImp};
}

// Rows of Saldos that differ from a fresh sum of the lines (both ways).
qint64 diferenciasSaldos()
{
    const QString cFresco = QStringLiteral(
        "SELECT Cuenta, CAST(substr(Fecha, 1, 4) AS INTEGER), CAST(substr(Fecha, 6, 2) AS INTEGER) AS m, Diario, "
        "sum(CASE WHEN Tipo = 'D' THEN CAST(round(Importe * 100) AS INTEGER) ELSE 0 END), "
        "sum(CASE WHEN Tipo = 'D' THEN 0 ELSE CAST(round(Importe * 100) AS INTEGER) END) "
        "FROM Apuntes GROUP BY Cuenta, 2, m, Diario");
    const QString cSaldos = QStringLiteral(
        "SELECT Cuenta, Periodo, Mes, Diario, CAST(round(Debe * 100) AS INTEGER), CAST(round(Haber * 100) AS INTEGER) FROM Saldos");
    TMyDataSource* oDs = OSRV->GetDSEmpresa();
    return oDs->scalar(QStringLiteral("SELECT count(*) FROM (") + cFresco + QStringLiteral(" EXCEPT ") + cSaldos +
                       QStringLiteral(")")).toLongLong() +
           oDs->scalar(QStringLiteral("SELECT count(*) FROM (") + cSaldos + QStringLiteral(" EXCEPT ") + cFresco +
                       QStringLiteral(")")).toLongLong();
}

void BM_PosteoLote(benchmark::State& state)
{
    const int nLineas = lineas();
    const int nAsientos = nLineas / 4;
    const auto nModo = state.range(0) ? TGrabacionMasiva::Saldos::Regenera : TGrabacionMasiva::Saldos::Disparador;
    for (auto _ : state) {
        state.PauseTiming();
        auto oEmp = std::make_unique<Empresa>();
        if (!ready(state, oEmp->cError))
            return;
        state.ResumeTiming();
        TGrabacionMasiva oLote(*OSRV->GetDSEmpresa(), nLineas, nModo);
        TAsientoContable oAsi;
        for (int n = 0; n < nAsientos; ++n) {
            const Asiento a = asiento(n, nAsientos);
            oAsi.Init();
            oAsi.cDiario = QStringLiteral("1");
            oAsi.dFecha = a.dFecha;
            const double nImp = Importes::DeCentimos(a.nImporte);
            oAsi.AddApunte(a.aCuenta[0], QStringLiteral("Factura de venta"), QStringLiteral("D"), nImp);
            oAsi.AddApunte(a.aCuenta[1], QStringLiteral("Factura de venta"), QStringLiteral("H"), nImp);
            oAsi.AddApunte(a.aCuenta[2], QStringLiteral("Cobro de la factura"), QStringLiteral("D"), nImp);
            oAsi.AddApunte(a.aCuenta[3], QStringLiteral("Cobro de la factura"), QStringLiteral("H"), nImp);
            oLote.EmpiezaUnidad();
            const bool lOk = oAsi.GrabaAsiento(false);
            oLote.TerminaUnidad(lOk);
            if (!lOk) {
                state.SkipWithError(oAsi.cError.toStdString().c_str());
                return;
            }
        }
        QElapsedTimer oReloj;
        oReloj.start();
        if (!oLote.Confirma()) {
            state.SkipWithError(oLote.cError.toStdString().c_str());
            return;
        }
        state.PauseTiming();
        // What the confirmation took of it (counters, Saldos, commit).
        state.counters["confirma_s"] = double(oReloj.nsecsElapsed()) / 1e9;
        const qint64 nDif = diferenciasSaldos();
        const qint64 nGrabadas = OSRV->GetDSEmpresa()->scalar(QStringLiteral("SELECT count(*) FROM Apuntes")).toLongLong();
        // The file beside the batch's page cache: a file larger than the
        // cache means pages written, and encrypted, more than once.
        state.counters["MiB"] = double(OSRV->GetDSEmpresa()->scalar(QStringLiteral("PRAGMA page_count")).toLongLong() *
                                       OSRV->GetDSEmpresa()->scalar(QStringLiteral("PRAGMA page_size")).toLongLong()) /
                                (1 << 20);
        if (nDif != 0 || nGrabadas != nLineas)
            state.SkipWithError(QStringLiteral("%1 líneas, %2 filas de Saldos distintas").arg(nGrabadas).arg(nDif).toStdString().c_str());
        oEmp.reset();
        state.ResumeTiming();
    }
    state.counters["lineas/s"] = benchmark::Counter(double(nLineas), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PosteoLote)->ArgName("regenera")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The other product's journal of the same lines (CP850, its sub-accounts
// beside it), checked and imported whole as the dialog does.
void BM_ImportarDiario(benchmark::State& state)
{
    const int nLineas = lineas();
    const int nAsientos = nLineas / 4;
    for (auto _ : state) {
        state.PauseTiming();
        auto oEmp = std::make_unique<Empresa>();
        if (!ready(state, oEmp->cError))
            return;
        TDbfEscritor oDia = DiarioContaPlus();
        for (int n = 0; n < nAsientos; ++n) {
            const Asiento a = asiento(n, nAsientos);
            const double nImp = Importes::DeCentimos(a.nImporte);
            // In the other product's order (entry, then text) the collection
            // comes first and balances alone: each entry is cut in two.
            const int nAsien = n + 1;
            for (int i = 0; i < 4; ++i)
                oDia.Fila({nAsien, a.dFecha, a.aCuenta[i], QString(), 0,
                           i < 2 ? QStringLiteral("Factura de venta") : QStringLiteral("Cobro de la factura"), 0, 0, 0, 0,
                           0, QString(), QString(), i % 2 ? 0.0 : nImp, i % 2 ? nImp : 0.0, 0});
        }
        const QString cDiario = oEmp->oDir.filePath("Diario.dbf");
        oDia.Guarda(cDiario);
        TDbfEscritor oSub = SubctaContaPlus();
        oSub.Fila({kBancoPosteo, "BANCO"});
        oSub.Guarda(oEmp->oDir.filePath("Subcta.dbf"));
        auto oImp = std::make_unique<TImportContaPlus>(cDiario);
        oImp->nFPagoContado = QStringLiteral("1: Contado");
        oImp->nDiario = QStringLiteral("1");
        oImp->lCheckBlanco = false;
        state.ResumeTiming();
        const bool lCheck = oImp->CheckValid();
        const bool lOk = lCheck && oImp->Importar();
        state.PauseTiming();
        if (!lOk || oImp->nImport != nAsientos * 2) {
            state.SkipWithError((QStringLiteral("%1 importados: ").arg(oImp->nImport) + oImp->aErrors.mid(0, 3).join(" | "))
                                    .toStdString().c_str());
            return;
        }
        const qint64 nDif = diferenciasSaldos();
        if (nDif != 0)
            state.SkipWithError(QStringLiteral("%1 filas de Saldos distintas").arg(nDif).toStdString().c_str());
        oImp->oIvaConv.clear();
        oImp.reset();
        oEmp.reset();
        state.ResumeTiming();
    }
    state.counters["lineas/s"] = benchmark::Counter(double(nLineas), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ImportarDiario)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return CorreBenchmarks(argc, argv);
}
