// Writers that change single columns of the books or delete whole groups of
// rows: third-party defaults, entry flags, notes, deletions of accounts,
// entries, journals of a day, assets and all movements, reassignment of an
// account, remittance creation, asset schedules and bank-rule priorities.
// Entries, invoices and bills write their own rows in their classes.
#include "services/TContaServicios.h"
#include "platform/error/VlmError.h"
#include "services/CursorOcupado.h"
#include "services/DbKey.h"
#include "services/Importes.h"
#include <QFile>
#include <QFileInfo>
#include <cmath>

namespace {

// The checks a writer makes inside its transaction. The lookups of the same
// name report a failed read themselves and answer false; here a failed read
// must stop the writer and roll it back, under the writer's own title.
bool hayMovimientosEnCuenta(TMyDataSource& oDs, const QString& cCuenta)
{
    // Answers true as soon as any line posts to the account. The query stops at the first row, and
    // with no row the scalar comes back invalid.
    return oDs.scalar(QStringLiteral("SELECT 1 FROM Apuntes WHERE Cuenta = ? LIMIT 1"), {cCuenta}).isValid();
}

bool existeFacturaEnAsiento(TMyDataSource& oDs, qint64 nAsiento)
{
    // Read before the invoice row is deleted. Once it is gone, borraAsientoEn could no longer tell
    // which cash-basis column to clear by.
    return oDs.scalar(QStringLiteral("SELECT 1 FROM Facturas WHERE Asiento = ? LIMIT 1"), {nAsiento}).isValid();
}

bool activoUtilizado(TMyDataSource& oDs, qint64 nActivo)
{
    // Only rows already posted to an entry count. Schedule rows with Asiento 0 or NULL do not make
    // the asset used.
    return oDs.scalar(QStringLiteral("SELECT 1 FROM ActivosApuntes WHERE Activo = ? AND Asiento > 0 LIMIT 1"), {nActivo})
        .isValid();
}

// The rows of one entry in every table that hangs on its number, and its
// cash-basis rows: those of an invoice's entry are its payments, those of
// any other entry are the payments that entry recorded. Leaving them would
// keep feeding the cash-basis VAT summaries with payments that no longer
// exist.
void borraAsientoEn(TMyDataSource& oDs, qint64 nAsiento)
{
    // Must run before the loop below deletes the entry's Facturas row, or every entry would be
    // taken for a non-invoice one.
    const bool lFactura = existeFacturaEnAsiento(oDs, nAsiento);
    // Each of the five tables is cleared by the entry number alone. Every line of the entry goes,
    // whatever its journal or date.
    for (const char* cTabla : {"Apuntes", "Facturas", "Retenciones", "ApuntesEtiquetas", "Efectos"})
        oDs.run(QStringLiteral("DELETE FROM %1 WHERE Asiento = ?").arg(QLatin1String(cTabla)), {nAsiento});
    // An invoice's entry drops the cash-basis rows recorded against it as AsientoFac. Any other
    // entry drops those it recorded as AsientoPag.
    if (lFactura)
        oDs.run(QStringLiteral("DELETE FROM CriterioCaja WHERE AsientoFac = ?"), {nAsiento});
    else
        oDs.run(QStringLiteral("DELETE FROM CriterioCaja WHERE AsientoPag = ?"), {nAsiento});
}

// Deletes the account unless it has lines; false (and nothing done) then.
bool borraCuentaEn(TMyDataSource& oDs, const QString& cCuenta)
{
    // The check and the delete run in the caller's transaction, so no line can be posted between
    // them from this connection.
    if (hayMovimientosEnCuenta(oDs, cCuenta))
        return false;
    oDs.run(QStringLiteral("DELETE FROM Cuentas WHERE Codigo = ?"), {cCuenta});
    return true;
}

QString textoRechazoCuenta(const QString& cCuenta)
{
    // Shared by BorraCuenta and ReasignaCuenta. Both leave this text in cErrorMsg when the account
    // keeps lines.
    return QStringLiteral("Cuenta ") + cCuenta + QStringLiteral(" con movimientos. No se puede borrar.");
}

// The active statement layout: a fixed name chosen by the company setting,
// never a text from outside. Empty for a setting out of range.
QString tablaActiva(int nTipo, const char* const aTablas[3])
{
    // Settings 1 to 3 pick entries 0 to 2. For example, 2 gives aTablas[1], while 0 or 4 give an
    // empty name.
    return nTipo >= 1 && nTipo <= 3 ? QString(QLatin1String(aTablas[nTipo - 1])) : QString();
}

} // namespace

// ---------------------------------------------------------------- single-statement writers

namespace {

// Runs one UPDATE of a third party and tells whether it changed a row.
bool setTercero(TContaServicios& oSrv, const QString& cTitulo, const char* cColumna, const QVariant& uValor,
                qint64 nTercero)
{
    // Stays false when no third party has that code. The caller then gets false although the
    // statement itself succeeded.
    bool lCambiado = false;
    // The column name is always a fixed literal from the writers below, and both values are bound.
    const bool lOk = oSrv.EnTransaccion(cTitulo, true, [&](TMyDataSource& oDs) {
        oDs.run(QStringLiteral("UPDATE Terceros SET %1 = ? WHERE Codigo = ?").arg(QLatin1String(cColumna)),
                {uValor, nTercero});
        // changes() counts the rows touched by the UPDATE just run. Codigo is matched exactly, so
        // this is 0 or 1 here.
        lCambiado = oDs.changes() > 0;
    });
    return lOk && lCambiado;
}

} // namespace

