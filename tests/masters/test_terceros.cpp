// Third parties: the checks of the accept and the role accounts without a
// window, then the dialog's rules, its save in one transaction, deleting,
// and adding a party from the picker, offscreen.
#include <gtest/gtest.h>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <functional>

#include "ModalHelper.h"
#include "components/TVlmControls.h"
#include "masters/Buscadores.h"
#include "masters/TFrmSelTercero.h"
#include "masters/TSelectores.h"
#include "masters/core/TTerceroLogica.h"
#include "masters/terceros/TFldTerceros.h"
#include "masters/terceros/TFrmTerceros.h"
#include "platform/ui/VlmMsg.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"
#include "shell/CommonFunctions.h"
#include "shell/TFormDataset.h"
#include "tests/support/Espera.h"
#include "tests/support/TTestCompany.h"

namespace {

// The checks Acepta is given: NIF, CIF and IBAN. TaxIdAndBankChecks calls CHKIBAN directly to
// build the message it expects.
const TChequeosTercero kChequeos{&CHKNIF, &CHKCIF, &CHKIBAN};

class Terceros : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
        // Full rights, so the dialogs can save.
        OSRV->SetUserRights(false, false, false);
    }
    // Returns the single value of a query as a number, used here for row counts.
    qint64 cuenta(const QString& cSql, const QVariantList& a = {}) { return oCo.db().scalar(cSql, a).toLongLong(); }
    TTestCompany oCo;
};

// Only the code and the name are set; the roles, ids and accounts keep their defaults.
TTerceroFicha ficha(const QString& cNombre, qint64 nCodigo = 1)
{
    TTerceroFicha o;
    o.nCodigo = nCodigo;
    o.cNombre = cNombre;
    return o;
}

// ---------------------------------------------------------------- without widgets

TEST(TerceroLogica, IdentifierFromTheName)
{
    // The id is "#" plus the name's letters and digits in upper case, accents kept, cut to 20
    // characters. For example, "#CONSTRUCCIONESYREFO" is "#" plus 19 letters. An empty name gives
    // "#" alone.
    const struct {
        const char* cNombre;
        const char* cCif;
    } aCasos[] = {
        {"Bar Pepe, S.L.", "#BARPEPESL"},
        {"  garcía  lópez ", "#GARCÍALÓPEZ"},
        {"Construcciones y Reformas del Norte, S.A.", "#CONSTRUCCIONESYREFO"},
        {"", "#"},
    };
    for (const auto& c : aCasos)
        EXPECT_EQ(TTerceroLogica::CifDesdeNombre(QString::fromUtf8(c.cNombre)), QString::fromUtf8(c.cCif)) << c.cNombre;
}

TEST(TerceroLogica, EuCountryFromTheVatNumbersPrefix)
{
    // "EL" maps to GR. Lower case and a blank after the prefix still count. Spanish ids, "ES"
    // prefixes, "US" and "ATLASSL" (letters after "AT") give no country.
    const struct {
        const char* cCif;
        const char* cPais;
        const char* cNombre;
    } aCasos[] = {
        {"FR40123456824", "FR", "Francia"}, {"de 123456789", "DE", "Alemania"}, {"EL094014201", "GR", "Grecia"},
        {"B12345674", "", ""},              {"ES B12345674", "", ""},           {"X1234567L", "", ""},
        {"ATLASSL", "", ""},                {"US123456", "", ""},               {"#BARPEPESL", "", ""},
    };
    for (const auto& c : aCasos) {
        const auto [cPais, cNombre] = TTerceroLogica::PaisIntracomunitario(QString::fromUtf8(c.cCif));
        EXPECT_EQ(cPais, QString::fromUtf8(c.cPais)) << c.cCif;
        EXPECT_EQ(cNombre, QString::fromUtf8(c.cNombre)) << c.cCif;
    }
}

