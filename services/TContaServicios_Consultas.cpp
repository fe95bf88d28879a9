// Lookups and lists of the books: the small questions forms, documents and
// scripts ask the services object. Each is one short query with its values
// bound; a database failure is reported once and gives the neutral answer.
#include "services/TContaServicios.h"
#include "services/Importes.h"
#include "services/Cuentas.h"
#include "services/LeeRegistro.h"

#include <QRegularExpression>
#include <cmath>

namespace {

// Answers the small lookups of the books: whether a code exists or is in use, one record or value,
// the items of a list, and account balances from Saldos or the journal lines. Nearly every method
// goes through leer, which runs one read on the company connection m_oDSEmpresa and yields a given
// default when there is no connection or a vsql::SqlError is caught, reporting the error through
// ShowError in that case. existe, textos and LeeRegistro shape that read into a yes or no answer,
// a list of texts, or the first row keyed by column name. RecuperaColor and RecuperaNota handle
// their errors themselves.
const QString kCrLf = QStringLiteral("\r\n");

// Runs a read on the company connection: the default without a company, and
// after reporting the database's message when the read fails.
template <class T, class F>
T leer(TContaServicios& oSrv, TMyDataSource* oDs, T uDefecto, F&& fLectura)
{
    // A missing or closed connection returns the default with no report.
    if (!oDs || !oDs->IsConnected())
        return uDefecto;
    try {
        return fLectura(*oDs);
    } catch (const vsql::SqlError&) {
        oSrv.ShowError();
        return uDefecto;
    }
}

bool existe(TContaServicios& oSrv, TMyDataSource* oDs, const QString& cSql, const QVariantList& aArgs)
{
    // The queries select the constant 1 with LIMIT 1, so only a matching row gives a valid value.
    return leer(oSrv, oDs, false, [&](TMyDataSource& ds) { return ds.scalar(cSql, aArgs).isValid(); });
}

QStringList textos(TContaServicios& oSrv, TMyDataSource* oDs, const QString& cSql, const QVariantList& aArgs = {})
{
    return leer(oSrv, oDs, QStringList(), [&](TMyDataSource& ds) {
        QStringList a;
        // Only the first column of each row is kept, as text.
        for (const QVariantList& aRow : ds.queryArray(cSql, aArgs))
            a << aRow.value(0).toString();
        return a;
    });
}


// The leading number of a text, as settings values and model boxes are read.
double valorNumerico(const QString& cTexto)
{
    // Takes an optional sign, then digits and dots, ignoring what follows: " 12.5 %" gives 12.5.
    // If that prefix does not convert, as with "abc", "-" or "1.2.3", the result is 0.0. Commas
    // are not accepted, so callers swap them for dots first.
    const QString c = cTexto.trimmed();
    int i = 0;
    if (i < c.size() && (c.at(i) == QLatin1Char('-') || c.at(i) == QLatin1Char('+')))
        ++i;
    while (i < c.size() && (c.at(i).isDigit() || c.at(i) == QLatin1Char('.')))
        ++i;
    bool lOk = false;
    const double n = c.left(i).toDouble(&lOk);
    return lOk ? n : 0.0;
}

} // namespace

TContaServicios::TRegistro LeeRegistro(TContaServicios& oSrv, TMyDataSource* oDs, const QString& cSql,
                                       const QVariantList& aArgs)
{
    // Only the first row is read; no row gives nullopt, and a failed read gives a default
    // TRegistro.
    return leer(oSrv, oDs, TContaServicios::TRegistro(), [&](TMyDataSource& ds) -> TContaServicios::TRegistro {
        const vsql::Dataset oRs = ds.query(cSql, aArgs);
        if (oRs.rowCount() == 0)
            return std::nullopt;
        TCiHash h;
        // Each column goes into a TCiHash under its column name, so callers read fields by name.
        for (int i = 0; i < oRs.columnCount(); ++i)
            h.insert(oRs.columnName(i), oRs.value(0, i));
        return h;
    });
}

// ---------------------------------------------------------------- existence

bool TContaServicios::ExisteCuenta(const QString& cCuenta)
{
    return existe(*this, m_oDSEmpresa.get(), QStringLiteral("SELECT 1 FROM Cuentas WHERE Codigo = ? LIMIT 1"), {cCuenta});
}

bool TContaServicios::ExisteCuentaAgrupacion(const QString& cCodigo)
{
    return existe(*this, m_oDSEmpresa.get(), QStringLiteral("SELECT 1 FROM CtasAgrup WHERE Codigo = ? LIMIT 1"),
                  {cCodigo});
}

bool TContaServicios::ExisteActivoTipo(const QVariant& uTipo)
{
    return existe(*this, m_oDSEmpresa.get(), QStringLiteral("SELECT 1 FROM ActivosTipo WHERE ActivoID = ? LIMIT 1"),
                  {uTipo});
}

bool TContaServicios::ExisteAsiento(qint64 nAsiento)
{
    return existe(*this, m_oDSEmpresa.get(), QStringLiteral("SELECT 1 FROM Apuntes WHERE Asiento = ? LIMIT 1"),
                  {nAsiento});
}

