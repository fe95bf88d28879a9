#include "maintenance/core/TCopiasSeg.h"

#include "platform/fichero/Ficheros.h"
#include "platform/net/TFtpCliente.h"
#include "platform/sql/SqlDatabase.h"
#include "platform/ui/VlmMsg.h"
#include "platform/zip/VlmZip.h"
#include "services/CursorOcupado.h"
#include "services/TConfigRow.h"
#include "services/TContaServicios.h"
#include "shell/SettingsFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <unistd.h>

namespace {

using ficheros::kSoloPropietario;
const QString kCancelado = QStringLiteral("Proceso cancelado por el usuario");
const QString kHecho = QStringLiteral("Copia de seguridad realizada correctamente");
const QString kRestaurado = QStringLiteral("Restauración de copia de seguridad realizada correctamente");
// The suffix of a backup being written; it takes the old one's place only
// when whole.
const QString kParcial = QStringLiteral(".parcial");

// Puts cDe in place of cA in one step (the old cA stays until then).
bool reemplaza(const QString& cDe, const QString& cA)
{
    std::error_code e;
    std::filesystem::rename(QFile::encodeName(cDe).toStdString(), QFile::encodeName(cA).toStdString(), e);
    return !e;
}

// Everything written reaches the disk before the file is put in place.
bool asegura(QFile& f)
{
    return f.flush() && ::fsync(f.handle()) == 0;
}

// A whole copy of cOrigen as cDestino: written beside it and renamed.
bool copiaEntera(const QString& cOrigen, const QString& cDestino)
{
    const QString cTmp = cDestino + kParcial;
    QFile::remove(cTmp);
    QFile fIn(cOrigen), fOut;
    if (!fIn.open(QIODevice::ReadOnly) || !ficheros::AbreEscritura(cTmp, fOut))
        return false;
    QByteArray a;
    while (!(a = fIn.read(1 << 20)).isEmpty()) {
        if (fOut.write(a) != a.size()) {
            fOut.close();
            QFile::remove(cTmp);
            return false;
        }
    }
    const bool lOk = fIn.error() == QFileDevice::NoError && asegura(fOut);
    fOut.close();
    if (!lOk || !reemplaza(cTmp, cDestino)) {
        QFile::remove(cTmp);
        return false;
    }
    return true;
}

QString conBarra(const QString& c)
{
    return c.endsWith(QLatin1Char('/')) ? c : c + QLatin1Char('/');
}

}  // namespace

TCopiasSeg::TCopiasSeg(TContaServicios& oSrv) : m_oSrv(oSrv) {}

TCopiasSeg::~TCopiasSeg() = default;

QString TCopiasSeg::kNoValida()
{
    return QStringLiteral("La copia de seguridad no es una empresa válida de esta versión. No se ha restaurado nada.");
}

QString TCopiasSeg::FicheroEmpresa() const
{
    return m_oSrv.EstaConectado() ? QFileInfo(m_oSrv.Fichero()).absoluteFilePath() : QString();
}

void TCopiasSeg::progreso(qint64 nPos, qint64 nMax)
{
    if (OnProgreso)
        OnProgreso(nPos, nMax);
}

void TCopiasSeg::trabajando(bool l)
{
    lWorking = l;
    if (OnTrabajando)
        OnTrabajando(l);
}

// ---------------------------------------------------------------- targets

