#include "banks/core/BancosMaestro.h"

#include "services/TContaServicios.h"
#include "shell/CommonFunctions.h"


namespace bancos {

TAviso CompruebaBanco(const TDatosBanco& d)
{
    const QString cCodigo = d.cCodigo.trimmed();
    if (cCodigo.isEmpty())
        return {QStringLiteral("Código inválido"), QStringLiteral("Codigo")};
    if (d.lAlta && OSRV && OSRV->GetBancoInfo(cCodigo.toLongLong()))
        return {QStringLiteral("Código existente, seleccione otro"), QStringLiteral("Codigo")};
    if (d.cNombre.trimmed().isEmpty())
        return {QStringLiteral("Nombre inválido"), QStringLiteral("Nombre")};
    if (!d.lExtranjera) {
        const struct {
            const QString& cValor;
            const char* cMsg;
            const char* cCampo;
        } aPruebas[] = {{d.cIban, "Código de país inválido", "CodIban"},
                        {d.cBanco, "Código de entidad inválido", "CodBanco"},
                        {d.cSucursal, "Código de oficina inválido", "CodSuc"},
                        {d.cDC, "Dígito de control inválido", "CodDC"},
                        {d.cCuenta, "Número de cuenta inválido", "CodCuenta"}};
        for (const auto& p : aPruebas)
            if (p.cValor.trimmed().isEmpty())
                return {QString::fromUtf8(p.cMsg), QString::fromLatin1(p.cCampo)};
        QString cMsg;
        if (!CHKIBAN(d.cIban.trimmed(), d.cBanco.trimmed(), d.cSucursal.trimmed(), d.cDC.trimmed(), d.cCuenta.trimmed(),
                     &cMsg, false))
            return {cMsg.isEmpty() ? QStringLiteral("Cuenta bancaria inválida") : cMsg, QStringLiteral("CodIban")};
    }
    if (d.cCtaConta.trimmed().isEmpty() || !OSRV || !OSRV->ExisteCuenta(d.cCtaConta.trimmed()))
        return {QStringLiteral("Cuenta contable inválida"), QStringLiteral("CtaConta")};
    return TAviso::Bien();
}

QString MotivoNoBorrarBanco(const QVariant& uCodigo)
{
    TMyDataSource* oDs = OSRV ? OSRV->GetDSEmpresa() : nullptr;
    if (!oDs)
        return QString();
    try {
        // A remittance keeps the bank it goes to; its file could not be
        // written again without it.
        if (oDs->scalar(QStringLiteral("SELECT count(*) FROM Remesas WHERE BancoID = ?"), {uCodigo}).toLongLong() > 0)
            return QStringLiteral("El banco está asignado a una o más remesas y no puede suprimirse");
    } catch (const std::exception&) {
        OSRV->ShowError(QStringLiteral("Bancos"));
        return QStringLiteral("No se pudo comprobar el uso del banco");
    }
    return QString();
}

qint64 TerceroBanco(const QString& cTexto)
{
    bool lOk = false;
    const qint64 n = cTexto.trimmed().toLongLong(&lOk);
    if (!lOk || n <= 0 || !OSRV)
        return 0;
    return OSRV->GetTerceroInfo(n) ? n : 0;
}

QString CuentaBancaria(const QString& cIban, const QString& cBanco, const QString& cSucursal, const QString& cDC,
                       const QString& cCuenta)
{
    return cIban.trimmed() + cBanco.trimmed() + cSucursal.trimmed() + cDC.trimmed() + cCuenta.trimmed();
}

} // namespace bancos
