// Start-up as a new user meets it: a "/D" folder that is missing or is a
// file never sends the books elsewhere, and Qt's own dialogs speak Spanish.
#include <gtest/gtest.h>
#include <QFileIconProvider>
#include <QTemporaryDir>

#include "platform/ui/VlmMsg.h"
#include "shell/StartUp.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

TEST(Arranque, LaCarpetaDeDatosPedidaNuncaSeCambiaPorOtra)
{
    QTemporaryDir oTmp;
    ASSERT_TRUE(oTmp.isValid());
    // Under the temporary folder but absent until the "Sí" case creates it.
    const QString cNueva = oTmp.path() + QStringLiteral("/datos");
    // An empty file, so that "/D" can name something that exists but is not a folder.
    const QString cFichero = oTmp.path() + QStringLiteral("/fichero");
    {
        QFile f(cFichero);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    struct TCaso {
        const char* cNombre;
        QStringList aArgs;
        int nRespuesta;     // 0: no question expected
        bool lSigue;
        bool lCreada;
        QString cTexto;
    };
    // The cases pass the switch as "/D" joined to the path in one argument, and as "/d" followed
    // by the path, so both spellings and both cases must reach this same question.
    const QString cPregunta = QStringLiteral("La carpeta de datos ") + cNueva + QStringLiteral(" no existe. ¿Desea crearla?");
    const TCaso aCasos[] = {
        {"sin /D", {"tabulon"}, 0, true, false, QString()},
        {"existente", {"tabulon", "/D", oTmp.path()}, 0, true, false, QString()},
        {"no existe, No", {"tabulon", "/D" + cNueva}, VLM_NO, false, false, cPregunta},
        {"no existe, Sí", {"tabulon", "/d", cNueva}, VLM_SI, true, true, cPregunta},
        {"un fichero", {"tabulon", "/D", cFichero}, 0, false, false,
         QStringLiteral("La carpeta de datos ") + cFichero
             + QStringLiteral(" es un fichero, no una carpeta.\r\n\r\nIndique con /D una carpeta.")},
    };
    for (const TCaso& c : aCasos) {
        SCOPED_TRACE(c.cNombre);
        // Each case starts with the folder absent, so a folder created by the "Sí" case cannot
        // make a later case's lCreada check pass.
        QDir(cNueva).removeRecursively();
        TScopedRecordingPresenter oRec;
        if (c.nRespuesta)
            oRec->answer(c.nRespuesta);
        EXPECT_EQ(CompruebaCarpetaDatos(c.aArgs), c.lSigue);
        // Only the "Sí" case creates cNueva; "existente" names oTmp.path(), so cNueva stays absent
        // there.
        EXPECT_EQ(QFileInfo(cNueva).isDir(), c.lCreada);
        if (c.cTexto.isEmpty()) {
            EXPECT_TRUE(oRec->aShown.isEmpty());
        } else {
            ASSERT_EQ(oRec->aShown.size(), 1);
            EXPECT_EQ(oRec->aShown[0].cTitle, QStringLiteral("Carpeta de datos"));
            EXPECT_EQ(oRec->aShown[0].cText, c.cTexto);
            // The path shown to the user carries forward slashes only.
            EXPECT_FALSE(oRec->aShown[0].cText.contains(QLatin1Char('\\')));
        }
    }
}

TEST(Arranque, LosDialogosDeQtHablanEspanol)
{
    CargaTraduccionQt();
    CargaTraduccionQt();  // once is enough: a second call changes nothing
    // A QFileDialog string looked up through QCoreApplication::translate, which only the loaded Qt
    // catalogue can answer in Spanish.
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Ver en:"));
    QDialogButtonBox oCaja(QDialogButtonBox::Save | QDialogButtonBox::Cancel | QDialogButtonBox::Yes | QDialogButtonBox::No);
    // The '&' is removed because button texts carry a mnemonic marker that is not part of the
    // word.
    EXPECT_EQ(oCaja.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Cancelar"));
    EXPECT_EQ(oCaja.button(QDialogButtonBox::Save)->text().remove(QLatin1Char('&')), QStringLiteral("Guardar"));
    EXPECT_EQ(oCaja.button(QDialogButtonBox::Yes)->text().remove(QLatin1Char('&')), QStringLiteral("Sí"));
    // The kind of a folder in the file dialog's "Tipo" column, which Qt's
    // Spanish catalogue leaves in English.
    QTemporaryDir oDir;
    EXPECT_EQ(QFileIconProvider().type(QFileInfo(oDir.path())), QStringLiteral("Carpeta"));
    // The file dialog's column header, checked the same way as the QFileDialog string.
    EXPECT_EQ(QCoreApplication::translate("QFileSystemModel", "Date Modified"), QStringLiteral("Fecha de modificación"));
}
