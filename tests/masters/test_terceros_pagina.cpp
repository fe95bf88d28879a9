// The "Terceros" tab over a company, and the sample company's third
// parties: valid tax ids and accounts, accounts reused by name, and nothing
// written when one of them fails.
#include <gtest/gtest.h>
#include <QHeaderView>
#include <QTest>

#include "ModalHelper.h"
#include "components/TVlmControls.h"
#include "masters/core/TTercerosMuestra.h"
#include "masters/terceros/TFldTerceros.h"
#include "masters/terceros/TFrmTerceros.h"
#include "platform/ui/VlmMsg.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"
#include "shell/CommonFunctions.h"
#include "shell/TFormDataset.h"
#include "shell/TReport.h"
#include "tests/support/TTestCompany.h"

namespace {

// The three check functions handed to the sample builder; the sample test also calls the same
// functions on each stored row, so the data is judged by the rules that produced it.
const TChequeosTercero kChequeos{&CHKNIF, &CHKCIF, &CHKIBAN};

class PaginaTerceros : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
        OSRV->SetUserRights(false, false, false);
    }
    // Runs a single-value query and returns it as a 64-bit integer; every caller passes a count(*)
    // query.
    qint64 cuenta(const QString& cSql) { return oCo.db().scalar(cSql).toLongLong(); }
    TTestCompany oCo;
};

TEST_F(PaginaTerceros, GridShowsCodeNameAndTaxIdAndDeletesOnlyFreeParties)
{
    auto& db = oCo.db();
    // Party 1234 gets an invoice through Sujeto and party 7 gets none, so deletion must be refused
    // for the first and allowed for the second.
    db.run(QStringLiteral("INSERT INTO Terceros (Codigo, Nombre, Cif) VALUES (1234, 'Con factura', 'B1'), (7, 'Libre', 'B2')"));
    db.run(QStringLiteral("INSERT INTO Facturas (Asiento, Tipo, Fecha, Sujeto) VALUES (10, 'R', '2024-03-01', 1234)"));
    TVlmTabsFolder oFolder;
    auto* p = new TFldTerceros(&oFolder);
    // The grid's model is read only after New().
    p->New();
    QAbstractItemModel* m = p->oBrowse->model();
    ASSERT_EQ(m->columnCount(), 3);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Código"));
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nombre"));
    EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), QStringLiteral("CIF"));
    ASSERT_EQ(m->rowCount(), 2);
    // Rows come in numeric code order: 7 before 1234. A text sort would put "1.234" first.
    EXPECT_EQ(m->index(0, 0).data().toString(), QStringLiteral("7"));
    // Codes are shown with a thousands separator, so 1234 is displayed as "1.234".
    EXPECT_EQ(m->index(1, 0).data().toString(), QStringLiteral("1.234"));
    EXPECT_TRUE(m->index(1, 0).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
    EXPECT_EQ(m->index(1, 2).data().toString(), QStringLiteral("B1"));

    // Messages are recorded instead of shown, and the reply to a question is set beforehand with
    // answer().
    TScopedRecordingPresenter oRec;
    p->SeleccionaCodigo(1234);
    p->DeleteRecord();
    // The refusal for 1234 is a single message, with no confirmation question before it.
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(oRec->aShown[0].cText, QStringLiteral("Ya existen facturas asignadas a dicho tercero, imposible borrar"));
    p->SeleccionaCodigo(7);
    oRec->answer(VLM_NO);
    p->DeleteRecord();
    // Answering No leaves both rows in place.
    EXPECT_EQ(m->rowCount(), 2);
    oRec->answer(VLM_SI);
    p->DeleteRecord();
    // There are three messages in all: the refusal, the question answered No, and the question
    // answered Yes.
    ASSERT_EQ(oRec->aShown.size(), 3);
    EXPECT_EQ(oRec->aShown[2].cText, QStringLiteral("¿Desea suprimir el tercero seleccionado?"));
    EXPECT_EQ(m->rowCount(), 1);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM Terceros WHERE Codigo = 7")), 0);

    // The listing: its title and the three columns.
    const auto oRep = p->Report();
    EXPECT_EQ(oRep->aTitle, QStringList{QStringLiteral("Listado de terceros relacionados con la empresa")});
    ASSERT_EQ(oRep->aColumns.size(), 3);
    EXPECT_EQ(oRep->aColumns[0].nWidth, 6);
    EXPECT_EQ(oRep->aColumns[1].nWidth, 40);
    EXPECT_EQ(oRep->aColumns[2].nWidth, 10);
}