bool TContaServicios::SetTerceroCuentaContra(qint64 nTercero, const QString& cCuenta)
{
    VLM_TRACE;
    // An unknown third-party code writes nothing and answers false. The same holds for the three
    // writers that follow.
    return setTercero(*this, QStringLiteral("Establecer cuenta de contrapartida en tercero"), "CuentaContra", cCuenta,
                      nTercero);
}

bool TContaServicios::SetTerceroCuentaDirecto(qint64 nTercero, const QString& cCuenta)
{
    VLM_TRACE;
    return setTercero(*this, QStringLiteral("Establecer cuenta de cobro/pago directo en tercero"), "CuentaDirecto",
                      cCuenta, nTercero);
}

bool TContaServicios::SetTerceroFPago(qint64 nTercero, int nFPagoID)
{
    VLM_TRACE;
    return setTercero(*this, QStringLiteral("Establecer forma de pago en tercero"), "FPagoID", nFPagoID, nTercero);
}

bool TContaServicios::SetTerceroIvaDefecto(qint64 nTercero, int nTipoIva)
{
    VLM_TRACE;
    return setTercero(*this, QStringLiteral("Establecer tipo de iva en tercero"), "IvaDefecto", nTipoIva, nTercero);
}

bool TContaServicios::CambiaEstadoConc(qint64 nApunte, bool lConciliado, const std::optional<QDate>& dFecha, bool lTrans)
{
    VLM_TRACE;
    // An empty date binds as NULL.
    const QDate dPago = !lConciliado ? QDate() : (dFecha ? *dFecha : QDate::currentDate());
    // Reconciling without a date stamps today. Unreconciling clears FecPago whatever dFecha holds.
    return EnTransaccion(QStringLiteral("Cambio de estado de conciliación"), lTrans, [&](TMyDataSource& oDs) {
        oDs.run(QStringLiteral("UPDATE Apuntes SET Punteo = ?, FecPago = ? WHERE ID = ?"), {lConciliado, dPago, nApunte});
    });
}

bool TContaServicios::CambiaEstadoRetenido(qint64 nApunte, bool lRetenido)
{
    VLM_TRACE;
    // Always runs in a transaction of its own, and flags only the single line with that ID.
    return EnTransaccion(QStringLiteral("Cambio de estado retenido"), true, [&](TMyDataSource& oDs) {
        oDs.run(QStringLiteral("UPDATE Apuntes SET Retenido = ? WHERE ID = ?"), {lRetenido, nApunte});
    });
}

bool TContaServicios::CambiaEstadoColor(qint64 nAsiento, int nColor, bool lTrans)
{
    VLM_TRACE;
    return EnTransaccion(QStringLiteral("Cambio de estado de color"), lTrans, [&](TMyDataSource& oDs) {
        // Any colour of 0 or below clears it. The colour is set on every line of the entry at
        // once.
        if (nColor > 0)
            oDs.run(QStringLiteral("UPDATE Apuntes SET Color = ? WHERE Asiento = ?"), {nColor, nAsiento});
        else
            oDs.run(QStringLiteral("UPDATE Apuntes SET Color = NULL WHERE Asiento = ?"), {nAsiento});
    });
}

bool TContaServicios::CambiaEtiqueta(const QString& cVieja, const QString& cNueva, bool lTrans)
{
    VLM_TRACE;
    // Renames the tag on every line of every entry that carries it, with no filter by entry or
    // date.
    return EnTransaccion(QStringLiteral("Cambio de etiqueta másivo"), lTrans, [&](TMyDataSource& oDs) {
        oDs.run(QStringLiteral("UPDATE ApuntesEtiquetas SET Etiqueta = ? WHERE Etiqueta = ?"), {cNueva, cVieja});
    });
}

bool TContaServicios::BancosAutoSetPrioridad(const QString& cAlias, int nPrioridad)
{
    VLM_TRACE;
    // Touches only the rule with that alias. To renumber all rules, use BancosAutoPrioridad.
    return EnTransaccion(QStringLiteral("Cambio de prioridad en automatismos bancarios"), true, [&](TMyDataSource& oDs) {
        oDs.run(QStringLiteral("UPDATE BancosAuto SET Prioridad = ? WHERE Alias = ?"), {nPrioridad, cAlias});
    });
}

bool TContaServicios::BorraActivoApunte(qint64 nId, bool lTrans)
{
    VLM_TRACE;
    return EnTransaccion(QStringLiteral("Borra apunte de activo"), lTrans, [&](TMyDataSource& oDs) {
        // Removes one schedule row by its ID alone, whatever its Asiento holds.
        oDs.run(QStringLiteral("DELETE FROM ActivosApuntes WHERE ID = ?"), {nId});
    });
}

namespace {

// The accounts text and the note are bound like every other value: they
// are typed by the user and may hold quotes.
bool setLayoutConfig(TContaServicios& oSrv, const QString& cTitulo, const char* cColumnaTipo,
                     const char* const aTablas[3], const QVariant& uCodigo, const QString& cCuentas, const QString& cNota)
{
    // Without a settings row nTipo is 0, and the check below is skipped.
    const int nTipo = oSrv.oRSConfig() ? oSrv.oRSConfig()->value(QLatin1String(cColumnaTipo)).toInt() : 0;
    const QString cTabla = tablaActiva(nTipo, aTablas);
    // A bad setting is reported before any transaction opens, so nothing is written.
    if (oSrv.oRSConfig() && cTabla.isEmpty()) {
        oSrv.ShowError(cTitulo, QStringLiteral("El valor %1 de %2 en la configuración de la empresa no es válido")
                                    .arg(nTipo)
                                    .arg(QLatin1String(cColumnaTipo)));
        return false;
    }
    return oSrv.EnTransaccion(cTitulo, true, [&](TMyDataSource& oDs) {
        // The table name always comes from the caller's fixed array. Only the three values are
        // bound.
        oDs.run(QStringLiteral("UPDATE %1 SET Cuentas = ?, Nota = ? WHERE Codigo = ?").arg(cTabla), {cCuentas, cNota, uCodigo});
    });
}

} // namespace

