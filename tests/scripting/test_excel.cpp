// The workbook class as a user process uses it: built, filled, copied and
// saved by name, an unknown message answered with its notice, and files
// kept to the folders processes may reach.

#include "ScrTestUtil.h"

#include "platform/ui/VlmMsg.h"
#include "platform/xlsx/VlmXlsx.h"
#include "scripting/ScriptHost.h"
#include "tests/support/TTestCompany.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace vscript;

namespace {

// A process script fills A1 with text and A2 with a formatted number (addressed by row and
// column), copies both to C1, and saves under the name given to NewDoc. It then collects five
// readings of the workbook and sends an unknown message before ending. The two tests run it with a
// path inside the output folder, where it must save and return the array, and with a path outside,
// where the path check must stop it.
const QStringList kProceso = {
    "FUNCTION Main( cFile )",
    "  LOCAL oXl := TExcel():New(), aRes",
    "  oXl:NewDoc( cFile )",
    "  oXl:Say( 'A1', 'Cuenta' )",
    "  oXl:Say( { 2, 1 }, 1250.5, '#,##0.00' )",
    "  oXl:Copy( 'A1:A2' )",
    "  oXl:SetPos( 'C1' )",
    "  oXl:Paste()",
    "  oXl:Chart( 'C2', 51, 'C1' )",
    "  IF .NOT. oXl:SaveAs()",
    "    RETURN oXl:cError",
    "  ENDIF",
    "  aRes := { oXl:MakeRange( 1, 1, 10, 3 ), oXl:aPosition( 'Z7' ), oXl:Get( 'C2' ), oXl:oCell, oXl:lInstalled }",
    "  oXl:Inventada()",
    "  oXl:End()",
    "RETURN aRes"};

} // namespace

TEST(ScriptExcel, AProcessBuildsAndSavesAWorkbook)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << s(oCo.error());
    TScrFixture f;
    TScopedRecordingPresenter oMsg;
    // Processes write their files in their output folder.
    const QString cFichero = ScrCarpetaSalida() + QStringLiteral("Cuentas");
    const Value v = f.run(kProceso, QStringLiteral("Main"), {Value(cFichero)});
    // An array comes back only if SaveAs succeeded and the run went past the unknown message, so
    // the notice does not end the process.
    ASSERT_TRUE(v.isArray()) << s(f.oScript.cError) << s(v.toString());
    const QVariantList a = v.toVariant().toList();
    EXPECT_EQ(a.value(0), QVariant(QStringLiteral("A1:C10")));
    // aPosition gives the column and then the row: Z is column 26, and the row is 7.
    EXPECT_EQ(a.value(1).toList(), (QVariantList{26.0, 7.0}));
    // C2 holds the 1250.5 that was pasted from A2.
    EXPECT_EQ(a.value(2).toDouble(), 1250.5);
    EXPECT_EQ(a.value(3), QVariant(QStringLiteral("C2")));
    EXPECT_EQ(a.value(4), QVariant(true));
    ASSERT_EQ(oMsg->aShown.size(), 1);
    EXPECT_EQ(oMsg->aShown.first().cText, QStringLiteral("La propiedad INVENTADA no existe "));
    EXPECT_EQ(oMsg->aShown.first().cTitle, QStringLiteral("Aviso al usuario"));

    VlmXlsx::TLibro oLibro;
    // SaveAs without a name writes the NewDoc name with .xlsx added.
    ASSERT_TRUE(VlmXlsx::Lee(cFichero + QStringLiteral(".xlsx"), oLibro));
    EXPECT_EQ(oLibro.aHojas.first().Valor(1, 3), QVariant(QStringLiteral("Cuenta")));
    EXPECT_EQ(oLibro.aHojas.first().Valor(2, 3), QVariant(1250.5));
    // Row 2, column 3 is C2: the paste carried the number format along with the value.
    EXPECT_EQ(oLibro.aHojas.first().Formato(2, 3), QStringLiteral("#,##0.00"));
}

TEST(ScriptExcel, FilesOutsideTheProcessFoldersAreRefused)
{
    TScrFixture f;
    TScopedRecordingPresenter oMsg;
    const QString cFuera = f.oDir.filePath(QStringLiteral("Fuera"));   // a temporary folder: not one of them
    f.run(kProceso, QStringLiteral("Main"), {Value(cFuera)});
    EXPECT_TRUE(f.oScript.cError.contains(QStringLiteral("Ruta no permitida para un proceso"))) << s(f.oScript.cError);
    // The refusal must come before anything is written.
    EXPECT_FALSE(QFile::exists(cFuera + QStringLiteral(".xlsx")));
    // Opening goes through the same path check as saving.
    f.run({"FUNCTION Main( cF )", "RETURN TExcel():New():Open( cF )"}, QStringLiteral("Main"), {Value(cFuera)});
    EXPECT_TRUE(f.oScript.cError.contains(QStringLiteral("Ruta no permitida para un proceso"))) << s(f.oScript.cError);
}
