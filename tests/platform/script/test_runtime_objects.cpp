// Number formatting, Transform pictures, classes built at run time and host objects.

#include "RuntimeTestUtil.h"

#include <gtest/gtest.h>

using namespace vscript;

using runtimetest::show;

// Rounding is half away from zero even for values binary floating point stores just below the
// half, so 2.675 becomes 2.68 and 1.005 becomes 1.01. -0.001 at two decimals prints 0.00 with no
// sign. A number too wide for its length fills it with asterisks. Round with -2 rounds to
// hundreds, so 1234.5 gives 1200. PadL keeps the right end when it truncates, so 'abcdef' at 3
// gives 'def'. At finds the first 'c' at 3 and RAt the last at 6, so 3 * 10 + 6 = 36.
TEST(ScriptFormat, StrValAndPadding)
{
    Runtime rt;
    struct { const char *expr, *expected; } cases[] = {
        {"Str(123)", "C:       123"},
        {"Str(1.5)", "C:         1.5"},
        {"Str(-1.25, 8, 1)", "C:    -1.3"},
        {"Str(2.675, 6, 2)", "C:  2.68"},
        {"Str(1.005, 6, 2)", "C:  1.01"},
        {"Str(-0.001, 5, 2)", "C: 0.00"},
        {"Str(12345, 3)", "C:***"},
        {"Str(7 / 2)", "C:         3.50"},
        {"StrZero(42, 6)", "C:000042"},
        {"StrZero(-42, 6)", "C:-00042"},
        {"StrZero(3.5, 7, 2)", "C:0003.50"},
        {"Val('  12.50xyz')", "N:12.50"},
        {"Val('-3')", "N:-3"},
        {"Val('abc')", "N:0"},
        {"Round(2.345, 2)", "N:2.35"},
        {"Round(-2.345, 2)", "N:-2.35"},
        {"Round(1234.5, -2)", "N:1200"},
        {"Int(-7.9)", "N:-7"},
        {"PadL('ab', 5, '*')", "C:***ab"},
        {"PadR('ab', 5)", "C:ab   "},
        {"PadC('ab', 6, '-')", "C:--ab--"},
        {"PadL('abcdef', 3)", "C:def"},
        {"PadL(42, 5)", "C:   42"},
        {"SubStr('abcdef', 2, 3) + SubStr('abcdef', -2)", "C:bcdef"},
        {"Left('abc', 2) + Right('abc', 2)", "C:abbc"},
        {"AllTrim('  a b  ') + '|' + Trim(' a ') + '|' + LTrim(' a ')", "C:a b| a|a "},
        {"At('c', 'abcabc') * 10 + RAt('c', 'abcabc')", "N:36"},
        {"StrTran('a-b-c', '-', '+')", "C:a+b+c"},
        {"StrTran('a-b-c', '-', '', 2)", "C:a-bc"},
        {"Stuff('abcdef', 2, 3, 'XY')", "C:aXYef"},
        {"Upper('ñandú') + Lower('ÁRBOL')", "C:ÑANDÚárbol"},
        {"Replicate('ab', 3) + Space(2) + '|'", "C:ababab  |"},
        {"Chr(65) + Str(Asc('a'), 3)", "C:A 97"},
        {"CValToChar(12.50) + CValToChar(.T.) + CValToChar(0d20240102) + CValToChar(NIL)", "C:12.50.T.02-01-2024NIL"},
    };
    // Each row runs on one shared runtime, and its expression is attached to the failure message.
    for (const auto &c : cases)
        EXPECT_EQ(show(rt, QString::fromUtf8(c.expr)), std::string(c.expected)) << c.expr;
}