bool TCopiasSeg::ValidFTP(const QString& cSubcarpeta)
{
    const TCursorOcupado oCursor;
    oFtp.reset();
    TConfigRow* oCfg = m_oSrv.oRSConfig();
    if (!oCfg || !oCfg->HasRow())
        return false;
    auto falla = [this](const QString& c) {
        oFtp.reset();
        const TCursorOcupado::TPausa oPausa;
        VLMMSGINFO(c);
        return false;
    };
    auto o = std::make_unique<TFtpCliente>();
    o->SetServidor(oCfg->text(QStringLiteral("FTPServer")));
    o->SetUsuario(oCfg->text(QStringLiteral("FTPUser")));
    // Read from the settings row now and handed to the client only.
    o->SetClave(oCfg->text(QStringLiteral("FTPPassword")));
    o->SetCaFichero(IniPrograma::CaFicheroFtp(m_oSrv.cRootDir()));
    o->nBloque = nBloqueFtp;
    oFtp = std::move(o);
    if (!oFtp->Conecta())
        return falla(QStringLiteral("No se pudo conectar con el servidor FTP, proceso abortado"));
    const QString cBase = oCfg->text(QStringLiteral("FTPFolder")).trimmed();
    if (!cBase.isEmpty() && !oFtp->ExisteCarpeta(cBase))
        return falla(QStringLiteral("No se pudo establecer el directorio por defecto: '") + cBase
                     + QStringLiteral("', proceso abortado"));
    // The tax id and the subfolder become folder names on the server: only
    // plain names, so neither can climb out of the company's folder.
    const QString cNif = oCfg->text(QStringLiteral("Nif")).trimmed();
    const QString cSub = cSubcarpeta.trimmed();
    for (const QString& c : {cNif, cSub}) {
        if ((c == cNif || !c.isEmpty()) && !TFtpCliente::NombreValido(c))
            return falla(QStringLiteral("Nombre de carpeta remota inválido: ") + c);
    }
    QString cRuta = cBase.endsWith(QLatin1Char('/')) || cBase.isEmpty() ? cBase : cBase + QLatin1Char('/');
    cRuta += cNif;
    const auto entra = [this](const QString& c) { return oFtp->ExisteCarpeta(c) || oFtp->CreaCarpeta(c); };
    if (!entra(cRuta))
        return falla(QStringLiteral("No se pudo establecer el directorio de empresa: '") + cRuta
                     + QStringLiteral("', proceso abortado"));
    if (!cSub.isEmpty()) {
        cRuta += QLatin1Char('/') + cSub;
        if (!entra(cRuta))
            return falla(QStringLiteral("No se pudo establecer el directorio de empresa: '") + cRuta
                         + QStringLiteral("', proceso abortado"));
    }
    cTarget = cRuta;
    return true;
}

bool TCopiasSeg::ValidLocal(const QString& cCarpeta)
{
    const QString c = cCarpeta.trimmed();
    if (c.isEmpty()) {
        VLMMSGINFO(QStringLiteral("Debe indicar el nombre de la carpeta local"));
        return false;
    }
    if (!QFileInfo(c).isDir()) {
        VLMMSGINFO(QStringLiteral("Nombre de carpeta local inválida"));
        return false;
    }
    if (m_oSrv.oRSConfig() && m_oSrv.oRSConfig()->HasRow()) {
        try {
            m_oSrv.oRSConfig()->setValue(QStringLiteral("SegFolder"), c);
        } catch (const vsql::SqlError&) {
            // A read-only company still backs up; the folder is only not remembered.
        }
    }
    return true;
}

// ---------------------------------------------------------------- transfers

bool TCopiasSeg::FTPSendFile(const QString& cLocal, const QString& cRemoto)
{
    return transfiere(TModo::EnviaFtp, cLocal, cRemoto);
}

bool TCopiasSeg::FTPReceiveFile(const QString& cRemoto, const QString& cLocal)
{
    return transfiere(TModo::RecibeFtp, cRemoto, cLocal);
}

bool TCopiasSeg::LocalSendFile(const QString& cOrigen, const QString& cDestino)
{
    return transfiere(TModo::EnviaLocal, cOrigen, cDestino);
}

bool TCopiasSeg::LocalReceiveFile(const QString& cOrigen, const QString& cDestino)
{
    return transfiere(TModo::RecibeLocal, cOrigen, cDestino);
}

