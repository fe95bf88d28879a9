/*
 * Drives the message wrappers through TScopedRecordingPresenter, which records each request shown
 * (title, kind) and returns the answer queued with answer(). This lets yes/no and input dialogs be
 * tested without a window.
 */
#include <gtest/gtest.h>
#include "platform/ui/VlmMsg.h"

TEST(VlmMsg, WrappersReachThePresenterWithTitleAndButtons)
{
    TScopedRecordingPresenter oRec;
    VLMMSGINFO("Hecho");
    VLMMSGSTOP("Prohibido", "Borrar asiento");
    ASSERT_EQ(oRec->aShown.size(), 2);
    EXPECT_EQ(oRec->aShown[0].cTitle, "Tabulon Local");
    EXPECT_EQ(oRec->aShown[1].cTitle, "Borrar asiento");
    EXPECT_EQ(oRec->aShown[1].nKind, TVlmMsgRequest::Stop);

    oRec->answer(VLM_CERRAR);  // closed by the close box
    EXPECT_FALSE(VLMMSGYESNO("¿Seguro?"));
    oRec->answer(VLM_SI);
    EXPECT_TRUE(VLMMSGYESNO("¿Seguro?"));
    EXPECT_FALSE(VLMMSGYESNO("¿Seguro?", QString(), 2));  // default "No"
}

TEST(VlmMsg, InputWritesBackOnlyOnAccept)
{
    TScopedRecordingPresenter oRec;
    QString cValue = "antes";
    oRec->answer(VLM_CERRAR, "nuevo");
    EXPECT_FALSE(VLMMSGINPUT("Alias", "Copiar", cValue));
    EXPECT_EQ(cValue, "antes");
    oRec->answer(VLM_ACEPTAR, "");
    // Accepting with an empty text still writes the empty text back, yet the call returns false.
    EXPECT_FALSE(VLMMSGINPUT("Alias", "Copiar", cValue));
    EXPECT_EQ(cValue, "");
    oRec->answer(VLM_ACEPTAR, "REGLA2");
    EXPECT_TRUE(VLMMSGINPUT("Alias", "Copiar", cValue));
    EXPECT_EQ(cValue, "REGLA2");
}
