/*
 * Works on the model tables of the open company and of the master database, both reached through
 * OSRV. Versions are matched by the month they start in: inicioVersion turns a version into year ×
 * 100 + month, and VersionParaPeriodo and VersionParaVersion pick the newest version that starts
 * no later than the period asked for. Deleting a model and copying the company's tables into the
 * master each run in one transaction, which is rolled back on a vsql::SqlError.
 * LiquidacionesIvaDelAnio builds, calculates and exports a TAeatModelo for each VAT return of a
 * year, one after another.
 */
#include "taxes/core/ModelosAeat.h"

#include <cmath>

#include <QDir>

#include "platform/sql/SqlDatabase.h"
#include "platform/ui/VlmMsg.h"
#include "services/Importes.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Copies every row of a company table into the same table of the master,
// column by column as the schema names them.
void copiaTabla(TMyDataSource& oEmp, TMyDataSource& oGen, const QString& cTabla)
{
    // Column names come from the company table, so the master table needs every one of them,
    // because the INSERT names them all; each name is quoted as an SQL identifier.
    const QStringList aCols = oEmp.columnsOf(cTabla);
    QStringList aCitadas, aMarcas;
    for (const QString& c : aCols) {
        aCitadas << QLatin1Char('"') + c + QLatin1Char('"');
        aMarcas << QStringLiteral("?");
    }
    const QString cTabla2 = oGen.CheckedTable(cTabla);
    // The master table is emptied first, so rows the company lacks vanish from the master; the
    // caller's transaction makes emptying and refilling one step.
    oGen.run(QStringLiteral("DELETE FROM ") + cTabla2);
    const vsql::Dataset ds = oEmp.query(QStringLiteral("SELECT ") + aCitadas.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
                                        + oEmp.CheckedTable(cTabla));
    vsql::Statement st = oGen.prepare(QStringLiteral("INSERT INTO ") + cTabla2 + QStringLiteral(" (") + aCitadas.join(QStringLiteral(", "))
                                      + QStringLiteral(") VALUES (") + aMarcas.join(QStringLiteral(", ")) + QLatin1Char(')'));
    // One prepared statement serves every row: reset clears the previous run before the row's
    // values are bound in column order. Any vsql::SqlError reaches the caller, which rolls back.
    for (int r = 0; r < ds.rowCount(); ++r) {
        st.reset();
        st.bindAll(ds.row(r));
        st.run();
    }
}

// Year and first month of a version as one comparable number.
int inicioVersion(double nVersion)
{
    // The small addition keeps a binary value just under a whole year in the right year. The
    // quarter is the first decimal: 2024.40 gives 40 hundredths, so quarter 4, month 10 and
    // 202410; 2023.00 has quarter 0 and falls to month 1, giving 202301.
    const int nAnio = int(std::floor(nVersion + 0.0001));
    const int nTrimestre = int(std::lround((nVersion - nAnio) * 100)) / 10;
    return nAnio * 100 + (nTrimestre >= 1 && nTrimestre <= 4 ? (nTrimestre - 1) * 3 + 1 : 1);
}

} // namespace

double VersionParaPeriodo(const QList<double>& aVersiones, int nEjercicio, const QString& cPeriodo)
{
    // "1T" to "4T" map to their quarter's first month ("3T" to 7), "01" to "12" to that month, and
    // "A" or any other text to January; qBound keeps a quarter such as "9T" inside the year.
    const QString c = cPeriodo.trimmed().toUpper();
    int nMes = 1;
    if (c.size() == 2 && c.endsWith(QLatin1Char('T')))
        nMes = (c.left(1).toInt() - 1) * 3 + 1;
    else if (c != QLatin1String("A") && c.toInt() >= 1 && c.toInt() <= 12)
        nMes = c.toInt();
    const int nPedido = nEjercicio * 100 + qBound(1, nMes, 12);
    // 0 marks "nothing chosen yet"; among versions with the same first month, the earlier one in
    // the list stays. Example: versions 2023.00 and 2024.40 for 2024 "3T" (202407): 2024.40 starts
    // at 202410, which is too late, so 2023.00 is returned.
    double nMejor = 0;
    for (double v : aVersiones)
        if (inicioVersion(v) <= nPedido && (nMejor == 0 || inicioVersion(v) > inicioVersion(nMejor)))
            nMejor = v;
    return nMejor;
}

double VersionParaVersion(const QList<double>& aVersiones, double nVersion)
{
    const int nPedido = inicioVersion(nVersion);
    // The start is turned back into a period: a January start becomes month "01" and any other its
    // quarter, so 2024.40 (202410) asks for year 2024, "4T".
    const QString cTrimestre = nPedido % 100 == 1 ? QStringLiteral("01") : QString::number((nPedido % 100 - 1) / 3 + 1) + QLatin1Char('T');
    return VersionParaPeriodo(aVersiones, nPedido / 100, cTrimestre);
}

