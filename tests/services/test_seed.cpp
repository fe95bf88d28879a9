// The rows the templates ship with: the chart's grouping accounts, the default
// accounts, VAT types, payment methods, journals and the tax-agency lists.
#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QSet>
#include <QMap>
#include <memory>
#include "platform/sql/SqlDatabase.h"
#include "platform/sql/Dataset.h"
#include "services/DbKey.h"
#include "services/TemplateDb.h"
#include "services/Cuentas.h"

using namespace vsql;

namespace {

struct SeedTest : ::testing::Test {
    static inline std::unique_ptr<QTemporaryDir> pDir;
    static inline std::unique_ptr<Database> pDb;

    static void SetUpTestSuite()
    {
        pDir = std::make_unique<QTemporaryDir>();
        QString cErr;
        ASSERT_TRUE(TemplateDb::create(pDir->filePath("General.db"), DbKey::value(), &cErr)) << cErr.toStdString();
        pDb = std::make_unique<Database>();
        ASSERT_TRUE(pDb->open(pDir->filePath("General.db"), DbKey::value()));
    }
    static void TearDownTestSuite()
    {
        pDb.reset();
        pDir.reset();
    }

    Database& db() { return *pDb; }

    QMap<QString, QString> map(const QString& cSql)
    {
        QMap<QString, QString> m;
        const Dataset ds = db().query(cSql);
        for (int i = 0; i < ds.rowCount(); ++i)
            m.insert(ds.value(i, 0).toString(), ds.value(i, 1).toString());
        return m;
    }
    QStringList list(const QString& cSql)
    {
        QStringList a;
        const Dataset ds = db().query(cSql);
        for (int i = 0; i < ds.rowCount(); ++i)
            a << ds.value(i, 0).toString();
        return a;
    }
    QMap<QString, QString> grupos() { return map("SELECT Codigo, Tipo FROM CtasAgrup"); }
};

} // namespace

TEST_F(SeedTest, BothTemplatesBuildWithTheSeedRows)
{
    QTemporaryDir oDir;
    for (const char* cFile : {"General.db", "Defecto.db"}) {
        QString cErr;
        ASSERT_TRUE(TemplateDb::create(oDir.filePath(cFile), DbKey::value(), &cErr)) << cFile << cErr.toStdString();
        Database oDb;
        ASSERT_TRUE(oDb.open(oDir.filePath(cFile), DbKey::value()));
        for (const char* cTabla : {"CtasAgrup", "Cuentas", "TiposIva", "FormasDePago", "Diarios", "Conceptos",
                                   "ConceptosBancarios", "IvaClavesHacienda", "TipoEfectos", "EstadoEfectos",
                                   "TipoRemesas", "FacturasClaveOperacion", "PerceptorClave"})
            EXPECT_GT(oDb.scalar(QString("SELECT count(*) FROM %1").arg(cTabla)).toInt(), 0) << cFile << " " << cTabla;
    }
    // Every seed script is part of the build, in file-name order after the schema.
    const QStringList aNames = TemplateDb::scriptNames();
    for (const char* cName : {"05_seed_base.sql", "06_plan_contable.sql", "07_cuentas.sql", "08_tipos_iva.sql",
                              "09_formas_pago.sql", "10_conceptos.sql", "11_claves_aeat.sql"})
        EXPECT_TRUE(aNames.contains(cName)) << cName;
    EXPECT_LT(aNames.indexOf("04_master.sql"), aNames.indexOf("11_claves_aeat.sql"));
}