TEST_F(PaginaTerceros, SamplePartiesHaveValidIdsAndTheirAccounts)
{
    auto& db = oCo.db();
    // A supplier account of the sample entries, by the party's name.
    db.run(QStringLiteral("INSERT INTO Cuentas (Codigo, Nombre, Tipo) VALUES ('4000000001', 'Papelería Ibérica, S.L.', 'H')"));
    ASSERT_TRUE(TTercerosMuestra::Crea(40, kChequeos));
    const vsql::Dataset ds = db.query(QStringLiteral("SELECT * FROM Terceros ORDER BY Codigo"));
    // Crea is asked for 40 parties, yet the test expects 51 rows in Terceros after it runs.
    ASSERT_EQ(ds.rowCount(), 51);
    QSet<QString> aNombres;
    for (int r = 0; r < ds.rowCount(); ++r) {
        const QString cNombre = ds.value(r, QStringLiteral("Nombre")).toString();
        // Names must be unique, because accounts are matched to parties by name.
        EXPECT_FALSE(aNombres.contains(cNombre)) << qPrintable(cNombre);
        aNombres << cNombre;
        const QString cCif = ds.value(r, QStringLiteral("Cif")).toString();
        // Only rows with CifTipo 1 are checked: with the NIF rule for a natural person, otherwise
        // with the CIF rule.
        if (ds.value(r, QStringLiteral("CifTipo")).toInt() == 1)
            EXPECT_TRUE(ds.value(r, QStringLiteral("PersonaFisica")).toInt() ? CHKNIF(cCif, nullptr, false)
                                                                               : CHKCIF(cCif, nullptr, false))
                << qPrintable(cCif);
        // A bank check runs only where an account number is stored.
        if (!ds.value(r, QStringLiteral("BcoCta")).toString().isEmpty())
            EXPECT_TRUE(CHKIBAN(ds.value(r, QStringLiteral("BcoIban")).toString(), ds.value(r, QStringLiteral("BcoCod")).toString(),
                                ds.value(r, QStringLiteral("BcoSuc")).toString(), ds.value(r, QStringLiteral("BcoDC")).toString(),
                                ds.value(r, QStringLiteral("BcoCta")).toString(), nullptr, false))
                << qPrintable(cNombre);
        // Each role flag that is set must point to an existing account in the matching column, for
        // example Proveedor to CuentaProveedor.
        for (const char* c : {"Cliente", "Proveedor", "Trabajador", "Socio"})
            if (ds.value(r, QString::fromLatin1(c)).toInt())
                EXPECT_TRUE(OSRV->ExisteCuenta(ds.value(r, QStringLiteral("Cuenta") + QString::fromLatin1(c)).toString()))
                    << qPrintable(cNombre) << ' ' << c;
    }
    // The supplier account inserted before Crea is reused for the party with that name, instead of
    // a new one being created.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT CuentaProveedor FROM Terceros WHERE Nombre = 'Papelería Ibérica, S.L.'")).toString(),
              QStringLiteral("4000000001"));
    const auto oLucia = OSRV->GetTerceroInfo(
        db.scalar(QStringLiteral("SELECT Codigo FROM Terceros WHERE Nombre = 'Navarro Gil, Lucía'")));
    ASSERT_TRUE(oLucia.has_value());
    EXPECT_EQ(oLucia->value(QStringLiteral("ClaveIrpf")).toString(), QStringLiteral("G"));
    EXPECT_DOUBLE_EQ(oLucia->value(QStringLiteral("PorcentIrpf")).toDouble(), 15.0);
    EXPECT_TRUE(oLucia->value(QStringLiteral("CuentaProveedor")).toString().startsWith(QStringLiteral("41")));
    // Every payment method given is one of the company's.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM Terceros WHERE FPagoID <> 0 AND FPagoID NOT IN "
                                    "(SELECT FPagoID FROM FormasDePago)")),
              0);
    // More than 40 parties carry a payment method, and the previous check confirms each one exists
    // in FormasDePago.
    EXPECT_GT(cuenta(QStringLiteral("SELECT count(*) FROM Terceros WHERE FPagoID <> 0")), 40);
}

TEST_F(PaginaTerceros, ASampleThatFailsHalfWayWritesNothing)
{
    auto& db = oCo.db();
    // The trigger aborts the insert of one particular party, so Crea fails after earlier parties
    // may already have been written.
    db.run(QStringLiteral("CREATE TRIGGER FalloMuestra BEFORE INSERT ON Terceros WHEN NEW.Nombre = 'Torres Muñoz, Elena' "
                          "BEGIN SELECT RAISE(ABORT, 'fallo provocado'); END"));
    // Accounts are counted first, so any account created for an earlier party must be gone once
    // Crea fails.
    const qint64 nCuentas = cuenta(QStringLiteral("SELECT count(*) FROM Cuentas"));
    EXPECT_FALSE(TTercerosMuestra::Crea(10, kChequeos));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM Terceros")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM Cuentas")), nCuentas);
}

}  // namespace