bool TContaServicios::ExisteTercero(const QVariant& uCifOCodigo)
{
    // A text argument is taken as a tax id compared with the ESP collation, any other type as a
    // code; a code passed as a string is therefore searched among tax ids.
    if (uCifOCodigo.typeId() == QMetaType::QString)
        return existe(*this, m_oDSEmpresa.get(), QStringLiteral("SELECT 1 FROM Terceros WHERE Cif = ? COLLATE ESP LIMIT 1"),
                      {uCifOCodigo});
    return existe(*this, m_oDSEmpresa.get(), QStringLiteral("SELECT 1 FROM Terceros WHERE Codigo = ? LIMIT 1"),
                  {uCifOCodigo});
}

bool TContaServicios::ExisteFacturaEnAsiento(qint64 nAsiento)
{
    return existe(*this, m_oDSEmpresa.get(), QStringLiteral("SELECT 1 FROM Facturas WHERE Asiento = ? LIMIT 1"),
                  {nAsiento});
}

bool TContaServicios::ExisteFacturaConMismoNumero(const QVariant& uSujeto, const QString& cNumDoc,
                                                  const QVariant& uExcluir)
{
    // Only trailing spaces are dropped; leading ones are kept.
    QString cNum = cNumDoc;
    while (cNum.endsWith(QLatin1Char(' ')))
        cNum.chop(1);
    // A valid uExcluir leaves out invoices of that entry; in both forms only invoices dated in the
    // Periodo year count.
    if (uExcluir.isValid())
        return existe(*this, m_oDSEmpresa.get(),
                      QStringLiteral("SELECT 1 FROM Facturas WHERE Sujeto = ? AND NumDoc = ? AND Asiento <> ? "
                                     "AND Year(Fecha) = ? LIMIT 1"),
                      {uSujeto, cNum, uExcluir, Periodo()});
    return existe(*this, m_oDSEmpresa.get(),
                  QStringLiteral("SELECT 1 FROM Facturas WHERE Sujeto = ? AND NumDoc = ? AND Year(Fecha) = ? LIMIT 1"),
                  {uSujeto, cNum, Periodo()});
}

bool TContaServicios::ExisteFacturaConMismaFechaImporte(const QVariant& uSujeto, const QDate& dFecha, double nTotal,
                                                        const QVariant& uExcluir)
{
    // Both sides rounded by the same function, so equal amounts compare equal.
    if (uExcluir.isValid())
        return existe(*this, m_oDSEmpresa.get(),
                      QStringLiteral("SELECT 1 FROM FacturasConTotal WHERE Sujeto = ? AND Fecha = ? "
                                     "AND Round(Total, 2) = Round(?, 2) AND Asiento <> ? LIMIT 1"),
                      {uSujeto, dFecha, Importes::Redondea(nTotal), uExcluir});
    // Same check without the exclusion; unlike the number check, it is not limited to the company
    // year.
    return existe(*this, m_oDSEmpresa.get(),
                  QStringLiteral("SELECT 1 FROM FacturasConTotal WHERE Sujeto = ? AND Fecha = ? "
                                 "AND Round(Total, 2) = Round(?, 2) LIMIT 1"),
                  {uSujeto, dFecha, Importes::Redondea(nTotal)});
}

bool TContaServicios::ExisteTipoIva(const QVariant& uTipo)
{
    return existe(*this, m_oDSEmpresa.get(), QStringLiteral("SELECT 1 FROM TiposIva WHERE Codigo = ? LIMIT 1"), {uTipo});
}

bool TContaServicios::ExisteUsuario(const QVariant& uCodigo)
{
    // COUNT(*) always returns a row, so the count is compared instead of using existe, which would
    // treat every result as existing.
    return leer(*this, m_oDSEmpresa.get(), false, [&](TMyDataSource& ds) {
        return ds.scalar(QStringLiteral("SELECT COUNT(*) FROM Usuarios WHERE Codigo = ?"), {uCodigo}).toLongLong() > 0;
    });
}

bool TContaServicios::HayMovimientosEnCuenta(const QString& cCuenta)
{
    return existe(*this, m_oDSEmpresa.get(), QStringLiteral("SELECT 1 FROM Apuntes WHERE Cuenta = ? LIMIT 1"), {cCuenta});
}

bool TContaServicios::HayFacturasConFPago(const QVariant& uFPago)
{
    return existe(*this, m_oDSEmpresa.get(), QStringLiteral("SELECT 1 FROM Facturas WHERE FPagoID = ? LIMIT 1"), {uFPago});
}

bool TContaServicios::HayFacturasConTipoIva(const QVariant& uTipo)
{
    // A type used in any of an invoice's three VAT slots counts.
    return existe(*this, m_oDSEmpresa.get(),
                  QStringLiteral("SELECT 1 FROM Facturas WHERE CodIva1 = ? OR CodIva2 = ? OR CodIva3 = ? LIMIT 1"),
                  {uTipo, uTipo, uTipo});
}

bool TContaServicios::HayActivosConTipo(const QVariant& uTipo)
{
    return existe(*this, m_oDSEmpresa.get(), QStringLiteral("SELECT 1 FROM Activos WHERE Tipo = ? LIMIT 1"), {uTipo});
}

bool TContaServicios::HayEfectosEnAsiento(qint64 nAsiento)
{
    return existe(*this, m_oDSEmpresa.get(), QStringLiteral("SELECT 1 FROM Efectos WHERE Asiento = ? LIMIT 1"),
                  {nAsiento});
}

bool TContaServicios::TerceroUtilizado(const QVariant& uTercero)
{
    return existe(*this, m_oDSEmpresa.get(), QStringLiteral("SELECT 1 FROM Facturas WHERE Sujeto = ? LIMIT 1"),
                  {uTercero});
}

