// The record builder: member texts by type, the consistency report, the
// member access of scripts and the file writer, from the record designs'
// positions.
#include <gtest/gtest.h>

#include "platform/error/VlmError.h"
#include "platform/script/ScriptRuntime.h"
#include "platform/ui/VlmMsg.h"
#include "taxes/core/TAeatRecord.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// One case: the member's type code, its zone length (the record is made exactly that long so the
// member fills it), the value set and the exported text expected.
struct TCasoTexto {
    const char* cTipo;
    int nLen;
    QVariant uValor;
    const char* cEsperado;
};

} // namespace

// Worked cases: "D" -1234.5 in 16 gives a leading N and the amount in hundredths (123450) padded
// with zeros, while zero gets a blank sign; 0.995 rounds to 1.00, so "00100". "A" is also in
// hundredths but has no sign position, so -7.05 gives 00705. "N" is whole: -2.5 gives 0003. "C" is
// upper-cased without accents, keeping Ñ, and cut or padded with spaces. "F" writes the date as
// yyyyMMdd.
TEST(AeatRecord, TextoDeCadaTipo)
{
    const QList<TCasoTexto> aCasos = {
        {"D", 16, -1234.5, "N000000000123450"},
        {"D", 16, 0.0, " 000000000000000"},
        {"D", 6, 0.995, " 00100"},
        {"A", 13, 21, "0000000002100"},
        {"A", 5, -7.05, "00705"},
        {"N", 9, 3500000, "003500000"},
        {"N", 4, -2.5, "0003"},
        {"C", 6, QStringLiteral("Ibáñez Díaz"), "IBAÑEZ"},
        {"C", 8, QStringLiteral("ab"), "AB      "},
        {"F", 8, QDate(2024, 6, 30), "20240630"},
    };
    for (const TCasoTexto& c : aCasos) {
        TAeatRecord oRec(c.nLen);
        // The member is declared as CAMPO and set as "campo", so member names are looked up
        // without regard to case.
        ASSERT_TRUE(oRec.AddMember("CAMPO", c.cTipo, 1, c.nLen));
        oRec.SetValue("campo", c.uValor);
        EXPECT_EQ(oRec.Export(), QString::fromUtf8(c.cEsperado)) << c.cTipo << " " << c.uValor.toString().toStdString();
    }
}

// Vowels lose grave, acute, circumflex and diaeresis marks and all text is upper-cased, but Ñ and
// Ç are kept.
TEST(AeatRecord, AeatFormat)
{
    EXPECT_EQ(AEATFORMAT(QStringLiteral("Peña Ibáñez, Çà ü 12")), QStringLiteral("PEÑA IBAÑEZ, ÇA U 12"));
    EXPECT_EQ(AEATFORMAT(QStringLiteral("àèìòù âêîôû äëïöü ÀÈÌÒÙ ÂÊÎÔÛ ÄËÏÖÜ")),
              QStringLiteral("AEIOU AEIOU AEIOU AEIOU AEIOU AEIOU"));
    EXPECT_EQ(AEATFORMAT(QStringLiteral("ÁÉÍÓÚ áéíóú ç")), QStringLiteral("AEIOU AEIOU Ç"));
    // The text ends at an embedded NUL, so "ab\0cd" gives only "AB".
    EXPECT_EQ(AEATFORMAT(QString::fromUtf16(u"ab\0cd", 5)), QStringLiteral("AB"));
}

