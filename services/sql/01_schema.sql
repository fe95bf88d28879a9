-- Company tables. Every company file and both templates carry them.
-- Dates are "yyyy-MM-dd" text, logical values 1/0, amounts REAL in two decimals.

CREATE TABLE Config (
  Nombre TEXT DEFAULT '', Periodo INTEGER,
  Nif TEXT DEFAULT '', Domicilio TEXT DEFAULT '', Poblacion TEXT DEFAULT '', Provincia TEXT DEFAULT '',
  CPostal TEXT DEFAULT '', TfFijo TEXT DEFAULT '', TfMovil TEXT DEFAULT '', Email TEXT DEFAULT '', Contacto TEXT DEFAULT '',
  BancoIban TEXT DEFAULT '', BancoCod TEXT DEFAULT '', BancoSuc TEXT DEFAULT '', BancoDC TEXT DEFAULT '', BancoCuenta TEXT DEFAULT '',
  HPRegDevIva INTEGER DEFAULT 0, CriterioCaja INTEGER DEFAULT 0, HPActDescrip TEXT DEFAULT '', HPActClave TEXT DEFAULT '', HPActEpigrafe TEXT DEFAULT '',
  RFNif TEXT DEFAULT '', RFNombre TEXT DEFAULT '', RFDirViaTipo TEXT DEFAULT '', RFDirViaNom TEXT DEFAULT '', RFDirViaNum TEXT DEFAULT '',
  RFDirViaEsc TEXT DEFAULT '', RFDirViaPiso TEXT DEFAULT '', RFDirViaPta TEXT DEFAULT '', RFTelefono TEXT DEFAULT '',
  RFMunicipio TEXT DEFAULT '', RFProvincia TEXT DEFAULT '', RFCodPostal TEXT DEFAULT '',
  RJNif1 TEXT DEFAULT '', RJNombre1 TEXT DEFAULT '', RJFecPoder1 TEXT, RFNotaria1 TEXT DEFAULT '',
  RJNif2 TEXT DEFAULT '', RJNombre2 TEXT DEFAULT '', RJNotaria2 TEXT DEFAULT '', RJFecPoder2 TEXT,
  DiarioFacEmi TEXT DEFAULT '1', DiarioFacRec TEXT DEFAULT '1',
  TipIvaEmi INTEGER DEFAULT 0, TipIvaRec INTEGER DEFAULT 0, TipIvaBco INTEGER DEFAULT 0,
  TipBalSit INTEGER DEFAULT 3, TipPyG INTEGER DEFAULT 3,
  CtaRetenRec TEXT DEFAULT '', CtaRetenEmi TEXT DEFAULT '', CtaPyG TEXT DEFAULT '', CtaCobPag TEXT DEFAULT '',
  CtaDirecto TEXT DEFAULT '', CtaGtosCobPag TEXT DEFAULT '',
  CtaIngExtDevEfe TEXT DEFAULT '', CtaIntDtoEfe TEXT DEFAULT '', CtaSerBcoSim TEXT DEFAULT '', CtaDeuEfeDes TEXT DEFAULT '',
  DiarioEfeComCob TEXT DEFAULT '1', DiarioEfeComPag TEXT DEFAULT '1', CarteraConDetalle INTEGER DEFAULT 0,
  RegistroCodigo TEXT DEFAULT '', RegistroSolicitante TEXT DEFAULT '', RegistroTomo TEXT DEFAULT '', RegistroLibro TEXT DEFAULT '',
  RegistroSeccion TEXT DEFAULT '', RegistroFolio TEXT DEFAULT '', RegistroHoja TEXT DEFAULT '', RegistroTipo TEXT DEFAULT '', RegistroOtros TEXT DEFAULT '',
  FTPServer TEXT DEFAULT '', FTPUser TEXT DEFAULT '', FTPPassword TEXT DEFAULT '', FTPFolder TEXT DEFAULT '', WEBRoot TEXT DEFAULT '', DF_FtpSubFolder TEXT DEFAULT '',
  SegFolder TEXT DEFAULT '',
  Version INTEGER DEFAULT 23,
  AsientoID INTEGER DEFAULT 0, AsientoIDNeg INTEGER DEFAULT 0,
  FecRangoIni TEXT, FecRangoFin TEXT,
  ContaPlus TEXT DEFAULT ''
);

