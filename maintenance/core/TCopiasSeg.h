#pragma once
// Backups of the open company to a folder or to its FTP server, and their
// restore. The logic of the "Copias de seguridad" dialog, on QtCore and the
// services object; the dialog shows the progress and offers the cancel.
//
// A backup is never the raw bytes of a live file: the company is closed, a
// copy is taken through SQLite's backup API into a temporary file, and that
// copy travels. At the target it is written under a temporary name and put
// in place of the previous backup only when complete, so the last good
// backup survives a failed or interrupted one.
//
// A restore replaces the company only with a file that opens with the key,
// holds one settings row of the program's version and passes the integrity
// check; the company is first kept as ".bak" and the checked file renamed
// over it in one step.

#include <QString>
#include <functional>
#include <memory>

class QFile;
class QIODevice;
class TContaServicios;
class TFtpCliente;

class TCopiasSeg {
public:
    explicit TCopiasSeg(TContaServicios& oSrv);
    ~TCopiasSeg();

    QString cTarget;        // remote folder of the company, set by ValidFTP
    bool lWorking = false;  // a transfer is running
    bool lStop = false;     // the user asked to cancel
    std::unique_ptr<TFtpCliente> oFtp;

    // Progress of a transfer in blocks: position and maximum (whole blocks).
    std::function<void(qint64 nPos, qint64 nMax)> OnProgreso;
    // A transfer starts (true) or ends (false): the dialog disables its groups.
    std::function<void(bool lTrabajando)> OnTrabajando;
    // The main window lets go of the company's pages before it is closed;
    // false (a page refused to close) stops the operation.
    std::function<bool()> bCerrarPaginas;

    static constexpr int nBloqueFtp = 1024;
    static constexpr int nBloqueLocal = 8192;

    bool ValidFTP(const QString& cSubcarpeta);
    bool ValidLocal(const QString& cCarpeta);

    bool FTPSendFile(const QString& cLocal, const QString& cRemoto);
    bool FTPReceiveFile(const QString& cRemoto, const QString& cLocal);
    bool LocalSendFile(const QString& cOrigen, const QString& cDestino);
    bool LocalReceiveFile(const QString& cOrigen, const QString& cDestino);

    // The four operations of the dialog; true when done (the dialog closes).
    bool SalvarFTP(const QString& cSubcarpeta);
    bool RestaurarFTP(const QString& cSubcarpeta);
    bool SalvarLocal(const QString& cCarpeta);
    bool RestaurarLocal(const QString& cCarpeta);

    // Checks a fetched backup and puts it in place of the company file
    // cEmpresa (closed): kept as ".bak" first; on any failure nothing changes
    // and the reason is shown. cTemporal is removed in every case.
    bool Sustituye(const QString& cTemporal, const QString& cEmpresa);
    // Empty when the file opens with the key, has one Config row of the
    // program's version and passes the integrity check.
    QString CompruebaCopia(const QString& cFichero) const;
    // The company file's name and path; empty when no company is open.
    QString FicheroEmpresa() const;

    static QString kNoValida();
    // The temporary file a restore is received into, beside the company.
    static QString oTemporalRes(const QString& cEmpresa);

private:
    enum class TModo { EnviaFtp, RecibeFtp, EnviaLocal, RecibeLocal };
    bool transfiere(TModo nModo, const QString& cOrigen, const QString& cDestino);
    // Closes pages and company, runs bTrabajo, reopens the company.
    bool conEmpresaCerrada(const std::function<bool(const QString& cEmpresa)>& bTrabajo);
    // A restore: the question, bValida (the source is there), pages and
    // company closed, bTrae fetches into the temporary file, Sustituye,
    // the company reopened (its ".bak" put back when the restored one fails).
    bool restaura(const std::function<bool(const QString& cEmpresa)>& bValida,
                  const std::function<bool(const QString& cEmpresa, const QString& cRes)>& bTrae);
    // A consistent copy of the (closed) company in a temporary file of the
    // data folder; empty on failure (shown).
    QString copiaConsistente(const QString& cEmpresa);
    void progreso(qint64 nPos, qint64 nMax);
    void trabajando(bool l);
    TContaServicios& m_oSrv;
};
