// The sample company's registers agree with its books: its informative
// returns are written at the first try, its bills are what its parties
// still owe or are owed, its asset register is what its asset accounts
// hold, and its April statement is one a strict Norma 43 reader takes and
// its collection rule credits to the customer who paid.
#include "banks/core/EjemploBancos.h"
#include "banks/core/LectorBancos.h"
#include "banks/core/TBancosImportador.h"
#include "journal/TAsientoContable.h"
#include "muestra/TEmpresaPrueba.h"
#include "platform/ui/VlmMsg.h"
#include "services/Importes.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"
#include "taxes/core/AeatInformativas.h"
#include "tests/support/TTestCompany.h"
#include "tests/taxes/RegistrosAeat.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TTestCompany::TOptions soloMaestra()
{
    TTestCompany::TOptions o;
    o.lOpen = false;
    return o;
}

// The sample of year nAnio built and opened in the data folder of oCo.
::testing::AssertionResult abreMuestra(const TTestCompany& oCo, int nAnio)
{
    if (!oCo.isValid())
        return ::testing::AssertionFailure() << oCo.error().toStdString();
    QString cError;
    if (!TEmpresaPrueba::Crea(nAnio, &cError))
        return ::testing::AssertionFailure() << cError.toStdString();
    if (!OSRV->AbrirEmpresa(TEmpresaPrueba::Fichero(), false))
        return ::testing::AssertionFailure() << "no se abre la empresa de prueba";
    return ::testing::AssertionSuccess();
}

