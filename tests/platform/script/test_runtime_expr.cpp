// Expressions: operators, precedence, strings, numbers, dates, Empty().

#include "RuntimeTestUtil.h"

#include <gtest/gtest.h>

using namespace vscript;

using runtimetest::show;

namespace {

// One table row: the source of an expression, and the text show() should return for it. That text
// is a type letter, a colon and the value, or "ERR:" followed by the error message.
struct Case
{
    const char *expr;
    const char *expected;
};

// Each expression goes through show() on the caller's runtime. The expression text is streamed
// into the failure message so that a failing row names itself.
void runTable(Runtime &rt, std::initializer_list<Case> cases)
{
    for (const Case &c : cases)
        EXPECT_EQ(show(rt, QString::fromUtf8(c.expr)), std::string(c.expected)) << c.expr;
}

} // namespace

// Worked precedence cases: ** groups from the right, so 2 ** 3 ** 2 is 2 ** 9 = 64. Unary minus
// binds tighter than **, so -2 ** 2 is (-2) ** 2 = 4. A division that does not come out whole
// shows two decimals (7 / 2 is 3.50), while 6 / 2 shows 3. .AND. and .OR. stop at a decided left
// side, and IIF/IF evaluate only the branch they choose, so Undefined_Fn is never called. A
// parenthesised comma list yields its last value.
TEST(ScriptExpr, OperatorsAndPrecedence)
{
    Runtime rt;
    // Every row runs on the same runtime, so any state a row leaves behind is seen by the rows
    // after it.
    runTable(rt, {
        {"1 + 2 * 3", "N:7"},
        {"(1 + 2) * 3", "N:9"},
        {"2 ** 3 ** 2", "N:64"},
        {"-2 ** 2", "N:4"},
        {"2 ^ 10", "N:1024"},
        {"10 % 3", "N:1"},
        {"-7 % 3", "N:-1"},
        {"7 / 2", "N:3.50"},
        {"6 / 2", "N:3"},
        {"1.5 + 1.25", "N:2.75"},
        {"1.50 * 2", "N:3.00"},
        {"0.1 + 0.2 == 0.3", "L:.F."},
        {"Round(0.1 + 0.2, 2) == 0.3", "L:.T."},
        {"1 < 2 .AND. 2 < 3", "L:.T."},
        {".NOT. 1 == 2", "L:.T."},
        {"! .T. .OR. .T.", "L:.T."},
        {"!(.T. .OR. .T.)", "L:.F."},
        {".F. .AND. Undefined_Fn()", "L:.F."},
        {".T. .OR. Undefined_Fn()", "L:.T."},
        {"1 <> 2", "L:.T."},
        {"1 # 1", "L:.F."},
        {"1 != 1", "L:.F."},
        {"3 >= 3 .AND. 3 <= 3 .AND. 4 > 3", "L:.T."},
        {"IIF(1 > 2, 'a', 'b')", "C:b"},
        {"IF(.T., 'a', Undefined_Fn())", "C:a"},
        {"NIL == NIL", "L:.T."},
        {"NIL = 1", "L:.F."},
        {"0x1F + 1", "N:32"},
        {".5 + .5", "N:1.0"},
        {"(1, 2, 3)", "N:3"},
    });
}

// '-' joins two strings and moves the left side's trailing spaces to the end: 'ab  ' - 'cd' gives
// 'abcd  '. A single '=' compares only as far as the right operand's length, so 'ABC' = 'AB' and
// 'ABC' = '' are true, but 'AB' = 'ABC' is false. '==' needs an exact, case-sensitive match.
// Mixing types in a comparison or in arithmetic raises a BASE error. Two separately built arrays
// are not equal.
TEST(ScriptExpr, StringsAndComparison)
{
    Runtime rt;
    runTable(rt, {
        {"'ab' + \"cd\" + [ef]", "C:abcdef"},
        {"'ab  ' - 'cd'", "C:abcd  "},
        {"'BC' $ 'ABCD'", "L:.T."},
        {"'X' $ 'ABCD'", "L:.F."},
        {"'' $ 'ABCD'", "L:.F."},
        {"'b' $ {'a', 'b'}", "L:.T."},
        {"'ABC' = 'AB'", "L:.T."},
        {"'AB' = 'ABC'", "L:.F."},
        {"'ABC' = ''", "L:.T."},
        {"'ABC' == 'AB'", "L:.F."},
        {"'AB' == 'AB'", "L:.T."},
        {"'ABC' != 'AB'", "L:.F."},
        {"'A' < 'B'", "L:.T."},
        {"'a' == 'A'", "L:.F."},
        {"1 == '1'", "ERR:Error BASE/1070  Error de argumento: =="},
        {"'a' + 1", "ERR:Error BASE/1081  Error de argumento: +"},
        {"'a' * 2", "ERR:Error BASE/1083  Error de argumento: *"},
        {"{1} == {1}", "L:.F."},
    });
}