// A new party (second argument true) with no id takes the one derived from its name. A second
// party of that name then gets the same id and is refused.
TEST_F(Terceros, EmptyIdentifierGetsTheNameAndASecondPartyOfThatNameIsRefused)
{
    TScopedRecordingPresenter oRec;
    TCreaCuentas oCrea;
    TTerceroFicha o = ficha(QStringLiteral("Bar Pepe, S.L."), 1);
    // Ninguno means accepted with no field to focus.
    EXPECT_EQ(TTerceroLogica::Acepta(o, true, oCrea, kChequeos), TFocoTercero::Ninguno);
    EXPECT_EQ(o.cCif, QStringLiteral("#BARPEPESL"));
    EXPECT_TRUE(oRec->aShown.isEmpty());
    oCo.db().run(QStringLiteral("INSERT INTO Terceros (Codigo, Nombre, Cif) VALUES (1, ?, ?)"), {o.cNombre, o.cCif});

    TTerceroFicha o2 = ficha(QStringLiteral("Bar Pepe, S.L."), 2);
    EXPECT_EQ(TTerceroLogica::Acepta(o2, true, oCrea, kChequeos), TFocoTercero::Codigo);
    TTerceroFicha o3 = ficha(QStringLiteral("Otro"), 1);
    // Code 1 is taken, so this new party is refused on its code although its name differs.
    EXPECT_EQ(TTerceroLogica::Acepta(o3, true, oCrea, kChequeos), TFocoTercero::Codigo);
    // The duplicate id is reported with focus on the code field. The two messages come in the
    // order of the two refusals.
    ASSERT_EQ(oRec->aShown.size(), 2);
    EXPECT_EQ(oRec->aShown[0].cText, QStringLiteral("Ya existe un tercero con ese mismo número de CIF"));
    EXPECT_EQ(oRec->aShown[1].cText, QStringLiteral("Ya existe un tercero con ese mismo número de código"));
    // Editing the party itself compares nothing; an empty code stops first.
    EXPECT_EQ(TTerceroLogica::Acepta(o2, false, oCrea, kChequeos), TFocoTercero::Ninguno);
    // Code 0 is refused with focus on the code before any comparison, and no third message
    // appears.
    TTerceroFicha o4 = ficha(QStringLiteral("Sin código"), 0);
    EXPECT_EQ(TTerceroLogica::Acepta(o4, true, oCrea, kChequeos), TFocoTercero::Codigo);
    EXPECT_EQ(oRec->aShown.size(), 2);
}

// Accepting a party with a role and no account asks for that role's account. CreaCuentas then
// reuses an account of the same name in the role's group, or numbers a new one after the highest
// in the group.
TEST_F(Terceros, RoleAccountsAreReusedByNameOrMadeFromTheRolesNumbering)
{
    auto& db = oCo.db();
    const QString cNombre = QStringLiteral("Talleres Ruiz, S.L.");
    // Same-name accounts under 44 and 41 (not 43, 40): reused; a 43 of
    // another name is only a neighbour for the numbering.
    db.run(QStringLiteral("INSERT INTO Cuentas (Codigo, Nombre, Tipo) VALUES ('4400000007', ?, 'D'), "
                          "('4100000003', ?, 'H'), ('4300000004', 'Otro cliente', 'D'), ('4650000002', 'Otro', 'H')"),
           {cNombre, cNombre});
    // Each case sets a role, the column it fills, the code expected, its type and whether the
    // account is new. For example, 4300000004 is the only 43 account, so a new client gets
    // 4300000005. The debtor follows 4400000007 with 4400000008. With nothing under 40, a new
    // supplier starts at 4000000000.
    const struct {
        const char* cCaso;
        QString cNombre;
        void (*bPrepara)(TTerceroFicha&);
        const char* cColumna;
        const char* cCodigo;
        const char* cTipo;
        bool lNueva;
    } aCasos[] = {
        {"cliente, cuenta del mismo nombre en 44", cNombre, [](TTerceroFicha& o) { o.lCliente = true; },
         "CuentaCliente", "4400000007", "D", false},
        {"cliente nuevo", QStringLiteral("Cliente Nuevo"), [](TTerceroFicha& o) { o.lCliente = true; }, "CuentaCliente",
         "4300000005", "D", true},
        {"deudor nuevo", QStringLiteral("Deudor Nuevo"),
         [](TTerceroFicha& o) {
             o.lCliente = true;
             o.lDeudor = true;
         },
         "CuentaCliente", "4400000008", "D", true},
        {"proveedor, cuenta del mismo nombre en 41", cNombre, [](TTerceroFicha& o) { o.lProveedor = true; },
         "CuentaProveedor", "4100000003", "H", false},
        {"proveedor nuevo", QStringLiteral("Proveedor Nuevo"), [](TTerceroFicha& o) { o.lProveedor = true; },
         "CuentaProveedor", "4000000000", "H", true},
        {"acreedor nuevo", QStringLiteral("Acreedor Nuevo"),
         [](TTerceroFicha& o) {
             o.lProveedor = true;
             o.lAcreedor = true;
         },
         "CuentaProveedor", "4100000004", "H", true},
        {"trabajador nuevo", QStringLiteral("Trabajador Nuevo"), [](TTerceroFicha& o) { o.lTrabajador = true; },
         "CuentaTrabajador", "4650000003", "H", true},
        {"socio nuevo", QStringLiteral("Socio Nuevo"), [](TTerceroFicha& o) { o.lSocio = true; }, "CuentaSocio",
         "5510000000", "D", true},
    };
    // One recorder for all cases: no case may show a message.
    TScopedRecordingPresenter oRec;
    for (const auto& c : aCasos) {
        // Each party is numbered 100 and has no role until bPrepara sets it.
        TTerceroFicha o = ficha(c.cNombre, 100);
        c.bPrepara(o);
        TCreaCuentas oCrea;
        // Acepta fills oCrea with the roles that need an account; CreaCuentas reads it.
        ASSERT_EQ(TTerceroLogica::Acepta(o, true, oCrea, kChequeos), TFocoTercero::Ninguno) << c.cCaso;
        const qint64 nAntes = cuenta(QStringLiteral("SELECT count(*) FROM Cuentas"));
        TCiHash h;
        // CreaCuentas runs inside a transaction, as the dialog's save does.
        db.Begin();
        ASSERT_TRUE(TTerceroLogica::CreaCuentas(c.cNombre, oCrea, h)) << c.cCaso;
        db.Commit();
        // Each case asks for one role, so one column maps to one code.
        EXPECT_EQ(h.size(), 1) << c.cCaso;
        EXPECT_EQ(h.value(QString::fromLatin1(c.cColumna)).toString(), QString::fromLatin1(c.cCodigo)) << c.cCaso;
        EXPECT_EQ(OSRV->GetCuentaTipo(QString::fromLatin1(c.cCodigo)), QString::fromLatin1(c.cTipo)) << c.cCaso;
        // A reused account must not add a row; a new one adds exactly one.
        EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM Cuentas")), nAntes + (c.lNueva ? 1 : 0)) << c.cCaso;
        // Reused or new, the account carries the party's name.
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT Nombre FROM Cuentas WHERE Codigo = ?"), {QString::fromLatin1(c.cCodigo)})
                      .toString(),
                  c.cNombre)
            << c.cCaso;
    }
    EXPECT_TRUE(oRec->aShown.isEmpty());
}

