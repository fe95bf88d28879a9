// Statement readers: Norma 43 and camt.053 read from hand-made files, the
// choice of the movements not yet posted, and refused files.

#include "BancosFixture.h"

#include "banks/core/EjemploBancos.h"
#include "banks/core/LectorBancos.h"
#include "platform/ui/VlmMsg.h"
#include "services/Importes.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace bancos;

namespace {

// Shorthand for the fixture statement files, read by name.
QByteArray fixture(const char* cName) { return BancosFixture::fixture(cName); }

// The fixture's records, without line ends.
QList<QByteArray> registros(const QByteArray& d)
{
    QList<QByteArray> a;
    for (QByteArray l : d.split('\n')) {
        // The CR is dropped so that files with CR LF or with LF ends give the same records.
        if (l.endsWith('\r'))
            l.chop(1);
        // Empty pieces, from a final line end or from blank lines, are dropped.
        if (!l.isEmpty())
            a << l;
    }
    return a;
}

// Positions from 1, as the booklet counts them.
QByteArray pon(QByteArray r, int nDesde, const QByteArray& cValor)
{
    // Overwrites cValor.size() bytes starting at the 1-based position nDesde, keeping the record's
    // length. For example, pon(r, 11, "9999999999") replaces bytes 11 to 20.
    r.replace(nDesde - 1, cValor.size(), cValor);
    return r;
}

using Recorder = TScopedRecordingPresenter;

// The bank's account number in the fixtures. carga asks for the movements of this account.
const QString kCuenta = QStringLiteral("0123456789");

// Runs CargaCuenta for kCuenta with file name "extracto", journal "1", bank ledger account
// 5720000001 and year 2024. A failed read returns no rows and leaves its message in the account
// argument.
QList<QVariantList> carga(const QByteArray& d, double nSaldo, QString* pError = nullptr, bool lCamt = false)
{
    QString c = kCuenta;
    auto a = CargaCuenta(lCamt, d, QStringLiteral("extracto"), c, nSaldo, QStringLiteral("1"), QStringLiteral("5720000001"), 2024);
    if (pError)
        *pError = a.isEmpty() ? c : QString();
    return a;
}

// Amount of a loaded row, read from its IMPORTE column.
double importe(const QVariantList& f) { return f.at(IMPORTE).toDouble(); }

}  // namespace

TEST(Lectores, Norma43ReadsEveryFieldByPosition)
{
    QList<TCuentaExtracto> a;
    QString cError;
    // The year 2024 gives the century for the statement's two-digit dates.
    ASSERT_TRUE(LeeNorma43(fixture("n43_basico.cmf"), 2024, a, cError)) << cError.toStdString();
    ASSERT_EQ(a.size(), 1);
    const TCuentaExtracto& c = a.first();
    EXPECT_EQ(c.cEntidad, "2100");
    EXPECT_EQ(c.cOficina, "0001");
    EXPECT_EQ(c.cCuenta, kCuenta);
    EXPECT_EQ(c.dInicial, QDate(2024, 1, 1));
    // Balances and amounts are in cents: 100000 is 1.000,00.
    EXPECT_EQ(c.nSaldoInicial, 100000);
    EXPECT_EQ(c.nSaldoFinal, 132900);
    ASSERT_EQ(c.aMov.size(), 3);
    const TMovBanco& m = c.aMov.at(0);
    EXPECT_EQ(m.dFechaOp, QDate(2024, 1, 5));
    EXPECT_EQ(m.cCptoComun, "02");
    EXPECT_EQ(m.cCptoPropio, "015");
    EXPECT_EQ(m.cEntSal, "E");
    EXPECT_EQ(m.nImporte, 50000);
    EXPECT_EQ(m.nDocum, 123);
    EXPECT_EQ(m.nRefer1, 456);
    EXPECT_EQ(m.cRefer2, "FRA 2024-001");
    // Two type-23 records: two lines in each concept, each ending in CR LF.
    EXPECT_EQ(m.cConcepto1, "TRANSFERENCIA DE CLIENTE UNO\r\nPago enero\r\n");
    EXPECT_EQ(m.cConcepto2, "FACTURA 1\r\n\r\n");
    // Blank document and references read as 0 and empty.
    EXPECT_EQ(c.aMov.at(1).nDocum, 0);
    EXPECT_EQ(c.aMov.at(1).cEntSal, "S");
    // Each movement carries the balance before it: 1000,00 + 500,00 = 1500,00 before the second
    // movement, which is a charge.
    EXPECT_EQ(c.aMov.at(1).nSdoInicial, 150000);
    EXPECT_EQ(c.aMov.at(2).dFechaVal, QDate(2024, 1, 16));
    // 1500,00 less the 121,00 charge gives 1379,00 before the third movement. The end record's
    // 1329,00 is what that third charge leaves.
    EXPECT_EQ(c.aMov.at(2).nSdoInicial, 137900);
}

