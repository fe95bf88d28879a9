/*
 * Tests compiled script modules, the .qcm files. They cover the byte format (CRC, header and the
 * refusals on decode), compiling a .prg through the preprocessor into a .qcm, and loading and
 * running one against a Runtime. TFakeCompiler stands in for the engine: it turns the tagged text
 * into one native function per FUNCTION line and counts its calls. The QcmTest fixture gives each
 * test a temporary folder, the write and compile helpers, and a runtime holding the program's QOUT
 * and PROGRAMA. QOUT collects each printed line in aConsole. Load refusals are seen through
 * TScopedRecordingPresenter, which records each message shown while it lives.
 */
#include <gtest/gtest.h>

#include "platform/script/Module.h"
#include "platform/ui/VlmMsg.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace vscript;

namespace {

// Stands in for the statement engine: a function is its FUNCTION line and
// the expression statements under it, RETURN giving its value. Enough to see
// which functions a module binds, which one runs and what is left afterwards.
class TFakeCompiler : public IModuleCompiler {
public:
    // Counted so a test can show that a refused file never reached compiling.
    int nCompiles = 0;
    // Makes the next compile refuse, as the engine refuses a statement outside a function.
    bool lFail = false;

    bool compileModule(const QString& cScript, QList<QPair<QString, NativeFunction>>& aOut, QString& cError) override
    {
        ++nCompiles;
        if (lFail) {
            cError = "Sentencia fuera de un procedimiento o función";
            return false;
        }
        QString cName;
        QStringList aBody;
        auto flush = [&] {
            // Lines before the first FUNCTION are dropped, since there is no name to flush them
            // under.
            if (!cName.isEmpty())
                aOut << qMakePair(cName, body(aBody));
        };
        for (const QString& cTagged : cScript.split("\r\n", Qt::SkipEmptyParts)) {
            // Each tagged line starts with a six-character tag such as "#00002", cut before the
            // statement is read.
            const QString l = cTagged.mid(6).trimmed();
            if (l.isEmpty())
                continue;
            if (l.startsWith("FUNCTION ", Qt::CaseInsensitive)) {
                flush();
                // Skips "FUNCTION " (9 characters) and keeps the text before "(", so "FUNCTION
                // ProcMain()" binds "PROCMAIN".
                cName = l.mid(9).section('(', 0, 0).trimmed().toUpper();
                aBody.clear();
            } else {
                aBody << l;
            }
        }
        // Flushes the last function, which no later FUNCTION line closes.
        flush();
        return true;
    }

private:
    static NativeFunction body(const QStringList& aBody)
    {
        // The lines are copied into the function and evaluated in order. A RETURN line's remainder
        // gives the value, so "RETURN NIL" evaluates "NIL". With no RETURN the result is an empty
        // Value.
        return [aBody](Runtime& rt, Args&) -> Value {
            for (const QString& s : aBody) {
                if (s.startsWith("RETURN", Qt::CaseInsensitive))
                    return rt.eval(s.mid(6).trimmed());
                rt.eval(s);
            }
            return Value();
        };
    }
};

class QcmTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ASSERT in SetUp stops the test before it uses a missing folder.
        ASSERT_TRUE(oTmp.isValid());
        cDir = oTmp.path();
        // the program's own functions
        oRt.registerFunction("QOUT", [this](Runtime& rt, Args& a) {
            QStringList aParts;
            for (int i = 0; i < a.count(); ++i)
                aParts << rt.displayText(a[i]);
            aConsole << aParts.join(' ');
            return Value();
        });
        // A program function that kProceso's module also defines, to see whose version runs.
        oRt.registerFunction("PROGRAMA", [](Runtime&, Args&) { return Value("programa"); });
    }

    QString write(const QString& cName, const QByteArray& aBytes)
    {
        const QString cPath = cDir + "/" + cName;
        QFile f(cPath);
        // EXPECT rather than ASSERT, because the helper returns a value. The file is closed when f
        // goes out of scope.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(aBytes);
        return cPath;
    }

    QString compile(const QByteArray& aPrg, const QString& cName = "proceso")
    {
        const QString cPrg = write(cName + ".prg", aPrg);
        const QString cQcm = cDir + "/" + cName + ".qcm";
        QString cError;
        // The empty third argument gives no include folder. A failed compile still returns the
        // .qcm path, so the next step fails on its own.
        EXPECT_TRUE(qcmCompileFile(cPrg, cQcm, QString(), cError)) << cError.toStdString();
        return cQcm;
    }

    QTemporaryDir oTmp;
    QString cDir;
    Runtime oRt;
    TFakeCompiler oCompiler;
    QStringList aConsole;
};

