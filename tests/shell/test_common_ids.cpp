// Tax ids and bank accounts: every failure gives its exact message, and the
// message convention (shown as an alert, or collected in the slot).
#include <gtest/gtest.h>
#include "shell/CommonFunctions.h"
#include "platform/ui/VlmMsg.h"

namespace {

// One row of a table-driven check: the input id, whether the checker must accept it, and the exact
// message it must leave in the slot, which is empty for an accepted id.
struct TIdCase {
    const char* cId;
    bool lValid;
    const char* cMsg;
};

} // namespace

TEST(CommonIds, NifTable)
{
    // Each eight-digit number picks its letter by its remainder mod 23: 12345678 leaves 14, the
    // letter Z, and 00000023 leaves 0, the letter T. A lower-case z fails with the same message as
    // a wrong letter, so the letter is compared as typed. In the foreign forms the leading letter
    // is replaced first: X1234567 is read as 01234567, remainder 19, letter L, and Y0000000 as
    // 10000000, remainder 14, letter Z.
    const TIdCase aCases[] = {
        {"12345678Z", true, ""},
        {"12345678z", false, "NIF erróneo, la letra debería ser la 'Z'"},
        {"", false, "NIF en blanco no válido"},
        {"   ", false, "NIF en blanco no válido"},
        {"  12345678Z ", true, ""},  // blanks around are dropped
        {"1234567AZ", false, "NIF erróneo, todas las posiciones han de ser numéricas excepto la última"},
        {"123456789", false, "NIF erróneo, la última posición debe ser una letra (B)"},  // 123456789 mod 23 = 11
        {"12345678A", false, "NIF erróneo, la letra debería ser la 'Z'"},
        {"00000023T", true, ""},
        // Foreigners' ids: X, Y and Z stand for 0, 1 and 2.
        {"X1234567L", true, ""},
        {"Y0000000Z", true, ""},
        {"Z7654321R", false, "NIF erróneo, la letra debería ser la 'H'"},
        {"X1234567A", false, "NIF erróneo, la letra debería ser la 'L'"},
        {"A1234567L", false, "NIF erróneo, todas las posiciones han de ser numéricas excepto la última"},
    };
    for (const TIdCase& c : aCases) {
        QString cMsg = "basura";
        // The slot starts with a non-empty value. This proves that an accepted id clears it and a
        // refused one replaces it rather than leaving it as it was. With the third argument false
        // nothing is shown and the message only lands in the slot.
        EXPECT_EQ(CHKNIF(QString::fromUtf8(c.cId), &cMsg, false), c.lValid) << c.cId;
        EXPECT_EQ(cMsg, QString::fromUtf8(c.cMsg)) << c.cId;
    }
}

TEST(CommonIds, LetraNif)
{
    // LETRANIF takes the bare number or a full NIF; the trailing Z of the second call is not read
    // back, and the letter is worked out again from the digits.
    EXPECT_EQ(LETRANIF("12345678"), "Z");
    EXPECT_EQ(LETRANIF("12345678Z"), "Z");
    // A zero number and an empty string both give a single blank instead of a letter.
    EXPECT_EQ(LETRANIF("0"), " ");
    EXPECT_EQ(LETRANIF(""), " ");
    EXPECT_EQ(LETRANIF("X1234567"), "L");
    EXPECT_EQ(LETRANIF("Z7654321"), "H");  // 27654321 mod 23 = 18
}