// A typed account that does not exist refuses the accept with focus on its field. An existing
// typed account is used as it is, with nothing created in its place.
TEST_F(Terceros, TypedAccountsMustExistAndAreNeverReplaced)
{
    oCo.db().run(QStringLiteral("INSERT INTO Cuentas (Codigo, Nombre, Tipo) VALUES ('4300000001', 'Uno', 'D')"));
    const struct {
        void (*bPrepara)(TTerceroFicha&);
        TFocoTercero nFoco;
        const char* cMsg;
    } aCasos[] = {
        {[](TTerceroFicha& o) { o.lCliente = true; o.cCuentaCliente = QStringLiteral("4300000099"); },
         TFocoTercero::CuentaCliente, "cuenta contable de cliente inexistente"},
        {[](TTerceroFicha& o) { o.lProveedor = true; o.cCuentaProveedor = QStringLiteral("4000000099"); },
         TFocoTercero::CuentaProveedor, "cuenta contable de proveedor/acreedor inexistente"},
        {[](TTerceroFicha& o) { o.lTrabajador = true; o.cCuentaTrabajador = QStringLiteral("4650000099"); },
         TFocoTercero::CuentaTrabajador, "cuenta contable de trabajador inexistente"},
        {[](TTerceroFicha& o) { o.lSocio = true; o.cCuentaSocio = QStringLiteral("5510000099"); },
         TFocoTercero::CuentaSocio, "cuenta contable de socio inexistente"},
    };
    // A recorder per case, so each must show exactly its own message.
    for (const auto& c : aCasos) {
        TScopedRecordingPresenter oRec;
        TTerceroFicha o = ficha(QStringLiteral("Uno"), 5);
        c.bPrepara(o);
        TCreaCuentas oCrea;
        EXPECT_EQ(TTerceroLogica::Acepta(o, true, oCrea, kChequeos), c.nFoco) << c.cMsg;
        ASSERT_EQ(oRec->aShown.size(), 1) << c.cMsg;
        EXPECT_EQ(oRec->aShown[0].cText, QString::fromUtf8(c.cMsg));
    }
    // A refused accept asked for a new client account; the user then types
    // one: the next accept asks for nothing.
    TScopedRecordingPresenter oRec;
    TCreaCuentas oCrea;
    TTerceroFicha o = ficha(QStringLiteral("Uno"), 5);
    o.lCliente = true;
    o.cIban = QStringLiteral("ES00");
    // The bank check refuses this accept, but the empty client account had already asked for a new
    // account in oCrea.
    EXPECT_EQ(TTerceroLogica::Acepta(o, true, oCrea, kChequeos), TFocoTercero::Banco);
    EXPECT_TRUE(oCrea.lCreaCliente);
    o.cIban.clear();
    o.cCuentaCliente = QStringLiteral("4300000001");
    // The same oCrea is passed again. With an existing account typed, Acepta leaves no account
    // requested, so the earlier request is not kept.
    EXPECT_EQ(TTerceroLogica::Acepta(o, true, oCrea, kChequeos), TFocoTercero::Ninguno);
    EXPECT_FALSE(oCrea.Alguna());
}

