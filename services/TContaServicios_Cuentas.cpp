// Account codes, natures and counters of the services object.
#include "services/TContaServicios.h"
#include "services/TGrabacionMasiva.h"
#include "services/Cuentas.h"
#include "platform/error/VelmarError.h"

namespace {

const QString kTitNuevaCuenta = QStringLiteral("Creación de nueva cuenta contable");
const QString kTitSiguienteCuenta = QStringLiteral("Siguiente cuenta contable");

} // namespace

bool TContaServicios::NuevaCuenta(const QString& cCodigo, const QString& cNombre, const QString& cTipo, bool lTrans)
{
    VLM_TRACE;
    if (!EstaConectado()) {
        ShowError(kTitNuevaCuenta, QStringLiteral("No hay ninguna empresa abierta"));
        return false;
    }
    if (!EsCodigoCuenta(cCodigo)) {
        ShowError(kTitNuevaCuenta, QStringLiteral("La cuenta ha de tener 10 dígitos: ") + cCodigo);
        return false;
    }
    // A name is a line of a listing: one of megabytes from a process or a
    // file would be carried by every page and report of the books.
    constexpr qsizetype kNombreMaximo = 250;
    if (cNombre.size() > kNombreMaximo) {
        ShowError(kTitNuevaCuenta, QStringLiteral("El nombre de la cuenta %1 es demasiado largo: %2 caracteres (el máximo es %3)")
                                       .arg(cCodigo)
                                       .arg(cNombre.size())
                                       .arg(kNombreMaximo));
        return false;
    }
    const QString cNaturaleza = cTipo.trimmed().isEmpty() ? GETTIPO(cCodigo) : cTipo.trimmed().toUpper();
    // Only the two natures exist; anything else would corrupt every balance sign.
    if (cNaturaleza != QLatin1String("D") && cNaturaleza != QLatin1String("H")) {
        ShowError(kTitNuevaCuenta, QStringLiteral("La naturaleza de la cuenta ha de ser D o H: ") + cTipo);
        return false;
    }
    if (ExisteCuenta(cCodigo)) {
        ShowError(kTitNuevaCuenta, QStringLiteral("Ya existe una cuenta con el código ") + cCodigo);
        return false;
    }
    if (!ExisteCuentaAgrupacion(cCodigo.left(3))) {
        ShowError(kTitNuevaCuenta, QStringLiteral("No se encontró la cuenta de agrupación ") + cCodigo.left(3));
        return false;
    }
    TGrabacionMasiva* oLote = TGrabacionMasiva::Actual(m_oDSEmpresa.get());
    // Inside a batch the account is one more write of its transaction.
    const bool lOk = EnTransaccion(kTitNuevaCuenta, lTrans && !oLote, [&](TMyDataSource& oDs) {
        oDs.run(QStringLiteral("INSERT INTO Cuentas(Codigo, Nombre, Tipo) VALUES (?, ?, ?)"),
                {cCodigo, cNombre, cNaturaleza});
    });
    if (lOk && oLote)
        oLote->CuentaCreada(cCodigo);
    return lOk;
}

QString TContaServicios::GetCuentaTipo(const QString& cCodigo)
{
    TMyDataSource* oDs = m_oDSEmpresa.get();
    if (!oDs || !oDs->IsConnected())
        return QString();
    try {
        return oDs->scalar(QStringLiteral("SELECT Tipo FROM Cuentas WHERE Codigo = ? LIMIT 1"), {cCodigo}).toString();
    } catch (const vsql::SqlError&) {
        ShowError();
        return QString();
    }
}