bool TContaServicios::SetBalSitConfig(const QVariant& uCodigo, const QString& cCuentas, const QString& cNota)
{
    VLM_TRACE;
    // The order matches the TipBalSit setting: 1 normal, 2 abridged, 3 for small companies.
    static const char* const aTablas[3] = {"BalanceNormal", "BalanceAbreviado", "BalancePyme"};
    return setLayoutConfig(*this, QStringLiteral("Establecimiento de la configuración de cuentas del balance de situación"),
                           "TipBalSit", aTablas, uCodigo, cCuentas, cNota);
}

bool TContaServicios::SetPyGConfig(const QVariant& uCodigo, const QString& cCuentas, const QString& cNota)
{
    VLM_TRACE;
    // Same order as the balance sheet: TipPyG 1, 2 and 3 pick these three layouts in turn.
    static const char* const aTablas[3] = {"PygNormal", "PygAbreviado", "PygPyme"};
    return setLayoutConfig(*this, QStringLiteral("Establecimiento de la configuración de cuentas de Pérdidas y ganancias"),
                           "TipPyG", aTablas, uCodigo, cCuentas, cNota);
}

// ---------------------------------------------------------------- third parties

namespace {

// The saved row of a third party as a record, every column by its name.
TCiHash filaTercero(TMyDataSource& oDs, const QVariant& uCodigo)
{
    // The throw stops the writer that called this. NuevoTercero's guard then rolls back and
    // reports it.
    const vsql::Dataset oRs = oDs.query(QStringLiteral("SELECT * FROM Terceros WHERE Codigo = ?"), {uCodigo});
    if (oRs.rowCount() == 0)
        throw vsql::SqlError(QStringLiteral("No se encuentra el tercero guardado"));
    TCiHash h;
    // Keys are the column names as the query reports them, with each value taken from the single
    // row.
    for (int i = 0; i < oRs.columnCount(); ++i)
        h.insert(oRs.columnName(i), oRs.value(0, i));
    return h;
}

bool vacio(const QVariant& u)
{
    // Blank text also counts as empty. For example, "  " is empty, while 0 is not, since it reads
    // as "0".
    return !u.isValid() || u.isNull() || u.toString().trimmed().isEmpty();
}

} // namespace

bool TContaServicios::NuevoTercero(std::optional<TCiHash>& oTercero, bool lTrans)
{
    VLM_TRACE;
    TMyDataSource* oDs = m_oDSEmpresa.get();
    // With no open company it answers false at once, without a message and without touching
    // oTercero.
    if (!oDs || !oDs->IsConnected())
        return false;
    oDs->ClearErrors();
    bool lIniciada = false;
    std::optional<TCiHash> oGuardado;
    const bool lOk = VlmGuard(
        [&] {
            // The template: a row made with the table's defaults inside a
            // savepoint that is then undone, so nothing is saved.
            if (!oTercero) {
                // The savepoint wraps only the template insert. It works whether or not the caller
                // already holds a transaction.
                oDs->run(QStringLiteral("SAVEPOINT PlantillaTercero"));
                TCiHash h;
                try {
                    oDs->run(QStringLiteral("INSERT INTO Terceros DEFAULT VALUES"));
                    // Reading the row back gives every column the value the schema fills in by
                    // default.
                    h = filaTercero(*oDs, oDs->lastInsertId());
                } catch (...) {
                    oDs->tryRun(QStringLiteral("ROLLBACK TO PlantillaTercero"));
                    oDs->tryRun(QStringLiteral("RELEASE PlantillaTercero"));
                    throw;
                }
                oDs->run(QStringLiteral("ROLLBACK TO PlantillaTercero"));
                oDs->run(QStringLiteral("RELEASE PlantillaTercero"));
                // With no code, saving this template later takes the insert path and receives a
                // new code.
                h.insert(QStringLiteral("Codigo"), QVariant());  // the code is given on saving
                oGuardado = h;
                return;
            }

            // Only the table's own columns are written, by their names in the
            // schema: the record may come from a user script.
            const QStringList aColumnas = oDs->columnsOf(QStringLiteral("Terceros"));
            const QVariant uCodigo = oTercero->value(QStringLiteral("Codigo"));
            const bool lSinCodigo = vacio(uCodigo);
            if (lTrans) {
                oDs->Begin();
                lIniciada = true;
            }
            // Finds a row only if a third party with that code is already saved. A record without
            // a code never matches.
            const bool lExiste = oDs->scalar(QStringLiteral("SELECT 1 FROM Terceros WHERE Codigo = ?"),
                                             {lSinCodigo ? QVariant(-1) : uCodigo})
                                     .isValid();
            QStringList aNombres;
            QVariantList aValores;
            // The loop walks the schema's order, so names and values stay paired. A key differing
            // only in case is found only if the record's lookup allows it.
            for (const QString& cColumna : aColumnas) {
                if (!oTercero->contains(cColumna))
                    continue;
                // Codigo is left out of an update, where it is the WHERE key, and out of an insert
                // without a code, so the table assigns one.
                if (cColumna.compare(QLatin1String("Codigo"), Qt::CaseInsensitive) == 0 && (lExiste || lSinCodigo))
                    continue;
                // Names are quoted so a column whose name is an SQL word still parses.
                aNombres << QLatin1Char('"') + cColumna + QLatin1Char('"');
                aValores << oTercero->value(cColumna);
            }
            QVariant uGuardado = uCodigo;
            if (lExiste) {
                // A record holding only Codigo updates nothing, but the saved row is still read
                // back.
                if (!aNombres.isEmpty()) {
                    aValores << uCodigo;
                    // For example, columns Nombre and Nif build UPDATE Terceros SET "Nombre" = ?,
                    // "Nif" = ? WHERE Codigo = ?, with the code bound last.
                    oDs->run(QStringLiteral("UPDATE Terceros SET ") + aNombres.join(QStringLiteral(" = ?, "))
                                 + QStringLiteral(" = ? WHERE Codigo = ?"),
                             aValores);
                }
            } else {
                // An INTEGER PRIMARY KEY left empty takes the highest code plus one.
                if (aNombres.isEmpty())
                    oDs->run(QStringLiteral("INSERT INTO Terceros DEFAULT VALUES"));
                else
                    oDs->run(QStringLiteral("INSERT INTO Terceros (") + aNombres.join(QStringLiteral(", "))
                                 + QStringLiteral(") VALUES (") + QStringList(aNombres.size(), QStringLiteral("?")).join(QStringLiteral(", "))
                                 + QLatin1Char(')'),
                             aValores);
                // The row just inserted is found again by the id of that insert, whether the code
                // was given or assigned.
                uGuardado = oDs->lastInsertId();
            }
            // The caller gets the row as saved, with defaults and the assigned code, not the
            // record it passed.
            oGuardado = filaTercero(*oDs, uGuardado);
            if (lTrans) {
                // Cleared right after the commit, so a later failure cannot roll back a finished
                // write.
                oDs->Commit();
                lIniciada = false;
            }
        },
        [&](const TError&) {
            // Rolls back only a transaction this call began. When lTrans is false the caller's own
            // transaction is left alone.
            if (lIniciada)
                oDs->Rollback();
        });
    // On failure the caller's record stays as it was passed.
    if (lOk)
        oTercero = oGuardado;
    return lOk;
}

