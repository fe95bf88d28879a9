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
    // The folder a "/D" argument names, as given (trimmed), or the empty
    // text when there is none.
    static QString CarpetaPedida(const QStringList& aArgs);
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
    // What a database result code means to the user, in Spanish: the first
    // line of every database failure shown; the engine's own text follows
    // it as a detail line.
    // Whether a company file can be written: the file itself and its folder
    // (the rollback journal is made beside it). Replaceable, as a test
    // running with an administrator account can write anywhere.
    using TComprobadorEscritura = std::function<bool(const QString& cFichero)>;
    static void SetComprobadorEscritura(TComprobadorEscritura b);
    static bool AdmiteEscritura(const QString& cFichero);
    static QString TextoErrorBaseDatos(int nCodigo);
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
    // "Error al conectar con " + path, then why (missing, unreadable, wrong
    // key or not ours, damaged with the first failing check) and the
    // engine's text as a detail line; cMotorTexto is what the failed
    // operation itself reported, used when the file checks whole.
    static QString MotivoConexion(const QString& cPath, const QString& cMotorTexto = QString());
    // The company connection itself: opens the file (a bare name is taken in
    // the data folder) and its settings row; on failure ShowError titled
    // "Apertura de empresa" and false. Login, version check and the rest of
    // opening a company belong to AbrirEmpresa.
    bool AbrirConexionEmpresa(const QString& cFichero);
    // Releases the settings row and the company connection.
    void CerrarConexionEmpresa();
    // The main window's title and working-range label for the open company
    // (its file, year and range as they stand now).
    void MostrarEmpresaActiva();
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
    // The whole sending: EnvioEmpresa, then the ".dbz" package in cCarpeta
    // (default: the user's desktop), told to the user once; its path, or
    // empty on failure.
    virtual QString EnvioEmpresaPaquete(const QString& cCarpeta = QString());
    virtual bool RecepcionEmpresa(const QString& cPaquete);
    // Copies the data folder's company file of that name to cDestino (the
    // open company is closed for the copy and opened again); true when copied.
    virtual bool CopiarEmpresa(const QString& cFichero, const QString& cDestino);
    virtual bool LoadEmpresas(vsql::Dataset& oDs);
    virtual vsql::Dataset DatasetAeatIva(const QString& cOrigen, const QString& cTipo = QString());

    // ------------------------------------------------------------ operations on the books
    // (declared here, defined in services/TContaServicios_*.cpp)

    // ---- writers and deleters of the books (TContaServicios_Escritura.cpp) ----
    // Each runs in one transaction of its own or, with lTrans false, in the
    // caller's, who rolls back on a false result. Failures are reported under
    // the writer's own title unless said otherwise.
    // The third-party setters are true only when a row was changed.
    bool SetTerceroCuentaContra(qint64 nTercero, const QString& cCuenta);
    bool SetTerceroCuentaDirecto(qint64 nTercero, const QString& cCuenta);
    bool SetTerceroFPago(qint64 nTercero, int nFPagoID);
    bool SetTerceroIvaDefecto(qint64 nTercero, int nTipoIva);
    // Reconciling takes the date given (nullopt: today; an empty date: none);
    // un-reconciling always clears it.
    bool CambiaEstadoConc(qint64 nApunte, bool lConciliado = true, const std::optional<QDate>& dFecha = std::nullopt,
                          bool lTrans = true);
    bool CambiaEstadoRetenido(qint64 nApunte, bool lRetenido);
    // The colour of every line of the entry; 0 (or less) clears it.
    bool CambiaEstadoColor(qint64 nAsiento, int nColor, bool lTrans = true);
    bool CambiaEtiqueta(const QString& cVieja, const QString& cNueva, bool lTrans = true);
    bool BancosAutoSetPrioridad(const QString& cAlias, int nPrioridad);
    bool BorraActivoApunte(qint64 nId, bool lTrans = true);
    // Accounts and note of one line of the active balance-sheet or
    // profit-and-loss layout (Config.TipBalSit / TipPyG).
    bool SetBalSitConfig(const QVariant& uCodigo, const QString& cCuentas, const QString& cNota);
    bool SetPyGConfig(const QVariant& uCodigo, const QString& cCuentas, const QString& cNota);
    // Saves a third party: the row of the record's Codigo is edited, or a
    // new row made (an empty Codigo takes the next code); the record then
    // holds the saved row. Without a record it receives the template of a
    // new third party and nothing is saved. Failures are not reported.
    bool NuevoTercero(std::optional<TCiHash>& oTercero, bool lTrans = true);
    // A blank note with blank links removes the entry's note.
    bool GuardaNota(qint64 nAsiento, const QString& cNota, const QString& cUrl1 = QString(),
                    const QString& cUrl2 = QString(), const QString& cUrl3 = QString(), bool lTrans = true);
    // An account with lines is refused: false, the reason in cErrorMsg, nothing shown.
    bool BorraCuenta(const QString& cCuenta, bool lTrans = true);
    // The entry's lines, invoice, withholding, tags, bill log and cash-basis
    // rows (its note stays).
    bool BorraAsiento(qint64 nAsiento, bool lTrans = true);
    // Every entry with lines in that journal on that day.
    bool BorraDiario(const QString& cDiario, const QDate& dFecha);
    // An asset with posted depreciation is refused (false, the reason in
    // cErrorMsg, nothing shown) unless lConDotaciones: the caller has warned
    // that its entries stay and the user agreed; schedule and asset go.
    bool BorraActivo(qint64 nActivo, bool lTrans = true, bool lConDotaciones = false);
    // Every movement of the company (masters stay), after a ".bak" copy of
    // the file when there are lines; no copy, no deletion.
    bool BorraMovimientos();
    // Every movement, account, third party, bank, rule and asset.
    bool BorraTodo();
    // Moves an account's lines (nLado 1 all, 2 debit, 3 credit) and invoices
    // (nTipoFactura 1 all, 2 issued, 3 received) of a date range to another
    // account; optionally the third parties' accounts and the deletion of
    // the old account (left, with the reason in cErrorMsg, when it still has lines).
    bool ReasignaCuenta(const QString& cVieja, const QString& cNueva, const QDate& dDesde, const QDate& dHasta,
                        bool lBorrar = false, bool lTerceros = false, int nLado = 1, int nTipoFactura = 1);
    // A remittance of operation 1 to 5 holding every bill that qualifies:
    // the number of bills assigned, 0 when none does (no remittance is
    // left), -1 on a database error (nothing shown). Empty dates: today and
    // the company year.
    int NuevaRemesa(int nOperacion, const QDate& dFecha = QDate(), int nBancoID = 0, const QDate& dOpDesde = QDate(),
                    const QDate& dOpHasta = QDate(), const QDate& dVtoDesde = QDate(), const QDate& dVtoHasta = QDate());
    // Merges returned or doubtful bills (state 6 or 8) of a customer into
    // new ones: each taken bill goes to state 9 and one entry posts the
    // cash part and the instalments (up to three) on the customer's
    // account, with the extra income. One transaction; failures are shown
    // under "Fusión de efectos". The bill classes live in the portfolio
    // library, which installs the merge here at start (bCarteraFusion).
    bool CarteraFusion(qint64 nTercero, const QList<qint64>& aIds, const QDate& dFecha, double nIngresos, double nContado,
                       int nFPagoID, const QList<QDate>& aFechas = {}, const QList<double>& aImportes = {});
    using TCarteraFusion = std::function<bool(qint64, const QList<qint64>&, const QDate&, double, double, int,
                                              const QList<QDate>&, const QList<double>&)>;
    static TCarteraFusion bCarteraFusion;
    // Stores the unposted rows (ASIENTO empty) of an asset's schedule
    // (fields ASIENTO, PERIODO, IMPORTE, DIAS); posted rows stay.
    bool ActualizaActivosDetalle(const vsql::AbstractDataset& oDetalle, qint64 nActivo, bool lTrans = true);
    // Posts the company year's unposted quotas (a zero quota is skipped): one
    // entry of journal "M" each, dated dFecha, debit the type's CuentaDot and
    // credit its CuentaAcum, the row marked with the entry's number; all in
    // one transaction. bProgreso gets (0, rows) first, then (row, rows) as
    // each row is walked.
    using TProgreso = std::function<void(int nPaso, int nMax)>;
    bool ActivoGeneraDotEj(const QDate& dFecha, const TProgreso& bProgreso = {});
    // The entry saver ActivoGeneraDotEj posts through: it saves one entry
    // inside the caller's transaction and gives its number, or 0 and why
    // (nothing shown). The journal library installs it at start, as it owns
    // the entry class.
    struct TLineaAsiento {
        QString cCuenta;
        QString cTexto;
        QString cTipo;  // "D" or "H"
        double nImporte = 0;
    };
    using TGrabadorAsiento = std::function<qint64(const QString& cDiario, const QDate& dFecha,
                                                  const QList<TLineaAsiento>& aLineas, QString& cMotivo)>;
    static TGrabadorAsiento bGrabaAsiento;
    // Deletes the company year's depreciation entries and unmarks their rows.
    bool ActivoAnulaDotEj();
    // Renumbers the bank rules nSalto, 2 x nSalto, ... keeping their order.
    bool BancosAutoPrioridad(int nSalto);
    // ---- end of writers and deleters ----

    // ---------------- balances, listings and page datasets
    // (TContaServicios_Balances.cpp, _Listados.cpp, _Datasets.cpp)
    // A failed read is reported by ShowError and gives nullptr or false;
    // "true" from a dataset filler means it holds rows. A year of 0 is the
    // company year; empty dates take the company year's bounds.
    // Trial balances read Saldos. Each gives CUENTA, NOMBRE, DEBE, HABER, SDOANT.
    // With lSinRegCierre false the regularisation counts, and the closing
    // too unless lConCierre is false (a statement after regularisation: the
    // closing entry would zero every account).
    std::shared_ptr<vsql::MemDataset> BalComprobacion(int nAnio, int nMes = 12, bool lSdoAnt = false, bool lSinRegCierre = true,
                                                      const QString& cCtaDesde = QString(), const QString& cCtaHasta = QString(),
                                                      bool lConCierre = true);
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

    // ---------------- account codes and counters
    // (TContaServicios_Cuentas.cpp)
    // Inserts a new account after checking its code (ten digits, not in
    // use, under an existing grouping account); an empty nature comes from
    // GETTIPO. Failures are reported titled "Creación de nueva cuenta contable".
    bool NuevaCuenta(const QString& cCodigo, const QString& cNombre, const QString& cTipo = QString(),
                     bool lTrans = true);
    // Cuentas.Tipo of the account, or the empty text.
    QString GetCuentaTipo(const QString& cCodigo);
    // The next free account of a third-party group (4300, 4000, 4400, 4100,
    // 4650, 5510): the highest one + 1, or the group's first code. Empty,
    // after telling the user, when the group is full or cannot be read.
    QString GetSiguienteCliente();
    QString GetSiguienteProveedor();
    QString GetSiguienteDeudor();
    QString GetSiguienteAcreedor();
    QString GetSiguienteTrabajador();
    QString GetSiguienteSocio();
    qint64 GetSiguienteTercero();  // highest Terceros.Codigo + 1
    qint64 GetSiguienteActivo();   // highest Activos.ID + 1
    // The entry counters: with lReservar the number is taken (in a
    // transaction of its own when lTrans), else only peeked; 0 on failure.
    qint64 GetSiguienteAsiento(bool lReservar = false, bool lTrans = true);
    qint64 GetSiguienteAsientoNeg(bool lReservar = false, bool lTrans = true);

    // ---------------- lookups and lists of the books
    // (TContaServicios_Consultas.cpp) Every query has its values bound. A
    // record is a row by column name (names without case), or nullopt.
    using TRegistro = std::optional<TCiHash>;

    bool ExisteCuenta(const QString& cCuenta);
    bool ExisteCuentaAgrupacion(const QString& cCodigo);
    bool ExisteActivoTipo(const QVariant& uTipo);
    bool ExisteAsiento(qint64 nAsiento);
    // A text is looked up as a tax id, a number as a third-party code.
    bool ExisteTercero(const QVariant& uCifOCodigo);
    bool ExisteFacturaEnAsiento(qint64 nAsiento);
    // Within the company year; uExcluir (an entry) leaves that invoice out.
    bool ExisteFacturaConMismoNumero(const QVariant& uSujeto, const QString& cNumDoc,
                                     const QVariant& uExcluir = QVariant());
    bool ExisteFacturaConMismaFechaImporte(const QVariant& uSujeto, const QDate& dFecha, double nTotal,
                                           const QVariant& uExcluir = QVariant());
    bool ExisteTipoIva(const QVariant& uTipo);
    bool ExisteUsuario(const QVariant& uCodigo);
    bool HayMovimientosEnCuenta(const QString& cCuenta);
    bool HayFacturasConFPago(const QVariant& uFPago);
    bool HayFacturasConTipoIva(const QVariant& uTipo);
    bool HayActivosConTipo(const QVariant& uTipo);
    bool HayEfectosEnAsiento(qint64 nAsiento);
    bool TerceroUtilizado(const QVariant& uTercero);
    bool AsientoConciliado(qint64 nAsiento);
    bool EtiquetaUsada(const QString& cEtiqueta);
    bool ActivoUtilizado(const QVariant& uActivo, int nAnio = 0);
    bool HayDatosEnModelo(const QString& cModelo, int nEjercicio, const QString& cPeriodo);

    // Third party by key: nModo 2 (customers, debtors), 3 (suppliers,
    // creditors), 4 (workers), 5 (partners) look an account key of their
    // group up in the role's account; anything else by code.
    TRegistro GetTerceroInfo(const QVariant& uClave, int nModo = 1);
    TRegistro GetTerceroInfoPorCuenta(const QString& cCuenta);
    TRegistro GetTerceroInfoPorCIF(const QString& cCif);
    TRegistro GetTerceroInfoPorNombre(const QString& cNombre);
    TRegistro GetFormaDePagoInfo(const QVariant& uFPago);
    TRegistro GetBancoInfo(const QVariant& uBanco);
    TRegistro GetBancoInfoPorCuenta(const QString& cCuenta);
    TRegistro GetIvaInfo(const QVariant& uTipo);
    TRegistro BancosAutoInfo(const QString& cAlias);
    bool GetIvaCuentas(const QVariant& uTipo, QString& cCuentaIva, QString& cCuentaRec, bool& lDeducible,
                       QString& cCuentaAuto);
    // VAT percentage of a type for a country (sales to other EU countries
    // under key 5 take the country's line of OnLine); *pRecargo gets the
    // surcharge percentage.
    double GetExCuotaIva(const TCiHash& oIva, const QString& cPais = QStringLiteral("ES"), double* pRecargo = nullptr);
    // Exactly one account whose code (or, without code, name) begins with
    // the text: fills code, name and the year's debit and credit.
    bool GetCuentaInfo(QString& cCodigo, QString& cNombre, double& nDebe, double& nHaber);
    QStringList GetCuentasConNombre(const QString& cNombre);
    QString NombreCuentaAgrupacion(const QString& cCodigo);
    QString GetDiarioTipo(const QString& cDiario);
    QStringList GetEtiquetas();
    QString GetNumDocDeAsiento(qint64 nAsiento);
    qint64 GetUltimoAsiento();
    double UltimaLiquidacionIva(int nEjercicio);
    int RecuperaColor(qint64 nAsiento);
    // Keys "AsientoID", "Nota", "Url1", "Url2", "Url3".
    TCiHash RecuperaNota(qint64 nAsiento);
    vsql::Dataset ApuntesConNotas();
    // Keys "Fecha", "NumDoc", "Sujeto", "Base", "Iva", "Rec", "Total".
    TRegistro GetFacturaAbono(const QString& cNumDoc, const QVariant& uSujeto, const QDate& dFecha);

    // Balances. nAnio 0 is the company year, -1 the year before.
    double GetSaldoCuenta(const QString& cCuenta, int nAnio = 0, int nMes = 12, double* pDebe = nullptr,
                          double* pHaber = nullptr);
    // Net movement (or {debit, credit} with lPar) of the accounts beginning
    // with cPrefijo; aDiarios lists the journals, or with "NOT" first the
    // journals left out.
    QVariant GetMovCuenta(const QString& cPrefijo, int nAnio = 0, int nMes = 12,
                          const QStringList& aDiarios = {QStringLiteral("NOT"), QStringLiteral("A"), QStringLiteral("C")},
                          bool lPar = false);
    double GetSaldoAnteriorCuenta(const QString& cCuenta, const QDate& dFecha);
    // Monthly movements of the year and of the year before; nullopt without rows.
    std::optional<QPair<QList<double>, QList<double>>> GetSaldosCuenta(const QString& cPrefijo, bool lRegul = false,
                                                                       int nAnio = 0);
    // Whether the settings bill operations need are complete; cMsg gets one
    // line (CR LF) per gap.
    bool ValidaCartera(QString& cMsg);

    // Lists for drop-downs.
    QStringList ArrayConceptos();
    QStringList ArrayConceptosBancarios();
    QStringList ArrayFormasDePago();
    QStringList ArrayCuentasAgrupacion();
    QStringList ArrayActivosFamilias();
    QStringList ArrayIvaClavesHacienda(const QString& cTipo = QStringLiteral("R"));
    QStringList ArrayAeatModelos(int nOrigen = 1);
    QStringList ArrayTipoEfectos(bool lConCodigo = true);
    QStringList ArrayEstadoEfectos(bool lConCodigo = true);
    QStringList ArrayTipoRemesas(bool lConCodigo = true);
    QStringList ArrayBancos(bool lConCodigo = true, QStringList* aCuentas = nullptr);
    QList<QVariantList> ArrayTiposIva(const QString& cTipo);
    // The input (received) and output (issued) VAT types, as the invoice editor reads them.
    QList<QVariantList> ArrayTiposIvaSop() { return ArrayTiposIva(QStringLiteral("S")); }
    QList<QVariantList> ArrayTiposIvaRep() { return ArrayTiposIva(QStringLiteral("R")); }
    QList<QVariantList> ArrayConsultasAnaliticas();
    // ---------------- end of account codes, counters, lookups and lists

    // ---------------- cash-basis VAT records (TContaServicios_CriterioCaja.cpp)
    // Payments of cash-basis invoices, one CriterioCaja row per VAT line of
    // each payment. Writers run in a transaction of their own or, with
    // lTrans false, in the caller's; they report nothing and answer false
    // when refused or failed (*pError, when given, tells a database failure
    // from a refusal; with lTrans false a failure leaves none of its rows).
    // A payment of the invoice split over its VAT lines into base and quota;
    // the rows add up to the amount, and paying the whole invoice declares
    // exactly its bases and quotas.
    bool NuevoCriterioCaja(qint64 nAsientoFac, const QDate& dFecPago, double nImporte, qint64 nAsientoPag = 0,
                           const QString& cCuentaBancaria = QString(), bool lTrans = true, bool* pError = nullptr);
    // All payments of an invoice (lComoFactura) or the rows of one payment entry.
    bool BorraCriterioCaja(qint64 nAsiento, bool lComoFactura = true);
    // At the closing of nAnio (0: the company year) the remainders of the
    // cash-basis invoices of two years before, dated 31 December, payment entry -1.
    bool VencidasCriterioCaja(int nAnio = 0, bool lTrans = true);
    bool ExisteCriterioCajaEnFactura(qint64 nAsientoFac);
    bool ExisteCriterioCajaEnFecha(const QDate& dDesde, const QDate& dHasta);
    // Base and quota paid in the range on input ("S", anything but "R") or output ("R") VAT types.
    QPair<double, double> CriterioCajaSumasEntreFechas(const QDate& dDesde, const QDate& dHasta, const QString& cTipo,
                                                       double* pBase = nullptr, double* pCuota = nullptr);
    bool CriterioCajaEnFactura(qint64 nAsientoFac);
    // First row by CriterioCajaID (nModo 1), AsientoFac (2) or AsientoPag (3).
    TRegistro GetCriterioCajaInfo(qint64 nClave, int nModo = 1);
    // Reads the invoice's payment rows into oDs (with IvaDes and FpaDes), or
    // with lGrabar replaces them with the rows of oDs.
    bool DatasetCriterioCaja(std::shared_ptr<vsql::MemDataset>& oDs, qint64 nAsientoFac, bool lGrabar = false);
    // ---------------- end of cash-basis VAT records

    // ---------------- year-end (statements/core/TContaServicios_Cierre.cpp)
    // Defined in the statements logic library, which builds the entries with
    // the journal entry object; callers link it. Each is one transaction on
    // the company connection: a failure at any step rolls back everything,
    // settings row included, and is reported once under the operation's title.
    // The company year's income and expense accounts (groups 6 and 7) brought
    // to zero by one entry of journal "R" on dFecha, the difference on
    // cCuenta. Refused while the year already has a regularisation.
    bool Regulariza(const QDate& dFecha, const QString& cCuenta, const QString& cTexto);
    // Deletes every entry of journal "R" of the company year.
    bool AnulaRegul();
    // Closing entry ("C", 31 December) and opening entry of the next year
    // ("A", 1 January) of every balance, the overdue cash-basis remainders,
    // and the next year made the company year with its whole working range.
    bool Cierra(const QString& cTextoCierre, const QString& cTextoApertura);
    // Undoes the closing of the year before: its closing entry, this year's
    // opening entries and remainders go, and that year is the company year
    // again. Refused when that year has no closing.
    bool AnulaCierre();
    // ---------------- end of year-end

    // ---------------- tax and SII data (TContaServicios_Aeat.cpp)
    // The data behind the VAT books and summaries, the 190/340/347/349
    // returns, the return models' history and the SII registers. Readers
    // give nullptr (or false) after the error report when the company
    // connection fails. Periods are those of services/Periodos.h; a period
    // that is no period is reported and gives nullptr.
    // 190: per payee, key and sub-key, withholding base and quota of received invoices.
    std::shared_ptr<vsql::MemDataset> Aeat190Detalle(const QDate& dDesde, const QDate& dHasta);
    // 190: PERSONAS, BASE, CUOTA (one row).
    std::shared_ptr<vsql::MemDataset> Aeat190Total(const QDate& dDesde, const QDate& dHasta);
    // 340: the month's book records, NUMREG counted per book.
    std::shared_ptr<vsql::MemDataset> Aeat340(int nAnio, int nMes);
    // 347: per kind and third party the year's and quarters' totals above 3,005.06.
    std::shared_ptr<vsql::MemDataset> Aeat347(int nAnio);
    // 349: per kind, third party and operation key (CLAVE) the
    // intra-community base above 0.
    std::shared_ptr<vsql::MemDataset> Aeat349(int nAnio, const QString& cPeriodo);
    // 349: the credit notes of the period that rectify an invoice of an
    // earlier period (left out of Aeat349), each with the rectified
    // invoice's date (FECHAORIGEN) and its intra-community base (negative),
    // one row per operation key (CLAVE).
    std::shared_ptr<vsql::MemDataset> Aeat349Abonos(int nAnio, const QString& cPeriodo);
    // Altered journal lines of the period; first drops the deletions of
    // lines that exist again unchanged.
    std::shared_ptr<vsql::MemDataset> AeatLog(int nAnio, const QString& cPeriodo);
    // Totals per VAT type (every type, zeros included); nOrden 1 by internal
    // key, else by tax-agency key. With lCriterioCaja cash-basis invoices
    // count by their payments in the range.
    std::shared_ptr<vsql::MemDataset> ResumenIva(const QDate& dDesde, const QDate& dHasta, int nOrden = 1,
                                                 bool lCriterioCaja = true);
    // The VAT return's summary: TIPO, CLAVE, PORCEN, BASE, CUOTA, RECARGO, DEDUC, AUTOREP.
    std::shared_ptr<vsql::MemDataset> ResumenIvaAeat(const QDate& dDesde, const QDate& dHasta);
    // Withholdings per kind, key, sub-key and third party.
    std::shared_ptr<vsql::MemDataset> ResumenRetenAeat(const QDate& dDesde, const QDate& dHasta);
    // One row per used VAT line (nTipo 1 received, else issued). Third
    // parties: codes, empty for no bound. Key ranges filter only when
    // narrower than 0..9. nOrden 1 date, 2 third party, 3 key, 4 tax key.
    // lSoloFechas false also takes the cash-basis invoices paid in the range.
    std::shared_ptr<vsql::Dataset> InformeIva(int nTipo, const QDate& dDesde, const QDate& dHasta,
                                              const QString& cTerDesde = QString(), const QString& cTerHasta = QString(),
                                              int nClaveDesde = 0, int nClaveHasta = 9, int nClaveHacDesde = 0,
                                              int nClaveHacHasta = 9, int nOrden = 1, bool lSoloFechas = true);
    // The VAT book (nTipo 1 received, else issued); nOrden 1 date, 2 third
    // party, 3 as entered. With lCriterioCaja also the cash-basis invoices
    // paid in the range.
    std::shared_ptr<vsql::MemDataset> ListadoIva(int nTipo, const QDate& dDesde, const QDate& dHasta,
                                                 const QString& cTerDesde = QString(), const QString& cTerHasta = QString(),
                                                 int nOrden = 1, bool lCriterioCaja = true);
    // Header of a return model, as DatasetModeloAeat gives it back.
    struct TModeloAeatCab {
        QString cNombre;
        int nOrigenDatos = 0;
        QString cPreCalc;
        QString cPostCalc;
        bool lExportable = false;
    };
    // A model's version has two decimals (2024.50); Modelos.Version keeps
    // it as one canonical text ("2024.50", "2024.00"), and a version is
    // found by its value, so an older row written "2024" is still 2024.00.
    static QString TextoVersionModelo(double nVersion);
    // The model's fields (plus VALOR and OCONTROL) by page and order; true
    // when it has fields. With pCab, the header too when it is complete.
    bool DatasetModeloAeat(vsql::MemDataset& oDs, int nModelo, double nVersion = 0, TModeloAeatCab* pCab = nullptr);
    // Replaces the model's fields with the rows of pDs (none: only deletes),
    // renumbering Orden within each page. Runs in the caller's transaction
    // or in its own; false on failure, without a message (the caller
    // reports the connection's error).
    bool UpdCamposModeloAeat(const vsql::AbstractDataset* pDs, int nModelo, double nVersion = 0);
    // The stored figures of a return (CASILLA, TIPO, VALOR), into oDs when given.
    std::shared_ptr<vsql::MemDataset> DatasetModelosHistorico(int nModelo, int nEjercicio, const QString& cPeriodo,
                                                              std::shared_ptr<vsql::MemDataset> oDs = nullptr);
    // Replaces the stored figures of a return with the fields whose Casilla
    // is above 0; one transaction, "Guardar datos modelo Aeat" on failure.
    bool GuardaDatosModelo(const vsql::AbstractDataset& oCampos, int nModelo, int nEjercicio, const QString& cPeriodo);
    // The invoices of an SII register (nTipo 1 issued, else received) with
    // the work columns CAMBIADO, FECHAABONO, IMPORTEABONO and MENSAJE.
    bool DatasetSII(vsql::MemDataset& oDs, int nTipo, const QDate& dDesde, const QDate& dHasta);
    // Writes Aeat and AeatResult of the rows marked CAMBIADO in one
    // transaction and clears the marks once written; false (no message) on failure.
    bool ActualizaSII(vsql::MemDataset& oDs);
    // The latest SII sending date; an empty date when none.
    QDate LastSII();
    // ---------------- end of tax and SII data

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
