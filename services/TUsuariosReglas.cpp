/*
 * Reads the company's users and decides whether a save or a delete may go ahead. Lee loads the
 * Usuarios rows ordered by code. cErrorGuardar and cErrorSuprimir build the list as it would stand
 * after the change and test it with HayAdministrador, returning an empty string when allowed or
 * one of the message constants. TLoginIntentos counts failed logins per company file for the whole
 * process and turns the count into a wait, reading time through the replaceable bAhora clock.
 */
#include "services/TUsuariosReglas.h"

#include "services/TMyDataSource.h"

#include <algorithm>

namespace UsuariosReglas {

QList<TUsuarioFila> Lee(TMyDataSource& oDs)
{
    QList<TUsuarioFila> a;
    const auto aRows = oDs.queryArray(
        QStringLiteral("SELECT Codigo, Nombre, EsAdmin, SoloLectura, Exportacion FROM Usuarios ORDER BY Codigo"));
    for (const QVariantList& r : aRows)
        a << TUsuarioFila{r.value(0).toLongLong(), r.value(1).toString(), r.value(2).toInt() != 0,
                          r.value(3).toInt() != 0, r.value(4).toInt() != 0};
    return a;
}

bool HayAdministrador(const QList<TUsuarioFila>& a)
{
    // A read-only administrator does not count; both flags must hold.
    return std::any_of(a.begin(), a.end(), [](const TUsuarioFila& o) { return o.lAdmin && !o.lSoloLectura; });
}

QString cErrorGuardar(const QList<TUsuarioFila>& aActuales, const TUsuarioFila& oFila, bool lAppend,
                      const QString& cClave)
{
    if (lAppend) {
        if (oFila.cNombre.trimmed().isEmpty())
            return kSinNombre;
        // Names are compared exactly at login; one name must never stand for
        // two sets of rights.
        for (const TUsuarioFila& o : aActuales)
            if (o.cNombre == oFila.cNombre)
                return kNombreRepetido;
        if (cClave.isEmpty())
            return kSinClave;
        return {};
    }
    // On edit the row with the same code is replaced in a copy, so demoting or restricting the
    // last full administrator is refused.
    QList<TUsuarioFila> aDespues = aActuales;
    for (TUsuarioFila& o : aDespues)
        if (o.nCodigo == oFila.nCodigo)
            o = oFila;
    return HayAdministrador(aDespues) ? QString() : kSinAdmin;
}

QString cErrorSuprimir(const QList<TUsuarioFila>& aActuales, qint64 nCodigo)
{
    // User 1 may be deleted only as the last user; the list left is then empty and passes the
    // check below.
    if (nCodigo == 1 && aActuales.size() > 1)
        return kPrimero;
    QList<TUsuarioFila> aDespues;
    for (const TUsuarioFila& o : aActuales)
        if (o.nCodigo != nCodigo)
            aDespues << o;
    // Users left without a full administrator could never open this page again.
    if (!aDespues.isEmpty() && !HayAdministrador(aDespues))
        return kSinAdmin;
    return {};
}

}  // namespace UsuariosReglas

TLoginIntentos& TLoginIntentos::Global()
{
    static TLoginIntentos o;
    return o;
}

void TLoginIntentos::Fallo(const QString& cFichero)
{
    // operator[] creates a zero entry on a file's first failure.
    TEstado& e = m_h[cFichero];
    ++e.nFallos;
    e.dUltimo = bAhora();
}

void TLoginIntentos::Exito(const QString& cFichero)
{
    m_h.remove(cFichero);
}

int TLoginIntentos::nFallos(const QString& cFichero) const
{
    return m_h.value(cFichero).nFallos;
}

qint64 TLoginIntentos::nPausaMs(int nFallos)
{
    if (nFallos < 4)
        return 0;
    // Four failures give 1000 ms and six give 4000 ms; nine or more give 32000, capped to 30000.
    const int nDoble = std::min(nFallos - 4, 5);
    return std::min<qint64>(qint64(1000) << nDoble, 30000);
}

qint64 TLoginIntentos::nEsperaMs(const QString& cFichero) const
{
    const TEstado e = m_h.value(cFichero);
    const qint64 nPausa = nPausaMs(e.nFallos);
    if (nPausa == 0 || !e.dUltimo.isValid())
        return 0;
    // Negative elapsed time counts as none, so the wait never exceeds the pause; pause 2000,
    // failure 500 ms ago: 1500.
    const qint64 nPasado = e.dUltimo.msecsTo(bAhora());
    return std::max<qint64>(0, nPausa - std::max<qint64>(0, nPasado));
}
