#include "banks/core/LectorBancos.h"

#include "platform/fichero/Ficheros.h"
#include "platform/ui/VlmMsg.h"
#include "services/Importes.h"
#include "services/TContaServicios.h"

namespace bancos {

namespace {

QString msgNoEncontro() { return QStringLiteral("No se encontró ningún apunte de la cuenta bancaria"); }
QString msgNingunSaldo() { return QStringLiteral("Ningún saldo parcial del fichero coincide con el actual saldo del banco"); }

TElegirPunto& elegirPunto()
{
    static TElegirPunto b;
    return b;
}

} // namespace

qint64 LimiteFichero()
{
    return ficheros::LimiteMB(OSRV ? OSRV->cIniFile() : QString(), QStringLiteral("Bancos/LimiteMB"), kLimiteFicheroDefecto);
}

bool LeeFichero(const QString& cFile, QByteArray& cDatos, QString& cError)
{
    // Only a regular file is read (a named pipe would hold the program in
    // open() for good), and none over the limit: the size alone refuses it.
    const qint64 nLimite = LimiteFichero();
    qint64 nTam = 0;
    bool lGrande = false;
    if (ficheros::LeeEntero(cFile, nLimite, cDatos, &cError, &nTam, &lGrande))
        return true;
    if (lGrande)
        cError = ficheros::MsgLimite(cFile, nTam, nLimite, QStringLiteral("un extracto bancario"), QStringLiteral("un extracto"),
                                     QStringLiteral("Bancos"));
    return false;
}

void SetElegirPunto(TElegirPunto bElegir) { elegirPunto() = std::move(bElegir); }
TElegirPunto ElegirPunto() { return elegirPunto(); }

QList<QVariantList> TomaPendientes(const QList<TMovBanco>& aMov, qint64 nSaldoActual, QString& cError, int& nSaltados)
{
    nSaltados = 0;
    cError.clear();
    if (aMov.isEmpty()) {
        cError = msgNoEncontro();
        return {};
    }
    QList<TPuntoSaldo> aPuntos;
    for (int k = 0; k < aMov.size(); ++k)
        if (aMov.at(k).nSdoInicial == nSaldoActual)
            aPuntos.append({k, aMov.at(k).dFechaOp, aMov.at(k).nSdoInicial});
    if (aPuntos.isEmpty()) {
        cError = msgNingunSaldo();
        return {};
    }
    int nElegido = 0;
    if (aPuntos.size() > 1) {
        const TElegirPunto b = elegirPunto();
        if (!b) {
            cError = QStringLiteral("Varios saldos parciales del fichero coinciden con el actual saldo del banco: "
                                    "no se puede saber qué movimientos están ya contabilizados");
            return {};
        }
        nElegido = b(aPuntos);
        if (nElegido < 0 || nElegido >= aPuntos.size())
            return {};   // cancelled: nothing is loaded
    }
    nSaltados = aPuntos.at(nElegido).nSaltados;
    QList<QVariantList> aFilas;
    aFilas.reserve(aMov.size() - nSaltados);
    for (int k = nSaltados; k < aMov.size(); ++k)
        aFilas.append(aMov.at(k).Fila());
    return aFilas;
}

QString MsgNingunSaldo(const QList<TMovBanco>& aMov, qint64 nSaldoActual, const TSaldoLibros& bSaldoLibros)
{
    QString c = msgNingunSaldo();
    if (aMov.isEmpty())
        return c;
    const TMovBanco& m = aMov.first();
    const QString cFecha = m.dFechaOp.toString(QStringLiteral("dd-MM-yyyy"));
    auto euros = [](qint64 n) { return Importes::Formato(Importes::DeCentimos(n)); };
    c += QStringLiteral("\r\n\r\nSaldo inicial del extracto (antes de su primer movimiento, del %1): %2").arg(cFecha, euros(m.nSdoInicial));
    if (bSaldoLibros)
        c += QStringLiteral("\r\nSaldo de la cuenta en la contabilidad antes del %1: %2")
                 .arg(cFecha, euros(Importes::Centimos(bSaldoLibros(m.dFechaOp))));
    c += QStringLiteral("\r\nSaldo actual de la cuenta en la contabilidad: %1").arg(euros(nSaldoActual));
    return c;
}

QList<QVariantList> CargaCuenta(bool lCamt, const QByteArray& cDatos, const QString& cFile, QString& cCodCuenta,
                                double nSaldo, const QString& cDiario, const QString& cCtaConta, int nPeriodo,
                                const TSaldoLibros& bSaldoLibros)
{
    QList<TCuentaExtracto> aCuentas;
    QString cError;
    const QString cBuscada = cCodCuenta.trimmed();
    bool lOk = lCamt ? LeeCamt053(cDatos, aCuentas, cError) : LeeNorma43(cDatos, nPeriodo, aCuentas, cError);
    if (!lOk) {
        cCodCuenta = QStringLiteral("Error de procesamiento del fichero %1\r\n%2").arg(cFile, cError);
        return {};
    }
    // Only the bank's account: a Norma 43 header names it exactly; a camt
    // statement by an IBAN that ends in it.
    QList<TMovBanco> aMov;
    for (const TCuentaExtracto& c : aCuentas) {
        const bool lEsSuya = lCamt ? (!cBuscada.isEmpty() && c.cCuenta.endsWith(cBuscada)) : c.cCuenta == cCodCuenta;
        if (!lEsSuya)
            continue;
        for (TMovBanco m : c.aMov) {
            m.cCuenta = cCodCuenta;
            m.cDiario = cDiario;
            m.cCtaContaBco = cCtaConta;
            aMov.append(std::move(m));
        }
    }
    int nSaltados = 0;
    QList<QVariantList> aFilas = TomaPendientes(aMov, Importes::Centimos(nSaldo), cError, nSaltados);
    if (aFilas.isEmpty()) {
        cCodCuenta = cError == msgNingunSaldo() ? MsgNingunSaldo(aMov, Importes::Centimos(nSaldo), bSaldoLibros) : cError;
        return {};
    }
    if (nSaltados > 0)
        VLMMSGINFO(nSaltados == 1 ? QStringLiteral("Se saltó 1 movimiento del fichero por ya estar traspasado")
                                  : QStringLiteral("Se saltaron %1 movimientos del fichero por ya estar traspasados").arg(nSaltados),
                   QStringLiteral("Importación de registros bancarios"));
    return aFilas;
}

QStringList CabecerasInfo()
{
    return {QStringLiteral("Entidad"),       QStringLiteral("Oficina"),     QStringLiteral("Cuenta"),
            QStringLiteral("Fecha Inicial"), QStringLiteral("Fecha final"), QStringLiteral("Saldo inicial"),
            QStringLiteral("Apuntes Debe"),  QStringLiteral("Total Debe"),  QStringLiteral("Apuntes Haber"),
            QStringLiteral("Total Haber"),   QStringLiteral("Saldo final")};
}

QString TituloInfo() { return QStringLiteral("Información del fichero de importación de registros bancarios"); }

} // namespace bancos

