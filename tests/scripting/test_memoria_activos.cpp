// The processes shipped with the program compile and run on the sample company.

#include "EmpresaMuestra.h"
#include "platform/ui/VlmMsg.h"
#include "scripting/ProcesosUsuario.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"
#include "tests/support/TTestCompany.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// 1234567.5 as the listing's "@E 999,999,999.99" shows it: "1.234.567,50".
QString importeEs(double n)
{
    QString c = QString::number(std::abs(n), 'f', 2);
    c.replace(QLatin1Char('.'), QLatin1Char(','));
    for (qsizetype i = c.indexOf(QLatin1Char(',')) - 3; i > 0; i -= 3)
        c.insert(i, QLatin1Char('.'));
    return n < 0 ? QLatin1Char('-') + c : c;
}

// A shipped process run as the process page runs it: its console output,
// after checking it ran to its end without a message.
QString corre(const QString& cRel)
{
    QFile f(QStringLiteral(TABULON_SOURCE_DIR "/procesos/") + cRel);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << cRel.toStdString();
    QString cTexto = QString::fromUtf8(f.readAll());
    QObject oDueno;
    QString cSalida;
    TConsolaScript::SetTarget(&oDueno, [&](const QString& c) { cSalida += c; }, [&] { cSalida.clear(); });
    TScopedRecordingPresenter oRec;
    TEjecucionProceso oRun;
    bool lEnvuelto = true;
    EXPECT_EQ(oRun.Ejecuta(cTexto, false, &lEnvuelto), TEjecucionProceso::Terminado) << oRun.oScript.cError.toStdString();
    TConsolaScript::Flush();
    TConsolaScript::SetTarget(nullptr, nullptr, nullptr);
    EXPECT_FALSE(lEnvuelto);
    EXPECT_TRUE(oRec->aShown.isEmpty());
    return cSalida;
}

// The amount at the end of the line that begins with cInicio.
QString importeDe(const QStringList& aLineas, const QString& cInicio)
{
    for (const QString& c : aLineas)
        if (c.startsWith(cInicio)) {
            QString t = c.trimmed();
            t = t.left(t.lastIndexOf(QLatin1Char('[')) > 0 ? t.lastIndexOf(QLatin1Char('[')) : t.size()).trimmed();
            return t.mid(t.lastIndexOf(QLatin1Char(' ')) + 1);
        }
    return QStringLiteral("(no hay línea \"") + cInicio + QStringLiteral("\")");
}

}  // namespace

TEST(ProcesosInstalados, MemoriaActivosRunsOnTheSampleCompany)
{
    EmpresaDePrueba oEmp;
    ASSERT_TRUE(oEmp.lAbierta);
    TMyDataSource& db = *OSRV->GetDSEmpresa();
    const QString cSalida = corre(QStringLiteral("Informes/MemoriaActivos.prg"));
    const QStringList aLineas = cSalida.split(QStringLiteral("\r\n"));
    ASSERT_GT(aLineas.size(), 10) << cSalida.toStdString();
    EXPECT_EQ(aLineas.value(0).toStdString(), "MEMORIA - MOVIMIENTOS DEL INMOVILIZADO. EJERCICIO 2024");
    EXPECT_TRUE(aLineas.value(1).startsWith(OSRV->RazonSocial()));
    // It prints at the process print's narrow width.
    for (const QString& c : aLineas)
        EXPECT_LE(c.size(), 100) << c.toStdString();
    // The tangible assets' closing balance is the books' own: every line of
    // group 21 in the year but the closing entry.
    const double nFinal = db.scalar("SELECT round(sum(CASE Tipo WHEN 'D' THEN Importe ELSE -Importe END), 2) FROM Apuntes "
                                    "WHERE Cuenta LIKE '21%' AND Fecha BETWEEN '2024-01-01' AND '2024-12-31' AND Diario <> 'C'")
                              .toDouble();
    EXPECT_NE(nFinal, 0.0);
    const auto it = std::find_if(aLineas.begin(), aLineas.end(), [](const QString& c) { return c.startsWith(QStringLiteral("Total 21 ")); });
    ASSERT_NE(it, aLineas.end()) << cSalida.toStdString();
    EXPECT_TRUE(it->trimmed().endsWith(importeEs(nFinal))) << it->toStdString() << " / " << importeEs(nFinal).toStdString();
    // Every asset of the register has its row in the detail.
    const QVariant nActivos = db.scalar("SELECT count(*) FROM Activos");
    EXPECT_GT(nActivos.toInt(), 0);
    const QString cPrimero = db.scalar("SELECT Nombre FROM Activos ORDER BY Id LIMIT 1").toString();
    EXPECT_TRUE(cSalida.contains(cPrimero)) << cSalida.toStdString();
    EXPECT_TRUE(cSalida.contains(QStringLiteral("Total elementos")));
}

