-- The database version this template brings. The update check compares the
-- highest Version here with the master's; the update of company files runs
-- every row above a company's Config.Version, in ascending order, and needs
-- the highest row to be the program's version.
INSERT INTO Actualizaciones (Version, Sustituir, SQL) VALUES (23, '', '');
INSERT INTO Actualizaciones (Version, Sustituir, SQL) VALUES (24, '', 'DROP INDEX IF EXISTS IX_Apuntes_CuentaFecha;
CREATE INDEX IX_Apuntes_CuentaFecha ON Apuntes (Cuenta, Fecha, Asiento, ID, Diario, Tipo, Importe, Punteo, FecVencim, FecPago, COLOR, Etiquetas, Iva, Nota, Concepto);
DROP INDEX IF EXISTS IX_Saldos_Periodo;
CREATE INDEX IX_Saldos_Periodo ON Saldos (Periodo, Cuenta, Mes, Diario, Debe, Haber);');
-- 25: the return models this template ships reach companies made before
-- them or with older rows of the same model and version; the company's own
-- models (other numbers or versions) stay as they are.
INSERT INTO Actualizaciones (Version, Sustituir, SQL) VALUES (25, '', 'DELETE FROM ModelosCampos WHERE EXISTS (SELECT 1 FROM DEF.Modelos d WHERE d.Modelo = ModelosCampos.Modelo AND round( CAST( d.Version AS REAL ), 2 ) = round( CAST( ModelosCampos.Version AS REAL ), 2 ));
DELETE FROM Modelos WHERE EXISTS (SELECT 1 FROM DEF.Modelos d WHERE d.Modelo = Modelos.Modelo AND round( CAST( d.Version AS REAL ), 2 ) = round( CAST( Modelos.Version AS REAL ), 2 ));
INSERT INTO Modelos (Modelo, Version, Nombre, OrigenDatos, Inactivo, PreCalc, PostCalc, Exportable) SELECT Modelo, Version, Nombre, OrigenDatos, Inactivo, PreCalc, PostCalc, Exportable FROM DEF.Modelos;
INSERT INTO ModelosCampos (Modelo, Version, Pagina, Orden, Casilla, Nombre, Tipo, ImpOffset, ImpLong, Calculo, CalcOrden, Editable, Obligatorio, Visible, ValoresPosibles, ValorFijo) SELECT Modelo, Version, Pagina, Orden, Casilla, Nombre, Tipo, ImpOffset, ImpLong, Calculo, CalcOrden, Editable, Obligatorio, Visible, ValoresPosibles, ValorFijo FROM DEF.ModelosCampos;');
-- 26: the other product's journal lines posted here are kept with the
-- entries they became, so an import run again after a crash skips them.
INSERT INTO Actualizaciones (Version, Sustituir, SQL) VALUES (26, '', 'CREATE TABLE IF NOT EXISTS ContaPlusImportados (
  Fichero TEXT NOT NULL, Registro INTEGER NOT NULL, Huella TEXT NOT NULL, Asiento INTEGER,
  PRIMARY KEY (Fichero, Registro, Huella)
);');
