/*
 * Carries the entry editor's logic without any widget. Alta, Edit and DesdeBancos fill the header
 * fields, and oAsiento stays bound to oRSMain, so each cell edit writes straight into the entry's
 * lines. Leaving a cell goes through AsignaCuenta, SalidaTipo and SalidaImporte, which read
 * nDifer, so ActualizaTotales must have run after the last change. WMMorven recomputes the totals
 * and the active account, and says whether another line should start. Graba first drops an empty
 * appended line, then saves, hands a copy back in bank mode, or reports that there is nothing to
 * save. Sums are made in whole cents so that double rounding cannot leave a false imbalance.
 */
#include "journal/editor/TAsientoEditor.h"
#include "platform/ui/VlmMsg.h"
#include "services/Cuentas.h"
#include "services/Importes.h"
#include "services/TContaServicios.h"

using C = TAsientoContable;

namespace {

qint64 Cent(const QVariant& u)
{
    return Importes::Centimos(u.toDouble());
}

// The number at the start of a text ("01" 1, "1a" 1, "ab" 0).
int NumeroInicial(const QString& c)
{
    // Counts the leading digits only; with none, left(0) is empty and toInt gives 0, which callers
    // treat as no code.
    int i = 0;
    while (i < c.size() && c[i].isDigit())
        ++i;
    return c.left(i).toInt();
}

// Keeps what follows the first ": " (for "05: Pago" that is "Pago"); an entry without that
// separator just loses its first four characters.
QString NombreConcepto(const QString& cEntrada)
{
    const int n = cEntrada.indexOf(QLatin1String(": "));
    return n >= 0 ? cEntrada.mid(n + 2) : cEntrada.mid(4);
}

} // namespace

// The lines dataset is built with the entry's line structure and bound at once, so oAsiento and
// the grid share one set of rows. bSoloLectura asks the services object on every call and reads
// false when there is none. The concepts list is read only once, here.
TAsientoEditor::TAsientoEditor()
    : oRSMain(std::make_shared<vsql::MemDataset>(TAsientoContable::EstructuraLineas())),
      oRsConcil(std::make_shared<vsql::MemDataset>())
{
    oAsiento.SetDataset(oRSMain);
    bSoloLectura = [] { return OSRV && OSRV->lUserReadOnly(); };
    if (OSRV)
        aConceptos = OSRV->ArrayConceptos();
}

// ================================================================ modes

void TAsientoEditor::nuevaEntrada()
{
    // oRSMain is bound again after NuevoAsiento so that the fresh entry's lines stay the rows the
    // grid shows.
    oAsiento.NuevoAsiento();
    oAsiento.SetDataset(oRSMain);
    nFilaNueva = -1;
    aEtiquetas.clear();
    lModify = false;
    oRsConcil->clear();
    lConcil = false;
    // Recomputed after the reset so that the shown totals and lAceptar follow the reset state;
    // lAceptar needs at least one line.
    ActualizaTotales();
    LimpiaCuenta();
    nBusImporte = 0;
    cBusCuenta.clear();
    lBusImporte = lBusCuenta = false;
    cConcilCaption = QStringLiteral("Posibles m&ovimientos a conciliar");
}

bool TAsientoEditor::Alta()
{
    cCaption = QStringLiteral("Nuevo asiento");
    lAlta = true;
    lBanco = false;
    lROnly = false;
    // Applies only when the caller set no date: today's day and month are moved into the company
    // year and clamped to that month's length, so 29 February with Periodo 2023 gives 28-02-2023.
    if (!dFecha.isValid() && OSRV) {
        const QDate h = QDate::currentDate();
        const int nAnio = OSRV->Periodo();
        dFecha = QDate(nAnio, h.month(), qMin(h.day(), QDate(nAnio, h.month(), 1).daysInMonth()));
    }
    // The number shown is the next free one; 0 or less (no services, or an unreadable counter)
    // makes Alta fail before any state is reset.
    nAsientoMostrado = OSRV ? OSRV->GetSiguienteAsiento() : 0;
    if (nAsientoMostrado <= 0)
        return false;
    nuevaEntrada();
    return true;
}