TEST(CommonIds, CifTable)
{
    // The control of B1234567 comes from its seven digits. The digits in odd places (1, 3, 5, 7)
    // are doubled and their digits added, giving 2 + 6 + 1 + 5 = 14. The even places (2 + 4 + 6 =
    // 12) are added as they are. 10 minus the last digit of 26 gives 4, the letter D. A28000000
    // gives 4 + 8 = 12, so 8 is expected.
    const TIdCase aCases[] = {
        // Natural persons' ids in company-id form pass once positions 2 to 8 are digits.
        {"T1234567", true, ""},
        {"X1234567L", true, ""},
        {"L12345678", true, ""},
        {"M1234567Q", true, ""},
        {"K0000000J", true, ""},
        {"Y1234567X", true, ""},
        {"Z123456", false, "CIF erróneo, las posiciones desde 2 a 7 deben ser numéricas"},
        {"B12345674", true, ""},
        {"B12345675", false, "CIF erróneo, la última cifra debe ser '4'"},
        {"B1234567D", true, ""},  // a letter check character is accepted too
        {"B1234567E", false, "CIF erróneo, la última cifra debe ser 'D'"},
        {"G12345674", true, ""},
        {"G1234567D", true, ""},
        {"G1234567d", true, ""},
        {"G1234567E", false, "CIF erróneo, la última cifra debe ser 'D'"},
        {"Q2826000H", true, ""},
        {"Q28260008", false, "CIF erróneo, la última cifra debe ser 'H'"},  // public bodies end in a letter
        {"P1234567D", true, ""},
        {"S1234567D", true, ""},
        {"B1234A674", false, "CIF erróneo, las posiciones desde 2 a 7 deben ser numéricas"},
        {"I12345674", false, "CIF erróneo, letra 'I' de Sociedad no es válida"},
        {"b12345674", false, "CIF erróneo, letra 'b' de Sociedad no es válida"},
        {"", false, "CIF erróneo, las posiciones desde 2 a 7 deben ser numéricas"},
        {"B1234567", false, "CIF erróneo, la última cifra debe ser 'D'"},
        {"B123456745", false, "CIF erróneo, la última cifra debe ser '4'"},
        {"A28000000", false, "CIF erróneo, la última cifra debe ser '8'"},
        {"A28000008", true, ""},
    };
    for (const TIdCase& c : aCases) {
        QString cMsg = "basura";
        // The rows also pin the order of the checks. An empty id fails on the digit positions
        // before its first letter is looked at. A lower-case entity letter is refused while a
        // lower-case check letter is taken. An id cut to eight characters is told the letter it
        // lacks. A tenth character makes the id fail even though its ninth is right.
        EXPECT_EQ(CHKCIF(QString::fromUtf8(c.cId), &cMsg, false), c.lValid) << c.cId;
        EXPECT_EQ(cMsg, QString::fromUtf8(c.cMsg)) << c.cId;
    }
}

