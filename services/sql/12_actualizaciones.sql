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
-- 26: the return models written from the agency's record designs reach
-- existing companies: the versions a company lacks (the 303 of 2023 and of
-- the fourth quarter of 2024) are added, the 390 is replaced only while it
-- is still the summary shipped before (not exportable, its fields as they
-- came), and the 111 and 115 get the CR LF that ends their file when their
-- envelope is still the shipped one. A company's own models and its changes
-- stay as they are.
INSERT INTO Actualizaciones (Version, Sustituir, SQL) VALUES (26, '', 'CREATE TEMP TABLE Viejo390 AS SELECT EXISTS (SELECT 1 FROM Modelos WHERE Modelo = ''390'' AND round( CAST( Version AS REAL ), 2 ) = 2022.0 AND Exportable = 0) AND (SELECT group_concat(x, '';'') FROM (SELECT Pagina || '':'' || Orden || '':'' || Casilla || '':'' || ImpOffset || '':'' || ImpLong || '':'' || Editable || '':'' || length(Calculo) AS x FROM ModelosCampos WHERE Modelo = ''390'' AND round( CAST( Version AS REAL ), 2 ) = 2022.0 ORDER BY Pagina, Orden)) = ''1:1:0:1:9:0:19;1:2:0:10:80:0:27;1:3:0:90:4:0:25;1:4:1:94:17:0:34;1:5:2:111:17:0:35;1:6:3:128:17:0:35;1:7:4:145:17:0:36;1:8:5:162:17:0:35;1:9:6:179:17:0:36;1:10:21:196:17:0:56;1:11:22:213:17:0:58;1:12:27:230:17:0:30;1:13:28:247:17:0:31;1:14:35:264:17:0:36;1:15:36:281:17:0:37;1:16:37:298:17:0:36;1:17:38:315:17:0:37;1:18:39:332:17:0:36;1:19:40:349:17:0:37;1:20:47:366:17:0:185;1:21:48:383:17:0:70;1:22:49:400:17:0:72;1:23:50:417:17:0:37;1:24:51:434:17:0:38;1:25:52:451:17:0:37;1:26:53:468:17:0:38;1:27:54:485:17:0:37;1:28:55:502:17:0:38;1:29:56:519:17:0:37;1:30:57:536:17:0:38;1:31:58:553:17:0:37;1:32:59:570:17:0:38;1:33:62:587:17:0:38;1:34:64:604:17:0:165;1:35:65:621:17:0:50;1:36:99:638:17:0:96;1:37:103:655:17:0:34;1:38:104:672:17:0:34'' AS Es;
DELETE FROM ModelosCampos WHERE Modelo = ''390'' AND round( CAST( Version AS REAL ), 2 ) = 2022.0 AND (SELECT Es FROM Viejo390);
DELETE FROM Modelos WHERE Modelo = ''390'' AND round( CAST( Version AS REAL ), 2 ) = 2022.0 AND (SELECT Es FROM Viejo390);
DROP TABLE Viejo390;
INSERT INTO ModelosCampos (Modelo, Version, Pagina, Orden, Casilla, Nombre, Tipo, ImpOffset, ImpLong, Calculo, CalcOrden, Editable, Obligatorio, Visible, ValoresPosibles, ValorFijo) SELECT Modelo, Version, Pagina, Orden, Casilla, Nombre, Tipo, ImpOffset, ImpLong, Calculo, CalcOrden, Editable, Obligatorio, Visible, ValoresPosibles, ValorFijo FROM DEF.ModelosCampos c WHERE NOT EXISTS (SELECT 1 FROM Modelos m WHERE m.Modelo = c.Modelo AND round( CAST( m.Version AS REAL ), 2 ) = round( CAST( c.Version AS REAL ), 2 ));
INSERT INTO Modelos (Modelo, Version, Nombre, OrigenDatos, Inactivo, PreCalc, PostCalc, Exportable) SELECT Modelo, Version, Nombre, OrigenDatos, Inactivo, PreCalc, PostCalc, Exportable FROM DEF.Modelos d WHERE NOT EXISTS (SELECT 1 FROM Modelos m WHERE m.Modelo = d.Modelo AND round( CAST( m.Version AS REAL ), 2 ) = round( CAST( d.Version AS REAL ), 2 ));
INSERT INTO ModelosCampos (Modelo, Version, Pagina, Orden, Casilla, Nombre, Tipo, ImpOffset, ImpLong, Calculo, CalcOrden, Editable, Obligatorio, Visible, ValoresPosibles, ValorFijo) SELECT c.Modelo, c.Version, c.Pagina, (SELECT max(m.Orden) + 1 FROM ModelosCampos m WHERE m.Modelo = c.Modelo AND m.Version = c.Version AND m.Pagina = 0), c.Casilla, c.Nombre, c.Tipo, c.ImpOffset, c.ImpLong, c.Calculo, c.CalcOrden, c.Editable, c.Obligatorio, c.Visible, c.ValoresPosibles, c.ValorFijo FROM DEF.ModelosCampos c WHERE c.Modelo IN (''111'', ''115'') AND c.Pagina = 0 AND c.ImpOffset = 347 AND c.ImpLong = 2 AND EXISTS (SELECT 1 FROM ModelosCampos m WHERE m.Modelo = c.Modelo AND m.Version = c.Version AND m.Pagina = 0 AND m.ImpOffset = 329 AND m.ImpLong = 18) AND NOT EXISTS (SELECT 1 FROM ModelosCampos m WHERE m.Modelo = c.Modelo AND m.Version = c.Version AND m.Pagina = 0 AND m.ImpOffset >= 347);');