QByteArray lee(const QString& cFichero)
{
    QFile f(cFichero);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

qint64 centimos(TMyDataSource& db, const QString& cSql, const QVariantList& a = {})
{
    return db.scalar(cSql, a).toLongLong();
}

// ------------------------------------------------------- a strict Norma 43 reader

// The AEB booklet's records of an account statement ("Información
// normalizada de cuenta corriente"), 80 characters each: what a reader that
// refuses anything outside them finds wrong, one text per fault (empty:
// none). Information mode 3 asks reference 1 to be twelve digits.
QStringList faltasNorma43(const QByteArray& aFichero)
{
    QStringList a;
    const QList<QByteArray> aLineas = aFichero.split('\n');
    int nModo = 0, nRegistros = 0, nMovimientos = 0, nCuentas = 0;
    qint64 nSaldo = 0, nDebe = 0, nHaber = 0;
    int nNumDebe = 0, nNumHaber = 0;
    bool lFin = false;
    const QRegularExpression reFecha(QStringLiteral("^\\d{2}(0[1-9]|1[0-2])(0[1-9]|[12]\\d|3[01])$"));
    auto digitos = [](const QByteArray& c) { return !c.isEmpty() && std::all_of(c.begin(), c.end(), [](char x) { return x >= '0' && x <= '9'; }); };
    for (int i = 0; i < aLineas.size(); ++i) {
        QByteArray r = aLineas.at(i);
        if (r.isEmpty() && i == aLineas.size() - 1)
            break;
        const QString cDonde = QStringLiteral("registro ") + QString::number(i + 1) + QStringLiteral(": ");
        if (!r.endsWith('\r')) {
            a << cDonde + QStringLiteral("no termina en CR LF");
            continue;
        }
        r.chop(1);
        if (r.size() != 80) {
            a << cDonde + QStringLiteral("longitud ") + QString::number(r.size());
            continue;
        }
        if (lFin) {
            a << cDonde + QStringLiteral("tras el registro de fin de fichero");
            continue;
        }
        ++nRegistros;
        auto campo = [&](int nDesde, int nHasta) { return r.mid(nDesde - 1, nHasta - nDesde + 1); };
        auto numerico = [&](int nDesde, int nHasta, const char* cQue) {
            if (!digitos(campo(nDesde, nHasta)))
                a << cDonde + QString::fromLatin1(cQue) + QStringLiteral(" no numérico");
        };
        auto fecha = [&](int nDesde, const char* cQue) {
            if (!reFecha.match(QString::fromLatin1(campo(nDesde, nDesde + 5))).hasMatch())
                a << cDonde + QString::fromLatin1(cQue) + QStringLiteral(" no es una fecha AAMMDD");
        };
        auto signo = [&](int nPos, const char* cQue) {
            if (r.at(nPos - 1) != '1' && r.at(nPos - 1) != '2')
                a << cDonde + QString::fromLatin1(cQue) + QStringLiteral(" ha de ser 1 o 2");
        };
        const QByteArray cTipo = campo(1, 2);
        if (cTipo == "11") {
            numerico(3, 6, "entidad");
            numerico(7, 10, "oficina");
            numerico(11, 20, "cuenta");
            fecha(21, "fecha inicial");
            fecha(27, "fecha final");
            signo(33, "clave de saldo inicial");
            numerico(34, 47, "saldo inicial");
            numerico(48, 50, "divisa");
            nModo = r.at(50) - '0';
            if (nModo < 1 || nModo > 3)
                a << cDonde + QStringLiteral("modalidad de información ") + QChar::fromLatin1(r.at(50));
            nSaldo = (r.at(32) == '1' ? -1 : 1) * campo(34, 47).toLongLong();
            nDebe = nHaber = nNumDebe = nNumHaber = 0;
            ++nCuentas;
        } else if (cTipo == "22") {
            if (campo(3, 6) != "    ")
                a << cDonde + QStringLiteral("posiciones 3-6 no están en blanco");
            numerico(7, 10, "oficina de origen");
            fecha(11, "fecha de operación");
            fecha(17, "fecha valor");
            numerico(23, 24, "concepto común");
            numerico(25, 27, "concepto propio");
            signo(28, "clave debe/haber");
            numerico(29, 42, "importe");
            numerico(43, 52, "número de documento");
            if (nModo == 3)
                numerico(53, 64, "referencia 1 (modalidad 3)");
            ((r.at(27) == '1') ? nDebe : nHaber) += campo(29, 42).toLongLong();
            ++((r.at(27) == '1') ? nNumDebe : nNumHaber);
            ++nMovimientos;
        } else if (cTipo == "23") {
            numerico(3, 4, "código de dato");
            const int n = campo(3, 4).toInt();
            if (n < 1 || n > 5)
                a << cDonde + QStringLiteral("código de dato fuera de 01-05");
        } else if (cTipo == "33") {
            numerico(3, 20, "entidad, oficina y cuenta");
            numerico(21, 25, "número de apuntes al debe");
            numerico(26, 39, "total debe");
            numerico(40, 44, "número de apuntes al haber");
            numerico(45, 58, "total haber");
            signo(59, "clave de saldo final");
            numerico(60, 73, "saldo final");
            numerico(74, 76, "divisa");
            if (campo(21, 25).toInt() != nNumDebe || campo(26, 39).toLongLong() != nDebe || campo(40, 44).toInt() != nNumHaber
                || campo(45, 58).toLongLong() != nHaber)
                a << cDonde + QStringLiteral("los totales no son los de sus movimientos");
            const qint64 nFinal = (r.at(58) == '1' ? -1 : 1) * campo(60, 73).toLongLong();
            if (nFinal != nSaldo - nDebe + nHaber)
                a << cDonde + QStringLiteral("el saldo final no es el inicial más sus movimientos");
        } else if (cTipo == "88") {
            if (campo(3, 20) != QByteArray(18, '9'))
                a << cDonde + QStringLiteral("posiciones 3-20 no son nueves");
            if (campo(21, 26).toInt() != nRegistros)
                a << cDonde + QStringLiteral("número de registros ") + QString::fromLatin1(campo(21, 26));
            lFin = true;
        } else if (cTipo != "24") {
            a << cDonde + QStringLiteral("tipo de registro ") + QString::fromLatin1(cTipo);
        }
    }
    if (!lFin)
        a << QStringLiteral("sin registro de fin de fichero");
    if (nCuentas == 0 || nMovimientos == 0)
        a << QStringLiteral("sin cuentas o sin movimientos");
    return a;
}

} // namespace

// The booklet's rules, checked on records written by hand: a statement
// that keeps them passes; each fault the checker knows is named.
TEST(EmpresaPruebaNorma43, ElLectorEstrictoNombraCadaFalta)
{
    const QByteArray c11 = "112100000101234567892404012404302000000001000009783EMPRESA DE PRUEBA SL         ";
    const QByteArray c22 = "22    0001240402240402020152000000000500000000000100240402000100FRA 2024-001    ";
    const QByteArray c33 = "3321000001012345678900000000000000000000000100000000050000200000000150000978    ";
    auto fichero = [](QList<QByteArray> a) {
        a << "88999999999999999999" + QByteArray::number(a.size() + 1).rightJustified(6, '0') + QByteArray(54, ' ');
        return a.join("\r\n") + "\r\n";
    };
    ASSERT_EQ(c11.size(), 80);
    ASSERT_EQ(c22.size(), 80);
    ASSERT_EQ(c33.size(), 80);
    EXPECT_EQ(faltasNorma43(fichero({c11, c22, c33})), QStringList());
    QByteArray cSinRef = c22;
    cSinRef.replace(52, 12, QByteArray(12, ' '));
    EXPECT_EQ(faltasNorma43(fichero({c11, cSinRef, c33})), QStringList{"registro 2: referencia 1 (modalidad 3) no numérico"});
    QByteArray cModo2 = c11;
    cModo2[50] = '2';
    EXPECT_EQ(faltasNorma43(fichero({cModo2, cSinRef, c33})), QStringList());
    QByteArray cMal33 = c33;
    cMal33.replace(44, 14, "00000000000400");
    EXPECT_EQ(faltasNorma43(fichero({c11, c22, cMal33})), QStringList{"registro 3: los totales no son los de sus movimientos"});
    QByteArray cMalSaldo = c33;
    cMalSaldo.replace(59, 14, "00000000100000");
    EXPECT_EQ(faltasNorma43(fichero({c11, c22, cMalSaldo})),
              QStringList{"registro 3: el saldo final no es el inicial más sus movimientos"});
}