// Every kind of entity by its first letter, on the same seven digits
// (1234567: control digit 4, letter D) and on the agency's published
// example Q2826000H (control 8, letter H). P, Q and S take only the letter;
// every other kind takes the digit or the letter.
TEST(CommonIds, CifEveryKindOfEntity)
{
    // The seventeen letters accepted as kinds of entity; each one is run through the same eight
    // inputs below.
    const QString cTipos = QStringLiteral("ABCDEFGHJNPQRSUVW");
    for (const QChar c : cTipos) {
        // For P, Q and S the digit forms must fail and name the letter, so the expected result and
        // message of those rows flip on this flag.
        const bool lSoloLetra = QStringLiteral("PQS").contains(c);
        struct TCaso {
            QString cId;
            bool lValid;
            QString cMsg;
        };
        // 12345673 and 1234567C are one step off the right control, 4 and D. 2826000J carries the
        // letter for control 0 instead of H, so it fails for every kind.
        const QList<TCaso> aCasos{
            {c + QStringLiteral("12345674"), !lSoloLetra,
             lSoloLetra ? QStringLiteral("CIF erróneo, la última cifra debe ser 'D'") : QString()},
            {c + QStringLiteral("1234567D"), true, QString()},
            {c + QStringLiteral("1234567d"), true, QString()},
            {c + QStringLiteral("12345673"), false,
             lSoloLetra ? QStringLiteral("CIF erróneo, la última cifra debe ser 'D'")
                        : QStringLiteral("CIF erróneo, la última cifra debe ser '4'")},
            {c + QStringLiteral("1234567C"), false, QStringLiteral("CIF erróneo, la última cifra debe ser 'D'")},
            {c + QStringLiteral("2826000H"), true, QString()},
            {c + QStringLiteral("28260008"), !lSoloLetra,
             lSoloLetra ? QStringLiteral("CIF erróneo, la última cifra debe ser 'H'") : QString()},
            {c + QStringLiteral("2826000J"), false, QStringLiteral("CIF erróneo, la última cifra debe ser 'H'")},
        };
        for (const TCaso& o : aCasos) {
            // Reset for each input so that a message left from the previous case cannot make this
            // one pass.
            QString cMsg = QStringLiteral("basura");
            EXPECT_EQ(CHKCIF(o.cId, &cMsg, false), o.lValid) << o.cId.toStdString();
            EXPECT_EQ(cMsg, o.cMsg) << o.cId.toStdString();
        }
    }
    // Control 0 is the digit 0 or the letter J.
    EXPECT_TRUE(CHKCIF(QStringLiteral("A00000000"), nullptr, false));
    EXPECT_TRUE(CHKCIF(QStringLiteral("A0000000J"), nullptr, false));
    EXPECT_TRUE(CHKCIF(QStringLiteral("S0000000J"), nullptr, false));
    // S takes only the letter, so the digit 0 that A accepts is refused here.
    EXPECT_FALSE(CHKCIF(QStringLiteral("S00000000"), nullptr, false));
    // Letters that name no kind of entity.
    for (const char* c : {"I12345674", "O12345674", "Ñ12345674", "112345674"}) {
        QString cMsg;
        EXPECT_FALSE(CHKCIF(QString::fromUtf8(c), &cMsg, false)) << c;
        EXPECT_TRUE(cMsg.startsWith(QStringLiteral("CIF erróneo, letra '"))) << c;
    }
}

// An account typed only in part names what is missing.
TEST(CommonIds, HalfTypedAccountSaysWhatIsMissing)
{
    // Each row types some of the five parts. The message lists every missing part in a fixed order
    // (bank, branch, control digits, account number), joined by commas.
    struct TCase {
        const char *cIban, *cBanco, *cOficina, *cDC, *cCuenta, *cMsg;
    };
    const TCase aCases[] = {
        {"ES91", "2100", "", "", "", "Cuenta bancaria incompleta: falta la oficina, el DC, el número de cuenta"},
        {"ES91", "", "", "", "", "Cuenta bancaria incompleta: falta el banco, la oficina, el DC, el número de cuenta"},
        {"ES91", "2100", "0418", "45", "", "Cuenta bancaria incompleta: falta el número de cuenta"},
        {"", "2100", "0418", "", "0200051332", "Cuenta bancaria incompleta: falta el DC"},
    };
    for (const TCase& c : aCases) {
        QString cMsg;
        // In the last row the IBAN is blank, yet the missing control digits are the message, so
        // completeness is checked before the country code.
        EXPECT_FALSE(CHKIBAN(c.cIban, c.cBanco, c.cOficina, c.cDC, c.cCuenta, &cMsg, false)) << c.cMsg;
        EXPECT_EQ(cMsg, QString::fromUtf8(c.cMsg));
    }
}