// The annual VAT summary against the year's invoices as the books hold them:
// the output VAT and surcharges of the issued invoices plus the self-charged
// VAT of the received ones, the deductible input VAT (the self-charged VAT
// again, the cash-basis purchase by its payments), their difference, the issued bases, and the
// four quarters adding up to the year.
TEST(ProcesosInstalados, Resumen390RunsOnTheSampleCompany)
{
    EmpresaDePrueba oEmp;
    ASSERT_TRUE(oEmp.lAbierta);
    TMyDataSource& db = *OSRV->GetDSEmpresa();
    const QString cSalida = corre(QStringLiteral("Informes/Resumen390.prg"));
    const QStringList aLineas = cSalida.split(QStringLiteral("\r\n"));
    ASSERT_GT(aLineas.size(), 20) << cSalida.toStdString();
    EXPECT_EQ(aLineas.value(0).toStdString(), "RESUMEN ANUAL DEL IVA (MODELO 390). EJERCICIO 2024");
    EXPECT_TRUE(aLineas.value(1).startsWith(OSRV->RazonSocial()));
    for (const QString& c : aLineas)
        EXPECT_LE(c.size(), 100) << c.toStdString();

    // Each VAT line of the year's invoices, with its type.
    const QString cLineas = QStringLiteral(
        "SELECT F.Tipo, F.CriterioCaja AS Caja, F.Base%1 AS Base, F.Iva%1 AS Iva, F.Rec%1 AS Rec, T.Iva AS Por, T.AutoRep, "
        "T.Deducible FROM Facturas F JOIN TiposIva T ON T.Codigo = F.CodIva%1 WHERE F.Fecha BETWEEN '2024-01-01' AND '2024-12-31'");
    const QString cTodas = QStringLiteral("(") + cLineas.arg(1) + QStringLiteral(" UNION ALL ") + cLineas.arg(2)
                           + QStringLiteral(" UNION ALL ") + cLineas.arg(3) + QStringLiteral(")");
    auto suma = [&](const QString& cExpr, const QString& cDonde) {
        return db.scalar(QStringLiteral("SELECT round(coalesce(sum(") + cExpr + QStringLiteral("), 0), 2) FROM ") + cTodas
                         + QStringLiteral(" WHERE ") + cDonde)
            .toDouble();
    };
    const double nDevengado = suma(QStringLiteral("Iva + Rec"), QStringLiteral("Tipo = 'R' AND Caja = 0"))
                              + suma(QStringLiteral("round(Base * Por / 100, 2)"), QStringLiteral("Tipo = 'S' AND AutoRep = 1"));
    const double nDeducible =
        suma(QStringLiteral("CASE WHEN AutoRep = 1 THEN round(Base * Por / 100, 2) ELSE Iva END"),
             QStringLiteral("Tipo = 'S' AND Caja = 0 AND Deducible = 1"))
        + db.scalar("SELECT round(sum(C.IvaPago), 2) FROM CriterioCaja C JOIN TiposIva T ON T.Codigo = C.CodIvaID "
                    "WHERE T.Tipo = 1 AND T.Deducible = 1 AND C.FecPago BETWEEN '2024-01-01' AND '2024-12-31'")
              .toDouble();
    const double nVolumen = suma(QStringLiteral("Base"), QStringLiteral("Tipo = 'R' AND Caja = 0"));
    // The sample's books have all of them: sales with surcharge, an
    // intra-community purchase and a cash-basis purchase.
    EXPECT_GT(suma(QStringLiteral("Rec"), QStringLiteral("Tipo = 'R'")), 0.0);
    EXPECT_GT(suma(QStringLiteral("Base"), QStringLiteral("Tipo = 'S' AND AutoRep = 1")), 0.0);
    EXPECT_GT(suma(QStringLiteral("Base"), QStringLiteral("Tipo = 'S' AND Caja = 1")), 0.0);

    EXPECT_EQ(importeDe(aLineas, QStringLiteral("Total cuotas de IVA")).toStdString(), importeEs(nDevengado).toStdString()) << cSalida.toStdString();
    EXPECT_EQ(importeDe(aLineas, QStringLiteral("Total deducciones")).toStdString(), importeEs(nDeducible).toStdString());
    EXPECT_EQ(importeDe(aLineas, QStringLiteral("RESULTADO DEL RÉGIMEN GENERAL")).toStdString(), importeEs(nDevengado - nDeducible).toStdString());
    EXPECT_EQ(importeDe(aLineas, QStringLiteral("Total volumen de operaciones")).toStdString(), importeEs(nVolumen).toStdString());
    const auto it = std::find_if(aLineas.begin(), aLineas.end(), [](const QString& c) { return c.startsWith(QStringLiteral("Total trimestres")); });
    ASSERT_NE(it, aLineas.end());
    const QStringList aTrim = it->split(QLatin1Char(' '), Qt::SkipEmptyParts).mid(2);
    EXPECT_EQ(aTrim.join(QLatin1Char(' ')).toStdString(),
              (QStringList{importeEs(nDevengado), importeEs(nDeducible), importeEs(nDevengado - nDeducible)}).join(QLatin1Char(' ')).toStdString());
    // The 21 % sales carry their box numbers.
    EXPECT_TRUE(std::any_of(aLineas.begin(), aLineas.end(), [](const QString& c) {
        return c.startsWith(QStringLiteral("Régimen ordinario 21,00%")) && c.endsWith(QStringLiteral("[05] [06]"));
    })) << cSalida.toStdString();
}