TEST_F(SeedTest, GroupingAccountsFormOneTreeOfTheSevenGroups)
{
    const Dataset ds = db().query("SELECT Codigo, Nombre, Tipo FROM CtasAgrup");
    const QMap<QString, QString> aGrupos = grupos();
    static const QRegularExpression reCodigo("^[0-9]{1,6}$");
    QSet<QString> aConHijos;
    for (int i = 0; i < ds.rowCount(); ++i) {
        const QString cCod = ds.value(i, 0).toString(), cNom = ds.value(i, 1).toString();
        EXPECT_TRUE(reCodigo.match(cCod).hasMatch()) << cCod.toStdString();
        EXPECT_FALSE(cNom.trimmed().isEmpty()) << cCod.toStdString();
        EXPECT_LE(cNom.size(), 60) << cCod.toStdString();
        EXPECT_TRUE(ds.value(i, 2).toString() == "D" || ds.value(i, 2).toString() == "H") << cCod.toStdString();
        if (cCod.size() > 1) {
            EXPECT_TRUE(aGrupos.contains(cCod.chopped(1))) << "sin padre: " << cCod.toStdString();
            aConHijos.insert(cCod.chopped(1));
        }
    }
    for (const char* cGrupo : {"1", "2", "3", "4", "5", "6", "7"})
        EXPECT_TRUE(aGrupos.contains(cGrupo)) << cGrupo;
    // Listings grouped by four digits name every account numbered XXX0nnnnnn.
    for (auto it = aGrupos.cbegin(); it != aGrupos.cend(); ++it)
        if (it.key().size() == 3)
            EXPECT_TRUE(aGrupos.contains(it.key() + "0")) << it.key().toStdString();
    // Every subgroup carries its accounts: no heading stops at level 2.
    for (auto it = aGrupos.cbegin(); it != aGrupos.cend(); ++it)
        if (it.key().size() == 2)
            EXPECT_TRUE(aConHijos.contains(it.key())) << "subgrupo sin cuentas: " << it.key().toStdString();
    EXPECT_GE(ds.rowCount(), 450);
}

TEST_F(SeedTest, EveryAccountTheBooksNameHasItsGroups)
{
    const QMap<QString, QString> aGrupos = grupos();
    // Company-settings defaults (four digits plus six zeros), the next-account
    // prefixes of third parties and the role groups of the third-party screens.
    for (const char* cCod : {"4751", "4730", "1290", "5720", "7620", "6653", "6260", "5208", "4300", "4000", "4400",
                             "4100", "4650", "5510", "430", "440", "400", "410", "465", "551", "129", "570", "472",
                             "477", "473", "475", "600", "700", "705", "629", "281", "681"}) {
        EXPECT_TRUE(aGrupos.contains(cCod)) << cCod;
        EXPECT_TRUE(aGrupos.contains(QString(cCod).left(3))) << cCod;
    }
    // The 17 portfolio groups the bill operations create accounts under.
    const QStringList aCartera = {"4310", "4311", "4312", "4315", "4316", "4317", "4360", "4410", "4411",
                                  "4412", "4415", "4416", "4460", "4010", "4012", "4110", "4112"};
    for (const QString& c : aCartera) {
        ASSERT_TRUE(aGrupos.contains(c)) << c.toStdString();
        EXPECT_EQ(aGrupos.value(c), (c.startsWith("43") || c.startsWith("44")) ? "D" : "H")
            << c.toStdString();
    }
    // Each ledger account and each account a VAT type posts to exists under a
    // three-digit group; a VAT type never points at a missing account.
    const QMap<QString, QString> aCuentas = map("SELECT Codigo, Nombre FROM Cuentas");
    for (auto it = aCuentas.cbegin(); it != aCuentas.cend(); ++it) {
        EXPECT_EQ(it.key().size(), 10) << it.key().toStdString();
        EXPECT_TRUE(aGrupos.contains(it.key().left(3))) << it.key().toStdString();
        EXPECT_FALSE(it.value().isEmpty());
        EXPECT_LE(it.value().size(), 60) << it.key().toStdString();
    }
    for (const QString& c : list("SELECT CuentaIva FROM TiposIva WHERE CuentaIva <> '' UNION "
                                 "SELECT CuentaRec FROM TiposIva WHERE CuentaRec <> '' UNION "
                                 "SELECT CuentaIvaAuto FROM TiposIva WHERE CuentaIvaAuto <> ''"))
        EXPECT_TRUE(aCuentas.contains(c)) << c.toStdString();
    for (const char* cDefecto : {"4751", "4730", "1290", "5720", "7620", "6653", "6260", "5208"})
        EXPECT_TRUE(aCuentas.contains(QString(cDefecto) + "000000")) << cDefecto;
    // Every shipped account has its four-digit heading, and the names agree.
    for (auto it = aCuentas.cbegin(); it != aCuentas.cend(); ++it)
        EXPECT_TRUE(aGrupos.contains(it.key().left(4))) << it.key().toStdString();
    EXPECT_EQ(aCuentas.value("7620000000"), "Ingresos de créditos por efectos devueltos");
}