bool TContaServicios::AsientoConciliado(qint64 nAsiento)
{
    // An entry is reconciled when any of its lines has a nonzero Punteo.
    return existe(*this, m_oDSEmpresa.get(),
                  QStringLiteral("SELECT 1 FROM Apuntes WHERE Asiento = ? AND Punteo <> 0 LIMIT 1"), {nAsiento});
}

bool TContaServicios::EtiquetaUsada(const QString& cEtiqueta)
{
    return existe(*this, m_oDSEmpresa.get(), QStringLiteral("SELECT 1 FROM ApuntesEtiquetas WHERE Etiqueta = ? LIMIT 1"),
                  {cEtiqueta});
}

bool TContaServicios::ActivoUtilizado(const QVariant& uActivo, int nAnio)
{
    // A positive year restricts the search to asset lines of that Periodo; only lines with Asiento
    // above zero count as use.
    if (nAnio > 0)
        return existe(*this, m_oDSEmpresa.get(),
                      QStringLiteral("SELECT 1 FROM ActivosApuntes WHERE Activo = ? AND Asiento > 0 AND Periodo = ? "
                                     "LIMIT 1"),
                      {uActivo, nAnio});
    return existe(*this, m_oDSEmpresa.get(),
                  QStringLiteral("SELECT 1 FROM ActivosApuntes WHERE Activo = ? AND Asiento > 0 LIMIT 1"), {uActivo});
}

bool TContaServicios::HayDatosEnModelo(const QString& cModelo, int nEjercicio, const QString& cPeriodo)
{
    return existe(*this, m_oDSEmpresa.get(),
                  QStringLiteral("SELECT 1 FROM ModelosHistorico WHERE Modelo = ? AND Ejercicio = ? AND Periodo = ? "
                                 "LIMIT 1"),
                  {cModelo, nEjercicio, cPeriodo});
}

// ---------------------------------------------------------------- records and values

TContaServicios::TRegistro TContaServicios::GetTerceroInfo(const QVariant& uClave, int nModo)
{
    // The trimmed key serves the prefix test and the account lookup; the final code lookup binds
    // uClave untrimmed.
    const QString cClave = uClave.toString().trimmed();
    struct TModo {
        int nModo;
        QStringList aGrupos;
        const char* cColumna;
    };
    // Modes 2 to 5 each pair an account column of Terceros with the three-digit groups its
    // accounts start with.
    static const TModo aModos[] = {
        {2, {QStringLiteral("430"), QStringLiteral("440")}, "CuentaCliente"},
        {3, {QStringLiteral("400"), QStringLiteral("410")}, "CuentaProveedor"},
        {4, {QStringLiteral("465")}, "CuentaTrabajador"},
        {5, {QStringLiteral("551")}, "CuentaSocio"},
    };
    for (const TModo& m : aModos) {
        // A mode applies only when it equals nModo and the key starts with one of its groups: mode
        // 2 with 4300001 searches CuentaCliente, while mode 2 with 5720001 falls through to the
        // code search.
        if (m.nModo != nModo || !m.aGrupos.contains(cClave.left(3)))
            continue;
        return LeeRegistro(*this, m_oDSEmpresa.get(),
                            QStringLiteral("SELECT * FROM Terceros WHERE %1 = ? LIMIT 1").arg(QLatin1String(m.cColumna)),
                            {FORMATCUENTA(cClave)});
    }
    return LeeRegistro(*this, m_oDSEmpresa.get(), QStringLiteral("SELECT * FROM Terceros WHERE Codigo = ? LIMIT 1"),
                        {uClave});
}

TContaServicios::TRegistro TContaServicios::GetTerceroInfoPorCuenta(const QString& cCuenta)
{
    // An empty key would match every third party without that role.
    if (cCuenta.trimmed().isEmpty())
        return std::nullopt;
    return LeeRegistro(*this, m_oDSEmpresa.get(),
                        QStringLiteral("SELECT * FROM Terceros WHERE CuentaCliente = ? OR CuentaProveedor = ? "
                                       "OR CuentaTrabajador = ? OR CuentaSocio = ? ORDER BY Codigo LIMIT 1"),
                        {cCuenta, cCuenta, cCuenta, cCuenta});
}

TContaServicios::TRegistro TContaServicios::GetTerceroInfoPorCIF(const QString& cCif)
{
    // A blank tax id gives nullopt without a query; when several third parties share it, the
    // lowest code wins.
    if (cCif.trimmed().isEmpty())
        return std::nullopt;
    return LeeRegistro(*this, m_oDSEmpresa.get(), QStringLiteral("SELECT * FROM Terceros WHERE Cif = ? COLLATE ESP ORDER BY Codigo LIMIT 1"),
                        {cCif.trimmed()});
}

TContaServicios::TRegistro TContaServicios::GetTerceroInfoPorNombre(const QString& cNombre)
{
    // Same blank guard; the trimmed name is compared with the ESP collation and ties go to the
    // lowest code.
    if (cNombre.trimmed().isEmpty())
        return std::nullopt;
    return LeeRegistro(*this, m_oDSEmpresa.get(),
                        QStringLiteral("SELECT * FROM Terceros WHERE Nombre = ? COLLATE ESP ORDER BY Codigo LIMIT 1"),
                        {cNombre.trimmed()});
}

TContaServicios::TRegistro TContaServicios::GetFormaDePagoInfo(const QVariant& uFPago)
{
    return LeeRegistro(*this, m_oDSEmpresa.get(), QStringLiteral("SELECT * FROM FormasDePago WHERE FPagoID = ? LIMIT 1"),
                        {uFPago});
}

