// Speed of the balances and the page datasets on generated books of
// 1,000,000 journal lines over 2,000 accounts in one year: the trial balance
// and sums and balances of every account, the ledger of an account with
// 100,000 lines (time and peak memory), and the first screenful of the
// journal over the working range.
#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QDir>
#include <QProcess>
#include <cstdio>
#include <malloc.h>
#include "platform/sql/SqlDatabase.h"
#include "services/DbKey.h"
#include "services/TSqliteContaServicios.h"
#include "services/TemplateDb.h"
#include "bench/LibrosBench.h"
#include "bench/MemoriaBench.h"

namespace {

void BM_BalComprobacion(benchmark::State& state)
{
    if (!ready(state))
        return;
    int nRows = 0;
    for (auto _ : state) {
        const auto oDs = OSRV->BalComprobacion(kYear, 12, state.range(0) != 0);
        nRows = oDs ? oDs->rowCount() : -1;
        benchmark::DoNotOptimize(nRows);
    }
    state.counters["cuentas"] = nRows;
}

void BM_BalSumas(benchmark::State& state)
{
    if (!ready(state))
        return;
    int nRows = 0;
    for (auto _ : state) {
        const auto oDs = OSRV->BalSumas(kYear, 12, true, true, QString(), QString(), static_cast<int>(state.range(0)));
        nRows = oDs ? oDs->rowCount() : -1;
        benchmark::DoNotOptimize(nRows);
    }
    state.counters["filas"] = nRows;
}

void BM_BalMovPeriodo(benchmark::State& state)
{
    if (!ready(state))
        return;
    int nRows = 0;
    for (auto _ : state) {
        const auto oDs = OSRV->BalMovPeriodo(kYear, 1, 12, true, 10);
        nRows = oDs ? oDs->rowCount() : -1;
        benchmark::DoNotOptimize(nRows);
    }
    state.counters["filas"] = nRows;
}

// Bytes the allocator has handed out and not taken back.
double heapMB()
{
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

// The ledger's peak memory is measured in a process of its own that only
// opens the generated company and builds the ledger once, so that nothing
// left over from generating the books hides or inflates it. It prints
// "<ms> <peak MB above the open company> <dataset MB> <rows>".
int medirExtracto(const QString& cRoot, const QString& cPath)
{
    OSRV = new TSqliteContaServicios(QStringList{QStringLiteral("bench"), QStringLiteral("/D"), cRoot});
    OSRV->lShowErrors = false;
    if (!OSRV->AbrirConexionEmpresa(cPath))
        return 1;
    const long nRssBefore = procStatus("VmRSS:");
    const double nHeapBefore = heapMB();
    resetPeak();
    QElapsedTimer t;
    t.start();
    vsql::MemDataset oDs;
    OSRV->DatasetExtracto(oDs, kBanco, QDate(kYear, 1, 1), QDate(kYear, 12, 31));
    const double nMs = t.nsecsElapsed() / 1e6;
    std::printf("%.1f %.1f %.1f %d\n", nMs, (procStatus("VmHWM:") - nRssBefore) / 1024.0, heapMB() - nHeapBefore, oDs.rowCount());
    delete OSRV;
    OSRV = nullptr;
    return 0;
}

void BM_DatasetExtracto(benchmark::State& state)
{
    if (!ready(state))
        return;
    int nRows = 0;
    double nSaldo = 0;
    for (auto _ : state) {
        vsql::MemDataset oDs;
        OSRV->DatasetExtracto(oDs, kBanco, QDate(kYear, 1, 1), QDate(kYear, 12, 31));
        nRows = oDs.rowCount();
        nSaldo = oDs.value(nRows - 1, "SALDO").toDouble();
        benchmark::DoNotOptimize(nSaldo);
    }
    state.counters["filas"] = nRows;
    // A fresh process: the first ledger of a just opened company.
    QProcess oChild;
    oChild.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--medir-extracto"), books().oDir.path(), books().oDir.filePath("Data/Empresa.db")});
    oChild.waitForFinished(120000);
    const QList<QByteArray> a = oChild.readAllStandardOutput().trimmed().split(' ');
    if (a.size() == 4) {
        state.counters["primera_vez_ms"] = a.at(0).toDouble();
        state.counters["pico_MB"] = a.at(1).toDouble();
        state.counters["dataset_MB"] = a.at(2).toDouble();
    }
}

void BM_DiarioPrimeraPantalla(benchmark::State& state)
{
    if (!ready(state))
        return;
    int nRows = 0;
    for (auto _ : state) {
        const auto oDs = OSRV->ListadoDiarioPaginado(QDate(), QDate(), QStringLiteral("1"), 200);
        nRows = oDs ? oDs->rowCount() : -1;
        benchmark::DoNotOptimize(nRows);
    }
    state.counters["filas"] = nRows;
}

// A page far into the year costs what the first one does.
void BM_DiarioPaginaSiguiente(benchmark::State& state)
{
    if (!ready(state))
        return;
    const auto oDs = OSRV->ListadoDiarioPaginado(QDate(), QDate(), QStringLiteral("1"), 200);
    for (int i = 0; i < 2000 && oDs->canFetchMore(); ++i)
        oDs->fetchMore();
    const int nStart = oDs->rowCount();
    for (auto _ : state)
        oDs->fetchMore();
    state.counters["filas_antes"] = nStart;
}

} // namespace

BENCHMARK(BM_DatasetExtracto)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BalComprobacion)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BalSumas)->Arg(10)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BalMovPeriodo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiarioPrimeraPantalla)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiarioPaginaSiguiente)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--medir-extracto")
        return medirExtracto(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    benchmark::Initialize(&argc, argv);
    std::fprintf(stderr, "Generando 1.000.000 de apuntes...\n");
    books();
    std::fprintf(stderr, "Libros generados en %.1f s\n", books().nSecondsToBuild);
    if (books().cError.isEmpty()) {
        // How the database reads a page of the journal: by the date index,
        // sorting only within each day.
        const auto oDs = OSRV->ListadoDiarioPaginado(QDate(), QDate(), QStringLiteral("1"), 200);
        for (bool lFirst : {true, false}) {
            vsql::Statement st = OSRV->GetDSEmpresa()->vsql::Database::prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + oDs->pageSql(lFirst));
            while (st.next())
                std::fprintf(stderr, "  plan %s: %s\n", lFirst ? "primera" : "siguiente", st.value(3).toString().toUtf8().constData());
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