bool TAsientoEditor::Edit(qint64 nAsiento)
{
    cCaption = QStringLiteral("Edición de asiento");
    nAsientoMostrado = nAsiento;
    lAlta = false;
    lBanco = false;
    nFilaNueva = -1;
    // A number of 0 or less loads nothing, so the header below is copied from whatever oAsiento
    // already holds.
    if (nAsiento > 0) {
        oAsiento.CargaAsiento(nAsiento);
        if (oAsiento.lError) {
            VLMMSGINFO(oAsiento.cError);
            return false;
        }
    }
    cDiario = oAsiento.cDiario;
    dFecha = oAsiento.dFecha;
    aEtiquetas = oAsiento.aEtiquet;
    lModify = false;
    // An entry dated before the company year is still shown, but as read-only: lROnly keeps
    // lAceptar off and the grid's cells not editable, and Edit returns true.
    if (OSRV && dFecha.isValid() && dFecha.year() < OSRV->Periodo()) {
        VLMMSGINFO(QStringLiteral("No se pueden modificar apuntes de periodos cerrados"));
        lROnly = true;
    }
    ActualizaTotales();
    // The first line, when there is one, becomes the active account.
    ActualizaCuenta(nLineas() > 0 ? 0 : -1);
    return true;
}

void TAsientoEditor::DesdeBancos(const TMovimientoBanco& oMov, const TAsientoContable* pAsiento)
{
    cCaption = QStringLiteral("Asiento estándar");
    lBanco = true;
    lROnly = false;
    dFecha = oMov.dFechaOp;
    cDiario = oMov.cDiario.isEmpty() ? QStringLiteral("1") : oMov.cDiario;
    if (!pAsiento) {
        nAsientoMostrado = OSRV ? OSRV->GetSiguienteAsiento() : 0;
        lAlta = true;
        nuevaEntrada();
        // Income (cEntSal "E") goes on the debit side of the bank account and any other movement
        // on its credit side. The sign is dropped, so a payment of -150 becomes 150 under "H".
        const QString cTipo = oMov.cEntSal == QLatin1String("E") ? QStringLiteral("D") : QStringLiteral("H");
        oAsiento.AddApunte(oMov.cCuenta, QString(), cTipo, Importes::Redondea(qAbs(oMov.nImporte)));
        oAsiento.ActualizaCuentas();
    } else {
        // The clone, not pAsiento itself, is bound to oRSMain, so edits made here are handed back
        // through oCopia by Graba.
        oAsiento = pAsiento->Clone();
        oAsiento.SetDataset(oRSMain);
        nAsientoMostrado = oAsiento.nAsiento;
        lAlta = false;
        aEtiquetas = oAsiento.aEtiquet;
        lModify = false;
    }
    nFilaNueva = -1;
    ActualizaTotales();
    ActualizaCuenta(nLineas() > 0 ? 0 : -1);
}

// ================================================================ lines

QVariant TAsientoEditor::Valor(int nFila, C::Campo nCampo) const
{
    // Rows out of range, -1 included, give an invalid QVariant that reads as empty text or 0;
    // callers rely on this when they pass nFilaActual() unchecked.
    if (nFila < 0 || nFila >= oRSMain->rowCount())
        return {};
    return oRSMain->value(nFila, nCampo);
}

int TAsientoEditor::IniciaLinea()
{
    // The new row's index is kept in nFilaNueva. Until that is cleared, lAnadiendo() is true and
    // SalidaImporte and RepiteDescripcion treat that row as the one being appended.
    nFilaNueva = oRSMain->appendRow();
    LimpiaCuenta();
    return nFilaNueva;
}

bool TAsientoEditor::CancelaLinea()
{
    if (!lAnadiendo())
        return false;
    // nFilaNueva is cleared before the emptiness test, so after this call no row counts as
    // appended, whether or not the row was dropped.
    const int n = nFilaNueva;
    nFilaNueva = -1;
    if (n >= oRSMain->rowCount())
        return false;
    // A row counts as empty only when account, text and side are blank after trimming and the
    // amount is 0 cents.
    const bool lVacia = Valor(n, C::CUENTA).toString().trimmed().isEmpty() &&
                        Valor(n, C::DESCRIP).toString().trimmed().isEmpty() &&
                        Valor(n, C::TIPO).toString().trimmed().isEmpty() && Cent(Valor(n, C::IMPORTE)) == 0;
    if (!lVacia)
        return false;
    oRSMain->deleteRow(n);
    return true;
}

bool TAsientoEditor::BorraLinea(int nFila)
{
    if (nFila < 0 || nFila >= oRSMain->rowCount())
        return false;
    // Keeps nFilaNueva on the same row. Deleting that row ends the append; deleting a row above it
    // moves it up by one, so an append at row 5 becomes row 4 when row 2 goes.
    if (nFila == nFilaNueva)
        nFilaNueva = -1;
    else if (nFilaNueva > nFila)
        --nFilaNueva;
    return oRSMain->deleteRow(nFila);
}

