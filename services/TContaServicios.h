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
#include "platform/sql/MemDataset.h"
#include "platform/sql/PagedDataset.h"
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

    // ---------------- balances, listings and page datasets
    // (TContaServicios_Balances.cpp, _Listados.cpp, _Datasets.cpp)
    // A failed read is reported by ShowError and gives nullptr or false;
    // "true" from a dataset filler means it holds rows. A year of 0 is the
    // company year; empty dates take the company year's bounds.
    // Trial balances read Saldos. Each gives CUENTA, NOMBRE, DEBE, HABER, SDOANT.
    std::shared_ptr<vsql::MemDataset> BalComprobacion(int nAnio, int nMes = 12, bool lSdoAnt = false, bool lSinRegCierre = true,
                                                      const QString& cCtaDesde = QString(), const QString& cCtaHasta = QString());
    std::shared_ptr<vsql::MemDataset> BalSumas(int nAnio, int nMes = 12, bool lSdoAnt = false, bool lSinRegCierre = true,
                                               const QString& cCtaDesde = QString(), const QString& cCtaHasta = QString(),
                                               int nNivel = 4);
    std::shared_ptr<vsql::MemDataset> BalMovPeriodo(int nAnio, int nMesDesde = 1, int nMesHasta = 12, bool lSinRegCierre = true,
                                                    int nNivel = 4);
    // {account, name} of the next (nDireccion > 0) or previous account with lines in the range; empty when none.
    QStringList BuscaCuentaConSaldo(const QString& cCuenta, int nDireccion = 1, const QDate& dDesde = QDate(),
                                    const QDate& dHasta = QDate());
    // {line id, account} of the open lines of that amount whose account has a balance in the company year.
    QList<QPair<qint64, QString>> BuscaCuentaParaPunteo(const QString& cPrefijo, double nImporte, const QString& cTipo = QString(),
                                                        const QDate& dHasta = QDate());
    // Listings.
    std::shared_ptr<vsql::MemDataset> ListadoDiario(const QDate& dDesde, const QDate& dHasta, const QString& cDiario = QStringLiteral("1"));
    // The same rows and document numbers read a page at a time, for a grid
    // over a long range (the working range when the dates are empty).
    std::shared_ptr<vsql::PagedDataset> ListadoDiarioPaginado(const QDate& dDesde = QDate(), const QDate& dHasta = QDate(),
                                                              const QString& cDiario = QStringLiteral("1"), int nPagina = 200);
    std::shared_ptr<vsql::Dataset> ListadoExtracto(const QString& cCtaDesde, const QString& cCtaHasta, const QDate& dDesde = QDate(),
                                                   const QDate& dHasta = QDate());
    // nTipo 1 receivables, 2 payables, 3 and 4 the same with the financial groups; nOrden 1 by date, else by due date.
    std::shared_ptr<vsql::Dataset> ListadoCartera(int nTipo, int nOrden, const QDate& dVtoDesde, const QDate& dVtoHasta,
                                                  const QDate& dDesde, const QDate& dHasta, const QList<int>& aTiposEfecto = {},
                                                  const QList<int>& aEstados = {}, bool lSoloRetenidos = false,
                                                  bool lIncluirPagados = false, int nAgrupar = 0);
    std::shared_ptr<vsql::Dataset> ListadoFormasDePago();
    std::shared_ptr<vsql::Dataset> ListadoActivos();
    // Page datasets.
    bool DatasetDiario(vsql::MemDataset& oDs, QDate& dFecha, const QString& cDiario = QStringLiteral("1"), int nMover = 0);
    bool DatasetSesion(vsql::MemDataset& oDs);
    bool DatasetPorListaIds(vsql::MemDataset& oDs, const QList<qint64>& aIds);
    bool DatasetExtracto(vsql::MemDataset& oDs, const QString& cCuenta, const QDate& dDesde, const QDate& dHasta);
    bool DatasetCuentas(vsql::MemDataset& oDs);
    std::shared_ptr<vsql::MemDataset> DatasetCuentas();
    bool DatasetFacturas(vsql::MemDataset& oDs, const QString& cTipo, const QDate& dDesde = QDate(), const QDate& dHasta = QDate());
    std::shared_ptr<vsql::MemDataset> DatasetFacturas(const QString& cTipo, const QDate& dDesde = QDate(), const QDate& dHasta = QDate());
    bool DatasetFactura(vsql::MemDataset& oDs, qint64 nAsiento);
    std::shared_ptr<vsql::MemDataset> DatasetFactura(qint64 nAsiento);
    bool DatasetTerceros(vsql::MemDataset& oDs);
    bool DatasetConcImporte(vsql::MemDataset& oDs, double nImporte, const QString& cTipo, bool lTodos = false);
    bool DatasetConcCuenta(vsql::MemDataset& oDs, const QString& cCuenta, const QString& cTipo, bool lTodos = false);
    bool DatasetBalSituacion(vsql::MemDataset& oDs, const QString& cTabla = QString());
    bool DatasetPyG(vsql::MemDataset& oDs, const QString& cTabla = QString());
    // nTipo 0 any, 1 debit, 2 credit; nDiario 0 any, 1-9 the digit, 10 "A", 11 "C", 12 "M", 13 "R";
    // amounts 0 and 0 mean any amount; nColor 0 any colour.
    bool DatasetAnalitica(vsql::MemDataset& oDs, const QString& cCtaDesde, const QString& cCtaHasta, const QDate& dDesde,
                          const QDate& dHasta, double nImpDesde = 0, double nImpHasta = 0, int nTipo = 0, int nDiario = 0,
                          const QStringList& aEtiquetas = {}, const QString& cTexto = QString(), int nColor = 0);
    // nTipo 1 receivables, else payables; the due range applies when both dates are given.
    bool DatasetCartera(vsql::MemDataset& oDs, int nTipo, const QDate& dDesde = QDate(), const QDate& dHasta = QDate(),
                        const QDate& dVtoDesde = QDate(), const QDate& dVtoHasta = QDate(), bool lPendientes = false,
                        int nTipoEfecto = 0, int nEstado = 0, bool lFinancieras = false);
    std::shared_ptr<vsql::Dataset> DatasetCartera(int nTipo, const QDate& dDesde = QDate(), const QDate& dHasta = QDate(),
                                                  const QDate& dVtoDesde = QDate(), const QDate& dVtoHasta = QDate(),
                                                  bool lPendientes = false, int nTipoEfecto = 0, int nEstado = 0,
                                                  bool lFinancieras = false);
    bool DatasetCarteraFusion(vsql::MemDataset& oDs, const QString& cCuenta);
    std::shared_ptr<vsql::Dataset> DatasetCarteraFusion(const QString& cCuenta);
    bool DatasetRemesa(vsql::MemDataset& oDs, int nOperacion, const QDate& dDesde = QDate(), const QDate& dHasta = QDate(),
                       bool lSoloVivas = false);
    std::shared_ptr<vsql::Dataset> DatasetRemesa(int nOperacion, const QDate& dDesde = QDate(), const QDate& dHasta = QDate(),
                                                 bool lSoloVivas = false);
    std::shared_ptr<vsql::Dataset> DatasetActivosTipo();
    bool DatasetActivosDetalle(vsql::MemDataset& oDs, qint64 nActivo = 0);
    // ---------------- end of balances, listings and page datasets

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