bool TCopiasSeg::transfiere(TModo nModo, const QString& cOrigen, const QString& cDestino)
{
    const bool lFtp = nModo == TModo::EnviaFtp || nModo == TModo::RecibeFtp;
    const bool lEnvia = nModo == TModo::EnviaFtp || nModo == TModo::EnviaLocal;
    const int nBloque = lFtp ? nBloqueFtp : nBloqueLocal;
    if (lFtp && (!oFtp || !oFtp->Conectado())) {
        VLMMSGINFO(QStringLiteral("Conexión FTP no preparada"));
        return false;
    }
    // A backup is written under a temporary name and renamed over the old
    // one when whole; a received file is a temporary of the caller's.
    const QString cEscrito = lEnvia ? cDestino + kParcial : cDestino;
    QFile fLocal(lEnvia ? cOrigen : cEscrito);
    qint64 nTamano = 0;
    if (nModo == TModo::RecibeFtp) {
        nTamano = oFtp->Tamano(cOrigen);
        if (nTamano < 0) {
            VLMMSGINFO(QStringLiteral("Error de apertura de fichero remoto: ") + cOrigen);
            return false;
        }
    }
    QFile fOrigenLocal(cOrigen);
    if (lEnvia) {
        if (!fLocal.open(QIODevice::ReadOnly)) {
            VLMMSGINFO(QStringLiteral("Error de apertura de fichero origen: ") + cOrigen);
            return false;
        }
        nTamano = fLocal.size();
    } else if (nModo == TModo::RecibeLocal) {
        if (!fOrigenLocal.open(QIODevice::ReadOnly)) {
            VLMMSGINFO(QStringLiteral("Error de apertura de fichero origen: ") + cOrigen);
            return false;
        }
        nTamano = fOrigenLocal.size();
    }
    QFile fDestinoLocal(cEscrito);
    QFile& fEscribe = nModo == TModo::RecibeFtp ? fLocal : fDestinoLocal;
    if (nModo != TModo::EnviaFtp) {
        QFile::remove(cEscrito);
        QString cMotivo;
        if (!ficheros::AbreEscritura(cEscrito, fEscribe, &cMotivo)) {
            VLMMSGINFO(QStringLiteral("Error de apertura de fichero destino: ") + cEscrito + QStringLiteral("\r\n") + cMotivo);
            return false;
        }
    }

    // A last part-block counts as a block, so the bar ends on its maximum.
    const qint64 nMax = (nTamano + nBloque - 1) / nBloque;
    qint64 nPos = 0;
    QString cFallo;
    trabajando(true);
    progreso(0, nMax);
    // After every block read: a pending cancel ends the transfer.
    const auto bloque = [&](qint64 n) {
        if (lStop) {
            lStop = false;
            cFallo = kCancelado;
            return false;
        }
        if (n > 0)
            progreso(++nPos, nMax);
        return true;
    };
    if (nModo == TModo::EnviaFtp) {
        const QString cParcial = cDestino + kParcial;
        if (!oFtp->Sube(fLocal, cParcial, bloque) && cFallo.isEmpty())
            cFallo = oFtp->nCodigo != 0 && nPos == 0 && !oFtp->lCancelado
                         ? QStringLiteral("Error de apertura de fichero remoto: ") + cDestino
                         : QStringLiteral("Error de comunicaciones. Fichero no grabado correctamente.");
        // The old backup on the server is replaced only by a whole new one.
        if (cFallo.isEmpty() && !oFtp->Renombra(cParcial, cDestino)
            && !(oFtp->Borra(cDestino) && oFtp->Renombra(cParcial, cDestino)))
            cFallo = QStringLiteral("Error de comunicaciones. Fichero no grabado correctamente.");
        if (!cFallo.isEmpty())
            oFtp->Borra(cParcial);
    } else if (nModo == TModo::RecibeFtp) {
        if (!oFtp->Baja(cOrigen, fLocal, bloque) && cFallo.isEmpty())
            cFallo = fLocal.error() != QFileDevice::NoError
                         ? QStringLiteral("Error de escritura en fichero local. Fichero no recuperado correctamente.")
                         : QStringLiteral("Error de comunicaciones. Fichero no recuperado correctamente.");
        if (cFallo.isEmpty() && !asegura(fLocal))
            cFallo = QStringLiteral("Error de escritura en fichero local. Fichero no recuperado correctamente.");
    } else {
        QFile& fIn = lEnvia ? fLocal : fOrigenLocal;
        QByteArray a;
        do {
            a = fIn.read(nBloque);
            if (!bloque(a.size()))
                break;
            if (fEscribe.write(a) != a.size()) {
                cFallo = lEnvia ? QStringLiteral("Error de escritura. Fichero no grabado correctamente.")
                                : QStringLiteral(
                                      "Error de escritura en fichero local. Fichero no recuperado correctamente.");
                break;
            }
        } while (a.size() == nBloque);
        if (cFallo.isEmpty() && (fIn.error() != QFileDevice::NoError || !asegura(fEscribe)))
            cFallo = lEnvia ? QStringLiteral("Error de escritura. Fichero no grabado correctamente.")
                            : QStringLiteral("Error de escritura en fichero local. Fichero no recuperado correctamente.");
        fEscribe.close();
        if (cFallo.isEmpty() && lEnvia && !reemplaza(cEscrito, cDestino))
            cFallo = QStringLiteral("Error de escritura. Fichero no grabado correctamente.");
        if (!cFallo.isEmpty() && lEnvia)
            QFile::remove(cEscrito);
    }
    fLocal.close();
    fOrigenLocal.close();
    fDestinoLocal.close();
    trabajando(false);
    if (!cFallo.isEmpty()) {
        progreso(0, nMax);
        VLMMSGINFO(cFallo);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- the four operations

bool TCopiasSeg::conEmpresaCerrada(const std::function<bool(const QString& cEmpresa)>& bTrabajo)
{
    const QString cEmpresa = FicheroEmpresa();
    if (cEmpresa.isEmpty() || !VlmZip::IsPlainName(QFileInfo(cEmpresa).fileName()))
        return false;
    if (bCerrarPaginas && !bCerrarPaginas())
        return false;
    m_oSrv.CerrarEmpresa();
    const bool lOk = bTrabajo(cEmpresa);
    m_oSrv.AbrirEmpresa(cEmpresa);
    return lOk;
}

QString TCopiasSeg::copiaConsistente(const QString& cEmpresa)
{
    const QString cCopia = QFileInfo(cEmpresa).absolutePath() + QLatin1Char('/')
                           + QFileInfo(cEmpresa).completeBaseName() + QStringLiteral(".copia");
    QFile::remove(cCopia);
    QString cError;
    bool lOk = false;
    {
        std::unique_ptr<TMyDataSource> oDs = m_oSrv.NuevoDataSource(cEmpresa, &cError);
        lOk = oDs && vsql::backupTo(*oDs, cCopia, m_oSrv.DbPassword(), &cError);
    }
    if (!lOk) {
        QFile::remove(cCopia);
        VLMMSGINFO(QStringLiteral("Error de apertura de fichero origen: ") + cEmpresa);
        return {};
    }
    QFile::setPermissions(cCopia, kSoloPropietario);
    return cCopia;
}

bool TCopiasSeg::SalvarLocal(const QString& cCarpeta)
{
    if (!ValidLocal(cCarpeta))
        return false;
    const bool lOk = conEmpresaCerrada([&](const QString& cEmpresa) {
        const QString cCopia = copiaConsistente(cEmpresa);
        if (cCopia.isEmpty())
            return false;
        const bool l = LocalSendFile(cCopia, conBarra(cCarpeta.trimmed()) + QFileInfo(cEmpresa).fileName());
        QFile::remove(cCopia);
        return l;
    });
    if (lOk)
        VLMMSGINFO(kHecho);
    return lOk;
}

bool TCopiasSeg::SalvarFTP(const QString& cSubcarpeta)
{
    if (!ValidFTP(cSubcarpeta))
        return false;
    if (m_oSrv.oRSConfig() && m_oSrv.oRSConfig()->HasRow()) {
        try {
            m_oSrv.oRSConfig()->setValue(QStringLiteral("DF_FtpSubFolder"), cSubcarpeta.trimmed());
        } catch (const vsql::SqlError&) {
        }
    }
    const bool lOk = conEmpresaCerrada([&](const QString& cEmpresa) {
        const QString cCopia = copiaConsistente(cEmpresa);
        if (cCopia.isEmpty())
            return false;
        const bool l = FTPSendFile(cCopia, conBarra(cTarget) + QFileInfo(cEmpresa).fileName());
        QFile::remove(cCopia);
        return l;
    });
    if (lOk)
        VLMMSGINFO(kHecho);
    return lOk;
}

QString TCopiasSeg::CompruebaCopia(const QString& cFichero) const
{
    QString cDetalle;
    const QString cMotivo = vsql::Database::diagnose(cFichero, m_oSrv.DbPassword(), &cDetalle);
    if (!cMotivo.isEmpty())
        return cMotivo;
    vsql::Database oDb;
    if (!oDb.open(cFichero, m_oSrv.DbPassword(), vsql::Database::ReadOnly))
        return oDb.lastError();
    try {
        if (!oDb.tableExists(QStringLiteral("Config")))
            return QStringLiteral("No es una empresa");
        const QVariantList aFila = [&] {
            vsql::Statement st = oDb.prepare(QStringLiteral("SELECT COUNT(*), MAX(Version) FROM Config"));
            st.next();
            return QVariantList{st.value(0), st.value(1)};
        }();
        if (aFila.value(0).toInt() != 1)
            return QStringLiteral("La tabla Config no tiene una sola fila");
        if (aFila.value(1).toInt() != m_oSrv.DbVersion())
            return QStringLiteral("Versión de la base de datos: ") + aFila.value(1).toString();
    } catch (const vsql::SqlError& e) {
        return e.message();
    }
    return {};
}

bool TCopiasSeg::Sustituye(const QString& cTemporal, const QString& cEmpresa)
{
    if (!CompruebaCopia(cTemporal).isEmpty()) {
        QFile::remove(cTemporal);
        VLMMSGINFO(kNoValida());
        return false;
    }
    // The company as it was goes to ".bak" whole before anything replaces it.
    // A rollback journal left beside it belongs to the old file: renamed
    // over, the new file would be "rolled back" with the old one's pages.
    const QFileInfo oEmp(cEmpresa);
    if (QFileInfo::exists(cEmpresa + QStringLiteral("-journal"))) {
        QFile::remove(cTemporal);
        VLMMSGINFO(QStringLiteral("Error en copia local de fichero temporal restaurado"));
        return false;
    }
    const QString cBak = oEmp.absolutePath() + QLatin1Char('/') + oEmp.completeBaseName() + QStringLiteral(".bak");
    if (!copiaEntera(cEmpresa, cBak) || !reemplaza(cTemporal, cEmpresa)) {
        QFile::remove(cTemporal);
        VLMMSGINFO(QStringLiteral("Error en copia local de fichero temporal restaurado"));
        return false;
    }
    return true;
}

namespace {
// The restored file must open as the company; if not, the ".bak" goes back.
bool abreOVuelve(TContaServicios& oSrv, const QString& cEmpresa)
{
    if (oSrv.AbrirEmpresa(cEmpresa))
        return true;
    const QFileInfo oEmp(cEmpresa);
    const QString cBak = oEmp.absolutePath() + QLatin1Char('/') + oEmp.completeBaseName() + QStringLiteral(".bak");
    if (copiaEntera(cBak, cEmpresa))
        oSrv.AbrirEmpresa(cEmpresa);
    return false;
}
}  // namespace

bool TCopiasSeg::restaura(const std::function<bool(const QString& cEmpresa)>& bValida,
                          const std::function<bool(const QString& cEmpresa, const QString& cRes)>& bTrae)
{
    if (!VLMMSGYESNO(QStringLiteral("¿Está seguro de que desea restaurar la copia de seguridad?")))
        return false;
    const QString cEmpresa = FicheroEmpresa();
    if (cEmpresa.isEmpty() || !VlmZip::IsPlainName(QFileInfo(cEmpresa).fileName()) || !bValida(cEmpresa))
        return false;
    if (bCerrarPaginas && !bCerrarPaginas())
        return false;
    m_oSrv.CerrarEmpresa();
    const QString cRes = oTemporalRes(cEmpresa);
    bool lOk = bTrae(cEmpresa, cRes) && Sustituye(cRes, cEmpresa);
    QFile::remove(cRes);
    if (lOk)
        lOk = abreOVuelve(m_oSrv, cEmpresa);
    else
        m_oSrv.AbrirEmpresa(cEmpresa);
    if (lOk)
        VLMMSGINFO(kRestaurado);
    return lOk;
}

bool TCopiasSeg::RestaurarLocal(const QString& cCarpeta)
{
    const auto origen = [&](const QString& cEmpresa) {
        return QDir::toNativeSeparators(conBarra(cCarpeta.trimmed()) + QFileInfo(cEmpresa).fileName());
    };
    return restaura(
        [&](const QString& cEmpresa) {
            if (!ValidLocal(cCarpeta))
                return false;
            if (QFileInfo::exists(origen(cEmpresa)))
                return true;
            VLMMSGINFO(QStringLiteral("No se encontró el fichero a restaurar: ") + origen(cEmpresa));
            return false;
        },
        [&](const QString& cEmpresa, const QString& cRes) { return LocalReceiveFile(origen(cEmpresa), cRes); });
}

bool TCopiasSeg::RestaurarFTP(const QString& cSubcarpeta)
{
    return restaura([&](const QString&) { return ValidFTP(cSubcarpeta); },
                    [&](const QString& cEmpresa, const QString& cRes) {
                        return FTPReceiveFile(conBarra(cTarget) + QFileInfo(cEmpresa).fileName(), cRes);
                    });
}

QString TCopiasSeg::oTemporalRes(const QString& cEmpresa)
{
    const QFileInfo o(cEmpresa);
    return o.absolutePath() + QLatin1Char('/') + o.completeBaseName() + QStringLiteral(".res");
}