bool BorraModeloAeat(int nModelo, double nVersion)
{
    TMyDataSource* pCon = OSRV ? OSRV->GetDSEmpresa() : nullptr;
    if (!pCon || !pCon->isOpen())
        return false;
    try {
        pCon->Begin();
        // The fields go first, through the services call given no field list; a failure becomes an
        // SqlError, so the header stays and everything is rolled back.
        if (!OSRV->UpdCamposModeloAeat(nullptr, nModelo, nVersion))
            throw vsql::SqlError(pCon->lastError());
        // Versions are compared at two decimals after a numeric cast, whatever form the column
        // holds them in.
        pCon->run(QStringLiteral("DELETE FROM Modelos WHERE Modelo = ? AND round( CAST( Version AS REAL ), 2 ) = ?"),
                  {QString::number(nModelo), nVersion});
        pCon->Commit();
        return true;
    } catch (const vsql::SqlError& e) {
        pCon->Rollback();
        VLMMSGSTOP(QStringLiteral("Error de grabación:") + kCrLf + kCrLf + e.message());
        return false;
    }
}

bool ModelosAeatComoDefecto(QString* pError)
{
    TMyDataSource* pEmp = OSRV ? OSRV->GetDSEmpresa() : nullptr;
    TMyDataSource* pGen = OSRV ? OSRV->oDSGeneral() : nullptr;
    if (!pEmp || !pGen || !pEmp->isOpen() || !pGen->isOpen()) {
        if (pError)
            *pError = QStringLiteral("No hay empresa abierta");
        return false;
    }
    try {
        pGen->Begin();
        copiaTabla(*pEmp, *pGen, QStringLiteral("Modelos"));
        copiaTabla(*pEmp, *pGen, QStringLiteral("ModelosCampos"));
        pGen->Commit();
        return true;
    } catch (const vsql::SqlError& e) {
        pGen->Rollback();
        if (pError)
            *pError = e.message();
        return false;
    }
}

bool ModeloAeatAnual(int nModelo, double nVersion)
{
    TMyDataSource* pCon = OSRV ? OSRV->GetDSEmpresa() : nullptr;
    if (!pCon || !pCon->isOpen())
        return false;
    try {
        // Any page-0 row whose fixed value, trimmed and upper-cased, is "0A" makes the model
        // annual; a database error reads as not annual.
        return pCon->query(QStringLiteral("SELECT 1 FROM ModelosCampos WHERE Modelo = ? AND round( CAST( Version AS REAL ), 2 ) = ?"
                                          " AND Pagina = 0 AND upper( trim( ValorFijo ) ) = '0A' LIMIT 1"),
                           {QString::number(nModelo), Importes::Redondea(nVersion, 2)})
                   .rowCount()
               > 0;
    } catch (const vsql::SqlError&) {
        return false;
    }
}