-- Apuntes, Saldos and AeatLog carry no NOT NULL or CHECK constraints on
-- purpose: a statement that fires triggers and may abort needs a statement
-- journal, and on a keyed file every journalled page is encrypted again,
-- which made each journal line ten times slower to save. The program
-- validates every line before it writes it.
CREATE TABLE Apuntes (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  Asiento INTEGER,
  Diario TEXT DEFAULT '1',
  Fecha TEXT,
  Cuenta TEXT,
  Concepto TEXT DEFAULT '',
  Tipo TEXT,
  Importe REAL DEFAULT 0,
  Iva INTEGER DEFAULT 0,
  Retencion INTEGER DEFAULT 0,
  CriterioCaja INTEGER DEFAULT 0,
  Punteo INTEGER DEFAULT 0,
  FecPago TEXT,
  FecVencim TEXT,
  FPagoID INTEGER,
  EstadoID INTEGER DEFAULT 0,
  RemesaID INTEGER,
  Retenido INTEGER DEFAULT 0,
  TerceroID INTEGER,
  Etiquetas INTEGER DEFAULT 0,
  Nota INTEGER DEFAULT 0,
  Color INTEGER,
  Username TEXT DEFAULT ''
);
CREATE INDEX IX_Apuntes_Asiento ON Apuntes (Asiento);
-- The account ledger and the balance before a day read only this index: it
-- carries every column they show, in the order they show them, so reading an
-- account never visits the table's pages, which hold the whole journal.
CREATE INDEX IX_Apuntes_CuentaFecha ON Apuntes (Cuenta, Fecha, Asiento, ID, Diario, Tipo, Importe, Punteo, FecVencim,
  FecPago, COLOR, Etiquetas, Iva, Nota, Concepto);
CREATE INDEX IX_Apuntes_FechaDiario ON Apuntes (Fecha, Diario);
CREATE INDEX IX_Apuntes_Remesa ON Apuntes (RemesaID);

CREATE TABLE ApuntesEtiquetas (Asiento INTEGER NOT NULL, Etiqueta TEXT NOT NULL COLLATE NOCASE);
CREATE INDEX IX_ApuntesEtiquetas_Asiento ON ApuntesEtiquetas (Asiento);
CREATE INDEX IX_ApuntesEtiquetas_Etiqueta ON ApuntesEtiquetas (Etiqueta);
CREATE TABLE Etiquetas (Nombre TEXT PRIMARY KEY COLLATE NOCASE);

CREATE TABLE Diarios (Codigo TEXT PRIMARY KEY, Nombre TEXT DEFAULT '', Sistema INTEGER DEFAULT 0);
CREATE TABLE Conceptos (Codigo INTEGER PRIMARY KEY, Nombre TEXT DEFAULT '');
CREATE TABLE ConceptosBancarios (Codigo TEXT PRIMARY KEY, Nombre TEXT DEFAULT '');

CREATE TABLE Cuentas (Codigo TEXT PRIMARY KEY, Nombre TEXT DEFAULT '', Tipo TEXT DEFAULT 'D');
CREATE TABLE CtasAgrup (Codigo TEXT PRIMARY KEY, Nombre TEXT DEFAULT '', Tipo TEXT DEFAULT 'D');