TEST_F(SeedTest, NaturesFollowTheChart)
{
    const QMap<QString, QString> aGrupos = grupos();
    const QMap<QString, QString> aCasos = {
        {"400", "H"}, {"410", "H"}, {"475", "H"}, {"477", "H"}, {"465", "H"}, {"129", "H"}, {"100", "H"},
        {"430", "D"}, {"440", "D"}, {"472", "D"}, {"473", "D"}, {"570", "D"}, {"572", "D"}, {"551", "D"},
        {"281", "H"}, {"490", "H"}, {"103", "D"}, {"121", "D"}, {"438", "H"}, {"407", "D"}, {"5208", "H"},
        {"1", "H"}, {"2", "D"}, {"3", "D"}, {"6", "D"}, {"7", "H"}};
    for (auto it = aCasos.cbegin(); it != aCasos.cend(); ++it)
        EXPECT_EQ(aGrupos.value(it.key()).toStdString(), it.value().toStdString()) << it.key().toStdString();

    // Group 6 is debit and group 7 credit, except the accounts that reduce them.
    const QSet<QString> aMinoran = {"606", "608", "609", "636", "638", "639", "706", "708", "709"};
    for (auto it = aGrupos.cbegin(); it != aGrupos.cend(); ++it) {
        if (it.key().size() != 3 || (it.key()[0] != '6' && it.key()[0] != '7'))
            continue;
        const bool lGasto = it.key()[0] == '6';
        const QString cEsperado = (lGasto != aMinoran.contains(it.key())) ? "D" : "H";
        EXPECT_EQ(it.value().toStdString(), cEsperado.toStdString()) << it.key().toStdString();
    }

    // A sub-account has the nature of its account.
    for (auto it = aGrupos.cbegin(); it != aGrupos.cend(); ++it)
        if (it.key().size() == 4)
            EXPECT_EQ(it.value().toStdString(), aGrupos.value(it.key().left(3)).toStdString()) << it.key().toStdString();

    // A ledger account has the nature of its group, and that is the nature a
    // new account gets (GETTIPO), except the debit tax accounts 470-474 that
    // sit in a credit-natured subgroup and the accumulated depreciation
    // 280-282, credit accounts in the debit group 28 of the two-digit rule.
    const Dataset ds = db().query("SELECT Codigo, Tipo FROM Cuentas");
    for (int i = 0; i < ds.rowCount(); ++i) {
        const QString c = ds.value(i, 0).toString(), t = ds.value(i, 1).toString();
        EXPECT_EQ(t.toStdString(), aGrupos.value(c.left(3)).toStdString()) << c.toStdString();
        const int n3 = c.left(3).toInt();
        if (n3 >= 470 && n3 <= 474)
            EXPECT_EQ(t.toStdString(), "D") << c.toStdString();
        else if (n3 >= 280 && n3 <= 282)
            EXPECT_EQ(t.toStdString(), "H") << c.toStdString();
        else
            EXPECT_EQ(t.toStdString(), GETTIPO(c).toStdString()) << c.toStdString();
    }
}

TEST_F(SeedTest, OfficialNamesOfTheChart)
{
    const QMap<QString, QString> aNombres = map("SELECT Codigo, Nombre FROM CtasAgrup");
    const QMap<QString, QString> aCasos = {
        {"100", "Capital social"},
        {"129", "Resultado del ejercicio"},
        {"430", "Clientes"},
        {"400", "Proveedores"},
        {"472", "Hacienda Pública, IVA soportado"},
        {"477", "Hacienda Pública, IVA repercutido"},
        {"4751", "Hacienda Pública, acreedora por retenciones practicadas"},
        {"5208", "Deudas por efectos descontados"},
        {"572", "Bancos e instituciones de crédito c/c vista, euros"},
        {"626", "Servicios bancarios y similares"},
        {"4310", "Efectos comerciales en cartera"},
        {"700", "Ventas de mercaderías"},
        {"705", "Prestaciones de servicios"},
        {"681", "Amortización del inmovilizado material"},
        // Shortened to 60 characters without losing what tells them apart.
        {"466", "Remuneraciones por aportación definida pendientes de pago"},
        {"746", "Subv., donaciones y legados de capital transf. al resultado"},
        {"522", "Deudas c/p transformables en subvenciones, donac. y legados"},
        {"4771", "Hacienda Pública, IVA autorepercutido"}};
    for (auto it = aCasos.cbegin(); it != aCasos.cend(); ++it)
        EXPECT_EQ(aNombres.value(it.key()).toStdString(), it.value().toStdString()) << it.key().toStdString();
}