TContaServicios::TRegistro TContaServicios::GetBancoInfo(const QVariant& uBanco)
{
    return LeeRegistro(*this, m_oDSEmpresa.get(), QStringLiteral("SELECT * FROM Bancos WHERE Codigo = ? LIMIT 1"), {uBanco});
}

TContaServicios::TRegistro TContaServicios::GetBancoInfoPorCuenta(const QString& cCuenta)
{
    return LeeRegistro(*this, m_oDSEmpresa.get(), QStringLiteral("SELECT * FROM Bancos WHERE CtaConta = ? LIMIT 1"),
                        {cCuenta});
}

TContaServicios::TRegistro TContaServicios::GetIvaInfo(const QVariant& uTipo)
{
    return LeeRegistro(*this, m_oDSEmpresa.get(), QStringLiteral("SELECT * FROM TiposIva WHERE Codigo = ? LIMIT 1"), {uTipo});
}

TContaServicios::TRegistro TContaServicios::BancosAutoInfo(const QString& cAlias)
{
    return LeeRegistro(*this, m_oDSEmpresa.get(), QStringLiteral("SELECT * FROM BancosAuto WHERE Alias = ? LIMIT 1"),
                        {cAlias});
}

bool TContaServicios::GetIvaCuentas(const QVariant& uTipo, QString& cCuentaIva, QString& cCuentaRec, bool& lDeducible,
                                    QString& cCuentaAuto)
{
    const TRegistro o = LeeRegistro(*this, m_oDSEmpresa.get(),
                                     QStringLiteral("SELECT CuentaIva, CuentaRec, Deducible, AutoRep, CuentaIvaAuto "
                                                    "FROM TiposIva WHERE Codigo = ? LIMIT 1"),
                                     {uTipo});
    // When the type is missing or the read fails, false is returned and the outputs are left
    // untouched.
    if (!o)
        return false;
    cCuentaIva = o->value(QStringLiteral("CuentaIva")).toString();
    cCuentaRec = o->value(QStringLiteral("CuentaRec")).toString();
    lDeducible = o->value(QStringLiteral("Deducible")).toInt() != 0;
    // The reverse-charge account is given only when AutoRep is nonzero, otherwise empty.
    cCuentaAuto = o->value(QStringLiteral("AutoRep")).toInt() != 0 ? o->value(QStringLiteral("CuentaIvaAuto")).toString()
                                                                   : QString();
    return true;
}

double TContaServicios::GetExCuotaIva(const TCiHash& oIva, const QString& cPais, double* pRecargo)
{
    const QString cPaisMay = cPais.trimmed().toUpper();
    // The per-country table is used only for Tipo 2 with ClaveHacienda 5 and a country that is
    // neither blank nor ES; otherwise the record's own Iva and Recargo are returned.
    const bool lUe = oIva.value(QStringLiteral("Tipo")).toInt() == 2
                     && oIva.value(QStringLiteral("ClaveHacienda")).toString().trimmed() == QLatin1String("5")
                     && !cPaisMay.isEmpty() && cPaisMay != QLatin1String("ES");
    if (!lUe) {
        if (pRecargo)
            *pRecargo = oIva.value(QStringLiteral("Recargo")).toDouble();
        return oIva.value(QStringLiteral("Iva")).toDouble();
    }
    // One line per country: "FR;20;0" (country, VAT %, surcharge %).
    const QStringList aLineas = oIva.value(QStringLiteral("OnLine")).toString().split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    for (const QString& cLinea : aLineas) {
        // Lines match on the country followed by a semicolon, ignoring case: with cPais "fr",
        // "FR;20;0" matches and gives 20 with a surcharge of 0.
        if (!cLinea.trimmed().startsWith(cPaisMay + QLatin1Char(';'), Qt::CaseInsensitive))
            continue;
        const QStringList aCampos = cLinea.trimmed().split(QLatin1Char(';'));
        if (pRecargo)
            *pRecargo = valorNumerico(aCampos.value(2).replace(QLatin1Char(','), QLatin1Char('.')));
        return valorNumerico(aCampos.value(1).replace(QLatin1Char(','), QLatin1Char('.')));
    }
    if (pRecargo)
        *pRecargo = 0.0;
    // With no line for the country the result and the surcharge are 0.0, and cErrorMsg names the
    // country and the record's code.
    cErrorMsg = QStringLiteral("No se encontró la cuota de Iva para el país: ") + cPais
                + QStringLiteral(" en el registro de IVA de ID: ") + oIva.value(QStringLiteral("Codigo")).toString();
    return 0.0;
}

bool TContaServicios::GetCuentaInfo(QString& cCodigo, QString& cNombre, double& nDebe, double& nHaber)
{
    QList<QVariantList> aRows;
    // A code, when given, wins over a name; with both blank nothing is read and false is returned.
    if (!cCodigo.trimmed().isEmpty()) {
        // The other output is cleared before the search, so it stays empty when the search fails.
        cNombre.clear();
        aRows = leer(*this, m_oDSEmpresa.get(), QList<QVariantList>(), [&](TMyDataSource& ds) {
            // LIMIT 2 is enough to tell one match from many: a prefix matching two accounts is
            // ambiguous and gives false.
            return ds.queryArray(QStringLiteral("SELECT Codigo, Nombre FROM Cuentas WHERE Codigo LIKE ?% LIMIT 2"),
                                 {cCodigo.trimmed()});
        });
    } else if (!cNombre.trimmed().isEmpty()) {
        cCodigo.clear();
        aRows = leer(*this, m_oDSEmpresa.get(), QList<QVariantList>(), [&](TMyDataSource& ds) {
            return ds.queryArray(QStringLiteral("SELECT Codigo, Nombre FROM Cuentas WHERE Nombre LIKE ?% LIMIT 2"),
                                 {cNombre.trimmed()});
        });
    }
    if (aRows.size() != 1)
        return false;
    cCodigo = aRows.first().value(0).toString();
    cNombre = aRows.first().value(1).toString();
    // Debit and credit are the company year's totals through December.
    GetSaldoCuenta(cCodigo, Periodo(), 12, &nDebe, &nHaber);
    return true;
}