// ---------------------------------------------------------------- notes

bool TContaServicios::GuardaNota(qint64 nAsiento, const QString& cNota, const QString& cUrl1, const QString& cUrl2,
                                 const QString& cUrl3, bool lTrans)
{
    VLM_TRACE;
    // Blank when all four texts together are only spaces. For example, a note of " " and empty
    // links delete the note.
    const bool lVacia = (cNota + cUrl1 + cUrl2 + cUrl3).trimmed().isEmpty();
    return EnTransaccion(QStringLiteral("Establecimiento de nota en apunte"), lTrans, [&](TMyDataSource& oDs) {
        if (lVacia) {
            // The note row goes, and the flag on every line of the entry drops to 0.
            oDs.run(QStringLiteral("DELETE FROM Notas WHERE AsientoID = ?"), {nAsiento});
            oDs.run(QStringLiteral("UPDATE Apuntes SET Nota = ? WHERE Asiento = ?"), {0, nAsiento});
        } else {
            // Writes all four texts at once. An empty link is stored as an empty text, not as
            // NULL.
            oDs.run(QStringLiteral("INSERT OR REPLACE INTO Notas(AsientoID, Nota, Url1, Url2, Url3) VALUES (?, ?, ?, ?, ?)"),
                    {nAsiento, cNota, cUrl1, cUrl2, cUrl3});
            // The flag is set on every line of the entry, not only on one.
            oDs.run(QStringLiteral("UPDATE Apuntes SET Nota = ? WHERE Asiento = ?"), {1, nAsiento});
        }
    });
}

// ---------------------------------------------------------------- deletions

bool TContaServicios::BorraCuenta(const QString& cCuenta, bool lTrans)
{
    VLM_TRACE;
    bool lBorrada = false;
    // The title carries the code, so an error report names the account.
    const bool lOk = EnTransaccion(QStringLiteral("Borrado de cuenta ") + cCuenta, lTrans,
                                   [&](TMyDataSource& oDs) { lBorrada = borraCuentaEn(oDs, cCuenta); });
    // The refusal is not an error of the transaction. It is left in cErrorMsg, and the call still
    // answers false.
    if (lOk && !lBorrada)
        cErrorMsg = textoRechazoCuenta(cCuenta);
    return lOk && lBorrada;
}

bool TContaServicios::BorraAsiento(qint64 nAsiento, bool lTrans)
{
    VLM_TRACE;
    // All rows of the entry and its cash-basis rows go together. If any delete fails, none remain
    // deleted.
    return EnTransaccion(QStringLiteral("Borrado del asiento"), lTrans,
                         [&](TMyDataSource& oDs) { borraAsientoEn(oDs, nAsiento); });
}

bool TContaServicios::BorraDiario(const QString& cDiario, const QDate& dFecha)
{
    VLM_TRACE;
    return EnTransaccion(QStringLiteral("Borrado del asiento"), true, [&](TMyDataSource& oDs) {
        // The busy cursor lasts for the whole loop, since it is destroyed when the lambda returns.
        TCursorOcupado oCursor;
        // Gathers each entry with at least one line in that journal on that day. Each entry then
        // goes whole.
        const QList<QVariantList> aAsientos =
            oDs.queryArray(QStringLiteral("SELECT DISTINCT Asiento FROM Apuntes WHERE Diario = ? AND Fecha = ?"),
                           {cDiario, dFecha});
        for (const QVariantList& aFila : aAsientos)
            borraAsientoEn(oDs, aFila.at(0).toLongLong());
    });
}