// Declaration mistakes are told and leave the member out, which then shows
// as an empty zone; members tiling the start of the record leave the rest blank.
TEST(AeatRecord, DeclaracionYConsistencia)
{
    // The recorder captures the messages a refused AddMember shows, so their titles and texts can
    // be checked below.
    TScopedRecordingPresenter oRec;
    TAeatRecord r(500);
    EXPECT_FALSE(r.AddMember("SIN", "C", 0));
    EXPECT_FALSE(r.AddMember("REVES", "C", 10, 5));
    EXPECT_FALSE(r.AddMember("RARO", "X", 1, 2));
    EXPECT_FALSE(r.AddMember("MAL", "N", 1, 2, QStringLiteral("texto")));
    // A date default in a "C" member of eight positions is exported as yyyyMMdd.
    EXPECT_TRUE(r.AddMember("FECHA", "C", 381, 388, QDate(2024, 1, 1)));
    QStringList aTextos;
    for (const auto& s : oRec->aShown) {
        EXPECT_EQ(s.cTitle, "TAeatRecord:AddMember()");
        aTextos << s.cText;
    }
    EXPECT_EQ(aTextos, QStringList({"Incorrecto valor de <nFrom> en método AddMember(SIN).",
                                    "<nTo> no puede ser menor que <nFrom> en método AddMember(REVES).",
                                    "Incorrecto valor de <cType> (X) en método AddMember(RARO).",
                                    "Incorrecto tipo de valor de <xDef> en método AddMember(MAL)."}));
    // TIPO (1), RESTO (2–380) and FECHA (381–388) leave no gap, so Check is empty even though
    // positions 389–500 belong to no member.
    ASSERT_TRUE(r.AddMember("TIPO", "N", 1, 1, 1));
    ASSERT_TRUE(r.AddMember("RESTO", "C", 2, 380, QStringLiteral("x")));
    EXPECT_EQ(r.Check(), "");
    const QString cTexto = r.Export();
    ASSERT_EQ(cTexto.size(), 500);
    // RESTO's default "x" is upper-cased and padded over its 379 positions.
    EXPECT_EQ(cTexto.left(2), "1X");
    // Offset 380 counted from zero is position 381 of the design.
    EXPECT_EQ(cTexto.mid(380, 8), "20240101");
    // The 112 positions after the last member (500 − 388) are filled with blanks.
    EXPECT_EQ(cTexto.mid(388), QString(112, ' '));

    TAeatRecord h(20);
    h.AddMember("A", "C", 1, 4);
    h.AddMember("B", "C", 9, 12);
    // Only a gap between members is reported, with 1-based positions; the unassigned positions
    // 13–20 after B raise nothing.
    EXPECT_EQ(h.Check(), "Zona vacía en exportación desde posición 5 hasta posición 8\r\n");
}

TEST(AeatRecord, SolapesYDesbordes)
{
    TScopedRecordingPresenter oRec;
    TAeatRecord r(20);
    r.AddMember("PRIMERO", "C", 1, 12);
    r.AddMember("SEGUNDO", "C", 10, 20);
    r.AddMember("FUERA", "C", 18, 21);
    // There is one line for each position SEGUNDO shares with PRIMERO (10, 11, 12). FUERA runs
    // past the record's 20 positions and is reported by start and length (18,4); the expected
    // report has no overlap lines for FUERA's positions 18–20.
    EXPECT_EQ(r.Check(), "Exportación doble en misma zona: SEGUNDO (sobre ord# 10)\r\n"
                         "Exportación doble en misma zona: SEGUNDO (sobre ord# 11)\r\n"
                         "Exportación doble en misma zona: SEGUNDO (sobre ord# 12)\r\n"
                         "Offset de exportación incorrecto: FUERA (18,4)\r\n");
    // With consistency errors Export returns empty text and shows the whole report once.
    EXPECT_EQ(r.Export(), "");
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(oRec->aShown.at(0).cTitle, "Errores de consistencia en registro AEAT");

    // A figure too big for its zone is never cut: the record is refused naming it.
    TAeatRecord g(5);
    g.AddMember("IMPORTE", "A", 1, 5);
    // An "A" zone holds hundredths: 1000.0 becomes 100000, six digits for five positions.
    g.SetValue("IMPORTE", 1000.0);
    EXPECT_EQ(g.Check(), "Valor demasiado grande para su zona: IMPORTE (1000, 5 posiciones)\r\n");
    EXPECT_EQ(g.Export(), "");
}