QStringList TContaServicios::GetCuentasConNombre(const QString& cNombre)
{
    return textos(*this, m_oDSEmpresa.get(), QStringLiteral("SELECT Codigo FROM Cuentas WHERE Nombre = ? ORDER BY Codigo"),
                  {cNombre});
}

QString TContaServicios::NombreCuentaAgrupacion(const QString& cCodigo)
{
    // A missing code gives an empty string, as value(0) of an empty list does.
    return textos(*this, m_oDSEmpresa.get(), QStringLiteral("SELECT Nombre FROM CtasAgrup WHERE Codigo = ? LIMIT 1"),
                  {cCodigo})
        .value(0);
}

QString TContaServicios::GetDiarioTipo(const QString& cDiario)
{
    return textos(*this, m_oDSEmpresa.get(), QStringLiteral("SELECT Nombre FROM Diarios WHERE Codigo = ? LIMIT 1"),
                  {cDiario})
        .value(0);
}

QStringList TContaServicios::GetEtiquetas()
{
    return textos(*this, m_oDSEmpresa.get(), QStringLiteral("SELECT Nombre FROM Etiquetas ORDER BY Nombre"));
}

QString TContaServicios::GetNumDocDeAsiento(qint64 nAsiento)
{
    return textos(*this, m_oDSEmpresa.get(), QStringLiteral("SELECT NumDoc FROM Facturas WHERE Asiento = ? LIMIT 1"),
                  {nAsiento})
        .value(0);
}

qint64 TContaServicios::GetUltimoAsiento()
{
    return leer(*this, m_oDSEmpresa.get(), qint64(0), [&](TMyDataSource& ds) {
        // The highest entry number among lines of the current user, or 0 when there is none or the
        // read fails.
        return ds.scalar(QStringLiteral("SELECT Asiento FROM Apuntes WHERE Username = ? ORDER BY Asiento DESC LIMIT 1"),
                         {cUserName})
            .toLongLong();
    });
}

double TContaServicios::UltimaLiquidacionIva(int nEjercicio)
{
    return leer(*this, m_oDSEmpresa.get(), 0.0, [&](TMyDataSource& ds) {
        // The stored value is text; its leading number is parsed, and a missing row reads as 0.
        return valorNumerico(ds.scalar(QStringLiteral("SELECT Valor FROM ModelosHistorico WHERE Modelo = '303' "
                                                      "AND Casilla = '71' AND Ejercicio = ? AND Periodo IN ('4T', '12') "
                                                      "LIMIT 1"),
                                       {nEjercicio})
                                 .toString());
    });
}

int TContaServicios::RecuperaColor(qint64 nAsiento)
{
    TMyDataSource* oDs = m_oDSEmpresa.get();
    if (!oDs || !oDs->IsConnected())
        return 0;
    try {
        // The colour of the entry's first line by ID; 0 when the entry has no lines.
        return oDs->scalar(QStringLiteral("SELECT Color FROM Apuntes WHERE Asiento = ? ORDER BY ID LIMIT 1"), {nAsiento})
            .toInt();
    } catch (const vsql::SqlError&) {
        oDs->ClearErrors();  // a colour is cosmetic: no report
        return 0;
    }
}

TCiHash TContaServicios::RecuperaNota(qint64 nAsiento)
{
    // Defaults are filled first, so the hash always has all five keys, even with no connection, no
    // note or a failed read.
    TCiHash h;
    h.insert(QStringLiteral("AsientoID"), nAsiento);
    for (const char* c : {"Nota", "Url1", "Url2", "Url3"})
        h.insert(QLatin1String(c), QString());
    TMyDataSource* oDs = m_oDSEmpresa.get();
    if (!oDs || !oDs->IsConnected())
        return h;
    try {
        const QVariantList aRow = oDs->queryRow(
            QStringLiteral("SELECT AsientoID, Nota, Url1, Url2, Url3 FROM Notas WHERE AsientoID = ? LIMIT 1"), {nAsiento});
        if (!aRow.isEmpty()) {
            h.insert(QStringLiteral("AsientoID"), aRow.value(0));
            h.insert(QStringLiteral("Nota"), aRow.value(1).toString());
            h.insert(QStringLiteral("Url1"), aRow.value(2).toString());
            h.insert(QStringLiteral("Url2"), aRow.value(3).toString());
            h.insert(QStringLiteral("Url3"), aRow.value(4).toString());
        }
    } catch (const vsql::SqlError&) {
        ShowError(QStringLiteral("Recuperación de nota del apunte"));
    }
    return h;
}