TEST_F(Terceros, TaxIdAndBankChecks)
{
    // Every tax-id question ends with this text; the NIF or CIF error message comes before it.
    const QString kPregunta = QStringLiteral("\r\n\r\n¿Desea continuar de todas formas?");
    const struct {
        const char* cCaso;
        const char* cCif;
        int nCifTipo;
        bool lPersona;
        QStringList aBanco;  // IBAN, bank, branch, control, account
        int nRespuesta;      // to the question, 0 when none is expected
        TFocoTercero nFoco;
    } aCasos[] = {
        {"NIF válido", "12345678Z", 1, true, {}, 0, TFocoTercero::Ninguno},
        {"NIF erróneo, se mantiene", "12345678A", 1, true, {}, VLM_SI, TFocoTercero::Ninguno},
        {"NIF erróneo, se corrige", "12345678A", 1, true, {}, VLM_NO, TFocoTercero::Cif},
        {"CIF erróneo de sociedad", "B1234567X", 1, false, {}, VLM_NO, TFocoTercero::Cif},
        {"identificador propio", "#BARPEPE", 1, false, {}, 0, TFocoTercero::Ninguno},
        {"operador intracomunitario", "FR12345678901", 2, false, {}, 0, TFocoTercero::Ninguno},
        {"pasaporte", "XX123", 3, true, {}, 0, TFocoTercero::Ninguno},
        {"cuenta válida", "12345678Z", 1, true, {"ES91", "2100", "0418", "45", "0200051332"}, 0, TFocoTercero::Ninguno},
        {"IBAN erróneo", "12345678Z", 1, true, {"ES00", "2100", "0418", "45", "0200051332"}, 0, TFocoTercero::Banco},
        {"sólo el banco", "12345678Z", 1, true, {"", "2100", "", "", ""}, 0, TFocoTercero::Banco},
    };
    for (const auto& c : aCasos) {
        TScopedRecordingPresenter oRec;
        // The answer is set before the call, so the yes/no question gets it. VLM_SI keeps the id;
        // VLM_NO sends focus to the id field.
        if (c.nRespuesta)
            oRec->answer(c.nRespuesta);
        TTerceroFicha o = ficha(QStringLiteral("Pepe"), 9);
        o.cCif = QString::fromLatin1(c.cCif);
        o.nCifTipo = c.nCifTipo;
        o.lPersonaFisica = c.lPersona;
        if (!c.aBanco.isEmpty()) {
            o.cIban = c.aBanco[0];
            o.cBanco = c.aBanco[1];
            o.cSucursal = c.aBanco[2];
            o.cDC = c.aBanco[3];
            o.cCuenta = c.aBanco[4];
        }
        TCreaCuentas oCrea;
        // "#" ids, intra-community numbers (type 2) and passports (type 3) are accepted without a
        // check or a question.
        EXPECT_EQ(TTerceroLogica::Acepta(o, true, oCrea, kChequeos), c.nFoco) << c.cCaso;
        if (c.nRespuesta) {
            ASSERT_EQ(oRec->aShown.size(), 1) << c.cCaso;
            EXPECT_EQ(oRec->aShown[0].nKind, TVlmMsgRequest::YesNo) << c.cCaso;
            EXPECT_TRUE(oRec->aShown[0].cText.endsWith(kPregunta)) << c.cCaso;
            // A person's id is reported as a NIF, a company's as a CIF.
            EXPECT_TRUE(oRec->aShown[0].cText.startsWith(QString::fromUtf8(c.lPersona ? "NIF erróneo" : "CIF erróneo")))
                << c.cCaso;
        } else if (c.nFoco == TFocoTercero::Banco) {
            ASSERT_EQ(oRec->aShown.size(), 1) << c.cCaso;
            QString cEsperado;
            // The expected bank message is whatever CHKIBAN writes for the same five boxes. The
            // test checks that Acepta shows it unchanged.
            CHKIBAN(o.cIban, o.cBanco, o.cSucursal, o.cDC, o.cCuenta, &cEsperado, false);
            EXPECT_EQ(oRec->aShown[0].cText, cEsperado) << c.cCaso;
        } else {
            EXPECT_TRUE(oRec->aShown.isEmpty()) << c.cCaso;
        }
    }
}

TEST_F(Terceros, APartyNamedOnAnInvoiceIsNotDeleted)
{
    auto& db = oCo.db();
    db.run(QStringLiteral("INSERT INTO Terceros (Codigo, Nombre, Cif) VALUES (1, 'Con factura', 'B1'), (2, 'Libre', 'B2')"));
    // The invoice names party 1 as its Sujeto; that link blocks the delete.
    db.run(QStringLiteral("INSERT INTO Facturas (Asiento, Tipo, Fecha, Sujeto) VALUES (10, 'S', '2024-03-01', 1)"));
    TScopedRecordingPresenter oRec;
    // A refused delete explains itself with one message; party 2 has no invoice and goes.
    EXPECT_FALSE(TTerceroLogica::PuedeBorrar(1));
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(oRec->aShown[0].cText, QStringLiteral("Ya existen facturas asignadas a dicho tercero, imposible borrar"));
    EXPECT_TRUE(TTerceroLogica::PuedeBorrar(2));
    EXPECT_TRUE(TTerceroLogica::Borra(2));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM Terceros")), 1);
}