bool ModeloAeatDefecto(int nModelo, TModeloDefecto& o, QString* pError, double nVersion)
{
    TMyDataSource* pGen = OSRV ? OSRV->oDSGeneral() : nullptr;
    if (!pGen || !pGen->isOpen())
        return false;
    try {
        // Versions come newest first by numeric value, so row 0 is the newest; it serves when no
        // version is asked for or none serves.
        const vsql::Dataset todas = pGen->query(
            QStringLiteral("SELECT Version, Nombre, OrigenDatos, PreCalc, PostCalc, Exportable FROM Modelos WHERE Modelo = ?"
                           " ORDER BY CAST( Version AS REAL ) DESC"),
            {QString::number(nModelo)});
        if (todas.rowCount() == 0)
            return false;
        QList<double> aVersiones;
        for (int r = 0; r < todas.rowCount(); ++r)
            aVersiones << todas.value(r, 0).toString().toDouble();
        // nSirve is taken from aVersiones, so indexOf finds it; only a version other than the
        // newest needs its own header query.
        const double nSirve = nVersion > 0 ? VersionParaVersion(aVersiones, nVersion) : 0;
        const int nFila = nSirve > 0 ? int(aVersiones.indexOf(nSirve)) : 0;
        vsql::Dataset cab = todas;
        if (nFila > 0)
            cab = pGen->query(
                QStringLiteral("SELECT Version, Nombre, OrigenDatos, PreCalc, PostCalc, Exportable FROM Modelos WHERE Modelo = ?"
                               " AND round( CAST( Version AS REAL ), 2 ) = ?"),
                {QString::number(nModelo), Importes::Redondea(nSirve, 2)});
        // The result is built apart and copied to o only after every query has succeeded, so on
        // failure the caller's value stays as it was.
        TModeloDefecto d;
        d.nVersion = cab.value(0, 0).toString().toDouble();
        d.oModelo.nModelo = nModelo;
        d.oModelo.cNombre = cab.value(0, 1).toString();
        d.oModelo.nOrigenDatos = cab.value(0, 2).toInt();
        d.oModelo.cPreCalc = cab.value(0, 3).toString();
        d.oModelo.cPostCalc = cab.value(0, 4).toString();
        d.lExportable = cab.value(0, 5).toInt() != 0;
        const vsql::Dataset ds = pGen->query(
            QStringLiteral("SELECT Pagina, Orden, Nombre, Casilla, Tipo, Visible, Editable, Obligatorio, ImpOffset, ImpLong, ValorFijo,"
                           " ValoresPosibles, Calculo, CalcOrden FROM ModelosCampos WHERE Modelo = ?"
                           " AND round( CAST( Version AS REAL ), 2 ) = ? ORDER BY Pagina, Orden"),
            {QString::number(nModelo), d.nVersion});
        for (int r = 0; r < ds.rowCount(); ++r) {
            TAeatModelo::TCampo c;
            c.nPagina = ds.value(r, 0).toInt();
            c.nOrden = ds.value(r, 1).toInt();
            c.cNombre = ds.value(r, 2).toString();
            c.nCasilla = ds.value(r, 3).toString().trimmed().toInt();
            c.nTipo = ds.value(r, 4).toInt();
            c.lVisible = ds.value(r, 5).toInt() != 0;
            c.lEditable = ds.value(r, 6).toInt() != 0;
            c.lObligatorio = ds.value(r, 7).toInt() != 0;
            c.nImpOffset = ds.value(r, 8).toInt();
            c.nImpLong = ds.value(r, 9).toInt();
            c.cValorFijo = ds.value(r, 10).toString();
            c.cValoresPosibles = ds.value(r, 11).toString();
            c.cCalculo = ds.value(r, 12).toString();
            c.nCalcOrden = ds.value(r, 13).toInt();
            d.oModelo.aCampos << c;
        }
        o = d;
        return true;
    } catch (const vsql::SqlError& e) {
        if (pError)
            *pError = e.message();
        return false;
    }
}

bool LiquidacionesIvaDelAnio(int nEjercicio, const QString& cCarpeta, QString* pError)
{
    TMyDataSource* pCon = OSRV ? OSRV->GetDSEmpresa() : nullptr;
    if (!pCon || !pCon->isOpen()) {
        if (pError)
            *pError = QStringLiteral("No hay empresa abierta");
        return false;
    }
    auto versiones = [&](int nModelo) {
        QList<double> a;
        const vsql::Dataset ds =
            pCon->query(QStringLiteral("SELECT Version FROM Modelos WHERE Modelo = ? AND Inactivo = 0"), {QString::number(nModelo)});
        for (int r = 0; r < ds.rowCount(); ++r)
            a << ds.value(r, 0).toString().toDouble();
        return a;
    };
    const QList<QPair<int, QString>> aLiquidaciones = {
        {303, QStringLiteral("1T")}, {303, QStringLiteral("2T")}, {303, QStringLiteral("3T")}, {303, QStringLiteral("4T")}, {390, QStringLiteral("A")}};
    for (const auto& l : aLiquidaciones) {
        const QString cNombre = QStringLiteral("Modelo %1 de %2 %3").arg(l.first).arg(nEjercicio).arg(l.second);
        const double nVersion = VersionParaPeriodo(versiones(l.first), nEjercicio, l.second);
        // The model is built before the version is checked; version 0, or a model that reports an
        // error, stops the run with a message naming the return.
        TAeatModelo o(l.first, nVersion);
        if (nVersion <= 0 || o.IsError()) {
            if (pError)
                *pError = cNombre + QStringLiteral(": no hay versión del modelo para el periodo");
            return false;
        }
        // LoadData's result is not checked, so a period with no entries is still calculated and
        // exported.
        o.LoadData(nEjercicio, l.second);
        // With lAsk true, Export asks for confirmation when the history already holds this export,
        // and saves the fields there. A file such as "303_2024_1T.303" goes into cCarpeta, and
        // files written for earlier returns stay when a later one fails.
        if (!o.Calculate() || !o.Export(QDir(cCarpeta).filePath(QStringLiteral("%1_%2_%3.%1").arg(l.first).arg(nEjercicio).arg(l.second)), true)) {
            if (pError)
                *pError = cNombre + QStringLiteral(": no se pudo calcular o guardar");
            return false;
        }
    }
    return true;
}