namespace {

// The next account of a four-digit group: the highest well-formed code of
// the group + 1, or the group's first code. A full group gives no code
// rather than the first account of the next group.
QString siguienteCuenta(TContaServicios& oSrv, TMyDataSource* oDs, const QString& cPrefijo)
{
    if (!oDs || !oDs->IsConnected())
        return QString();
    QString cUltima;
    try {
        // A range on the key instead of LIKE, so the primary key index is used.
        const QString cHasta = QString::number(cPrefijo.toInt() + 1);
        cUltima = oDs->scalar(QStringLiteral("SELECT Codigo FROM Cuentas WHERE Codigo >= ? AND Codigo < ? "
                                             "AND length(Codigo) = 10 AND Codigo NOT GLOB '*[^0-9]*' "
                                             "ORDER BY Codigo DESC LIMIT 1"),
                              {cPrefijo, cHasta})
                      .toString();
    } catch (const vsql::SqlError&) {
        oSrv.ShowError(kTitSiguienteCuenta);
        return QString();
    }
    if (cUltima.isEmpty())
        return cPrefijo + QString(10 - cPrefijo.size(), QLatin1Char('0'));
    const QString cSiguiente = QString::number(cUltima.toLongLong() + 1);
    if (!cSiguiente.startsWith(cPrefijo) || cSiguiente.size() != 10) {
        oSrv.ShowError(kTitSiguienteCuenta, QStringLiteral("No quedan cuentas libres en el grupo ") + cPrefijo
                                                + QStringLiteral(": la última es la ") + cUltima);
        return QString();
    }
    return cSiguiente;
}

} // namespace

QString TContaServicios::GetSiguienteCliente() { return siguienteCuenta(*this, m_oDSEmpresa.get(), QStringLiteral("4300")); }
QString TContaServicios::GetSiguienteProveedor() { return siguienteCuenta(*this, m_oDSEmpresa.get(), QStringLiteral("4000")); }
QString TContaServicios::GetSiguienteDeudor() { return siguienteCuenta(*this, m_oDSEmpresa.get(), QStringLiteral("4400")); }
QString TContaServicios::GetSiguienteAcreedor() { return siguienteCuenta(*this, m_oDSEmpresa.get(), QStringLiteral("4100")); }
QString TContaServicios::GetSiguienteTrabajador() { return siguienteCuenta(*this, m_oDSEmpresa.get(), QStringLiteral("4650")); }
QString TContaServicios::GetSiguienteSocio() { return siguienteCuenta(*this, m_oDSEmpresa.get(), QStringLiteral("5510")); }

namespace {

// The highest code plus one, up to nMaximo: the code is a field of that
// many digits wherever the books go (the export of company data), so the
// last one it holds is never passed.
qint64 siguienteClave(TContaServicios& oSrv, TMyDataSource* oDs, const QString& cSql, qint64 nMaximo, const QString& cAgotado)
{
    if (!oDs || !oDs->IsConnected())
        return 0;
    try {
        const qint64 n = oDs->scalar(cSql).toLongLong() + 1;
        if (n > nMaximo) {
            oSrv.ShowError(QString(), cAgotado);
            return 0;
        }
        return n;
    } catch (const vsql::SqlError&) {
        oSrv.ShowError();
        return 0;
    }
}

} // namespace

qint64 TContaServicios::GetSiguienteTercero()
{
    return siguienteClave(*this, m_oDSEmpresa.get(), QStringLiteral("SELECT MAX(Codigo) FROM Terceros"), 999999,
                          QStringLiteral("No quedan códigos de tercero: el último que admite la empresa es el 999.999."));
}

qint64 TContaServicios::GetSiguienteActivo()
{
    return siguienteClave(*this, m_oDSEmpresa.get(), QStringLiteral("SELECT MAX(ID) FROM Activos"), 99999,
                          QStringLiteral("No quedan códigos de activo: el último que admite la empresa es el 99.999."));
}

