/*
 * Gives bank tests a fresh company with bank 1, its ledger account 5720000001 and the
 * counter-accounts the rules post to. SetUp first checks the company, then points pMsg at the
 * scoped recording presenter, writes six accounts and inserts the bank. Tests then write rules
 * into BancosAuto with regla, post an opening balance with saldoInicial, read integers with cuenta
 * and read the shown messages with textos. pMsg is usable only after SetUp has run.
 */
#pragma once
// A company with a bank, its ledger account and the accounts the rules
// post to, plus helpers to write rules and read the books back.

#include "journal/TAsientoContable.h"
#include "platform/ui/VlmMsg.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"
#include "tests/support/TTestCompany.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

class BancosFixture : public ::testing::Test {
public:
    // A file of tests/fixtures/banks.
    static QByteArray fixture(const char* cName)
    {
        // A file that cannot be opened fails the expectation with its name, and the test continues
        // with whatever readAll returns.
        QFile f(QStringLiteral(TABULON_SOURCE_DIR "/tests/fixtures/banks/") + QString::fromLatin1(cName));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << cName;
        return f.readAll();
    }

protected:
    void SetUp() override
    {
        ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
        // pMsg points into m_oRec, so it stays valid only as long as the fixture object does.
        pMsg = &*m_oRec;
        // INSERT OR REPLACE lets a code the new company already has be overwritten instead of
        // failing the insert. Every account is written with type D.
        for (const auto& c : QList<QPair<const char*, const char*>>{{"5720000001", "Banco de Prueba"},
                                                                  {"4300000001", "Cliente Uno"},
                                                                  {"6280000000", "Suministros"},
                                                                  {"6260000000", "Servicios bancarios"},
                                                                  {"6690000000", "Otros gastos financieros"},
                                                                  {"1290000000", "Resultado del ejercicio"}})
            oCo.db().run("INSERT OR REPLACE INTO Cuentas (Codigo, Nombre, Tipo) VALUES (?, ?, 'D')",
                         {QString::fromLatin1(c.first), QString::fromUtf8(c.second)});
        // Entity 2100, branch 0001 and account 0123456789 are the codes carried by the test
        // movements, tying them to this bank and its ledger account.
        oCo.db().run("INSERT INTO Bancos (Codigo, Nombre, CodBanco, CodSuc, CodCuenta, CtaConta) VALUES "
                     "(1, 'Banco de Prueba', '2100', '0001', '0123456789', '5720000001')");
    }
    // A rule from column/value pairs; missing columns keep their defaults.
    void regla(const QList<QPair<QString, QVariant>>& aCampos)
    {
        // Column names are pasted into the SQL and the values are bound. For example,
        // {{"Alias","LUZ"},{"Prioridad",5}} gives "INSERT INTO BancosAuto (Alias, Prioridad)
        // VALUES (?, ?)".
        QStringList aNombres, aMarcas;
        QVariantList aValores;
        for (const auto& p : aCampos) {
            aNombres << p.first;
            aMarcas << QStringLiteral("?");
            aValores << p.second;
        }
        oCo.db().run("INSERT INTO BancosAuto (" + aNombres.join(", ") + ") VALUES (" + aMarcas.join(", ") + ")", aValores);
    }

    // The books' bank balance before the statement: an opening entry on 1 January.
    void saldoInicial(double nImporte)
    {
        // A balanced opening entry in journal 1: the bank account is debited and 1290000000
        // credited for the same amount. A failed write fails the test.
        TAsientoContable a;
        a.Init();
        a.cDiario = "1";
        a.dFecha = QDate(2024, 1, 1);
        a.AddApunte("5720000001", "Apertura", "D", nImporte);
        a.AddApunte("1290000000", "Apertura", "H", nImporte);
        ASSERT_TRUE(a.GrabaAsiento());
    }

    qint64 cuenta(const char* cSql, const QVariantList& a = {})
    {
        return oCo.db().scalar(QString::fromLatin1(cSql), a).toLongLong();
    }

    // Texts of every recorded message, in the order shown.
    QStringList textos() const
    {
        QStringList a;
        for (const auto& s : pMsg->aShown)
            a << s.cText;
        return a;
    }

    TTestCompany oCo;
    TRecordingMsgPresenter* pMsg = nullptr;

private:
    TScopedRecordingPresenter m_oRec;
};