// A number added to a date, on either side, gives a date. Two dates subtracted give days, and 2024
// is a leap year, so 1 March minus 1 February is 29. In CToD, a two-digit year of 59 maps to 2059
// and 60 maps to 1960. An impossible date such as 30-02 gives the empty date, shown as blanks.
TEST(ScriptExpr, DatesAndSettings)
{
    Runtime rt;
    runTable(rt, {
        {"0d20240131 + 1", "D:01-02-2024"},
        {"1 + 0d20240131", "D:01-02-2024"},
        {"0d20240301 - 1", "D:29-02-2024"},
        {"0d20240301 - 0d20240201", "N:29"},
        {"CToD('31-12-2024')", "D:31-12-2024"},
        {"CToD('31-12-59')", "D:31-12-2059"},
        {"CToD('31-12-60')", "D:31-12-1960"},
        {"CToD('31122024')", "D:31-12-2024"},
        {"CToD('30-02-2024')", "D:  -  -    "},
        {"DToS(CToD('05-03-2024'))", "C:20240305"},
        {"SToD('20240305') == CToD('05-03-2024')", "L:.T."},
        {"Year(0d20240305) * 100 + Month(0d20240305)", "N:202403"},
        {"Day(0d20240305)", "N:5"},
        {"DoW(0d20240303)", "N:1"},
        {"CDoW(0d20240304)", "C:Lunes"},
        {"CMonth(0d20240304)", "C:Marzo"},
        {"0d20240102 > 0d20240101", "L:.T."},
        {"Empty(CToD(''))", "L:.T."},
    });
    // The date format is a runtime setting that both DToC output and CToD parsing follow from then
    // on.
    rt.settings().dateFormat = QStringLiteral("yyyy/mm/dd");
    runTable(rt, {{"DToC(0d20240305)", "C:2024/03/05"}, {"CToD('2024/03/05')", "D:2024/03/05"}});
}

// Text made only of spaces, CR, LF and TAB counts as empty. A block is not empty. The ValType
// letters for block, hash, array, NIL, logical, number, string and date concatenate to BHAULNCD.
TEST(ScriptExpr, EmptyOfEveryType)
{
    Runtime rt;
    runTable(rt, {
        {"Empty(NIL)", "L:.T."},
        {"Empty(.F.)", "L:.T."},
        {"Empty(.T.)", "L:.F."},
        {"Empty(0)", "L:.T."},
        {"Empty(0.001)", "L:.F."},
        {"Empty('')", "L:.T."},
        {"Empty('  ' + Chr(13) + Chr(10) + Chr(9))", "L:.T."},
        {"Empty(' x ')", "L:.F."},
        {"Empty(CToD(''))", "L:.T."},
        {"Empty(0d20240101)", "L:.F."},
        {"Empty({})", "L:.T."},
        {"Empty({1})", "L:.F."},
        {"Empty({=>})", "L:.T."},
        {"Empty({1 => 2})", "L:.F."},
        {"Empty({|| NIL})", "L:.F."},
        {"ValType({|| NIL}) + ValType({=>}) + ValType({}) + ValType(NIL) + ValType(.T.) + ValType(1) + ValType('') + ValType(Date())",
         "C:BHAULNCD"},
    });
}

// compile() signals bad syntax through its false return and the err out-parameter, not an
// exception. The error carries EG_SYNTAX and the BASE subsystem.
TEST(ScriptExpr, SyntaxErrorsAreReportedNotThrownFromCompile)
{
    Runtime rt;
    // Each input is incomplete or malformed: an unclosed group or string, an assignment with
    // nothing or a literal on its left, a repeated block parameter, two operands with no operator,
    // or an unknown dotted word.
    for (const char *bad : {"1 +", "(1", "'abc", "{1, 2", "a :=", "1 := 2", "f(", "{|a a| a}", "@x", "3 3", ".X."}) {
        ErrorPtr err;
        EXPECT_FALSE(rt.compile(QString::fromUtf8(bad), &err)) << bad;
        ASSERT_TRUE(err) << bad;
        EXPECT_EQ(err->genCode, EG_SYNTAX) << bad;
        EXPECT_EQ(err->subSystem, QStringLiteral("BASE"));
    }
}