QString TAsientoEditor::NormalizaCuenta(const QString& cTecleado)
{
    return FORMATCUENTA(cTecleado.trimmed());
}

void TAsientoEditor::AsignaCuenta(int nFila, const QString& cCodigo, const QString& cNombre, double nSaldo,
                                  bool lEncontrada)
{
    if (nFila < 0 || nFila >= oRSMain->rowCount())
        return;
    // The code is stored even when the lookup failed, so the row keeps what was typed. Only a
    // found account fills the name and balance and becomes the active account and the account
    // search value.
    oRSMain->setValue(nFila, C::CUENTA, cCodigo);
    if (lEncontrada) {
        oRSMain->setValue(nFila, C::NOMBRE, cNombre);
        oRSMain->setValue(nFila, C::SALDO, nSaldo);
        cCtaNombre = cNombre;
        nCtaSaldo = nSaldo;
        lCtaSaldo = true;
        cBusCuenta = cCodigo;
        // An empty code leaves the account search button disabled.
        lBusCuenta = !cCodigo.isEmpty();
    } else {
        oRSMain->setValue(nFila, C::NOMBRE, QString());
        oRSMain->setValue(nFila, C::SALDO, 0);
        LimpiaCuenta();
    }
}

std::optional<QString> TAsientoEditor::ConceptoTecleado(const QString& cTexto) const
{
    // Only texts of exactly two characters whose leading number is positive go on: "05" and "5a"
    // pass, "00" and "a5" do not.
    if (cTexto.size() != 2 || NumeroInicial(cTexto) <= 0)
        return std::nullopt;
    // The list's entries are "code: name"; "01" and "1" name the same concept.
    for (const QString& e : aConceptos)
        if (e.startsWith(cTexto))
            return NombreConcepto(e) + QLatin1Char(' ');
    // Failing the prefix test, the leading numbers are compared, so "5 " finds "05: …" by its
    // number; entries without ": " are skipped here.
    const int nCodigo = NumeroInicial(cTexto);
    for (const QString& e : aConceptos)
        if (e.contains(QLatin1String(": ")) && NumeroInicial(e) == nCodigo)
            return NombreConcepto(e) + QLatin1Char(' ');
    return std::nullopt;
}

QString TAsientoEditor::ConceptoElegido(const QString& cEntrada)
{
    return NombreConcepto(cEntrada) + QLatin1Char(' ');
}

std::optional<QString> TAsientoEditor::RepiteDescripcion(int nFila) const
{
    // Nothing is offered when there are no lines or once the entry balances to 0 cents.
    if (nLineas() == 0 || Importes::Centimos(nDifer) == 0)
        return std::nullopt;
    // On the row being appended the text comes from the row above, on any other row from itself;
    // an appended row 0 asks row -1, which Valor answers with nothing.
    const int nOrigen = (lAnadiendo() && nFila == nFilaNueva) ? nFila - 1 : nFila;
    const QString c = Valor(nOrigen, C::DESCRIP).toString();
    if (c.trimmed().isEmpty())
        return std::nullopt;
    return c;
}

bool TAsientoEditor::SetDescripcion(int nFila, const QString& cTexto)
{
    if (cTexto.trimmed().isEmpty() || nFila < 0 || nFila >= nLineas())
        return false;
    // Texts longer than 60 characters are cut to 60, the same limit as the grid's editor.
    oRSMain->setValue(nFila, C::DESCRIP, cTexto.left(60));
    return true;
}

std::optional<QString> TAsientoEditor::TeclaTipo(const QString& cTecla)
{
    if (cTecla == QLatin1String("+"))
        return QStringLiteral("D");
    if (cTecla == QLatin1String("-"))
        return QStringLiteral("H");
    return std::nullopt;
}

QString TAsientoEditor::SalidaTipo(int nFila, const QString& cTecleado)
{
    QString c = cTecleado.trimmed().toUpper();
    if (c != QLatin1String("D") && c != QLatin1String("H"))
        c = Importes::Centimos(nDifer) > 0 ? QStringLiteral("H") : QStringLiteral("D");
    // The chosen side is returned even for a row out of range, but it is only stored for a valid
    // row.
    if (nFila >= 0 && nFila < nLineas())
        oRSMain->setValue(nFila, C::TIPO, c);
    return c;
}

