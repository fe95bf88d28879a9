// What the statement readers keep of a bank's file (value dates, remittance
// texts, references, lettered references, blanks of the concepts), the
// files they refuse, and their bounds on hostile input: size, depth, long
// words and large statements, each under a memory and time limit.

#include "BancosFixture.h"

#include "banks/core/BancosAutoDatos.h"
#include "banks/core/EjemploBancos.h"
#include "banks/core/LectorBancos.h"
#include "bench/MemoriaBench.h"
#include "platform/ui/VlmMsg.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QStringEncoder>
#include <QTemporaryDir>

#include "tests/support/Tuberia.h"
#include "tests/support/ValidaXsd.h"

#include <gtest/gtest.h>

using namespace bancos;

namespace {

QByteArray fixture(const char* cName) { return BancosFixture::fixture(cName); }

const QString kCuenta = QStringLiteral("0123456789");

// The statement's libxml2 verdict against the ISO 20022 schema.
bool validaEsquema(const QByteArray& d)
{
    return ValidaContraEsquema(QStringLiteral(TABULON_SOURCE_DIR "/tests/fixtures/banks/camt.053.001.02.xsd"), d);
}

QString escribe(const QTemporaryDir& oDir, const QString& cNombre, const QByteArray& d)
{
    const QString c = oDir.filePath(cNombre);
    QFile f(c);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(d);
    return c;
}

// Peak memory of one call above what the process held before it, in kB.
template <class F>
long picoKb(F bLlamada)
{
    resetPeak();
    const long nAntes = procStatus("VmRSS:");
    bLlamada();
    return procStatus("VmHWM:") - nAntes;
}

// A camt.053 statement of the bank with n entries of 1,00 in and out by turns.
QByteArray camtGrande(int n)
{
    QByteArray d;
    d.reserve(qsizetype(n) * 330 + 2000);
    d += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\"><BkToCstmrStmt>"
         "<GrpHdr><MsgId>M</MsgId><CreDtTm>2024-02-01T08:00:00</CreDtTm></GrpHdr>\n<Stmt><Id>S</Id>"
         "<CreDtTm>2024-02-01T08:00:00</CreDtTm><Acct><Id><IBAN>ES9121000001010123456789</IBAN></Id></Acct>"
         "<Bal><Tp><CdOrPrtry><Cd>OPBD</Cd></CdOrPrtry></Tp><Amt Ccy=\"EUR\">500.00</Amt><CdtDbtInd>CRDT</CdtDbtInd>"
         "<Dt><Dt>2024-01-01</Dt></Dt></Bal>\n";
    for (int i = 0; i < n; ++i) {
        d += "<Ntry><NtryRef>R";
        d += QByteArray::number(i);
        d += "</NtryRef><Amt Ccy=\"EUR\">1.00</Amt><CdtDbtInd>";
        d += i % 2 ? "DBIT" : "CRDT";
        d += "</CdtDbtInd><Sts>BOOK</Sts><BookgDt><Dt>2024-01-";
        d += QByteArray::number(1 + i % 28).rightJustified(2, '0');
        d += "</Dt></BookgDt><BkTxCd><Prtry><Cd>TRF</Cd><Issr>B</Issr></Prtry></BkTxCd>"
             "<NtryDtls><TxDtls><RmtInf><Ustrd>Recibo del cliente numero ";
        d += QByteArray::number(i);
        d += " de enero</Ustrd></RmtInf></TxDtls></NtryDtls><AddtlNtryInf>TRANSFERENCIA RECIBIDA DE CLIENTE</AddtlNtryInf></Ntry>\n";
    }
    d += "</Stmt></BkToCstmrStmt></Document>\n";
    return d;
}

}  // namespace