TEST(Lectores, DatesTakeTheCompanysCenturyAndAmountsTheirImpliedDecimals)
{
    // Two-digit years take the century of the company's year, so 99 with 2024 gives 2099, not
    // 1999.
    EXPECT_EQ(BCOTODATE(QStringLiteral("991231"), 2024), QDate(2099, 12, 31));
    EXPECT_EQ(BCOTODATE(QStringLiteral("251231"), 2025), QDate(2025, 12, 31));
    // February 31 is invalid, and so is a date with a blank inside it.
    EXPECT_FALSE(BCOTODATE(QStringLiteral("240231"), 2024).isValid());
    EXPECT_FALSE(BCOTODATE(QStringLiteral("24 101"), 2024).isValid());
    // Amounts have two implied decimals, so 45 reads as 0,45.
    EXPECT_DOUBLE_EQ(BCOTODECIMAL(QStringLiteral("00000000000045")), 0.45);
    EXPECT_DOUBLE_EQ(BCOTODECIMAL(QStringLiteral("00000000123456")), 1234.56);
}

TEST(Lectores, OnlyTheMovementsAfterTheBooksBalanceAreTaken)
{
    const QByteArray d = fixture("n43_basico.cmf");
    struct Caso {
        double nSaldo;
        int nFilas;
        QString cBox;   // the skipped box, empty when none
        QString cError;
    };
    // The file's balance runs 1000,00, 1500,00, 1379,00, 1329,00. A books' balance equal to the
    // point before a movement loads from that movement on and reports the skipped ones. 1329,00
    // follows the last movement, so, like 7,00, it counts as no match.
    const QList<Caso> aCasos = {
        {1000.00, 3, QString(), QString()},
        {1500.00, 2, QStringLiteral("Se saltó 1 movimiento del fichero por ya estar traspasado"), QString()},
        {1379.00, 1, QStringLiteral("Se saltaron 2 movimientos del fichero por ya estar traspasados"), QString()},
        {1329.00, 0, QString(),
         QStringLiteral("Ningún saldo parcial del fichero coincide con el actual saldo del banco\r\n\r\n"
                        "Saldo inicial del extracto (antes de su primer movimiento, del 05-01-2024): 1.000,00\r\n"
                        "Saldo actual de la cuenta en la contabilidad: 1.329,00")},
        {7.00, 0, QString(),
         QStringLiteral("Ningún saldo parcial del fichero coincide con el actual saldo del banco\r\n\r\n"
                        "Saldo inicial del extracto (antes de su primer movimiento, del 05-01-2024): 1.000,00\r\n"
                        "Saldo actual de la cuenta en la contabilidad: 7,00")},
    };
    for (const Caso& k : aCasos) {
        // Records the message boxes shown during this case only.
        Recorder r;
        QString cError;
        const auto a = carga(d, k.nSaldo, &cError);
        EXPECT_EQ(a.size(), k.nFilas) << k.nSaldo;
        EXPECT_EQ(cError, k.cError) << k.nSaldo;
        if (k.cBox.isEmpty()) {
            // No box is shown when nothing is skipped, or when the load fails.
            EXPECT_TRUE(r->aShown.isEmpty()) << k.nSaldo;
        } else {
            ASSERT_EQ(r->aShown.size(), 1);
            EXPECT_EQ(r->aShown.first().cText, k.cBox);
            EXPECT_EQ(r->aShown.first().cTitle, "Importación de registros bancarios");
        }
    }
    // The last movement alone, with its place in the file's balance.
    const auto a = carga(d, 1379.00);
    ASSERT_EQ(a.size(), 1);
    EXPECT_DOUBLE_EQ(importe(a.first()), 50.00);
    // SDOINICIAL holds the file's balance before the movement. DIARIO and CTACONTABCO come from
    // carga's arguments.
    EXPECT_DOUBLE_EQ(a.first().at(SDOINICIAL).toDouble(), 1379.00);
    EXPECT_EQ(a.first().at(DIARIO).toString(), "1");
    EXPECT_EQ(a.first().at(CTACONTABCO).toString(), "5720000001");
    // Each loaded row has exactly NUM_CAMPOS columns.
    EXPECT_EQ(a.first().size(), NUM_CAMPOS);
}

