// The other product's journal checked before it is imported: 300,000 lines in
// 100,000 issued invoices (customer, income and VAT lines) over 100 customers,
// written as a dBase table in CP850 with its sub-account table beside it. The
// company already has the accounts, so the pass measures reading, ordering,
// cutting into entries and checking them, not creating accounts.
#include "import/core/TImportContaPlus.h"
#include "services/TemplateDb.h"
#include "tests/support/DbfEscritor.h"
#include "bench/LibrosBench.h"
#include "services/Importes.h"
#include <benchmark/benchmark.h>
#include "bench/BenchMain.h"
#include "components/TExcel.h"
#include "platform/xlsx/VlmXlsx.h"
#include <QCoreApplication>
#include <xlsxwriter.h>

namespace {

constexpr int kEntries = 100000;
constexpr int kClientes = 100;

struct Origen {
    QTemporaryDir oDir;
    QString cError;
    QString cDiario;

    Origen()
    {
        cError = AbreEmpresaBench(oDir, [](vsql::Database& oDb) {
            oDb.run("INSERT INTO Config (Nombre, Periodo, Version, TipPyG, TipBalSit, FecRangoIni, FecRangoFin) "
                    "VALUES ('Importación', 2024, ?, 3, 3, '2024-01-01', '2024-12-31')",
                    {TemplateDb::DbVersion});
            vsql::Statement st = oDb.prepare("INSERT OR IGNORE INTO Cuentas (Codigo, Nombre, Tipo) VALUES (?, ?, 'D')");
            for (int i = 1; i <= kClientes; ++i) {
                st.reset();
                st.bindAll({QStringLiteral("430%1").arg(i, 7, 10, QLatin1Char('0')), QStringLiteral("Cliente %1").arg(i)});
                st.run();
            }
            st.reset();
            st.bindAll({QStringLiteral("7000000001"), QStringLiteral("Ventas")});
            st.run();
        });
        if (!cError.isEmpty())
            return;
        OSRV->ContaPlus().insert(QStringLiteral("Conversion"), QStringLiteral("21,21.00, 0.00,0,4770002100"));

        TDbfEscritor oDia = DiarioContaPlus();
        for (int n = 1; n <= kEntries; ++n) {
            const QDate d = QDate(2024, 1, 1).addDays(n % 365);
            const QString cCli = QStringLiteral("430%1").arg(1 + n % kClientes, 5, 10, QLatin1Char('0'));
            const QString cTexto = QStringLiteral("Factura Nº %1").arg(n);
            const QString cDoc = QStringLiteral("F-%1").arg(n);
            const double nBase = 100 + n % 900;
            const double nIva = Importes::Redondea(nBase * 21 / 100.0);
            oDia.Fila({n, d, cCli, QString(), 0, cTexto, 0, n, 0, 0, 0, cDoc, QString(), nBase + nIva, 0, 0});
            oDia.Fila({n, d, QStringLiteral("7000001"), QString(), 0, cTexto, 0, n, 0, 0, 0, cDoc, QString(), 0, nBase, 0});
            oDia.Fila({n, d, QStringLiteral("4770002100"), QString(), 0, cTexto, 0, n, 0, 21, 0, cDoc, QString(), 0, nIva,
                       nBase});
        }
        cDiario = oDir.filePath("Diario.dbf");
        oDia.Guarda(cDiario);
        TDbfEscritor oSub = SubctaContaPlus();
        oSub.Fila({"7000001", "VENTAS"});
        oSub.Guarda(oDir.filePath("Subcta.dbf"));
    }
    ~Origen()
    {
        delete OSRV;
        OSRV = nullptr;
    }
};

Origen& origen()
{
    static Origen o;
    return o;
}

void BM_AbrirDiario(benchmark::State& state)
{
    Origen& o = origen();
    if (!ready(state, o.cError))
        return;
    for (auto _ : state) {
        TImportContaPlus oImp(o.cDiario);
        if (oImp.IsError())
            state.SkipWithError(oImp.aErrors.join(" ").toStdString().c_str());
        oImp.oIvaConv.clear();  // nothing to keep
    }
    state.counters["lineas"] = kEntries * 3;
}
BENCHMARK(BM_AbrirDiario)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ComprobarDiario(benchmark::State& state)
{
    Origen& o = origen();
    if (!ready(state, o.cError))
        return;
    TImportContaPlus oImp(o.cDiario);
    for (auto _ : state) {
        oImp.CheckValid();
        if (oImp.nApuntes != kEntries || oImp.nErrors != 0)
            state.SkipWithError((QStringLiteral("%1 asientos válidos: ").arg(oImp.nApuntes) +
                                 oImp.aErrors.mid(0, 3).join(" | ")).toStdString().c_str());
    }
    state.counters["lineas/s"] = benchmark::Counter(double(kEntries) * 3, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ComprobarDiario)->Unit(benchmark::kMillisecond)->Iterations(3);

// A sheet of 100,000 rows as a sums-and-balances or journal sheet comes:
// account, name (a few hundred distinct, so shared strings), date, debit and
// credit, written once by libxlsxwriter.
constexpr int kFilasHoja = 100000;

struct Hoja {
    QTemporaryDir oDir;
    QString cFichero;
    Hoja() : cFichero(oDir.filePath(QStringLiteral("Hoja.xlsx")))
    {
        lxw_workbook_options oOpc{};
        oOpc.constant_memory = LXW_TRUE;
        const QByteArray cRuta = cFichero.toUtf8();
        lxw_workbook* pLibro = workbook_new_opt(cRuta.constData(), &oOpc);
        lxw_worksheet* pHoja = workbook_add_worksheet(pLibro, "Diario");
        lxw_format* pFecha = workbook_add_format(pLibro);
        format_set_num_format(pFecha, "dd/mm/yyyy");
        const char* aCab[] = {"CUENTA", "NOMBRE", "FECHA", "DEBE", "HABER"};
        for (int c = 0; c < 5; ++c)
            worksheet_write_string(pHoja, 0, lxw_col_t(c), aCab[c], nullptr);
        for (int f = 1; f <= kFilasHoja; ++f) {
            const int n = f % 400;
            worksheet_write_string(pHoja, lxw_row_t(f), 0, QStringLiteral("430%1").arg(n, 7, 10, QLatin1Char('0')).toUtf8().constData(),
                                   nullptr);
            worksheet_write_string(pHoja, lxw_row_t(f), 1, QStringLiteral("CLIENTE NÚMERO %1").arg(n).toUtf8().constData(), nullptr);
            lxw_datetime d{2024, 1 + f % 12, 1 + f % 28, 0, 0, 0};
            worksheet_write_datetime(pHoja, lxw_row_t(f), 2, &d, pFecha);
            worksheet_write_number(pHoja, lxw_row_t(f), 3, f % 2 ? (f % 9973) / 100.0 + 1 : 0, nullptr);
            worksheet_write_number(pHoja, lxw_row_t(f), 4, f % 2 ? 0 : (f % 7919) / 100.0 + 1, nullptr);
        }
        workbook_close(pLibro);
    }
};

// The reader alone (what the balance import reads) and the workbook model
// TExcel fills from it (what user processes open).
void BM_LeerHoja(benchmark::State& state)
{
    static Hoja oHoja;
    for (auto _ : state) {
        if (state.range(0) == 0) {
            VlmXlsx::TLibro oLibro;
            QString cError;
            if (!VlmXlsx::Lee(oHoja.cFichero, oLibro, &cError) || oLibro.aHojas.size() != 1 ||
                oLibro.aHojas.first().nUltimaFila != kFilasHoja + 1 ||
                oLibro.aHojas.first().Valor(kFilasHoja + 1, 3).typeId() != QMetaType::QDate) {
                state.SkipWithError(("hoja mal leída: " + cError).toStdString().c_str());
                return;
            }
        } else {
            TExcel oX;
            oX.New();
            if (!oX.Open(oHoja.cFichero) || oX.GetAll().size() != kFilasHoja + 1) {
                state.SkipWithError(("hoja mal abierta: " + oX.cError).toStdString().c_str());
                return;
            }
        }
    }
    state.counters["filas/s"] = benchmark::Counter(double(kFilasHoja), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_LeerHoja)->ArgName("texcel")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return CorreBenchmarks(argc, argv);
}