namespace {

int periodoEmpresa()
{
    return (OSRV && OSRV->oRSConfig()) ? OSRV->Periodo() : QDate::currentDate().year();
}

QList<QVariantList> filasInfo(const QList<TCuentaExtracto>& aCuentas)
{
    QList<QVariantList> a;
    for (const TCuentaExtracto& c : aCuentas)
        a.append({c.cEntidad, c.cOficina, c.cCuenta, c.dInicial, c.dFinal, Importes::DeCentimos(c.nSaldoInicial),
                  c.nNumDebe, Importes::DeCentimos(c.nTotalDebe), c.nNumHaber, Importes::DeCentimos(c.nTotalHaber),
                  Importes::DeCentimos(c.nSaldoFinal)});
    return a;
}

QList<QVariantList> info(bool lCamt, const QString& cFile, QString* pError)
{
    QList<TCuentaExtracto> aCuentas;
    QString cError;
    QByteArray d;
    const bool lOk = bancos::LeeFichero(cFile, d, cError)
                     && (lCamt ? bancos::LeeCamt053(d, aCuentas, cError) : bancos::LeeNorma43(d, periodoEmpresa(), aCuentas, cError));
    if (!lOk) {
        if (pError)
            *pError = cError;
        return {};
    }
    return filasInfo(aCuentas);
}

// The books' balance of the bank's ledger account before a date.
bancos::TSaldoLibros saldoLibros(const QString& cCtaConta)
{
    if (!OSRV || !OSRV->oRSConfig())
        return {};
    return [cCtaConta](const QDate& d) { return OSRV->GetSaldoAnteriorCuenta(cCtaConta, d); };
}

// lCamt: 0 Norma 43, 1 camt.053, -1 by the file's content.
QList<QVariantList> carga(int nCamt, const QString& cFile, QString& cCodCuenta, double nSaldo, const QString& cDiario,
                          const QString& cCtaConta)
{
    QByteArray d;
    QString cError;
    if (!bancos::LeeFichero(cFile, d, cError)) {
        cCodCuenta = cError;
        return {};
    }
    const bool lCamt = nCamt < 0 ? bancos::EsXml(d) : nCamt == 1;
    return bancos::CargaCuenta(lCamt, d, cFile, cCodCuenta, nSaldo, cDiario, cCtaConta, periodoEmpresa(),
                               saldoLibros(cCtaConta));
}

} // namespace

QList<QVariantList> LOADFILENORMA43(const QString& cFile, QString& cCodCuenta, double nSaldo, const QString& cDiario,
                                    const QString& cCtaConta)
{
    return carga(0, cFile, cCodCuenta, nSaldo, cDiario, cCtaConta);
}

QList<QVariantList> LOADFILENORMACAMT053(const QString& cFile, QString& cCodCuenta, double nSaldo,
                                         const QString& cDiario, const QString& cCtaConta)
{
    return carga(1, cFile, cCodCuenta, nSaldo, cDiario, cCtaConta);
}

QList<QVariantList> LOADFILEBANCOS(const QString& cFile, QString& cCodCuenta, double nSaldo, const QString& cDiario,
                                   const QString& cCtaConta)
{
    return carga(-1, cFile, cCodCuenta, nSaldo, cDiario, cCtaConta);
}

QList<QVariantList> LOADFILEINFONORMA43(const QString& cFile, QString* pError) { return info(false, cFile, pError); }

QList<QVariantList> LOADFILEINFONORMACAMT053(const QString& cFile, QString* pError) { return info(true, cFile, pError); }