TEST(Lectores, LineEndsOfAnyKindReadTheSame)
{
    const QList<QByteArray> r = registros(fixture("n43_basico.cmf"));
    // Each variant must load the same three rows as the plain CR LF file.
    const QList<QByteArray> aVariantes = {
        r.join("\r\n") + "\r\n",
        r.join("\n") + "\n",
        r.join("\n"),                   // last line without end
        r.join(""),                     // 80-character runs
        r.join("\r\n") + "\r\n\x1A",   // a final Ctrl-Z
    };
    // Cutting the trailing blanks leaves records shorter than 80 bytes, which must read as if they
    // were padded.
    QList<QByteArray> aCortados;   // trailing blanks cut
    for (const QByteArray& l : r)
        aCortados << l.trimmed();
    const QByteArray cCortado = aCortados.join("\n");
    Recorder rec;
    const auto aBase = carga(aVariantes.first(), 1000.00);
    ASSERT_EQ(aBase.size(), 3);
    // Every variant, and the cut one, gives exactly the rows of the CR LF file.
    for (const QByteArray& v : aVariantes + QList<QByteArray>{cCortado}) {
        const auto a = carga(v, 1000.00);
        EXPECT_EQ(a, aBase);
    }
}

TEST(Lectores, SeveralAccountsInOneFileGiveOnlyTheBanksOwn)
{
    const QList<QByteArray> r = registros(fixture("n43_basico.cmf"));
    // Another account first, with the same layout and its own movements.
    QList<QByteArray> aOtra;
    for (int i = 0; i < r.size() - 1; ++i)   // without the end-of-file record
        aOtra << (r[i].startsWith("11") || r[i].startsWith("33") ? pon(r[i], 11, "9999999999") : r[i]);
    // The other account comes first. Its end-of-file record is dropped, so the joined file keeps a
    // single one, at the end.
    const QByteArray d = (aOtra + r).join("\r\n");
    QList<TCuentaExtracto> a;
    QString cError;
    ASSERT_TRUE(LeeNorma43(d, 2024, a, cError)) << cError.toStdString();
    // Both accounts are read by LeeNorma43.
    EXPECT_EQ(a.size(), 2);
    Recorder rec;
    // Only the three movements of kCuenta are loaded.
    const auto aFilas = carga(d, 1000.00);
    ASSERT_EQ(aFilas.size(), 3);
    for (const QVariantList& f : aFilas)
        EXPECT_EQ(f.at(CUENTA).toString(), kCuenta);
    // No header of the bank's account.
    QString cErr;
    // This file holds only account 9999999999, so no row is loaded and the message comes back
    // through pError.
    EXPECT_TRUE(carga(aOtra.join("\r\n"), 1000.00, &cErr).isEmpty());
    EXPECT_EQ(cErr, "No se encontró ningún apunte de la cuenta bancaria");
}