CREATE TABLE Terceros (
  Codigo INTEGER PRIMARY KEY,
  Nombre TEXT DEFAULT '', Cif TEXT DEFAULT '', CifTipo INTEGER DEFAULT 1, CifPais TEXT DEFAULT 'ES',
  PersonaFisica INTEGER DEFAULT 0,
  Cliente INTEGER DEFAULT 0, Proveedor INTEGER DEFAULT 0, Trabajador INTEGER DEFAULT 0, Socio INTEGER DEFAULT 0,
  CuentaCliente TEXT DEFAULT '', CuentaProveedor TEXT DEFAULT '', CuentaTrabajador TEXT DEFAULT '', CuentaSocio TEXT DEFAULT '',
  CuentaContra TEXT DEFAULT '', CuentaDirecto TEXT DEFAULT '',
  IvaDefecto INTEGER DEFAULT 0, FPagoID INTEGER DEFAULT 0,
  Iva INTEGER DEFAULT 1, Recargo INTEGER DEFAULT 0, Irpf INTEGER DEFAULT 0, CriterioCaja INTEGER DEFAULT 0, GrupoEmpresa INTEGER DEFAULT 0,
  ClaveIrpf TEXT DEFAULT '', SubClaveIrpf TEXT DEFAULT '', PorcentIrpf REAL DEFAULT 0,
  Direccion TEXT DEFAULT '', Poblacion TEXT DEFAULT '', Provincia TEXT DEFAULT '', CodPostal TEXT DEFAULT '', Pais TEXT DEFAULT '',
  Telefono TEXT DEFAULT '', Fax TEXT DEFAULT '', Email TEXT DEFAULT '', Contacto TEXT DEFAULT '',
  BcoIban TEXT DEFAULT '', BcoCod TEXT DEFAULT '', BcoSuc TEXT DEFAULT '', BcoDC TEXT DEFAULT '', BcoCta TEXT DEFAULT '', BcoPza TEXT DEFAULT '', Swift TEXT DEFAULT '',
  SiiArrenClaveRegimen TEXT DEFAULT '', SiiArrenSituaInm TEXT DEFAULT '', SiiArrenRefCatastro TEXT DEFAULT ''
);
CREATE INDEX IX_Terceros_Nombre ON Terceros (Nombre);
CREATE INDEX IX_Terceros_Cif ON Terceros (Cif);

CREATE TABLE TiposIva (
  Codigo INTEGER PRIMARY KEY,
  Tipo INTEGER NOT NULL DEFAULT 1,
  Nombre TEXT DEFAULT '', Iva REAL DEFAULT 0, Recargo REAL DEFAULT 0,
  CuentaIva TEXT DEFAULT '', CuentaRec TEXT DEFAULT '', CuentaIvaAuto TEXT DEFAULT '',
  Deducible INTEGER DEFAULT 1, AutoRep INTEGER DEFAULT 0, StandBy INTEGER DEFAULT 0, EsIgic INTEGER DEFAULT 0,
  Clave INTEGER DEFAULT 0, ClaveHacienda TEXT DEFAULT '',
  IncluirEn347 INTEGER DEFAULT 1, IncluirEn340 INTEGER DEFAULT 1,
  OnLine TEXT DEFAULT '',
  SiiRepCuotaCeroTipo TEXT DEFAULT '', SiiRepCuotaCeroClave TEXT DEFAULT '', SiiRepCuotaCeroExport TEXT DEFAULT ''
);

CREATE TABLE IvaClavesHacienda (Tipo TEXT NOT NULL, Clave TEXT NOT NULL, Nombre TEXT DEFAULT '', PRIMARY KEY (Tipo, Clave));
CREATE TABLE TipoEfectos (TipoEfectoID INTEGER PRIMARY KEY, Nombre TEXT DEFAULT '');
CREATE TABLE EstadoEfectos (EstadoEfectoID INTEGER PRIMARY KEY, Nombre TEXT DEFAULT '');
CREATE TABLE TipoRemesas (TipoRemesaID INTEGER PRIMARY KEY, Nombre TEXT DEFAULT '');

CREATE TABLE FormasDePago (
  FPagoID INTEGER PRIMARY KEY, Nombre TEXT DEFAULT '', TipoEfectoID INTEGER DEFAULT 1,
  Vencimientos INTEGER DEFAULT 1, Desplazamiento INTEGER DEFAULT 0, Intervalo INTEGER DEFAULT 0, Entrada REAL DEFAULT 0,
  DespMax INTEGER DEFAULT 0, DiaPago1 INTEGER DEFAULT 0, DiaPago2 INTEGER DEFAULT 0, DiaPago3 INTEGER DEFAULT 0,
  EfectoComercial INTEGER DEFAULT 0, EfectoGirado INTEGER DEFAULT 0, ClaveHacienda TEXT DEFAULT ''
);

