#pragma once
// The services object: the one door between the program and its databases.
// It owns the connection to the master database and to the open company,
// the company's settings row, the working date range, the user's rights and
// the texts of the last failure. Every other part of the program reaches it
// through the global OSRV.
//
// This file holds the core: members, folders, settings getters, the error
// report and the writers' transaction protocol. The operations on the books
// (lookups, writers, balances, ...) live in their own TContaServicios_*.cpp
// files, declared in the marked section below.

#include "platform/error/VlmError.h"
#include "services/TCiHash.h"
#include "services/TConfigRow.h"
#include "services/TMyDataSource.h"
#include <QCoreApplication>
#include <QDate>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class TContaServicios {
public:
    // New: the initial values; aArgs are the program's arguments ("/D" root).
    explicit TContaServicios(const QStringList& aArgs = QCoreApplication::arguments());
    virtual ~TContaServicios();
    TContaServicios(const TContaServicios&) = delete;
    TContaServicios& operator=(const TContaServicios&) = delete;

    // Closes the company and the master connection and lets the images go.
    // Runs once; the destructor of the concrete class calls it.
    void End();

    // ------------------------------------------------------------ members
    QString cUserName;            // login user of the computer, upper case; stamped on every entry
    QString cErrorMsg;            // full text of the last error report
    QString cWarningMsg;          // text of the last warning
    bool lShowErrors = true;      // batch work switches these off and reads cErrorMsg
    bool lShowWarnings = true;
    bool lShowInfo = true;
    qint64 nUltAsiento = 0;       // highest entry of this user when the company was opened
    std::optional<TCiHash> hContaPlus;  // cached import settings (ContaPlus)
    int nEmpCodigo = 0;           // code of the active company in the companies list

    // ------------------------------------------------------------ properties
    // The company connection; nullptr when none, and for reads made by a
    // user script (TScriptEvalScope).
    TMyDataSource* GetDSEmpresa() const;
    TMyDataSource* oDSGeneral() const { return m_oDSGeneral.get(); }
    TConfigRow* oRSConfig() const { return m_oRSConfig.get(); }
    // 12 x 12 swatches of the entry colour codes 0 to 6.
    const QList<QImage>& oApuColors() const { return m_aApuColors; }
    bool lUseAppData() const { return false; }  // no packaged edition on this platform

    // Guarded against user scripts: neutral values while a script reads them.
    QString cLoginName() const;
    QString cLoginPassword() const;
    bool lUserAdmin() const;
    bool lUserReadOnly() const;
    bool lUserSuper() const;
    bool lUserNoExport() const;
    QString DbPassword() const;   // the database key: never log or show it
    int DbVersion() const;
    void SetLogin(const QString& cName, const QString& cPassword);
    void SetUserRights(bool lAdmin, bool lReadOnly, bool lNoExport);
    void SetUserSuper(bool lSuper) { m_lUserSuper = lSuper; }

    // ------------------------------------------------------------ folders and files
    QString cRootDir() const { return m_cRootDir; }   // ends with "/"
    QString cDataDir() const { return m_cRootDir + QStringLiteral("Data/"); }
    QString cScriptDir() const { return m_cRootDir + QStringLiteral("Procesos/"); }
    QString cIniFile() const { return m_cRootDir + QStringLiteral("Tabulon.ini"); }
    QString cUserFile() const { return m_cRootDir + m_cOsUser + QStringLiteral(".ini"); }
    QString cEmpCodigo() const { return QString::number(nEmpCodigo); }
    // The data root for these arguments: "/D<folder>" or "/D <folder>" (any
    // case) naming an existing folder, else the program's folder.
    static QString CalcRootDir(const QStringList& aArgs, const QString& cProgramDir);
    // The computer's login name as the environment gives it.
    static QString OsUserName();

    // ------------------------------------------------------------ company settings
    int Periodo() const;
    QString Empresa() const;
    QString RazonSocial() const;
    QString Nif() const;
    QString BancoIban() const;
    QString BancoCod() const;
    QString BancoSuc() const;
    QString BancoDC() const;
    QString BancoCuenta() const;
    QString Domicilio() const;
    QString Poblacion() const;
    QString Provincia() const;
    QString CPostal() const;
    QString Contacto() const;
    QString TfFijo() const;
    QString TfMovil() const;
    QString Email() const;
    bool RegDevIva() const;
    bool CriterioCaja() const;
    QString Fichero() const;

    // ------------------------------------------------------------ core operations
    bool EstaConectado() const;
    // The error report: title (default "Operación con la base de datos"),
    // a message (without one, the company connection's last error), and the
    // error object whose short description ends the text.
    void ShowError(const QString& cTitulo = QString(), const std::optional<QString>& cMensaje = std::nullopt,
                   const TError* pError = nullptr);
    void ShowWarning(const QString& cMensaje);
    // The working range; a date given becomes the new start/end and the
    // value read before the change is returned.
    QDate FechaMin(const QDate& dNueva = QDate());
    QDate FechaMax(const QDate& dNueva = QDate());
    bool FechaEnRango(const QDate& dFecha);
    QString CuentaGtosCobPag(const QString& cCuenta = QString());
    // Settings of the import from the other accounting product; change the
    // map returned and call ContaPlus(true) to store it.
    TCiHash& ContaPlus(bool lSave = false);
    // Page header and footer of every listing.
    QString ReportHeader(int nPagina, int nAnio = 0) const;
    QString ReportFooter() const;
    int GetSiguienteUsuario() const { return 0; }

    // ------------------------------------------------------------ writers' protocol
    // Runs bCuerpo as one writer on the company connection: in a guarded
    // block, inside BEGIN/COMMIT when lTrans; on the first failure ROLLBACK
    // (when lTrans), ShowError with cTitulo and false. A caller passing
    // lTrans false runs it inside its own transaction and rolls back itself.
    bool EnTransaccion(const QString& cTitulo, bool lTrans, const std::function<void(TMyDataSource&)>& bCuerpo);

    // ------------------------------------------------------------ connections
    // A connection set up as every file of the program is opened: settings,
    // version, key, path, connect. nullptr (and the reason in *pError) when
    // it cannot connect.
    std::unique_ptr<TMyDataSource> NuevoDataSource(const QString& cPath, QString* pError = nullptr) const;
    // The company connection itself: opens the file (a bare name is taken in
    // the data folder) and its settings row; on failure ShowError titled
    // "Apertura de empresa" and false. Login, version check and the rest of
    // opening a company belong to AbrirEmpresa.
    bool AbrirConexionEmpresa(const QString& cFichero);
    // Releases the settings row and the company connection.
    void CerrarConexionEmpresa();
    // Bumped on every AbrirEmpresa: the account and third-party pickers
    // reload their lists when it moved.
    static int nRefrescoSelectores;

    // ------------------------------------------------------------ engine-dependent
    virtual bool Conectar() { return true; }
    virtual bool DesConectar() { return true; }
    virtual bool CheckConexion() { return true; }
    virtual bool AbrirEmpresa(const QString& cFichero, bool lShow = true);
    virtual bool CerrarEmpresa(bool lShow = true);
    virtual bool CrearEmpresa(QString* pPath = nullptr);
    virtual bool DestruirEmpresa(const QString& cFichero = QString());
    virtual bool SeleccionarEmpresa();
    virtual bool HayEmpresaActiva();
    virtual bool EstablecerDefecto(const vsql::Dataset& oDs);
    virtual bool RestaurarDefecto();
    virtual QString EnvioEmpresa();
    virtual bool RecepcionEmpresa(const QString& cPaquete);
    virtual bool LoadEmpresas(vsql::Dataset& oDs);
    virtual vsql::Dataset DatasetAeatIva(const QString& cOrigen, const QString& cTipo = QString());

    // ------------------------------------------------------------ operations on the books
    // (declared here, defined in services/TContaServicios_*.cpp)

protected:
    // Placeholder of an operation the engine class must provide.
    bool NoSobrecargado(const char* cMetodo) const;
    QString configText(const char* cColumn) const;
    bool hayConfig() const;

    std::unique_ptr<TMyDataSource> m_oDSEmpresa;
    std::unique_ptr<TMyDataSource> m_oDSGeneral;
    std::unique_ptr<TConfigRow> m_oRSConfig;

private:
    QString m_cRootDir;
    QString m_cOsUser;
    QList<QImage> m_aApuColors;
    QString m_cLoginName;
    QString m_cLoginPassword;
    bool m_lUserAdmin = false;
    bool m_lUserReadOnly = true;
    bool m_lUserSuper = false;
    bool m_lUserNoExport = true;
    bool m_lEnded = false;
};

// The services object of the program; set by whoever creates it (the main
// window, or a test fixture on a temporary data root).
extern TContaServicios* OSRV;