bool TContaServicios::BorraActivo(qint64 nActivo, bool lTrans, bool lConDotaciones)
{
    VLM_TRACE;
    bool lBorrado = false;
    const bool lOk = EnTransaccion(QStringLiteral("Borrado de activo"), lTrans, [&](TMyDataSource& oDs) {
        // The entries of posted quotas are the user's to reverse: only a
        // caller that has warned about them and been told yes goes on.
        if (!lConDotaciones && activoUtilizado(oDs, nActivo))
            return;
        // Schedule rows go first, then the asset. Both run in one transaction, so no orphan rows
        // are left.
        oDs.run(QStringLiteral("DELETE FROM ActivosApuntes WHERE Activo = ?"), {nActivo});
        oDs.run(QStringLiteral("DELETE FROM Activos WHERE Id = ?"), {nActivo});
        lBorrado = true;
    });
    // Reached only when the asset had posted quotas and lConDotaciones was false, so nothing was
    // deleted.
    if (lOk && !lBorrado)
        cErrorMsg = QStringLiteral("El activo ") + QString::number(nActivo)
            + QStringLiteral(" tiene dotaciones contabilizadas. No se puede borrar.");
    return lOk && lBorrado;
}

bool TContaServicios::BorraMovimientos()
{
    VLM_TRACE;
    const QString cTitulo = QStringLiteral("Borrado de movimientos");
    TMyDataSource* oDs = m_oDSEmpresa.get();
    bool lConLineas = false;
    // Counting first spares the copy when the book holds no lines.
    if (!EnTransaccion(cTitulo, false, [&](TMyDataSource& o) {
            lConLineas = o.scalar(QStringLiteral("SELECT Count(*) FROM APUNTES")).toLongLong() > 0;
        }))
        return false;

    // The safety copy goes through SQLite's backup, which copies a
    // consistent image of the open file; it is written beside the old copy
    // first, so a failed copy never costs the previous one. Without the copy
    // nothing is deleted.
    if (lConLineas) {
        // For example, /data/empresa.db gives /data/empresa.bak and the working name
        // /data/empresa.bak.tmp.
        const QFileInfo oFile(oDs->path());
        const QString cBak = oFile.absolutePath() + QLatin1Char('/') + oFile.completeBaseName() + QStringLiteral(".bak");
        const QString cTmp = cBak + QStringLiteral(".tmp");
        QString cError;
        // A leftover temporary file from an earlier failed run is cleared before the copy.
        QFile::remove(cTmp);
        // The copy is made with the company's key, so it opens like the book itself.
        bool lCopia = vsql::backupTo(*oDs, cTmp, DbKey::value(), &cError);
        // The old copy is removed only once the new one exists in full.
        if (lCopia && QFile::exists(cBak) && !QFile::remove(cBak)) {
            lCopia = false;
            cError = QStringLiteral("no se puede sustituir la copia anterior");
        }
        if (lCopia && !QFile::rename(cTmp, cBak)) {
            lCopia = false;
            cError = QStringLiteral("no se puede renombrar la copia");
        }
        // Any failed step removes the partial file and stops before the delete transaction opens.
        if (!lCopia) {
            QFile::remove(cTmp);
            ShowError(cTitulo, QStringLiteral("No se pudo hacer la copia de seguridad ") + cBak + QStringLiteral(": ")
                                   + cError + QStringLiteral("\r\nNo se ha borrado ningún movimiento."));
            return false;
        }
    }

    // Cash-basis payments go with the invoices they paid: left behind they
    // would still count in the cash-basis VAT summaries.
    return EnTransaccion(cTitulo, true, [&](TMyDataSource& o) {
        TCursorOcupado oCursor;
        for (const char* cTabla : {"Apuntes", "ApuntesEtiquetas", "Facturas", "Retenciones", "Efectos", "Saldos",
                                   "ActivosApuntes", "ModelosHistorico", "Remesas", "CriterioCaja",
                                   "ContaPlusImportados"})
            o.run(QStringLiteral("DELETE FROM %1").arg(QLatin1String(cTabla)));
    });
}

bool TContaServicios::BorraTodo()
{
    VLM_TRACE;
    // Unlike BorraMovimientos, no safety copy is made before this delete. It also removes
    // accounts, third parties, assets and banks.
    return EnTransaccion(QStringLiteral("Borrado de toda la información contable"), true, [&](TMyDataSource& o) {
        TCursorOcupado oCursor;
        for (const char* cTabla : {"Activos", "ActivosApuntes", "Apuntes", "ApuntesEtiquetas", "Bancos", "BancosAuto",
                                   "Cuentas", "Efectos", "Facturas", "ModelosHistorico", "Remesas", "Retenciones",
                                   "Saldos", "Terceros", "CriterioCaja", "ContaPlusImportados"})
            o.run(QStringLiteral("DELETE FROM %1").arg(QLatin1String(cTabla)));
    });
}

// ---------------------------------------------------------------- reassignment