TEST(Extractos, CamtFixtureIsValidAgainstTheIsoSchema)
{
    EXPECT_TRUE(validaEsquema(fixture("camt053_detalle.xml")));
    // The check itself refuses what the schema refuses: a statement without Stmt.
    QByteArray d = fixture("camt053_detalle.xml");
    d.remove(d.indexOf("<Stmt>"), d.indexOf("</Stmt>") + 7 - d.indexOf("<Stmt>"));
    EXPECT_FALSE(validaEsquema(d));
}

TEST(Extractos, CamtKeepsValueDatesRemittanceTextsAndReferences)
{
    QList<TCuentaExtracto> a;
    QString cError;
    ASSERT_TRUE(LeeCamt053(fixture("camt053_detalle.xml"), a, cError)) << cError.toStdString();
    ASSERT_EQ(a.size(), 1);
    ASSERT_EQ(a[0].aMov.size(), 4);
    struct Esperado {
        QDate dOp, dValor;
        QString cEntSal;
        qint64 nImporte;
        QString cRefer2, cConcepto1, cConcepto2;
    };
    const QList<Esperado> aEsperados = {
        // ValDt differs from BookgDt; the payer's text after the bank's code.
        {QDate(2014, 12, 31), QDate(2015, 1, 2), "E", 12000, "NREF-1", "TRANSFERENCIA RECIBIDA\r\n",
         "TRF\r\nDirect debit S14 0410 factura 77\r\n"},
        // Only the bank's reference; the value date given as a date-time.
        {QDate(2015, 1, 2), QDate(2015, 1, 3), "S", 3050, "SVC-2", "COMISION MANTENIMIENTO\r\n", "CHG\r\n"},
        // Only the end-to-end reference, and no value date: the booking one.
        {QDate(2015, 1, 5), QDate(2015, 1, 5), "S", 4500, "E2E-3", "", "DDT\r\nRecibo luz enero\r\n"},
        // A batch: one movement of the entry's amount, its transactions' texts
        // joined, the first end-to-end reference the payer gave.
        {QDate(2015, 1, 7), QDate(2015, 1, 7), "E", 20000, "E2E-4B", "ABONO REMESA DE RECIBOS\r\n",
         "REM\r\nRemesa cliente A 150,00\r\nRemesa cliente B 50,00\r\n"},
    };
    qint64 nSaldo = 100000;
    for (int i = 0; i < aEsperados.size(); ++i) {
        const TMovBanco& m = a[0].aMov[i];
        const Esperado& e = aEsperados[i];
        EXPECT_EQ(m.dFechaOp, e.dOp) << i;
        EXPECT_EQ(m.dFechaVal, e.dValor) << i;
        EXPECT_EQ(m.cEntSal, e.cEntSal) << i;
        EXPECT_EQ(m.nImporte, e.nImporte) << i;
        EXPECT_EQ(m.nSdoInicial, nSaldo) << i;
        EXPECT_EQ(m.cRefer2, e.cRefer2) << i;
        EXPECT_EQ(m.cConcepto1, e.cConcepto1) << i;
        EXPECT_EQ(m.cConcepto2, e.cConcepto2) << i;
        EXPECT_EQ(m.cEntidad, "BANCO DE PRUEBA") << i;
        EXPECT_EQ(m.cOficina, "28001") << i;
        nSaldo = m.SaldoDespues();
    }
    EXPECT_EQ(a[0].nSaldoFinal, 124450);
    EXPECT_EQ(a[0].dInicial, QDate(2014, 12, 31));
    EXPECT_EQ(a[0].dFinal, QDate(2015, 1, 7));
}

TEST(Extractos, CamtWithoutStatementIsRefused)
{
    QByteArray d = fixture("camt053_detalle.xml");
    d.remove(d.indexOf("<Stmt>"), d.indexOf("</Stmt>") + 7 - d.indexOf("<Stmt>"));
    QList<TCuentaExtracto> a;
    QString cError;
    EXPECT_FALSE(LeeCamt053(d, a, cError));
    EXPECT_EQ(cError, "El fichero no contiene ningún extracto");
    // The "Info" button refuses it the same way instead of an empty table.
    QTemporaryDir oDir;
    cError.clear();
    EXPECT_TRUE(LOADFILEINFONORMACAMT053(escribe(oDir, "vacio.xml", d), &cError).isEmpty());
    EXPECT_EQ(cError, "El fichero no contiene ningún extracto");
}