qint64 TAsientoEditor::sumaSin(int nFilaExcluida) const
{
    qint64 nD = 0, nH = 0;
    // Lines whose side is neither D nor H count on neither side.
    for (int i = 0; i < nLineas(); ++i) {
        if (i == nFilaExcluida)
            continue;
        const QString cTipo = Valor(i, C::TIPO).toString();
        if (cTipo == QLatin1String("D"))
            nD += Cent(Valor(i, C::IMPORTE));
        else if (cTipo == QLatin1String("H"))
            nH += Cent(Valor(i, C::IMPORTE));
    }
    return nD - nH;
}

double TAsientoEditor::SalidaImporte(int nFila, double nTecleado)
{
    qint64 n = Importes::Centimos(nTecleado);
    // The amount typed, not the completed one, becomes the amount search value; typing 0 disables
    // that search.
    nBusImporte = Importes::DeCentimos(n);
    lBusImporte = n != 0;
    // A zero amount is completed. On the appended row it takes the imbalance nDifer (this row adds
    // nothing to it); on any other row it takes the sum of the other lines. For example, D 100 and
    // H 30 plus a new line with 0 give 70. Only the size is used, and the line's side stays as it
    // was.
    if (n == 0) {
        if (lAnadiendo() && nFila == nFilaNueva)
            n = qAbs(Importes::Centimos(nDifer));
        else
            n = qAbs(sumaSin(nFila));
    }
    const double nImporte = Importes::DeCentimos(n);
    if (nFila >= 0 && nFila < nLineas())
        oRSMain->setValue(nFila, C::IMPORTE, nImporte);
    return nImporte;
}

std::optional<double> TAsientoEditor::LeeImporte(const QString& cTexto)
{
    QString c = cTexto.trimmed();
    c.remove(QLatin1Char(' ')).remove(QChar(0x20AC)).remove(QChar(0xA0));
    // An empty text is 0, not a failure, so clearing the cell sets the amount to 0.
    if (c.isEmpty())
        return 0.0;
    if (c.contains(QLatin1Char(','))) {
        // Spanish: dots between thousands, a comma before the decimals.
        if (c.count(QLatin1Char(',')) > 1)
            return std::nullopt;
        c.remove(QLatin1Char('.'));
        c.replace(QLatin1Char(','), QLatin1Char('.'));
    } else if (c.count(QLatin1Char('.')) == 1 && c.size() - c.indexOf(QLatin1Char('.')) - 1 <= 2) {
        // "12.5": the numeric keypad's decimal point.
    } else {
        // Otherwise every dot separates thousands: "1.234" is 1234, and "12.345", with three
        // digits after its only dot, reads 12345 rather than 12.345.
        c.remove(QLatin1Char('.'));
    }
    bool lOk = false;
    const double n = c.toDouble(&lOk);
    if (!lOk)
        return std::nullopt;
    return Importes::Redondea(n);
}

QString TAsientoEditor::MuestraImporte(double n)
{
    return Importes::Formato(n);
}

// ================================================================ deferred work

bool TAsientoEditor::WMMorven(bool lGuardada, int nFilaActual)
{
    // Any saved or deleted row counts as a change, even one that stored the same values.
    lModify = true;
    // A saved row is no longer being appended, so a later CancelaLinea cannot drop it.
    if (lGuardada)
        nFilaNueva = -1;
    ActualizaDatos(nFilaActual);
    // A new line follows only for a saved row of a new entry that still does not balance; a
    // balanced entry or an edited existing one stops there.
    return lGuardada && Importes::Centimos(nDifer) != 0 && lAlta;
}

void TAsientoEditor::ActualizaTotales()
{
    qint64 nD = 0, nH = 0;
    for (int i = 0; i < nLineas(); ++i) {
        const QString cTipo = Valor(i, C::TIPO).toString();
        if (cTipo == QLatin1String("D"))
            nD += Cent(Valor(i, C::IMPORTE));
        else if (cTipo == QLatin1String("H"))
            nH += Cent(Valor(i, C::IMPORTE));
    }
    nDebe = Importes::DeCentimos(nD);
    nHaber = Importes::DeCentimos(nH);
    nDifer = Importes::DeCentimos(nD - nH);
    // Aceptar needs a writable entry, a user who is not read-only (an empty bSoloLectura counts as
    // not read-only), at least one line, and debit equal to credit in cents.
    lAceptar = !lROnly && !(bSoloLectura && bSoloLectura()) && nLineas() > 0 && nD == nH;
}