TEST(CommonIds, BankAccountTable)
{
    struct TCase {
        const char *cBanco, *cOficina, *cDC, *cCuenta;
        const char* cMsg;  // empty when valid
    };
    // Rows follow the order in which the checks catch them: a blank part, then a wrong length,
    // then non-digits, then the control digits. In the last row only the branch's final 1 counts,
    // at weight 6, so 11 - 6 = 5. The all-zero account gives 11, written 0, so '50' is expected.
    // Typed control digits are only compared, so '4X' and '?0' fail on value rather than on
    // format.
    const TCase aCases[] = {
        {"2100", "0418", "45", "0200051332", ""},
        {"", "0418", "45", "0200051332", "Banco en blanco no válido"},
        {"2100", "", "45", "0200051332", "Oficina bancaria en blanco no válida"},
        {"2100", "0418", "45", "", "Cuenta bancaria en blanco no válida"},
        {"210", "0418", "45", "0200051332", "El código de banco ha de tener 4 caracteres"},
        {"2100", "04181", "45", "0200051332", "El código de oficina bancaria ha de tener 4 caracteres"},
        {"2100", "0418", "", "0200051332", "El código de DC bancario ha de tener 2 caracteres"},
        {"2100", "0418", "45", "020005133", "El código de cuenta bancaria ha de tener 10 caracteres"},
        {"21O0", "0418", "45", "0200051332", "Banco erróneo, todas las posiciones han de ser numéricas"},
        {"2100", "04 8", "45", "0200051332", "Oficina bancaria errónea, todas las posiciones han de ser numéricas"},
        {"2100", "0418", "45", "02000513-2", "Cuenta bancaria errónea, todas las posiciones han de ser numéricas"},
        {"2100", "0418", "54", "0200051332", "Dígito de control bancario erróneo, debería ser '45'"},
        {"2100", "0418", "4X", "0200051332", "Dígito de control bancario erróneo, debería ser '45'"},
        // Weighted sums giving 11 - r = 10 and 11: digits 1 and 0.
        {"0000", "0000", "00", "0000000000", ""},
        {"0000", "0001", "?0", "0000000000", "Dígito de control bancario erróneo, debería ser '50'"},
    };
    for (const TCase& c : aCases) {
        QString cMsg;
        const bool lOk = CHKBCOCUENTA(c.cBanco, c.cOficina, c.cDC, c.cCuenta, &cMsg, false);
        // A row must pass exactly when its message is empty, so one column drives both assertions.
        EXPECT_EQ(lOk, QString(c.cMsg).isEmpty()) << c.cBanco << c.cOficina << c.cDC << c.cCuenta;
        EXPECT_EQ(cMsg, QString::fromUtf8(c.cMsg)) << c.cBanco << c.cOficina << c.cDC << c.cCuenta;
    }
}

TEST(CommonIds, ControlDigitTenAndElevenMapToOneAndZero)
{
    // Branch 0002 weighs 6 per unit: 12 mod 11 = 1, so 11 - 1 = 10 gives the digit 1;
    // the all-zero account gives 11 - 0 = 11, the digit 0.
    QString cMsg;
    // The streamed message explains a failure of the first call. The second call reuses the slot
    // and must overwrite it.
    EXPECT_TRUE(CHKBCOCUENTA("0000", "0002", "10", "0000000000", &cMsg, false)) << cMsg.toStdString();
    EXPECT_FALSE(CHKBCOCUENTA("0000", "0002", "00", "0000000000", &cMsg, false));
    EXPECT_EQ(cMsg, "Dígito de control bancario erróneo, debería ser '10'");
}

TEST(CommonIds, IbanTable)
{
    struct TCase {
        const char* cIban;
        const char* cMsg;
    };
    // The bare 'ES91' and the full IBAN built on the same account both pass, and a lower-case
    // country code is taken. 'ES' with no digits counts as wrong check digits and names the right
    // ones.
    const TCase aCases[] = {
        {"ES91", ""},
        {"ES9121000418450200051332", ""},
        {"es91", ""},
        {"", "No ha indicado el código de País en las dos primeras posiciones del IBAN"},
        {"E", "No ha indicado el código de País en las dos primeras posiciones del IBAN"},
        {"1291", "No ha indicado el código de País en las dos primeras posiciones del IBAN"},
        {"ES19", "Dígito de control IBAN inválido. Debería ser: 91"},
        {"ES", "Dígito de control IBAN inválido. Debería ser: 91"},
    };
    for (const TCase& c : aCases) {
        QString cMsg;
        // The domestic parts are fixed and valid, so each row only tests the IBAN prefix.
        const bool lOk = CHKIBAN(c.cIban, "2100", "0418", "45", "0200051332", &cMsg, false);
        EXPECT_EQ(lOk, QString(c.cMsg).isEmpty()) << c.cIban;
        EXPECT_EQ(cMsg, QString::fromUtf8(c.cMsg)) << c.cIban;
    }
    // The bad domestic account is the answer before any IBAN check.
    QString cMsg;
    EXPECT_FALSE(CHKIBAN("ES91", "2100", "0418", "54", "0200051332", &cMsg, false));
    EXPECT_EQ(cMsg, "Dígito de control bancario erróneo, debería ser '45'");
    // Another country's code changes the check digits (GB: G = 16, B = 11).
    EXPECT_FALSE(CHKIBAN("GB91", "2100", "0418", "45", "0200051332", &cMsg, false));
    EXPECT_TRUE(cMsg.startsWith("Dígito de control IBAN inválido. Debería ser: "));
    // The right GB check digits are read from the last two characters of the refusal message and
    // fed back, so they are not written into the test.
    EXPECT_TRUE(CHKIBAN("GB" + cMsg.right(2), "2100", "0418", "45", "0200051332", &cMsg, false));
}