// '@E' swaps the separators, so 1234567.891 becomes "1.234.567,89", right-aligned to the picture's
// width of 14. A value that does not fit gives asterisks. '@Z' blanks a zero, '@(' wraps a
// negative in parentheses, '@B' left-aligns, and '@R' inserts the picture's literal characters.
// '!' uppercases one position while 'X' copies it. A logical shows T/F, or Y/N under a 'Y'
// picture.
TEST(ScriptFormat, TransformPictures)
{
    Runtime rt;
    struct { const char *expr, *expected; } cases[] = {
        {"Transform(1234567.891, '@E 999,999,999.99')", "C:  1.234.567,89"},
        {"Transform(-1234.5, '@E 999,999,999.99')", "C:     -1.234,50"},
        {"Transform(0, '@E 999,999,999.99')", "C:          0,00"},
        {"Transform(0.5, '@E 9,999.99')", "C:    0,50"},
        {"Transform(1234567.891, '999,999,999.99')", "C:  1,234,567.89"},
        {"Transform(1234.5, '@E 9,999,999.99')", "C:    1.234,50"},
        {"Transform(123456789, '@E 9,999.99')", "C:********"},
        {"Transform(-123, '999')", "C:***"},
        {"Transform(-12, '999')", "C:-12"},
        {"Transform(5, '@Z 999')", "C:  5"},
        {"Transform(0, '@Z 999')", "C:   "},
        {"Transform(-5, '@( 9999')", "C: (5)"},
        {"Transform(42, '@B 9999')", "C:42  "},
        {"Transform(7, '9999')", "C:   7"},
        {"Transform(7, '@L 9999')", "C:   7"},
        {"Transform(12.345, '99.9')", "C:12.3"},
        {"Transform(1234.5, '@E')", "C:      1234,5"},
        {"Transform(3, '**9')", "C:**3"},
        {"Transform('abc', '@!')", "C:ABC"},
        {"Transform('5551234', '@R 999-9999')", "C:555-1234"},
        {"Transform('abcd', '!!XX')", "C:ABcd"},
        {"Transform(.T., '')", "C:T"},
        {"Transform(.F., 'Y')", "C:N"},
        {"Transform(0d20240305, '')", "C:05-03-2024"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(show(rt, QString::fromUtf8(c.expr)), std::string(c.expected)) << c.expr;
    // transform() is called from C++ on a value kept at 3 decimals. -0.004 rounds to 0,00 and
    // keeps no minus sign.
    EXPECT_EQ(transform(rt, Value::number(-0.004, 3), QStringLiteral("@E 9.99")), QStringLiteral("0,00"));
}

// Classes are assembled in C++. addData gives a field and its initial value, and addMethod takes a
// compiled block whose first parameter is Self. registerClass makes the class findable by name,
// and the lookup with "tcuentabanco" shows that names are matched without case.
TEST(ScriptClasses, ClassWithInheritanceAndSuper)
{
    Runtime rt;
    // TCuenta: cCodigo, nSaldo; Abona(n) adds; Texto() describes.
    ClassPtr base = ScriptClass::make(QStringLiteral("TCuenta"));
    base->addData(QStringLiteral("cCodigo"), QStringLiteral("0000000000"));
    base->addData(QStringLiteral("nSaldo"), 0);
    base->addData(QStringLiteral("aMovs"), Value::newArray());
    // Abona returns Self so calls can chain: o1:Abona(10):Abona(5) leaves nSaldo at 15.
    base->addMethod(QStringLiteral("Abona"), rt.compileBlock(QStringLiteral("{|Self, n| ::nSaldo += n, AAdd(::aMovs, n), Self}")).blockPtr());
    base->addMethod(QStringLiteral("Texto"), rt.compileBlock(QStringLiteral("{|Self| ::cCodigo + ': ' + AllTrim(Str(::nSaldo))}")).blockPtr());
    rt.registerClass(base);

    // TCuentaBanco inherits, changes an initial value and overrides Texto
    // calling the parent's version through Super:.
    ClassPtr bank = ScriptClass::make(QStringLiteral("TCuentaBanco"), base);
    bank->addData(QStringLiteral("cIban"), QStringLiteral("ES00"));
    // Declaring cCodigo again in the child replaces the initial value it inherits.
    bank->addData(QStringLiteral("cCodigo"), QStringLiteral("5720000001"));
    bank->addMethod(QStringLiteral("Texto"), rt.compileBlock(QStringLiteral("{|Self| 'Banco ' + Super:Texto() + ' ' + ::cIban}")).blockPtr());
    rt.registerClass(bank);

    // createPrivate binds each instance to a variable that the script expressions below can reach.
    rt.createPrivate(QStringLiteral("o1"), Value(base->newInstance()));
    rt.createPrivate(QStringLiteral("o2"), Value(rt.findClass(QStringLiteral("tcuentabanco"))->newInstance()));
    // Len(o1:aMovs) * 10 + Len(o2:aMovs) is 2 * 10 + 1 = 21. Error messages show the member name
    // in upper case, and an assignment adds a leading underscore. A message sent to NIL fails like
    // an undefined method.
    struct { const char *expr, *expected; } cases[] = {
        {"o1:Abona(10):Abona(5):nSaldo", "N:15"},
        {"o1:Texto()", "C:0000000000: 15"},
        {"o2:Abona(7), o2:Texto()", "C:Banco 5720000001: 7 ES00"},
        {"Len(o1:aMovs) * 10 + Len(o2:aMovs)", "N:21"},   // instances never share an initial array
        {"o2:cIban := 'ES91', o2:cIban", "C:ES91"},
        {"o2:nSaldo++, o2:nSaldo", "N:8"},
        {"o2:ClassName() + ' ' + o2:ClassName", "C:TCUENTABANCO TCUENTABANCO"},
        // The form the script engine's translation of Super: produces.
        {"o2:__Super():Texto()", "C:5720000001: 8"},
        {"o2:IsDerivedFrom('TCuenta') .AND. !o1:IsDerivedFrom('TCuentaBanco')", "L:.T."},
        {"o1:NoHay()", "ERR:Error BASE/1004  Método no definido: NOHAY"},
        {"o1:cNoHay := 1", "ERR:Error BASE/1005  Miembro no definido para asignación: _CNOHAY"},
        {"oNil := NIL, oNil:Texto()", "ERR:Error BASE/1004  Método no definido: TEXTO"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(show(rt, QString::fromUtf8(c.expr)), std::string(c.expected)) << c.expr;
    // hasMember matches without case and sees inherited members, but a child's own members do not
    // appear on the parent.
    EXPECT_TRUE(bank->hasMember(QStringLiteral("abona")));
    EXPECT_FALSE(base->hasMember(QStringLiteral("cIban")));
    EXPECT_TRUE(rt.self().isNil());   // Self is restored after every method

    // Declaring the class again replaces a method of the same name.
    base->addMethod(QStringLiteral("Texto"), rt.compileBlock(QStringLiteral("{|Self| 'nuevo'}")).blockPtr());
    // The method is found at call time, so the instance created before the change picks up the new
    // Texto.
    EXPECT_EQ(show(rt, QStringLiteral("o1:Texto()")), "C:nuevo");
    // After removal, calling Texto on the instance gives the undefined-method error.
    EXPECT_TRUE(base->removeMethod(QStringLiteral("Texto")));
    EXPECT_EQ(show(rt, QStringLiteral("o1:Texto()")), "ERR:Error BASE/1004  Método no definido: TEXTO");
}

namespace {

// A plain C++ record reached through a host object. The test keeps its own shared_ptr, so it can
// read what the script wrote.
struct Asiento
{
    QString cDiario = QStringLiteral("1");
    double nTotal = 0;
    QStringList lineas;
};

// The host class pairs each property with a getter and an optional setter, and each method with a
// callback that receives the call's Args. Its unknown handler is consulted for names it does not
// declare.
HostClassPtr asientoClass()
{
    auto cls = std::make_shared<HostClass>(QStringLiteral("TAsientoPrueba"));
    // The helper downcasts the generic HostObject to HostObjectOf<std::shared_ptr<Asiento>> and
    // dereferences the held pointer. That cast matches only objects made from a
    // shared_ptr<Asiento>, as makeHostObject does here.
    auto self = [](HostObject &o) -> Asiento & { return *static_cast<HostObjectOf<std::shared_ptr<Asiento>> &>(o).value; };
    cls->property(QStringLiteral("cDiario"),
                  [self](Runtime &, HostObject &o) { return Value(self(o).cDiario); },
                  [self](Runtime &, HostObject &o, const Value &v) { self(o).cDiario = v.toString(); });
    // nTotal has a getter only, so assigning to it gives the undefined-member-for-assignment
    // error.
    cls->property(QStringLiteral("nTotal"), [self](Runtime &, HostObject &o) { return Value(self(o).nTotal); });
    // AddLinea returns the line count after the append, 1 and then 2. It adds each amount to the
    // total: 100.25 + 20 = 120.25.
    cls->method(QStringLiteral("AddLinea"), [self](Runtime &, HostObject &o, Args &a) -> Value {
        self(o).lineas.append(a.str(0));
        self(o).nTotal += a.num(1);
        return Value(qint64(self(o).lineas.size()));
    });
    // Returns the number of lines and fills the caller's variable with the total.
    cls->method(QStringLiteral("Totales"), [self](Runtime &, HostObject &o, Args &a) -> Value {
        // Argument 0 is written back to the caller's variable when it is passed by reference with
        // @, as Totales(@nTot) does.
        a.set(0, Value::number(self(o).nTotal, 2));
        return Value(qint64(self(o).lineas.size()));
    });
    // Returning false leaves the runtime to raise its usual undefined-method error. The name
    // arrives in upper case, so "X_Prueba" comes in as X_PRUEBA.
    cls->unknown([](Runtime &, HostObject &, const QString &name, Args &, Value &result) {
        if (!name.startsWith(QStringLiteral("X_")))
            return false;
        result = QStringLiteral("dinámico ") + name;
        return true;
    });
    return cls;
}

} // namespace

TEST(ScriptClasses, HostObjectPropertiesMethodsAndReferences)
{
    Runtime rt;
    auto data = std::make_shared<Asiento>();
    // The host object and the test share the same Asiento, so the script's writes are checked
    // directly after the table.
    rt.createPrivate(QStringLiteral("oAsiento"), Value(makeHostObject(asientoClass(), data)));
    struct { const char *expr, *expected; } cases[] = {
        {"oAsiento:cDiario", "C:1"},
        {"oAsiento:cDiario := 'A', oAsiento:cDiario", "C:A"},
        {"oAsiento:AddLinea('5720000001', 100.25)", "N:1"},
        {"oAsiento:AddLinea('4300000001', 20)", "N:2"},
        {"nTot := 0, oAsiento:Totales(@nTot), nTot", "N:120.25"},
        {"oAsiento:nTotal := 5", "ERR:Error BASE/1005  Miembro no definido para asignación: _NTOTAL"},
        {"oAsiento:X_Prueba", "C:dinámico X_PRUEBA"},
        {"oAsiento:Otra()", "ERR:Error BASE/1004  Método no definido: OTRA"},
        {"oAsiento:ClassName()", "C:TASIENTOPRUEBA"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(show(rt, QString::fromUtf8(c.expr)), std::string(c.expected)) << c.expr;
    EXPECT_EQ(data->cDiario, QStringLiteral("A"));
    EXPECT_EQ(data->lineas, QStringList({QStringLiteral("5720000001"), QStringLiteral("4300000001")}));
    EXPECT_DOUBLE_EQ(data->nTotal, 120.25);
}

TEST(ScriptConsole, QOutAndQQOutWriteToTheSink)
{
    Runtime rt;
    QString out;
    rt.setConsole([&out](const QString &s) { out += s; });
    rt.eval(QStringLiteral("QOut('Total:', 12.50, .T.), QQOut(' fin'), QOut(NIL, 0d20240102)"));
    EXPECT_EQ(out, QStringLiteral("\nTotal:         12.50 .T. fin\nNIL 02-01-2024"));
}

// collectCycles frees structures that only reference each other. Anything still reachable from a
// script variable or from a Value held in C++ survives.
TEST(ScriptMemory, CyclesAreFreedOnlyWhenNothingElseHoldsThem)
{
    Runtime rt;
    ClassPtr node = ScriptClass::make(QStringLiteral("TNodo"));
    node->addData(QStringLiteral("oOtro"));
    node->addData(QStringLiteral("aDatos"), Value::newArray());
    rt.registerClass(node);
    rt.createPrivate(QStringLiteral("o1"), Value(node->newInstance()));
    rt.createPrivate(QStringLiteral("o2"), Value(node->newInstance()));

    // Variables made after the mark are dropped by releaseTo(mark). o1 and o2 come before it, so
    // they are cleared by assigning NIL.
    const int mark = rt.mark();
    // a holds itself and h, and h holds itself under 'yo', so Len(a) * 10 + Len(h) is 2 * 10 + 1 =
    // 21.
    rt.eval(QStringLiteral("a := {}, AAdd(a, a), h := {'yo' => NIL}, h['yo'] := h, AAdd(a, h)"));
    rt.eval(QStringLiteral("o1:oOtro := o2, o2:oOtro := o1, AAdd(o1:aDatos, o1)"));
    // The weak_ptrs watch the lifetimes without keeping anything alive.
    std::weak_ptr<Array> wa = rt.variable(QStringLiteral("a")).arrayPtr();
    std::weak_ptr<Hash> wh = rt.variable(QStringLiteral("h")).hashPtr();
    std::weak_ptr<Object> wo = rt.variable(QStringLiteral("o1")).objectPtr();

    // Still held by variables: nothing is touched.
    rt.collectCycles();
    EXPECT_EQ(rt.eval(QStringLiteral("Len(a) * 10 + Len(h)")).toInt(), 21);
    EXPECT_EQ(rt.eval(QStringLiteral("o1:oOtro:oOtro == o1")).toBool(), true);

    // A value kept by C++ code keeps its whole cycle.
    Value kept = rt.variable(QStringLiteral("h"));
    rt.releaseTo(mark);
    rt.eval(QStringLiteral("o1 := NIL, o2 := NIL"));
    rt.collectCycles();
    EXPECT_TRUE(wa.expired());            // the array only held itself and the hash
    EXPECT_FALSE(wh.expired());
    EXPECT_TRUE(kept.hash()->find(Value(QStringLiteral("yo")))->isHash());
    EXPECT_TRUE(wo.expired());            // the two objects only held each other

    // Dropping the C++ handle leaves h referenced only by itself, and the next collection frees
    // it.
    kept = Value();
    rt.collectCycles();
    EXPECT_TRUE(wh.expired());
}

// A block parameter given a block that captures it: the frame and the block
// only hold each other, and the collector frees both.
TEST(ScriptObjects, BlockFramesInCyclesAreCollected)
{
    Runtime rt;
    const int mark = rt.mark();
    // AEval makes nine cycles, each parameter i replaced by a block that captures it. c gets the
    // block returned by Eval, which captures its own x.
    rt.eval(QStringLiteral("a := Array(9), AEval(a, {|i| i := {|| i}}), c := Eval({|x| x := {|| x}, x}, 1)"));
    std::weak_ptr<Block> wb = rt.variable(QStringLiteral("c")).blockPtr();
    ASSERT_FALSE(wb.expired());
    rt.collectCycles();
    EXPECT_FALSE(wb.expired());   // still held by c
    // x now holds the block itself, so evaluating c returns a block.
    EXPECT_TRUE(rt.eval(QStringLiteral("Eval(c)")).isBlock());
    rt.releaseTo(mark);
    EXPECT_FALSE(wb.expired());   // the cycle outlives its variable
    // The collector returns a count, at least 2 here: c's block and its frame, besides the nine
    // made by AEval.
    EXPECT_GE(rt.collectCycles(), 2);
    EXPECT_TRUE(wb.expired());
}

// Arrays and hashes nested 100,000 deep are freed without recursing as
// deep as their nesting.
TEST(ScriptObjects, DeeplyNestedValuesAreFreedWithoutExhaustingTheStack)
{
    Runtime rt;
    const int mark = rt.mark();
    // Each of the 100,000 steps wraps the previous array and hash in a new one. There is no cycle,
    // so releasing the variables frees everything without calling collectCycles.
    rt.eval(QStringLiteral("a := {}, h := {'x' => 1}, AEval(Array(100000), {|| a := {a}, h := {'x' => h}})"));
    std::weak_ptr<Array> wa = rt.variable(QStringLiteral("a")).arrayPtr();
    rt.releaseTo(mark);
    EXPECT_TRUE(wa.expired());
}