vsql::Dataset TContaServicios::ApuntesConNotas()
{
    return leer(*this, m_oDSEmpresa.get(), vsql::Dataset(), [&](TMyDataSource& ds) {
        return ds.query(QStringLiteral("SELECT DISTINCT A.Diario, A.Fecha, N.Nota FROM Notas AS N "
                                       "INNER JOIN Apuntes AS A ON N.AsientoId = A.Asiento ORDER BY A.Fecha DESC"));
    });
}

TContaServicios::TRegistro TContaServicios::GetFacturaAbono(const QString& cNumDoc, const QVariant& uSujeto,
                                                            const QDate& dFecha)
{
    // A blank document number, an empty or "0" third party, or an invalid date gives nullopt
    // without a query.
    if (cNumDoc.trimmed().isEmpty() || !uSujeto.isValid() || uSujeto.toString().trimmed().isEmpty()
        || uSujeto.toString() == QLatin1String("0") || !dFecha.isValid())
        return std::nullopt;
    // The latest invoice of that number and third party up to the date.
    return LeeRegistro(*this, m_oDSEmpresa.get(),
                        QStringLiteral("SELECT Fecha, NumDoc, Sujeto, Round(Base1 + Base2 + Base3, 2) AS Base, "
                                       "Round(Iva1 + Iva2 + Iva3, 2) AS Iva, Round(Rec1 + Rec2 + Rec3, 2) AS Rec, Total "
                                       "FROM FacturasConTotal WHERE NumDoc = ? AND Sujeto = ? AND Fecha <= ? "
                                       "ORDER BY Fecha DESC LIMIT 1"),
                        {cNumDoc, uSujeto, dFecha});
}

// ---------------------------------------------------------------- balances

namespace {

int anioDe(int nAnio, int nPeriodo)
{
    // 0 means the company period and -1 the year before, so with Periodo 2024, -1 gives 2023;
    // other values are used as given.
    if (nAnio == 0)
        return nPeriodo;
    if (nAnio == -1)
        return nPeriodo - 1;
    return nAnio;
}

} // namespace

double TContaServicios::GetSaldoCuenta(const QString& cCuenta, int nAnio, int nMes, double* pDebe, double* pHaber)
{
    const int nYear = anioDe(nAnio, Periodo());
    const QVariantList aRow = leer(*this, m_oDSEmpresa.get(), QVariantList(), [&](TMyDataSource& ds) {
        return ds.queryRow(QStringLiteral("SELECT sum(Debe) AS Debe, sum(Haber) AS Haber FROM Saldos "
                                          "WHERE Cuenta = ? AND Periodo = ? AND Mes <= ? GROUP BY Cuenta, Periodo LIMIT 1"),
                           {cCuenta, nYear, nMes});
    });
    // No row leaves aRow empty, so both sums read as 0.0. The result is debit minus credit: 150.25
    // and 100.00 give 50.25.
    const double nD = Importes::Redondea(aRow.value(0).toDouble());
    const double nH = Importes::Redondea(aRow.value(1).toDouble());
    if (pDebe)
        *pDebe = nD;
    if (pHaber)
        *pHaber = nH;
    return Importes::Redondea(nD - nH);
}

QVariant TContaServicios::GetMovCuenta(const QString& cPrefijo, int nAnio, int nMes, const QStringList& aDiarios,
                                       bool lPar)
{
    const int nYear = anioDe(nAnio, Periodo());
    QString cSql = QStringLiteral("SELECT COALESCE(sum(Debe), 0) AS Debe, COALESCE(sum(Haber), 0) AS Haber FROM Saldos "
                                  "WHERE Periodo = ? AND Mes <= ? AND Cuenta LIKE ?%");
    QVariantList aArgs = {nYear, nMes, cPrefijo};
    // A first element "NOT", in any case, turns the rest into journals to exclude: {"NOT", "r",
    // "c"} binds R and C to NOT IN, while {"a"} binds A to IN.
    const bool lNot = !aDiarios.isEmpty() && aDiarios.first().compare(QLatin1String("NOT"), Qt::CaseInsensitive) == 0;
    QVariantList aCodigos;
    for (int i = lNot ? 1 : 0; i < aDiarios.size(); ++i)
        aCodigos << aDiarios.at(i).toUpper();
    // Journal codes are bound, one value each. Leaving out no journal is no
    // filter at all; listing none matches nothing.
    if (!lNot) {
        cSql += QStringLiteral(" AND Diario IN (?)");
        aArgs << QVariant(aCodigos);
    } else if (!aCodigos.isEmpty()) {
        cSql += QStringLiteral(" AND Diario NOT IN (?)");
        aArgs << QVariant(aCodigos);
    }
    const QVariantList aRow =
        leer(*this, m_oDSEmpresa.get(), QVariantList(), [&](TMyDataSource& ds) { return ds.queryRow(cSql, aArgs); });
    const double nD = Importes::Redondea(aRow.value(0).toDouble());
    const double nH = Importes::Redondea(aRow.value(1).toDouble());
    // lPar returns debit and credit as a two-item list; otherwise their rounded difference.
    if (lPar)
        return QVariantList{nD, nH};
    return Importes::Redondea(nD - nH);
}