CREATE TABLE Facturas (
  Asiento INTEGER PRIMARY KEY,
  Tipo TEXT NOT NULL CHECK (Tipo IN ('S','R')),
  Fecha TEXT NOT NULL, FechaOp TEXT,
  NumDoc TEXT DEFAULT '', AbonaDoc TEXT DEFAULT '',
  Sujeto INTEGER, CtaSujeto TEXT DEFAULT '',
  Concepto TEXT DEFAULT '',
  CodIva1 INTEGER DEFAULT 0, CodIva2 INTEGER DEFAULT 0, CodIva3 INTEGER DEFAULT 0,
  Base1 REAL DEFAULT 0, Base2 REAL DEFAULT 0, Base3 REAL DEFAULT 0,
  Iva1 REAL DEFAULT 0, Iva2 REAL DEFAULT 0, Iva3 REAL DEFAULT 0,
  Rec1 REAL DEFAULT 0, Rec2 REAL DEFAULT 0, Rec3 REAL DEFAULT 0,
  TrasCta1 TEXT DEFAULT '', TrasCta2 TEXT DEFAULT '', TrasCta3 TEXT DEFAULT '',
  TrasImp1 REAL DEFAULT 0, TrasImp2 REAL DEFAULT 0, TrasImp3 REAL DEFAULT 0,
  FPagoID INTEGER DEFAULT 0, Contado REAL DEFAULT 0,
  Pago1 REAL DEFAULT 0, Pago2 REAL DEFAULT 0, Pago3 REAL DEFAULT 0,
  Vto1 TEXT, Vto2 TEXT, Vto3 TEXT,
  PagoDirect INTEGER DEFAULT 0, CtaDirect TEXT DEFAULT '',
  TiqIni TEXT DEFAULT '', TiqFin TEXT DEFAULT '',
  ClaveFac TEXT DEFAULT '', ClaveReg TEXT DEFAULT '', ClaveOp TEXT DEFAULT '',
  CriterioCaja INTEGER DEFAULT 0,
  AeatExtra TEXT DEFAULT '',
  Aeat INTEGER DEFAULT 0, AeatResult TEXT DEFAULT '', FechaSii TEXT,
  Etiquetas INTEGER DEFAULT 0
);
CREATE INDEX IX_Facturas_TipoFecha ON Facturas (Tipo, Fecha);
CREATE INDEX IX_Facturas_SujetoNumDoc ON Facturas (Sujeto, NumDoc);

CREATE TABLE Retenciones (
  Asiento INTEGER PRIMARY KEY, Tipo INTEGER NOT NULL, Fecha TEXT, Sujeto INTEGER,
  BaseIrpf REAL DEFAULT 0, PorIrpf REAL DEFAULT 0, CuotaIrpf REAL DEFAULT 0
);
CREATE INDEX IX_Retenciones_Fecha ON Retenciones (Fecha);

CREATE TABLE CriterioCaja (
  CriterioCajaID INTEGER PRIMARY KEY AUTOINCREMENT,
  AsientoFac INTEGER NOT NULL, AsientoPag INTEGER NOT NULL,
  CodIvaID INTEGER, FPagoID INTEGER,
  CuentaBancaria TEXT DEFAULT '', ChequeBancario TEXT DEFAULT '',
  FecPago TEXT, BasePago REAL DEFAULT 0, IvaPago REAL DEFAULT 0
);
CREATE INDEX IX_CriterioCaja_Fac ON CriterioCaja (AsientoFac);
CREATE INDEX IX_CriterioCaja_Pag ON CriterioCaja (AsientoPag);
CREATE INDEX IX_CriterioCaja_FecPago ON CriterioCaja (FecPago);

CREATE TABLE Efectos (
  EfectoID INTEGER PRIMARY KEY AUTOINCREMENT,
  ApunteID INTEGER NOT NULL, Asiento INTEGER, Tipo INTEGER,
  NewEstadoID INTEGER, OldEstadoID INTEGER, FechaOp TEXT, AsientoGen INTEGER
);
CREATE INDEX IX_Efectos_Apunte ON Efectos (ApunteID);
CREATE INDEX IX_Efectos_Asiento ON Efectos (Asiento);

CREATE TABLE Remesas (
  RemesaID INTEGER PRIMARY KEY AUTOINCREMENT,
  Operacion INTEGER NOT NULL, Fecha TEXT, BancoID INTEGER, Observ TEXT,
  FecEnviada TEXT, AsiEnviada INTEGER, FecCobrada TEXT, AsiCobrada INTEGER, FecVencida TEXT, AsiVencida INTEGER
);

CREATE TABLE Bancos (
  Codigo INTEGER PRIMARY KEY, Nombre TEXT DEFAULT '', Plaza TEXT DEFAULT '', Swift TEXT DEFAULT '', SufRem TEXT DEFAULT '',
  CodIban TEXT DEFAULT '', CodBanco TEXT DEFAULT '', CodSuc TEXT DEFAULT '', CodDC TEXT DEFAULT '', CodCuenta TEXT DEFAULT '',
  CtaConta TEXT DEFAULT '', Tercero INTEGER
);