bool TContaServicios::ReasignaCuenta(const QString& cVieja, const QString& cNueva, const QDate& dDesde,
                                     const QDate& dHasta, bool lBorrar, bool lTerceros, int nLado, int nTipoFactura)
{
    VLM_TRACE;
    const QString cTitulo = QStringLiteral("Reasignación de cuenta contable");
    // Cleared first, so a stale message cannot be taken as this call's refusal.
    cErrorMsg.clear();
    // Codes are compared and written trimmed, so " 4300 " reassigns 4300.
    const QString cOrigen = cVieja.trimmed();
    const QString cDestino = cNueva.trimmed();
    // Bad input changes nothing: lines must never end on an account that is
    // not in the chart.
    if (cOrigen.isEmpty() || cDestino.isEmpty()) {
        ShowError(cTitulo, QStringLiteral("Debe indicar la cuenta origen y la cuenta destino"));
        return false;
    }
    if (cOrigen == cDestino) {
        ShowError(cTitulo, QStringLiteral("La cuenta origen y destino no pueden ser la misma"));
        return false;
    }

    bool lRechazo = false;
    QString cSinDestino;
    const bool lOk = EnTransaccion(cTitulo, true, [&](TMyDataSource& oDs) {
        TCursorOcupado oCursor;
        // Checked inside the transaction, before any write. Returning from the lambda commits an
        // empty transaction.
        if (!oDs.scalar(QStringLiteral("SELECT 1 FROM Cuentas WHERE Codigo = ? LIMIT 1"), {cDestino}).isValid()) {
            cSinDestino = QStringLiteral("No existe la cuenta destino ") + cDestino;
            return;  // nothing written yet
        }

        // nLado 2 moves only debit lines and 3 only credit lines. Any other value moves both.
        QString cLado;
        if (nLado == 2)
            cLado = QStringLiteral(" AND TIPO = 'D'");
        else if (nLado == 3)
            cLado = QStringLiteral(" AND TIPO = 'H'");
        // BETWEEN includes both ends, so lines dated on dDesde and on dHasta move.
        oDs.run(QStringLiteral("UPDATE Apuntes SET Cuenta = ? WHERE Cuenta = ? AND FECHA BETWEEN ? AND ?") + cLado,
                {cDestino, cOrigen, dDesde, dHasta});

        QString cTipo;
        // nTipoFactura 2 limits invoice changes to type R and 3 to type S. Any other value covers
        // all invoices.
        if (nTipoFactura == 2)
            cTipo = QStringLiteral(" AND TIPO = 'R'");
        else if (nTipoFactura == 3)
            cTipo = QStringLiteral(" AND TIPO = 'S'");
        // Each of the five account columns is rewritten only where it held the old account.
        for (const char* cCol : {"CtaSujeto", "TrasCta1", "TrasCta2", "TrasCta3", "CtaDirect"})
            oDs.run(QStringLiteral("UPDATE Facturas SET %1 = ? WHERE %1 = ? AND FECHA BETWEEN ? AND ?").arg(QLatin1String(cCol))
                        + cTipo,
                    {cDestino, cOrigen, dDesde, dHasta});

        // Third-party defaults ignore the date range and change wherever they named the old
        // account.
        if (lTerceros)
            for (const char* cCol : {"CuentaCliente", "CuentaProveedor", "CuentaSocio", "CuentaContra", "CuentaTrabajador"})
                oDs.run(QStringLiteral("UPDATE Terceros SET %1 = ? WHERE %1 = ?").arg(QLatin1String(cCol)),
                        {cDestino, cOrigen});

        // Lines outside the range keep the old account in use: it stays.
        if (lBorrar)
            lRechazo = !borraCuentaEn(oDs, cOrigen);
    });
    // The missing destination is shown only after the empty transaction ends.
    if (lOk && !cSinDestino.isEmpty()) {
        ShowError(cTitulo, cSinDestino);
        return false;
    }
    // The move itself succeeded, so the call still answers true. The kept account is told only
    // through cErrorMsg.
    if (lOk && lRechazo)
        cErrorMsg = textoRechazoCuenta(cOrigen);
    return lOk;
}

// ---------------------------------------------------------------- remittances