// ---------------------------------------------------------------- the tab and the dialog

class TercerosVentana : public Terceros {
protected:
    // Adds a party through the dialog: its name and the roles ticked by
    // bMarca, then "Aceptar"; the result of Append.
    bool alta(const QString& cNombre, const std::function<void(TFrmTerceros*)>& bMarca)
    {
        // The step runs when Append shows the dialog. alta returns Append's result: true when the
        // party is saved.
        TFrmTerceros oFrm(nullptr, dataset());
        TModalHelper oModal;
        oModal.Paso([&](QWidget* w) {
            auto* f = qobject_cast<TFrmTerceros*>(w);
            ASSERT_NE(f, nullptr);
            f->oEdNombre->setText(cNombre);
            bMarca(f);
            f->BtnOkClick();
        });
        return oFrm.Append();
    }
    // Each call opens a new dataset over Terceros keyed by Codigo.
    std::shared_ptr<TTableDataset> dataset()
    {
        auto o = std::make_shared<TTableDataset>(QStringLiteral("Terceros"), QStringLiteral("Codigo"), &oCo.db());
        o->Open();
        return o;
    }
};

// Append on the dataset, AsignaDataset, then PreAppend prepare a new row in the dialog without
// showing it. Cancel at the end drops the row.
TEST_F(TercerosVentana, CashBasisFollowsTheSupplierRoleNotTheVatTick)
{
    TFrmTerceros oFrm(nullptr, dataset());
    oFrm.oRS->Append();
    oFrm.AsignaDataset();
    oFrm.PreAppend();
    // A new party starts with VAT ticked, while cash basis and creditor stay disabled until the
    // party is a supplier.
    EXPECT_TRUE(oFrm.oChkIva->isChecked());
    EXPECT_FALSE(oFrm.oChkCriterioCaja->isEnabled());
    EXPECT_FALSE(oFrm.oSwAcreedor->isEnabled());
    oFrm.oChkProveedor->setChecked(true);
    EXPECT_TRUE(oFrm.oChkCriterioCaja->isEnabled());
    EXPECT_TRUE(oFrm.oSwAcreedor->isEnabled());
    EXPECT_TRUE(oFrm.oEdCuentaProveedor->isEnabled());
    oFrm.oChkCriterioCaja->setChecked(true);
    // Unticking VAT leaves cash basis ticked; only unticking supplier clears and disables it.
    oFrm.oChkIva->setChecked(false);
    EXPECT_TRUE(oFrm.oChkCriterioCaja->isChecked());
    oFrm.oChkProveedor->setChecked(false);
    EXPECT_FALSE(oFrm.oChkCriterioCaja->isChecked());
    EXPECT_FALSE(oFrm.oChkCriterioCaja->isEnabled());
    // The IRPF page follows its tick; the identifier of a person ticks it.
    EXPECT_FALSE(oFrm.oPaginas->isTabEnabled(2));
    // Page 2 (IRPF) is enabled only while its tick is set.
    oFrm.oChkIrpf->setChecked(true);
    EXPECT_TRUE(oFrm.oPaginas->isTabEnabled(2));
    // "12345678Z" is a person's NIF, so leaving the box ticks the person flag.
    oFrm.oEdCif->setText(QStringLiteral("12345678Z"));
    oFrm.EdCifExit();
    EXPECT_TRUE(oFrm.oChkPersonaFisica->isChecked());
    oFrm.oRS->Cancel();
}