CREATE TABLE BancosAuto (
  Alias TEXT PRIMARY KEY, Nombre TEXT DEFAULT '', Tipo INTEGER DEFAULT 1, Prioridad INTEGER DEFAULT 0,
  Entidad TEXT DEFAULT '', Oficina TEXT DEFAULT '', Cuenta TEXT DEFAULT '', Operacion TEXT DEFAULT '',
  CptoComun TEXT DEFAULT '', CptoPropio TEXT DEFAULT '',
  Importe TEXT DEFAULT '', ImporteOp TEXT DEFAULT '',
  Documento TEXT DEFAULT '', DocumentoOp TEXT DEFAULT '',
  Referencia1 TEXT DEFAULT '', Referencia1Op TEXT DEFAULT '',
  Referencia2 TEXT DEFAULT '', Referencia2Op TEXT DEFAULT '',
  Comentario1 TEXT DEFAULT '', Comentario1Op TEXT DEFAULT '',
  Comentario2 TEXT DEFAULT '', Comentario2Op TEXT DEFAULT '',
  ContraDebe TEXT DEFAULT '', ContraHaber TEXT DEFAULT '', DescripDebe TEXT DEFAULT '', DescripHaber TEXT DEFAULT '',
  Script TEXT DEFAULT ''
);

CREATE TABLE Notas (AsientoID INTEGER PRIMARY KEY, Nota TEXT DEFAULT '', Url1 TEXT DEFAULT '', Url2 TEXT DEFAULT '', Url3 TEXT DEFAULT '');

CREATE TABLE ConsultasAnaliticas (
  Nombre TEXT PRIMARY KEY, CtaIni TEXT, CtaFin TEXT, FecIni TEXT, FecFin TEXT, ImpIni REAL, ImpFin REAL,
  Tipo TEXT, Diario TEXT, Descrip TEXT, Color INTEGER, Etiquetas TEXT
);

CREATE TABLE Activos (
  ID INTEGER PRIMARY KEY, Nombre TEXT DEFAULT '', Tipo INTEGER, FechaCompra TEXT, ValorCompra REAL DEFAULT 0,
  ValorResidual REAL DEFAULT 0, Metodo INTEGER DEFAULT 1, Anios REAL DEFAULT 0, HorasDia REAL DEFAULT 0,
  FechaBaja TEXT, MotivoBaja TEXT DEFAULT '', ValorBaja REAL DEFAULT 0, Observ TEXT DEFAULT ''
);
CREATE TABLE ActivosApuntes (
  ID INTEGER PRIMARY KEY AUTOINCREMENT, Activo INTEGER NOT NULL, Periodo INTEGER NOT NULL,
  Importe REAL DEFAULT 0, Dias INTEGER DEFAULT 0, Asiento INTEGER
);
CREATE INDEX IX_ActivosApuntes_Activo ON ActivosApuntes (Activo, Periodo);
CREATE TABLE ActivosTipo (
  ActivoID INTEGER PRIMARY KEY, Nombre TEXT DEFAULT '', Familia TEXT DEFAULT '', CoefMax REAL DEFAULT 0, PerMax REAL DEFAULT 0,
  CuentaDot TEXT DEFAULT '', CuentaAcum TEXT DEFAULT ''
);
CREATE TABLE ActivosFamilia (Codigo TEXT PRIMARY KEY, Nombre TEXT DEFAULT '');