TEST_F(SeedTest, VatTypesPostToTheirSideAndUsePublishedRates)
{
    const Dataset ds = db().query(
        "SELECT Codigo, Tipo, Nombre, Iva, Recargo, CuentaIva, CuentaRec, CuentaIvaAuto, AutoRep, EsIgic, "
        "ClaveHacienda, SiiRepCuotaCeroTipo, SiiRepCuotaCeroClave, Deducible, StandBy, OnLine FROM TiposIva");
    const QStringList aListaS = list("SELECT Clave FROM IvaClavesHacienda WHERE Tipo = 'S'");
    const QStringList aListaR = list("SELECT Clave FROM IvaClavesHacienda WHERE Tipo = 'R'");
    const QSet<QString> aClavesS(aListaS.begin(), aListaS.end()), aClavesR(aListaR.begin(), aListaR.end());
    // The temporary rates of 2022-2024 (5 %, 2 %, 7,5 %) ship in disuse.
    const QSet<double> aIva = {0, 4, 10, 21}, aIvaTemporal = {5, 2, 7.5}, aReagyp = {12, 10.5},
                       aIgic = {0, 1, 3, 5, 7, 9.5, 15, 20};
    const QMap<double, double> aRecargo = {{21, 5.2}, {10, 1.4}, {4, 0.5}, {5, 0.62}, {2, 0.26}, {7.5, 1}};
    static const QRegularExpression reOnLine("^[A-Z]{2};[0-9]+(\\.[0-9]+)?;[0-9]+(\\.[0-9]+)?$");
    QSet<QString> aVistos;
    for (int i = 0; i < ds.rowCount(); ++i) {
        const std::string cCod = ds.value(i, 0).toString().toStdString();
        const int nTipo = ds.value(i, 1).toInt();
        const double nIva = ds.value(i, 3).toDouble(), nRec = ds.value(i, 4).toDouble();
        const QString cCta = ds.value(i, 5).toString(), cCtaRec = ds.value(i, 6).toString();
        const QString cCtaAuto = ds.value(i, 7).toString(), cHac = ds.value(i, 10).toString();
        const bool lAuto = ds.value(i, 8).toInt() == 1, lIgic = ds.value(i, 9).toInt() == 1;
        ASSERT_TRUE(nTipo == 1 || nTipo == 2) << cCod;
        EXPECT_LE(ds.value(i, 2).toString().size(), 40) << cCod;
        // Input VAT on 472, output VAT on 477; a rate needs its account. A
        // non-deductible quota is part of the cost: it has no VAT account.
        const bool lDeducible = ds.value(i, 13).toInt() == 1;
        if (nIva != 0 && lDeducible)
            EXPECT_TRUE(cCta.startsWith(nTipo == 1 ? "472" : "477")) << cCod;
        else
            EXPECT_TRUE(cCta.isEmpty()) << cCod;
        // The surcharge is charged on output types only, at the rate that goes with the VAT rate.
        if (nRec != 0) {
            EXPECT_EQ(nTipo, 2) << cCod;
            EXPECT_TRUE(cCtaRec.startsWith("477")) << cCod;
            EXPECT_TRUE(aRecargo.value(nIva) == nRec || (nIva == 21 && nRec == 1.75)) << cCod;
        } else {
            EXPECT_TRUE(cCtaRec.isEmpty()) << cCod;
        }
        // Self-charged VAT: input types only, deductible, the charge on a 477 account.
        if (lAuto) {
            EXPECT_EQ(nTipo, 1) << cCod;
            EXPECT_EQ(ds.value(i, 13).toInt(), 1) << cCod;
            EXPECT_TRUE(cCtaAuto.startsWith("477")) << cCod;
        } else {
            EXPECT_TRUE(cCtaAuto.isEmpty()) << cCod;
        }
        if (lIgic)
            EXPECT_TRUE(aIgic.contains(nIva)) << cCod;
        else if (cHac == "6" && nTipo == 1)
            EXPECT_TRUE(aReagyp.contains(nIva)) << cCod;
        else if (aIvaTemporal.contains(nIva))
            EXPECT_EQ(ds.value(i, 14).toInt(), 1) << cCod;
        else
            EXPECT_TRUE(aIva.contains(nIva)) << cCod;
        EXPECT_TRUE((nTipo == 1 ? aClavesS : aClavesR).contains(cHac)) << cCod;
        // A zero-rate output type says how the SII reports it.
        if (nTipo == 2 && nIva == 0) {
            EXPECT_TRUE(ds.value(i, 11).toInt() == 1 || ds.value(i, 11).toInt() == 2) << cCod;
            EXPECT_TRUE(QRegularExpression("^E[1-6]$").match(ds.value(i, 12).toString()).hasMatch()) << cCod;
        }
        // Distance sales: a rate per Member State other than Spain.
        if (nTipo == 2 && cHac == "5") {
            const QStringList aLineas = ds.value(i, 15).toString().split("\r\n");
            EXPECT_EQ(aLineas.size(), 26) << cCod;
            for (const QString& l : aLineas) {
                EXPECT_TRUE(reOnLine.match(l).hasMatch()) << l.toStdString();
                EXPECT_FALSE(l.startsWith("ES;"));
            }
        }
        if (ds.value(i, 14).toInt() == 0)
            aVistos.insert(QString("%1|%2|%3|%4").arg(nTipo).arg(nIva).arg(nRec).arg(lIgic ? "IGIC" : "IVA"));
    }
    // The current rates are offered on both sides.
    for (const char* c : {"1|21|0|IVA", "1|10|0|IVA", "1|4|0|IVA", "2|21|5.2|IVA", "2|10|1.4|IVA", "2|4|0.5|IVA",
                          "2|21|1.75|IVA"})
        EXPECT_TRUE(aVistos.contains(c)) << c;
    // IGIC at every published rate, as input and output.
    for (double n : aIgic)
        for (int nTipo : {1, 2})
            EXPECT_EQ(db().scalar("SELECT count(*) FROM TiposIva WHERE EsIgic = 1 AND Tipo = ? AND Iva = ?",
                                  {nTipo, n}).toInt(), 1) << nTipo << " " << n;
    // The editor offers the lowest code first when the company has no default:
    // that is the general rate of each side.
    EXPECT_EQ(db().scalar("SELECT Iva FROM TiposIva WHERE Tipo = 1 AND NOT StandBy ORDER BY Codigo LIMIT 1").toDouble(), 21);
    EXPECT_EQ(db().scalar("SELECT Iva FROM TiposIva WHERE Tipo = 2 AND NOT StandBy ORDER BY Codigo LIMIT 1").toDouble(), 21);
}