// Every party of the sample has its postcode and province, so its 190,
// 347 and 349 of the current year are written in one go, each record of
// the designs' length and every province one of the agency's.
TEST(EmpresaPrueba, SusDeclaracionesInformativasSeEscribenALaPrimera)
{
    TTestCompany oCo(soloMaestra());
    const int nAnio = QDate::currentDate().year();
    ASSERT_TRUE(abreMuestra(oCo, nAnio));
    TMyDataSource& db = *OSRV->GetDSEmpresa();
    EXPECT_EQ(db.scalar("SELECT group_concat(Nombre, '; ') FROM Terceros WHERE trim(coalesce(CodPostal, '')) = '' "
                        "OR trim(coalesce(Provincia, '')) = ''").toString(),
              QString());

    QTemporaryDir oDir;
    TScopedRecordingPresenter oRec;
    const QString c190 = oDir.filePath("B.190"), c347 = oDir.filePath("B.347"), c349 = oDir.filePath("B.349");
    ASSERT_TRUE(Aeat190Fichero(nAnio, "T", c190));
    ASSERT_TRUE(Aeat347Fichero(nAnio, "T", c347));
    ASSERT_TRUE(Aeat349Fichero(nAnio, "1T", 1, c349));
    for (const auto& o : oRec->aShown)
        EXPECT_FALSE(o.cText.contains("No consta") || o.cText.contains("provincia")) << o.cText.toStdString();

    using namespace registrosaeat;
    const struct {
        QString cFichero;
        const char* cTipo;
        const char* cProvincia;
    } aFicheros[] = {{c190, "190_2", "Provincia"}, {c347, "347_2", "CodigoProvincia"}, {c349, "349_2", nullptr}};
    for (const auto& f : aFicheros) {
        SCOPED_TRACE(f.cTipo);
        const QList<QByteArray> a = Registros(lee(f.cFichero));
        ASSERT_GE(a.size(), 2);
        EXPECT_EQ(a.first().at(0), '1');
        for (int i = 1; i < a.size(); ++i) {
            EXPECT_EQ(Campo(a.at(i), f.cTipo, "Tipo"), "2");
            if (!f.cProvincia || (QByteArray(f.cTipo) == "347_2" && Campo(a.at(i), f.cTipo, "CodigoPais").trimmed() != ""))
                continue;
            const int n = Campo(a.at(i), f.cTipo, f.cProvincia).toInt();
            EXPECT_TRUE(n >= 1 && n <= 52) << a.at(i).left(120).toStdString();
        }
    }
}

