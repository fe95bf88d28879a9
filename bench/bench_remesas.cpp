// A collection remittance of 1,000 bills sent and expired in a company of
// 1,000,000 journal lines: each step is one transaction in which every
// bill goes through its state operation (validation, the portfolio
// accounts, a two-line entry through TAsientoContable, the log row and
// the line's state). Bills carry a sub-account per customer, so sending
// also creates 1,000 portfolio accounts; expiry collects every bill into
// the bank.
#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include "platform/sql/SqlDatabase.h"
#include "portfolio/TRemesa.h"
#include "services/DbKey.h"
#include "services/TMyDataSource.h"
#include "services/TSqliteContaServicios.h"
#include "services/TemplateDb.h"
#include <cstdio>

namespace {

constexpr int kLineasPrevias = 1000000;
constexpr int kCuentas = 2000;
constexpr int kEfectos = 1000;

QString cuenta(int n)
{
    return QStringLiteral("%1").arg(4000000000LL + n * 100LL, 10, 10, QLatin1Char('0'));
}

QString cliente(int n)
{
    return QStringLiteral("%1").arg(4300000001LL + n, 10, 10, QLatin1Char('0'));
}

struct Empresa {
    QTemporaryDir oDir;
    QString cError;
    qint64 nRemesa = 1;

    Empresa()
    {
        QDir().mkpath(oDir.filePath(QStringLiteral("Data")));
        const QString cPath = oDir.filePath(QStringLiteral("Data/Empresa.db"));
        if (!TemplateDb::create(cPath, DbKey::value(), &cError))
            return;
        {
            vsql::Database oDb;
            oDb.open(cPath, DbKey::value());
            vsql::Transaction oTx(oDb);
            for (const QString& cTabla : TemplateDb::masterOnlyTables())
                oDb.run(QStringLiteral("DROP TABLE IF EXISTS \"%1\"").arg(cTabla));
            oDb.run(QStringLiteral("INSERT INTO Config (Nombre, Periodo, Version, TipPyG, TipBalSit, FecRangoIni, FecRangoFin,"
                                   " AsientoID, DiarioEfeComCob, DiarioEfeComPag, CarteraConDetalle) VALUES ('Banco de pruebas', "
                                   "2024, ?, 3, 3, '2024-01-01', '2024-12-31', ?, '4', '5', 1)"),
                    {TemplateDb::DbVersion, kLineasPrevias / 4 + kEfectos});
            vsql::Statement stC = oDb.prepare(QStringLiteral("INSERT OR IGNORE INTO Cuentas (Codigo, Nombre, Tipo) VALUES (?, ?, 'D')"));
            for (int i = 0; i < kCuentas; ++i) {
                stC.bind(1, cuenta(i));
                stC.bind(2, QStringLiteral("Cuenta %1").arg(i));
                stC.run();
                stC.reset();
            }
            for (int i = 0; i < kEfectos; ++i) {
                stC.bind(1, cliente(i));
                stC.bind(2, QStringLiteral("Cliente %1").arg(i));
                stC.run();
                stC.reset();
            }
            oDb.run(QStringLiteral("INSERT OR IGNORE INTO Cuentas (Codigo, Nombre, Tipo) VALUES ('5720000001', 'Banco', 'D')"));
            oDb.run(QStringLiteral("INSERT INTO Bancos (Codigo, Nombre, CtaConta) VALUES (1, 'Banco', '5720000001')"));
            QRandomGenerator rng(7);
            vsql::Statement st = oDb.prepare(QStringLiteral(
                "INSERT INTO Apuntes (Asiento, Diario, Fecha, Cuenta, Concepto, Tipo, Importe, Username) "
                "VALUES (?, '1', ?, ?, 'Generado', ?, ?, 'BENCH')"));
            for (int i = 0; i < kLineasPrevias; ++i) {
                st.bind(1, i / 4 + 1);
                st.bind(2, QDate(2024, 1, 1).addDays(rng.bounded(366)));
                st.bind(3, cuenta(rng.bounded(kCuentas)));
                st.bind(4, (i % 2) ? QStringLiteral("H") : QStringLiteral("D"));
                st.bind(5, rng.bounded(1, 10000000) / 100.0);
                st.run();
                st.reset();
            }
            // 1,000 invoices' bills, one per customer, ready for the bank (state 1).
            oDb.run(QStringLiteral("INSERT INTO Remesas (RemesaID, Operacion, Fecha, BancoID) VALUES (1, 1, '2024-04-01', 1)"));
            vsql::Statement stE = oDb.prepare(QStringLiteral(
                "INSERT INTO Apuntes (Asiento, Diario, Fecha, Cuenta, Concepto, Tipo, Importe, FPagoID, FecVencim, EstadoID, "
                "RemesaID, Username) VALUES (?, '1', '2024-03-01', ?, ?, ?, ?, ?, '2024-04-20', ?, ?, 'BENCH')"));
            for (int i = 0; i < kEfectos; ++i) {
                const qint64 nAsi = kLineasPrevias / 4 + i + 1;
                const double nImp = rng.bounded(100, 500000) / 100.0;
                stE.bind(1, nAsi);
                stE.bind(2, cliente(i));
                stE.bind(3, QStringLiteral("Fra. %1").arg(i + 1));
                stE.bind(4, QStringLiteral("D"));
                stE.bind(5, nImp);
                stE.bind(6, 7);
                stE.bind(7, 1);
                stE.bind(8, 1);
                stE.run();
                stE.reset();
                stE.bind(1, nAsi);
                stE.bind(2, QStringLiteral("7000000000"));
                stE.bind(3, QStringLiteral("Fra. %1").arg(i + 1));
                stE.bind(4, QStringLiteral("H"));
                stE.bind(5, nImp);
                stE.bind(6, QVariant());
                stE.bind(7, 0);
                stE.bind(8, QVariant());
                stE.run();
                stE.reset();
            }
            oTx.commit();
        }
        OSRV = new TSqliteContaServicios(QStringList{QStringLiteral("bench"), QStringLiteral("/D"), oDir.path() + QLatin1Char('/')});
        OSRV->lShowErrors = OSRV->lShowWarnings = OSRV->lShowInfo = false;
        if (!OSRV->Conectar() || !OSRV->AbrirConexionEmpresa(QStringLiteral("Empresa.db")))
            cError = QStringLiteral("No se pudo abrir la empresa: ") + OSRV->cErrorMsg;
    }
    ~Empresa()
    {
        delete OSRV;
        OSRV = nullptr;
    }
};

Empresa& empresa()
{
    static Empresa o;
    return o;
}

// Sending and then expiring: each one step on the same 1,000 bills.
void BM_RemesaPaso(benchmark::State& state, bool lVencer)
{
    if (!empresa().cError.isEmpty()) {
        state.SkipWithError(empresa().cError.toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        TRemesa oRem(empresa().nRemesa);
        if (oRem.GetEfectos()->rowCount() != kEfectos) {
            state.SkipWithError("la remesa no tiene los 1.000 efectos");
            return;
        }
        QElapsedTimer t;
        t.start();
        const bool lOk = lVencer ? oRem.VencerGestionCobro(QDate(2024, 4, 25)) : oRem.Enviar(QDate(2024, 4, 10));
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        if (!lOk) {
            state.SkipWithError(oRem.cError.toStdString().c_str());
            return;
        }
    }
    state.counters["efectos_por_s"] = benchmark::Counter(kEfectos, benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

BENCHMARK_CAPTURE(BM_RemesaPaso, enviar, false)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RemesaPaso, vencer, true)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