double TContaServicios::GetSaldoAnteriorCuenta(const QString& cCuenta, const QDate& dFecha)
{
    // Sums journal lines, not Saldos, from 1 January of the date's year to the day before, so 15
    // March covers 1 January to 14 March. On 1 January there is nothing before, so 0.0 is returned
    // without a query.
    if (!dFecha.isValid() || (dFecha.month() == 1 && dFecha.day() == 1))
        return 0.0;
    return leer(*this, m_oDSEmpresa.get(), 0.0, [&](TMyDataSource& ds) {
        return Importes::Redondea(ds.scalar(QStringLiteral("SELECT SUM(CASE WHEN Tipo = 'D' THEN Importe ELSE - Importe END) "
                                                 "AS Importe FROM Apuntes WHERE Cuenta = ? AND (Fecha BETWEEN ? AND ?)"),
                                  {cCuenta, QDate(dFecha.year(), 1, 1), dFecha.addDays(-1)})
                            .toDouble());
    });
}

std::optional<QPair<QList<double>, QList<double>>> TContaServicios::GetSaldosCuenta(const QString& cPrefijo, bool lRegul,
                                                                                    int nAnio)
{
    const int nYear = nAnio == 0 ? Periodo() : nAnio;
    // Rows come per account, year and month; with lRegul false the regularisation journal is left
    // out.
    const QString cSql = QStringLiteral("SELECT Periodo, Mes, SUM(Debe - Haber) FROM Saldos WHERE (Periodo BETWEEN ? AND ?) "
                                        "AND (Mes BETWEEN 1 AND 12) %1AND Cuenta LIKE ?% GROUP BY Cuenta, Periodo, Mes")
                             .arg(lRegul ? QString() : QStringLiteral("AND Diario <> 'R' "));
    const QList<QVariantList> aRows = leer(*this, m_oDSEmpresa.get(), QList<QVariantList>(), [&](TMyDataSource& ds) {
        return ds.queryArray(cSql, {nYear - 1, nYear, cPrefijo});
    });
    // No rows at all, or a failed read, gives nullopt.
    if (aRows.isEmpty())
        return std::nullopt;
    QList<double> aAnio(12, 0.0), aAnterior(12, 0.0);
    for (const QVariantList& r : aRows) {
        const int nMes = r.value(1).toInt();
        if (nMes < 1 || nMes > 12)
            continue;
        // Rows of nYear go into the first list and the year before into the second, indexed by
        // month minus one; accounts sharing the prefix add into the same month.
        QList<double>& a = r.value(0).toInt() == nYear ? aAnio : aAnterior;
        a[nMes - 1] = Importes::Redondea(a[nMes - 1] + r.value(2).toDouble());
    }
    return qMakePair(aAnio, aAnterior);
}

bool TContaServicios::ValidaCartera(QString& cMsg)
{
    cMsg.clear();
    // Each setting adds a line: one message when it is blank, another with the code appended when
    // no account has that code.
    const auto cuenta = [&](const char* cColumna, const QString& cFalta, const QString& cNoExiste) {
        const QString c = configText(cColumna).trimmed();
        if (c.isEmpty())
            cMsg += cFalta + kCrLf;
        else if (!ExisteCuenta(c))
            cMsg += cNoExiste + QLatin1Char(' ') + c + kCrLf;
    };
    cuenta("CtaIngExtDevEfe",
           QStringLiteral("No esta definida la cuenta contable para Ingresos extraordinarios por devolución de efectos"),
           QStringLiteral("No se encontró la cuenta contable para Ingresos extraordinarios por devolución de efectos"));
    cuenta("CtaIntDtoEfe", QStringLiteral("No está definida la cuenta contable para Intereses por descuento de efectos"),
           QStringLiteral("No se encontró la cuenta contable para Intereses por descuento de efectos"));
    cuenta("CtaSerBcoSim", QStringLiteral("No está definida la cuenta contable para servicios bancarios y similares"),
           QStringLiteral("No se encontró la cuenta contable para servicios bancarios y similares"));
    cuenta("CtaDeuEfeDes", QStringLiteral("No está definida la cuenta contable para Deudas por efectos descontados"),
           QStringLiteral("No se encontró la cuenta contable para Deudas por efectos descontados"));
    const QString cTipIva = configText("TipIvaBco").trimmed();
    // A VAT type of "0" counts as not defined.
    if (cTipIva.isEmpty() || cTipIva == QLatin1String("0"))
        cMsg += QStringLiteral("No está definido el tipo de IVA soportado para operaciones bancarias") + kCrLf;
    else if (!ExisteTipoIva(cTipIva.toLongLong()))
        cMsg += QStringLiteral("No se encontró el tipo de IVA soportado para operaciones bancarias") + cTipIva + kCrLf;
    // Every grouping account listed by TEFECTOOPERCUENTAS must exist; its description is shown in
    // brackets.
    for (const auto& p : TEFECTOOPERCUENTAS())
        if (!ExisteCuentaAgrupacion(p.first))
            cMsg += QStringLiteral("No se encontra la cuenta de agrupación ") + p.first + QStringLiteral(" (") + p.second
                    + QStringLiteral(")") + kCrLf;
    // True only when no line was added.
    return cMsg.isEmpty();
}

// ---------------------------------------------------------------- lists

QStringList TContaServicios::ArrayConceptos()
{
    // Items read "code: name"; the list is empty with no connection or a failed read.
    return textos(*this, m_oDSEmpresa.get(),
                  QStringLiteral("SELECT concat(Codigo, ': ', Nombre) FROM Conceptos ORDER BY Codigo"));
}

QStringList TContaServicios::ArrayConceptosBancarios()
{
    return textos(*this, m_oDSEmpresa.get(),
                  QStringLiteral("SELECT concat(Codigo, ': ', Nombre) FROM ConceptosBancarios ORDER BY Codigo"));
}