TEST(Extractos, FilesThatAreNotNorma43AreRefusedByEveryReader)
{
    const QString cVacio = QStringLiteral("El fichero está vacío: no es un extracto Norma 43");
    const QString cSinCabecera =
        QStringLiteral("El fichero no es un extracto Norma 43: no tiene ninguna cabecera de cuenta (registro 11)");
    struct Caso {
        const char* cNombre;
        QByteArray d;
        QString cError;
    };
    const QList<Caso> aCasos = {
        {"vacio.n43", QByteArray(), cVacio},
        {"blancos.n43", QByteArray("\r\n   \r\n"), cVacio},
        {"fin.n43", QByteArray("88").leftJustified(80, '9') + "\r\n", cSinCabecera},
        {"movimientos.csv",
         "Fecha;Concepto;Importe\r\n05/01/2024;Transferencia de cliente;500,00\r\n08/01/2024;Recibo de luz;-120,50\r\n",
         cSinCabecera},
    };
    QTemporaryDir oDir;
    for (const Caso& k : aCasos) {
        SCOPED_TRACE(k.cNombre);
        QList<TCuentaExtracto> a;
        QString cError;
        EXPECT_FALSE(LeeNorma43(k.d, 2024, a, cError));
        EXPECT_EQ(cError, k.cError);
        // The "Info" button refuses it instead of showing an empty table.
        const QString cFile = escribe(oDir, QString::fromLatin1(k.cNombre), k.d);
        cError.clear();
        EXPECT_TRUE(LOADFILEINFONORMA43(cFile, &cError).isEmpty());
        EXPECT_EQ(cError, k.cError);
        // And the import tells why, not that the account has no movement.
        TScopedRecordingPresenter rec;
        QString cCuenta = kCuenta;
        EXPECT_TRUE(LOADFILENORMA43(cFile, cCuenta, 1000.00, "1", "5720000001").isEmpty());
        EXPECT_EQ(cCuenta, "Error de procesamiento del fichero " + cFile + "\r\n" + k.cError);
    }
}

// A named pipe chosen as a statement, a rule file or anything a bank page
// reads: refused at once, saying what it is, by every reader.
TEST(Extractos, ANamedPipeIsRefusedByEveryReaderWithoutBlocking)
{
    QTemporaryDir oDir;
    const QString cTuberia = oDir.filePath("extracto.xml");
    ASSERT_TRUE(CreaTuberia(cTuberia));
    const QString cMotivo = cTuberia + " no es un fichero normal sino una tubería con nombre: no se puede leer";
    TScopedRecordingPresenter rec;
    struct Lector {
        const char* cNombre;
        std::function<QString()> b;   // the message given
    };
    const QList<Lector> aLectores = {
        {"LOADFILENORMA43",
         [&] {
             QString c = kCuenta;
             EXPECT_TRUE(LOADFILENORMA43(cTuberia, c, 0, "1", "5720000001").isEmpty());
             return c;
         }},
        {"LOADFILENORMACAMT053",
         [&] {
             QString c = kCuenta;
             EXPECT_TRUE(LOADFILENORMACAMT053(cTuberia, c, 0, "1", "5720000001").isEmpty());
             return c;
         }},
        {"LOADFILEBANCOS",
         [&] {
             QString c = kCuenta;
             EXPECT_TRUE(LOADFILEBANCOS(cTuberia, c, 0, "1", "5720000001").isEmpty());
             return c;
         }},
        {"LOADFILEINFONORMA43",
         [&] {
             QString c;
             EXPECT_TRUE(LOADFILEINFONORMA43(cTuberia, &c).isEmpty());
             return c;
         }},
        {"LOADFILEINFONORMACAMT053",
         [&] {
             QString c;
             EXPECT_TRUE(LOADFILEINFONORMACAMT053(cTuberia, &c).isEmpty());
             return c;
         }},
        {"reglas LeeXml",
         [&] {
             QList<TRegistroXml> a;
             QString c;
             EXPECT_FALSE(LeeXml(cTuberia, a, c));
             return c;
         }},
    };
    for (const Lector& l : aLectores) {
        QString cDicho;
        EXPECT_TRUE(VuelveAntes(cTuberia, [&] { cDicho = l.b(); })) << l.cNombre << " se queda esperando en la tubería";
        EXPECT_EQ(cDicho, cMotivo) << l.cNombre;
    }
}