CREATE TABLE Modelos (
  Modelo TEXT NOT NULL, Version TEXT NOT NULL, Nombre TEXT DEFAULT '', OrigenDatos INTEGER DEFAULT 1,
  Inactivo INTEGER DEFAULT 0, PreCalc TEXT DEFAULT '', PostCalc TEXT DEFAULT '', Exportable INTEGER DEFAULT 1,
  PRIMARY KEY (Modelo, Version)
);
CREATE TABLE ModelosCampos (
  Modelo TEXT NOT NULL, Version TEXT NOT NULL, Pagina INTEGER DEFAULT 1, Orden INTEGER DEFAULT 0,
  Casilla TEXT NOT NULL, Nombre TEXT DEFAULT '', Tipo INTEGER DEFAULT 0, ImpOffset INTEGER DEFAULT 0, ImpLong INTEGER DEFAULT 0,
  Calculo TEXT DEFAULT '', CalcOrden INTEGER DEFAULT 0, Editable INTEGER DEFAULT 0, Obligatorio INTEGER DEFAULT 0,
  Visible INTEGER DEFAULT 1, ValoresPosibles TEXT DEFAULT '', ValorFijo TEXT DEFAULT ''
);
CREATE INDEX IX_ModelosCampos ON ModelosCampos (Modelo, Version, Pagina, Orden);
CREATE TABLE ModelosHistorico (
  Modelo TEXT NOT NULL, Ejercicio INTEGER NOT NULL, Periodo TEXT NOT NULL, Casilla TEXT NOT NULL, Tipo INTEGER, Valor TEXT
);
CREATE INDEX IX_ModelosHistorico ON ModelosHistorico (Modelo, Ejercicio, Periodo);

CREATE TABLE BalanceNormal (Codigo TEXT, Id INTEGER, Calculo TEXT, Descrip TEXT, Cuentas TEXT, RtdoEjer INTEGER DEFAULT 0, Nota TEXT, CodOficial TEXT);
CREATE TABLE BalanceAbreviado (Codigo TEXT, Id INTEGER, Calculo TEXT, Descrip TEXT, Cuentas TEXT, RtdoEjer INTEGER DEFAULT 0, Nota TEXT, CodOficial TEXT);
CREATE TABLE BalancePyme (Codigo TEXT, Id INTEGER, Calculo TEXT, Descrip TEXT, Cuentas TEXT, RtdoEjer INTEGER DEFAULT 0, Nota TEXT, CodOficial TEXT);
CREATE TABLE PygNormal (Codigo TEXT, Id INTEGER, Calculo TEXT, Descrip TEXT, Cuentas TEXT, Nota TEXT, CodOficial TEXT);
CREATE TABLE PygAbreviado (Codigo TEXT, Id INTEGER, Calculo TEXT, Descrip TEXT, Cuentas TEXT, Nota TEXT, CodOficial TEXT);
CREATE TABLE PygPyme (Codigo TEXT, Id INTEGER, Calculo TEXT, Descrip TEXT, Cuentas TEXT, Nota TEXT, CodOficial TEXT);

CREATE TABLE Usuarios (
  Codigo INTEGER PRIMARY KEY, Nombre TEXT NOT NULL COLLATE NOCASE, Clave TEXT DEFAULT '',
  EsAdmin INTEGER DEFAULT 0, SoloLectura INTEGER DEFAULT 0, Exportacion INTEGER DEFAULT 0
);

-- Derived tables, kept by the triggers of 02_triggers.sql.
CREATE TABLE Saldos (
  Cuenta TEXT, Periodo INTEGER, Mes INTEGER, Diario TEXT,
  Debe REAL DEFAULT 0, Haber REAL DEFAULT 0
);
CREATE UNIQUE INDEX UX_Saldos ON Saldos (Cuenta, Periodo, Mes, Diario);
-- The balances add a year's months account by account: with the amounts in
-- the index and the accounts in order, they neither visit the table nor sort.
CREATE INDEX IX_Saldos_Periodo ON Saldos (Periodo, Cuenta, Mes, Diario, Debe, Haber);

-- The lines of the other product's journals already posted here, each
-- known by its journal's file name, record number and a digest of the
-- record as read (its transfer state left out). Written in the same
-- transaction as the entries they became, so an import run again after a
-- crash, with the journal's own marks not yet written, posts nothing twice.
CREATE TABLE ContaPlusImportados (
  Fichero TEXT NOT NULL, Registro INTEGER NOT NULL, Huella TEXT NOT NULL, Asiento INTEGER,
  PRIMARY KEY (Fichero, Registro, Huella)
);

CREATE TABLE AeatLog (
  Operacion TEXT, Fecha TEXT, FechaAsiento TEXT, Asiento INTEGER, Cuenta TEXT, Tipo TEXT, Importe REAL, Info TEXT
);
CREATE INDEX IX_AeatLog_Asiento ON AeatLog (Asiento);
CREATE INDEX IX_AeatLog_FechaAsiento ON AeatLog (FechaAsiento);