TEST_F(SeedTest, ReadOnlyListsHoldTheCodesTheProgramUses)
{
    EXPECT_EQ(list("SELECT EstadoEfectoID FROM EstadoEfectos ORDER BY 1").join(","), "0,1,2,3,4,5,6,7,8,9");
    EXPECT_EQ(list("SELECT TipoRemesaID FROM TipoRemesas ORDER BY 1").join(","), "1,2,3,4,5");
    // Payable remittances take transfers (2), receipts (3) and confirming (5).
    const QMap<QString, QString> aTipoEfe = map("SELECT TipoEfectoID, Nombre FROM TipoEfectos");
    EXPECT_EQ(aTipoEfe.value("2"), "Transferencia");
    EXPECT_EQ(aTipoEfe.value("3"), "Recibo domiciliado");
    EXPECT_EQ(aTipoEfe.value("5"), "Confirming");
    EXPECT_EQ(db().scalar("SELECT max(TipoEfectoID) FROM TipoEfectos").toInt(), aTipoEfe.size());
    // Tax-agency keys: one digit, 0 to 9, for each side.
    for (const char* cTipo : {"S", "R"})
        EXPECT_EQ(list(QString("SELECT Clave FROM IvaClavesHacienda WHERE Tipo = '%1' ORDER BY Clave").arg(cTipo)).join(""),
                  "0123456789");
    // Journals: "1" to "9" the user's, the four system journals protected.
    EXPECT_EQ(list("SELECT Codigo FROM Diarios ORDER BY Codigo").join(""), "123456789ACMR");
    EXPECT_EQ(list("SELECT Codigo FROM Diarios WHERE Sistema = 1 ORDER BY Codigo").join(""), "ACMR");
    EXPECT_EQ(db().scalar("SELECT count(*) FROM Diarios WHERE Nombre = '' OR length(Nombre) > 20").toInt(), 0);
    // Payment methods: identifiers without gaps, a known bill kind, a 340 means key.
    EXPECT_EQ(db().scalar("SELECT max(FPagoID) - count(*) FROM FormasDePago").toInt(), 0);
    EXPECT_EQ(db().scalar("SELECT count(*) FROM FormasDePago WHERE TipoEfectoID NOT IN (SELECT TipoEfectoID FROM "
                          "TipoEfectos) OR ClaveHacienda NOT IN ('C', 'T', 'O') OR length(Nombre) > 20 "
                          "OR Entrada < 0 OR Entrada > 100 OR Vencimientos > 3").toInt(), 0);
    EXPECT_EQ(db().scalar("SELECT Entrada FROM FormasDePago WHERE FPagoID = 1").toInt(), 100);
    // Concepts: two-digit codes; bank concepts: the AEB common concepts.
    EXPECT_EQ(db().scalar("SELECT count(*) FROM Conceptos WHERE Codigo < 1 OR Codigo > 99 OR length(Nombre) > 20").toInt(), 0);
    const QStringList aBanc = list("SELECT Codigo FROM ConceptosBancarios ORDER BY Codigo");
    for (int n = 1; n <= 17; ++n)
        EXPECT_TRUE(aBanc.contains(QString("%1").arg(n, 2, 10, QChar('0')))) << n;
    EXPECT_TRUE(aBanc.contains("99"));
    EXPECT_EQ(db().scalar("SELECT count(*) FROM ConceptosBancarios WHERE length(Codigo) <> 2 OR length(Nombre) > 20").toInt(), 0);
}