// The entry's text cut into lines of 38 characters as a reader sees them:
// an emoji is never split into halves, nor an accent parted from its letter.
TEST(Extractos, CamtTextIsWrappedOnWholeCharacters)
{
    const QString cEmoji = QString::fromUcs4(U"\U0001F600");
    const QString cAcento = QStringLiteral("e\u0301");   // e and a combining acute accent
    struct Caso {
        const char* cNombre;
        QString cTexto;
        int nCaracteres;   // characters of the text, as seen
    };
    const QList<Caso> aCasos = {
        {"emojis", cEmoji.repeated(100), 100},
        {"letra y emojis", QStringLiteral("A") + cEmoji.repeated(60), 61},
        {"acentos combinados", cAcento.repeated(80), 80},
        {"palabras", QStringLiteral("PAGO ") + cEmoji.repeated(33) + QStringLiteral(" FIN"), 0},
    };
    for (const Caso& k : aCasos) {
        SCOPED_TRACE(k.cNombre);
        QByteArray d = fixture("camt053_detalle.xml");
        ASSERT_TRUE(d.contains("TRANSFERENCIA RECIBIDA"));
        d.replace("TRANSFERENCIA RECIBIDA", k.cTexto.toUtf8());
        QList<TCuentaExtracto> a;
        QString cError;
        ASSERT_TRUE(LeeCamt053(d, a, cError)) << cError.toStdString();
        const QString c = a[0].aMov[0].cConcepto1;
        EXPECT_FALSE(c.contains(QChar(0xFFFD)));
        const QStringList aLineas = c.split("\r\n", Qt::SkipEmptyParts);
        for (const QString& l : aLineas) {
            EXPECT_FALSE(l.front().isLowSurrogate() || l.back().isHighSurrogate()) << l.toStdString();
            EXPECT_NE(l.front().category(), QChar::Mark_NonSpacing) << l.toStdString();
            EXPECT_EQ(l.toUcs4().size() - l.count(QChar(0x0301)) <= 38, true) << l.toStdString();
        }
        if (k.nCaracteres) {
            EXPECT_EQ(aLineas.join(QString()), k.cTexto);
            EXPECT_EQ(aLineas.size(), (k.nCaracteres + 37) / 38);
        } else {
            EXPECT_EQ(aLineas, QStringList({QStringLiteral("PAGO ") + cEmoji.repeated(33), QStringLiteral("FIN")}));
        }
    }
}