// The account number's five boxes: a whole IBAN pasted into the first one,
// with or without blanks, fills them all; typed, each full box moves on.
TEST_F(TercerosVentana, APastedIbanFillsEveryBoxAndTypingMovesOn)
{
    TFrmTerceros oFrm(nullptr, dataset());
    oFrm.oRS->Append();
    oFrm.AsignaDataset();
    oFrm.PreAppend();
    // Boxes in IBAN order: IBAN, bank, branch, control digits and account, 4, 4, 4, 2 and 10
    // characters wide.
    const QList<QLineEdit*> aCajas = {oFrm.oEdIban, oFrm.oEdBanco, oFrm.oEdSucursal, oFrm.oEdDC, oFrm.oEdCuenta};
    const QStringList aEsperado = {"ES91", "2100", "0418", "45", "0200051332"};
    // Spaces, no blanks, or lower case with dashes: each IBAN splits into the same five boxes. For
    // example, "ES9121000418450200051332" is 4+4+4+2+10 = 24 characters.
    for (const char* cPegado : {"ES91 2100 0418 4502 0005 1332", "ES9121000418450200051332", "es91-2100-0418-45-0200051332"}) {
        SCOPED_TRACE(cPegado);
        for (QLineEdit* e : aCajas)
            e->clear();
        // The paste goes through the real clipboard into the first box.
        QGuiApplication::clipboard()->setText(QString::fromLatin1(cPegado));
        oFrm.oEdIban->paste();
        QStringList aLeido;
        for (QLineEdit* e : aCajas)
            aLeido << e->text();
        EXPECT_EQ(aLeido, aEsperado);
    }
    // Not an IBAN: the first box keeps its own four characters only.
    for (QLineEdit* e : aCajas)
        e->clear();
    // "ES91 2100" is too short for an IBAN, so it is not split and only its first four characters
    // stay.
    QGuiApplication::clipboard()->setText(QStringLiteral("ES91 2100"));
    oFrm.oEdIban->paste();
    EXPECT_EQ(oFrm.oEdIban->text(), QStringLiteral("ES91"));
    EXPECT_TRUE(oFrm.oEdBanco->text().isEmpty());

    for (QLineEdit* e : aCajas)
        e->clear();
    // Typing only moves focus in a shown, active window, so the dialog is shown on the IBAN page.
    oFrm.show();
    QApplication::setActiveWindow(&oFrm);
    oFrm.oPaginas->setCurrentIndex(oFrm.oPaginas->indexOf(oFrm.oEdIban->parentWidget()));
    oFrm.oEdIban->setFocus();
    // Focus can arrive late offscreen, so the test waits up to five seconds for it.
    ESPERA_QUE(oFrm.oEdIban->hasFocus(), 5000);
    // Before typing, each box must hold focus, which the full previous box passed on.
    for (int i = 0; i < aCajas.size(); ++i) {
        ASSERT_TRUE(aCajas.at(i)->hasFocus()) << i;
        QTest::keyClicks(aCajas.at(i), aEsperado.at(i));
    }
    QStringList aLeido;
    for (QLineEdit* e : aCajas)
        aLeido << e->text();
    EXPECT_EQ(aLeido, aEsperado);
    oFrm.oRS->Cancel();
}

// A new party keeps Spain until an EU VAT number is typed: then the
// country and the document type follow its prefix.
TEST_F(TercerosVentana, AnEuVatNumberBringsItsCountry)
{
    TFrmTerceros oFrm(nullptr, dataset());
    oFrm.oRS->Append();
    oFrm.AsignaDataset();
    oFrm.PreAppend();
    // The country box has no member here; it is found by its object name.
    auto* oPais = oFrm.findChild<QLineEdit*>(QStringLiteral("PAIS"));
    ASSERT_NE(oPais, nullptr);
    // A new party starts with ES.
    EXPECT_EQ(oFrm.oEdCifPais->text(), QStringLiteral("ES"));
    oFrm.oEdCif->setText(QStringLiteral("B12345674"));
    oFrm.EdCifExit();
    EXPECT_EQ(oFrm.oEdCifPais->text(), QStringLiteral("ES"));
    EXPECT_EQ(oPais->text(), QStringLiteral("España"));
    // An EU number sets the id's country, type 2 (intra-community) and the country's name.
    oFrm.oEdCif->setText(QStringLiteral("FR40123456824"));
    oFrm.EdCifExit();
    EXPECT_EQ(oFrm.oEdCifPais->text(), QStringLiteral("FR"));
    EXPECT_EQ(oFrm.oCifTipo->Value(), 2);
    EXPECT_EQ(oPais->text(), QStringLiteral("Francia"));
    // A country the user typed is never overwritten.
    oPais->setText(QStringLiteral("Alsacia"));
    oFrm.oEdCif->setText(QStringLiteral("DE123456789"));
    oFrm.EdCifExit();
    EXPECT_EQ(oFrm.oEdCifPais->text(), QStringLiteral("DE"));
    // The id's country follows DE, but the country name the user typed stays.
    EXPECT_EQ(oPais->text(), QStringLiteral("Alsacia"));
    oFrm.oRS->Cancel();
}