namespace {

struct TContador {
    const char* cColumna;
    int nPaso;
    const char* cTitulo;
};

const TContador kAsiento{"AsientoID", 1, "Establecer siguiente asiento contable"};
const TContador kAsientoNeg{"AsientoIDNeg", -1, "Establecer siguiente asiento contable negativo"};

// An entry number is a field of 10 characters wherever the books go (the
// export of company data, the listings): the counters stop at the last
// number it holds, sign included, instead of handing out one that the
// books could no longer be exported with.
constexpr qint64 kUltimoAsiento = 9999999999LL;
constexpr qint64 kUltimoAsientoNeg = -999999999LL;

// The last number the counter may hand out, and what is said once it has.
qint64 ultimo(const TContador& c)
{
    return c.nPaso > 0 ? kUltimoAsiento : kUltimoAsientoNeg;
}

QString agotado(const TContador& c)
{
    return c.nPaso > 0 ? QStringLiteral("No quedan números de asiento: el último que admite la empresa es el 9.999.999.999.")
                       : QStringLiteral("No quedan números negativos para facturas sin asiento: el último que admite la "
                                        "empresa es el -999.999.999.");
}

qint64 siguienteAsiento(TContaServicios& oSrv, TMyDataSource* oDs, TConfigRow* oConfig, const TContador& c,
                               bool lReservar, bool lTrans)
{
    const QString cTitulo = QString::fromUtf8(c.cTitulo);
    const QString cColumna = QString::fromLatin1(c.cColumna);
    const QString cLeer = QStringLiteral("SELECT ifnull(%1, 0) FROM Config LIMIT 1").arg(cColumna);
    if (!lReservar) {
        // A peek for display: nothing is written.
        if (!oDs || !oDs->IsConnected())
            return 0;
        try {
            const QVariant u = oDs->scalar(cLeer);
            if (!u.isValid())
                throw vsql::SqlError(QStringLiteral("La empresa no tiene fila de configuración"));
            return u.toLongLong() + c.nPaso;
        } catch (const vsql::SqlError& e) {
            oSrv.ShowError(cTitulo, e.message());
            return 0;
        }
    }
    qint64 nNumero = 0;
    if (TGrabacionMasiva* oLote = TGrabacionMasiva::Actual(oDs)) {
        // A batch hands the numbers out from memory and writes the counter
        // once when it is confirmed.
        const bool lOk = VlmGuard(
            [&] {
                nNumero = oLote->SiguienteAsiento(cColumna, c.nPaso, ultimo(c));
                if (nNumero == 0)
                    throw vsql::SqlError(agotado(c));
            },
            [&](const TError& e) { oSrv.ShowError(cTitulo, std::nullopt, &e); });
        if (lOk && oConfig)
            oConfig->setCachedValue(cColumna, nNumero);
        return lOk ? nNumero : 0;
    }
    const bool lOk = oSrv.EnTransaccion(cTitulo, lTrans, [&](TMyDataSource& ds) {
        const QVariant uActual = ds.scalar(cLeer);
        if (!uActual.isValid())
            throw vsql::SqlError(QStringLiteral("La empresa no tiene fila de configuración"));
        const qint64 n = uActual.toLongLong() + c.nPaso;
        if (c.nPaso > 0 ? n > ultimo(c) : n < ultimo(c))
            throw vsql::SqlError(agotado(c));
        ds.run(QStringLiteral("UPDATE Config SET %1 = ifnull(%1, 0) + ?").arg(cColumna), {c.nPaso});
        nNumero = n;
        // The settings row the program holds shows the new value too.
        if (oConfig)
            oConfig->setCachedValue(cColumna, nNumero);
    });
    return lOk ? nNumero : 0;
}

} // namespace

qint64 TContaServicios::GetSiguienteAsiento(bool lReservar, bool lTrans)
{
    VLM_TRACE;
    return siguienteAsiento(*this, m_oDSEmpresa.get(), m_oRSConfig.get(), kAsiento, lReservar, lTrans);
}

qint64 TContaServicios::GetSiguienteAsientoNeg(bool lReservar, bool lTrans)
{
    VLM_TRACE;
    return siguienteAsiento(*this, m_oDSEmpresa.get(), m_oRSConfig.get(), kAsientoNeg, lReservar, lTrans);
}