TEST_F(SeedTest, TaxAgencyKeysTheInvoicesAndReturnsRelyOn)
{
    auto claves = [&](const char* cOrigen, const char* cTipo) {
        return list(QString("SELECT Clave FROM FacturasClaveOperacion WHERE Origen = '%1' AND Tipo = '%2'")
                        .arg(cOrigen, cTipo));
    };
    // Invoice types the editor proposes or the SII writes by default.
    for (const char* c : {"F1", "F2", "F3", "F4", "R1", "R5"})
        EXPECT_TRUE(claves("SF", "R").contains(c)) << c;
    for (const char* c : {"F1", "F2", "F5", "R1"})
        EXPECT_TRUE(claves("SF", "S").contains(c)) << c;
    // Regime keys the editor proposes from the VAT type and the rental data.
    for (const char* c : {"01", "02", "03", "05", "06", "07", "08", "11", "12", "13"})
        EXPECT_TRUE(claves("SR", "R").contains(c)) << c;
    for (const char* c : {"01", "02", "07", "08", "09"})
        EXPECT_TRUE(claves("SR", "S").contains(c)) << c;
    // An invoice keeps only the extra values listed, so every one the editor
    // writes or the SII reads must be there.
    const QStringList aTags = list("SELECT Tag FROM FacturasClaveOperacion WHERE Origen = 'EX'");
    for (const char* c : {"TipoComunicacion", "FechaRectificada", "TipoRectificativa", "BaseRectificada",
                          "CuotaRectificada", "CuotaRecargoRectificada", "NoSujeta", "TipoNoExenta",
                          "BaseImponibleACoste", "SituacionInmueble", "ReferenciaCatastral"})
        EXPECT_TRUE(aTags.contains(c)) << c;
    EXPECT_EQ(db().scalar("SELECT count(*) FROM FacturasClaveOperacion WHERE Descrip = ''").toInt(), 0);
    // Payee keys of the 190: the main keys carry no sub-key; a sub-key has two
    // digits and belongs to an existing key.
    EXPECT_EQ(list("SELECT Clave FROM PerceptorClave WHERE SubClave IS NULL ORDER BY Clave").join(""), "ABCDEFGHIJKLZ");
    EXPECT_EQ(db().scalar("SELECT count(*) FROM PerceptorClave AS S WHERE SubClave IS NOT NULL AND (length(SubClave) <> 2 "
                          "OR NOT EXISTS (SELECT 1 FROM PerceptorClave AS K WHERE K.Clave = S.Clave AND K.SubClave IS NULL))")
                  .toInt(), 0);
}