TEST_F(TercerosVentana, NewPartyWithEveryPageSavesItsColumnsAndItsClientAccount)
{
    auto& db = oCo.db();
    // Code 1233 exists, so the new party gets the next code, 1234, shown as "1.234".
    db.run(QStringLiteral("INSERT INTO Terceros (Codigo, Nombre, Cif) VALUES (1233, 'Anterior', 'B1')"));
    auto oDs = dataset();
    TFrmTerceros oFrm(nullptr, oDs);
    TScopedRecordingPresenter oRec;
    TModalHelper oModal;
    oModal.Paso([&](QWidget* w) {
        auto* f = qobject_cast<TFrmTerceros*>(w);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Altas de Terceros"));
        EXPECT_EQ(f->oEdCodigo->text(), QStringLiteral("1.234"));
        f->oEdNombre->setText(QStringLiteral("García López, Ana"));
        f->oEdCif->setText(QStringLiteral("12345678Z"));
        f->EdCifExit();
        f->oChkCliente->setChecked(true);
        f->oChkIrpf->setChecked(true);
        f->oCboClaveIrpf->setCurrentText(QStringLiteral("G"));
        f->oEdSubclaveIrpf->setText(QStringLiteral("1"));
        f->oEdPorcentIrpf->setText(QStringLiteral("15"));
        // The box formats on editingFinished, so the signal is emitted by hand: "15" becomes
        // "15,00".
        emit f->oEdPorcentIrpf->editingFinished();
        EXPECT_EQ(f->oEdPorcentIrpf->text(), QStringLiteral("15,00"));
        f->oEdIban->setText(QStringLiteral("ES91"));
        f->oEdBanco->setText(QStringLiteral("2100"));
        f->oEdSucursal->setText(QStringLiteral("0418"));
        f->oEdDC->setText(QStringLiteral("45"));
        f->oEdCuenta->setText(QStringLiteral("0200051332"));
        // Situation button 3 and regime index 1 are saved below as "3" and "11".
        f->oSituacion->button(3)->setChecked(true);
        f->oCboClaveRegimen->setCurrentIndex(1);
        f->BtnOkClick();
    });
    // Append true: the dialog accepted and the party was saved with no message shown.
    ASSERT_TRUE(oFrm.Append());
    EXPECT_TRUE(oRec->aShown.isEmpty());
    const auto r = OSRV->GetTerceroInfo(QVariant(1234));
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->value(QStringLiteral("Nombre")).toString(), QStringLiteral("García López, Ana"));
    EXPECT_EQ(r->value(QStringLiteral("Cif")).toString(), QStringLiteral("12345678Z"));
    EXPECT_EQ(r->value(QStringLiteral("CifTipo")).toInt(), 1);
    EXPECT_EQ(r->value(QStringLiteral("CifPais")).toString(), QStringLiteral("ES"));
    EXPECT_EQ(r->value(QStringLiteral("Pais")).toString(), QStringLiteral("España"));
    EXPECT_EQ(r->value(QStringLiteral("PersonaFisica")).toInt(), 1);
    EXPECT_EQ(r->value(QStringLiteral("Iva")).toInt(), 1);
    EXPECT_EQ(r->value(QStringLiteral("ClaveIrpf")).toString(), QStringLiteral("G"));
    // Subkey "1" is saved two digits wide as "01".
    EXPECT_EQ(r->value(QStringLiteral("SubClaveIrpf")).toString(), QStringLiteral("01"));
    EXPECT_DOUBLE_EQ(r->value(QStringLiteral("PorcentIrpf")).toDouble(), 15.0);
    EXPECT_EQ(r->value(QStringLiteral("BcoCta")).toString(), QStringLiteral("0200051332"));
    EXPECT_EQ(r->value(QStringLiteral("SiiArrenSituaInm")).toString(), QStringLiteral("3"));
    EXPECT_EQ(r->value(QStringLiteral("SiiArrenClaveRegimen")).toString(), QStringLiteral("11"));
    // A client with no account typed gets the first under 43, 4300000000, created with type 'D'.
    EXPECT_EQ(r->value(QStringLiteral("CuentaCliente")).toString(), QStringLiteral("4300000000"));
    EXPECT_EQ(OSRV->GetCuentaTipo(QStringLiteral("4300000000")), QStringLiteral("D"));
}

TEST_F(TercerosVentana, AFailedWriteOfThePartyLeavesNeitherItNorItsNewAccount)
{
    auto& db = oCo.db();
    // The trigger aborts every insert into Terceros, so the party's write fails after its accounts
    // were prepared.
    db.run(QStringLiteral("CREATE TRIGGER FalloTercero BEFORE INSERT ON Terceros BEGIN "
                          "SELECT RAISE(ABORT, 'fallo provocado'); END"));
    const qint64 nCuentas = cuenta(QStringLiteral("SELECT count(*) FROM Cuentas"));
    TScopedRecordingPresenter oRec;
    // Client and supplier are both ticked, so two new accounts would be created with the party.
    EXPECT_FALSE(alta(QStringLiteral("Suministros Alfa, S.A."), [](TFrmTerceros* f) {
        f->oChkCliente->setChecked(true);
        f->oChkProveedor->setChecked(true);
    }));
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_TRUE(oRec->aShown[0].cText.startsWith(QStringLiteral("Error de grabación:")));
    EXPECT_TRUE(oRec->aShown[0].cText.contains(QStringLiteral("fallo provocado")));
    // The failed write leaves the account count unchanged and no party, so the accounts and the
    // party are written in one transaction.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM Cuentas")), nCuentas);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM Terceros")), 0);
}

TEST_F(TercerosVentana, AFullGroupStopsTheSaveWithNothingWritten)
{
    auto& db = oCo.db();
    // 5510999999 is the last code the partner group allows, so no new partner account can be
    // numbered.
    db.run(QStringLiteral("INSERT INTO Cuentas (Codigo, Nombre, Tipo) VALUES ('5510999999', 'Último socio', 'D')"));
    const qint64 nCuentas = cuenta(QStringLiteral("SELECT count(*) FROM Cuentas"));
    TScopedRecordingPresenter oRec;
    // The client account would be numbered first, but nothing is written when the partner account
    // fails.
    EXPECT_FALSE(alta(QStringLiteral("Socia Nueva"), [](TFrmTerceros* f) {
        f->oChkCliente->setChecked(true);
        f->oChkSocio->setChecked(true);
    }));
    EXPECT_FALSE(oRec->aShown.isEmpty());
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM Cuentas")), nCuentas);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM Terceros")), 0);
}