TEST(CommonIds, ShownMessagesUseTheSlotAsTitle)
{
    // For as long as it lives, each message that would be shown is recorded in aShown with its
    // kind, title and text.
    TScopedRecordingPresenter oRec;
    // With the default arguments the message is shown as an alert titled 'Error de validación'.
    EXPECT_FALSE(CHKNIF("12345678A"));
    QString cTitle = "Datos del tercero";
    // When messages are shown, a slot given by pointer is read as the alert's title, not written
    // with the message.
    EXPECT_FALSE(CHKCIF("I12345674", &cTitle));
    EXPECT_EQ(cTitle, "Datos del tercero");  // the slot is the title here, not overwritten
    EXPECT_TRUE(CHKNIF("12345678Z"));
    ASSERT_EQ(oRec->aShown.size(), 2);
    EXPECT_EQ(oRec->aShown[0].nKind, TVlmMsgRequest::Alert);
    EXPECT_EQ(oRec->aShown[0].cTitle, "Error de validación");
    EXPECT_EQ(oRec->aShown[0].cText, "NIF erróneo, la letra debería ser la 'Z'");
    EXPECT_EQ(oRec->aShown[1].cTitle, "Datos del tercero");
    EXPECT_EQ(oRec->aShown[1].cText, "CIF erróneo, letra 'I' de Sociedad no es válida");

    // The IBAN messages are never shown, even when asked to show.
    QString cMsg;
    EXPECT_FALSE(CHKIBAN("", "2100", "0418", "45", "0200051332", &cMsg, true));
    EXPECT_EQ(oRec->aShown.size(), 2);
    EXPECT_EQ(cMsg, "No ha indicado el código de País en las dos primeras posiciones del IBAN");
    // A half-typed account inside CHKIBAN is shown like any check.
    EXPECT_FALSE(CHKIBAN("ES91", "", "0418", "45", "0200051332", nullptr, true));
    ASSERT_EQ(oRec->aShown.size(), 3);
    EXPECT_EQ(oRec->aShown[2].cText, "Cuenta bancaria incompleta: falta el banco");

    // Collecting quietly clears the slot, also on success.
    cMsg = "anterior";
    EXPECT_TRUE(CHKNIF("12345678Z", &cMsg, false));
    EXPECT_TRUE(cMsg.isEmpty());
    EXPECT_EQ(oRec->aShown.size(), 3);
}

TEST(CommonIds, IsStrNum)
{
    // An empty string counts as numeric. The second argument lets a decimal point through, but a
    // sign or a leading blank is refused either way.
    EXPECT_TRUE(ISSTRNUM(""));
    EXPECT_TRUE(ISSTRNUM("0123"));
    EXPECT_FALSE(ISSTRNUM("12.5"));
    EXPECT_TRUE(ISSTRNUM("12.5", true));
    EXPECT_FALSE(ISSTRNUM("-1", true));
    EXPECT_FALSE(ISSTRNUM(" 1"));
}