int TContaServicios::NuevaRemesa(int nOperacion, const QDate& dFecha, int nBancoID, const QDate& dOpDesde,
                                 const QDate& dOpHasta, const QDate& dVtoDesde, const QDate& dVtoHasta)
{
    VLM_TRACE;
    // Missing bounds fall back to the first and last day of the current period's year.
    const int nAnio = Periodo();
    auto desde = [&](const QDate& d) { return d.isValid() ? d : QDate(nAnio, 1, 1); };
    auto hasta = [&](const QDate& d) { return d.isValid() ? d : QDate(nAnio, 12, 31); };

    QString cFormas;
    QString cEstados;
    // Operations 1 and 2 collect commercial bills. Operations 3 to 5 pick one type of payment form
    // each. Any other value answers 0 before the database is touched.
    switch (nOperacion) {
    case 1:
    case 2:
        cFormas = QStringLiteral("EfectoComercial");
        cEstados = QStringLiteral(" AND EstadoID IN(1, 3)");
        break;
    case 3:
        cFormas = QStringLiteral("TipoEfectoID = 5");
        break;
    case 4:
        cFormas = QStringLiteral("TipoEfectoID = 3");
        break;
    case 5:
        cFormas = QStringLiteral("TipoEfectoID = 2");
        break;
    default:
        return 0;
    }
    // Operations 3 to 5 also accept state 0.
    if (cEstados.isEmpty())
        cEstados = QStringLiteral(" AND EstadoID IN(0, 1, 3)");
    // Receivables for collection remittances, payables for payment ones.
    const QString cCuentas = nOperacion <= 2 ? QStringLiteral(" AND (Cuenta LIKE '4300%' OR Cuenta LIKE '4400%')")
                                             : QStringLiteral(" AND (Cuenta LIKE '4000%' OR Cuenta LIKE '4100%')");

    TMyDataSource* oDs = m_oDSEmpresa.get();
    // Stays -1 only if the guard's failure branch runs, which sets it again anyway.
    int nResultado = -1;
    bool lIniciada = false;
    VlmGuard(
        [&] {
            // Thrown so the guard reports it and the call answers -1.
            if (!oDs || !oDs->IsConnected())
                throw vsql::SqlError(QStringLiteral("No hay ninguna empresa abierta"));
            oDs->ClearErrors();
            QVariantList aFormas;
            for (const QVariantList& aFila :
                 oDs->queryArray(QStringLiteral("SELECT FPagoID FROM FormasDePago WHERE ") + cFormas))
                aFormas << aFila.at(0).toLongLong();
            // With no matching payment form there is nothing to assign. The call answers 0 before
            // any transaction opens.
            if (aFormas.isEmpty()) {
                nResultado = 0;
                return;
            }
            oDs->Begin();
            lIniciada = true;
            // A missing remittance date takes today.
            oDs->run(QStringLiteral("INSERT INTO Remesas (Operacion, Fecha, BancoID, FecEnviada, FecCobrada, FecVencida)"
                                    " VALUES (?, ?, ?, NULL, NULL, NULL)"),
                     {nOperacion, dFecha.isValid() ? dFecha : QDate::currentDate(), nBancoID});
            // The new number is taken as the highest RemesaID just after the insert.
            const qint64 nRemesa = oDs->scalar(QStringLiteral("SELECT Max( RemesaID ) FROM Remesas ")).toLongLong();
            // The number is a field of 10 digits wherever the books go.
            if (nRemesa > 9999999999LL) {
                cErrorMsg = QStringLiteral("No quedan números de remesa: el último que admite la empresa es el 9.999.999.999.");
                throw vsql::SqlError(cErrorMsg);
            }
            // Only unpaid lines that are not held and not yet in a remittance join, within both
            // date ranges.
            oDs->run(QStringLiteral("UPDATE Apuntes SET RemesaID = ? WHERE ( Fecha BETWEEN ? AND ? ) AND ( FecVencim "
                                    "BETWEEN ? AND ? ) AND FecPago IS NULL AND RemesaID IS NULL AND FPagoID IS NOT NULL "
                                    "AND Retenido = 0")
                         + cCuentas + cEstados + QStringLiteral(" AND FpagoID IN (?)"),
                     {nRemesa, desde(dOpDesde), hasta(dOpHasta), desde(dVtoDesde), hasta(dVtoHasta), aFormas});
            // The count of bills assigned becomes the call's result. For example, 7 lines tagged
            // means 7 is returned.
            const int nAsignados = oDs->changes();
            // No bill, no remittance: an empty one is never left behind.
            if (nAsignados == 0) {
                // Rolling back undoes the remittance insert too, so its number is not used.
                oDs->Rollback();
                nResultado = 0;
            } else {
                oDs->Commit();
                nResultado = nAsignados;
            }
            lIniciada = false;
        },
        [&](const TError&) {
            if (lIniciada)
                oDs->Rollback();
            // Every failure answers -1, unlike the 0 given when no bill or form matched.
            nResultado = -1;
        });
    return nResultado;
}

// ---------------------------------------------------------------- bill merging

TContaServicios::TCarteraFusion TContaServicios::bCarteraFusion;

bool TContaServicios::CarteraFusion(qint64 nTercero, const QList<qint64>& aIds, const QDate& dFecha, double nIngresos,
                                    double nContado, int nFPagoID, const QList<QDate>& aFechas, const QList<double>& aImportes)
{
    VLM_TRACE;
    // The callback is set from outside. Without it the call stops with a message and changes
    // nothing.
    if (!bCarteraFusion) {
        ShowError(QStringLiteral("Fusión de efectos"), QStringLiteral("La cartera de efectos no está disponible"));
        return false;
    }
    // The callback's answer is returned as it stands.
    return bCarteraFusion(nTercero, aIds, dFecha, nIngresos, nContado, nFPagoID, aFechas, aImportes);
}

// ---------------------------------------------------------------- assets

bool TContaServicios::ActualizaActivosDetalle(const vsql::AbstractDataset& oDetalle, qint64 nActivo, bool lTrans)
{
    VLM_TRACE;
    return EnTransaccion(QStringLiteral("Actualización del detalle de activo"), lTrans, [&](TMyDataSource& oDs) {
        // Only unposted rows are cleared. Posted quotas keep their rows and their links to
        // entries.
        oDs.run(QStringLiteral("DELETE FROM ActivosApuntes WHERE Activo = ? AND ( Asiento IS NULL OR Asiento = 0 )"),
                {nActivo});
        for (int i = 0; i < oDetalle.rowCount(); ++i) {
            // Posted rows in the detail are skipped so they are not written twice.
            if (oDetalle.value(i, QStringLiteral("ASIENTO")).toLongLong() != 0)
                continue;  // posted: its row is still in the table
            // The amount is rounded before it is stored.
            oDs.run(QStringLiteral("INSERT INTO ActivosApuntes( Activo, Periodo, Importe, Dias ) VALUES ( ?, ?, ?, ? )"),
                    {nActivo, oDetalle.value(i, QStringLiteral("PERIODO")),
                     Importes::Redondea(oDetalle.value(i, QStringLiteral("IMPORTE")).toDouble()),
                     oDetalle.value(i, QStringLiteral("DIAS"))});
        }
    });
}

