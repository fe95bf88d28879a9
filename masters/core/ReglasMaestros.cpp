/*
 * Implements the master-data rules as free functions that read the open company through OSRV. Each
 * returns either a TAviso (a message and the column to focus) or the reason a row may not be
 * deleted. The checks test their rules in a fixed order and return at the first refusal, so the
 * message shown is the first rule broken. Existence lookups go through existeEn, which treats a
 * missing company or an SQL error as "not found". The writes (renaming a tag, deleting a row) each
 * run inside one OSRV->EnTransaccion call.
 */
#include "masters/core/ReglasMaestros.h"

#include "platform/sql/SqlDatabase.h"
#include "services/Cuentas.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"

#include <QRegularExpression>

namespace ReglasMaestros {

namespace {

// The company's data source, or null when there is no services object; callers test for null
// before querying.
TMyDataSource* empresa()
{
    return OSRV ? OSRV->GetDSEmpresa() : nullptr;
}

// True only when the query yields a non-null first value. A missing company and any SqlError both
// count as absent, so a uniqueness check built on it lets the record through.
bool existeEn(const QString& cSql, const QVariantList& aArgs)
{
    TMyDataSource* oDs = empresa();
    if (!oDs)
        return false;
    try {
        const QVariant u = oDs->scalar(cSql, aArgs);
        return u.isValid() && !u.isNull();
    } catch (const vsql::SqlError&) {
        return false;
    }
}

const QString kCodigo = QStringLiteral("CODIGO");
const QString kNombre = QStringLiteral("NOMBRE");

}  // namespace

// ------------------------------------------------------------ accounts

QString NormalizaCuenta(const QString& cTexto)
{
    QString c = cTexto;
    // Signs and spaces are removed before FORMATCUENTA sees the text, so "430 0.5" reaches it as
    // "4300.5".
    c.remove(QLatin1Char('+')).remove(QLatin1Char('-')).remove(QLatin1Char(' '));
    return FORMATCUENTA(c);
}

TAviso CompruebaCodigoCuenta(const QString& cCodigo)
{
    // The order is empty, format, duplicate, then grouping account, so a malformed code never
    // reaches the database lookups.
    if (cCodigo.isEmpty())
        return {QStringLiteral("No puede dejar el campo 'Código' en blanco"), kCodigo};
    if (!EsCodigoCuenta(cCodigo))
        return {QStringLiteral("El código de una cuenta contable ha de tener 10 dígitos"), kCodigo};
    if (OSRV && OSRV->ExisteCuenta(cCodigo))
        return {QStringLiteral("Ya existe una cuenta con dicho código"), kCodigo};
    // With no OSRV this refuses, while the duplicate test above passes. The grouping account
    // looked up is the first three digits: '4300000004' needs '430'.
    if (!OSRV || !OSRV->ExisteCuentaAgrupacion(cCodigo.left(3)))
        return {QStringLiteral("No se encontró la cuenta de agrupación ") + cCodigo.left(3), kCodigo};
    return {};
}

QString MotivoNoBorrarCuenta(const QString& cCodigo)
{
    if (OSRV && OSRV->HayMovimientosEnCuenta(cCodigo))
        return QStringLiteral("Cuenta con movimientos. No se puede borrar.");
    return {};
}

TAviso CompruebaCtaAgrup(bool lAppend, const QString& cCodigo, const QString& cNombre)
{
    // The code is tested only when adding; on edit only the name is checked.
    if (lAppend) {
        if (cCodigo.trimmed().isEmpty())
            return {QStringLiteral("No puede dejar el campo 'Código' en blanco"), kCodigo};
        // The pattern is matched on the untrimmed text, so a code with surrounding blanks fails
        // here even though the emptiness test trimmed it.
        if (!QRegularExpression(QStringLiteral("^\\d{1,6}$")).match(cCodigo).hasMatch())
            return {QStringLiteral("El código de una cuenta de agrupación ha de tener de 1 a 6 dígitos"), kCodigo};
        if (OSRV && OSRV->ExisteCuentaAgrupacion(cCodigo))
            return {QStringLiteral("Ya existe una cuenta con dicho código"), kCodigo};
    }
    if (cNombre.trimmed().isEmpty())
        return {QStringLiteral("No puede dejar el campo 'Nombre' en blanco"), kNombre};
    return {};
}

QString MotivoNoBorrarCtaAgrup(const QString& cCodigo)
{
    // Only three-digit headings are guarded. Because ':' sorts right after '9', the range from the
    // code up to code+':' covers every text code that starts with it: for '430' it tests Codigo >=
    // '430' AND Codigo < '430:'.
    if (cCodigo.size() == 3
        && existeEn(QStringLiteral("SELECT 1 FROM Cuentas WHERE Codigo >= ? AND Codigo < ? LIMIT 1"),
                    {cCodigo, cCodigo + QStringLiteral(":")}))
        return QStringLiteral("Existen cuentas contables en dicha cuenta de agrupación, imposible borrarla.");
    return {};
}

// ------------------------------------------------------------ journals, concepts, tags

QString NormalizaDiario(const QString& cTexto)
{
    // Blanks are trimmed, the first character is kept and upper-cased: " bx" gives "B", and empty
    // input gives empty.
    return cTexto.trimmed().left(1).toUpper();
}

TAviso CompruebaDiario(bool lAppend, const QString& cCodigo)
{
    const QString c = NormalizaDiario(cCodigo);
    // The normalised form is what gets tested, so "bx" is checked as "B"; a blank or a punctuation
    // mark is refused.
    if (c.isEmpty() || !c.at(0).isLetterOrNumber())
        return {QStringLiteral("Código inválido"), kCodigo};
    // Uniqueness is checked only when adding, because an edited journal keeps its code.
    if (lAppend && existeEn(QStringLiteral("SELECT 1 FROM Diarios WHERE Codigo = ?"), {c}))
        return {QStringLiteral("Código existente, seleccione otro"), kCodigo};
    return {};
}

bool EsDiarioSistema(const QString& cCodigo)
{
    // A Sistema value other than 0 marks a system journal; with no company or on an error the
    // answer is false.
    return existeEn(QStringLiteral("SELECT 1 FROM Diarios WHERE Codigo = ? AND Sistema <> 0"), {cCodigo});
}

int CodigoConcepto(const QString& cTexto)
{
    const QString c = cTexto.trimmed();
    // Only one or two digits pass: "5" and "05" give 5, while "123" and "5a" give 0. "0" and "00"
    // also give 0, which CompruebaConcepto refuses as invalid.
    if (!QRegularExpression(QStringLiteral("^\\d{1,2}$")).match(c).hasMatch())
        return 0;
    return c.toInt();
}

QString TextoConcepto(const QVariant& uCodigo)
{
    // Zero-filled to width 2 in base 10: 7 becomes "07" and 12 stays "12". A non-numeric QVariant
    // converts to 0 and gives "00".
    return QStringLiteral("%1").arg(uCodigo.toInt(), 2, 10, QLatin1Char('0'));
}

TAviso CompruebaConcepto(bool lAppend, const QString& cTexto, const QString& cTabla)
{
    const int n = CodigoConcepto(cTexto);
    if (n == 0)
        return {QStringLiteral("Código inválido"), kCodigo};
    // The duplicate lookup is skipped on edit and when no company is open.
    if (lAppend && empresa()) {
        // The bank concepts keep the code as text, the accounting ones as a number.
        try {
            // If CheckedTable throws an SqlError, the empty catch below lets the code through.
            const QString cTab = empresa()->CheckedTable(cTabla);
            // Both forms are bound, so an existing row is found whether its table stores 5 or
            // "05".
            if (existeEn(QStringLiteral("SELECT 1 FROM ") + cTab + QStringLiteral(" WHERE Codigo = ? OR Codigo = ?"),
                         {n, TextoConcepto(n)}))
                return {QStringLiteral("Código existente, seleccione otro"), kCodigo};
        } catch (const vsql::SqlError&) {
        }
    }
    return {};
}

bool EtiquetaValida(const QString& cNombre)
{
    // \p{L} and \p{N} accept any Unicode letter or digit, so accented names pass; a blank, an
    // underscore or a 21st character fails.
    static const QRegularExpression re(QStringLiteral("^[\\p{L}\\p{N}]{1,20}$"));
    return re.match(cNombre).hasMatch();
}

TAviso CompruebaEtiqueta(bool lAppend, const QString& cNombre, const QString& cAnterior)
{
    if (cNombre.isEmpty())
        return {QStringLiteral("No puede dejar el campo 'Nombre' en blanco"), kNombre};
    if (!EtiquetaValida(cNombre))
        return {QStringLiteral("El nombre de la etiqueta sólo admite letras y números, sin espacios (20 como máximo)"),
                kNombre};
    // On edit, keeping the previous name (ignoring case) skips the lookup, so the row being edited
    // is not reported as its own duplicate. Renaming "Feria" to "FERIA" passes without a query.
    const bool lMisma = !lAppend && cNombre.compare(cAnterior, Qt::CaseInsensitive) == 0;
    if (!lMisma && existeEn(QStringLiteral("SELECT 1 FROM Etiquetas WHERE Nombre = ?"), {cNombre}))
        return {QStringLiteral("Ya existe una etiqueta con ese nombre"), kNombre};
    return {};
}

bool RenombraEtiqueta(const QString& cVieja, const QString& cNueva, bool lApuntes)
{
    if (!OSRV)
        return false;
    // The tag row is renamed before the entries' links, both inside the lambda that EnTransaccion
    // runs; EnTransaccion's result is what the function returns.
    return OSRV->EnTransaccion(QStringLiteral("Cambio de etiqueta"), true, [&](TMyDataSource& oDs) {
        oDs.run(QStringLiteral("UPDATE Etiquetas SET Nombre = ? WHERE Nombre = ?"), {cNueva, cVieja});
        if (lApuntes)
            oDs.run(QStringLiteral("UPDATE ApuntesEtiquetas SET Etiqueta = ? WHERE Etiqueta = ?"), {cNueva, cVieja});
    });
}

// ------------------------------------------------------------ payment methods

TAviso CompruebaFormaDePago(bool lAppend, const QVariant& uCodigo, const QString& cNombre, int nVencimientos)
{
    bool lNum = false;
    // The code is parsed from its trimmed text, so a QVariant holding " 12 " reads as 12; lNum
    // stays false for blanks or letters.
    const qint64 n = uCodigo.toString().trimmed().toLongLong(&lNum);
    if (lAppend) {
        // The valid range is 1 to 999999. It is checked only when adding, before the duplicate
        // lookup.
        if (!lNum || n <= 0 || n > 999999)
            return {QStringLiteral("Código inválido"), QStringLiteral("FPAGOID")};
        if (existeEn(QStringLiteral("SELECT 1 FROM FormasDePago WHERE FPagoID = ?"), {n}))
            return {QStringLiteral("Código existente, seleccione otro"), QStringLiteral("FPAGOID")};
    }
    if (cNombre.trimmed().isEmpty())
        return {QStringLiteral("No puede dejar el campo 'Nombre' en blanco"), kNombre};
    // At most three deferred due dates; a negative count is refused with the same message.
    if (nVencimientos < 0 || nVencimientos > 3)
        return {QStringLiteral("El número total de vencimientos aplazados no puede ser mayor de 3"),
                QStringLiteral("VENCIMIENTOS")};
    return {};
}

QString MotivoNoBorrarFormaDePago(const QVariant& uCodigo)
{
    if (OSRV && OSRV->HayFacturasConFPago(uCodigo))
        return QStringLiteral("Existen facturas utilizando esa forma de pago, imposible borrarla.");
    return {};
}

// ------------------------------------------------------------ shared by the tabs

bool BorraFila(const QString& cTabla, const QString& cClave, const QVariant& uValor, const QString& cTitulo)
{
    if (!OSRV)
        return false;
    return OSRV->EnTransaccion(cTitulo, true, [&](TMyDataSource& oDs) {
        const QString cTab = oDs.CheckedTable(cTabla);
        // The column is matched against the table's columns ignoring case. When it is absent, the
        // SqlError is thrown inside the transaction before any DELETE runs; otherwise the name is
        // placed in double quotes.
        if (!oDs.columnsOf(cTabla).contains(cClave, Qt::CaseInsensitive))
            throw vsql::SqlError(QStringLiteral("No existe la columna ") + cClave);
        oDs.run(QStringLiteral("DELETE FROM ") + cTab + QStringLiteral(" WHERE \"") + cClave + QStringLiteral("\" = ?"),
                {uValor});
    });
}

bool EstableceDefecto(const QString& cTabla)
{
    TMyDataSource* oDs = empresa();
    if (!oDs)
        return false;
    try {
        // The company's whole table is read and passed to EstablecerDefecto. OSRV is non-null here
        // because empresa() returned a data source; an SqlError gives false.
        const vsql::Dataset ds = oDs->query(QStringLiteral("SELECT * FROM ") + oDs->CheckedTable(cTabla));
        return OSRV->EstablecerDefecto(ds);
    } catch (const vsql::SqlError&) {
        return false;
    }
}

QString PreguntaDefecto(const QString& cFrase)
{
    // Two CRLF pairs give the blank line between the tab's sentence and the question.
    return cFrase + QStringLiteral("\r\n\r\n¿Desea continuar?");
}

}  // namespace ReglasMaestros