TEST(Lectores, MalformedNorma43IsRefusedNamingTheLine)
{
    const QList<QByteArray> r = registros(fixture("n43_basico.cmf"));
    struct Caso {
        int nReg;          // record to spoil (0-based), -1 to cut the file
        int nPos;
        QByteArray cValor;
        QString cFragmento;
    };
    // Positions are 1-based within the record. The line number in each message is the 0-based
    // record index plus one, and the seventh record is the end-of-account record. The first case's
    // value is one cent off the fixture's total of charges.
    const QList<Caso> aCasos = {
        {6, 26, "00000000017101", "línea 7: los totales del registro final"},   // total of charges off by 0,01
        {6, 60, "00000000132901", "línea 7: el saldo final"},
        {1, 29, "0000000005000X", "línea 2: el importe «0000000005000X» no es numérico"},
        {1, 28, "3", "línea 2: la clave de debe/haber «3» no es 1 ni 2"},
        {4, 11, "240230", "línea 5: la fecha «240230» no es válida"},
        {0, 48, "840", "línea 1: la divisa «840» no es el euro"},
        {1, 81, "XX", "línea 2: el registro tiene 82 caracteres"},
        {-1, 0, "", "no tiene registro final (33)"},
    };
    for (const Caso& k : aCasos) {
        QList<QByteArray> a = r;
        // A negative index keeps only the first five records, cutting the file before the end
        // record.
        if (k.nReg < 0)
            a = a.mid(0, 5);
        else if (k.nPos > 80)
            a[k.nReg] += k.cValor;
        else
            a[k.nReg] = pon(a[k.nReg], k.nPos, k.cValor);
        Recorder rec;
        QString cError;
        EXPECT_TRUE(carga(a.join("\r\n"), 1000.00, &cError).isEmpty()) << k.cFragmento.toStdString();
        // Every refusal starts with the same prefix, which names the file "extracto" passed by
        // carga.
        EXPECT_TRUE(cError.startsWith("Error de procesamiento del fichero extracto")) << cError.toStdString();
        EXPECT_TRUE(cError.contains(k.cFragmento)) << cError.toStdString();
        // Refusals are reported only through the returned message. No box is shown.
        EXPECT_TRUE(rec->aShown.isEmpty());
    }
}

TEST(Lectores, RecurringBalanceOffersTheCandidatesAndCancelLoadsNothing)
{
    // 0 -> +100 -> 0 -> +100 -> 0: the books' 0 matches before movements 1 and 3.
    const QList<QByteArray> r = registros(fixture("n43_basico.cmf"));
    // The opening balance is set to zero.
    QByteArray cab = pon(r[0], 34, "00000000000000");
    // The first movement becomes a credit (key 2) of 100,00, and the later one a charge (key 1) of
    // 100,00.
    QByteArray e = pon(pon(r[1], 28, "2"), 29, "00000000010000");
    QByteArray s = pon(pon(r[4], 28, "1"), 29, "00000000010000");
    // The end record gets two charges and two credits of 200,00 each, and a zero final balance, so
    // the totals check passes.
    QByteArray fin = pon(pon(pon(pon(r[6], 21, "00002"), 26, "00000000020000"), 40, "00002"), 45, "00000000020000");
    fin = pon(fin, 60, "00000000000000");
    // Concept records are left out, so the file is the header, four movements and the end record,
    // with LF ends and no end-of-file record.
    const QByteArray d = QList<QByteArray>{cab, e, s, e, s, fin}.join("\n");

    QList<TPuntoSaldo> aVistos;
    int nRespuesta = 1;
    // The chooser gets the matching points and returns the index of the one picked, or -1 to
    // cancel. nRespuesta is captured by reference, so it can be changed between loads.
    SetElegirPunto([&](const QList<TPuntoSaldo>& a) {
        aVistos = a;
        return nRespuesta;
    });
    Recorder rec;
    auto a = carga(d, 0.00);
    // There are two candidates: before movement 1, skipping none, and before movement 3, skipping
    // two.
    ASSERT_EQ(aVistos.size(), 2);
    EXPECT_EQ(aVistos[0].nSaltados, 0);
    EXPECT_EQ(aVistos[1].nSaltados, 2);
    EXPECT_EQ(aVistos[1].dFecha, QDate(2024, 1, 5));
    // Answer 1 picks the second point, so the last two movements are loaded.
    EXPECT_EQ(a.size(), 2);
    // Cancelling loads nothing and is not an error: cError, seeded with "x", comes back empty.
    nRespuesta = -1;
    QString cError = QStringLiteral("x");
    EXPECT_TRUE(carga(d, 0.00, &cError).isEmpty());
    EXPECT_EQ(cError, "");
    // With nobody to ask, the reader does not guess.
    SetElegirPunto({});
    // With no chooser set, several matching points are an error that names them.
    EXPECT_TRUE(carga(d, 0.00, &cError).isEmpty());
    EXPECT_TRUE(cError.startsWith("Varios saldos parciales")) << cError.toStdString();
}