TEST(Extractos, CamtInUtf16IsReadAsCamt)
{
    const QByteArray d8 = fixture("camt053_detalle.xml");
    QString t = QString::fromUtf8(d8);
    t.replace(QStringLiteral("encoding=\"UTF-8\""), QStringLiteral("encoding=\"UTF-16\""));
    QList<TCuentaExtracto> aBase;
    QString cError;
    ASSERT_TRUE(LeeCamt053(d8, aBase, cError));
    struct Caso {
        const char* cNombre;
        QStringConverter::Encoding e;
        bool lBom;
    };
    for (const Caso& k : {Caso{"UTF-16LE con BOM", QStringConverter::Utf16LE, true},
                          Caso{"UTF-16BE con BOM", QStringConverter::Utf16BE, true},
                          Caso{"UTF-16LE sin BOM", QStringConverter::Utf16LE, false},
                          Caso{"UTF-16BE sin BOM", QStringConverter::Utf16BE, false}}) {
        QStringEncoder oEnc(k.e, k.lBom ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
        const QByteArray d = oEnc.encode(t);
        EXPECT_TRUE(EsXml(d)) << k.cNombre;
        QList<TCuentaExtracto> a;
        ASSERT_TRUE(LeeCamt053(d, a, cError)) << k.cNombre << cError.toStdString();
        ASSERT_EQ(a.size(), 1);
        ASSERT_EQ(a[0].aMov.size(), aBase[0].aMov.size());
        for (int i = 0; i < a[0].aMov.size(); ++i)
            EXPECT_EQ(a[0].aMov[i].Fila(), aBase[0].aMov[i].Fila()) << k.cNombre << i;
    }
    // Through the page's reader, chosen by the content: camt rows, not a
    // Norma 43 refusal.
    QTemporaryDir oDir;
    QStringEncoder oEnc(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    const QString cFile = escribe(oDir, "extracto.txt", oEnc.encode(t));
    QString cCuenta = kCuenta;
    TScopedRecordingPresenter rec;
    const auto aFilas = LOADFILEBANCOS(cFile, cCuenta, 1000.00, "1", "5720000001");
    EXPECT_EQ(aFilas.size(), 4) << cCuenta.toStdString();
}

TEST(Extractos, Norma43KeepsALetteredReferenceAndTheConceptsLeadingBlanks)
{
    QList<QByteArray> r;
    for (QByteArray l : fixture("n43_basico.cmf").split('\n'))
        if (!l.trimmed().isEmpty())
            r << l.trimmed().leftJustified(80, ' ');
    // Reference 1 in letters (information modes 1 and 2 allow it) and a
    // complementary concept indented by the bank.
    r[1].replace(52, 12, "FRA-A/24 07 ");
    r[2] = QByteArray("2301") + QByteArray("   TRANSFERENCIA").leftJustified(38, ' ') + QByteArray("  FACTURA 1").leftJustified(38, ' ');
    const QByteArray d = r.join("\r\n") + "\r\n";
    QList<TCuentaExtracto> a;
    QString cError;
    ASSERT_TRUE(LeeNorma43(d, 2024, a, cError)) << cError.toStdString();
    const TMovBanco& m = a[0].aMov[0];
    EXPECT_EQ(m.cRefer1, "FRA-A/24 07");
    EXPECT_EQ(m.nRefer1, 0);
    EXPECT_EQ(m.Referencia1(), "FRA-A/24 07");
    EXPECT_EQ(m.cConcepto1, "   TRANSFERENCIA\r\nPago enero\r\n");
    EXPECT_EQ(m.cConcepto2, "  FACTURA 1\r\n\r\n");
    // The row carries the text, and a numeric reference reads as its number.
    EXPECT_EQ(m.Fila().at(REFER1TXT).toString(), "FRA-A/24 07");
    EXPECT_EQ(a[0].aMov[1].Referencia1(), "0");
    TMovBanco n = m;
    n.nRefer1 = 456;
    EXPECT_EQ(n.Referencia1(), "456");
    // Written back as Norma 43 and read again, nothing changes.
    QList<TCuentaExtracto> b;
    ASSERT_TRUE(LeeNorma43(EscribeNorma43(a), 2024, b, cError)) << cError.toStdString();
    EXPECT_EQ(b[0].aMov[0].Fila(), m.Fila());
}

TEST(Extractos, DeepNestingIsRefusedWithoutExhaustingTheStack)
{
    QByteArray d = "<?xml version=\"1.0\"?><Document><BkToCstmrStmt><Stmt>";
    const int n = 500000;
    d.reserve(d.size() + qsizetype(n) * 7 + 100);
    for (int i = 0; i < n; ++i)
        d += "<a>";
    for (int i = 0; i < n; ++i)
        d += "</a>";
    d += "</Stmt></BkToCstmrStmt></Document>";
    QList<TCuentaExtracto> a;
    QString cError;
    QElapsedTimer t;
    t.start();
    const long nKb = picoKb([&] { EXPECT_FALSE(LeeCamt053(d, a, cError)); });
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_LT(nKb, 20 * 1024);
    EXPECT_TRUE(cError.contains("más de 64 niveles")) << cError.toStdString();
}

TEST(Extractos, LongWordIsSplitInLinearTime)
{
    // A 5 MB word in the entry's text: cut into whole lines of 38.
    const int nLargo = 5 << 20;
    QByteArray d = fixture("camt053_detalle.xml");
    d.replace("TRANSFERENCIA RECIBIDA", "INICIO " + QByteArray(nLargo, 'X') + " FIN");
    QList<TCuentaExtracto> a;
    QString cError;
    QElapsedTimer t;
    t.start();
    const long nKb = picoKb([&] { ASSERT_TRUE(LeeCamt053(d, a, cError)) << cError.toStdString(); });
    EXPECT_LT(t.elapsed(), 10000);
    EXPECT_LT(nKb, 200 * 1024);
    // 137,970 whole lines and 20 characters left, which share a line with "FIN".
    const QStringList aLineas = a[0].aMov[0].cConcepto1.split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(aLineas.size(), 1 + 137970 + 1);
    EXPECT_EQ(aLineas.first(), "INICIO");
    for (int i = 1; i <= 137970; ++i)
        ASSERT_EQ(aLineas.at(i), QString(38, 'X')) << i;
    EXPECT_EQ(aLineas.last(), QString(20, 'X') + " FIN");
}

TEST(Extractos, LettersSplitBetweenThePiecesReadAreKept)
{
    // The XML reader gets the file a megabyte at a time: a two-byte letter
    // cut at the edge of a piece must come out whole. One of the two cases
    // cuts every letter that sits on an edge.
    for (const QString& cPrefijo : {QString(), QStringLiteral("A")}) {
        const QString cPalabra = cPrefijo + QString(700000, QChar(0x00D1));   // "Ñ", 1.4 MB in UTF-8
        QByteArray d = fixture("camt053_detalle.xml");
        d.replace("TRANSFERENCIA RECIBIDA", cPalabra.toUtf8());
        QList<TCuentaExtracto> a;
        QString cError;
        ASSERT_TRUE(LeeCamt053(d, a, cError)) << cError.toStdString();
        EXPECT_EQ(QString(a[0].aMov[0].cConcepto1).remove("\r\n"), cPalabra) << cPrefijo.toStdString();
    }
}

TEST(Extractos, LargeCamtStatementIsReadInFewTimesItsSize)
{
    const int n = 100000;
    const QByteArray d = camtGrande(n);
    QList<TCuentaExtracto> a;
    QString cError;
    QElapsedTimer t;
    t.start();
    const long nKb = picoKb([&] { ASSERT_TRUE(LeeCamt053(d, a, cError)) << cError.toStdString(); });
    EXPECT_LT(t.elapsed(), 60000);
    // The file is about 37 MB; the tree of the whole document took 18 times
    // that. Now the movements themselves are most of it (about 3 times).
    EXPECT_LT(nKb * 1024, 4 * d.size()) << nKb << " kB for " << d.size() << " bytes";
    ASSERT_EQ(a.size(), 1);
    ASSERT_EQ(a[0].aMov.size(), n);
    EXPECT_EQ(a[0].nSaldoFinal, 50000);
    EXPECT_EQ(a[0].aMov.last().cConcepto2.split("\r\n").value(1).left(26), "Recibo del cliente numero ");
}

class ExtractosEmpresa : public BancosFixture {};

TEST_F(ExtractosEmpresa, FileOverTheLimitIsRefusedBeforeItIsRead)
{
    QTemporaryDir oDir;
    const QString cGrande = oDir.filePath("grande.n43");
    {
        // Larger than the default limit, but sparse: nothing is written.
        QFile f(cGrande);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(kLimiteFicheroDefecto + 1));
    }
    struct Caso {
        QString cFile;
        QVariant uLimiteMB;   // the setting; invalid: none
        bool lRefusa;
    };
    const QString cDosMB = escribe(oDir, "dos.xml", fixture("camt053_detalle.xml") + QByteArray(2 << 20, ' '));
    const QList<Caso> aCasos = {
        {cGrande, QVariant(), true},
        {cDosMB, QVariant(), false},
        {cDosMB, 1, true},
        {cDosMB, 3, false},
    };
    for (const Caso& k : aCasos) {
        {
            QSettings s(OSRV->cIniFile(), QSettings::IniFormat);
            if (k.uLimiteMB.isValid())
                s.setValue("Bancos/LimiteMB", k.uLimiteMB);
            else
                s.remove("Bancos/LimiteMB");
        }
        QString cCuenta = kCuenta;
        QList<QVariantList> aFilas;
        const long nKb = picoKb([&] { aFilas = LOADFILEBANCOS(k.cFile, cCuenta, 1000.00, "1", "5720000001"); });
        EXPECT_LT(nKb, 40 * 1024) << k.cFile.toStdString();
        if (k.lRefusa) {
            EXPECT_TRUE(aFilas.isEmpty());
            EXPECT_TRUE(cCuenta.startsWith("El fichero " + k.cFile + " ocupa ")) << cCuenta.toStdString();
            EXPECT_TRUE(cCuenta.contains("LimiteMB de la sección [Bancos]")) << cCuenta.toStdString();
            QString cError;
            EXPECT_TRUE(LOADFILEINFONORMA43(k.cFile, &cError).isEmpty());
            EXPECT_EQ(cError, cCuenta);
        } else {
            EXPECT_EQ(aFilas.size(), 4) << cCuenta.toStdString();
        }
    }
}

TEST_F(ExtractosEmpresa, TheSizeOfARefusedFileIsToldAsItIs)
{
    // One byte over a megabyte is not "2 MB".
    QTemporaryDir oDir;
    QByteArray d = fixture("camt053_detalle.xml");
    d += QByteArray((1 << 20) + 1 - d.size(), ' ');
    const QString cFile = escribe(oDir, "justo.xml", d);
    QSettings(OSRV->cIniFile(), QSettings::IniFormat).setValue("Bancos/LimiteMB", 1);
    QString cCuenta = kCuenta;
    EXPECT_TRUE(LOADFILEBANCOS(cFile, cCuenta, 1000.00, "1", "5720000001").isEmpty());
    EXPECT_EQ(cCuenta, "El fichero " + cFile + " ocupa 1,0 MB (1.048.577 bytes) y un extracto bancario no puede pasar de 1 MB. "
                       "Si de verdad es un extracto, aumente el límite con el ajuste LimiteMB de la sección [Bancos] de "
                       "Tabulon.ini.");
}

TEST_F(ExtractosEmpresa, NoMatchingBalanceShowsTheFiguresCompared)
{
    // The books hold 900,00 before the statement, whose opening is 1.000,00.
    saldoInicial(900.00);
    QTemporaryDir oDir;
    QString cCuenta = kCuenta;
    const auto a = LOADFILEBANCOS(escribe(oDir, "e.n43", fixture("n43_basico.cmf")), cCuenta, 900.00, "1", "5720000001");
    EXPECT_TRUE(a.isEmpty());
    EXPECT_EQ(cCuenta, "Ningún saldo parcial del fichero coincide con el actual saldo del banco\r\n\r\n"
                       "Saldo inicial del extracto (antes de su primer movimiento, del 05-01-2024): 1.000,00\r\n"
                       "Saldo de la cuenta en la contabilidad antes del 05-01-2024: 900,00\r\n"
                       "Saldo actual de la cuenta en la contabilidad: 900,00");
}