QStringList TContaServicios::ArrayFormasDePago()
{
    return textos(*this, m_oDSEmpresa.get(),
                  QStringLiteral("SELECT concat(FPagoID, ': ', Nombre) FROM FormasDePago ORDER BY FPagoID"));
}

QStringList TContaServicios::ArrayCuentasAgrupacion()
{
    return textos(*this, m_oDSEmpresa.get(),
                  QStringLiteral("SELECT concat(Codigo, ': ', Nombre, ' (', Tipo, ')') FROM CtasAgrup ORDER BY Codigo"));
}

QStringList TContaServicios::ArrayActivosFamilias()
{
    return textos(*this, m_oDSEmpresa.get(),
                  QStringLiteral("SELECT concat(Codigo, ': ', Nombre) FROM ActivosFamilia ORDER BY Codigo"));
}

QStringList TContaServicios::ArrayIvaClavesHacienda(const QString& cTipo)
{
    return textos(*this, m_oDSEmpresa.get(),
                  QStringLiteral("SELECT concat(Clave, ': ', Nombre) FROM IvaClavesHacienda WHERE Tipo = ? ORDER BY Clave"),
                  {cTipo});
}

QStringList TContaServicios::ArrayAeatModelos(int nOrigen)
{
    // Only active models of the given data origin, shown as "model#version: name".
    return textos(*this, m_oDSEmpresa.get(),
                  QStringLiteral("SELECT concat(Modelo, '#', Version, ': ', Nombre) FROM Modelos "
                                 "WHERE OrigenDatos = ? AND Inactivo = 0 ORDER BY Modelo"),
                  {nOrigen});
}

namespace {

QStringList listaConCodigo(TContaServicios& oSrv, TMyDataSource* oDs, const QString& cTabla, const QString& cId,
                           bool lConCodigo)
{
    // Table and column names are the program's own constants.
    const QString cSql = lConCodigo ? QStringLiteral("SELECT concat(%1, ': ', Nombre) FROM %2 ORDER BY %1")
                                    : QStringLiteral("SELECT Nombre FROM %2 ORDER BY %1");
    // %1 is the id column and %2 the table; with the code, items read "id: name", always ordered
    // by id.
    return textos(oSrv, oDs, cSql.arg(cId, cTabla));
}

} // namespace

QStringList TContaServicios::ArrayTipoEfectos(bool lConCodigo)
{
    return listaConCodigo(*this, m_oDSEmpresa.get(), QStringLiteral("TipoEfectos"), QStringLiteral("TipoEfectoID"),
                          lConCodigo);
}

QStringList TContaServicios::ArrayEstadoEfectos(bool lConCodigo)
{
    return listaConCodigo(*this, m_oDSEmpresa.get(), QStringLiteral("EstadoEfectos"), QStringLiteral("EstadoEfectoID"),
                          lConCodigo);
}

QStringList TContaServicios::ArrayTipoRemesas(bool lConCodigo)
{
    return listaConCodigo(*this, m_oDSEmpresa.get(), QStringLiteral("TipoRemesas"), QStringLiteral("TipoRemesaID"),
                          lConCodigo);
}

QStringList TContaServicios::ArrayBancos(bool lConCodigo, QStringList* aCuentas)
{
    const QList<QVariantList> aRows = leer(*this, m_oDSEmpresa.get(), QList<QVariantList>(), [&](TMyDataSource& ds) {
        return ds.queryArray(QStringLiteral("SELECT Codigo, Nombre, CtaConta FROM Bancos ORDER BY Codigo"));
    });
    QStringList a;
    // aCuentas, when given, is cleared and filled in step with the names, so index i of both lists
    // is the same bank.
    if (aCuentas)
        aCuentas->clear();
    for (const QVariantList& r : aRows) {
        QString cNombre = r.value(1).toString();
        // Trailing spaces are cut from each bank name.
        while (cNombre.endsWith(QLatin1Char(' ')))
            cNombre.chop(1);
        a << (lConCodigo ? r.value(0).toString() + QStringLiteral(": ") + cNombre : cNombre);
        if (aCuentas)
            *aCuentas << r.value(2).toString();
    }
    return a;
}

QList<QVariantList> TContaServicios::ArrayTiposIva(const QString& cTipo)
{
    // "S", trimmed and in any case, selects Tipo 1; any other text selects Tipo 2. Types marked
    // StandBy are left out.
    const int nTipo = cTipo.trimmed().compare(QLatin1String("S"), Qt::CaseInsensitive) == 0 ? 1 : 2;
    return leer(*this, m_oDSEmpresa.get(), QList<QVariantList>(), [&](TMyDataSource& ds) {
        return ds.queryArray(QStringLiteral("SELECT Codigo, Nombre, Iva, Recargo, CuentaIva, CuentaRec, AutoRep, "
                                            "CuentaIvaAuto, ClaveHacienda, OnLine, EsIGIC, SiiRepCuotaCeroTipo, "
                                            "SiiRepCuotaCeroClave, SiiRepCuotaCeroExport FROM TiposIva "
                                            "WHERE Tipo = ? AND NOT StandBy ORDER BY Codigo"),
                             {nTipo});
    });
}

QList<QVariantList> TContaServicios::ArrayConsultasAnaliticas()
{
    return leer(*this, m_oDSEmpresa.get(), QList<QVariantList>(), [&](TMyDataSource& ds) {
        return ds.queryArray(QStringLiteral("SELECT * FROM ConsultasAnaliticas"));
    });
}