TEST(Lectores, CamtTakesTheBanksStatementInBookingOrder)
{
    const QByteArray d = fixture("camt053_basico.xml");
    // EsXml decides by content, so the Norma 43 file is not taken for XML.
    ASSERT_TRUE(EsXml(d));
    EXPECT_FALSE(EsXml(fixture("n43_basico.cmf")));
    Recorder rec;
    // -200,00 is the statement's opening balance, so both entries are loaded.
    const auto a = carga(d, -200.00, nullptr, true);
    ASSERT_EQ(a.size(), 2);
    // The water bill of the 5th comes before the transfer of the 10th.
    EXPECT_EQ(a[0].at(ENTSAL).toString(), "S");
    EXPECT_DOUBLE_EQ(importe(a[0]), 45.50);
    EXPECT_DOUBLE_EQ(a[0].at(SDOINICIAL).toDouble(), -200.00);
    EXPECT_EQ(a[0].at(FECHAOP).toDate(), QDate(2024, 1, 5));
    // A movement without a second concept gets an empty one.
    EXPECT_EQ(a[0].at(CONCEPTO2).toString(), "");
    EXPECT_EQ(a[1].at(ENTSAL).toString(), "E");
    EXPECT_DOUBLE_EQ(a[1].at(SDOINICIAL).toDouble(), -245.50);
    EXPECT_EQ(a[1].at(ENTIDAD).toString(), "BANCO DE PRUEBA");
    EXPECT_EQ(a[1].at(OFICINA).toString(), "28001");
    EXPECT_EQ(a[1].at(CUENTA).toString(), kCuenta);
    // camt entries get common concept 99 and own concept 000. The bank's name and branch fill
    // ENTIDAD and OFICINA.
    EXPECT_EQ(a[1].at(CPTOCOMUN).toString(), "99");
    EXPECT_EQ(a[1].at(CPTOPROPIO).toString(), "000");
    EXPECT_EQ(a[1].at(REFER2).toString(), "REF-A");
    EXPECT_EQ(a[1].at(CONCEPTO2).toString(), "TRF\r\n");
    // The long remittance text is split into lines of at most 38 characters, each ended by CR LF.
    // Joined again with blanks, the lines give the text back.
    const QStringList aLineas = a[1].at(CONCEPTO1).toString().split("\r\n", Qt::SkipEmptyParts);
    ASSERT_GE(aLineas.size(), 2);
    for (const QString& l : aLineas)
        EXPECT_LE(l.size(), 38);
    EXPECT_EQ(aLineas.join(' '), "TRANSFERENCIA RECIBIDA DE CLIENTE UNO SL POR LA FACTURA 2024-007 DE ENERO");
    // Already posted up to the water bill: only the transfer.
    EXPECT_EQ(carga(d, -245.50, nullptr, true).size(), 1);
    QString cError;
    // 54,50 is the closing balance, with no movement after it, so nothing matches. The message
    // gives the opening balance, dated by the first movement.
    EXPECT_TRUE(carga(d, 54.50, &cError, true).isEmpty());
    EXPECT_TRUE(cError.startsWith("Ningún saldo parcial del fichero coincide con el actual saldo del banco\r\n"))
        << cError.toStdString();
    EXPECT_TRUE(cError.contains("(antes de su primer movimiento, del 05-01-2024): -200,00")) << cError.toStdString();
}