TContaServicios::TGrabadorAsiento TContaServicios::bGrabaAsiento;

bool TContaServicios::ActivoGeneraDotEj(const QDate& dFecha, const TProgreso& bProgreso)
{
    VLM_TRACE;
    const QString cTitulo = QStringLiteral("Generar amortización del ejercicio en curso");
    // Checked before any read, so a missing recorder costs nothing.
    if (!bGrabaAsiento) {
        ShowError(cTitulo, QStringLiteral("El asiento contable no está disponible"));
        return false;
    }
    const int nAnio = Periodo();
    QList<QVariantList> aFilas;
    // The pending quotas are read first, outside the posting transaction, to size the progress.
    if (!EnTransaccion(cTitulo, false, [&](TMyDataSource& oDs) {
            aFilas = oDs.queryArray(
                QStringLiteral("SELECT AA.ID, AA.Importe, A.Nombre, AT.CuentaDot, AT.CuentaAcum FROM ActivosApuntes AA "
                               "INNER JOIN Activos AS A ON AA.Activo = A.Id "
                               "INNER JOIN ActivosTipo AS AT ON A.Tipo = AT.ActivoID "
                               "WHERE AA.Periodo = ? AND ( AA.Asiento = 0 OR AA.Asiento IS NULL ) ORDER BY AA.Activo, AA.ID"),
                {nAnio});
        }))
        return false;
    const int nMax = static_cast<int>(aFilas.size());
    // Progress starts at 0 of the total before the first entry.
    if (bProgreso)
        bProgreso(0, nMax);
    const bool lOk = EnTransaccion(cTitulo, true, [&](TMyDataSource& oDs) {
        const TCursorOcupado oCursor;
        for (int i = 0; i < nMax; ++i) {
            const QVariantList& aFila = aFilas.at(i);
            const double nImporte = Importes::Redondea(aFila.at(1).toDouble());
            // A quota that rounds to zero posts no entry but still advances the progress.
            if (!Importes::EsCero(nImporte)) {
                const QString cTexto = QStringLiteral("Amortización ") + aFila.at(2).toString();
                QString cMotivo;
                // Each quota becomes one type M entry, with debit to the charge account and credit
                // to the accumulated account for the same amount.
                const qint64 nAsiento = bGrabaAsiento(QStringLiteral("M"), dFecha,
                                                      {{aFila.at(3).toString(), cTexto, QStringLiteral("D"), nImporte},
                                                       {aFila.at(4).toString(), cTexto, QStringLiteral("H"), nImporte}},
                                                      cMotivo);
                // Any failed entry throws. That rolls back every entry already posted in this run.
                if (nAsiento <= 0)
                    throw vsql::SqlError(cTexto + QStringLiteral(": ") + cMotivo.trimmed());
                // Linking the row to its entry keeps the next run from posting it again.
                oDs.run(QStringLiteral("UPDATE ActivosApuntes SET Asiento = ? WHERE ID = ?"), {nAsiento, aFila.at(0)});
            }
            if (bProgreso)
                bProgreso(i + 1, nMax);
        }
    });
    // The rollback took back the entry numbers the settings row had cached.
    if (!lOk && m_oRSConfig) {
        try {
            m_oRSConfig->Load();
        } catch (const vsql::SqlError&) {
        }
    }
    return lOk;
}

bool TContaServicios::ActivoAnulaDotEj()
{
    VLM_TRACE;
    const int nAnio = Periodo();
    return EnTransaccion(QStringLiteral("Anular amortización del ejercicio en curso"), true, [&](TMyDataSource& oDs) {
        // Every schedule row of the current year, posted or not.
        const QList<QVariantList> aFilas =
            oDs.queryArray(QStringLiteral("SELECT Id, Asiento FROM ActivosApuntes WHERE Periodo = ?"), {nAnio});
        for (const QVariantList& aFila : aFilas) {
            const qint64 nAsiento = aFila.at(1).toLongLong();
            // Unposted rows have no entry to undo.
            if (nAsiento == 0)
                continue;
            // The entry and its rows go. The schedule row stays, reset below so it can be posted
            // again.
            borraAsientoEn(oDs, nAsiento);
            oDs.run(QStringLiteral("UPDATE ActivosApuntes SET Asiento = 0 WHERE ID = ?"), {aFila.at(0)});
        }
    });
}

// ---------------------------------------------------------------- bank rules

bool TContaServicios::BancosAutoPrioridad(int nSalto)
{
    VLM_TRACE;
    return EnTransaccion(QStringLiteral("Cambio de prioridad en automatismos bancarios"), true, [&](TMyDataSource& oDs) {
        // Ordered by current priority, so the relative order of the rules is kept.
        const QList<QVariantList> aReglas =
            oDs.queryArray(QStringLiteral("SELECT Alias, Prioridad, 0 AS Temp FROM BancosAuto ORDER BY Prioridad"));
        // Renumbered in steps of nSalto. For example, a step of 10 with three rules gives 10, 20
        // and 30. The product is taken in 64 bits so it cannot overflow an int.
        for (int i = 0; i < aReglas.size(); ++i)
            oDs.run(QStringLiteral("UPDATE BancosAuto SET Prioridad = ? WHERE Alias = ?"),
                    {static_cast<qint64>(nSalto) * (i + 1), aReglas.at(i).at(0)});
    });
}