TEST(AeatRecord, MiembroDesconocido)
{
    TAeatRecord r(10);
    r.AddMember("NIF", "C", 1, 10);
    TError oVisto;
    // VlmGuard runs the lambda, hands the raised TError to the handler and returns false when one
    // was raised.
    const bool lFin = VlmGuard([&] { r.SetValue("NOMBRE", "x"); }, [&](const TError& e) { oVisto = e; });
    EXPECT_FALSE(lFin);
    EXPECT_EQ(oVisto.cSubSystem, "TAeatRecord");
    EXPECT_EQ(oVisto.cDescription, "No existe el miembro en registro AEAT");
    EXPECT_EQ(oVisto.cOperation, "NOMBRE");
    EXPECT_EQ(r.GetMember(QVariant(1)), 1);
    // After Reset the member reads as empty text.
    r.Reset();
    EXPECT_EQ(r.GetValue("nif").toString(), "");
}

// Scripts declare records and set members as properties; an unknown member
// is a run-time error of the script.
TEST(AeatRecord, DesdeScripts)
{
    vscript::Runtime& rt = vscript::Runtime::instance();
    // This registers the record class and AeatFormat with the runtime; the comma-separated chain
    // evaluates to its last expression.
    RegistraAeatRecordScript(rt);
    vscript::Value v;
    vscript::ErrorPtr e;
    ASSERT_TRUE(rt.tryEval(QStringLiteral("oRec := TAeatRecord():New( 20 ), oRec:AddMember( 'TIPO', 'N', 1, 1, 2 ),"
                                          " oRec:AddMember( 'NIF', 'C', 2, 10 ), oRec:AddMember( 'IMP', 'D', 11, 20 ),"
                                          " oRec:Nif := 'b1234567ñ', oRec:Imp := -12.5, oRec:Export()"),
                           &v, &e))
        << (e ? e->text().toStdString() : "");
    // Traced: TIPO's default 2 at position 1, the NIF upper-cased into positions 2–10, and -12.5
    // as "N" plus 000001250 in positions 11–20.
    EXPECT_EQ(v.toString(), QString::fromUtf8("2B1234567ÑN000001250"));
    ASSERT_TRUE(rt.tryEval(QStringLiteral("oRec:Nif"), &v, &e));
    // Reading the property gives the value as it was set, not its exported text.
    EXPECT_EQ(v.toString(), QString::fromUtf8("b1234567ñ"));
    // Assigning a member that was never declared fails the evaluation with the record's error.
    EXPECT_FALSE(rt.tryEval(QStringLiteral("oRec:Nombre := 'x'"), &v, &e));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->subSystem, "TAeatRecord");
    EXPECT_EQ(e->description, "No existe el miembro en registro AEAT");
    ASSERT_TRUE(rt.tryEval(QStringLiteral("AeatFormat( 'año' )"), &v, &e));
    EXPECT_EQ(v.toString(), QString::fromUtf8("AÑO"));
}

// One byte per position, written whole or not at all.
TEST(AeatRecord, GrabaFichero)
{
    QTemporaryDir oDir;
    const QString cFichero = oDir.filePath(QStringLiteral("modelo.303"));
    // Characters are written one byte each in Latin-1: Ñ becomes 0xD1, · becomes 0xB7, and €,
    // which has no Latin-1 byte, becomes "?".
    ASSERT_TRUE(AeatGrabaFichero(cFichero, QStringLiteral("PEÑA·€")));
    QFile f(cFichero);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("PE\xD1" "A\xB7?"));
    QString cError;
    const QString cMal = oDir.filePath(QStringLiteral("no/existe/modelo.303"));
    // A folder that does not exist makes the call return false with an error text and leaves no
    // file behind.
    EXPECT_FALSE(AeatGrabaFichero(cMal, QStringLiteral("x"), &cError));
    EXPECT_FALSE(cError.isEmpty());
    EXPECT_FALSE(QFile::exists(cMal));
}