TEST(Lectores, CamtRefusesWhatCannotBeTrusted)
{
    const QByteArray d = fixture("camt053_basico.xml");
    struct Caso {
        QByteArray cDe, cA;
        QString cFragmento;
    };
    // Each case is refused: a DOCTYPE, another currency, a missing booking date, a wrong closing
    // tag (reported with its line) and three decimals in an amount.
    const QList<Caso> aCasos = {
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE Document [<!ENTITY x \"y\">]>", "DOCTYPE"},
        {"<Amt Ccy=\"EUR\">45.5</Amt>", "<Amt Ccy=\"USD\">45.5</Amt>", "no es el euro"},
        {"<BookgDt><DtTm>2024-01-05T10:00:00</DtTm></BookgDt>", "", "no tiene una fecha contable"},
        {"</Stmt>\n  </BkToCstmrStmt>", "</Stmt>\n  </BkToCstmr>", "línea"},
        {"<Amt Ccy=\"EUR\">300.00</Amt>", "<Amt Ccy=\"EUR\">300.001</Amt>", "más de dos decimales"},
    };
    for (const Caso& k : aCasos) {
        QByteArray x = d;
        // Each replacement must find its text in the fixture, or the case would test nothing.
        ASSERT_TRUE(x.contains(k.cDe)) << k.cDe.toStdString();
        x.replace(k.cDe, k.cA);
        QString cError;
        Recorder rec;
        EXPECT_TRUE(carga(x, -200.00, &cError, true).isEmpty()) << k.cFragmento.toStdString();
        EXPECT_TRUE(cError.contains(k.cFragmento)) << cError.toStdString();
    }
}

TEST(Lectores, CamtWithoutOpeningBalanceStartsFromTheClosingOneAndChecksTheSummary)
{
    QByteArray d = fixture("camt053_basico.xml");
    // The opening balance of the bank's statement becomes a closing one of 54,50.
    const qsizetype i = d.indexOf("<Amt Ccy=\"EUR\">200.00</Amt>");
    ASSERT_GT(i, 0);
    const qsizetype j = d.lastIndexOf("<Cd>OPBD</Cd>", i);
    // 13 is the length of "<Cd>OPBD</Cd>". The code becomes a closing balance.
    d.replace(j, 13, "<Cd>CLBD</Cd>");
    // The amount becomes 54,50 in credit. Working from it through the entries gives the same
    // -200,00 start, so both entries still load.
    d.replace(d.indexOf("<Amt Ccy=\"EUR\">200.00</Amt>\n        <CdtDbtInd>DBIT</CdtDbtInd>"),
              QByteArray("<Amt Ccy=\"EUR\">200.00</Amt>\n        <CdtDbtInd>DBIT</CdtDbtInd>").size(),
              "<Amt Ccy=\"EUR\">54.50</Amt>\n        <CdtDbtInd>CRDT</CdtDbtInd>");
    Recorder rec;
    EXPECT_EQ(carga(d, -200.00, nullptr, true).size(), 2);
    // A summary that disagrees with the entries refuses the file.
    QByteArray s = d;
    // A summary is put before the first entry. It claims one debit of 45,51, while the only debit
    // is 45,50.
    s.replace("<Ntry>\n        <NtryRef>REF-A",
              "<TxsSummry><TtlDbtNtries><NbOfNtries>1</NbOfNtries><Sum>45.51</Sum></TtlDbtNtries></TxsSummry>\n"
              "      <Ntry>\n        <NtryRef>REF-A");
    QString cError;
    EXPECT_TRUE(carga(s, -200.00, &cError, true).isEmpty());
    EXPECT_TRUE(cError.contains("el resumen")) << cError.toStdString();
    // With the right sum the file is accepted again, summary included.
    s.replace("<Sum>45.51</Sum>", "<Sum>45.50</Sum>");
    EXPECT_EQ(carga(s, -200.00, nullptr, true).size(), 2);
}