TEST_F(TercerosVentana, EditingShowsTheRowAndKeepsTheCode)
{
    auto& db = oCo.db();
    // An existing row with IRPF on, 19 %, key Z and situation 4: the edit dialog must show each of
    // them.
    db.run(QStringLiteral("INSERT INTO Terceros (Codigo, Nombre, Cif, CifTipo, PorcentIrpf, Irpf, ClaveIrpf, "
                          "SiiArrenSituaInm) VALUES (2500, 'Uno', 'FR123', 2, 19, 1, 'Z', '4')"));
    auto oDs = dataset();
    TFrmTerceros oFrm(nullptr, oDs);
    TModalHelper oModal;
    oModal.Paso([&](QWidget* w) {
        auto* f = qobject_cast<TFrmTerceros*>(w);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Edición de Terceros"));
        EXPECT_EQ(f->oEdCodigo->text(), QStringLiteral("2.500"));
        // The code of a party being edited cannot be changed.
        EXPECT_FALSE(f->oEdCodigo->isEnabled());
        EXPECT_EQ(f->oCifTipo->Value(), 2);
        EXPECT_EQ(f->oEdPorcentIrpf->text(), QStringLiteral("19,00"));
        EXPECT_EQ(f->oCboClaveIrpf->currentText(), QStringLiteral("Z"));
        EXPECT_TRUE(f->oPaginas->isTabEnabled(2));
        EXPECT_TRUE(f->oSituacion->button(4)->isChecked());
        f->oEdNombre->setText(QStringLiteral("Uno Cambiado"));
        f->BtnOkClick();
    });
    // The edit writes over the row in place: the name changes and the table still has one party.
    ASSERT_TRUE(oFrm.Edit());
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Nombre FROM Terceros WHERE Codigo = 2500")).toString(),
              QStringLiteral("Uno Cambiado"));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM Terceros")), 1);
}

TEST_F(TercerosVentana, ThePickersAddSavesAndChoosesTheNewParty)
{
    oCo.db().run(QStringLiteral("INSERT INTO Terceros (Codigo, Nombre, Cif) VALUES (1, 'Ya existente', 'B1')"));
    TERCEROSFORZARREFRESCO();
    // Registers what the picker's Insert opens. The AltaTercero() hook is cleared at the end so
    // the registration does not carry into other tests.
    RegistraPaginasTerceros();
    TScopedRecordingPresenter oRec;
    TModalHelper oModal;
    QString cNombre;
    oModal.Paso([&](QWidget* w) {
        auto* s = qobject_cast<TFrmSelTercero*>(w);
        ASSERT_NE(s, nullptr);
        // The add dialog opens and closes inside this key (the next step);
        // the picker then stands on the new party.
        QTest::keyClick(s->oBrowse, Qt::Key_Insert);
        // After the add dialog closes within Insert, the current row's column 1 holds the new
        // party's name.
        cNombre = s->oBrowse->currentIndex().siblingAtColumn(1).data().toString();
        QTest::keyClick(s->oBrowse, Qt::Key_Return);
    });
    oModal.Paso([&](QWidget* w) {
        auto* f = qobject_cast<TFrmTerceros*>(w);
        ASSERT_NE(f, nullptr);
        QTest::keyClicks(f->oEdNombre, QStringLiteral("Nuevo desde el selector"));
        f->oChkProveedor->setChecked(true);
        f->BtnOkClick();
    });
    // An empty key, forced, opens the picker on all parties.
    const auto r = BUSCATERCERO(QString(), true, 0);
    EXPECT_EQ(oModal.nPasosHechos(), 2);
    EXPECT_EQ(cNombre, QStringLiteral("Nuevo desde el selector"));
    ASSERT_TRUE(r.has_value());
    // Code 1 is taken, so the party added from the picker is code 2.
    EXPECT_EQ(r->value(QStringLiteral("Codigo")).toLongLong(), 2);
    // "#" plus the name's letters cut to 20 characters: "#NUEVODESDEELSELECTO".
    EXPECT_EQ(r->value(QStringLiteral("Cif")).toString(), QStringLiteral("#NUEVODESDEELSELECTO"));
    // Ticking supplier with no account typed creates the first account under 40.
    EXPECT_EQ(r->value(QStringLiteral("CuentaProveedor")).toString(), QStringLiteral("4000000000"));
    EXPECT_EQ(oModal.nInesperados(), 0);
    TFrmSelTercero::AltaTercero() = nullptr;
}

}  // namespace