// The first line is a comment, so the first tagged line is #00002.
const QByteArray kProceso =
    "// saludo de prueba\r\n"
    "FUNCTION ProcMain()\r\n"
    "   ? Saluda() + \"/\" + Programa()\r\n"
    "RETURN NIL\r\n"
    "FUNCTION Saluda()\r\n"
    "RETURN \"mundo\"\r\n"
    "FUNCTION Programa()\r\n"
    "RETURN \"modulo\"\r\n";

}  // namespace

TEST(QcmFormat, Crc32IsTheStandardOne)
{
    // 0xCBF43926 is the standard CRC-32 check value for "123456789", and an empty input gives 0.
    EXPECT_EQ(qcmCrc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(qcmCrc32(""), 0u);
}

TEST(QcmFormat, HeaderPayloadAndRefusals)
{
    const QString cTagged = "#00001FUNCTION Main()\r\n#00002RETURN \"año\"\r\n";
    const QByteArray a = qcmEncode(cTagged);
    // "año" makes the UTF-8 payload longer than the text's character count, so the size is checked
    // in bytes.
    ASSERT_EQ(a.size(), QCM_HEADER_SIZE + cTagged.toUtf8().size());
    EXPECT_EQ(a.left(4), QByteArray("\xC0QCM"));
    QString cBack, cReason;
    ASSERT_TRUE(qcmDecode(a, cBack, cReason)) << cReason.toStdString();
    EXPECT_EQ(cBack, cTagged);

    struct Bad {
        const char* cWhat;
        QByteArray aBytes;
        QString cReason;
    };
    QByteArray aCrc = a;
    // Changes a payload byte, so the header is intact and only the CRC fails.
    aCrc[QCM_HEADER_SIZE + 3] = 'X';
    QByteArray aVersion = a;
    // Byte 4 is read as the version, refused here when it is 2.
    aVersion[4] = 2;
    QByteArray aForeign = a;
    aForeign[0] = 'P';
    const QString cUntagged = "FUNCTION Main()\r\n";
    const QList<Bad> aBad = {
        {"payload changed", aCrc, "CRC incorrecto"},
        {"other version", aVersion, "versión de módulo 2 no admitida"},
        {"foreign header", aForeign, "no es un módulo compilado (cabecera desconocida)"},
        {"too short", a.left(10), "no es un módulo compilado (cabecera desconocida)"},
        {"truncated", a.chopped(1), "longitud incorrecta"},
        {"bytes appended", a + "x", "longitud incorrecta"},
        {"untagged text", qcmEncode(cUntagged), "texto sin etiquetas de línea"},
    };
    // Every refusal also empties cBack, which still held the text of the good decode.
    for (const Bad& b : aBad) {
        EXPECT_FALSE(qcmDecode(b.aBytes, cBack, cReason)) << b.cWhat;
        EXPECT_EQ(cReason, b.cReason) << b.cWhat;
        EXPECT_EQ(cBack, "") << b.cWhat;
    }
}

TEST_F(QcmTest, RoundTripRunsTheEntryOnceAndUnloadsTheModule)
{
    const QString cQcm = compile(kProceso);
    QString cTagged, cError;
    // Reading a .qcm gives back the preprocessed text: comments gone, "?" turned into QOut and
    // lines tagged with their source numbers.
    ASSERT_TRUE(qcmReadFile(cQcm, cTagged, cError));
    // preprocessed as the engine does: comments gone, "?" turned into QOut, lines tagged
    EXPECT_TRUE(cTagged.startsWith("#00002FUNCTION ProcMain()\r\n#00003   QOut( Saluda() + \"/\" + Programa() )\r\n"));

    TScopedRecordingPresenter oRec;
    // A run that loads shows no message and compiles the text once.
    ASSERT_TRUE(qcmRun(cQcm, oRt, oCompiler));
    EXPECT_EQ(oRec->aShown.size(), 0);
    EXPECT_EQ(oCompiler.nCompiles, 1);
    // once, and the program's PROGRAMA was not replaced by the module's
    EXPECT_EQ(aConsole, QStringList{"mundo/programa"});
    // unloaded: the module's functions are gone, the program's stays
    EXPECT_FALSE(oRt.hasScriptFunction("SALUDA"));
    EXPECT_FALSE(oRt.hasScriptFunction("PROCMAIN"));
    EXPECT_TRUE(oRt.hasFunction("PROGRAMA"));
    EXPECT_EQ(oRt.eval("Programa()").toString(), "programa");
}

TEST_F(QcmTest, WithoutProcMainTheFirstFunctionRuns)
{
    const QString cQcm = compile("FUNCTION Primera()\r\n? 'primera'\r\nFUNCTION Segunda()\r\n? 'segunda'\r\n");
    // Without ProcMain only Primera runs, not Segunda.
    ASSERT_EQ(qcmLoadAndRun(cQcm, oRt, oCompiler), QcmResult::Ran);
    EXPECT_EQ(aConsole, QStringList{"primera"});
}

TEST_F(QcmTest, AFailingModuleIsUnloadedAllTheSame)
{
    const QString cQcm = compile("FUNCTION ProcMain()\r\n? Saluda()\r\nx := 1 + 'a'\r\nFUNCTION Saluda()\r\nRETURN 'hola'\r\n");
    // 1 + 'a' throws after Saluda's line was printed. The throw reaches the caller, and the
    // module's functions are removed anyway.
    EXPECT_THROW(qcmLoadAndRun(cQcm, oRt, oCompiler), ScriptError);
    EXPECT_EQ(aConsole, QStringList{"hola"});
    EXPECT_FALSE(oRt.hasScriptFunction("SALUDA"));
    EXPECT_FALSE(oRt.hasScriptFunction("PROCMAIN"));
}

TEST_F(QcmTest, ScriptFunctionsAlreadyThereAreNeitherReplacedNorRemoved)
{
    // A script function registered before the load wins over the module's SALUDA and stays after
    // unloading.
    oRt.registerScriptFunction("SALUDA", [](Runtime&, Args&) { return Value("del proceso abierto"); });
    const QString cQcm = compile(kProceso);
    ASSERT_EQ(qcmLoadAndRun(cQcm, oRt, oCompiler), QcmResult::Ran);
    EXPECT_EQ(aConsole, QStringList{"del proceso abierto/programa"});
    EXPECT_TRUE(oRt.hasScriptFunction("SALUDA"));
}

TEST_F(QcmTest, BadModulesAreRefusedWithTheLoadAlert)
{
    const QString cGood = compile(kProceso);
    QFile f(cGood);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray aBad = f.readAll();
    f.close();
    // Five bytes before the end lies in the payload, so only the CRC check fails.
    aBad[aBad.size() - 5] = '!';
    const QString cBadCrc = write("crc.qcm", aBad);
    // A foreign header and an empty file, each refused before its text is decoded.
    const QString cForeign = write("zip.qcm", QByteArray("PK\x03\x04", 4) + QByteArray(40, 'z'));
    const QString cEmpty = write("vacio.qcm", "");

    for (const QString& cPath : {cBadCrc, cForeign, cEmpty}) {
        TScopedRecordingPresenter oRec;
        EXPECT_FALSE(qcmRun(cPath, oRt, oCompiler));
        ASSERT_EQ(oRec->aShown.size(), 1);
        EXPECT_EQ(oRec->aShown[0].nKind, TVlmMsgRequest::Alert);
        // Each refusal shows one alert with the path after the fixed text.
        EXPECT_EQ(oRec->aShown[0].cText, "Error en carga de fichero: \r\n\r\n" + cPath);
    }
    EXPECT_EQ(oCompiler.nCompiles, 0);   // nothing of a refused file reaches the engine
    EXPECT_TRUE(aConsole.isEmpty());

    // the engine refusing the text is a load failure too
    oCompiler.lFail = true;
    TScopedRecordingPresenter oRec;
    // An existing file the engine refuses gets the same load alert.
    EXPECT_FALSE(qcmRun(cGood, oRt, oCompiler));
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(oRec->aShown[0].cText, "Error en carga de fichero: \r\n\r\n" + cGood);

    const QString cMissing = cDir + "/no.qcm";
    // A missing file gets its own text, appended as a second message to the same presenter.
    EXPECT_FALSE(qcmRun(cMissing, oRt, oCompiler));
    ASSERT_EQ(oRec->aShown.size(), 2);
    EXPECT_EQ(oRec->aShown[1].cText, "Fichero inexistente: \r\n\r\n" + cMissing);
    EXPECT_TRUE(aConsole.isEmpty());
}

TEST_F(QcmTest, CompilingStopsAtPreprocessorErrors)
{
    const QString cPrg = write("malo.prg", "#include \"../fuera.ch\"\r\nFUNCTION Main()\r\n");
    const QString cQcm = cDir + "/malo.qcm";
    QString cError;
    // cDir is the include folder and "../fuera.ch" leaves it, so compiling stops and no .qcm is
    // written.
    EXPECT_FALSE(qcmCompileFile(cPrg, cQcm, cDir, cError));
    EXPECT_EQ(cError, "No se puede abrir el fichero #include: '../fuera.ch'");
    EXPECT_FALSE(QFile::exists(cQcm));
    // An include folder that does not exist is itself an error.
    EXPECT_FALSE(qcmCompileFile(cPrg, cQcm, cDir + "/no", cError));
    EXPECT_EQ(cError, "No se encuentra la carpeta de inclusión " + cDir + "/no");
}
