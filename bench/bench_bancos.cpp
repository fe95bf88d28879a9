// Bank statement import speed: a generated Norma 43 statement of 100,000
// movements (each with a complementary-concept record) read and checked
// whole, then every movement matched against 200 posting rules; and a
// camt.053 statement of 100,000 entries read as a stream.

#include "banks/core/LectorBancos.h"
#include "banks/core/ReglasBancos.h"

#include <benchmark/benchmark.h>

namespace {

const int kMovimientos = 100000;
const int kReglas = 200;

QByteArray numero(qint64 n, int nAncho) { return QByteArray::number(n).rightJustified(nAncho, '0'); }

// One account: header, the movements with a type-23 line each, the end record.
QByteArray extracto()
{
    const QByteArray cCuenta = "0123456789";
    QByteArray d;
    d.reserve(kMovimientos * 2 * 82 + 400);
    d += "11" "2100" "0001" + cCuenta + "240101" "241231" "2" + numero(100000000, 14) + "978" "3"
         + QByteArray("EMPRESA DE PRUEBA SL").leftJustified(26, ' ') + "   \r\n";
    qint64 nSaldo = 100000000, nDebe = 0, nHaber = 0;
    int nNumDebe = 0, nNumHaber = 0;
    static const char* aTextos[] = {"RECIBO LUZ", "TRANSFERENCIA CLIENTE", "COMISION MANTENIMIENTO", "NOMINA", "RECIBO AGUA",
                                    "TARJETA COMPRA", "SEGURO LOCAL", "CUOTA ASOCIACION"};
    for (int i = 0; i < kMovimientos; ++i) {
        const bool lCargo = i % 3 != 0;
        const qint64 n = 1000 + (i * 7919) % 250000;
        const QByteArray cFecha = "24" + numero(1 + i % 12, 2) + numero(1 + i % 28, 2);
        d += "22" "    " "0001" + cFecha + cFecha + numero(1 + i % 17, 2) + numero(i % 40, 3) + (lCargo ? "1" : "2")
             + numero(n, 14) + numero(i, 10) + numero(i * 3, 12) + QByteArray("REF").append(QByteArray::number(i)).leftJustified(16, ' ')
             + "\r\n";
        d += "2301" + QByteArray(aTextos[i % 8]).append(" ").append(QByteArray::number(i)).leftJustified(38, ' ')
             + QByteArray("FACTURA ").append(QByteArray::number(i)).leftJustified(38, ' ') + "\r\n";
        if (lCargo) {
            nSaldo -= n;
            nDebe += n;
            ++nNumDebe;
        } else {
            nSaldo += n;
            nHaber += n;
            ++nNumHaber;
        }
    }
    d += "33" "2100" "0001" + cCuenta + numero(nNumDebe, 5) + numero(nDebe, 14) + numero(nNumHaber, 5) + numero(nHaber, 14)
         + (nSaldo < 0 ? "1" : "2") + numero(qAbs(nSaldo), 14) + "978" "    \r\n";
    return d;
}

// Rules over the concepts and texts a statement brings, highest priority first.
QList<TReglaBanco> reglas()
{
    static const char* aTextos[] = {"luz", "cliente", "comision", "nomina", "agua", "tarjeta", "seguro", "cuota", "alquiler", "gasoil"};
    QList<TReglaBanco> a;
    for (int i = 0; i < kReglas; ++i) {
        TCiHash h;
        h.insert(QStringLiteral("Alias"), QStringLiteral("R%1").arg(i));
        h.insert(QStringLiteral("Prioridad"), kReglas - i);
        h.insert(QStringLiteral("CptoComun"), QStringLiteral("%1").arg(1 + i % 17, 2, 10, QLatin1Char('0')));
        h.insert(QStringLiteral("Operacion"), QString::number(1 + i % 3));
        h.insert(QStringLiteral("Comentario1Op"), QStringLiteral("4"));
        h.insert(QStringLiteral("Comentario1"), QString::fromLatin1(aTextos[i % 10]) + QStringLiteral(" %1").arg(i));
        if (i % 4 == 0) {
            h.insert(QStringLiteral("ImporteOp"), QStringLiteral("2"));
            h.insert(QStringLiteral("Importe"), QStringLiteral("100.00"));
        }
        a.append(TReglaBanco::DeRegistro(h));
    }
    return a;
}

void BM_LeeNorma43(benchmark::State& state)
{
    const QByteArray d = extracto();
    for (auto _ : state) {
        QList<TCuentaExtracto> a;
        QString cError;
        if (!bancos::LeeNorma43(d, 2024, a, cError) || a.value(0).aMov.size() != kMovimientos)
            state.SkipWithError(cError.toStdString().c_str());
        benchmark::DoNotOptimize(a);
    }
    state.SetItemsProcessed(state.iterations() * kMovimientos);
}
BENCHMARK(BM_LeeNorma43)->Unit(benchmark::kMillisecond);

// The same number of entries as camt.053, each with its remittance text.
QByteArray extractoCamt()
{
    QByteArray d;
    d.reserve(qsizetype(kMovimientos) * 330 + 1000);
    d += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\">"
         "<BkToCstmrStmt><GrpHdr><MsgId>M</MsgId><CreDtTm>2025-01-01T08:00:00</CreDtTm></GrpHdr><Stmt><Id>S</Id>"
         "<CreDtTm>2025-01-01T08:00:00</CreDtTm><Acct><Id><IBAN>ES9121000001010123456789</IBAN></Id></Acct>"
         "<Bal><Tp><CdOrPrtry><Cd>OPBD</Cd></CdOrPrtry></Tp><Amt Ccy=\"EUR\">1000000.00</Amt><CdtDbtInd>CRDT</CdtDbtInd>"
         "<Dt><Dt>2024-01-01</Dt></Dt></Bal>\n";
    for (int i = 0; i < kMovimientos; ++i) {
        const qint64 n = 1000 + (i * 7919) % 250000;
        d += "<Ntry><NtryRef>R" + QByteArray::number(i) + "</NtryRef><Amt Ccy=\"EUR\">" + QByteArray::number(n / 100) + "."
             + numero(n % 100, 2) + "</Amt><CdtDbtInd>" + (i % 3 ? "DBIT" : "CRDT") + "</CdtDbtInd><Sts>BOOK</Sts><BookgDt><Dt>2024-"
             + numero(1 + i % 12, 2) + "-" + numero(1 + i % 28, 2) + "</Dt></BookgDt><BkTxCd><Prtry><Cd>TRF</Cd><Issr>B</Issr>"
             "</Prtry></BkTxCd><NtryDtls><TxDtls><RmtInf><Ustrd>FACTURA " + QByteArray::number(i)
             + " DEL CLIENTE</Ustrd></RmtInf></TxDtls></NtryDtls><AddtlNtryInf>TRANSFERENCIA " + QByteArray::number(i)
             + "</AddtlNtryInf></Ntry>\n";
    }
    d += "</Stmt></BkToCstmrStmt></Document>\n";
    return d;
}

void BM_LeeCamt053(benchmark::State& state)
{
    const QByteArray d = extractoCamt();
    for (auto _ : state) {
        QList<TCuentaExtracto> a;
        QString cError;
        if (!bancos::LeeCamt053(d, a, cError) || a.value(0).aMov.size() != kMovimientos)
            state.SkipWithError(cError.toStdString().c_str());
        benchmark::DoNotOptimize(a);
    }
    state.SetItemsProcessed(state.iterations() * kMovimientos);
    state.counters["MB"] = double(d.size()) / (1 << 20);
}
BENCHMARK(BM_LeeCamt053)->Unit(benchmark::kMillisecond);

void BM_FiltroAuto(benchmark::State& state)
{
    QList<TCuentaExtracto> a;
    QString cError;
    bancos::LeeNorma43(extracto(), 2024, a, cError);
    const QList<TReglaBanco> aReglas = reglas();
    for (auto _ : state) {
        int nConRegla = 0;
        for (const TMovBanco& m : a.value(0).aMov)
            nConRegla += bancos::FiltroAuto(m, aReglas) >= 0;
        benchmark::DoNotOptimize(nConRegla);
    }
    state.SetItemsProcessed(state.iterations() * kMovimientos);
}
BENCHMARK(BM_FiltroAuto)->Unit(benchmark::kMillisecond);

// The whole of it, as the import page does it: read, check, match.
void BM_LeeYFiltra(benchmark::State& state)
{
    const QByteArray d = extracto();
    for (auto _ : state) {
        QList<TCuentaExtracto> a;
        QString cError;
        bancos::LeeNorma43(d, 2024, a, cError);
        const QList<TReglaBanco> aReglas = reglas();
        int nConRegla = 0;
        for (const TMovBanco& m : a.value(0).aMov)
            nConRegla += bancos::FiltroAuto(m, aReglas) >= 0;
        benchmark::DoNotOptimize(nConRegla);
    }
    state.SetItemsProcessed(state.iterations() * kMovimientos);
}
BENCHMARK(BM_LeeYFiltra)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