// What a party still owes or is owed is its bills not yet settled: for
// every party account, the pending bills (the portfolio's "pendiente":
// neither reconciled nor paid) equal its balance and that of its
// portfolio accounts (a bill in a remittance or returned sits there).
TEST(EmpresaPrueba, LosEfectosPendientesSonElSaldoDeCadaTercero)
{
    TTestCompany oCo(soloMaestra());
    ASSERT_TRUE(abreMuestra(oCo, 2024));
    TMyDataSource& db = *OSRV->GetDSEmpresa();
    TScopedRecordingPresenter oRec;
    const QList<QVariantList> aCuentas = db.queryArray(
        "SELECT DISTINCT Cuenta FROM Apuntes WHERE (substr(Cuenta, 1, 2) IN ('43', '44', '40', '41')) "
        "AND substr(Cuenta, 3, 2) = '00' AND Cuenta IN (SELECT CuentaCliente FROM Terceros UNION SELECT CuentaProveedor FROM Terceros)");
    ASSERT_GT(aCuentas.size(), 15);
    int nConEfectos = 0;
    for (const QVariantList& r : aCuentas) {
        const QString c = r.at(0).toString();
        const bool lCobro = c.startsWith("43") || c.startsWith("44");
        const qint64 nPendiente = centimos(
            db, "SELECT coalesce(sum(CAST(round(Importe * 100) AS INTEGER)), 0) FROM Apuntes WHERE Cuenta = ? AND Tipo = ? "
                "AND Punteo = 0 AND FecPago IS NULL",
            {c, lCobro ? "D" : "H"});
        // The account and its portfolio accounts (same first two digits and
        // last six), in the company year, the opening included.
        const qint64 nSaldo = (lCobro ? 1 : -1)
            * centimos(db, "SELECT coalesce(sum(CAST(round(Debe * 100) AS INTEGER) - CAST(round(Haber * 100) AS INTEGER)), 0) "
                           "FROM Saldos WHERE Periodo = 2024 AND substr(Cuenta, 1, 2) = ? AND substr(Cuenta, 5) = ?",
                       {c.left(2), c.mid(4)});
        EXPECT_EQ(nPendiente, nSaldo) << c.toStdString();
        if (centimos(db, "SELECT count(*) FROM Apuntes WHERE Cuenta = ? AND FPagoID IS NOT NULL", {c}) > 0)
            ++nConEfectos;
    }
    EXPECT_GT(nConEfectos, 15);
    // The purchases the ledger of 4000000001 shows paid by bank are paid
    // bills, with the date the bank paid them.
    EXPECT_EQ(db.scalar("SELECT group_concat(F.NumDoc || ' ' || A.EstadoID || ' ' || A.FecPago, ', ') FROM Apuntes A "
                        "JOIN Facturas F ON F.Asiento = A.Asiento WHERE A.Cuenta = '4000000001' AND A.FPagoID IS NOT NULL "
                        "AND A.Fecha >= '2024-01-01' ORDER BY A.Fecha").toString(),
              "PI-0012 7 2024-01-22, PI-0031 7 2024-03-22");
    EXPECT_TRUE(oRec->aShown.isEmpty());
}

// The asset register is in the books: the purchases on the cost accounts
// (2xx) of the assets in service, the year's depreciation on the types'
// expense (68x) and accumulated (28x) accounts, the disposed asset gone.
TEST(EmpresaPrueba, SusCuentasDeActivosSonSuRegistro)
{
    TTestCompany oCo(soloMaestra());
    ASSERT_TRUE(abreMuestra(oCo, 2024));
    TMyDataSource& db = *OSRV->GetDSEmpresa();
    TScopedRecordingPresenter oRec;
    auto saldo = [&](const QString& cDonde, const QVariantList& a = {}) {
        return centimos(db, "SELECT coalesce(sum(CAST(round(Debe * 100) AS INTEGER) - CAST(round(Haber * 100) AS INTEGER)), 0) "
                            "FROM Saldos WHERE Periodo = 2024 AND Diario <> 'C' AND " + cDonde, a);
    };
    // By type: its cost account, its accumulated account, its expense account.
    const QList<QVariantList> aTipos = db.queryArray(
        "SELECT DISTINCT T.CuentaAcum FROM Activos A JOIN ActivosTipo T ON T.ActivoID = A.Tipo ORDER BY 1");
    ASSERT_GE(aTipos.size(), 6);
    qint64 nCosteTotal = 0, nAmortTotal = 0;
    for (const QVariantList& r : aTipos) {
        const QString cAcum = r.at(0).toString();
        const QString cCoste = "2" + cAcum.mid(2, 2) + "0000000";
        SCOPED_TRACE(cAcum.toStdString());
        const qint64 nCoste = centimos(db, "SELECT coalesce(sum(CAST(round(A.ValorCompra * 100) AS INTEGER)), 0) FROM Activos A "
                                           "JOIN ActivosTipo T ON T.ActivoID = A.Tipo WHERE T.CuentaAcum = ? AND A.FechaBaja IS NULL",
                                       {cAcum});
        const qint64 nAmort = centimos(db, "SELECT coalesce(sum(CAST(round(D.Importe * 100) AS INTEGER)), 0) FROM ActivosApuntes D "
                                           "JOIN Activos A ON A.ID = D.Activo JOIN ActivosTipo T ON T.ActivoID = A.Tipo "
                                           "WHERE T.CuentaAcum = ? AND D.Asiento > 0",
                                       {cAcum});
        EXPECT_GT(nAmort, 0);
        EXPECT_EQ(saldo("Cuenta = ?", {cCoste}), nCoste);
        EXPECT_EQ(saldo("Cuenta = ?", {cAcum}), -nAmort);
        nCosteTotal += nCoste;
        nAmortTotal += nAmort;
    }
    // Every quota of the year posted, and no other: the expense is the
    // register's, the disposed asset's cost a loss.
    EXPECT_EQ(centimos(db, "SELECT count(*) FROM ActivosApuntes WHERE Periodo = 2024 AND coalesce(Asiento, 0) = 0"), 0);
    EXPECT_EQ(saldo("Cuenta IN ('6800000000', '6810000000') AND Diario <> 'R'"), nAmortTotal);
    EXPECT_EQ(saldo("(Cuenta LIKE '2%') AND Diario <> 'R'"), nCosteTotal - nAmortTotal);
    EXPECT_EQ(saldo("Cuenta = '6710000000'"),
              centimos(db, "SELECT CAST(round(sum(ValorCompra) * 100) AS INTEGER) FROM Activos WHERE FechaBaja IS NOT NULL"));
    // The asset book the page prints is what the accounts hold.
    const auto oLibro = OSRV->ListadoActivos();
    qint64 nLibroCoste = 0, nLibroAmort = 0;
    for (int i = 0; i < oLibro->rowCount(); ++i) {
        nLibroCoste += Importes::Centimos(oLibro->value(i, "ValorCompra").toDouble());
        nLibroAmort += Importes::Centimos(oLibro->value(i, "Amortizado").toDouble());
    }
    EXPECT_EQ(nLibroCoste, nCosteTotal);
    EXPECT_EQ(nLibroAmort, nAmortTotal);
    EXPECT_TRUE(oRec->aShown.isEmpty());
}