void TAsientoEditor::ActualizaCuenta(int nFila)
{
    // No current row (-1, or past the end) clears the active account and disables both searches.
    if (nFila < 0 || nFila >= nLineas()) {
        LimpiaCuenta();
        lBusImporte = lBusCuenta = false;
        return;
    }
    cCtaNombre = Valor(nFila, C::NOMBRE).toString();
    nCtaSaldo = Valor(nFila, C::SALDO).toDouble();
    // A balance is shown whenever the row holds a code, even an unfound code whose stored balance
    // is 0.
    lCtaSaldo = !Valor(nFila, C::CUENTA).toString().isEmpty();
    nBusImporte = Valor(nFila, C::IMPORTE).toDouble();
    cBusCuenta = Valor(nFila, C::CUENTA).toString();
    lBusImporte = Importes::Centimos(nBusImporte) != 0;
    lBusCuenta = !cBusCuenta.trimmed().isEmpty();
}

void TAsientoEditor::LimpiaCuenta()
{
    cCtaNombre.clear();
    nCtaSaldo = 0;
    lCtaSaldo = false;
}

// ================================================================ header

std::optional<QString> TAsientoEditor::CompruebaFecha(const QDate& d) const
{
    // Without services the current calendar year stands for the company year. With year 2024,
    // dates from 01-01-2024 to 31-12-2025 pass and 31-12-2023 is refused.
    const int nAnio = OSRV ? OSRV->Periodo() : QDate::currentDate().year();
    if (d.isValid() && d >= QDate(nAnio, 1, 1) && d <= QDate(nAnio + 1, 12, 31))
        return std::nullopt;
    // An invalid date leaves the parentheses in the message empty.
    return QStringLiteral("Fecha fuera de rango (") + (d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : QString()) +
           QLatin1Char(')');
}

// ================================================================ saving

TAsientoEditor::Resultado TAsientoEditor::Graba()
{
    // oCopia is cleared first, so it holds a value only after a Devuelto result.
    oCopia.reset();
    // The company's working range is checked before anything else; without services nothing is
    // saved.
    if (!OSRV || !OSRV->FechaEnRango(dFecha)) {
        VLMMSGALERT(QStringLiteral("Fecha fuera del rango establecido para la empresa. Ver opción:\r\n\r\n"
                                   "'Fichero->Rango de trabajo'"));
        return Detenido;
    }
    // A date before the company year needs the user's confirmation, and answering no stops the
    // save.
    if (dFecha.year() < OSRV->Periodo() &&
        !VLMMSGYESNO(QStringLiteral("¡Atención! La fecha del apunte es anterior al periodo activo.Deberá rehacer el "
                                    "último cierre para que el apunte se tenga en cuenta en el periodo en curso."
                                    "\r\n\r\n¿Desea continuar?")))
        return Detenido;
    // A line started and left empty is no line.
    CancelaLinea();
    // An existing entry with nothing changed is not saved; in bank mode it is still handed back as
    // a copy.
    if (!lAlta && !lModify) {
        if (lBanco) {
            oCopia = oAsiento.Clone();
            return Devuelto;
        }
        return SinCambios;
    }
    // The header is copied into the entry only here, so the page's controls only ever write this
    // object's fields.
    oAsiento.cDiario = cDiario;
    oAsiento.dFecha = dFecha;
    oAsiento.aEtiquet = aEtiquetas;
    // Bank mode never saves; the caller receives the filled copy.
    if (lBanco) {
        oCopia = oAsiento.Clone();
        return Devuelto;
    }
    if (!oAsiento.GrabaAsiento())
        return Fallido;
    lModify = false;  // what was typed is saved
    // In new-entry mode the next number is read and a fresh entry is prepared, keeping cDiario and
    // dFecha for the next one.
    if (lAlta) {
        nAsientoMostrado = OSRV->GetSiguienteAsiento();
        nuevaEntrada();
    }
    return Grabado;
}

bool TAsientoEditor::HayCambios() const
{
    if (lROnly)
        return false;
    if (lModify)
        return true;
    if (!lAlta)
        return false;
    // For a new entry untouched since it was shown, only a line with an account or a nonzero
    // amount counts; a line with text alone does not.
    for (int r = 0; r < nLineas(); ++r)
        if (!Valor(r, C::CUENTA).toString().trimmed().isEmpty() || Valor(r, C::IMPORTE).toDouble() != 0)
            return true;
    return false;
}