TEST(Lectores, SummaryRowsOneForEachAccount)
{
    QTemporaryDir oDir;
    const QString cFile = oDir.filePath("extracto.cmf");
    QFile f(cFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(fixture("n43_basico.cmf"));
    f.close();
    // One row per account, here bank, branch, account, first and last date, opening balance, count
    // and sum of charges, count and sum of credits, then closing balance.
    const auto a = LOADFILEINFONORMA43(cFile);
    ASSERT_EQ(a.size(), 1);
    EXPECT_EQ(a[0].size(), CabecerasInfo().size());
    EXPECT_EQ(a[0], (QVariantList{"2100", "0001", kCuenta, QDate(2024, 1, 1), QDate(2024, 1, 31), 1000.00, 2, 171.00, 1,
                                  500.00, 1329.00}));
    const QString cXml = oDir.filePath("extracto.xml");
    QFile x(cXml);
    ASSERT_TRUE(x.open(QIODevice::WriteOnly));
    x.write(fixture("camt053_basico.xml"));
    x.close();
    const auto b = LOADFILEINFONORMACAMT053(cXml);
    // The camt fixture gives two rows. The second has -200,00 as its opening balance at index 5
    // and 54,50 as its closing balance at index 10.
    ASSERT_EQ(b.size(), 2);
    EXPECT_DOUBLE_EQ(b[1].at(5).toDouble(), -200.00);
    EXPECT_DOUBLE_EQ(b[1].at(10).toDouble(), 54.50);
    // The reader is chosen by content: a Norma 43 file named ".xml" is read as one.
    QString cCuenta = kCuenta;
    const QString cN43Xml = oDir.filePath("n43.xml");
    QFile::copy(cFile, cN43Xml);
    Recorder rec;
    // With a books' balance of 1000,00 all three movements load, although the file's name ends in
    // .xml.
    EXPECT_EQ(LOADFILEBANCOS(cN43Xml, cCuenta, 1000.00, "1", "5720000001").size(), 3);
}

TEST(Lectores, WrittenStatementsReadBackTheSame)
{
    QList<TCuentaExtracto> a;
    QString cError;
    ASSERT_TRUE(LeeNorma43(fixture("n43_basico.cmf"), 2024, a, cError));
    // EscribeNorma43 writes the accounts just read back out as records.
    const QByteArray d = EscribeNorma43(a);
    // Record for record the hand-made file, but for the header's name.
    const QList<QByteArray> rEscrito = registros(d), rFixture = registros(fixture("n43_basico.cmf"));
    ASSERT_EQ(rEscrito.size(), rFixture.size());
    for (int i = 1; i < rFixture.size(); ++i)
        EXPECT_EQ(rEscrito[i], rFixture[i]) << i;
    // Only the header's first 51 bytes are compared. The rest holds the name, which differs.
    EXPECT_EQ(rEscrito[0].left(51), rFixture[0].left(51));
    QList<TCuentaExtracto> b;
    ASSERT_TRUE(LeeNorma43(d, 2024, b, cError)) << cError.toStdString();
    ASSERT_EQ(b.size(), 1);
    EXPECT_EQ(b[0].nSaldoFinal, a[0].nSaldoFinal);
    ASSERT_EQ(b[0].aMov.size(), a[0].aMov.size());
    for (int i = 0; i < a[0].aMov.size(); ++i)
        EXPECT_EQ(b[0].aMov[i].Fila(), a[0].aMov[i].Fila()) << i;
}