// April's statement: a strict reader of the booklet takes it; its texts
// are April's; the sample's collection rule credits every customer's
// transfer to that customer, the one whose invoice it pays.
TEST(EmpresaPrueba, ElExtractoDeAbrilYSuReglaDeCobros)
{
    TTestCompany oCo(soloMaestra());
    ASSERT_TRUE(abreMuestra(oCo, 2024));
    TMyDataSource& db = *OSRV->GetDSEmpresa();
    const QByteArray aExtracto = lee(oCo.root() + bancos::FicheroExtractoEjemplo());
    ASSERT_FALSE(aExtracto.isEmpty());
    EXPECT_EQ(faltasNorma43(aExtracto), QStringList());
    EXPECT_EQ(aExtracto.mid(50, 1), "3");
    for (const char* c : {"ENERO", "FEBRERO", "DICIEMBRE", "2023-", "2025-"})
        EXPECT_FALSE(aExtracto.contains(c)) << c;
    EXPECT_TRUE(aExtracto.contains("NOMINA ABRIL"));
    EXPECT_TRUE(aExtracto.contains("PERIODO MARZO"));

    double nDebe = 0, nHaber = 0;
    OSRV->GetSaldoCuenta("5720000000", 2024, 12, &nDebe, &nHaber);
    QString cCuenta = "0123456789";
    TScopedRecordingPresenter oRec;
    const auto aFilas = LOADFILEBANCOS(oCo.root() + bancos::FicheroExtractoEjemplo(), cCuenta, nDebe - nHaber, "1", "5720000000");
    ASSERT_FALSE(aFilas.isEmpty()) << cCuenta.toStdString();
    TBancosImportador oImp;
    oImp.Carga(aFilas, "1", "5720000000");
    oImp.BuscaAuto();
    int nCobros = 0;
    for (int i = 0; i < oImp.Filas(); ++i) {
        const TMovBanco m = oImp.Movimiento(i);
        if (m.cEntSal != "E" || m.cCptoComun != "02")
            continue;
        ++nCobros;
        SCOPED_TRACE(m.cRefer2.toStdString());
        EXPECT_EQ(oImp.Auto(i), "COBROS");
        ASSERT_EQ(oImp.Estado(i), 3) << oImp.Movimiento(i).cRefer2.toStdString();
        // The customer of the invoice the transfer names.
        const QString cCliente =
            db.scalar("SELECT CtaSujeto FROM Facturas WHERE Tipo = 'R' AND NumDoc = ?", {m.cRefer2.trimmed()}).toString();
        ASSERT_FALSE(cCliente.isEmpty());
        const TAsientoContable& a = *oImp.Documento(i).oAsiento;
        QStringList aHaber;
        for (int n = 0; n < a.NumLineas(); ++n)
            if (a.Apunte(n).cTipo == "H")
                aHaber << a.Apunte(n).cCuenta;
        EXPECT_EQ(aHaber, QStringList{cCliente});
    }
    EXPECT_EQ(nCobros, 3);
}