// ================================================================ reconciliation

QString TAsientoEditor::ladoOpuesto(int nFilaActual) const
{
    // Candidates are looked for on the side opposite the current line: "D" gives "H", while "H",
    // an empty side or no current row give "D".
    return Valor(nFilaActual, C::TIPO).toString() == QLatin1String("D") ? QStringLiteral("H") : QStringLiteral("D");
}

void TAsientoEditor::BuscaPorImporte(int nFilaActual)
{
    const QString cLado = ladoOpuesto(nFilaActual);
    cConcilCaption = QStringLiteral("P&osibles movimientos a conciliar por importe de ") + MuestraImporte(nBusImporte) +
                     (cLado == QLatin1String("H") ? QStringLiteral(" en el HABER ") : QStringLiteral(" en el DEBE "));
    // Filter and rows are both cleared before the query fills the dataset, so a search that finds
    // nothing leaves an empty list and lConcil false.
    oRsConcil->clearFilter();
    oRsConcil->clear();
    if (OSRV)
        OSRV->DatasetConcImporte(*oRsConcil, nBusImporte, cLado, true);
    lConcil = oRsConcil->rowCount() > 0;
}

void TAsientoEditor::BuscaPorCuenta(int nFilaActual)
{
    // Searches by the account in cBusCuenta, which comes from the last found or current line, not
    // necessarily the current one.
    const QString cLado = ladoOpuesto(nFilaActual);
    cConcilCaption = QStringLiteral("P&osibles movimientos a conciliar por la cuenta ") + cBusCuenta +
                     (cLado == QLatin1String("H") ? QStringLiteral(" en el HABER ") : QStringLiteral(" en el DEBE "));
    oRsConcil->clearFilter();
    oRsConcil->clear();
    if (OSRV)
        OSRV->DatasetConcCuenta(*oRsConcil, cBusCuenta, cLado, true);
    lConcil = oRsConcil->rowCount() > 0;
}

bool TAsientoEditor::CambiaEstado(int nCandidato)
{
    if (nCandidato < 0 || nCandidato >= oRsConcil->rowCount() || !OSRV)
        return false;
    // A candidate without an ID (0) cannot be marked.
    const qint64 nId = oRsConcil->value(nCandidato, QStringLiteral("ID")).toLongLong();
    if (nId == 0)
        return false;
    // The new mark is the opposite of the shown PUNTEO2. The row is updated only after the
    // services call succeeds, so a failure leaves the list as it was; the entry's date goes with
    // the change.
    const bool lNuevo = !oRsConcil->value(nCandidato, QStringLiteral("PUNTEO2")).toBool();
    if (!OSRV->CambiaEstadoConc(nId, lNuevo, dFecha))
        return false;
    oRsConcil->setValue(nCandidato, QStringLiteral("PUNTEO2"), lNuevo ? 1 : 0);
    return true;
}

void TAsientoEditor::CuentaCandidato(int nCandidato)
{
    if (nCandidato < 0 || nCandidato >= oRsConcil->rowCount())
        return;
    // Only the active account shown changes; the search values and the lines stay as they are.
    cCtaNombre = oRsConcil->value(nCandidato, QStringLiteral("NOMCTA")).toString();
    nCtaSaldo = oRsConcil->value(nCandidato, QStringLiteral("SALDOCTA")).toDouble();
    lCtaSaldo = true;
}

// ================================================================ listing

QString TAsientoEditor::TituloListado() const
{
    // Uses the number shown, which for a new entry is the next number read from the counter.
    return QStringLiteral("*** Asiento Nº ") + QString::number(nAsientoMostrado) + QStringLiteral(" de fecha ") +
           dFecha.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(" ***");
}

QList<TAsientoEditor::TLineaListado> TAsientoEditor::LineasListado() const
{
    QList<TLineaListado> a;
    for (int i = 0; i < nLineas(); ++i) {
        TLineaListado l;
        l.cCuenta = Valor(i, C::CUENTA).toString();
        l.cDescrip = Valor(i, C::DESCRIP).toString();
        const QString cTipo = Valor(i, C::TIPO).toString();
        const double n = Valor(i, C::IMPORTE).toDouble();
        // Each amount goes in the column of its side; a line with neither D nor H shows 0 in both
        // columns.
        l.nDebe = cTipo == QLatin1String("D") ? n : 0;
        l.nHaber = cTipo == QLatin1String("H") ? n : 0;
        a << l;
    }
    return a;
}
