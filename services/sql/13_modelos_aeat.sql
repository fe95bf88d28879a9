-- Return models every new company starts with: the VAT self-assessment
-- (303) and its annual summary (390), the withholding returns on work and
-- professional income (111) and on rents of urban property (115), and the
-- instalment of income tax of professionals in direct estimation (130).
--
-- Each model is a header in Modelos and its fields in ModelosCampos: page 0
-- is the envelope of the presentation file ("<T" + model + "0" + year +
-- period + "0000>", the "<AUX>" block, the marker where pages 1 to 9 go,
-- the closing tag); pages 1 to 9 are the pages of the agency's record
-- design. Offsets run on from 1 within a page, each field after the one
-- before, as the model form derives them. Field types: 1 text, 2 whole
-- number, 3 percentage in 5 positions (2 decimals), 4 another amount of 2
-- decimals in its own length, 5 amount in 17 positions (2 decimals, "N"
-- first when negative), 7 an index of 1 whole digit and 5 decimals (the
-- 390's "Índice cuota"), 0 the marker on page 0 and, on another page, the
-- condition that page needs to be written.
--
-- A model may come in several versions, one per record design. The version
-- names the design's first period: the year, then the quarter after the
-- point (2024.40 serves from the fourth quarter of 2024 on; 2023.00 from the
-- start of 2023). A run takes the newest version whose first period is not
-- after the period asked for.
--
-- Box scripts read the period's figures by the tax-agency key of the VAT
-- types (TiposIva.ClaveHacienda, IvaClavesHacienda of 05_seed_base.sql) and
-- by the payee key of the third parties (PerceptorClave of
-- 11_claves_aeat.sql). Calculation order 0 takes the figures, order 1 adds
-- them up in the order of the design (each total sees the boxes before it),
-- order 2 sets the kind of return from the result (the 390 goes on to
-- order 3 for its annual result).

-- Modelo 303, Impuesto sobre el Valor Añadido. Autoliquidación.
-- Approved by Orden EHA/3786/2008, de 29 de diciembre, and its later
-- amendments. Record design: Agencia Tributaria, "Modelo 303. Diseño de
-- registro. Ejercicio 2022" (DR303e22, version 1.00): page 01 (identification and general
-- regime, 1464 positions, [27] at 500) and page 03 (additional information
-- and result, 1200 positions). Page 02 (simplified regime) is not used;
-- page 04 goes only into the return of a taxpayer exempt from the 390.
-- [110] carries the amount left to offset from the previous period (its
-- [87], or its negative [71]); the kind of return follows the sign of [71].
INSERT INTO Modelos (Modelo, Version, Nombre, OrigenDatos, Inactivo, PreCalc, PostCalc, Exportable) VALUES
  ('303', '2022.00', 'IVA. Autoliquidación', 1, 0, '', '', 1);
INSERT INTO ModelosCampos (Modelo, Version, Pagina, Orden, Casilla, Nombre, Tipo, ImpOffset, ImpLong, Editable,
                           Obligatorio, Visible, ValorFijo, ValoresPosibles, CalcOrden, Calculo) VALUES
  ('303', '2022.00', 0, 1, '0', 'Inicio del identificador de modelo', 1, 1, 2, 0, 0, 0, '<T', '', 0, ''),
  ('303', '2022.00', 0, 2, '0', 'Modelo', 1, 3, 3, 0, 0, 0, '303', '', 0, ''),
  ('303', '2022.00', 0, 3, '0', 'Discriminante', 1, 6, 1, 0, 0, 0, '0', '', 0, ''),
  ('303', '2022.00', 0, 4, '0', 'Ejercicio', 2, 7, 4, 0, 0, 0, '', '', 0, 'RETURN Modelo:Ejercicio()'),
  ('303', '2022.00', 0, 5, '0', 'Periodo', 1, 11, 2, 0, 0, 0, '', '', 0, 'RETURN Modelo:Periodo()'),
  ('303', '2022.00', 0, 6, '0', 'Fin del identificador de modelo', 1, 13, 5, 0, 0, 0, '0000>', '', 0, ''),
  ('303', '2022.00', 0, 7, '0', 'Inicio de datos auxiliares', 1, 18, 5, 0, 0, 0, '<AUX>', '', 0, ''),
  ('303', '2022.00', 0, 8, '0', 'Reservado para la AEAT', 1, 23, 70, 0, 0, 0, '', '', 0, ''),
  ('303', '2022.00', 0, 9, '0', 'Versión del programa', 1, 93, 4, 0, 0, 0, '0100', '', 0, ''),
  ('303', '2022.00', 0, 10, '0', 'Reservado para la AEAT', 1, 97, 4, 0, 0, 0, '', '', 0, ''),
  ('303', '2022.00', 0, 11, '0', 'NIF de la empresa de desarrollo', 1, 101, 9, 0, 0, 0, '', '', 0, ''),
  ('303', '2022.00', 0, 12, '0', 'Reservado para la AEAT', 1, 110, 213, 0, 0, 0, '', '', 0, ''),
  ('303', '2022.00', 0, 13, '0', 'Fin de datos auxiliares', 1, 323, 6, 0, 0, 0, '</AUX>', '', 0, ''),
  ('303', '2022.00', 0, 14, '0', 'Contenido del fichero. Zona de inclusión de resto de páginas', 0, 329, 0, 0, 0, 0, '', '', 0, ''),
  ('303', '2022.00', 0, 15, '0', 'Cierre del identificador de modelo', 1, 329, 18, 0, 0, 0, '', '', 0, 'RETURN "</T3030" + StrZero( Modelo:Ejercicio(), 4 ) + Modelo:Periodo() + "0000>"'),
  ('303', '2022.00', 1, 1, '0', 'Inicio del identificador de modelo y página', 1, 1, 2, 0, 0, 0, '<T', '', 0, ''),
  ('303', '2022.00', 1, 2, '0', 'Modelo', 1, 3, 3, 0, 0, 0, '303', '', 0, ''),
  ('303', '2022.00', 1, 3, '0', 'Página', 1, 6, 5, 0, 0, 0, '01000', '', 0, ''),
  ('303', '2022.00', 1, 4, '0', 'Fin de identificador de modelo', 1, 11, 1, 0, 0, 0, '>', '', 0, ''),
  ('303', '2022.00', 1, 5, '0', 'Declaración complementaria', 1, 12, 1, 1, 0, 1, '', '· No
C Complementaria', 0, ''),
  ('303', '2022.00', 1, 6, '0', 'Tipo de declaración', 1, 13, 1, 1, 1, 1, '', 'I Ingreso
U Domiciliación del ingreso en CCC
G Ingreso a anotar en CCT
D Devolución
V Devolución a anotar en CCT
X Devolución por transferencia al extranjero
C Solicitud de compensación
N Sin actividad/resultado cero', 2, 'LOCAL nRes := Modelo:Casilla( 71 )
IF nRes > 0
   RETURN "I"
ELSEIF nRes < 0
   RETURN IIF( Modelo:Periodo() $ "4T 12", "D", "C" )
ENDIF
RETURN "N"'),
  ('303', '2022.00', 1, 7, '0', 'NIF', 1, 14, 9, 0, 1, 1, '', '', 0, 'RETURN Modelo:Nif()'),
  ('303', '2022.00', 1, 8, '0', 'Apellidos y nombre o razón social', 1, 23, 80, 0, 1, 1, '', '', 0, 'RETURN Modelo:RazonSocial()'),
  ('303', '2022.00', 1, 9, '0', 'Ejercicio', 2, 103, 4, 0, 1, 1, '', '', 0, 'RETURN Modelo:Ejercicio()'),
  ('303', '2022.00', 1, 10, '0', 'Periodo', 1, 107, 2, 0, 1, 1, '', '', 0, 'RETURN Modelo:Periodo()'),
  ('303', '2022.00', 1, 11, '0', 'Tributación exclusivamente foral', 1, 109, 1, 1, 0, 1, '2', '1 Sí
2 No', 0, ''),
  ('303', '2022.00', 1, 12, '0', 'Inscrito en el Registro de devolución mensual', 1, 110, 1, 1, 0, 1, '', '1 Sí
2 No', 0, 'RETURN Modelo:RegDevIva()'),
  ('303', '2022.00', 1, 13, '0', 'Régimen simplificado', 1, 111, 1, 1, 0, 1, '3', '1 Sí, sólo régimen simplificado
2 No, régimen general y simplificado
3 No, sólo régimen general', 0, ''),
  ('303', '2022.00', 1, 14, '0', 'Autoliquidación conjunta', 1, 112, 1, 1, 0, 1, '2', '1 Sí
2 No', 0, ''),
  ('303', '2022.00', 1, 15, '0', 'Opción por el régimen especial de criterio de caja', 1, 113, 1, 1, 0, 1, '', '1 Sí
2 No', 0, 'RETURN Modelo:CriterioCaja()'),
  ('303', '2022.00', 1, 16, '0', 'Destinatario de operaciones del régimen de criterio de caja', 1, 114, 1, 1, 0, 1, '', '1 Sí
2 No', 0, 'RETURN Modelo:DestinatarioCriterioCaja()'),
  ('303', '2022.00', 1, 17, '0', 'Opción por la prorrata especial', 1, 115, 1, 1, 0, 1, '2', '1 Sí
2 No', 0, ''),
  ('303', '2022.00', 1, 18, '0', 'Revocación de la opción por la prorrata especial', 1, 116, 1, 1, 0, 1, '2', '1 Sí
2 No', 0, ''),
  ('303', '2022.00', 1, 19, '0', 'Declarado en concurso de acreedores en el período', 1, 117, 1, 1, 0, 1, '2', '1 Sí
2 No', 0, ''),
  ('303', '2022.00', 1, 20, '0', 'Fecha del auto de declaración de concurso', 1, 118, 8, 1, 0, 1, '', '', 0, ''),
  ('303', '2022.00', 1, 21, '0', 'Auto de declaración de concurso dictado en el período', 1, 126, 1, 1, 0, 1, '', '', 0, ''),
  ('303', '2022.00', 1, 22, '0', 'Acogido voluntariamente al SII', 1, 127, 1, 1, 0, 1, '2', '1 Sí
2 No', 0, ''),
  ('303', '2022.00', 1, 23, '0', 'Exonerado de la declaración-resumen anual (390)', 1, 128, 1, 1, 0, 1, '', '1 Sí
2 No
0 Sólo en el último período', 0, 'RETURN IIF( Modelo:Periodo() $ "4T 12", "2", "0" )'),
  ('303', '2022.00', 1, 24, '0', 'Existe volumen de operaciones (art. 121 LIVA)', 1, 129, 1, 1, 0, 1, '', '1 Sí
2 No
0 Sólo en el último período', 0, 'RETURN IIF( Modelo:Periodo() $ "4T 12", "1", "0" )'),
  ('303', '2022.00', 1, 25, '1', 'IVA devengado. Régimen general 4% - Base imponible', 5, 130, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepBase( 4, 0, .F. )'),
  ('303', '2022.00', 1, 26, '2', 'IVA devengado. Régimen general 4% - Tipo %', 3, 147, 5, 0, 0, 1, '', '', 1, 'RETURN IIF( Modelo:Casilla( 1 ) <> 0, 4, 0 )'),
  ('303', '2022.00', 1, 27, '3', 'IVA devengado. Régimen general 4% - Cuota', 5, 152, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepCuota( 4, 0, .F. )'),
  ('303', '2022.00', 1, 28, '4', 'IVA devengado. Régimen general 10% - Base imponible', 5, 169, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepBase( 10, 0, .F. )'),
  ('303', '2022.00', 1, 29, '5', 'IVA devengado. Régimen general 10% - Tipo %', 3, 186, 5, 0, 0, 1, '', '', 1, 'RETURN IIF( Modelo:Casilla( 4 ) <> 0, 10, 0 )'),
  ('303', '2022.00', 1, 30, '6', 'IVA devengado. Régimen general 10% - Cuota', 5, 191, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepCuota( 10, 0, .F. )'),
  ('303', '2022.00', 1, 31, '7', 'IVA devengado. Régimen general 21% - Base imponible', 5, 208, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepBase( 21, 0, .F. )'),
  ('303', '2022.00', 1, 32, '8', 'IVA devengado. Régimen general 21% - Tipo %', 3, 225, 5, 0, 0, 1, '', '', 1, 'RETURN IIF( Modelo:Casilla( 7 ) <> 0, 21, 0 )'),
  ('303', '2022.00', 1, 33, '9', 'IVA devengado. Régimen general 21% - Cuota', 5, 230, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepCuota( 21, 0, .F. )'),
  ('303', '2022.00', 1, 34, '10', 'Adquisiciones intracomunitarias de bienes y servicios - Base', 5, 247, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:AutoRepBase( 4 ) + Modelo:AutoRepBase( 5 )'),
  ('303', '2022.00', 1, 35, '11', 'Adquisiciones intracomunitarias de bienes y servicios - Cuota', 5, 264, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:AutoRepCuota( 4 ) + Modelo:AutoRepCuota( 5 )'),
  ('303', '2022.00', 1, 36, '12', 'Otras operaciones con inversión del sujeto pasivo - Base', 5, 281, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:AutoRepBase( 7 )'),
  ('303', '2022.00', 1, 37, '13', 'Otras operaciones con inversión del sujeto pasivo - Cuota', 5, 298, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:AutoRepCuota( 7 )'),
  ('303', '2022.00', 1, 38, '14', 'Modificación de bases y cuotas - Base', 5, 315, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2022.00', 1, 39, '15', 'Modificación de bases y cuotas - Cuota', 5, 332, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2022.00', 1, 40, '16', 'Recargo de equivalencia 0,5% - Base imponible', 5, 349, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepBase( 0.5, 0, .T. )'),
  ('303', '2022.00', 1, 41, '17', 'Recargo de equivalencia 0,5% - Tipo %', 3, 366, 5, 0, 0, 1, '', '', 1, 'RETURN IIF( Modelo:Casilla( 16 ) <> 0, 0.5, 0 )'),
  ('303', '2022.00', 1, 42, '18', 'Recargo de equivalencia 0,5% - Cuota', 5, 371, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepCuota( 0.5, 0, .T. )'),
  ('303', '2022.00', 1, 43, '19', 'Recargo de equivalencia 1,4% - Base imponible', 5, 388, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepBase( 1.4, 0, .T. )'),
  ('303', '2022.00', 1, 44, '20', 'Recargo de equivalencia 1,4% - Tipo %', 3, 405, 5, 0, 0, 1, '', '', 1, 'RETURN IIF( Modelo:Casilla( 19 ) <> 0, 1.4, 0 )'),
  ('303', '2022.00', 1, 45, '21', 'Recargo de equivalencia 1,4% - Cuota', 5, 410, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepCuota( 1.4, 0, .T. )'),
  ('303', '2022.00', 1, 46, '22', 'Recargo de equivalencia 5,2% - Base imponible', 5, 427, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepBase( 5.2, 0, .T. )'),
  ('303', '2022.00', 1, 47, '23', 'Recargo de equivalencia 5,2% - Tipo %', 3, 444, 5, 0, 0, 1, '', '', 1, 'RETURN IIF( Modelo:Casilla( 22 ) <> 0, 5.2, 0 )'),
  ('303', '2022.00', 1, 48, '24', 'Recargo de equivalencia 5,2% - Cuota', 5, 449, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepCuota( 5.2, 0, .T. )'),
  ('303', '2022.00', 1, 49, '25', 'Modificación recargo de equivalencia - Base', 5, 466, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2022.00', 1, 50, '26', 'Modificación recargo de equivalencia - Cuota', 5, 483, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2022.00', 1, 51, '27', 'Total cuota devengada', 5, 500, 17, 0, 0, 1, '', '', 1, 'RETURN Modelo:Casilla( 3 ) + Modelo:Casilla( 6 ) + Modelo:Casilla( 9 ) + Modelo:Casilla( 11 ) + Modelo:Casilla( 13 ) + Modelo:Casilla( 15 ) + Modelo:Casilla( 18 ) + Modelo:Casilla( 21 ) + Modelo:Casilla( 24 ) + Modelo:Casilla( 26 )'),
  ('303', '2022.00', 1, 52, '28', 'IVA deducible. Operaciones interiores corrientes - Base', 5, 517, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedBase( 0, 0, .F. ) + Modelo:SopDedBase( 0, 7, .F. )'),
  ('303', '2022.00', 1, 53, '29', 'IVA deducible. Operaciones interiores corrientes - Cuota', 5, 534, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedCuota( 0, 0, .F. ) + Modelo:SopDedCuota( 0, 7, .F. )'),
  ('303', '2022.00', 1, 54, '30', 'Operaciones interiores con bienes de inversión - Base', 5, 551, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedBase( 0, 1, .F. )'),
  ('303', '2022.00', 1, 55, '31', 'Operaciones interiores con bienes de inversión - Cuota', 5, 568, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedCuota( 0, 1, .F. )'),
  ('303', '2022.00', 1, 56, '32', 'Importaciones de bienes corrientes - Base', 5, 585, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedBase( 0, 2, .F. )'),
  ('303', '2022.00', 1, 57, '33', 'Importaciones de bienes corrientes - Cuota', 5, 602, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedCuota( 0, 2, .F. )'),
  ('303', '2022.00', 1, 58, '34', 'Importaciones de bienes de inversión - Base', 5, 619, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedBase( 0, 3, .F. )'),
  ('303', '2022.00', 1, 59, '35', 'Importaciones de bienes de inversión - Cuota', 5, 636, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedCuota( 0, 3, .F. )'),
  ('303', '2022.00', 1, 60, '36', 'Adquisiciones intracomunitarias de bienes corrientes y servicios - Base', 5, 653, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedBase( 0, 4, .F. )'),
  ('303', '2022.00', 1, 61, '37', 'Adquisiciones intracomunitarias de bienes corrientes y servicios - Cuota', 5, 670, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedCuota( 0, 4, .F. )'),
  ('303', '2022.00', 1, 62, '38', 'Adquisiciones intracomunitarias de bienes de inversión - Base', 5, 687, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedBase( 0, 5, .F. )'),
  ('303', '2022.00', 1, 63, '39', 'Adquisiciones intracomunitarias de bienes de inversión - Cuota', 5, 704, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedCuota( 0, 5, .F. )'),
  ('303', '2022.00', 1, 64, '40', 'Rectificación de deducciones - Base', 5, 721, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedBase( 0, 8, .F. )'),
  ('303', '2022.00', 1, 65, '41', 'Rectificación de deducciones - Cuota', 5, 738, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedCuota( 0, 8, .F. )'),
  ('303', '2022.00', 1, 66, '42', 'Compensaciones régimen especial A.G. y P.', 5, 755, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedCuota( 0, 6, .F. )'),
  ('303', '2022.00', 1, 67, '43', 'Regularización bienes de inversión', 5, 772, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2022.00', 1, 68, '44', 'Regularización por aplicación del porcentaje definitivo de prorrata', 5, 789, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2022.00', 1, 69, '45', 'Total a deducir', 5, 806, 17, 0, 0, 1, '', '', 1, 'RETURN Modelo:Casilla( 29 ) + Modelo:Casilla( 31 ) + Modelo:Casilla( 33 ) + Modelo:Casilla( 35 ) + Modelo:Casilla( 37 ) + Modelo:Casilla( 39 ) + Modelo:Casilla( 41 ) + Modelo:Casilla( 42 ) + Modelo:Casilla( 43 ) + Modelo:Casilla( 44 )'),
  ('303', '2022.00', 1, 70, '46', 'Resultado régimen general', 5, 823, 17, 0, 0, 1, '', '', 1, 'RETURN Modelo:Casilla( 27 ) - Modelo:Casilla( 45 )'),
  ('303', '2022.00', 1, 71, '0', 'Reservado para la AEAT', 1, 840, 600, 0, 0, 0, '', '', 0, ''),
  ('303', '2022.00', 1, 72, '0', 'Sello electrónico reservado para la AEAT', 1, 1440, 13, 0, 0, 0, '', '', 0, ''),
  ('303', '2022.00', 1, 73, '0', 'Indicador de fin de registro', 1, 1453, 12, 0, 0, 0, '</T30301000>', '', 0, ''),
  ('303', '2022.00', 3, 1, '0', 'Inicio del identificador de modelo y página', 1, 1, 2, 0, 0, 0, '<T', '', 0, ''),
  ('303', '2022.00', 3, 2, '0', 'Modelo', 1, 3, 3, 0, 0, 0, '303', '', 0, ''),
  ('303', '2022.00', 3, 3, '0', 'Página', 1, 6, 5, 0, 0, 0, '03000', '', 0, ''),
  ('303', '2022.00', 3, 4, '0', 'Fin de identificador de modelo', 1, 11, 1, 0, 0, 0, '>', '', 0, ''),
  ('303', '2022.00', 3, 5, '59', 'Entregas intracomunitarias de bienes y servicios', 5, 12, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepBase( 0, 4, .F. )'),
  ('303', '2022.00', 3, 6, '60', 'Exportaciones y operaciones asimiladas', 5, 29, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepBase( 0, 1, .F. )'),
  ('303', '2022.00', 3, 7, '120', 'Operaciones no sujetas por reglas de localización', 5, 46, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepBase( 0, 7, .F. )'),
  ('303', '2022.00', 3, 8, '122', 'Operaciones sujetas con inversión del sujeto pasivo', 5, 63, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepBase( 0, 6, .F. )'),
  ('303', '2022.00', 3, 9, '123', 'OSS. Operaciones no sujetas por reglas de localización', 5, 80, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2022.00', 3, 10, '124', 'OSS. Operaciones sujetas y acogidas a la OSS', 5, 97, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2022.00', 3, 11, '62', 'Importes de entregas de bienes y prestaciones de servicios (art. 75 LIVA) - Base', 5, 114, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2022.00', 3, 12, '63', 'Importes de entregas de bienes y prestaciones de servicios (art. 75 LIVA) - Cuota', 5, 131, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2022.00', 3, 13, '74', 'Importes de las adquisiciones (art. 75 LIVA) - Base', 5, 148, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2022.00', 3, 14, '75', 'Importes de las adquisiciones (art. 75 LIVA) - Cuota', 5, 165, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2022.00', 3, 15, '76', 'Regularización cuotas art. 80.cinco.5ª LIVA', 5, 182, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2022.00', 3, 16, '64', 'Suma de resultados', 5, 199, 17, 0, 0, 1, '', '', 1, 'RETURN Modelo:Casilla( 46 ) + Modelo:Casilla( 58 ) + Modelo:Casilla( 76 )'),
  ('303', '2022.00', 3, 17, '65', '% Atribuible a la Administración del Estado', 3, 216, 5, 0, 0, 1, '100', '', 0, ''),
  ('303', '2022.00', 3, 18, '66', 'Atribuible a la Administración del Estado', 5, 221, 17, 0, 0, 1, '', '', 1, 'RETURN Round( Modelo:Casilla( 64 ) * Modelo:Casilla( 65 ) / 100, 2 )'),
  ('303', '2022.00', 3, 19, '77', 'IVA a la importación liquidado por la Aduana pendiente de ingreso', 5, 238, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2022.00', 3, 20, '110', 'Cuotas a compensar pendientes de periodos anteriores', 5, 255, 17, 1, 0, 1, '', '', 0, 'RETURN Modelo:CasillaAnt( 87 ) + Max( 0, - Modelo:CasillaAnt( 71 ) )'),
  ('303', '2022.00', 3, 21, '78', 'Cuotas a compensar de periodos anteriores aplicadas en este periodo', 5, 272, 17, 0, 0, 1, '', '', 1, 'LOCAL nRes := Modelo:Casilla( 66 ) + Modelo:Casilla( 77 ) + Modelo:Casilla( 68 )
RETURN Max( 0, Min( Modelo:Casilla( 110 ), nRes ) )'),
  ('303', '2022.00', 3, 22, '87', 'Cuotas a compensar de periodos previos pendientes para periodos posteriores', 5, 289, 17, 0, 0, 1, '', '', 1, 'RETURN Modelo:Casilla( 110 ) - Modelo:Casilla( 78 )'),
  ('303', '2022.00', 3, 23, '68', 'Resultado de la regularización anual', 5, 306, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2022.00', 3, 24, '69', 'Resultado', 5, 323, 17, 0, 0, 1, '', '', 1, 'RETURN Modelo:Casilla( 66 ) + Modelo:Casilla( 77 ) - Modelo:Casilla( 78 ) + Modelo:Casilla( 68 )'),
  ('303', '2022.00', 3, 25, '70', 'A deducir (declaración complementaria)', 5, 340, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2022.00', 3, 26, '71', 'Resultado de la liquidación', 5, 357, 17, 0, 0, 1, '', '', 1, 'RETURN Modelo:Casilla( 69 ) - Modelo:Casilla( 70 )'),
  ('303', '2022.00', 3, 27, '0', 'Declaración complementaria', 1, 374, 1, 1, 0, 1, '', '· No
X Complementaria', 0, ''),
  ('303', '2022.00', 3, 28, '0', 'Número de justificante de la declaración anterior', 1, 375, 13, 1, 0, 1, '', '', 0, ''),
  ('303', '2022.00', 3, 29, '0', 'Declaración sin actividad', 1, 388, 1, 1, 0, 1, '', '· Con actividad
X Sin actividad', 0, ''),
  ('303', '2022.00', 3, 30, '0', 'Código SWIFT-BIC', 1, 389, 11, 1, 0, 1, '', '', 0, ''),
  ('303', '2022.00', 3, 31, '0', 'IBAN', 1, 400, 34, 1, 0, 1, '', '', 0, 'RETURN Modelo:BancoCtaTotal()'),
  ('303', '2022.00', 3, 32, '0', 'Reservado para la AEAT', 1, 434, 17, 0, 0, 0, '', '', 0, ''),
  ('303', '2022.00', 3, 33, '0', 'Devolución. Banco/Bank name', 1, 451, 70, 1, 0, 0, '', '', 0, ''),
  ('303', '2022.00', 3, 34, '0', 'Devolución. Dirección del banco', 1, 521, 35, 1, 0, 0, '', '', 0, ''),
  ('303', '2022.00', 3, 35, '0', 'Devolución. Ciudad', 1, 556, 30, 1, 0, 0, '', '', 0, ''),
  ('303', '2022.00', 3, 36, '0', 'Devolución. Código país', 1, 586, 2, 1, 0, 0, '', '', 0, ''),
  ('303', '2022.00', 3, 37, '0', 'Devolución. Marca SEPA', 1, 588, 1, 1, 0, 1, '', '0 Vacía
1 Cuenta España
2 Unión Europea SEPA
3 Resto de países', 0, 'RETURN IIF( Empty( Modelo:BancoIban() ), "0", "1" )'),
  ('303', '2022.00', 3, 38, '0', 'Reservado para la AEAT', 1, 589, 600, 0, 0, 0, '', '', 0, ''),
  ('303', '2022.00', 3, 39, '0', 'Indicador de fin de registro', 1, 1189, 12, 0, 0, 0, '</T30303000>', '', 0, '');
-- Page 04, the annual figures of a taxpayer exempt from the 390, goes
-- into the file only in a return that says so ("Exonerado" 1, the 38th
-- field of the model): its first field, of type 0, is the page's condition.
INSERT INTO ModelosCampos (Modelo, Version, Pagina, Orden, Casilla, Nombre, Tipo, ImpOffset, ImpLong, Editable,
                           Obligatorio, Visible, ValorFijo, ValoresPosibles, CalcOrden, Calculo) VALUES
  ('303', '2022.00', 4, 1, '0', 'Página 04: sólo si está exonerado del 390', 0, 1, 0, 0, 0, 0, '', '', 1, 'RETURN AllTrim( Modelo:Posicion( 38 ) ) == "1"'),
  ('303', '2022.00', 4, 2, '0', 'Inicio del identificador de modelo y página', 1, 1, 2, 0, 0, 0, '<T', '', 0, ''),
  ('303', '2022.00', 4, 3, '0', 'Modelo', 1, 3, 3, 0, 0, 0, '303', '', 0, ''),
  ('303', '2022.00', 4, 4, '0', 'Página', 1, 6, 5, 0, 0, 0, '04000', '', 0, ''),
  ('303', '2022.00', 4, 5, '0', 'Fin de identificador de modelo', 1, 11, 1, 0, 0, 0, '>', '', 0, ''),
  ('303', '2022.00', 4, 6, '0', 'Indicador de página complementaria', 1, 12, 1, 0, 0, 0, '', '', 0, ''),
  ('303', '2022.00', 4, 7, '0', 'Exonerados del 390 - B - Clave - Principal', 1, 13, 3, 1, 0, 1, '', '', 0, ''),
  ('303', '2022.00', 4, 8, '0', 'Exonerados del 390 - C - Epígrafe IAE - Principal', 1, 16, 4, 1, 0, 1, '', '', 0, ''),
  ('303', '2022.00', 4, 9, '0', 'Exonerados del 390 - B - Clave - Otras - 1ª', 1, 20, 3, 1, 0, 1, '', '', 0, ''),
  ('303', '2022.00', 4, 10, '0', 'Exonerados del 390 - C - Epígrafe IAE - Otras - 1ª', 1, 23, 4, 1, 0, 1, '', '', 0, ''),
  ('303', '2022.00', 4, 11, '0', 'Exonerados del 390 - B - Clave - Otras - 2ª', 1, 27, 3, 1, 0, 1, '', '', 0, ''),
  ('303', '2022.00', 4, 12, '0', 'Exonerados del 390 - C - Epígrafe IAE - Otras - 2ª', 1, 30, 4, 1, 0, 1, '', '', 0, ''),
  ('303', '2022.00', 4, 13, '0', 'Exonerados del 390 - B - Clave - Otras - 3ª', 1, 34, 3, 1, 0, 1, '', '', 0, ''),
  ('303', '2022.00', 4, 14, '0', 'Exonerados del 390 - C - Epígrafe IAE - Otras - 3ª', 1, 37, 4, 1, 0, 1, '', '', 0, ''),
  ('303', '2022.00', 4, 15, '0', 'Exonerados del 390 - B - Clave - Otras - 4ª', 1, 41, 3, 1, 0, 1, '', '', 0, ''),
  ('303', '2022.00', 4, 16, '0', 'Exonerados del 390 - C - Epígrafe IAE - Otras - 4ª', 1, 44, 4, 1, 0, 1, '', '', 0, ''),
  ('303', '2022.00', 4, 17, '0', 'Exonerados del 390 - B - Clave - Otras - 5ª', 1, 48, 3, 1, 0, 1, '', '', 0, ''),
  ('303', '2022.00', 4, 18, '0', 'Exonerados del 390 - C - Epígrafe IAE - Otras - 5ª', 1, 51, 4, 1, 0, 1, '', '', 0, ''),
  ('303', '2022.00', 4, 19, '0', 'Exonerados del 390 - D - Obligado a la declaración de operaciones con terceras personas (347)', 1, 55, 1, 1, 0, 1, '', '· No
X Sí', 0, ''),
  ('303', '2022.00', 4, 20, '89', 'Exonerados del 390 - Tributación por territorio - Álava', 3, 56, 5, 1, 0, 1, '', '', 0, ''),
  ('303', '2022.00', 4, 21, '90', 'Exonerados del 390 - Tributación por territorio - Guipuzcoa', 3, 61, 5, 1, 0, 1, '', '', 0, ''),
  ('303', '2022.00', 4, 22, '91', 'Exonerados del 390 - Tributación por territorio - Vizcaya', 3, 66, 5, 1, 0, 1, '', '', 0, ''),
  ('303', '2022.00', 4, 23, '92', 'Exonerados del 390 - Tributación por territorio - Navarra', 3, 71, 5, 1, 0, 1, '', '', 0, ''),
  ('303', '2022.00', 4, 24, '107', 'Exonerados del 390 - Tributación por territorio - Territorio común', 3, 76, 5, 1, 0, 1, '', '', 0, 'RETURN 100'),
  ('303', '2022.00', 4, 25, '80', 'Exonerados del 390 - Volumen - Operaciones en régimen general', 5, 81, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2022.00', 4, 26, '81', 'Exonerados del 390 - Volumen - Régimen especial del criterio de caja (art. 75 LIVA)', 5, 98, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2022.00', 4, 27, '93', 'Exonerados del 390 - Volumen - Entregas intracomunitarias de bienes y servicios', 5, 115, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2022.00', 4, 28, '94', 'Exonerados del 390 - Volumen - Exportaciones y exentas con derecho a deducción', 5, 132, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2022.00', 4, 29, '83', 'Exonerados del 390 - Volumen - Operaciones exentas sin derecho a deducción', 5, 149, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2022.00', 4, 30, '84', 'Exonerados del 390 - Volumen - No sujetas por reglas de localización (salvo la casilla 126)', 5, 166, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2022.00', 4, 31, '125', 'Exonerados del 390 - Volumen - Operaciones sujetas con inversión del sujeto pasivo', 5, 183, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2022.00', 4, 32, '126', 'Exonerados del 390 - Volumen - OSS. No sujetas por localización acogidas a la OSS', 5, 200, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2022.00', 4, 33, '127', 'Exonerados del 390 - Volumen - Sujetas y acogidas a la OSS', 5, 217, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2022.00', 4, 34, '128', 'Exonerados del 390 - Volumen - Operaciones intragrupo valoradas según los arts. 78 y 79 LIVA', 5, 234, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2022.00', 4, 35, '86', 'Exonerados del 390 - Volumen - Operaciones en régimen simplificado', 5, 251, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2022.00', 4, 36, '95', 'Exonerados del 390 - Volumen - Régimen especial de la agricultura, ganadería y pesca', 5, 268, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2022.00', 4, 37, '96', 'Exonerados del 390 - Volumen - Recargo de equivalencia', 5, 285, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2022.00', 4, 38, '97', 'Exonerados del 390 - Volumen - Régimen especial de bienes usados, objetos de arte y antigüedades', 5, 302, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2022.00', 4, 39, '98', 'Exonerados del 390 - Volumen - Operaciones en régimen especial de Agencias de Viajes', 5, 319, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2022.00', 4, 40, '79', 'Exonerados del 390 - Volumen - Inmuebles, operaciones financieras y oro de inversión no habituales', 5, 336, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2022.00', 4, 41, '99', 'Exonerados del 390 - Volumen - Entregas de bienes de inversión', 5, 353, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2022.00', 4, 42, '88', 'Exonerados del 390 - Volumen - Total volumen de operaciones', 5, 370, 17, 0, 0, 1, '', '', 2, 'RETURN Modelo:Casilla( 80 ) + Modelo:Casilla( 81 ) + Modelo:Casilla( 93 ) + Modelo:Casilla( 94 ) + Modelo:Casilla( 83 ) + Modelo:Casilla( 84 ) + Modelo:Casilla( 125 ) + Modelo:Casilla( 126 ) + Modelo:Casilla( 127 ) + Modelo:Casilla( 128 ) + Modelo:Casilla( 86 ) + Modelo:Casilla( 95 ) + Modelo:Casilla( 96 ) + Modelo:Casilla( 97 ) + Modelo:Casilla( 98 ) - Modelo:Casilla( 79 ) - Modelo:Casilla( 99 )'),
  ('303', '2022.00', 4, 43, '0', 'Reservado para la AEAT', 1, 387, 600, 0, 0, 0, '', '', 0, ''),
  ('303', '2022.00', 4, 44, '0', 'Indicador de fin de registro', 1, 987, 12, 0, 0, 0, '</T30304000>', '', 0, '');

-- The same return from 2023: record design DR303e23, version 1.04 (page 01
-- of 1581 positions with the rates of 0% [150]-[152] and 5% [153]-[155] and
-- the surcharge of 1,75% [156]-[158], so [27] moves to 617; page 03 of 1017
-- positions with [109]; the bank details move to page DID, kept here as
-- page 9 so that it follows page 03 in the file). It serves from period 01
-- of 2023 until the 2.02 design takes over. Pages 02 (simplified regime)
-- and 05 (pro rata and differentiated sectors) are left out: the design
-- says that a page without content must not be in the file. Page 04 (the
-- annual figures of those exempt from the 390) is written only when the
-- return says the taxpayer is exempt.
INSERT INTO Modelos (Modelo, Version, Nombre, OrigenDatos, Inactivo, PreCalc, PostCalc, Exportable) VALUES
  ('303', '2023.00', 'IVA. Autoliquidación', 1, 0, '', '', 1);
INSERT INTO ModelosCampos (Modelo, Version, Pagina, Orden, Casilla, Nombre, Tipo, ImpOffset, ImpLong, Editable,
                           Obligatorio, Visible, ValorFijo, ValoresPosibles, CalcOrden, Calculo) VALUES
  ('303', '2023.00', 0, 1, '0', 'Inicio del identificador de modelo', 1, 1, 2, 0, 0, 0, '<T', '', 0, ''),
  ('303', '2023.00', 0, 2, '0', 'Modelo', 1, 3, 3, 0, 0, 0, '303', '', 0, ''),
  ('303', '2023.00', 0, 3, '0', 'Discriminante', 1, 6, 1, 0, 0, 0, '0', '', 0, ''),
  ('303', '2023.00', 0, 4, '0', 'Ejercicio', 2, 7, 4, 0, 0, 0, '', '', 0, 'RETURN Modelo:Ejercicio()'),
  ('303', '2023.00', 0, 5, '0', 'Periodo', 1, 11, 2, 0, 0, 0, '', '', 0, 'RETURN Modelo:Periodo()'),
  ('303', '2023.00', 0, 6, '0', 'Fin del identificador de modelo', 1, 13, 5, 0, 0, 0, '0000>', '', 0, ''),
  ('303', '2023.00', 0, 7, '0', 'Inicio de datos auxiliares', 1, 18, 5, 0, 0, 0, '<AUX>', '', 0, ''),
  ('303', '2023.00', 0, 8, '0', 'Reservado para la AEAT', 1, 23, 70, 0, 0, 0, '', '', 0, ''),
  ('303', '2023.00', 0, 9, '0', 'Versión del programa', 1, 93, 4, 0, 0, 0, '0100', '', 0, ''),
  ('303', '2023.00', 0, 10, '0', 'Reservado para la AEAT', 1, 97, 4, 0, 0, 0, '', '', 0, ''),
  ('303', '2023.00', 0, 11, '0', 'NIF de la empresa de desarrollo', 1, 101, 9, 0, 0, 0, '', '', 0, ''),
  ('303', '2023.00', 0, 12, '0', 'Reservado para la AEAT', 1, 110, 213, 0, 0, 0, '', '', 0, ''),
  ('303', '2023.00', 0, 13, '0', 'Fin de datos auxiliares', 1, 323, 6, 0, 0, 0, '</AUX>', '', 0, ''),
  ('303', '2023.00', 0, 14, '0', 'Contenido del fichero. Zona de inclusión de resto de páginas', 0, 329, 0, 0, 0, 0, '', '', 0, ''),
  ('303', '2023.00', 0, 15, '0', 'Cierre del identificador de modelo', 1, 329, 18, 0, 0, 0, '', '', 0, 'RETURN "</T3030" + StrZero( Modelo:Ejercicio(), 4 ) + Modelo:Periodo() + "0000>"'),
  ('303', '2023.00', 1, 1, '0', 'Inicio del identificador de modelo y página', 1, 1, 2, 0, 0, 0, '<T', '', 0, ''),
  ('303', '2023.00', 1, 2, '0', 'Modelo', 1, 3, 3, 0, 0, 0, '303', '', 0, ''),
  ('303', '2023.00', 1, 3, '0', 'Página', 1, 6, 5, 0, 0, 0, '01000', '', 0, ''),
  ('303', '2023.00', 1, 4, '0', 'Fin de identificador de modelo', 1, 11, 1, 0, 0, 0, '>', '', 0, ''),
  ('303', '2023.00', 1, 5, '0', 'Declaración complementaria', 1, 12, 1, 1, 0, 1, '', '· No
C Complementaria', 0, ''),
  ('303', '2023.00', 1, 6, '0', 'Tipo de declaración', 1, 13, 1, 1, 1, 1, '', 'I Ingreso
U Domiciliación del ingreso en CCC
G Ingreso a anotar en CCT
D Devolución
V Devolución a anotar en CCT
X Devolución por transferencia al extranjero
C Solicitud de compensación
N Sin actividad/resultado cero', 2, 'LOCAL nRes := Modelo:Casilla( 71 )
IF nRes > 0
   RETURN "I"
ELSEIF nRes < 0
   RETURN IIF( Modelo:Periodo() $ "4T 12", "D", "C" )
ENDIF
RETURN "N"'),
  ('303', '2023.00', 1, 7, '0', 'NIF', 1, 14, 9, 0, 1, 1, '', '', 0, 'RETURN Modelo:Nif()'),
  ('303', '2023.00', 1, 8, '0', 'Apellidos y nombre o razón social', 1, 23, 80, 0, 1, 1, '', '', 0, 'RETURN Modelo:RazonSocial()'),
  ('303', '2023.00', 1, 9, '0', 'Ejercicio', 2, 103, 4, 0, 1, 1, '', '', 0, 'RETURN Modelo:Ejercicio()'),
  ('303', '2023.00', 1, 10, '0', 'Periodo', 1, 107, 2, 0, 1, 1, '', '', 0, 'RETURN Modelo:Periodo()'),
  ('303', '2023.00', 1, 11, '0', 'Tributación exclusivamente foral', 1, 109, 1, 1, 0, 1, '2', '1 Sí
2 No', 0, ''),
  ('303', '2023.00', 1, 12, '0', 'Inscrito en el Registro de devolución mensual', 1, 110, 1, 1, 0, 1, '', '1 Sí
2 No', 0, 'RETURN Modelo:RegDevIva()'),
  ('303', '2023.00', 1, 13, '0', 'Régimen simplificado', 1, 111, 1, 1, 0, 1, '3', '1 Sí, sólo régimen simplificado
2 No, régimen general y simplificado
3 No, sólo régimen general', 0, ''),
  ('303', '2023.00', 1, 14, '0', 'Autoliquidación conjunta', 1, 112, 1, 1, 0, 1, '2', '1 Sí
2 No', 0, ''),
  ('303', '2023.00', 1, 15, '0', 'Opción por el régimen especial de criterio de caja', 1, 113, 1, 1, 0, 1, '', '1 Sí
2 No', 0, 'RETURN Modelo:CriterioCaja()'),
  ('303', '2023.00', 1, 16, '0', 'Destinatario de operaciones del régimen de criterio de caja', 1, 114, 1, 1, 0, 1, '', '1 Sí
2 No', 0, 'RETURN Modelo:DestinatarioCriterioCaja()'),
  ('303', '2023.00', 1, 17, '0', 'Opción por la prorrata especial', 1, 115, 1, 1, 0, 1, '2', '1 Sí
2 No', 0, ''),
  ('303', '2023.00', 1, 18, '0', 'Revocación de la opción por la prorrata especial', 1, 116, 1, 1, 0, 1, '2', '1 Sí
2 No', 0, ''),
  ('303', '2023.00', 1, 19, '0', 'Declarado en concurso de acreedores en el período', 1, 117, 1, 1, 0, 1, '2', '1 Sí
2 No', 0, ''),
  ('303', '2023.00', 1, 20, '0', 'Fecha del auto de declaración de concurso', 1, 118, 8, 1, 0, 1, '', '', 0, ''),
  ('303', '2023.00', 1, 21, '0', 'Auto de declaración de concurso dictado en el período', 1, 126, 1, 1, 0, 1, '', '', 0, ''),
  ('303', '2023.00', 1, 22, '0', 'Acogido voluntariamente al SII', 1, 127, 1, 1, 0, 1, '2', '1 Sí
2 No', 0, ''),
  ('303', '2023.00', 1, 23, '0', 'Exonerado de la declaración-resumen anual (390)', 1, 128, 1, 1, 0, 1, '', '1 Sí
2 No
0 Sólo en el último período', 0, 'RETURN IIF( Modelo:Periodo() $ "4T 12", "2", "0" )'),
  ('303', '2023.00', 1, 24, '0', 'Existe volumen de operaciones (art. 121 LIVA)', 1, 129, 1, 1, 0, 1, '', '1 Sí
2 No
0 Sólo en el último período', 0, 'RETURN IIF( Modelo:Periodo() $ "4T 12", "1", "0" )'),
  ('303', '2023.00', 1, 25, '150', 'IVA devengado. Régimen general 0% - Base imponible', 5, 130, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepBase( 0, 0, .F. )'),
  ('303', '2023.00', 1, 26, '151', 'IVA devengado. Régimen general 0% - Tipo %', 3, 147, 5, 0, 0, 1, '', '', 1, 'RETURN IIF( Modelo:Casilla( 150 ) <> 0, 0, 0 )'),
  ('303', '2023.00', 1, 27, '152', 'IVA devengado. Régimen general 0% - Cuota', 5, 152, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepCuota( 0, 0, .F. )'),
  ('303', '2023.00', 1, 28, '1', 'IVA devengado. Régimen general 4% - Base imponible', 5, 169, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepBase( 4, 0, .F. )'),
  ('303', '2023.00', 1, 29, '2', 'IVA devengado. Régimen general 4% - Tipo %', 3, 186, 5, 0, 0, 1, '', '', 1, 'RETURN IIF( Modelo:Casilla( 1 ) <> 0, 4, 0 )'),
  ('303', '2023.00', 1, 30, '3', 'IVA devengado. Régimen general 4% - Cuota', 5, 191, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepCuota( 4, 0, .F. )'),
  ('303', '2023.00', 1, 31, '153', 'IVA devengado. Régimen general 5% - Base imponible', 5, 208, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepBase( 5, 0, .F. )'),
  ('303', '2023.00', 1, 32, '154', 'IVA devengado. Régimen general 5% - Tipo %', 3, 225, 5, 0, 0, 1, '', '', 1, 'RETURN IIF( Modelo:Casilla( 153 ) <> 0, 5, 0 )'),
  ('303', '2023.00', 1, 33, '155', 'IVA devengado. Régimen general 5% - Cuota', 5, 230, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepCuota( 5, 0, .F. )'),
  ('303', '2023.00', 1, 34, '4', 'IVA devengado. Régimen general 10% - Base imponible', 5, 247, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepBase( 10, 0, .F. )'),
  ('303', '2023.00', 1, 35, '5', 'IVA devengado. Régimen general 10% - Tipo %', 3, 264, 5, 0, 0, 1, '', '', 1, 'RETURN IIF( Modelo:Casilla( 4 ) <> 0, 10, 0 )'),
  ('303', '2023.00', 1, 36, '6', 'IVA devengado. Régimen general 10% - Cuota', 5, 269, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepCuota( 10, 0, .F. )'),
  ('303', '2023.00', 1, 37, '7', 'IVA devengado. Régimen general 21% - Base imponible', 5, 286, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepBase( 21, 0, .F. )'),
  ('303', '2023.00', 1, 38, '8', 'IVA devengado. Régimen general 21% - Tipo %', 3, 303, 5, 0, 0, 1, '', '', 1, 'RETURN IIF( Modelo:Casilla( 7 ) <> 0, 21, 0 )'),
  ('303', '2023.00', 1, 39, '9', 'IVA devengado. Régimen general 21% - Cuota', 5, 308, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepCuota( 21, 0, .F. )'),
  ('303', '2023.00', 1, 40, '10', 'Adquisiciones intracomunitarias de bienes y servicios - Base', 5, 325, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:AutoRepBase( 4 ) + Modelo:AutoRepBase( 5 )'),
  ('303', '2023.00', 1, 41, '11', 'Adquisiciones intracomunitarias de bienes y servicios - Cuota', 5, 342, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:AutoRepCuota( 4 ) + Modelo:AutoRepCuota( 5 )'),
  ('303', '2023.00', 1, 42, '12', 'Otras operaciones con inversión del sujeto pasivo - Base', 5, 359, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:AutoRepBase( 7 )'),
  ('303', '2023.00', 1, 43, '13', 'Otras operaciones con inversión del sujeto pasivo - Cuota', 5, 376, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:AutoRepCuota( 7 )'),
  ('303', '2023.00', 1, 44, '14', 'Modificación de bases y cuotas - Base', 5, 393, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2023.00', 1, 45, '15', 'Modificación de bases y cuotas - Cuota', 5, 410, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2023.00', 1, 46, '156', 'Recargo de equivalencia 1,75% - Base imponible', 5, 427, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepBase( 1.75, 0, .T. )'),
  ('303', '2023.00', 1, 47, '157', 'Recargo de equivalencia 1,75% - Tipo %', 3, 444, 5, 0, 0, 1, '', '', 1, 'RETURN IIF( Modelo:Casilla( 156 ) <> 0, 1.75, 0 )'),
  ('303', '2023.00', 1, 48, '158', 'Recargo de equivalencia 1,75% - Cuota', 5, 449, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepCuota( 1.75, 0, .T. )'),
  ('303', '2023.00', 1, 49, '16', 'Recargo de equivalencia 0,5% y 0,62% - Base imponible', 5, 466, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepBase( 0.5, 0, .T. ) + Modelo:RepBase( 0.62, 0, .T. )'),
  ('303', '2023.00', 1, 50, '17', 'Recargo de equivalencia 0,5% y 0,62% - Tipo %', 3, 483, 5, 0, 0, 1, '', '', 1, 'RETURN IIF( Modelo:RepBase( 0.62, 0, .T. ) <> 0, 0.62, IIF( Modelo:Casilla( 16 ) <> 0, 0.5, 0 ) )'),
  ('303', '2023.00', 1, 51, '18', 'Recargo de equivalencia 0,5% y 0,62% - Cuota', 5, 488, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepCuota( 0.5, 0, .T. ) + Modelo:RepCuota( 0.62, 0, .T. )'),
  ('303', '2023.00', 1, 52, '19', 'Recargo de equivalencia 1,4% - Base imponible', 5, 505, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepBase( 1.4, 0, .T. )'),
  ('303', '2023.00', 1, 53, '20', 'Recargo de equivalencia 1,4% - Tipo %', 3, 522, 5, 0, 0, 1, '', '', 1, 'RETURN IIF( Modelo:Casilla( 19 ) <> 0, 1.4, 0 )'),
  ('303', '2023.00', 1, 54, '21', 'Recargo de equivalencia 1,4% - Cuota', 5, 527, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepCuota( 1.4, 0, .T. )'),
  ('303', '2023.00', 1, 55, '22', 'Recargo de equivalencia 5,2% - Base imponible', 5, 544, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepBase( 5.2, 0, .T. )'),
  ('303', '2023.00', 1, 56, '23', 'Recargo de equivalencia 5,2% - Tipo %', 3, 561, 5, 0, 0, 1, '', '', 1, 'RETURN IIF( Modelo:Casilla( 22 ) <> 0, 5.2, 0 )'),
  ('303', '2023.00', 1, 57, '24', 'Recargo de equivalencia 5,2% - Cuota', 5, 566, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepCuota( 5.2, 0, .T. )'),
  ('303', '2023.00', 1, 58, '25', 'Modificación recargo de equivalencia - Base', 5, 583, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2023.00', 1, 59, '26', 'Modificación recargo de equivalencia - Cuota', 5, 600, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2023.00', 1, 60, '27', 'Total cuota devengada', 5, 617, 17, 0, 0, 1, '', '', 1, 'RETURN Modelo:Casilla( 152 ) + Modelo:Casilla( 3 ) + Modelo:Casilla( 155 ) + Modelo:Casilla( 6 ) + Modelo:Casilla( 9 ) + Modelo:Casilla( 11 ) + Modelo:Casilla( 13 ) + Modelo:Casilla( 15 ) + Modelo:Casilla( 158 ) + Modelo:Casilla( 18 ) + Modelo:Casilla( 21 ) + Modelo:Casilla( 24 ) + Modelo:Casilla( 26 )'),
  ('303', '2023.00', 1, 61, '28', 'IVA deducible. Operaciones interiores corrientes - Base', 5, 634, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedBase( 0, 0, .F. ) + Modelo:SopDedBase( 0, 7, .F. )'),
  ('303', '2023.00', 1, 62, '29', 'IVA deducible. Operaciones interiores corrientes - Cuota', 5, 651, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedCuota( 0, 0, .F. ) + Modelo:SopDedCuota( 0, 7, .F. )'),
  ('303', '2023.00', 1, 63, '30', 'Operaciones interiores con bienes de inversión - Base', 5, 668, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedBase( 0, 1, .F. )'),
  ('303', '2023.00', 1, 64, '31', 'Operaciones interiores con bienes de inversión - Cuota', 5, 685, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedCuota( 0, 1, .F. )'),
  ('303', '2023.00', 1, 65, '32', 'Importaciones de bienes corrientes - Base', 5, 702, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedBase( 0, 2, .F. )'),
  ('303', '2023.00', 1, 66, '33', 'Importaciones de bienes corrientes - Cuota', 5, 719, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedCuota( 0, 2, .F. )'),
  ('303', '2023.00', 1, 67, '34', 'Importaciones de bienes de inversión - Base', 5, 736, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedBase( 0, 3, .F. )'),
  ('303', '2023.00', 1, 68, '35', 'Importaciones de bienes de inversión - Cuota', 5, 753, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedCuota( 0, 3, .F. )'),
  ('303', '2023.00', 1, 69, '36', 'Adquisiciones intracomunitarias de bienes corrientes y servicios - Base', 5, 770, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedBase( 0, 4, .F. )'),
  ('303', '2023.00', 1, 70, '37', 'Adquisiciones intracomunitarias de bienes corrientes y servicios - Cuota', 5, 787, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedCuota( 0, 4, .F. )'),
  ('303', '2023.00', 1, 71, '38', 'Adquisiciones intracomunitarias de bienes de inversión - Base', 5, 804, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedBase( 0, 5, .F. )'),
  ('303', '2023.00', 1, 72, '39', 'Adquisiciones intracomunitarias de bienes de inversión - Cuota', 5, 821, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedCuota( 0, 5, .F. )'),
  ('303', '2023.00', 1, 73, '40', 'Rectificación de deducciones - Base', 5, 838, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedBase( 0, 8, .F. )'),
  ('303', '2023.00', 1, 74, '41', 'Rectificación de deducciones - Cuota', 5, 855, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedCuota( 0, 8, .F. )'),
  ('303', '2023.00', 1, 75, '42', 'Compensaciones régimen especial A.G. y P.', 5, 872, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedCuota( 0, 6, .F. )'),
  ('303', '2023.00', 1, 76, '43', 'Regularización bienes de inversión', 5, 889, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2023.00', 1, 77, '44', 'Regularización por aplicación del porcentaje definitivo de prorrata', 5, 906, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2023.00', 1, 78, '45', 'Total a deducir', 5, 923, 17, 0, 0, 1, '', '', 1, 'RETURN Modelo:Casilla( 29 ) + Modelo:Casilla( 31 ) + Modelo:Casilla( 33 ) + Modelo:Casilla( 35 ) + Modelo:Casilla( 37 ) + Modelo:Casilla( 39 ) + Modelo:Casilla( 41 ) + Modelo:Casilla( 42 ) + Modelo:Casilla( 43 ) + Modelo:Casilla( 44 )'),
  ('303', '2023.00', 1, 79, '46', 'Resultado régimen general', 5, 940, 17, 0, 0, 1, '', '', 1, 'RETURN Modelo:Casilla( 27 ) - Modelo:Casilla( 45 )'),
  ('303', '2023.00', 1, 80, '0', 'Reservado para la AEAT', 1, 957, 600, 0, 0, 0, '', '', 0, ''),
  ('303', '2023.00', 1, 81, '0', 'Sello electrónico reservado para la AEAT', 1, 1557, 13, 0, 0, 0, '', '', 0, ''),
  ('303', '2023.00', 1, 82, '0', 'Indicador de fin de registro', 1, 1570, 12, 0, 0, 0, '</T30301000>', '', 0, ''),
  ('303', '2023.00', 3, 1, '0', 'Inicio del identificador de modelo y página', 1, 1, 2, 0, 0, 0, '<T', '', 0, ''),
  ('303', '2023.00', 3, 2, '0', 'Modelo', 1, 3, 3, 0, 0, 0, '303', '', 0, ''),
  ('303', '2023.00', 3, 3, '0', 'Página', 1, 6, 5, 0, 0, 0, '03000', '', 0, ''),
  ('303', '2023.00', 3, 4, '0', 'Fin de identificador de modelo', 1, 11, 1, 0, 0, 0, '>', '', 0, ''),
  ('303', '2023.00', 3, 5, '59', 'Entregas intracomunitarias de bienes y servicios', 5, 12, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepBase( 0, 4, .F. )'),
  ('303', '2023.00', 3, 6, '60', 'Exportaciones y operaciones asimiladas', 5, 29, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepBase( 0, 1, .F. )'),
  ('303', '2023.00', 3, 7, '120', 'Operaciones no sujetas por reglas de localización', 5, 46, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepBase( 0, 7, .F. )'),
  ('303', '2023.00', 3, 8, '122', 'Operaciones sujetas con inversión del sujeto pasivo', 5, 63, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepBase( 0, 6, .F. )'),
  ('303', '2023.00', 3, 9, '123', 'OSS. Operaciones no sujetas por reglas de localización', 5, 80, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2023.00', 3, 10, '124', 'OSS. Operaciones sujetas y acogidas a la OSS', 5, 97, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2023.00', 3, 11, '62', 'Importes de entregas de bienes y prestaciones de servicios (art. 75 LIVA) - Base', 5, 114, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2023.00', 3, 12, '63', 'Importes de entregas de bienes y prestaciones de servicios (art. 75 LIVA) - Cuota', 5, 131, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2023.00', 3, 13, '74', 'Importes de las adquisiciones (art. 75 LIVA) - Base', 5, 148, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2023.00', 3, 14, '75', 'Importes de las adquisiciones (art. 75 LIVA) - Cuota', 5, 165, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2023.00', 3, 15, '76', 'Regularización cuotas art. 80.cinco.5ª LIVA', 5, 182, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2023.00', 3, 16, '64', 'Suma de resultados', 5, 199, 17, 0, 0, 1, '', '', 1, 'RETURN Modelo:Casilla( 46 ) + Modelo:Casilla( 58 ) + Modelo:Casilla( 76 )'),
  ('303', '2023.00', 3, 17, '65', '% Atribuible a la Administración del Estado', 3, 216, 5, 0, 0, 1, '100', '', 0, ''),
  ('303', '2023.00', 3, 18, '66', 'Atribuible a la Administración del Estado', 5, 221, 17, 0, 0, 1, '', '', 1, 'RETURN Round( Modelo:Casilla( 64 ) * Modelo:Casilla( 65 ) / 100, 2 )'),
  ('303', '2023.00', 3, 19, '77', 'IVA a la importación liquidado por la Aduana pendiente de ingreso', 5, 238, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2023.00', 3, 20, '110', 'Cuotas a compensar pendientes de periodos anteriores', 5, 255, 17, 1, 0, 1, '', '', 0, 'RETURN Modelo:CasillaAnt( 87 ) + Max( 0, - Modelo:CasillaAnt( 71 ) )'),
  ('303', '2023.00', 3, 21, '78', 'Cuotas a compensar de periodos anteriores aplicadas en este periodo', 5, 272, 17, 0, 0, 1, '', '', 1, 'LOCAL nRes := Modelo:Casilla( 66 ) + Modelo:Casilla( 77 ) + Modelo:Casilla( 68 )
RETURN Max( 0, Min( Modelo:Casilla( 110 ), nRes ) )'),
  ('303', '2023.00', 3, 22, '87', 'Cuotas a compensar de periodos previos pendientes para periodos posteriores', 5, 289, 17, 0, 0, 1, '', '', 1, 'RETURN Modelo:Casilla( 110 ) - Modelo:Casilla( 78 )'),
  ('303', '2023.00', 3, 23, '68', 'Resultado de la regularización anual', 5, 306, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2023.00', 3, 24, '69', 'Resultado', 5, 323, 17, 0, 0, 1, '', '', 1, 'RETURN Modelo:Casilla( 66 ) + Modelo:Casilla( 77 ) - Modelo:Casilla( 78 ) + Modelo:Casilla( 68 )'),
  ('303', '2023.00', 3, 25, '70', 'A deducir (declaración complementaria)', 5, 340, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2023.00', 3, 26, '109', 'A deducir o a sumar (autoliquidación rectificativa)', 5, 357, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2023.00', 3, 27, '71', 'Resultado de la liquidación', 5, 374, 17, 0, 0, 1, '', '', 1, 'RETURN Modelo:Casilla( 69 ) - Modelo:Casilla( 70 ) + Modelo:Casilla( 109 )'),
  ('303', '2023.00', 3, 28, '0', 'Declaración sin actividad', 1, 391, 1, 1, 0, 1, '', '· Con actividad
X Sin actividad', 0, ''),
  ('303', '2023.00', 3, 29, '0', 'Declaración complementaria', 1, 392, 1, 1, 0, 1, '', '· No
X Complementaria', 0, ''),
  ('303', '2023.00', 3, 30, '0', 'Número de justificante de la declaración anterior', 1, 393, 13, 1, 0, 1, '', '', 0, ''),
  ('303', '2023.00', 3, 31, '0', 'Reservado para la AEAT', 1, 406, 35, 0, 0, 0, '', '', 0, ''),
  ('303', '2023.00', 3, 32, '0', 'Reservado para la AEAT', 1, 441, 52, 0, 0, 0, '', '', 0, ''),
  ('303', '2023.00', 3, 33, '0', 'Reservado para la AEAT', 1, 493, 513, 0, 0, 0, '', '', 0, ''),
  ('303', '2023.00', 3, 34, '0', 'Indicador de fin de registro', 1, 1006, 12, 0, 0, 0, '</T30303000>', '', 0, ''),
  ('303', '2023.00', 9, 1, '0', 'Inicio del identificador de modelo y página', 1, 1, 2, 0, 0, 0, '<T', '', 0, ''),
  ('303', '2023.00', 9, 2, '0', 'Modelo', 1, 3, 3, 0, 0, 0, '303', '', 0, ''),
  ('303', '2023.00', 9, 3, '0', 'Página', 1, 6, 5, 0, 0, 0, 'DID00', '', 0, ''),
  ('303', '2023.00', 9, 4, '0', 'Fin de identificador de modelo', 1, 11, 1, 0, 0, 0, '>', '', 0, ''),
  ('303', '2023.00', 9, 5, '0', 'Código SWIFT-BIC', 1, 12, 11, 1, 0, 1, '', '', 0, ''),
  ('303', '2023.00', 9, 6, '0', 'IBAN', 1, 23, 34, 1, 0, 1, '', '', 0, 'RETURN Modelo:BancoCtaTotal()'),
  ('303', '2023.00', 9, 7, '0', 'Devolución. Banco/Bank name', 1, 57, 70, 1, 0, 0, '', '', 0, ''),
  ('303', '2023.00', 9, 8, '0', 'Devolución. Dirección del banco', 1, 127, 35, 1, 0, 0, '', '', 0, ''),
  ('303', '2023.00', 9, 9, '0', 'Devolución. Ciudad', 1, 162, 30, 1, 0, 0, '', '', 0, ''),
  ('303', '2023.00', 9, 10, '0', 'Devolución. Código país', 1, 192, 2, 1, 0, 0, '', '', 0, ''),
  ('303', '2023.00', 9, 11, '0', 'Devolución. Marca SEPA', 1, 194, 1, 1, 0, 1, '', '0 Vacía
1 Cuenta España
2 Unión Europea SEPA
3 Resto de países', 0, 'RETURN IIF( Empty( Modelo:BancoIban() ), "0", "1" )'),
  ('303', '2023.00', 9, 12, '0', 'Reservado para la AEAT', 1, 195, 617, 0, 0, 0, '', '', 0, ''),
  ('303', '2023.00', 9, 13, '0', 'Indicador de fin de registro', 1, 812, 12, 0, 0, 0, '</T303DID00>', '', 0, '');
-- Page 04, the annual figures of a taxpayer exempt from the 390, goes
-- into the file only in a return that says so ("Exonerado" 1, the 38th
-- field of the model): its first field, of type 0, is the page's condition.
INSERT INTO ModelosCampos (Modelo, Version, Pagina, Orden, Casilla, Nombre, Tipo, ImpOffset, ImpLong, Editable,
                           Obligatorio, Visible, ValorFijo, ValoresPosibles, CalcOrden, Calculo) VALUES
  ('303', '2023.00', 4, 1, '0', 'Página 04: sólo si está exonerado del 390', 0, 1, 0, 0, 0, 0, '', '', 1, 'RETURN AllTrim( Modelo:Posicion( 38 ) ) == "1"'),
  ('303', '2023.00', 4, 2, '0', 'Inicio del identificador de modelo y página', 1, 1, 2, 0, 0, 0, '<T', '', 0, ''),
  ('303', '2023.00', 4, 3, '0', 'Modelo', 1, 3, 3, 0, 0, 0, '303', '', 0, ''),
  ('303', '2023.00', 4, 4, '0', 'Página', 1, 6, 5, 0, 0, 0, '04000', '', 0, ''),
  ('303', '2023.00', 4, 5, '0', 'Fin de identificador de modelo', 1, 11, 1, 0, 0, 0, '>', '', 0, ''),
  ('303', '2023.00', 4, 6, '0', 'Indicador de página complementaria', 1, 12, 1, 0, 0, 0, '', '', 0, ''),
  ('303', '2023.00', 4, 7, '0', 'Exonerados del 390 - B - Código de actividad - Principal', 1, 13, 3, 1, 0, 1, '', '', 0, ''),
  ('303', '2023.00', 4, 8, '0', 'Exonerados del 390 - C - Epígrafe IAE - Principal', 1, 16, 4, 1, 0, 1, '', '', 0, ''),
  ('303', '2023.00', 4, 9, '0', 'Exonerados del 390 - B - Código de actividad - Otras - 1ª', 1, 20, 3, 1, 0, 1, '', '', 0, ''),
  ('303', '2023.00', 4, 10, '0', 'Exonerados del 390 - C - Epígrafe IAE - Otras - 1ª', 1, 23, 4, 1, 0, 1, '', '', 0, ''),
  ('303', '2023.00', 4, 11, '0', 'Exonerados del 390 - B - Código de actividad - Otras - 2ª', 1, 27, 3, 1, 0, 1, '', '', 0, ''),
  ('303', '2023.00', 4, 12, '0', 'Exonerados del 390 - C - Epígrafe IAE - Otras - 2ª', 1, 30, 4, 1, 0, 1, '', '', 0, ''),
  ('303', '2023.00', 4, 13, '0', 'Exonerados del 390 - B - Código de actividad - Otras - 3ª', 1, 34, 3, 1, 0, 1, '', '', 0, ''),
  ('303', '2023.00', 4, 14, '0', 'Exonerados del 390 - C - Epígrafe IAE - Otras - 3ª', 1, 37, 4, 1, 0, 1, '', '', 0, ''),
  ('303', '2023.00', 4, 15, '0', 'Exonerados del 390 - B - Código de actividad - Otras - 4ª', 1, 41, 3, 1, 0, 1, '', '', 0, ''),
  ('303', '2023.00', 4, 16, '0', 'Exonerados del 390 - C - Epígrafe IAE - Otras - 4ª', 1, 44, 4, 1, 0, 1, '', '', 0, ''),
  ('303', '2023.00', 4, 17, '0', 'Exonerados del 390 - B - Código de actividad - Otras - 5ª', 1, 48, 3, 1, 0, 1, '', '', 0, ''),
  ('303', '2023.00', 4, 18, '0', 'Exonerados del 390 - C - Epígrafe IAE - Otras - 5ª', 1, 51, 4, 1, 0, 1, '', '', 0, ''),
  ('303', '2023.00', 4, 19, '0', 'Exonerados del 390 - D - Obligado a la declaración de operaciones con terceras personas (347)', 1, 55, 1, 1, 0, 1, '', '· No
X Sí', 0, ''),
  ('303', '2023.00', 4, 20, '89', 'Exonerados del 390 - Tributación por territorio - Álava', 3, 56, 5, 1, 0, 1, '', '', 0, ''),
  ('303', '2023.00', 4, 21, '90', 'Exonerados del 390 - Tributación por territorio - Guipuzcoa', 3, 61, 5, 1, 0, 1, '', '', 0, ''),
  ('303', '2023.00', 4, 22, '91', 'Exonerados del 390 - Tributación por territorio - Vizcaya', 3, 66, 5, 1, 0, 1, '', '', 0, ''),
  ('303', '2023.00', 4, 23, '92', 'Exonerados del 390 - Tributación por territorio - Navarra', 3, 71, 5, 1, 0, 1, '', '', 0, ''),
  ('303', '2023.00', 4, 24, '107', 'Exonerados del 390 - Tributación por territorio - Territorio común', 3, 76, 5, 1, 0, 1, '', '', 0, 'RETURN 100'),
  ('303', '2023.00', 4, 25, '80', 'Exonerados del 390 - Volumen - Operaciones en régimen general', 5, 81, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2023.00', 4, 26, '81', 'Exonerados del 390 - Volumen - Régimen especial del criterio de caja (art. 75 LIVA)', 5, 98, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2023.00', 4, 27, '93', 'Exonerados del 390 - Volumen - Entregas intracomunitarias de bienes y servicios', 5, 115, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2023.00', 4, 28, '94', 'Exonerados del 390 - Volumen - Exportaciones y exentas con derecho a deducción', 5, 132, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2023.00', 4, 29, '83', 'Exonerados del 390 - Volumen - Operaciones exentas sin derecho a deducción', 5, 149, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2023.00', 4, 30, '84', 'Exonerados del 390 - Volumen - No sujetas por reglas de localización (salvo la casilla 126)', 5, 166, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2023.00', 4, 31, '125', 'Exonerados del 390 - Volumen - Operaciones sujetas con inversión del sujeto pasivo', 5, 183, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2023.00', 4, 32, '126', 'Exonerados del 390 - Volumen - No sujetas por localización acogidas a la ventanilla única', 5, 200, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2023.00', 4, 33, '127', 'Exonerados del 390 - Volumen - Sujetas y acogidas a la ventanilla única (OSS)', 5, 217, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2023.00', 4, 34, '128', 'Exonerados del 390 - Volumen - Operaciones intragrupo valoradas según los arts. 78 y 79 LIVA', 5, 234, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2023.00', 4, 35, '86', 'Exonerados del 390 - Volumen - Operaciones en régimen simplificado', 5, 251, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2023.00', 4, 36, '95', 'Exonerados del 390 - Volumen - Régimen especial de la agricultura, ganadería y pesca', 5, 268, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2023.00', 4, 37, '96', 'Exonerados del 390 - Volumen - Recargo de equivalencia', 5, 285, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2023.00', 4, 38, '97', 'Exonerados del 390 - Volumen - Régimen especial de bienes usados, objetos de arte y antigüedades', 5, 302, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2023.00', 4, 39, '98', 'Exonerados del 390 - Volumen - Operaciones en régimen especial de Agencias de Viajes', 5, 319, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2023.00', 4, 40, '79', 'Exonerados del 390 - Volumen - Inmuebles, operaciones financieras y oro de inversión no habituales', 5, 336, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2023.00', 4, 41, '99', 'Exonerados del 390 - Volumen - Entregas de bienes de inversión', 5, 353, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2023.00', 4, 42, '88', 'Exonerados del 390 - Volumen - Total volumen de operaciones', 5, 370, 17, 0, 0, 1, '', '', 2, 'RETURN Modelo:Casilla( 80 ) + Modelo:Casilla( 81 ) + Modelo:Casilla( 93 ) + Modelo:Casilla( 94 ) + Modelo:Casilla( 83 ) + Modelo:Casilla( 84 ) + Modelo:Casilla( 125 ) + Modelo:Casilla( 126 ) + Modelo:Casilla( 127 ) + Modelo:Casilla( 128 ) + Modelo:Casilla( 86 ) + Modelo:Casilla( 95 ) + Modelo:Casilla( 96 ) + Modelo:Casilla( 97 ) + Modelo:Casilla( 98 ) - Modelo:Casilla( 79 ) - Modelo:Casilla( 99 )'),
  ('303', '2023.00', 4, 43, '0', 'Reservado para la AEAT', 1, 387, 600, 0, 0, 0, '', '', 0, ''),
  ('303', '2023.00', 4, 44, '0', 'Indicador de fin de registro', 1, 987, 12, 0, 0, 0, '</T30304000>', '', 0, '');

-- The same return from period 10 / 4T of 2024: record design DR303e24v200,
-- version 2.02 (page 01 adds the rate of 2% [165]-[167] and the surcharge of
-- 0,26% [168]-[170], the fields of its "Nota 10"; page 03 adds [108] to the
-- result and the fields of the rectifying return). The version names its
-- first period: 2024, fourth quarter.
INSERT INTO Modelos (Modelo, Version, Nombre, OrigenDatos, Inactivo, PreCalc, PostCalc, Exportable) VALUES
  ('303', '2024.40', 'IVA. Autoliquidación', 1, 0, '', '', 1);
INSERT INTO ModelosCampos (Modelo, Version, Pagina, Orden, Casilla, Nombre, Tipo, ImpOffset, ImpLong, Editable,
                           Obligatorio, Visible, ValorFijo, ValoresPosibles, CalcOrden, Calculo) VALUES
  ('303', '2024.40', 0, 1, '0', 'Inicio del identificador de modelo', 1, 1, 2, 0, 0, 0, '<T', '', 0, ''),
  ('303', '2024.40', 0, 2, '0', 'Modelo', 1, 3, 3, 0, 0, 0, '303', '', 0, ''),
  ('303', '2024.40', 0, 3, '0', 'Discriminante', 1, 6, 1, 0, 0, 0, '0', '', 0, ''),
  ('303', '2024.40', 0, 4, '0', 'Ejercicio', 2, 7, 4, 0, 0, 0, '', '', 0, 'RETURN Modelo:Ejercicio()'),
  ('303', '2024.40', 0, 5, '0', 'Periodo', 1, 11, 2, 0, 0, 0, '', '', 0, 'RETURN Modelo:Periodo()'),
  ('303', '2024.40', 0, 6, '0', 'Fin del identificador de modelo', 1, 13, 5, 0, 0, 0, '0000>', '', 0, ''),
  ('303', '2024.40', 0, 7, '0', 'Inicio de datos auxiliares', 1, 18, 5, 0, 0, 0, '<AUX>', '', 0, ''),
  ('303', '2024.40', 0, 8, '0', 'Reservado para la AEAT', 1, 23, 70, 0, 0, 0, '', '', 0, ''),
  ('303', '2024.40', 0, 9, '0', 'Versión del programa', 1, 93, 4, 0, 0, 0, '0100', '', 0, ''),
  ('303', '2024.40', 0, 10, '0', 'Reservado para la AEAT', 1, 97, 4, 0, 0, 0, '', '', 0, ''),
  ('303', '2024.40', 0, 11, '0', 'NIF de la empresa de desarrollo', 1, 101, 9, 0, 0, 0, '', '', 0, ''),
  ('303', '2024.40', 0, 12, '0', 'Reservado para la AEAT', 1, 110, 213, 0, 0, 0, '', '', 0, ''),
  ('303', '2024.40', 0, 13, '0', 'Fin de datos auxiliares', 1, 323, 6, 0, 0, 0, '</AUX>', '', 0, ''),
  ('303', '2024.40', 0, 14, '0', 'Contenido del fichero. Zona de inclusión de resto de páginas', 0, 329, 0, 0, 0, 0, '', '', 0, ''),
  ('303', '2024.40', 0, 15, '0', 'Cierre del identificador de modelo', 1, 329, 18, 0, 0, 0, '', '', 0, 'RETURN "</T3030" + StrZero( Modelo:Ejercicio(), 4 ) + Modelo:Periodo() + "0000>"'),
  ('303', '2024.40', 1, 1, '0', 'Inicio del identificador de modelo y página', 1, 1, 2, 0, 0, 0, '<T', '', 0, ''),
  ('303', '2024.40', 1, 2, '0', 'Modelo', 1, 3, 3, 0, 0, 0, '303', '', 0, ''),
  ('303', '2024.40', 1, 3, '0', 'Página', 1, 6, 5, 0, 0, 0, '01000', '', 0, ''),
  ('303', '2024.40', 1, 4, '0', 'Fin de identificador de modelo', 1, 11, 1, 0, 0, 0, '>', '', 0, ''),
  ('303', '2024.40', 1, 5, '0', 'Declaración complementaria', 1, 12, 1, 1, 0, 1, '', '· No
C Complementaria', 0, ''),
  ('303', '2024.40', 1, 6, '0', 'Tipo de declaración', 1, 13, 1, 1, 1, 1, '', 'I Ingreso
U Domiciliación del ingreso en CCC
G Ingreso a anotar en CCT
D Devolución
V Devolución a anotar en CCT
X Devolución por transferencia al extranjero
C Solicitud de compensación
N Sin actividad/resultado cero', 2, 'LOCAL nRes := Modelo:Casilla( 71 )
IF nRes > 0
   RETURN "I"
ELSEIF nRes < 0
   RETURN IIF( Modelo:Periodo() $ "4T 12", "D", "C" )
ENDIF
RETURN "N"'),
  ('303', '2024.40', 1, 7, '0', 'NIF', 1, 14, 9, 0, 1, 1, '', '', 0, 'RETURN Modelo:Nif()'),
  ('303', '2024.40', 1, 8, '0', 'Apellidos y nombre o razón social', 1, 23, 80, 0, 1, 1, '', '', 0, 'RETURN Modelo:RazonSocial()'),
  ('303', '2024.40', 1, 9, '0', 'Ejercicio', 2, 103, 4, 0, 1, 1, '', '', 0, 'RETURN Modelo:Ejercicio()'),
  ('303', '2024.40', 1, 10, '0', 'Periodo', 1, 107, 2, 0, 1, 1, '', '', 0, 'RETURN Modelo:Periodo()'),
  ('303', '2024.40', 1, 11, '0', 'Tributación exclusivamente foral', 1, 109, 1, 1, 0, 1, '2', '1 Sí
2 No', 0, ''),
  ('303', '2024.40', 1, 12, '0', 'Inscrito en el Registro de devolución mensual', 1, 110, 1, 1, 0, 1, '', '1 Sí
2 No', 0, 'RETURN Modelo:RegDevIva()'),
  ('303', '2024.40', 1, 13, '0', 'Régimen simplificado', 1, 111, 1, 1, 0, 1, '3', '1 Sí, sólo régimen simplificado
2 No, régimen general y simplificado
3 No, sólo régimen general', 0, ''),
  ('303', '2024.40', 1, 14, '0', 'Autoliquidación conjunta', 1, 112, 1, 1, 0, 1, '2', '1 Sí
2 No', 0, ''),
  ('303', '2024.40', 1, 15, '0', 'Opción por el régimen especial de criterio de caja', 1, 113, 1, 1, 0, 1, '', '1 Sí
2 No', 0, 'RETURN Modelo:CriterioCaja()'),
  ('303', '2024.40', 1, 16, '0', 'Destinatario de operaciones del régimen de criterio de caja', 1, 114, 1, 1, 0, 1, '', '1 Sí
2 No', 0, 'RETURN Modelo:DestinatarioCriterioCaja()'),
  ('303', '2024.40', 1, 17, '0', 'Opción por la prorrata especial', 1, 115, 1, 1, 0, 1, '2', '1 Sí
2 No', 0, ''),
  ('303', '2024.40', 1, 18, '0', 'Revocación de la opción por la prorrata especial', 1, 116, 1, 1, 0, 1, '2', '1 Sí
2 No', 0, ''),
  ('303', '2024.40', 1, 19, '0', 'Declarado en concurso de acreedores en el período', 1, 117, 1, 1, 0, 1, '2', '1 Sí
2 No', 0, ''),
  ('303', '2024.40', 1, 20, '0', 'Fecha del auto de declaración de concurso', 1, 118, 8, 1, 0, 1, '', '', 0, ''),
  ('303', '2024.40', 1, 21, '0', 'Auto de declaración de concurso dictado en el período', 1, 126, 1, 1, 0, 1, '', '', 0, ''),
  ('303', '2024.40', 1, 22, '0', 'Acogido voluntariamente al SII', 1, 127, 1, 1, 0, 1, '2', '1 Sí
2 No', 0, ''),
  ('303', '2024.40', 1, 23, '0', 'Exonerado de la declaración-resumen anual (390)', 1, 128, 1, 1, 0, 1, '', '1 Sí
2 No
0 Sólo en el último período', 0, 'RETURN IIF( Modelo:Periodo() $ "4T 12", "2", "0" )'),
  ('303', '2024.40', 1, 24, '0', 'Existe volumen de operaciones (art. 121 LIVA)', 1, 129, 1, 1, 0, 1, '', '1 Sí
2 No
0 Sólo en el último período', 0, 'RETURN IIF( Modelo:Periodo() $ "4T 12", "1", "0" )'),
  ('303', '2024.40', 1, 25, '150', 'IVA devengado. Régimen general 0% - Base imponible', 5, 130, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepBase( 0, 0, .F. )'),
  ('303', '2024.40', 1, 26, '151', 'IVA devengado. Régimen general 0% - Tipo %', 3, 147, 5, 0, 0, 1, '', '', 1, 'RETURN IIF( Modelo:Casilla( 150 ) <> 0, 0, 0 )'),
  ('303', '2024.40', 1, 27, '152', 'IVA devengado. Régimen general 0% - Cuota', 5, 152, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepCuota( 0, 0, .F. )'),
  ('303', '2024.40', 1, 28, '1', 'IVA devengado. Régimen general 4% - Base imponible', 5, 169, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepBase( 4, 0, .F. )'),
  ('303', '2024.40', 1, 29, '2', 'IVA devengado. Régimen general 4% - Tipo %', 3, 186, 5, 0, 0, 1, '', '', 1, 'RETURN IIF( Modelo:Casilla( 1 ) <> 0, 4, 0 )'),
  ('303', '2024.40', 1, 30, '3', 'IVA devengado. Régimen general 4% - Cuota', 5, 191, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepCuota( 4, 0, .F. )'),
  ('303', '2024.40', 1, 31, '153', 'IVA devengado. Régimen general 5% - Base imponible', 5, 208, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepBase( 5, 0, .F. )'),
  ('303', '2024.40', 1, 32, '154', 'IVA devengado. Régimen general 5% - Tipo %', 3, 225, 5, 0, 0, 1, '', '', 1, 'RETURN IIF( Modelo:Casilla( 153 ) <> 0, 5, 0 )'),
  ('303', '2024.40', 1, 33, '155', 'IVA devengado. Régimen general 5% - Cuota', 5, 230, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepCuota( 5, 0, .F. )'),
  ('303', '2024.40', 1, 34, '4', 'IVA devengado. Régimen general 10% - Base imponible', 5, 247, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepBase( 10, 0, .F. )'),
  ('303', '2024.40', 1, 35, '5', 'IVA devengado. Régimen general 10% - Tipo %', 3, 264, 5, 0, 0, 1, '', '', 1, 'RETURN IIF( Modelo:Casilla( 4 ) <> 0, 10, 0 )'),
  ('303', '2024.40', 1, 36, '6', 'IVA devengado. Régimen general 10% - Cuota', 5, 269, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepCuota( 10, 0, .F. )'),
  ('303', '2024.40', 1, 37, '7', 'IVA devengado. Régimen general 21% - Base imponible', 5, 286, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepBase( 21, 0, .F. )'),
  ('303', '2024.40', 1, 38, '8', 'IVA devengado. Régimen general 21% - Tipo %', 3, 303, 5, 0, 0, 1, '', '', 1, 'RETURN IIF( Modelo:Casilla( 7 ) <> 0, 21, 0 )'),
  ('303', '2024.40', 1, 39, '9', 'IVA devengado. Régimen general 21% - Cuota', 5, 308, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepCuota( 21, 0, .F. )'),
  ('303', '2024.40', 1, 40, '10', 'Adquisiciones intracomunitarias de bienes y servicios - Base', 5, 325, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:AutoRepBase( 4 ) + Modelo:AutoRepBase( 5 )'),
  ('303', '2024.40', 1, 41, '11', 'Adquisiciones intracomunitarias de bienes y servicios - Cuota', 5, 342, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:AutoRepCuota( 4 ) + Modelo:AutoRepCuota( 5 )'),
  ('303', '2024.40', 1, 42, '12', 'Otras operaciones con inversión del sujeto pasivo - Base', 5, 359, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:AutoRepBase( 7 )'),
  ('303', '2024.40', 1, 43, '13', 'Otras operaciones con inversión del sujeto pasivo - Cuota', 5, 376, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:AutoRepCuota( 7 )'),
  ('303', '2024.40', 1, 44, '14', 'Modificación de bases y cuotas - Base', 5, 393, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2024.40', 1, 45, '15', 'Modificación de bases y cuotas - Cuota', 5, 410, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2024.40', 1, 46, '156', 'Recargo de equivalencia 1,75% - Base imponible', 5, 427, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepBase( 1.75, 0, .T. )'),
  ('303', '2024.40', 1, 47, '157', 'Recargo de equivalencia 1,75% - Tipo %', 3, 444, 5, 0, 0, 1, '', '', 1, 'RETURN IIF( Modelo:Casilla( 156 ) <> 0, 1.75, 0 )'),
  ('303', '2024.40', 1, 48, '158', 'Recargo de equivalencia 1,75% - Cuota', 5, 449, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepCuota( 1.75, 0, .T. )'),
  ('303', '2024.40', 1, 49, '16', 'Recargo de equivalencia 0,5% y 0,62% - Base imponible', 5, 466, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepBase( 0.5, 0, .T. ) + Modelo:RepBase( 0.62, 0, .T. )'),
  ('303', '2024.40', 1, 50, '17', 'Recargo de equivalencia 0,5% y 0,62% - Tipo %', 3, 483, 5, 0, 0, 1, '', '', 1, 'RETURN IIF( Modelo:RepBase( 0.62, 0, .T. ) <> 0, 0.62, IIF( Modelo:Casilla( 16 ) <> 0, 0.5, 0 ) )'),
  ('303', '2024.40', 1, 51, '18', 'Recargo de equivalencia 0,5% y 0,62% - Cuota', 5, 488, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepCuota( 0.5, 0, .T. ) + Modelo:RepCuota( 0.62, 0, .T. )'),
  ('303', '2024.40', 1, 52, '19', 'Recargo de equivalencia 1,4% - Base imponible', 5, 505, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepBase( 1.4, 0, .T. )'),
  ('303', '2024.40', 1, 53, '20', 'Recargo de equivalencia 1,4% - Tipo %', 3, 522, 5, 0, 0, 1, '', '', 1, 'RETURN IIF( Modelo:Casilla( 19 ) <> 0, 1.4, 0 )'),
  ('303', '2024.40', 1, 54, '21', 'Recargo de equivalencia 1,4% - Cuota', 5, 527, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepCuota( 1.4, 0, .T. )'),
  ('303', '2024.40', 1, 55, '22', 'Recargo de equivalencia 5,2% - Base imponible', 5, 544, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepBase( 5.2, 0, .T. )'),
  ('303', '2024.40', 1, 56, '23', 'Recargo de equivalencia 5,2% - Tipo %', 3, 561, 5, 0, 0, 1, '', '', 1, 'RETURN IIF( Modelo:Casilla( 22 ) <> 0, 5.2, 0 )'),
  ('303', '2024.40', 1, 57, '24', 'Recargo de equivalencia 5,2% - Cuota', 5, 566, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepCuota( 5.2, 0, .T. )'),
  ('303', '2024.40', 1, 58, '25', 'Modificación recargo de equivalencia - Base', 5, 583, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2024.40', 1, 59, '26', 'Modificación recargo de equivalencia - Cuota', 5, 600, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2024.40', 1, 60, '27', 'Total cuota devengada', 5, 617, 17, 0, 0, 1, '', '', 1, 'RETURN Modelo:Casilla( 152 ) + Modelo:Casilla( 167 ) + Modelo:Casilla( 3 ) + Modelo:Casilla( 155 ) + Modelo:Casilla( 6 ) + Modelo:Casilla( 9 ) + Modelo:Casilla( 11 ) + Modelo:Casilla( 13 ) + Modelo:Casilla( 15 ) + Modelo:Casilla( 158 ) + Modelo:Casilla( 170 ) + Modelo:Casilla( 18 ) + Modelo:Casilla( 21 ) + Modelo:Casilla( 24 ) + Modelo:Casilla( 26 )'),
  ('303', '2024.40', 1, 61, '28', 'IVA deducible. Operaciones interiores corrientes - Base', 5, 634, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedBase( 0, 0, .F. ) + Modelo:SopDedBase( 0, 7, .F. )'),
  ('303', '2024.40', 1, 62, '29', 'IVA deducible. Operaciones interiores corrientes - Cuota', 5, 651, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedCuota( 0, 0, .F. ) + Modelo:SopDedCuota( 0, 7, .F. )'),
  ('303', '2024.40', 1, 63, '30', 'Operaciones interiores con bienes de inversión - Base', 5, 668, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedBase( 0, 1, .F. )'),
  ('303', '2024.40', 1, 64, '31', 'Operaciones interiores con bienes de inversión - Cuota', 5, 685, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedCuota( 0, 1, .F. )'),
  ('303', '2024.40', 1, 65, '32', 'Importaciones de bienes corrientes - Base', 5, 702, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedBase( 0, 2, .F. )'),
  ('303', '2024.40', 1, 66, '33', 'Importaciones de bienes corrientes - Cuota', 5, 719, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedCuota( 0, 2, .F. )'),
  ('303', '2024.40', 1, 67, '34', 'Importaciones de bienes de inversión - Base', 5, 736, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedBase( 0, 3, .F. )'),
  ('303', '2024.40', 1, 68, '35', 'Importaciones de bienes de inversión - Cuota', 5, 753, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedCuota( 0, 3, .F. )'),
  ('303', '2024.40', 1, 69, '36', 'Adquisiciones intracomunitarias de bienes corrientes y servicios - Base', 5, 770, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedBase( 0, 4, .F. )'),
  ('303', '2024.40', 1, 70, '37', 'Adquisiciones intracomunitarias de bienes corrientes y servicios - Cuota', 5, 787, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedCuota( 0, 4, .F. )'),
  ('303', '2024.40', 1, 71, '38', 'Adquisiciones intracomunitarias de bienes de inversión - Base', 5, 804, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedBase( 0, 5, .F. )'),
  ('303', '2024.40', 1, 72, '39', 'Adquisiciones intracomunitarias de bienes de inversión - Cuota', 5, 821, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedCuota( 0, 5, .F. )'),
  ('303', '2024.40', 1, 73, '40', 'Rectificación de deducciones - Base', 5, 838, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedBase( 0, 8, .F. )'),
  ('303', '2024.40', 1, 74, '41', 'Rectificación de deducciones - Cuota', 5, 855, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedCuota( 0, 8, .F. )'),
  ('303', '2024.40', 1, 75, '42', 'Compensaciones régimen especial A.G. y P.', 5, 872, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedCuota( 0, 6, .F. )'),
  ('303', '2024.40', 1, 76, '43', 'Regularización bienes de inversión', 5, 889, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2024.40', 1, 77, '44', 'Regularización por aplicación del porcentaje definitivo de prorrata', 5, 906, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2024.40', 1, 78, '45', 'Total a deducir', 5, 923, 17, 0, 0, 1, '', '', 1, 'RETURN Modelo:Casilla( 29 ) + Modelo:Casilla( 31 ) + Modelo:Casilla( 33 ) + Modelo:Casilla( 35 ) + Modelo:Casilla( 37 ) + Modelo:Casilla( 39 ) + Modelo:Casilla( 41 ) + Modelo:Casilla( 42 ) + Modelo:Casilla( 43 ) + Modelo:Casilla( 44 )'),
  ('303', '2024.40', 1, 79, '46', 'Resultado régimen general', 5, 940, 17, 0, 0, 1, '', '', 1, 'RETURN Modelo:Casilla( 27 ) - Modelo:Casilla( 45 )'),
  ('303', '2024.40', 1, 80, '165', 'IVA devengado. Régimen general 2% - Base imponible', 5, 957, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepBase( 2, 0, .F. )'),
  ('303', '2024.40', 1, 81, '166', 'IVA devengado. Régimen general 2% - Tipo %', 3, 974, 5, 0, 0, 1, '', '', 1, 'RETURN IIF( Modelo:Casilla( 165 ) <> 0, 2, 0 )'),
  ('303', '2024.40', 1, 82, '167', 'IVA devengado. Régimen general 2% - Cuota', 5, 979, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepCuota( 2, 0, .F. )'),
  ('303', '2024.40', 1, 83, '168', 'Recargo de equivalencia 0,26% - Base imponible', 5, 996, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepBase( 0.26, 0, .T. )'),
  ('303', '2024.40', 1, 84, '169', 'Recargo de equivalencia 0,26% - Tipo %', 3, 1013, 5, 0, 0, 1, '', '', 1, 'RETURN IIF( Modelo:Casilla( 168 ) <> 0, 0.26, 0 )'),
  ('303', '2024.40', 1, 85, '170', 'Recargo de equivalencia 0,26% - Cuota', 5, 1018, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepCuota( 0.26, 0, .T. )'),
  ('303', '2024.40', 1, 86, '0', 'Reservado para la AEAT', 1, 1035, 522, 0, 0, 0, '', '', 0, ''),
  ('303', '2024.40', 1, 87, '0', 'Sello electrónico reservado para la AEAT', 1, 1557, 13, 0, 0, 0, '', '', 0, ''),
  ('303', '2024.40', 1, 88, '0', 'Indicador de fin de registro', 1, 1570, 12, 0, 0, 0, '</T30301000>', '', 0, ''),
  ('303', '2024.40', 3, 1, '0', 'Inicio del identificador de modelo y página', 1, 1, 2, 0, 0, 0, '<T', '', 0, ''),
  ('303', '2024.40', 3, 2, '0', 'Modelo', 1, 3, 3, 0, 0, 0, '303', '', 0, ''),
  ('303', '2024.40', 3, 3, '0', 'Página', 1, 6, 5, 0, 0, 0, '03000', '', 0, ''),
  ('303', '2024.40', 3, 4, '0', 'Fin de identificador de modelo', 1, 11, 1, 0, 0, 0, '>', '', 0, ''),
  ('303', '2024.40', 3, 5, '59', 'Entregas intracomunitarias de bienes y servicios', 5, 12, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepBase( 0, 4, .F. )'),
  ('303', '2024.40', 3, 6, '60', 'Exportaciones y operaciones asimiladas', 5, 29, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepBase( 0, 1, .F. )'),
  ('303', '2024.40', 3, 7, '120', 'Operaciones no sujetas por reglas de localización', 5, 46, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepBase( 0, 7, .F. )'),
  ('303', '2024.40', 3, 8, '122', 'Operaciones sujetas con inversión del sujeto pasivo', 5, 63, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepBase( 0, 6, .F. )'),
  ('303', '2024.40', 3, 9, '123', 'OSS. Operaciones no sujetas por reglas de localización', 5, 80, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2024.40', 3, 10, '124', 'OSS. Operaciones sujetas y acogidas a la OSS', 5, 97, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2024.40', 3, 11, '62', 'Importes de entregas de bienes y prestaciones de servicios (art. 75 LIVA) - Base', 5, 114, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2024.40', 3, 12, '63', 'Importes de entregas de bienes y prestaciones de servicios (art. 75 LIVA) - Cuota', 5, 131, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2024.40', 3, 13, '74', 'Importes de las adquisiciones (art. 75 LIVA) - Base', 5, 148, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2024.40', 3, 14, '75', 'Importes de las adquisiciones (art. 75 LIVA) - Cuota', 5, 165, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2024.40', 3, 15, '76', 'Regularización cuotas art. 80.cinco.5ª LIVA', 5, 182, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2024.40', 3, 16, '64', 'Suma de resultados', 5, 199, 17, 0, 0, 1, '', '', 1, 'RETURN Modelo:Casilla( 46 ) + Modelo:Casilla( 58 ) + Modelo:Casilla( 76 )'),
  ('303', '2024.40', 3, 17, '65', '% Atribuible a la Administración del Estado', 3, 216, 5, 0, 0, 1, '100', '', 0, ''),
  ('303', '2024.40', 3, 18, '66', 'Atribuible a la Administración del Estado', 5, 221, 17, 0, 0, 1, '', '', 1, 'RETURN Round( Modelo:Casilla( 64 ) * Modelo:Casilla( 65 ) / 100, 2 )'),
  ('303', '2024.40', 3, 19, '77', 'IVA a la importación liquidado por la Aduana pendiente de ingreso', 5, 238, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2024.40', 3, 20, '110', 'Cuotas a compensar pendientes de periodos anteriores', 5, 255, 17, 1, 0, 1, '', '', 0, 'RETURN Modelo:CasillaAnt( 87 ) + Max( 0, - Modelo:CasillaAnt( 71 ) )'),
  ('303', '2024.40', 3, 21, '78', 'Cuotas a compensar de periodos anteriores aplicadas en este periodo', 5, 272, 17, 0, 0, 1, '', '', 1, 'LOCAL nRes := Modelo:Casilla( 66 ) + Modelo:Casilla( 77 ) + Modelo:Casilla( 68 )
RETURN Max( 0, Min( Modelo:Casilla( 110 ), nRes ) )'),
  ('303', '2024.40', 3, 22, '87', 'Cuotas a compensar de periodos previos pendientes para periodos posteriores', 5, 289, 17, 0, 0, 1, '', '', 1, 'RETURN Modelo:Casilla( 110 ) - Modelo:Casilla( 78 )'),
  ('303', '2024.40', 3, 23, '68', 'Resultado de la regularización anual', 5, 306, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2024.40', 3, 24, '69', 'Resultado', 5, 323, 17, 0, 0, 1, '', '', 1, 'RETURN Modelo:Casilla( 66 ) + Modelo:Casilla( 77 ) - Modelo:Casilla( 78 ) + Modelo:Casilla( 68 ) + Modelo:Casilla( 108 )'),
  ('303', '2024.40', 3, 25, '70', 'A deducir (declaración complementaria)', 5, 340, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2024.40', 3, 26, '109', 'A deducir o a sumar (autoliquidación rectificativa)', 5, 357, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2024.40', 3, 27, '71', 'Resultado de la liquidación', 5, 374, 17, 0, 0, 1, '', '', 1, 'RETURN Modelo:Casilla( 69 ) - Modelo:Casilla( 70 ) + Modelo:Casilla( 109 )'),
  ('303', '2024.40', 3, 28, '0', 'Declaración sin actividad', 1, 391, 1, 1, 0, 1, '', '· Con actividad
X Sin actividad', 0, ''),
  ('303', '2024.40', 3, 29, '0', 'Autoliquidación rectificativa', 1, 392, 1, 1, 0, 1, '', '· No
X Rectificativa', 0, ''),
  ('303', '2024.40', 3, 30, '0', 'Número de justificante de la declaración anterior', 1, 393, 13, 1, 0, 1, '', '', 0, ''),
  ('303', '2024.40', 3, 31, '0', 'Rectificativa: baja o modificación de la domiciliación', 1, 406, 1, 1, 0, 1, '', '· No
X Sí', 0, ''),
  ('303', '2024.40', 3, 32, '108', 'Otros ajustes (rectificativa por discrepancia de criterio administrativo)', 5, 407, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2024.40', 3, 33, '111', 'Rectificación - Importe', 5, 424, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2024.40', 3, 34, '0', 'Reservado para la AEAT', 1, 441, 120, 0, 0, 0, '', '', 0, ''),
  ('303', '2024.40', 3, 35, '0', 'Motivo de la rectificación: rectificaciones', 1, 561, 1, 1, 0, 1, '', '· No
X Sí', 0, ''),
  ('303', '2024.40', 3, 36, '0', 'Motivo de la rectificación: discrepancia de criterio administrativo', 1, 562, 1, 1, 0, 1, '', '· No
X Sí', 0, ''),
  ('303', '2024.40', 3, 37, '0', 'Reservado para la AEAT', 1, 563, 443, 0, 0, 0, '', '', 0, ''),
  ('303', '2024.40', 3, 38, '0', 'Indicador de fin de registro', 1, 1006, 12, 0, 0, 0, '</T30303000>', '', 0, ''),
  ('303', '2024.40', 9, 1, '0', 'Inicio del identificador de modelo y página', 1, 1, 2, 0, 0, 0, '<T', '', 0, ''),
  ('303', '2024.40', 9, 2, '0', 'Modelo', 1, 3, 3, 0, 0, 0, '303', '', 0, ''),
  ('303', '2024.40', 9, 3, '0', 'Página', 1, 6, 5, 0, 0, 0, 'DID00', '', 0, ''),
  ('303', '2024.40', 9, 4, '0', 'Fin de identificador de modelo', 1, 11, 1, 0, 0, 0, '>', '', 0, ''),
  ('303', '2024.40', 9, 5, '0', 'Código SWIFT-BIC', 1, 12, 11, 1, 0, 1, '', '', 0, ''),
  ('303', '2024.40', 9, 6, '0', 'IBAN', 1, 23, 34, 1, 0, 1, '', '', 0, 'RETURN Modelo:BancoCtaTotal()'),
  ('303', '2024.40', 9, 7, '0', 'Devolución. Banco/Bank name', 1, 57, 70, 1, 0, 0, '', '', 0, ''),
  ('303', '2024.40', 9, 8, '0', 'Devolución. Dirección del banco', 1, 127, 35, 1, 0, 0, '', '', 0, ''),
  ('303', '2024.40', 9, 9, '0', 'Devolución. Ciudad', 1, 162, 30, 1, 0, 0, '', '', 0, ''),
  ('303', '2024.40', 9, 10, '0', 'Devolución. Código país', 1, 192, 2, 1, 0, 0, '', '', 0, ''),
  ('303', '2024.40', 9, 11, '0', 'Devolución. Marca SEPA', 1, 194, 1, 1, 0, 1, '', '0 Vacía
1 Cuenta España
2 Unión Europea SEPA
3 Resto de países', 0, 'RETURN IIF( Empty( Modelo:BancoIban() ), "0", "1" )'),
  ('303', '2024.40', 9, 12, '0', 'Reservado para la AEAT', 1, 195, 617, 0, 0, 0, '', '', 0, ''),
  ('303', '2024.40', 9, 13, '0', 'Indicador de fin de registro', 1, 812, 12, 0, 0, 0, '</T303DID00>', '', 0, '');
-- Page 04, the annual figures of a taxpayer exempt from the 390, goes
-- into the file only in a return that says so ("Exonerado" 1, the 38th
-- field of the model): its first field, of type 0, is the page's condition.
INSERT INTO ModelosCampos (Modelo, Version, Pagina, Orden, Casilla, Nombre, Tipo, ImpOffset, ImpLong, Editable,
                           Obligatorio, Visible, ValorFijo, ValoresPosibles, CalcOrden, Calculo) VALUES
  ('303', '2024.40', 4, 1, '0', 'Página 04: sólo si está exonerado del 390', 0, 1, 0, 0, 0, 0, '', '', 1, 'RETURN AllTrim( Modelo:Posicion( 38 ) ) == "1"'),
  ('303', '2024.40', 4, 2, '0', 'Inicio del identificador de modelo y página', 1, 1, 2, 0, 0, 0, '<T', '', 0, ''),
  ('303', '2024.40', 4, 3, '0', 'Modelo', 1, 3, 3, 0, 0, 0, '303', '', 0, ''),
  ('303', '2024.40', 4, 4, '0', 'Página', 1, 6, 5, 0, 0, 0, '04000', '', 0, ''),
  ('303', '2024.40', 4, 5, '0', 'Fin de identificador de modelo', 1, 11, 1, 0, 0, 0, '>', '', 0, ''),
  ('303', '2024.40', 4, 6, '0', 'Indicador de página complementaria', 1, 12, 1, 0, 0, 0, '', '', 0, ''),
  ('303', '2024.40', 4, 7, '0', 'Exonerados del 390 - B - Código de actividad - Principal', 1, 13, 3, 1, 0, 1, '', '', 0, ''),
  ('303', '2024.40', 4, 8, '0', 'Exonerados del 390 - C - Epígrafe IAE - Principal', 1, 16, 4, 1, 0, 1, '', '', 0, ''),
  ('303', '2024.40', 4, 9, '0', 'Exonerados del 390 - B - Código de actividad - Otras - 1ª', 1, 20, 3, 1, 0, 1, '', '', 0, ''),
  ('303', '2024.40', 4, 10, '0', 'Exonerados del 390 - C - Epígrafe IAE - Otras - 1ª', 1, 23, 4, 1, 0, 1, '', '', 0, ''),
  ('303', '2024.40', 4, 11, '0', 'Exonerados del 390 - B - Código de actividad - Otras - 2ª', 1, 27, 3, 1, 0, 1, '', '', 0, ''),
  ('303', '2024.40', 4, 12, '0', 'Exonerados del 390 - C - Epígrafe IAE - Otras - 2ª', 1, 30, 4, 1, 0, 1, '', '', 0, ''),
  ('303', '2024.40', 4, 13, '0', 'Exonerados del 390 - B - Código de actividad - Otras - 3ª', 1, 34, 3, 1, 0, 1, '', '', 0, ''),
  ('303', '2024.40', 4, 14, '0', 'Exonerados del 390 - C - Epígrafe IAE - Otras - 3ª', 1, 37, 4, 1, 0, 1, '', '', 0, ''),
  ('303', '2024.40', 4, 15, '0', 'Exonerados del 390 - B - Código de actividad - Otras - 4ª', 1, 41, 3, 1, 0, 1, '', '', 0, ''),
  ('303', '2024.40', 4, 16, '0', 'Exonerados del 390 - C - Epígrafe IAE - Otras - 4ª', 1, 44, 4, 1, 0, 1, '', '', 0, ''),
  ('303', '2024.40', 4, 17, '0', 'Exonerados del 390 - B - Código de actividad - Otras - 5ª', 1, 48, 3, 1, 0, 1, '', '', 0, ''),
  ('303', '2024.40', 4, 18, '0', 'Exonerados del 390 - C - Epígrafe IAE - Otras - 5ª', 1, 51, 4, 1, 0, 1, '', '', 0, ''),
  ('303', '2024.40', 4, 19, '0', 'Exonerados del 390 - D - Obligado a la declaración de operaciones con terceras personas (347)', 1, 55, 1, 1, 0, 1, '', '· No
X Sí', 0, ''),
  ('303', '2024.40', 4, 20, '89', 'Exonerados del 390 - Tributación por territorio - Álava', 3, 56, 5, 1, 0, 1, '', '', 0, ''),
  ('303', '2024.40', 4, 21, '90', 'Exonerados del 390 - Tributación por territorio - Guipuzcoa', 3, 61, 5, 1, 0, 1, '', '', 0, ''),
  ('303', '2024.40', 4, 22, '91', 'Exonerados del 390 - Tributación por territorio - Vizcaya', 3, 66, 5, 1, 0, 1, '', '', 0, ''),
  ('303', '2024.40', 4, 23, '92', 'Exonerados del 390 - Tributación por territorio - Navarra', 3, 71, 5, 1, 0, 1, '', '', 0, ''),
  ('303', '2024.40', 4, 24, '107', 'Exonerados del 390 - Tributación por territorio - Territorio común', 3, 76, 5, 1, 0, 1, '', '', 0, 'RETURN 100'),
  ('303', '2024.40', 4, 25, '80', 'Exonerados del 390 - Volumen - Operaciones en régimen general', 5, 81, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2024.40', 4, 26, '81', 'Exonerados del 390 - Volumen - Régimen especial del criterio de caja (art. 75 LIVA)', 5, 98, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2024.40', 4, 27, '93', 'Exonerados del 390 - Volumen - Entregas intracomunitarias de bienes y servicios', 5, 115, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2024.40', 4, 28, '94', 'Exonerados del 390 - Volumen - Exportaciones y exentas con derecho a deducción', 5, 132, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2024.40', 4, 29, '83', 'Exonerados del 390 - Volumen - Operaciones exentas sin derecho a deducción', 5, 149, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2024.40', 4, 30, '84', 'Exonerados del 390 - Volumen - No sujetas por reglas de localización (salvo la casilla 126)', 5, 166, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2024.40', 4, 31, '125', 'Exonerados del 390 - Volumen - Operaciones sujetas con inversión del sujeto pasivo', 5, 183, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2024.40', 4, 32, '126', 'Exonerados del 390 - Volumen - No sujetas por localización acogidas a la ventanilla única', 5, 200, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2024.40', 4, 33, '127', 'Exonerados del 390 - Volumen - Sujetas y acogidas a la ventanilla única (OSS)', 5, 217, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2024.40', 4, 34, '128', 'Exonerados del 390 - Volumen - Operaciones intragrupo valoradas según los arts. 78 y 79 LIVA', 5, 234, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2024.40', 4, 35, '86', 'Exonerados del 390 - Volumen - Operaciones en régimen simplificado', 5, 251, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2024.40', 4, 36, '95', 'Exonerados del 390 - Volumen - Régimen especial de la agricultura, ganadería y pesca', 5, 268, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2024.40', 4, 37, '96', 'Exonerados del 390 - Volumen - Recargo de equivalencia', 5, 285, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2024.40', 4, 38, '97', 'Exonerados del 390 - Volumen - Régimen especial de bienes usados, objetos de arte y antigüedades', 5, 302, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2024.40', 4, 39, '98', 'Exonerados del 390 - Volumen - Operaciones en régimen especial de Agencias de Viajes', 5, 319, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2024.40', 4, 40, '79', 'Exonerados del 390 - Volumen - Inmuebles, operaciones financieras y oro de inversión no habituales', 5, 336, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2024.40', 4, 41, '99', 'Exonerados del 390 - Volumen - Entregas de bienes de inversión', 5, 353, 17, 1, 0, 1, '', '', 0, ''),
  ('303', '2024.40', 4, 42, '88', 'Exonerados del 390 - Volumen - Total volumen de operaciones', 5, 370, 17, 0, 0, 1, '', '', 2, 'RETURN Modelo:Casilla( 80 ) + Modelo:Casilla( 81 ) + Modelo:Casilla( 93 ) + Modelo:Casilla( 94 ) + Modelo:Casilla( 83 ) + Modelo:Casilla( 84 ) + Modelo:Casilla( 125 ) + Modelo:Casilla( 126 ) + Modelo:Casilla( 127 ) + Modelo:Casilla( 128 ) + Modelo:Casilla( 86 ) + Modelo:Casilla( 95 ) + Modelo:Casilla( 96 ) + Modelo:Casilla( 97 ) + Modelo:Casilla( 98 ) - Modelo:Casilla( 79 ) - Modelo:Casilla( 99 )'),
  ('303', '2024.40', 4, 43, '0', 'Reservado para la AEAT', 1, 387, 600, 0, 0, 0, '', '', 0, ''),
  ('303', '2024.40', 4, 44, '0', 'Indicador de fin de registro', 1, 987, 12, 0, 0, 0, '</T30304000>', '', 0, '');

-- Modelo 390, Impuesto sobre el Valor Añadido. Declaración-resumen anual.
-- Approved by Orden EHA/3111/2009, de 5 de noviembre, and its later
-- amendments. Record design: Agencia Tributaria, dr390e2022, version 1.03,
-- every page: 01 identification, 02 accrued VAT, 03 and 04 deductible VAT,
-- 05 simplified regime, 06 result, territories and volume of operations, 07
-- specific operations and pro rata, 08 differentiated sectors. The boxes the
-- books give are calculated as in the 303 over the whole year; [85], [95]
-- and [98] add up what the year's saved 303s declared ([78], the positive
-- [71], the negative [71] of the last period). A box the design repeats
-- ([658], [84], [659] on page 06) is numbered once and copied after; the
-- further lines of activities and pro rata, which the design labels with
-- the numbers of the first line, are boxes of their own to fill in.
INSERT INTO Modelos (Modelo, Version, Nombre, OrigenDatos, Inactivo, PreCalc, PostCalc, Exportable) VALUES
  ('390', '2022.00', 'IVA. Declaración resumen anual', 1, 0, '', '', 1);
INSERT INTO ModelosCampos (Modelo, Version, Pagina, Orden, Casilla, Nombre, Tipo, ImpOffset, ImpLong, Editable,
                           Obligatorio, Visible, ValorFijo, ValoresPosibles, CalcOrden, Calculo) VALUES
  ('390', '2022.00', 0, 1, '0', 'Inicio del identificador de modelo y página', 1, 1, 2, 0, 0, 0, '<T', '', 0, ''),
  ('390', '2022.00', 0, 2, '0', 'Modelo', 1, 3, 3, 0, 0, 0, '390', '', 0, ''),
  ('390', '2022.00', 0, 3, '0', 'Discriminante', 1, 6, 1, 0, 0, 0, '0', '', 0, ''),
  ('390', '2022.00', 0, 4, '0', 'Ejercicio', 2, 7, 4, 0, 0, 0, '', '', 0, 'RETURN Modelo:Ejercicio()'),
  ('390', '2022.00', 0, 5, '0', 'Periodo', 1, 11, 2, 0, 0, 0, '0A', '', 0, ''),
  ('390', '2022.00', 0, 6, '0', 'Fin del identificador de modelo', 1, 13, 5, 0, 0, 0, '0000>', '', 0, ''),
  ('390', '2022.00', 0, 7, '0', 'Inicio de datos auxiliares', 1, 18, 5, 0, 0, 0, '<AUX>', '', 0, ''),
  ('390', '2022.00', 0, 8, '0', 'Reservado para la AEAT', 1, 23, 70, 0, 0, 0, '', '', 0, ''),
  ('390', '2022.00', 0, 9, '0', 'Versión del programa', 1, 93, 4, 0, 0, 0, '0100', '', 0, ''),
  ('390', '2022.00', 0, 10, '0', 'Reservado para la AEAT', 1, 97, 4, 0, 0, 0, '', '', 0, ''),
  ('390', '2022.00', 0, 11, '0', 'NIF de la empresa de desarrollo', 1, 101, 9, 0, 0, 0, '', '', 0, ''),
  ('390', '2022.00', 0, 12, '0', 'Reservado para la AEAT', 1, 110, 213, 0, 0, 0, '', '', 0, ''),
  ('390', '2022.00', 0, 13, '0', 'Fin de datos auxiliares', 1, 323, 6, 0, 0, 0, '</AUX>', '', 0, ''),
  ('390', '2022.00', 0, 14, '0', 'Contenido del fichero. Zona de inclusión de resto de páginas', 0, 329, 0, 0, 0, 0, '', '', 0, ''),
  ('390', '2022.00', 0, 15, '0', 'Cierre del identificador de modelo', 1, 329, 18, 0, 0, 0, '', '', 0, 'RETURN "</T3900" + StrZero( Modelo:Ejercicio(), 4 ) + "0A0000>"'),
  ('390', '2022.00', 1, 1, '0', 'Inicio del identificador de modelo y página', 1, 1, 2, 0, 0, 0, '<T', '', 0, ''),
  ('390', '2022.00', 1, 2, '0', 'Modelo', 1, 3, 3, 0, 0, 0, '390', '', 0, ''),
  ('390', '2022.00', 1, 3, '0', 'Página', 1, 6, 5, 0, 0, 0, '01000', '', 0, ''),
  ('390', '2022.00', 1, 4, '0', 'Fin de identificador de modelo', 1, 11, 1, 0, 0, 0, '>', '', 0, ''),
  ('390', '2022.00', 1, 5, '0', 'Indicador de página complementaria', 1, 12, 1, 1, 0, 1, '', '· No
C Complementaria', 0, ''),
  ('390', '2022.00', 1, 6, '0', 'Reservado para la AEAT', 1, 13, 1, 0, 0, 0, '', '', 0, ''),
  ('390', '2022.00', 1, 7, '0', 'Sujeto pasivo - NIF', 1, 14, 9, 0, 1, 1, '', '', 0, 'RETURN Modelo:Nif()'),
  ('390', '2022.00', 1, 8, '0', 'Sujeto pasivo - Apellidos o Razón Social', 1, 23, 60, 0, 1, 1, '', '', 0, 'RETURN Modelo:RazonSocial()'),
  ('390', '2022.00', 1, 9, '0', 'Sujeto pasivo - Nombre', 1, 83, 20, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 1, 10, '0', 'Devengo - Ejercicio', 2, 103, 4, 0, 1, 1, '', '', 0, 'RETURN Modelo:Ejercicio()'),
  ('390', '2022.00', 1, 11, '0', 'Reservado para la AEAT', 1, 107, 2, 0, 0, 0, '', '', 0, ''),
  ('390', '2022.00', 1, 12, '0', 'Sujeto pasivo - Registro de devolución mensual', 1, 109, 1, 1, 0, 1, '', '0 No
1 Sí', 0, 'RETURN IIF( Modelo:RegDevIva() == "1", "1", "0" )'),
  ('390', '2022.00', 1, 13, '0', 'Sujeto pasivo - Régimen especial del grupo de entidades', 1, 110, 1, 1, 0, 1, '0', '0 No
1 Sí', 0, ''),
  ('390', '2022.00', 1, 14, '0', 'Sujeto pasivo - Número de grupo', 1, 111, 7, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 1, 15, '0', 'Sujeto pasivo - dominante?', 1, 118, 1, 1, 0, 1, '0', '0 No
1 Sí', 0, ''),
  ('390', '2022.00', 1, 16, '0', 'Sujeto pasivo - dependiente?', 1, 119, 1, 1, 0, 1, '0', '0 No
1 Sí', 0, ''),
  ('390', '2022.00', 1, 17, '0', 'Sujeto pasivo - Tipo régimen especial aplicable. Art 163 sexies.cinco. Si o No', 1, 120, 1, 1, 0, 1, '0', '0 En blanco
1 Sí
2 No', 0, ''),
  ('390', '2022.00', 1, 18, '0', 'Sujeto pasivo - NIF entidad dominante', 1, 121, 9, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 1, 19, '0', 'Sujeto pasivo - Concurso acreedores en este ejercicio', 1, 130, 1, 1, 0, 1, '0', '0 En blanco
1 Sí
2 No', 0, ''),
  ('390', '2022.00', 1, 20, '0', 'Sujeto pasivo - Régimen especial del criterio de caja', 1, 131, 1, 1, 0, 1, '', '0 En blanco
1 Sí
2 No', 0, 'RETURN Modelo:CriterioCaja()'),
  ('390', '2022.00', 1, 21, '0', 'Sujeto pasivo - Ha sido destinatario del régimen especial del criterio de caja', 1, 132, 1, 1, 0, 1, '', '0 En blanco
1 Sí
2 No', 0, 'RETURN Modelo:DestinatarioCriterioCaja()'),
  ('390', '2022.00', 1, 22, '0', 'Devengo - Sustitutiva?', 1, 133, 1, 1, 0, 1, '0', '0 No
1 Sí', 0, ''),
  ('390', '2022.00', 1, 23, '0', 'Devengo - Sustitutiva por rectificación de cuotas?', 1, 134, 1, 1, 0, 1, '0', '0 No
1 Sí', 0, ''),
  ('390', '2022.00', 1, 24, '0', 'Devengo - Nº justificante declaración anterior', 1, 135, 13, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 1, 25, '0', 'Datos estadísticos - A - Actividades - Principal', 1, 148, 40, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 1, 26, '0', 'Datos estadísticos - B - Código de actividad - Principal', 1, 188, 3, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 1, 27, '0', 'Datos estadísticos - C -Epígrafe I.A.E. - Principal', 1, 191, 4, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 1, 28, '0', 'Datos estadísticos - A - Actividades - Otras - 1ª', 1, 195, 40, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 1, 29, '0', 'Datos estadísticos - B - Código de actividad - Otras 1ª', 1, 235, 3, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 1, 30, '0', 'Datos estadísticos - C -Epígrafe I.A.E. - Otras 1º', 1, 238, 4, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 1, 31, '0', 'Datos estadísticos - A - Actividades - Otras - 2ª', 1, 242, 40, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 1, 32, '0', 'Datos estadísticos - B - Código de actividad - Otras 2ª', 1, 282, 3, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 1, 33, '0', 'Datos estadísticos - C -Epígrafe I.A.E. - Otras 2º', 1, 285, 4, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 1, 34, '0', 'Datos estadísticos - A - Actividades - Otras - 3ª', 1, 289, 40, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 1, 35, '0', 'Datos estadísticos - B - Código de actividad - Otras 3ª', 1, 329, 3, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 1, 36, '0', 'Datos estadísticos - C -Epígrafe I.A.E. - Otras 3º', 1, 332, 4, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 1, 37, '0', 'Datos estadísticos - A - Actividades - Otras - 4ª', 1, 336, 40, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 1, 38, '0', 'Datos estadísticos - B - Código de actividad - Otras 4ª', 1, 376, 3, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 1, 39, '0', 'Datos estadísticos - C -Epígrafe I.A.E. - Otras 4º', 1, 379, 4, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 1, 40, '0', 'Datos estadísticos - A - Actividades - Otras - 5ª', 1, 383, 40, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 1, 41, '0', 'Datos estadísticos - B - Código de actividad - Otras 5ª', 1, 423, 3, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 1, 42, '0', 'Datos estadísticos - C -Epígrafe I.A.E. - Otras 5º', 1, 426, 4, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 1, 43, '0', 'Datos estadísticos - D - Declaración anual operac. con terceras personas', 1, 430, 1, 1, 0, 1, '0', '0 No
1 Sí', 0, ''),
  ('390', '2022.00', 1, 44, '0', 'Datos estadísticos - Declaración conjunta - NIF', 1, 431, 9, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 1, 45, '0', 'Datos estadísticos - Declaración conjunta - Razón social', 1, 440, 37, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 1, 46, '0', 'Representante - Personas Físicas/Comunid. Bienes - Represent. - NIF', 1, 477, 9, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 1, 47, '0', 'Representante - Personas Físicas/Comunid. Bienes - Represent. - Apellidos y Nombre/Razón social', 1, 486, 80, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 1, 48, '0', 'Representante - Personas Físicas/Comunid. Bienes - Represent. - Calle/Pza./Avda', 1, 566, 2, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 1, 49, '0', 'Representante - Personas Físicas/Comunid. Bienes - Represent. - Nombre de la vía pública', 1, 568, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 1, 50, '0', 'Representante - Personas Físicas/Comunid. Bienes - Represent. - Número', 1, 585, 5, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 1, 51, '0', 'Representante - Personas Físicas/Comunid. Bienes - Represent. - Esc', 1, 590, 2, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 1, 52, '0', 'Representante - Personas Físicas/Comunid. Bienes - Represent. - Piso', 1, 592, 2, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 1, 53, '0', 'Representante - Personas Físicas/Comunid. Bienes - Represent. - Prta', 1, 594, 2, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 1, 54, '0', 'Representante - Personas Físicas/Comunid. Bienes - Represent. - Teléfono', 1, 596, 9, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 1, 55, '0', 'Representante - Personas Físicas/Comunid. Bienes - Represent. - Municipio', 1, 605, 20, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 1, 56, '0', 'Representante - Personas Físicas/Comunid. Bienes - Represent. - Provincia', 1, 625, 15, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 1, 57, '0', 'Representante - Personas Físicas/Comunid. Bienes - Represent. - Código Postal', 1, 640, 5, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 1, 58, '0', 'Representante - Personas Jurídicas - Represent. 1 - Nombre y Apellidos', 1, 645, 80, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 1, 59, '0', 'Representante - Personas Jurídicas - Represent. 1 - NIF', 1, 725, 9, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 1, 60, '0', 'Representante - Personas Jurídicas - Represent. 1 - Fecha Poder (DDMMAAAA)', 2, 734, 8, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 1, 61, '0', 'Representante - Personas Jurídicas - Represent. 1 - Notaría', 1, 742, 12, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 1, 62, '0', 'Representante - Personas Jurídicas - Represent. 2 - Nombre y Apellidos', 1, 754, 80, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 1, 63, '0', 'Representante - Personas Jurídicas - Represent. 2 - NIF', 1, 834, 9, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 1, 64, '0', 'Representante - Personas Jurídicas - Represent. 2 - Fecha Poder (DDMMAAAA)', 2, 843, 8, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 1, 65, '0', 'Representante - Personas Jurídicas - Represent. 2 - Notaría', 1, 851, 12, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 1, 66, '0', 'Representante - Personas Jurídicas - Represent. 3 - Nombre y Apellidos', 1, 863, 80, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 1, 67, '0', 'Representante - Personas Jurídicas - Represent. 3 - NIF', 1, 943, 9, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 1, 68, '0', 'Representante - Personas Jurídicas - Represent. 3 - Fecha Poder (DDMMAAAA)', 2, 952, 8, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 1, 69, '0', 'Representante - Personas Jurídicas - Represent. 3 - Notaría', 1, 960, 12, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 1, 70, '0', 'Reservado para la AEAT', 1, 972, 21, 0, 0, 0, '', '', 0, ''),
  ('390', '2022.00', 1, 71, '0', 'Reservado para la AEAT', 1, 993, 13, 0, 0, 0, '', '', 0, ''),
  ('390', '2022.00', 1, 72, '0', 'Reservado para la AEAT', 1, 1006, 20, 0, 0, 0, '', '', 0, ''),
  ('390', '2022.00', 1, 73, '0', 'Reservado para la AEAT', 1, 1026, 150, 0, 0, 0, '', '', 0, ''),
  ('390', '2022.00', 1, 74, '0', 'Indicador de fin de registro', 1, 1176, 12, 0, 0, 0, '</T39001000>', '', 0, ''),
  ('390', '2022.00', 2, 1, '0', 'Inicio del identificador de modelo y página', 1, 1, 2, 0, 0, 0, '<T', '', 0, ''),
  ('390', '2022.00', 2, 2, '0', 'Modelo', 1, 3, 3, 0, 0, 0, '390', '', 0, ''),
  ('390', '2022.00', 2, 3, '0', 'Página', 1, 6, 5, 0, 0, 0, '02000', '', 0, ''),
  ('390', '2022.00', 2, 4, '0', 'Fin de identificador de modelo', 1, 11, 1, 0, 0, 0, '>', '', 0, ''),
  ('390', '2022.00', 2, 5, '0', 'Indicador de página complementaria', 1, 12, 1, 1, 0, 1, '', '· No
C Complementaria', 0, ''),
  ('390', '2022.00', 2, 6, '700', 'Reg. ordin. - Tipo 0% - Base imponible', 5, 13, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepBase( 0, 0, .F. )'),
  ('390', '2022.00', 2, 7, '701', 'Reg. ordin. - Tipo 0% - Cuota', 5, 30, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepCuota( 0, 0, .F. )'),
  ('390', '2022.00', 2, 8, '1', 'Reg. ordin. - Tipo 4% - Base imponible', 5, 47, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepBase( 4, 0, .F. )'),
  ('390', '2022.00', 2, 9, '2', 'Reg. ordin. - Tipo 4% - Cuota', 5, 64, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepCuota( 4, 0, .F. )'),
  ('390', '2022.00', 2, 10, '702', 'Reg. ordin. - Tipo 5% - Base imponible', 5, 81, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepBase( 5, 0, .F. )'),
  ('390', '2022.00', 2, 11, '703', 'Reg. ordin. - Tipo 5% - Cuota', 5, 98, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepCuota( 5, 0, .F. )'),
  ('390', '2022.00', 2, 12, '3', 'Reg. ordin. - Tipo 10% - Base imponible', 5, 115, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepBase( 10, 0, .F. )'),
  ('390', '2022.00', 2, 13, '4', 'Reg. ordin. - Tipo 10% - Cuota', 5, 132, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepCuota( 10, 0, .F. )'),
  ('390', '2022.00', 2, 14, '5', 'Reg. ordin. - Tipo 21% - Base imponible', 5, 149, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepBase( 21, 0, .F. )'),
  ('390', '2022.00', 2, 15, '6', 'Reg. ordin. - Tipo 21% - Cuota', 5, 166, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepCuota( 21, 0, .F. )'),
  ('390', '2022.00', 2, 16, '704', 'Base imponible y cuota - operaciones intragrupo - Tipo 0% - Base imponible', 5, 183, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 2, 17, '705', 'Base imponible y cuota - operaciones intragrupo - Tipo 0% - Cuota', 5, 200, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 2, 18, '500', 'Base imponible y cuota - operaciones intragrupo - Tipo 4% - Base imponible', 5, 217, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 2, 19, '501', 'Base imponible y cuota - operaciones intragrupo - Tipo 4% - Cuota', 5, 234, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 2, 20, '706', 'Base imponible y cuota - operaciones intragrupo - Tipo 5% - Base imponible', 5, 251, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 2, 21, '707', 'Base imponible y cuota - operaciones intragrupo - Tipo 5% - Cuota', 5, 268, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 2, 22, '502', 'Base imponible y cuota - operaciones intragrupo - Tipo 10% - Base imponible', 5, 285, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 2, 23, '503', 'Base imponible y cuota - operaciones intragrupo - Tipo 10% - Cuota', 5, 302, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 2, 24, '504', 'Base imponible y cuota - operaciones intragrupo - Tipo 21% - Base imponible', 5, 319, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 2, 25, '505', 'Base imponible y cuota - operaciones intragrupo - Tipo 21% - Cuota', 5, 336, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 2, 26, '708', 'Base imponible y cuota - régimen especial criterio caja - Tipo 0% - Base imponible', 5, 353, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 2, 27, '709', 'Base imponible y cuota - régimen especial criterio caja - Tipo 0% - Cuota', 5, 370, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 2, 28, '643', 'Base imponible y cuota - régimen especial criterio caja - Tipo 4% - Base imponible', 5, 387, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 2, 29, '644', 'Base imponible y cuota - régimen especial criterio caja - Tipo 4% - Cuota', 5, 404, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 2, 30, '710', 'Base imponible y cuota - régimen especial criterio caja - Tipo 5% - Base imponible', 5, 421, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 2, 31, '711', 'Base imponible y cuota - régimen especial criterio caja - Tipo 5% - Cuota', 5, 438, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 2, 32, '645', 'Base imponible y cuota - régimen especial criterio caja - Tipo 10% - Base imponible', 5, 455, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 2, 33, '646', 'Base imponible y cuota - régimen especial criterio caja - Tipo 10% - Cuota', 5, 472, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 2, 34, '647', 'Base imponible y cuota - régimen especial criterio caja - Tipo 21% - Base imponible', 5, 489, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 2, 35, '648', 'Base imponible y cuota - régimen especial criterio caja - Tipo 21% - Cuota', 5, 506, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 2, 36, '712', 'Reg. espec. bienes usados - Tipo 0% - Base imponible', 5, 523, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 2, 37, '713', 'Reg. espec. bienes usados - Tipo 0% - Cuota', 5, 540, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 2, 38, '7', 'Reg. espec. bienes usados - Tipo 4% - Base imponible', 5, 557, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 2, 39, '8', 'Reg. espec. bienes usados - Tipo 4% - Cuota', 5, 574, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 2, 40, '714', 'Reg. espec. bienes usados - Tipo 5% - Base imponible', 5, 591, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 2, 41, '715', 'Reg. espec. bienes usados - Tipo 5% - Cuota', 5, 608, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 2, 42, '9', 'Reg. espec. bienes usados - Tipo 10% - Base imponible', 5, 625, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 2, 43, '10', 'Reg. espec. bienes usados - Tipo 10% - Cuota', 5, 642, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 2, 44, '11', 'Reg. espec. bienes usados - Tipo 21% - Base imponible', 5, 659, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 2, 45, '12', 'Reg. espec. bienes usados - Tipo 21% - Cuota', 5, 676, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 2, 46, '13', 'Reg. espec. agencias viajes - Tipo 21% - Base imponible', 5, 693, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 2, 47, '14', 'Reg. espec. agencias viajes - Tipo 21% - Cuota', 5, 710, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 2, 48, '716', 'Adquis. intracomunit. bienes - Tipo 0% - Base imponible', 5, 727, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 2, 49, '717', 'Adquis. intracomunit. bienes - Tipo 0% - Cuota', 5, 744, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 2, 50, '21', 'Adquis. intracomunit. bienes - Tipo 4% - Base imponible', 5, 761, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:GetFactData( "S", 4, 4, .F., .T., .T. )[ 1 ] + Modelo:GetFactData( "S", 4, 5, .F., .T., .T. )[ 1 ]'),
  ('390', '2022.00', 2, 51, '22', 'Adquis. intracomunit. bienes - Tipo 4% - Cuota', 5, 778, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:GetFactData( "S", 4, 4, .F., .T., .T. )[ 2 ] + Modelo:GetFactData( "S", 4, 5, .F., .T., .T. )[ 2 ]'),
  ('390', '2022.00', 2, 52, '718', 'Adquis. intracomunit. bienes - Tipo 5% - Base imponible', 5, 795, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:GetFactData( "S", 5, 4, .F., .T., .T. )[ 1 ] + Modelo:GetFactData( "S", 5, 5, .F., .T., .T. )[ 1 ]'),
  ('390', '2022.00', 2, 53, '719', 'Adquis. intracomunit. bienes - Tipo 5% - Cuota', 5, 812, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:GetFactData( "S", 5, 4, .F., .T., .T. )[ 2 ] + Modelo:GetFactData( "S", 5, 5, .F., .T., .T. )[ 2 ]'),
  ('390', '2022.00', 2, 54, '23', 'Adquis. intracomunit. bienes - Tipo 10% - Base imponible', 5, 829, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:GetFactData( "S", 10, 4, .F., .T., .T. )[ 1 ] + Modelo:GetFactData( "S", 10, 5, .F., .T., .T. )[ 1 ]'),
  ('390', '2022.00', 2, 55, '24', 'Adquis. intracomunit. bienes - Tipo 10% - Cuota', 5, 846, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:GetFactData( "S", 10, 4, .F., .T., .T. )[ 2 ] + Modelo:GetFactData( "S", 10, 5, .F., .T., .T. )[ 2 ]'),
  ('390', '2022.00', 2, 56, '25', 'Adquis. intracomunit. bienes - Tipo 21% - Base imponible', 5, 863, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:GetFactData( "S", 21, 4, .F., .T., .T. )[ 1 ] + Modelo:GetFactData( "S", 21, 5, .F., .T., .T. )[ 1 ]'),
  ('390', '2022.00', 2, 57, '26', 'Adquis. intracomunit. bienes - Tipo 21% - Cuota', 5, 880, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:GetFactData( "S", 21, 4, .F., .T., .T. )[ 2 ] + Modelo:GetFactData( "S", 21, 5, .F., .T., .T. )[ 2 ]'),
  ('390', '2022.00', 2, 58, '720', 'Adquis. intracomunit. servicios - Tipo 0% - Base Imponible', 5, 897, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 2, 59, '721', 'Adquis. intracomunit. servicios - Tipo 0% - Cuota', 5, 914, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 2, 60, '545', 'Adquis. intracomunit. servicios - Tipo 4% - Base Imponible', 5, 931, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 2, 61, '546', 'Adquis. intracomunit. servicios - Tipo 4% - Cuota', 5, 948, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 2, 62, '722', 'Adquis. intracomunit. servicios - Tipo 5% - Base Imponible', 5, 965, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 2, 63, '723', 'Adquis. intracomunit. servicios - Tipo 5% - Cuota', 5, 982, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 2, 64, '547', 'Adquis. intracomunit. servicios - Tipo 10% - Base Imponible', 5, 999, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 2, 65, '548', 'Adquis. intracomunit. servicios - Tipo 10% - Cuota', 5, 1016, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 2, 66, '551', 'Adquis. intracomunit. servicios - Tipo 21% - Base Imponible', 5, 1033, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 2, 67, '552', 'Adquis. intracomunit. servicios - Tipo 21% - Cuota', 5, 1050, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 2, 68, '27', 'IVA deveng. invers. sujeto pasivo - Base imponible', 5, 1067, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:AutoRepBase( 7 )'),
  ('390', '2022.00', 2, 69, '28', 'IVA deveng. invers. sujeto pasivo - Cuota', 5, 1084, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:AutoRepCuota( 7 )'),
  ('390', '2022.00', 2, 70, '29', 'Modificac. bases y cuotas - Base imponible', 5, 1101, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 2, 71, '30', 'Modificac. bases y cuotas - Cuota', 5, 1118, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 2, 72, '649', 'Modificac. bases y cuotas intragrupo - Base', 5, 1135, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 2, 73, '650', 'Modificac. bases y cuotas intragrupo - Cuota', 5, 1152, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 2, 74, '31', 'Modificac. bases/cuotas concurso acreedores - Base imponible', 5, 1169, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 2, 75, '32', 'Modificac. bases/cuotas concurso acreedores - Cuota', 5, 1186, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 2, 76, '33', 'Total bases y cuotas IVA - Base imponible', 5, 1203, 17, 0, 0, 1, '', '', 1, 'RETURN Modelo:Casilla( 700 ) + Modelo:Casilla( 1 ) + Modelo:Casilla( 702 ) + Modelo:Casilla( 3 ) + Modelo:Casilla( 5 ) + Modelo:Casilla( 704 ) + Modelo:Casilla( 500 ) + Modelo:Casilla( 706 ) + Modelo:Casilla( 502 ) + Modelo:Casilla( 504 ) + Modelo:Casilla( 708 ) + Modelo:Casilla( 643 ) + Modelo:Casilla( 710 ) + Modelo:Casilla( 645 ) + Modelo:Casilla( 647 ) + Modelo:Casilla( 712 ) + Modelo:Casilla( 7 ) + Modelo:Casilla( 714 ) + Modelo:Casilla( 9 ) + Modelo:Casilla( 11 ) + Modelo:Casilla( 13 ) + Modelo:Casilla( 716 ) + Modelo:Casilla( 21 ) + Modelo:Casilla( 718 ) + Modelo:Casilla( 23 ) + Modelo:Casilla( 25 ) + Modelo:Casilla( 720 ) + Modelo:Casilla( 545 ) + Modelo:Casilla( 722 ) + Modelo:Casilla( 547 ) + Modelo:Casilla( 551 ) + Modelo:Casilla( 27 ) + Modelo:Casilla( 29 ) + Modelo:Casilla( 649 ) + Modelo:Casilla( 31 )'),
  ('390', '2022.00', 2, 77, '34', 'Total bases y cuotas IVA - Cuota', 5, 1220, 17, 0, 0, 1, '', '', 1, 'RETURN Modelo:Casilla( 701 ) + Modelo:Casilla( 2 ) + Modelo:Casilla( 703 ) + Modelo:Casilla( 4 ) + Modelo:Casilla( 6 ) + Modelo:Casilla( 705 ) + Modelo:Casilla( 501 ) + Modelo:Casilla( 707 ) + Modelo:Casilla( 503 ) + Modelo:Casilla( 505 ) + Modelo:Casilla( 709 ) + Modelo:Casilla( 644 ) + Modelo:Casilla( 711 ) + Modelo:Casilla( 646 ) + Modelo:Casilla( 648 ) + Modelo:Casilla( 713 ) + Modelo:Casilla( 8 ) + Modelo:Casilla( 715 ) + Modelo:Casilla( 10 ) + Modelo:Casilla( 12 ) + Modelo:Casilla( 14 ) + Modelo:Casilla( 717 ) + Modelo:Casilla( 22 ) + Modelo:Casilla( 719 ) + Modelo:Casilla( 24 ) + Modelo:Casilla( 26 ) + Modelo:Casilla( 721 ) + Modelo:Casilla( 546 ) + Modelo:Casilla( 723 ) + Modelo:Casilla( 548 ) + Modelo:Casilla( 552 ) + Modelo:Casilla( 28 ) + Modelo:Casilla( 30 ) + Modelo:Casilla( 650 ) + Modelo:Casilla( 32 )'),
  ('390', '2022.00', 2, 78, '35', 'Recargo de equivalencia - Tipo 0,5% - Base imponible', 5, 1237, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepBase( 0.5, 0, .T. )'),
  ('390', '2022.00', 2, 79, '36', 'Recargo de equivalencia - Tipo 0,5% - Cuota', 5, 1254, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepCuota( 0.5, 0, .T. )'),
  ('390', '2022.00', 2, 80, '599', 'Recargo de equivalencia - Tipo 1,4% - Base imponible', 5, 1271, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepBase( 1.4, 0, .T. )'),
  ('390', '2022.00', 2, 81, '600', 'Recargo de equivalencia - Tipo 1,4% - Cuota', 5, 1288, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepCuota( 1.4, 0, .T. )'),
  ('390', '2022.00', 2, 82, '601', 'Recargo de equivalencia - Tipo 5,2% - Base imponible', 5, 1305, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepBase( 5.2, 0, .T. )'),
  ('390', '2022.00', 2, 83, '602', 'Recargo de equivalencia - Tipo 5,2% - Cuota', 5, 1322, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepCuota( 5.2, 0, .T. )'),
  ('390', '2022.00', 2, 84, '41', 'Recargo de equivalencia - Tipo 1,75% - Base imponible', 5, 1339, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepBase( 1.75, 0, .T. )'),
  ('390', '2022.00', 2, 85, '42', 'Recargo de equivalencia - Tipo 1,75% - Cuota', 5, 1356, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepCuota( 1.75, 0, .T. )'),
  ('390', '2022.00', 2, 86, '43', 'Modific. recargo equivalencia - Base imponible', 5, 1373, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 2, 87, '44', 'Modific. recargo equivalencia - Cuota', 5, 1390, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 2, 88, '45', 'Modific. recargo equiv. Concurso acreedores - Base imponible', 5, 1407, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 2, 89, '46', 'Modific. recargo equiv. Concurso acreedores - Cuota', 5, 1424, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 2, 90, '47', 'Total cuotas IVA y recargo equivalencia', 5, 1441, 17, 0, 0, 1, '', '', 2, 'RETURN Modelo:Casilla( 34 ) + Modelo:Casilla( 36 ) + Modelo:Casilla( 600 ) + Modelo:Casilla( 602 ) + Modelo:Casilla( 42 ) + Modelo:Casilla( 44 ) + Modelo:Casilla( 46 )'),
  ('390', '2022.00', 2, 91, '0', 'Reservado para la AEAT', 1, 1458, 150, 0, 0, 0, '', '', 0, ''),
  ('390', '2022.00', 2, 92, '0', 'Indicador de fin de registro', 1, 1608, 12, 0, 0, 0, '</T39002000>', '', 0, ''),
  ('390', '2022.00', 3, 1, '0', 'Inicio del identificador de modelo y página', 1, 1, 2, 0, 0, 0, '<T', '', 0, ''),
  ('390', '2022.00', 3, 2, '0', 'Modelo', 1, 3, 3, 0, 0, 0, '390', '', 0, ''),
  ('390', '2022.00', 3, 3, '0', 'Página', 1, 6, 5, 0, 0, 0, '03000', '', 0, ''),
  ('390', '2022.00', 3, 4, '0', 'Fin de identificador de modelo', 1, 11, 1, 0, 0, 0, '>', '', 0, ''),
  ('390', '2022.00', 3, 5, '0', 'Indicador de página complementaria', 1, 12, 1, 1, 0, 1, '', '· No
C Complementaria', 0, ''),
  ('390', '2022.00', 3, 6, '190', 'Oper. inter. corrientes bienes y servic. - Tipo 4% - Base imponible', 5, 13, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedBase( 4, 0, .F. ) + Modelo:SopDedBase( 4, 7, .F. )'),
  ('390', '2022.00', 3, 7, '191', 'Oper. inter. corrientes bienes y servic. - Tipo 4% - Cuota', 5, 30, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedCuota( 4, 0, .F. ) + Modelo:SopDedCuota( 4, 7, .F. )'),
  ('390', '2022.00', 3, 8, '724', 'Oper. inter. corrientes bienes y servic. - Tipo 5% - Base imponible', 5, 47, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedBase( 5, 0, .F. ) + Modelo:SopDedBase( 5, 7, .F. )'),
  ('390', '2022.00', 3, 9, '725', 'Oper. inter. corrientes bienes y servic. - Tipo 5% - Cuota', 5, 64, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedCuota( 5, 0, .F. ) + Modelo:SopDedCuota( 5, 7, .F. )'),
  ('390', '2022.00', 3, 10, '603', 'Oper. inter. corrientes bienes y servic. - Tipo 10% - Base imponible', 5, 81, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedBase( 10, 0, .F. ) + Modelo:SopDedBase( 10, 7, .F. )'),
  ('390', '2022.00', 3, 11, '604', 'Oper. inter. corrientes bienes y servic. - Tipo 10% - Cuota', 5, 98, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedCuota( 10, 0, .F. ) + Modelo:SopDedCuota( 10, 7, .F. )'),
  ('390', '2022.00', 3, 12, '605', 'Oper. inter. corrientes bienes y servic. - Tipo 21% - Base imponible', 5, 115, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedBase( 21, 0, .F. ) + Modelo:SopDedBase( 21, 7, .F. )'),
  ('390', '2022.00', 3, 13, '606', 'Oper. inter. corrientes bienes y servic. - Tipo 21% - Cuota', 5, 132, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedCuota( 21, 0, .F. ) + Modelo:SopDedCuota( 21, 7, .F. )'),
  ('390', '2022.00', 3, 14, '48', 'Total oper. inter. corrientes bienes y servic. - Base imponible', 5, 149, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedBase( 0, 0, .F. ) + Modelo:SopDedBase( 0, 7, .F. )'),
  ('390', '2022.00', 3, 15, '49', 'Total oper. inter. corrientes bienes y servic. - Cuota', 5, 166, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedCuota( 0, 0, .F. ) + Modelo:SopDedCuota( 0, 7, .F. )'),
  ('390', '2022.00', 3, 16, '506', 'Oper. intragrupo corrientes - Tipo 4% - Base imponible', 5, 183, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 3, 17, '507', 'Oper. intragrupo corrientes - Tipo 4% - Cuota', 5, 200, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 3, 18, '726', 'Oper. intragrupo corrientes - Tipo 5% - Base imponible', 5, 217, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 3, 19, '727', 'Oper. intragrupo corrientes - Tipo 5% - Cuota', 5, 234, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 3, 20, '607', 'Oper. intragrupo corrientes - Tipo 10% - Base imponible', 5, 251, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 3, 21, '608', 'Oper. intragrupo corrientes - Tipo 10% - Cuota', 5, 268, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 3, 22, '609', 'Oper. intragrupo corrientes - Tipo 21% - Base imponible', 5, 285, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 3, 23, '610', 'Oper. intragrupo corrientes - Tipo 21% - Cuota', 5, 302, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 3, 24, '512', 'Total oper. intragrupo corrientes - Base imponible', 5, 319, 17, 0, 0, 1, '', '', 1, 'RETURN Modelo:Casilla( 506 ) + Modelo:Casilla( 726 ) + Modelo:Casilla( 607 ) + Modelo:Casilla( 609 )'),
  ('390', '2022.00', 3, 25, '513', 'Total oper. intragrupo corrientes - Cuota', 5, 336, 17, 0, 0, 1, '', '', 1, 'RETURN Modelo:Casilla( 507 ) + Modelo:Casilla( 727 ) + Modelo:Casilla( 608 ) + Modelo:Casilla( 610 )'),
  ('390', '2022.00', 3, 26, '196', 'Oper. inter. bienes de inversion - Tipo 4% - Base imponible', 5, 353, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedBase( 4, 1, .F. )'),
  ('390', '2022.00', 3, 27, '197', 'Oper. inter. bienes de inversion - Tipo 4% - Cuota', 5, 370, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedCuota( 4, 1, .F. )'),
  ('390', '2022.00', 3, 28, '728', 'Oper. inter. bienes de inversion - Tipo 5% - Base imponible', 5, 387, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedBase( 5, 1, .F. )'),
  ('390', '2022.00', 3, 29, '729', 'Oper. inter. bienes de inversion - Tipo 5% - Cuota', 5, 404, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedCuota( 5, 1, .F. )'),
  ('390', '2022.00', 3, 30, '611', 'Oper. inter. bienes de inversion - Tipo 10% - Base imponible', 5, 421, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedBase( 10, 1, .F. )'),
  ('390', '2022.00', 3, 31, '612', 'Oper. inter. bienes de inversion - Tipo 10% - Cuota', 5, 438, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedCuota( 10, 1, .F. )'),
  ('390', '2022.00', 3, 32, '613', 'Oper. inter. bienes de inversion - Tipo 21% - Base imponible', 5, 455, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedBase( 21, 1, .F. )'),
  ('390', '2022.00', 3, 33, '614', 'Oper. inter. bienes de inversion - Tipo 21% - Cuota', 5, 472, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedCuota( 21, 1, .F. )'),
  ('390', '2022.00', 3, 34, '50', 'Total oper. inter. bienes de inversion - Base imponible', 5, 489, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedBase( 0, 1, .F. )'),
  ('390', '2022.00', 3, 35, '51', 'Total oper. inter. bienes de inversion - Cuota', 5, 506, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedCuota( 0, 1, .F. )'),
  ('390', '2022.00', 3, 36, '514', 'Oper. intra. bienes de inversion - Tipo 4% - Base imponible', 5, 523, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 3, 37, '515', 'Oper. intra. bienes de inversion - Tipo 4% - Cuota', 5, 540, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 3, 38, '730', 'Oper. intra. bienes de inversion - Tipo 5% - Base imponible', 5, 557, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 3, 39, '731', 'Oper. intra. bienes de inversion - Tipo 5% - Cuota', 5, 574, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 3, 40, '615', 'Oper. intra. bienes de inversion - Tipo 10% - Base imponible', 5, 591, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 3, 41, '616', 'Oper. intra. bienes de inversion - Tipo 10% - Cuota', 5, 608, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 3, 42, '617', 'Oper. intra. bienes de inversion - Tipo 21% - Base imponible', 5, 625, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 3, 43, '618', 'Oper. intra. bienes de inversion - Tipo 21% - Cuota', 5, 642, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 3, 44, '520', 'Total oper. intra. bienes de inversion - Base imponible', 5, 659, 17, 0, 0, 1, '', '', 1, 'RETURN Modelo:Casilla( 514 ) + Modelo:Casilla( 730 ) + Modelo:Casilla( 615 ) + Modelo:Casilla( 617 )'),
  ('390', '2022.00', 3, 45, '521', 'Total oper. intra. bienes de inversion - Cuota', 5, 676, 17, 0, 0, 1, '', '', 1, 'RETURN Modelo:Casilla( 515 ) + Modelo:Casilla( 731 ) + Modelo:Casilla( 616 ) + Modelo:Casilla( 618 )'),
  ('390', '2022.00', 3, 46, '202', 'Import. bienes corrientes - Tipo 4% - Base imponible', 5, 693, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedBase( 4, 2, .F. )'),
  ('390', '2022.00', 3, 47, '203', 'Import. bienes corrientes - Tipo 4% - Cuota', 5, 710, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedCuota( 4, 2, .F. )'),
  ('390', '2022.00', 3, 48, '732', 'Import. bienes corrientes - Tipo 5% - Base imponible', 5, 727, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedBase( 5, 2, .F. )'),
  ('390', '2022.00', 3, 49, '733', 'Import. bienes corrientes - Tipo 5% - Cuota', 5, 744, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedCuota( 5, 2, .F. )'),
  ('390', '2022.00', 3, 50, '619', 'Import. bienes corrientes - Tipo 10% - Base imponible', 5, 761, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedBase( 10, 2, .F. )'),
  ('390', '2022.00', 3, 51, '620', 'Import. bienes corrientes - Tipo 10% - Cuota', 5, 778, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedCuota( 10, 2, .F. )'),
  ('390', '2022.00', 3, 52, '621', 'Import. bienes corrientes - Tipo 21% - Base imponible', 5, 795, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedBase( 21, 2, .F. )'),
  ('390', '2022.00', 3, 53, '622', 'Import. bienes corrientes - Tipo 21% - Cuota', 5, 812, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedCuota( 21, 2, .F. )'),
  ('390', '2022.00', 3, 54, '52', 'Total import. bienes corrientes - Base imponible', 5, 829, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedBase( 0, 2, .F. )'),
  ('390', '2022.00', 3, 55, '53', 'Total import. bienes corrientes - Cuota', 5, 846, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedCuota( 0, 2, .F. )'),
  ('390', '2022.00', 3, 56, '208', 'Importacion bienes inversion - Tipo 4% - Base imponible', 5, 863, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedBase( 4, 3, .F. )'),
  ('390', '2022.00', 3, 57, '209', 'Importacion bienes inversion - Tipo 4% - Cuota', 5, 880, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedCuota( 4, 3, .F. )'),
  ('390', '2022.00', 3, 58, '734', 'Importacion bienes inversion - Tipo 5% - Base imponible', 5, 897, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedBase( 5, 3, .F. )'),
  ('390', '2022.00', 3, 59, '735', 'Importacion bienes inversion - Tipo 5% - Cuota', 5, 914, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedCuota( 5, 3, .F. )'),
  ('390', '2022.00', 3, 60, '623', 'Importacion bienes inversion - Tipo 10% - Base imponible', 5, 931, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedBase( 10, 3, .F. )'),
  ('390', '2022.00', 3, 61, '624', 'Importacion bienes inversion - Tipo 10% - Cuota', 5, 948, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedCuota( 10, 3, .F. )'),
  ('390', '2022.00', 3, 62, '625', 'Importacion bienes inversion - Tipo 21% - Base imponible', 5, 965, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedBase( 21, 3, .F. )'),
  ('390', '2022.00', 3, 63, '626', 'Importacion bienes inversion - Tipo 21% - Cuota', 5, 982, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedCuota( 21, 3, .F. )'),
  ('390', '2022.00', 3, 64, '54', 'Total importacion bienes inversion - Base imponible', 5, 999, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedBase( 0, 3, .F. )'),
  ('390', '2022.00', 3, 65, '55', 'Total importacion bienes inversion - Cuota', 5, 1016, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedCuota( 0, 3, .F. )'),
  ('390', '2022.00', 3, 66, '214', 'Adqui. intra. bienes corrientes - Tipo 4% - Base imponible', 5, 1033, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedBase( 4, 4, .F. )'),
  ('390', '2022.00', 3, 67, '215', 'Adqui. intra. bienes corrientes - Tipo 4% - Cuota', 5, 1050, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedCuota( 4, 4, .F. )'),
  ('390', '2022.00', 3, 68, '736', 'Adqui. intra. bienes corrientes - Tipo 5% - Base imponible', 5, 1067, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedBase( 5, 4, .F. )'),
  ('390', '2022.00', 3, 69, '737', 'Adqui. intra. bienes corrientes - Tipo 5% - Cuota', 5, 1084, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedCuota( 5, 4, .F. )'),
  ('390', '2022.00', 3, 70, '627', 'Adqui. intra. bienes corrientes - Tipo 10% - Base imponible', 5, 1101, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedBase( 10, 4, .F. )'),
  ('390', '2022.00', 3, 71, '628', 'Adqui. intra. bienes corrientes - Tipo 10% - Cuota', 5, 1118, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedCuota( 10, 4, .F. )'),
  ('390', '2022.00', 3, 72, '629', 'Adqui. intra. bienes corrientes - Tipo 21% - Base imponible', 5, 1135, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedBase( 21, 4, .F. )'),
  ('390', '2022.00', 3, 73, '630', 'Adqui. intra. bienes corrientes - Tipo 21% - Cuota', 5, 1152, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedCuota( 21, 4, .F. )'),
  ('390', '2022.00', 3, 74, '56', 'Total adqui. intra. bienes corrientes - Base imponible', 5, 1169, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedBase( 0, 4, .F. )'),
  ('390', '2022.00', 3, 75, '57', 'Total adqui. intra. bienes corrientes - Cuota', 5, 1186, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedCuota( 0, 4, .F. )'),
  ('390', '2022.00', 3, 76, '220', 'Adqui. intra. bienes inversion - Tipo 4% - Base imponible', 5, 1203, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedBase( 4, 5, .F. )'),
  ('390', '2022.00', 3, 77, '221', 'Adqui. intra. bienes inversion - Tipo 4% - Cuota', 5, 1220, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedCuota( 4, 5, .F. )'),
  ('390', '2022.00', 3, 78, '738', 'Adqui. intra. bienes inversion - Tipo 5% - Base imponible', 5, 1237, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedBase( 5, 5, .F. )'),
  ('390', '2022.00', 3, 79, '739', 'Adqui. intra. bienes inversion - Tipo 5% - Cuota', 5, 1254, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedCuota( 5, 5, .F. )'),
  ('390', '2022.00', 3, 80, '631', 'Adqui. intra. bienes inversion - Tipo 10% - Base imponible', 5, 1271, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedBase( 10, 5, .F. )'),
  ('390', '2022.00', 3, 81, '632', 'Adqui. intra. bienes inversion - Tipo 10% - Cuota', 5, 1288, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedCuota( 10, 5, .F. )'),
  ('390', '2022.00', 3, 82, '633', 'Adqui. intra. bienes inversion - Tipo 21% - Base imponible', 5, 1305, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedBase( 21, 5, .F. )'),
  ('390', '2022.00', 3, 83, '634', 'Adqui. intra. bienes inversion - Tipo 21% - Cuota', 5, 1322, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedCuota( 21, 5, .F. )'),
  ('390', '2022.00', 3, 84, '58', 'Total adqui. intra. bienes inversion - Base imponible', 5, 1339, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedBase( 0, 5, .F. )'),
  ('390', '2022.00', 3, 85, '59', 'Total adqui. intra. bienes inversion - Cuota', 5, 1356, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedCuota( 0, 5, .F. )'),
  ('390', '2022.00', 3, 86, '587', 'Adqui. intra. servicios - Tipo 4% - Base imponible', 5, 1373, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 3, 87, '588', 'Adqui. intra. servicios - Tipo 4% - Cuota', 5, 1390, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 3, 88, '740', 'Adqui. intra. servicios - Tipo 5% - Base imponible', 5, 1407, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 3, 89, '741', 'Adqui. intra. servicios - Tipo 5% - Cuota', 5, 1424, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 3, 90, '635', 'Adqui. intra. servicios - Tipo 10% - Base imponible', 5, 1441, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 3, 91, '636', 'Adqui. intra. servicios - Tipo 10% - Cuota', 5, 1458, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 3, 92, '637', 'Adqui. intra. servicios - Tipo 21% - Base imponible', 5, 1475, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 3, 93, '638', 'Adqui. intra. servicios - Tipo 21% - Cuota', 5, 1492, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 3, 94, '597', 'Total adqui. intra. servicios - Base imponible', 5, 1509, 17, 0, 0, 1, '', '', 1, 'RETURN Modelo:Casilla( 587 ) + Modelo:Casilla( 740 ) + Modelo:Casilla( 635 ) + Modelo:Casilla( 637 )'),
  ('390', '2022.00', 3, 95, '598', 'Total adqui. intra. servicios - Cuota', 5, 1526, 17, 0, 0, 1, '', '', 1, 'RETURN Modelo:Casilla( 588 ) + Modelo:Casilla( 741 ) + Modelo:Casilla( 636 ) + Modelo:Casilla( 638 )'),
  ('390', '2022.00', 3, 96, '0', 'Reservado para la AEAT', 1, 1543, 150, 0, 0, 0, '', '', 0, ''),
  ('390', '2022.00', 3, 97, '0', 'Indicador de fin de registro', 1, 1693, 12, 0, 0, 0, '</T39003000>', '', 0, ''),
  ('390', '2022.00', 4, 1, '0', 'Inicio del identificador de modelo y página', 1, 1, 2, 0, 0, 0, '<T', '', 0, ''),
  ('390', '2022.00', 4, 2, '0', 'Modelo', 1, 3, 3, 0, 0, 0, '390', '', 0, ''),
  ('390', '2022.00', 4, 3, '0', 'Página', 1, 6, 5, 0, 0, 0, '04000', '', 0, ''),
  ('390', '2022.00', 4, 4, '0', 'Fin de identificador de modelo', 1, 11, 1, 0, 0, 0, '>', '', 0, ''),
  ('390', '2022.00', 4, 5, '0', 'Indicador de página complementaria', 1, 12, 1, 1, 0, 1, '', '· No
C Complementaria', 0, ''),
  ('390', '2022.00', 4, 6, '60', 'Compensac. rég. especial agric./ganad./pesca - Base impon', 5, 13, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedBase( 0, 6, .F. )'),
  ('390', '2022.00', 4, 7, '61', 'Compensac. rég. especial agric./ganad./pesca - Cuota deduc', 5, 30, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedCuota( 0, 6, .F. )'),
  ('390', '2022.00', 4, 8, '660', 'Base impon', 5, 47, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 4, 9, '661', 'Cuota deduc', 5, 64, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 4, 10, '639', 'Rectificación de deducciones - Base imponible', 5, 81, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedBase( 0, 8, .F. )'),
  ('390', '2022.00', 4, 11, '62', 'Rectificación de deducciones - Cuota', 5, 98, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopDedCuota( 0, 8, .F. )'),
  ('390', '2022.00', 4, 12, '651', 'Rectificación de deducciones intragrupo - Base impon', 5, 115, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 4, 13, '652', 'Rectificación de deducciones intragrupo - Cuota', 5, 132, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 4, 14, '63', 'Regularización de inversiones', 5, 149, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 4, 15, '522', 'Regularización por aplicación porcentaje definitivo de prorrata', 5, 166, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 4, 16, '64', 'Suma de deducciones', 5, 183, 17, 0, 0, 1, '', '', 2, 'RETURN Modelo:Casilla( 49 ) + Modelo:Casilla( 513 ) + Modelo:Casilla( 51 ) + Modelo:Casilla( 521 ) + Modelo:Casilla( 53 ) + Modelo:Casilla( 55 ) + Modelo:Casilla( 57 ) + Modelo:Casilla( 59 ) + Modelo:Casilla( 598 ) + Modelo:Casilla( 61 ) + Modelo:Casilla( 661 ) + Modelo:Casilla( 62 ) + Modelo:Casilla( 652 ) + Modelo:Casilla( 63 ) + Modelo:Casilla( 522 )'),
  ('390', '2022.00', 4, 17, '65', 'Resultado régimen general', 5, 200, 17, 0, 0, 1, '', '', 3, 'RETURN Modelo:Casilla( 47 ) - Modelo:Casilla( 64 )'),
  ('390', '2022.00', 4, 18, '0', 'Reservado para la AEAT', 1, 217, 150, 0, 0, 0, '', '', 0, ''),
  ('390', '2022.00', 4, 19, '0', 'Indicador de fin de registro', 1, 367, 12, 0, 0, 0, '</T39004000>', '', 0, ''),
  ('390', '2022.00', 5, 1, '0', 'Inicio del identificador de modelo y página', 1, 1, 2, 0, 0, 0, '<T', '', 0, ''),
  ('390', '2022.00', 5, 2, '0', 'Modelo', 1, 3, 3, 0, 0, 0, '390', '', 0, ''),
  ('390', '2022.00', 5, 3, '0', 'Página', 1, 6, 5, 0, 0, 0, '05000', '', 0, ''),
  ('390', '2022.00', 5, 4, '0', 'Fin de identificador de modelo', 1, 11, 1, 0, 0, 0, '>', '', 0, ''),
  ('390', '2022.00', 5, 5, '0', 'Indicador de página complementaria', 1, 12, 1, 1, 0, 1, '', '· No
C Complementaria', 0, ''),
  ('390', '2022.00', 5, 6, '66', 'Operaciones Reg. Simplificado - Actividad 1 - Epígrafe I.A.E', 1, 13, 4, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 7, '0', 'Operaciones Reg. Simplificado - Actividad 1 - A - Nº unidades Módulo 1', 4, 17, 10, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 8, '0', 'Operaciones Reg. Simplificado - Actividad 1 - B - Importe Módulo 1', 5, 27, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 9, '0', 'Operaciones Reg. Simplificado - Actividad 1 - A - Nº unidades Módulo 2', 4, 44, 10, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 10, '0', 'Operaciones Reg. Simplificado - Actividad 1 - B - Importe Módulo 2', 5, 54, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 11, '0', 'Operaciones Reg. Simplificado - Actividad 1 - A - Nº unidades Módulo 3', 4, 71, 10, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 12, '0', 'Operaciones Reg. Simplificado - Actividad 1 - B - Importe Módulo 3', 5, 81, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 13, '0', 'Operaciones Reg. Simplificado - Actividad 1 - A - Nº unidades Módulo 4', 4, 98, 10, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 14, '0', 'Operaciones Reg. Simplificado - Actividad 1 - B - Importe Módulo 4', 5, 108, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 15, '0', 'Operaciones Reg. Simplificado - Actividad 1 - A - Nº unidades Módulo 5', 4, 125, 10, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 16, '0', 'Operaciones Reg. Simplificado - Actividad 1 - B - Importe Módulo 5', 5, 135, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 17, '0', 'Operaciones Reg. Simplificado - Actividad 1 - A - Nº unidades Módulo 6', 4, 152, 10, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 18, '0', 'Operaciones Reg. Simplificado - Actividad 1 - B - Importe Módulo 6', 5, 162, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 19, '0', 'Operaciones Reg. Simplificado - Actividad 1 - A - Nº unidades Módulo 7', 4, 179, 10, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 20, '0', 'Operaciones Reg. Simplificado - Actividad 1 - B - Importe Módulo 7', 5, 189, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 21, '0', 'Operaciones Reg. Simplificado - Actividad 1 - C- Cuota devengada operaciones corrientes', 5, 206, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 22, '0', 'Operaciones Reg. Simplificado - Actividad 1 - Lorca', 5, 223, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 23, '0', 'Operaciones Reg. Simplificado - Actividad 1 - D- Cuota soportadas operaciones corrientes', 5, 240, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 24, '0', 'Operaciones Reg. Simplificado - Actividad 1 - E - Índice corrector', 4, 257, 3, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 25, '0', 'Operaciones Reg. Simplificado - Actividad 1 - F - Resultado', 5, 260, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 26, '0', 'Operaciones Reg. Simplificado - Actividad 1 - G - % Cuota mínima', 3, 277, 5, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 27, '0', 'Operaciones Reg. Simplificado - Actividad 1 - H - Devolución cuotas soportadas otros países', 5, 282, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 28, '0', 'Operaciones Reg. Simplificado - Actividad 1 - I - Cuota mínima', 5, 299, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 29, '0', 'Operaciones Reg. Simplificado - Actividad 1 - Cuota derivada régimen simplificado', 5, 316, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 30, '0', 'Operaciones Reg. Simplificado - Actividad 2 - Epígrafe I.A.E [66]', 1, 333, 4, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 31, '0', 'Operaciones Reg. Simplificado - Actividad 2 - A - Nº unidades Módulo 1', 4, 337, 10, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 32, '0', 'Operaciones Reg. Simplificado - Actividad 2 - B - Importe Módulo 1', 5, 347, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 33, '0', 'Operaciones Reg. Simplificado - Actividad 2 - A - Nº unidades Módulo 2', 4, 364, 10, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 34, '0', 'Operaciones Reg. Simplificado - Actividad 2 - B - Importe Módulo 2', 5, 374, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 35, '0', 'Operaciones Reg. Simplificado - Actividad 2 - A - Nº unidades Módulo 3', 4, 391, 10, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 36, '0', 'Operaciones Reg. Simplificado - Actividad 2 - B - Importe Módulo 3', 5, 401, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 37, '0', 'Operaciones Reg. Simplificado - Actividad 2 - A - Nº unidades Módulo 4', 4, 418, 10, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 38, '0', 'Operaciones Reg. Simplificado - Actividad 2 - B - Importe Módulo 4', 5, 428, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 39, '0', 'Operaciones Reg. Simplificado - Actividad 2 - A - Nº unidades Módulo 5', 4, 445, 10, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 40, '0', 'Operaciones Reg. Simplificado - Actividad 2 - B - Importe Módulo 5', 5, 455, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 41, '0', 'Operaciones Reg. Simplificado - Actividad 2 - A - Nº unidades Módulo 6', 4, 472, 10, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 42, '0', 'Operaciones Reg. Simplificado - Actividad 2 - B - Importe Módulo 6', 5, 482, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 43, '0', 'Operaciones Reg. Simplificado - Actividad 2 - A - Nº unidades Módulo 7', 4, 499, 10, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 44, '0', 'Operaciones Reg. Simplificado - Actividad 2 - B - Importe Módulo 7', 5, 509, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 45, '0', 'Operaciones Reg. Simplificado - Actividad 2 - C- Cuota devengada operaciones corrientes', 5, 526, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 46, '0', 'Operaciones Reg. Simplificado - Actividad 2 - Lorca', 5, 543, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 47, '0', 'Operaciones Reg. Simplificado - Actividad 2 - D- Cuota soportadas operaciones corrientes', 5, 560, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 48, '0', 'Operaciones Reg. Simplificado - Actividad 2 - E - Índice corrector', 4, 577, 3, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 49, '0', 'Operaciones Reg. Simplificado - Actividad 2 - F - Resultado', 5, 580, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 50, '0', 'Operaciones Reg. Simplificado - Actividad 2 - G - % Cuota mínima', 3, 597, 5, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 51, '0', 'Operaciones Reg. Simplificado - Actividad 2 - H - Devolución cuotas soportadas otros países', 5, 602, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 52, '0', 'Operaciones Reg. Simplificado - Actividad 2 - I - Cuota mínima', 5, 619, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 53, '0', 'Operaciones Reg. Simplificado - Actividad 2 - Cuota derivada régimen simplificado', 5, 636, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 54, '0', 'Operaciones Reg. Simplificado - Act. Agrícolas y Ganaderas - Actividad 1 - Código', 2, 653, 2, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 55, '0', 'Operaciones Reg. Simplificado - Act. Agrícolas y Ganaderas - Actividad 1 - Volumen ingresos', 5, 655, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 56, '0', 'Operaciones Reg. Simplificado - Act. Agrícolas y Ganaderas - Actividad 1 - Indice cuota', 7, 672, 6, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 57, '0', 'Operaciones Reg. Simplificado - Act. Agrícolas y Ganaderas - Actividad 1 - Cuota devengada', 5, 678, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 58, '0', 'Operaciones Reg. Simplificado - Act. Agrícolas y Ganaderas - Actividad 1 - Cuota soportada', 5, 695, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 59, '0', 'Act. Agrícolas y Ganaderas - Actividad 1 - Cuota derivada Régimen Simplificado', 5, 712, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 60, '0', 'Operaciones Reg. Simplificado - Act. Agrícolas y Ganaderas - Actividad 2 - Código', 2, 729, 2, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 61, '0', 'Operaciones Reg. Simplificado - Act. Agrícolas y Ganaderas - Actividad 2 - Volumen ingresos', 5, 731, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 62, '0', 'Operaciones Reg. Simplificado - Act. Agrícolas y Ganaderas - Actividad 2 - Indice cuota', 7, 748, 6, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 63, '0', 'Operaciones Reg. Simplificado - Act. Agrícolas y Ganaderas - Actividad 2 - Cuota devengada', 5, 754, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 64, '0', 'Operaciones Reg. Simplificado - Act. Agrícolas y Ganaderas - Actividad 2 - Cuota soportada', 5, 771, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 65, '0', 'Act. Agrícolas y Ganaderas - Actividad 2 - Cuota derivada Régimen Simplificado', 5, 788, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 66, '0', 'Operaciones Reg. Simplificado - Act. Agrícolas y Ganaderas - Actividad 3 - Código', 2, 805, 2, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 67, '0', 'Operaciones Reg. Simplificado - Act. Agrícolas y Ganaderas - Actividad 3 - Volumen ingresos', 5, 807, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 68, '0', 'Operaciones Reg. Simplificado - Act. Agrícolas y Ganaderas - Actividad 3 - Indice cuota', 7, 824, 6, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 69, '0', 'Operaciones Reg. Simplificado - Act. Agrícolas y Ganaderas - Actividad 3 - Cuota devengada', 5, 830, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 70, '0', 'Operaciones Reg. Simplificado - Act. Agrícolas y Ganaderas - Actividad 3 - Cuota soportada', 5, 847, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 71, '0', 'Act. Agrícolas y Ganaderas - Actividad 3 - Cuota derivada Régimen Simplificado', 5, 864, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 72, '0', 'Operaciones Reg. Simplificado - Act. Agrícolas y Ganaderas - Actividad 4 - Código', 2, 881, 2, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 73, '0', 'Operaciones Reg. Simplificado - Act. Agrícolas y Ganaderas - Actividad 4 - Volumen ingresos', 5, 883, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 74, '0', 'Operaciones Reg. Simplificado - Act. Agrícolas y Ganaderas - Actividad 4 - Indice cuota', 7, 900, 6, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 75, '0', 'Operaciones Reg. Simplificado - Act. Agrícolas y Ganaderas - Actividad 4 - Cuota devengada', 5, 906, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 76, '0', 'Operaciones Reg. Simplificado - Act. Agrícolas y Ganaderas - Actividad 4 - Cuota soportada', 5, 923, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 77, '0', 'Act. Agrícolas y Ganaderas - Actividad 4 - Cuota derivada Régimen Simplificado', 5, 940, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 78, '0', 'Operaciones Reg. Simplificado - Act. Agrícolas y Ganaderas - Actividad 5 - Código', 2, 957, 2, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 79, '0', 'Operaciones Reg. Simplificado - Act. Agrícolas y Ganaderas - Actividad 5 - Volumen ingresos', 5, 959, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 80, '0', 'Operaciones Reg. Simplificado - Act. Agrícolas y Ganaderas - Actividad 5 - Indice cuota', 7, 976, 6, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 81, '0', 'Operaciones Reg. Simplificado - Act. Agrícolas y Ganaderas - Actividad 5 - Cuota devengada', 5, 982, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 82, '0', 'Operaciones Reg. Simplificado - Act. Agrícolas y Ganaderas - Actividad 5 - Cuota soportada', 5, 999, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 83, '0', 'Act. Agrícolas y Ganaderas - Actividad 5 - Cuota derivada Régimen Simplificado', 5, 1016, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 84, '74', 'IVA devengado - Suma cuotas actividades no agríc., ganad. y forest', 5, 1033, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 85, '75', 'Operaciones Reg. Simplificado - IVA devengado - Suma cuotas actividades agríc., ganad. y forest', 5, 1050, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 86, '76', 'Operaciones Reg. Simplificado - IVA devengado en adquisiciones intracomunitarias', 5, 1067, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 87, '77', 'Operaciones Reg. Simplificado - IVA devengado - IVA devengado por inversión del sujeto pasivo', 5, 1084, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 88, '78', 'Operaciones Reg. Simplificado - IVA devengado - IVA devengado en entregas de activos fijos', 5, 1101, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 89, '79', 'Operaciones Reg. Simplificado - IVA devengado - Total cuota resultante', 5, 1118, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 90, '80', 'Operaciones Reg. Simplificado - Deducciones - IVA soportado en adquisicion de activos fijos', 5, 1135, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 91, '81', 'Operaciones Reg. Simplificado - Deducciones - Regularización de bienes de inversion', 5, 1152, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 92, '82', 'Operaciones Reg. Simplificado - Deducciones - Suma de deducciones', 5, 1169, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 93, '83', 'Operaciones Reg. Simplificado - Resultado régimen simplificado', 5, 1186, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 94, '0', 'Actividad 1 - Epígrafe IAE - Indicador auxiliar de actividad en el caso de epígrafes 691.9 y 722', 1, 1203, 1, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 95, '0', 'Actividad 2 - Epígrafe IAE - Indicador auxiliar de actividad en el caso de epígrafes 691.9 y 722', 1, 1204, 1, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 5, 96, '0', 'Reservado para la AEAT', 1, 1205, 148, 0, 0, 0, '', '', 0, ''),
  ('390', '2022.00', 5, 97, '0', 'Indicador de fin de registro', 1, 1353, 12, 0, 0, 0, '</T39005000>', '', 0, ''),
  ('390', '2022.00', 6, 1, '0', 'Inicio del identificador de modelo y página', 1, 1, 2, 0, 0, 0, '<T', '', 0, ''),
  ('390', '2022.00', 6, 2, '0', 'Modelo', 1, 3, 3, 0, 0, 0, '390', '', 0, ''),
  ('390', '2022.00', 6, 3, '0', 'Página', 1, 6, 5, 0, 0, 0, '06000', '', 0, ''),
  ('390', '2022.00', 6, 4, '0', 'Fin de identificador de modelo', 1, 11, 1, 0, 0, 0, '>', '', 0, ''),
  ('390', '2022.00', 6, 5, '0', 'Indicador de página complementaria', 1, 12, 1, 1, 0, 1, '', '· No
C Complementaria', 0, ''),
  ('390', '2022.00', 6, 6, '658', 'Regularización cuotas art. 80.Cinco.5ª LIVA', 5, 13, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 6, 7, '84', 'Suma de resultados', 5, 30, 17, 0, 0, 1, '', '', 3, 'RETURN Modelo:Casilla( 65 ) + Modelo:Casilla( 658 )'),
  ('390', '2022.00', 6, 8, '659', 'IVA a la importación liquidado por la Aduana (sólo sujetos pasivos con opción de diferimiento)', 5, 47, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 6, 9, '85', 'Compensación de cuotas ejercicio anterior', 5, 64, 17, 0, 0, 1, '', '', 0, 'LOCAL nSuma := 0, aPer := { "1T", "2T", "3T", "4T", "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12" }, n, oDs, nValor
FOR n := 1 TO Len( aPer )
   oDs := OSRV:DatasetModelosHistorico( 303, Modelo:Ejercicio(), aPer[ n ] )
   IF oDs <> NIL
      DO WHILE ! oDs:Eof()
         IF Val( oDs:Casilla ) == 78
            nValor := Val( oDs:Valor )
            nSuma += nValor
         ENDIF
         oDs:Skip()
      ENDDO
   ENDIF
NEXT
RETURN nSuma'),
  ('390', '2022.00', 6, 10, '86', 'Resultado de la liquidación', 5, 81, 17, 0, 0, 1, '', '', 3, 'RETURN Modelo:Casilla( 84 ) + Modelo:Casilla( 659 ) - Modelo:Casilla( 85 )'),
  ('390', '2022.00', 6, 11, '87', 'Territorio común', 3, 98, 5, 1, 0, 1, '100', '', 0, ''),
  ('390', '2022.00', 6, 12, '88', 'Álava', 3, 103, 5, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 6, 13, '89', 'Guipúzcoa', 3, 108, 5, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 6, 14, '90', 'Vizcaya', 3, 113, 5, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 6, 15, '91', 'Navarra', 3, 118, 5, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 6, 16, '0', '(igual que [658]) Regularización cuotas art. 80.Cinco.5ª LIVA', 5, 123, 17, 0, 0, 1, '', '', 1, 'RETURN Modelo:Casilla( 658 )'),
  ('390', '2022.00', 6, 17, '0', '(igual que [84]) Suma de resultados', 5, 140, 17, 0, 0, 1, '', '', 3, 'RETURN Modelo:Casilla( 84 )'),
  ('390', '2022.00', 6, 18, '92', 'Resultado atribuible a territorio común', 5, 157, 17, 0, 0, 1, '', '', 3, 'RETURN Round( Modelo:Casilla( 84 ) * Modelo:Casilla( 87 ) / 100, 2 )'),
  ('390', '2022.00', 6, 19, '0', '(igual que [659]) IVA a la importación liquidado por la Aduana(sólo sujetos pasivos con opción de d…', 5, 174, 17, 0, 0, 1, '', '', 1, 'RETURN Modelo:Casilla( 659 )'),
  ('390', '2022.00', 6, 20, '93', 'Compens. cuotas ej. anterior atrib. territ. com', 5, 191, 17, 0, 0, 1, '', '', 3, 'RETURN Round( Modelo:Casilla( 85 ) * Modelo:Casilla( 87 ) / 100, 2 )'),
  ('390', '2022.00', 6, 21, '94', 'Resultado liq. anual atribuible territ. comun', 5, 208, 17, 0, 0, 1, '', '', 3, 'RETURN Modelo:Casilla( 92 ) + Modelo:Casilla( 659 ) - Modelo:Casilla( 93 )'),
  ('390', '2022.00', 6, 22, '95', 'Total resultados a ingresar autoliquidaciones de IVA del ejercicio', 5, 225, 17, 0, 0, 1, '', '', 0, 'LOCAL nSuma := 0, aPer := { "1T", "2T", "3T", "4T", "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12" }, n, oDs, nValor
FOR n := 1 TO Len( aPer )
   oDs := OSRV:DatasetModelosHistorico( 303, Modelo:Ejercicio(), aPer[ n ] )
   IF oDs <> NIL
      DO WHILE ! oDs:Eof()
         IF Val( oDs:Casilla ) == 71
            nValor := Val( oDs:Valor )
            nSuma += Max( 0, nValor )
         ENDIF
         oDs:Skip()
      ENDDO
   ENDIF
NEXT
RETURN nSuma'),
  ('390', '2022.00', 6, 23, '96', 'Total devoluc. mensuales IVA suj. pasivos Regtro. de devolución mensual', 5, 242, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 6, 24, '524', 'Total devoluc. Por cuotas en la adquisicion de elementos de transporte', 5, 259, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 6, 25, '97', 'Resultado de las liquidaciones - Resultado declaración-liquidación último periodo - A compensar', 5, 276, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 6, 26, '98', 'Resultado de las liquidaciones - Resultado declaración-liquidación último periodo - A devolver', 5, 293, 17, 0, 0, 1, '', '', 0, 'LOCAL nSuma := 0, aPer := { "4T", "12" }, n, oDs, nValor
FOR n := 1 TO Len( aPer )
   oDs := OSRV:DatasetModelosHistorico( 303, Modelo:Ejercicio(), aPer[ n ] )
   IF oDs <> NIL
      DO WHILE ! oDs:Eof()
         IF Val( oDs:Casilla ) == 71
            nValor := Val( oDs:Valor )
            nSuma += Max( 0, - nValor )
         ENDIF
         oDs:Skip()
      ENDDO
   ENDIF
NEXT
RETURN nSuma'),
  ('390', '2022.00', 6, 27, '662', 'Cuotas pendientes de compensación generadas en el ejercicio y distintas de las incluidas en la casi…', 5, 310, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 6, 28, '525', 'Resultado de las liquidaciones - Total resultados positivos del ejercicio (modelo 322)', 5, 327, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 6, 29, '526', 'Resultado de las liquidaciones - Total resultados negativos del ejercicio (modelo 322)', 5, 344, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 6, 30, '99', 'Operaciones en régimen general', 5, 361, 17, 0, 0, 1, '', '', 1, 'RETURN Modelo:Casilla( 700 ) + Modelo:Casilla( 1 ) + Modelo:Casilla( 702 ) + Modelo:Casilla( 3 ) + Modelo:Casilla( 5 ) + Modelo:Casilla( 29 )'),
  ('390', '2022.00', 6, 31, '653', 'Operaciones régimen especial del criterio de caja', 5, 378, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 6, 32, '103', 'Entregas intracomunitarias de bienes y servicios', 5, 395, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepBase( 0, 4, .F. )'),
  ('390', '2022.00', 6, 33, '104', 'Exportaciones y otras operaciones exentas con derecho a deducción', 5, 412, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepBase( 0, 1, .F. )'),
  ('390', '2022.00', 6, 34, '105', 'Operaciones exentas sin derecho a deducción', 5, 429, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepBase( 0, 8, .F. )'),
  ('390', '2022.00', 6, 35, '110', 'Operaciones no sujetas por reglas de localización (excepto las incluidas en la casilla 126)', 5, 446, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepBase( 0, 7, .F. )'),
  ('390', '2022.00', 6, 36, '125', 'Operaciones sujetas con inversión del sujeto pasivo', 5, 463, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RepBase( 0, 6, .F. )'),
  ('390', '2022.00', 6, 37, '126', 'OSS. Operaciones no sujetas por reglas de localización acogidas a la OSS', 5, 480, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 6, 38, '127', 'OSS. Operaciones sujetas y acogidas a la OSS', 5, 497, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 6, 39, '128', 'Operaciones intragrupo valoradas conforme a lo dispuesto en los arts. 78 y 79 LIVA', 5, 514, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 6, 40, '100', 'Operaciones en régimen simplificado', 5, 531, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 6, 41, '101', 'Operaciones en régimen especias de la agricultura, ganadería y pesca', 5, 548, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 6, 42, '102', 'Operaciones en régimen especial del recargo de equivalencia', 5, 565, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 6, 43, '227', 'Operaciones en régimen especias de bienes usados, objetos de arte, antigüedades y objetos de colecc…', 5, 582, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 6, 44, '228', 'Operaciones en régimen especial de agencias de viajes', 5, 599, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 6, 45, '106', 'Entrega de bienes inmuebles y operaciones financieras no habituales', 5, 616, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 6, 46, '107', 'Entrega de bienes de inversion', 5, 633, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 6, 47, '108', 'Total volumen de operaciones', 5, 650, 17, 0, 0, 1, '', '', 2, 'RETURN Modelo:Casilla( 99 ) + Modelo:Casilla( 653 ) + Modelo:Casilla( 103 ) + Modelo:Casilla( 104 ) + Modelo:Casilla( 105 ) + Modelo:Casilla( 110 ) + Modelo:Casilla( 125 ) + Modelo:Casilla( 126 ) + Modelo:Casilla( 127 ) + Modelo:Casilla( 128 ) + Modelo:Casilla( 100 ) + Modelo:Casilla( 101 ) + Modelo:Casilla( 102 ) + Modelo:Casilla( 227 ) + Modelo:Casilla( 228 ) - Modelo:Casilla( 106 ) - Modelo:Casilla( 107 )'),
  ('390', '2022.00', 6, 48, '0', 'Reservado para la AEAT', 1, 667, 150, 0, 0, 0, '', '', 0, ''),
  ('390', '2022.00', 6, 49, '0', 'Indicador de fin de registro', 1, 817, 12, 0, 0, 0, '</T39006000>', '', 0, ''),
  ('390', '2022.00', 7, 1, '0', 'Inicio del identificador de modelo y página', 1, 1, 2, 0, 0, 0, '<T', '', 0, ''),
  ('390', '2022.00', 7, 2, '0', 'Modelo', 1, 3, 3, 0, 0, 0, '390', '', 0, ''),
  ('390', '2022.00', 7, 3, '0', 'Página', 1, 6, 5, 0, 0, 0, '07000', '', 0, ''),
  ('390', '2022.00', 7, 4, '0', 'Fin de identificador de modelo', 1, 11, 1, 0, 0, 0, '>', '', 0, ''),
  ('390', '2022.00', 7, 5, '0', 'Indicador de página complementaria', 1, 12, 1, 1, 0, 1, '', '· No
C Complementaria', 0, ''),
  ('390', '2022.00', 7, 6, '230', 'Adquisiciones interiores exentas', 5, 13, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 7, 7, '109', 'Adquisiciones intracomunitarias exentas', 5, 30, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 7, 8, '231', 'Importaciones exentas', 5, 47, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 7, 9, '232', 'Bases imponibles IVA soportado no deducible', 5, 64, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:SopBase( 0, -1, .F., .F. )'),
  ('390', '2022.00', 7, 10, '111', 'Oper. sujetas que originan el derecho a la devolución mensual', 5, 81, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 7, 11, '113', 'Entrega interior bienes devengada por invers. sujet. pasiv. operac. triangul', 5, 98, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 7, 12, '523', 'Servicios localizados en el territorio de aplicación del impuesto por inversión del sujeto pasivo', 5, 115, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 7, 13, '654', 'Importes de las entregas de bienes régimen especial criterio caja - Base imponible', 5, 132, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 7, 14, '655', 'Importes de las entregas de bienes régimen especial criterio caja - Cuota', 5, 149, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 7, 15, '656', 'Importes de las adquisiciones de bienes régimen especial criterio caja - Base imponible', 5, 166, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 7, 16, '657', 'Importes de las adquisiciones de bienes régimen especial criterio caja - Cuota', 5, 183, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 7, 17, '0', 'Prorratas - 1 - Actividad desarrollada', 1, 200, 40, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 7, 18, '114', 'Prorratas - 1 - Código CNAE', 1, 240, 3, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 7, 19, '115', 'Prorratas - 1 - Importe de operaciones', 5, 243, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 7, 20, '116', 'Prorratas - 1 - Importe de operaciones con derecho a deducción', 5, 260, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 7, 21, '117', 'Prorratas - 1 - Tipo de prorrata', 1, 277, 1, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 7, 22, '118', 'Prorratas - 1 - % de prorrata', 3, 278, 5, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 7, 23, '0', 'Prorratas - 2 - Actividad desarrollada', 1, 283, 40, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 7, 24, '0', 'Prorratas - 2 - Código CNAE [114]', 1, 323, 3, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 7, 25, '0', 'Prorratas - 2 - Importe de operaciones [115]', 5, 326, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 7, 26, '0', 'Prorratas - 2 - Importe de operaciones con derecho a deducción [116]', 5, 343, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 7, 27, '0', 'Prorratas - 2 - Tipo de prorrata [117]', 1, 360, 1, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 7, 28, '0', 'Prorratas - 2 - % de prorrata [118]', 3, 361, 5, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 7, 29, '0', 'Prorratas - 3 - Actividad desarrollada', 1, 366, 40, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 7, 30, '0', 'Prorratas - 3 - Código CNAE [114]', 1, 406, 3, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 7, 31, '0', 'Prorratas - 3 - Importe de operaciones [115]', 5, 409, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 7, 32, '0', 'Prorratas - 3 - Importe de operaciones con derecho a deducción [116]', 5, 426, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 7, 33, '0', 'Prorratas - 3 - Tipo de prorrata [117]', 1, 443, 1, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 7, 34, '0', 'Prorratas - 3 - % de prorrata [118]', 3, 444, 5, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 7, 35, '0', 'Prorratas - 4 - Actividad desarrollada', 1, 449, 40, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 7, 36, '0', 'Prorratas - 4 - Código CNAE [114]', 1, 489, 3, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 7, 37, '0', 'Prorratas - 4 - Importe de operaciones [115]', 5, 492, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 7, 38, '0', 'Prorratas - 4 - Importe de operaciones con derecho a deducción [116]', 5, 509, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 7, 39, '0', 'Prorratas - 4 - Tipo de prorrata [117]', 1, 526, 1, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 7, 40, '0', 'Prorratas - 4 - % de prorrata [118]', 3, 527, 5, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 7, 41, '0', 'Prorratas - 5 - Actividad desarrollada', 1, 532, 40, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 7, 42, '0', 'Prorratas - 5 - Código CNAE [114]', 1, 572, 3, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 7, 43, '0', 'Prorratas - 5 - Importe de operaciones [115]', 5, 575, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 7, 44, '0', 'Prorratas - 5 - Importe de operaciones con derecho a deducción [116]', 5, 592, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 7, 45, '0', 'Prorratas - 5 - Tipo de prorrata [117]', 1, 609, 1, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 7, 46, '0', 'Prorratas - 5 - % de prorrata [118]', 3, 610, 5, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 7, 47, '0', 'Reservado para la AEAT', 1, 615, 150, 0, 0, 0, '', '', 0, ''),
  ('390', '2022.00', 7, 48, '0', 'Indicador de fin de registro', 1, 765, 12, 0, 0, 0, '</T3900700>', '', 0, ''),
  ('390', '2022.00', 8, 1, '0', 'Inicio del identificador de modelo y página', 1, 1, 2, 0, 0, 0, '<T', '', 0, ''),
  ('390', '2022.00', 8, 2, '0', 'Modelo', 1, 3, 3, 0, 0, 0, '390', '', 0, ''),
  ('390', '2022.00', 8, 3, '0', 'Página', 1, 6, 5, 0, 0, 0, '08000', '', 0, ''),
  ('390', '2022.00', 8, 4, '0', 'Fin de identificador de modelo', 1, 11, 1, 0, 0, 0, '>', '', 0, ''),
  ('390', '2022.00', 8, 5, '0', 'Indicador de página complementaria', 1, 12, 1, 1, 0, 1, '', '· No
C Complementaria', 0, ''),
  ('390', '2022.00', 8, 6, '139', 'Reg. Deducc. Diferenc.- 1 - IVA ded. Operac. Interiores - Bienes y servic. - Base imponible', 5, 13, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 8, 7, '140', 'Reg. Deducc. Diferenc.- 1 - IVA ded. Operac. Interiores - Bienes y servic. - Cuota deducible', 5, 30, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 8, 8, '141', 'Reg. Deducc. Diferenc.- 1 - IVA ded. Operac. Interiores - Bienes inversión - Base imponible', 5, 47, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 8, 9, '142', 'Reg. Deducc. Diferenc.- 1 - IVA ded. Operac. Interiores - Bienes inversión - Cuota deducible', 5, 64, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 8, 10, '143', 'Reg. Deducc. Diferenc.- 1 - IVA ded. Importaciones - Bienes corrientes - Base imponible', 5, 81, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 8, 11, '144', 'Reg. Deducc. Diferenc.- 1 - IVA ded. Importaciones - Bienes corrientes - Cuota deducible', 5, 98, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 8, 12, '145', 'Reg. Deducc. Diferenc.- 1 - IVA ded. Importaciones - Bienes inversión - Base imponible', 5, 115, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 8, 13, '146', 'Reg. Deducc. Diferenc.- 1 - IVA ded. Importaciones - Bienes inversión - Cuota deducible', 5, 132, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 8, 14, '147', 'Reg. Deducc. Diferenc.- 1 - IVA ded. Adquisic. intracomun. - Bienes corrientes - Base imponible', 5, 149, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 8, 15, '148', 'Reg. Deducc. Diferenc.- 1 - IVA ded. Adquisic. intracomun. - Bienes corrientes - Cuota deducible', 5, 166, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 8, 16, '149', 'Reg. Deducc. Diferenc.- 1 - IVA ded. Adquisic. intracomun. - Bienes inversión - Base imponible', 5, 183, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 8, 17, '150', 'Reg. Deducc. Diferenc.- 1 - IVA ded. Adquisic. intracomun. - Bienes inversión - Cuota deducible', 5, 200, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 8, 18, '151', 'Reg. Deducc. Diferenc.- 1 - Compensac. rég. especial agric./ganad./pesca - Base impon', 5, 217, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 8, 19, '152', 'Reg. Deducc. Diferenc.- 1 - Compensac. rég. especial agric./ganad./pesca - Cuota deduc', 5, 234, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 8, 20, '640', 'Reg. Deducc. Diferenc.- 1 - Rectificación de deducciones - Base impon', 5, 251, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 8, 21, '153', 'Reg. Deducc. Diferenc.- 1 - Rectificación de deducciones - Cuota deduc', 5, 268, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 8, 22, '154', 'Reg. Deducc. Diferenc.- 1 - Regularización de inversiones', 5, 285, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 8, 23, '155', 'Reg. Deducc. Diferenc.- 1 - Suma de deducciones', 5, 302, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 8, 24, '156', 'Reg. Deducc. Diferenc.- 2 - IVA ded. Operac. Interiores - Bienes y servic. - Base imponible', 5, 319, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 8, 25, '157', 'Reg. Deducc. Diferenc.- 2 - IVA ded. Operac. Interiores - Bienes y servic. - Cuota deducible', 5, 336, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 8, 26, '158', 'Reg. Deducc. Diferenc.- 2 - IVA ded. Operac. Interiores - Bienes inversión - Base imponible', 5, 353, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 8, 27, '159', 'Reg. Deducc. Diferenc.- 2 - IVA ded. Operac. Interiores - Bienes inversión - Cuota deducible', 5, 370, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 8, 28, '160', 'Reg. Deducc. Diferenc.- 2 - IVA ded. Importaciones - Bienes corrientes - Base imponible', 5, 387, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 8, 29, '161', 'Reg. Deducc. Diferenc.- 2 - IVA ded. Importaciones - Bienes corrientes - Cuota deducible', 5, 404, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 8, 30, '162', 'Reg. Deducc. Diferenc.- 2 - IVA ded. Importaciones - Bienes inversión - Base imponible', 5, 421, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 8, 31, '163', 'Reg. Deducc. Diferenc.- 2 - IVA ded. Importaciones - Bienes inversión - Cuota deducible', 5, 438, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 8, 32, '164', 'Reg. Deducc. Diferenc.- 2 - IVA ded. Adquisic. intracomun. - Bienes corrientes - Base imponible', 5, 455, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 8, 33, '165', 'Reg. Deducc. Diferenc.- 2 - IVA ded. Adquisic. intracomun. - Bienes corrientes - Cuota deducible', 5, 472, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 8, 34, '166', 'Reg. Deducc. Diferenc.- 2 - IVA ded. Adquisic. intracomun. - Bienes inversión - Base imponible', 5, 489, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 8, 35, '167', 'Reg. Deducc. Diferenc.- 2 - IVA ded. Adquisic. intracomun. - Bienes inversión - Cuota deducible', 5, 506, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 8, 36, '168', 'Reg. Deducc. Diferenc.- 2 - Compensac. rég. especial agric./ganad./pesca - Base impon', 5, 523, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 8, 37, '169', 'Reg. Deducc. Diferenc.- 2 - Compensac. rég. especial agric./ganad./pesca - Cuota deduc', 5, 540, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 8, 38, '641', 'Reg. Deducc. Diferenc.- 2 - Rectificación de deducciones - Base impon', 5, 557, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 8, 39, '170', 'Reg. Deducc. Diferenc.- 2 - Rectificación de deducciones - Cuota decuc', 5, 574, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 8, 40, '171', 'Reg. Deducc. Diferenc.- 2 - Regularización de inversiones', 5, 591, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 8, 41, '172', 'Reg. Deducc. Diferenc.- 2 - Suma de deducciones', 5, 608, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 8, 42, '173', 'Reg. Deducc. Diferenc.- 3 - IVA ded. Operac. Interiores - Bienes y servic. - Base imponible', 5, 625, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 8, 43, '174', 'Reg. Deducc. Diferenc.- 3 - IVA ded. Operac. Interiores - Bienes y servic. - Cuota deducible', 5, 642, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 8, 44, '175', 'Reg. Deducc. Diferenc.- 3 - IVA ded. Operac. Interiores - Bienes inversión - Base imponible', 5, 659, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 8, 45, '176', 'Reg. Deducc. Diferenc.- 3 - IVA ded. Operac. Interiores - Bienes inversión - Cuota deducible', 5, 676, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 8, 46, '177', 'Reg. Deducc. Diferenc.- 3 - IVA ded. Importaciones - Bienes corrientes - Base imponible', 5, 693, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 8, 47, '178', 'Reg. Deducc. Diferenc.- 3 - IVA ded. Importaciones - Bienes corrientes - Cuota deducible', 5, 710, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 8, 48, '179', 'Reg. Deducc. Diferenc.- 3 - IVA ded. Importaciones - Bienes inversión - Base imponible', 5, 727, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 8, 49, '180', 'Reg. Deducc. Diferenc.- 3 - IVA ded. Importaciones - Bienes inversión - Cuota deducible', 5, 744, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 8, 50, '181', 'Reg. Deducc. Diferenc.- 3 - IVA ded. Adquisic. intracomun. - Bienes corrientes - Base imponible', 5, 761, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 8, 51, '182', 'Reg. Deducc. Diferenc.- 3 - IVA ded. Adquisic. intracomun. - Bienes corrientes - Cuota deducible', 5, 778, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 8, 52, '183', 'Reg. Deducc. Diferenc.- 3 - IVA ded. Adquisic. intracomun. - Bienes inversión - Base imponible', 5, 795, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 8, 53, '184', 'Reg. Deducc. Diferenc.- 3 - IVA ded. Adquisic. intracomun. - Bienes inversión - Cuota deducible', 5, 812, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 8, 54, '185', 'Reg. Deducc. Diferenc.- 3 - Compensac. rég. especial agric./ganad./pesca - Base impon', 5, 829, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 8, 55, '186', 'Reg. Deducc. Diferenc.- 3 - Compensac. rég. especial agric./ganad./pesca - Cuota deduc', 5, 846, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 8, 56, '642', 'Reg. Deducc. Diferenc.- 3 - Rectificación de deducciones - Base impon', 5, 863, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 8, 57, '187', 'Reg. Deducc. Diferenc.- 3 - Rectificación de deducciones - Cuota deduc', 5, 880, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 8, 58, '188', 'Reg. Deducc. Diferenc.- 3 - Regularización de inversiones', 5, 897, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 8, 59, '189', 'Reg. Deducc. Diferenc.- 3 - Suma de deducciones', 5, 914, 17, 1, 0, 1, '', '', 0, ''),
  ('390', '2022.00', 8, 60, '0', 'Reservado para la AEAT', 1, 931, 150, 0, 0, 0, '', '', 0, ''),
  ('390', '2022.00', 8, 61, '0', 'Indicador de fin de registro', 1, 1081, 12, 0, 0, 0, '</T39008000>', '', 0, '');


-- Modelo 111, Retenciones e ingresos a cuenta. Rendimientos del trabajo y
-- de actividades económicas, premios y determinadas ganancias patrimoniales
-- e imputaciones de renta. Autoliquidación.
-- Approved by Orden EHA/586/2011, de 9 de marzo, and its later amendments.
-- Record design: Agencia Tributaria, "Modelo 111. Diseño de registro.
-- Ejercicio 2016" (dr111e16v17, version 1.7; page 01, 1000 positions). Payee keys: work income A to
-- F, economic activities G to I, prizes K, image rights J.
INSERT INTO Modelos (Modelo, Version, Nombre, OrigenDatos, Inactivo, PreCalc, PostCalc, Exportable) VALUES
  ('111', '2016.00', 'Retenciones rendimientos del trabajo y actividades económicas', 2, 0, '', '', 1);
INSERT INTO ModelosCampos (Modelo, Version, Pagina, Orden, Casilla, Nombre, Tipo, ImpOffset, ImpLong, Editable,
                           Obligatorio, Visible, ValorFijo, ValoresPosibles, CalcOrden, Calculo) VALUES
  ('111', '2016.00', 0, 1, '0', 'Inicio del identificador de modelo', 1, 1, 2, 0, 0, 0, '<T', '', 0, ''),
  ('111', '2016.00', 0, 2, '0', 'Modelo', 1, 3, 3, 0, 0, 0, '111', '', 0, ''),
  ('111', '2016.00', 0, 3, '0', 'Discriminante', 1, 6, 1, 0, 0, 0, '0', '', 0, ''),
  ('111', '2016.00', 0, 4, '0', 'Ejercicio', 2, 7, 4, 0, 0, 0, '', '', 0, 'RETURN Modelo:Ejercicio()'),
  ('111', '2016.00', 0, 5, '0', 'Periodo', 1, 11, 2, 0, 0, 0, '', '', 0, 'RETURN Modelo:Periodo()'),
  ('111', '2016.00', 0, 6, '0', 'Fin del identificador de modelo', 1, 13, 5, 0, 0, 0, '0000>', '', 0, ''),
  ('111', '2016.00', 0, 7, '0', 'Inicio de datos auxiliares', 1, 18, 5, 0, 0, 0, '<AUX>', '', 0, ''),
  ('111', '2016.00', 0, 8, '0', 'Reservado para la AEAT', 1, 23, 70, 0, 0, 0, '', '', 0, ''),
  ('111', '2016.00', 0, 9, '0', 'Versión del programa', 1, 93, 4, 0, 0, 0, '0100', '', 0, ''),
  ('111', '2016.00', 0, 10, '0', 'Reservado para la AEAT', 1, 97, 4, 0, 0, 0, '', '', 0, ''),
  ('111', '2016.00', 0, 11, '0', 'NIF de la empresa de desarrollo', 1, 101, 9, 0, 0, 0, '', '', 0, ''),
  ('111', '2016.00', 0, 12, '0', 'Reservado para la AEAT', 1, 110, 213, 0, 0, 0, '', '', 0, ''),
  ('111', '2016.00', 0, 13, '0', 'Fin de datos auxiliares', 1, 323, 6, 0, 0, 0, '</AUX>', '', 0, ''),
  ('111', '2016.00', 0, 14, '0', 'Contenido del fichero. Zona de inclusión de resto de páginas', 0, 329, 0, 0, 0, 0, '', '', 0, ''),
  ('111', '2016.00', 0, 15, '0', 'Cierre del identificador de modelo', 1, 329, 18, 0, 0, 0, '', '', 0, 'RETURN "</T1110" + StrZero( Modelo:Ejercicio(), 4 ) + Modelo:Periodo() + "0000>"'),
  ('111', '2016.00', 0, 16, '0', 'Fin de registro (CR LF)', 1, 347, 2, 0, 0, 0, char(13) || char(10), '', 0, ''),
  ('111', '2016.00', 1, 1, '0', 'Inicio del identificador de modelo y página', 1, 1, 2, 0, 0, 0, '<T', '', 0, ''),
  ('111', '2016.00', 1, 2, '0', 'Modelo', 1, 3, 3, 0, 0, 0, '111', '', 0, ''),
  ('111', '2016.00', 1, 3, '0', 'Página', 1, 6, 2, 0, 0, 0, '01', '', 0, ''),
  ('111', '2016.00', 1, 4, '0', 'Fin de identificador de modelo', 1, 8, 4, 0, 0, 0, '000>', '', 0, ''),
  ('111', '2016.00', 1, 5, '0', 'Declaración complementaria', 1, 12, 1, 1, 0, 1, '', '· No
C Complementaria', 0, ''),
  ('111', '2016.00', 1, 6, '0', 'Tipo de declaración', 1, 13, 1, 1, 1, 1, '', 'I Ingreso
U Domiciliación del ingreso en CCC
G Ingreso a anotar en CCT
N Negativa', 2, 'LOCAL nRes := Modelo:Casilla( 30 )
RETURN IIF( nRes > 0, "I", "N" )'),
  ('111', '2016.00', 1, 7, '0', 'NIF', 1, 14, 9, 0, 1, 1, '', '', 0, 'RETURN Modelo:Nif()'),
  ('111', '2016.00', 1, 8, '0', 'Apellidos y nombre o razón social', 1, 23, 60, 0, 1, 1, '', '', 0, 'RETURN Modelo:RazonSocial()'),
  ('111', '2016.00', 1, 9, '0', 'Nombre', 1, 83, 20, 1, 0, 1, '', '', 0, ''),
  ('111', '2016.00', 1, 10, '0', 'Ejercicio', 2, 103, 4, 0, 1, 1, '', '', 0, 'RETURN Modelo:Ejercicio()'),
  ('111', '2016.00', 1, 11, '0', 'Periodo', 1, 107, 2, 0, 1, 1, '', '', 0, 'RETURN Modelo:Periodo()'),
  ('111', '2016.00', 1, 12, '1', 'Rendimientos del trabajo. Dinerarios - Nº de perceptores', 2, 109, 8, 0, 0, 1, '', '', 0, 'RETURN Modelo:RetPagarNum( "A", "" ) + Modelo:RetPagarNum( "B", "" ) + Modelo:RetPagarNum( "C", "" ) + Modelo:RetPagarNum( "D", "" ) + Modelo:RetPagarNum( "E", "" ) + Modelo:RetPagarNum( "F", "" )'),
  ('111', '2016.00', 1, 13, '2', 'Rendimientos del trabajo. Dinerarios - Importe de las percepciones', 5, 117, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RetPagarBase( "A", "" ) + Modelo:RetPagarBase( "B", "" ) + Modelo:RetPagarBase( "C", "" ) + Modelo:RetPagarBase( "D", "" ) + Modelo:RetPagarBase( "E", "" ) + Modelo:RetPagarBase( "F", "" )'),
  ('111', '2016.00', 1, 14, '3', 'Rendimientos del trabajo. Dinerarios - Importe de las retenciones', 5, 134, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RetPagarCuota( "A", "" ) + Modelo:RetPagarCuota( "B", "" ) + Modelo:RetPagarCuota( "C", "" ) + Modelo:RetPagarCuota( "D", "" ) + Modelo:RetPagarCuota( "E", "" ) + Modelo:RetPagarCuota( "F", "" )'),
  ('111', '2016.00', 1, 15, '4', 'Rendimientos del trabajo. En especie - Nº de perceptores', 2, 151, 8, 1, 0, 1, '', '', 0, ''),
  ('111', '2016.00', 1, 16, '5', 'Rendimientos del trabajo. En especie - Importe de las percepciones', 5, 159, 17, 1, 0, 1, '', '', 0, ''),
  ('111', '2016.00', 1, 17, '6', 'Rendimientos del trabajo. En especie - Importe de las retenciones', 5, 176, 17, 1, 0, 1, '', '', 0, ''),
  ('111', '2016.00', 1, 18, '7', 'Actividades económicas. Dinerarios - Nº de perceptores', 2, 193, 8, 0, 0, 1, '', '', 0, 'RETURN Modelo:RetPagarNum( "G", "" ) + Modelo:RetPagarNum( "H", "" ) + Modelo:RetPagarNum( "I", "" )'),
  ('111', '2016.00', 1, 19, '8', 'Actividades económicas. Dinerarios - Importe de las percepciones', 5, 201, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RetPagarBase( "G", "" ) + Modelo:RetPagarBase( "H", "" ) + Modelo:RetPagarBase( "I", "" )'),
  ('111', '2016.00', 1, 20, '9', 'Actividades económicas. Dinerarios - Importe de las retenciones', 5, 218, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RetPagarCuota( "G", "" ) + Modelo:RetPagarCuota( "H", "" ) + Modelo:RetPagarCuota( "I", "" )'),
  ('111', '2016.00', 1, 21, '10', 'Actividades económicas. En especie - Nº de perceptores', 2, 235, 8, 1, 0, 1, '', '', 0, ''),
  ('111', '2016.00', 1, 22, '11', 'Actividades económicas. En especie - Importe de las percepciones', 5, 243, 17, 1, 0, 1, '', '', 0, ''),
  ('111', '2016.00', 1, 23, '12', 'Actividades económicas. En especie - Importe de las retenciones', 5, 260, 17, 1, 0, 1, '', '', 0, ''),
  ('111', '2016.00', 1, 24, '13', 'Premios por juegos, concursos, rifas. Dinerarios - Nº de perceptores', 2, 277, 8, 0, 0, 1, '', '', 0, 'RETURN Modelo:RetPagarNum( "K", "" )'),
  ('111', '2016.00', 1, 25, '14', 'Premios por juegos, concursos, rifas. Dinerarios - Importe de las percepciones', 5, 285, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RetPagarBase( "K", "" )'),
  ('111', '2016.00', 1, 26, '15', 'Premios por juegos, concursos, rifas. Dinerarios - Importe de las retenciones', 5, 302, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RetPagarCuota( "K", "" )'),
  ('111', '2016.00', 1, 27, '16', 'Premios por juegos, concursos, rifas. En especie - Nº de perceptores', 2, 319, 8, 1, 0, 1, '', '', 0, ''),
  ('111', '2016.00', 1, 28, '17', 'Premios por juegos, concursos, rifas. En especie - Importe de las percepciones', 5, 327, 17, 1, 0, 1, '', '', 0, ''),
  ('111', '2016.00', 1, 29, '18', 'Premios por juegos, concursos, rifas. En especie - Importe de las retenciones', 5, 344, 17, 1, 0, 1, '', '', 0, ''),
  ('111', '2016.00', 1, 30, '19', 'Ganancias patrimoniales por aprovechamientos forestales. Dinerarios - Nº de perceptores', 2, 361, 8, 1, 0, 1, '', '', 0, ''),
  ('111', '2016.00', 1, 31, '20', 'Ganancias patrimoniales por aprovechamientos forestales. Dinerarios - Importe de las percepciones', 5, 369, 17, 1, 0, 1, '', '', 0, ''),
  ('111', '2016.00', 1, 32, '21', 'Ganancias patrimoniales por aprovechamientos forestales. Dinerarios - Importe de las retenciones', 5, 386, 17, 1, 0, 1, '', '', 0, ''),
  ('111', '2016.00', 1, 33, '22', 'Ganancias patrimoniales por aprovechamientos forestales. En especie - Nº de perceptores', 2, 403, 8, 1, 0, 1, '', '', 0, ''),
  ('111', '2016.00', 1, 34, '23', 'Ganancias patrimoniales por aprovechamientos forestales. En especie - Importe de las percepciones', 5, 411, 17, 1, 0, 1, '', '', 0, ''),
  ('111', '2016.00', 1, 35, '24', 'Ganancias patrimoniales por aprovechamientos forestales. En especie - Importe de las retenciones', 5, 428, 17, 1, 0, 1, '', '', 0, ''),
  ('111', '2016.00', 1, 36, '25', 'Contraprestaciones por la cesión de derechos de imagen - Nº de perceptores', 2, 445, 8, 0, 0, 1, '', '', 0, 'RETURN Modelo:RetPagarNum( "J", "" )'),
  ('111', '2016.00', 1, 37, '26', 'Contraprestaciones por la cesión de derechos de imagen - Importe de las percepciones', 5, 453, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RetPagarBase( "J", "" )'),
  ('111', '2016.00', 1, 38, '27', 'Contraprestaciones por la cesión de derechos de imagen - Importe de las retenciones', 5, 470, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RetPagarCuota( "J", "" )'),
  ('111', '2016.00', 1, 39, '28', 'Suma de retenciones', 5, 487, 17, 0, 0, 1, '', '', 1, 'RETURN Modelo:Casilla( 3 ) + Modelo:Casilla( 6 ) + Modelo:Casilla( 9 ) + Modelo:Casilla( 12 ) + Modelo:Casilla( 15 ) + Modelo:Casilla( 18 ) + Modelo:Casilla( 21 ) + Modelo:Casilla( 24 ) + Modelo:Casilla( 27 )'),
  ('111', '2016.00', 1, 40, '29', 'A deducir (declaración complementaria)', 5, 504, 17, 1, 0, 1, '', '', 0, ''),
  ('111', '2016.00', 1, 41, '30', 'Resultado a ingresar', 5, 521, 17, 0, 0, 1, '', '', 1, 'RETURN Modelo:Casilla( 28 ) - Modelo:Casilla( 29 )'),
  ('111', '2016.00', 1, 42, '0', 'Declaración complementaria', 1, 538, 1, 1, 0, 1, '', '· No
X Complementaria', 0, ''),
  ('111', '2016.00', 1, 43, '0', 'Número de justificante de la declaración anterior', 1, 539, 13, 1, 0, 1, '', '', 0, ''),
  ('111', '2016.00', 1, 44, '0', 'Reservado para la AEAT', 1, 552, 1, 0, 0, 0, '', '', 0, ''),
  ('111', '2016.00', 1, 45, '0', 'IBAN', 1, 553, 34, 1, 0, 1, '', '', 0, 'RETURN Modelo:BancoCtaTotal()'),
  ('111', '2016.00', 1, 46, '0', 'Reservado para la AEAT', 1, 587, 389, 0, 0, 0, '', '', 0, ''),
  ('111', '2016.00', 1, 47, '0', 'Sello electrónico reservado para la AEAT', 1, 976, 13, 0, 0, 0, '', '', 0, ''),
  ('111', '2016.00', 1, 48, '0', 'Indicador de fin de registro', 1, 989, 12, 0, 0, 0, '</T11101000>', '', 0, '');

-- Modelo 115, Retenciones e ingresos a cuenta. Rentas o rendimientos
-- procedentes del arrendamiento o subarrendamiento de inmuebles urbanos.
-- Autoliquidación. Approved by Orden EHA/586/2011, de 9 de marzo, and its
-- later amendments. Record design: Agencia Tributaria, "Modelo 115. Diseño
-- de registro. Ejercicio 2015" (DR115e15v11, version 1.1; page 01, 500 positions). Payee key "Z".
INSERT INTO Modelos (Modelo, Version, Nombre, OrigenDatos, Inactivo, PreCalc, PostCalc, Exportable) VALUES
  ('115', '2015.00', 'Retenciones arrendamientos de inmuebles urbanos', 2, 0, '', '', 1);
INSERT INTO ModelosCampos (Modelo, Version, Pagina, Orden, Casilla, Nombre, Tipo, ImpOffset, ImpLong, Editable,
                           Obligatorio, Visible, ValorFijo, ValoresPosibles, CalcOrden, Calculo) VALUES
  ('115', '2015.00', 0, 1, '0', 'Inicio del identificador de modelo', 1, 1, 2, 0, 0, 0, '<T', '', 0, ''),
  ('115', '2015.00', 0, 2, '0', 'Modelo', 1, 3, 3, 0, 0, 0, '115', '', 0, ''),
  ('115', '2015.00', 0, 3, '0', 'Discriminante', 1, 6, 1, 0, 0, 0, '0', '', 0, ''),
  ('115', '2015.00', 0, 4, '0', 'Ejercicio', 2, 7, 4, 0, 0, 0, '', '', 0, 'RETURN Modelo:Ejercicio()'),
  ('115', '2015.00', 0, 5, '0', 'Periodo', 1, 11, 2, 0, 0, 0, '', '', 0, 'RETURN Modelo:Periodo()'),
  ('115', '2015.00', 0, 6, '0', 'Fin del identificador de modelo', 1, 13, 5, 0, 0, 0, '0000>', '', 0, ''),
  ('115', '2015.00', 0, 7, '0', 'Inicio de datos auxiliares', 1, 18, 5, 0, 0, 0, '<AUX>', '', 0, ''),
  ('115', '2015.00', 0, 8, '0', 'Reservado para la AEAT', 1, 23, 70, 0, 0, 0, '', '', 0, ''),
  ('115', '2015.00', 0, 9, '0', 'Versión del programa', 1, 93, 4, 0, 0, 0, '0100', '', 0, ''),
  ('115', '2015.00', 0, 10, '0', 'Reservado para la AEAT', 1, 97, 4, 0, 0, 0, '', '', 0, ''),
  ('115', '2015.00', 0, 11, '0', 'NIF de la empresa de desarrollo', 1, 101, 9, 0, 0, 0, '', '', 0, ''),
  ('115', '2015.00', 0, 12, '0', 'Reservado para la AEAT', 1, 110, 213, 0, 0, 0, '', '', 0, ''),
  ('115', '2015.00', 0, 13, '0', 'Fin de datos auxiliares', 1, 323, 6, 0, 0, 0, '</AUX>', '', 0, ''),
  ('115', '2015.00', 0, 14, '0', 'Contenido del fichero. Zona de inclusión de resto de páginas', 0, 329, 0, 0, 0, 0, '', '', 0, ''),
  ('115', '2015.00', 0, 15, '0', 'Cierre del identificador de modelo', 1, 329, 18, 0, 0, 0, '', '', 0, 'RETURN "</T1150" + StrZero( Modelo:Ejercicio(), 4 ) + Modelo:Periodo() + "0000>"'),
  ('115', '2015.00', 0, 16, '0', 'Fin de registro (CR LF)', 1, 347, 2, 0, 0, 0, char(13) || char(10), '', 0, ''),
  ('115', '2015.00', 1, 1, '0', 'Inicio del identificador de modelo y página', 1, 1, 2, 0, 0, 0, '<T', '', 0, ''),
  ('115', '2015.00', 1, 2, '0', 'Modelo', 1, 3, 3, 0, 0, 0, '115', '', 0, ''),
  ('115', '2015.00', 1, 3, '0', 'Página', 1, 6, 2, 0, 0, 0, '01', '', 0, ''),
  ('115', '2015.00', 1, 4, '0', 'Fin de identificador de modelo', 1, 8, 4, 0, 0, 0, '000>', '', 0, ''),
  ('115', '2015.00', 1, 5, '0', 'Declaración complementaria', 1, 12, 1, 1, 0, 1, '', '· No
C Complementaria', 0, ''),
  ('115', '2015.00', 1, 6, '0', 'Tipo de declaración', 1, 13, 1, 1, 1, 1, '', 'I Ingreso
U Domiciliación del ingreso en CCC
G Ingreso a anotar en CCT
N Negativa', 2, 'LOCAL nRes := Modelo:Casilla( 5 )
RETURN IIF( nRes > 0, "I", "N" )'),
  ('115', '2015.00', 1, 7, '0', 'NIF', 1, 14, 9, 0, 1, 1, '', '', 0, 'RETURN Modelo:Nif()'),
  ('115', '2015.00', 1, 8, '0', 'Apellidos y nombre o razón social', 1, 23, 60, 0, 1, 1, '', '', 0, 'RETURN Modelo:RazonSocial()'),
  ('115', '2015.00', 1, 9, '0', 'Nombre', 1, 83, 20, 1, 0, 1, '', '', 0, ''),
  ('115', '2015.00', 1, 10, '0', 'Ejercicio', 2, 103, 4, 0, 1, 1, '', '', 0, 'RETURN Modelo:Ejercicio()'),
  ('115', '2015.00', 1, 11, '0', 'Periodo', 1, 107, 2, 0, 1, 1, '', '', 0, 'RETURN Modelo:Periodo()'),
  ('115', '2015.00', 1, 12, '1', 'Nº de perceptores', 2, 109, 15, 0, 0, 1, '', '', 0, 'RETURN Modelo:RetPagarNum( "Z", "" )'),
  ('115', '2015.00', 1, 13, '2', 'Base de las retenciones', 5, 124, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RetPagarBase( "Z", "" )'),
  ('115', '2015.00', 1, 14, '3', 'Retenciones e ingresos a cuenta', 5, 141, 17, 0, 0, 1, '', '', 0, 'RETURN Modelo:RetPagarCuota( "Z", "" )'),
  ('115', '2015.00', 1, 15, '4', 'A deducir (declaración complementaria)', 5, 158, 17, 1, 0, 1, '', '', 0, ''),
  ('115', '2015.00', 1, 16, '5', 'Resultado a ingresar', 5, 175, 17, 0, 0, 1, '', '', 1, 'RETURN Modelo:Casilla( 3 ) - Modelo:Casilla( 4 )'),
  ('115', '2015.00', 1, 17, '0', 'Declaración complementaria', 1, 192, 1, 1, 0, 1, '', '· No
X Complementaria', 0, ''),
  ('115', '2015.00', 1, 18, '0', 'Número de justificante de la declaración anterior', 1, 193, 13, 1, 0, 1, '', '', 0, ''),
  ('115', '2015.00', 1, 19, '0', 'IBAN', 1, 206, 34, 1, 0, 1, '', '', 0, 'RETURN Modelo:BancoCtaTotal()'),
  ('115', '2015.00', 1, 20, '0', 'Reservado para la AEAT', 1, 240, 236, 0, 0, 0, '', '', 0, ''),
  ('115', '2015.00', 1, 21, '0', 'Sello electrónico reservado para la AEAT', 1, 476, 13, 0, 0, 0, '', '', 0, ''),
  ('115', '2015.00', 1, 22, '0', 'Indicador de fin de registro', 1, 489, 12, 0, 0, 0, '</T11501000>', '', 0, '');

-- Modelo 130, Impuesto sobre la Renta de las Personas Físicas. Actividades
-- económicas en estimación directa. Pago fraccionado. Approved by Orden
-- EHA/672/2007, de 19 de marzo, and its later amendments. Record design:
-- Agencia Tributaria, "Modelo 130. Diseño de registro. Ejercicio 2015"
-- (DR130e15v12, version 1.2; page 01, 600 positions). Income and expenses are the year to date of
-- groups 7 and 6, withholdings borne those of account 473, without the
-- opening, closing and regularisation journals; [05] adds up the positive
-- [07] of the earlier quarters.
INSERT INTO Modelos (Modelo, Version, Nombre, OrigenDatos, Inactivo, PreCalc, PostCalc, Exportable) VALUES
  ('130', '2015.00', 'IRPF. Pago fraccionado. Estimación directa', 2, 0, '', '', 1);
INSERT INTO ModelosCampos (Modelo, Version, Pagina, Orden, Casilla, Nombre, Tipo, ImpOffset, ImpLong, Editable,
                           Obligatorio, Visible, ValorFijo, ValoresPosibles, CalcOrden, Calculo) VALUES
  ('130', '2015.00', 0, 1, '0', 'Inicio del identificador de modelo', 1, 1, 2, 0, 0, 0, '<T', '', 0, ''),
  ('130', '2015.00', 0, 2, '0', 'Modelo', 1, 3, 3, 0, 0, 0, '130', '', 0, ''),
  ('130', '2015.00', 0, 3, '0', 'Discriminante', 1, 6, 1, 0, 0, 0, '0', '', 0, ''),
  ('130', '2015.00', 0, 4, '0', 'Ejercicio', 2, 7, 4, 0, 0, 0, '', '', 0, 'RETURN Modelo:Ejercicio()'),
  ('130', '2015.00', 0, 5, '0', 'Periodo', 1, 11, 2, 0, 0, 0, '', '', 0, 'RETURN Modelo:Periodo()'),
  ('130', '2015.00', 0, 6, '0', 'Fin del identificador de modelo', 1, 13, 5, 0, 0, 0, '0000>', '', 0, ''),
  ('130', '2015.00', 0, 7, '0', 'Inicio de datos auxiliares', 1, 18, 5, 0, 0, 0, '<AUX>', '', 0, ''),
  ('130', '2015.00', 0, 8, '0', 'Reservado para la AEAT', 1, 23, 70, 0, 0, 0, '', '', 0, ''),
  ('130', '2015.00', 0, 9, '0', 'Versión del programa', 1, 93, 4, 0, 0, 0, '0100', '', 0, ''),
  ('130', '2015.00', 0, 10, '0', 'Reservado para la AEAT', 1, 97, 4, 0, 0, 0, '', '', 0, ''),
  ('130', '2015.00', 0, 11, '0', 'NIF de la empresa de desarrollo', 1, 101, 9, 0, 0, 0, '', '', 0, ''),
  ('130', '2015.00', 0, 12, '0', 'Reservado para la AEAT', 1, 110, 213, 0, 0, 0, '', '', 0, ''),
  ('130', '2015.00', 0, 13, '0', 'Fin de datos auxiliares', 1, 323, 6, 0, 0, 0, '</AUX>', '', 0, ''),
  ('130', '2015.00', 0, 14, '0', 'Contenido del fichero. Zona de inclusión de resto de páginas', 0, 329, 0, 0, 0, 0, '', '', 0, ''),
  ('130', '2015.00', 0, 15, '0', 'Cierre del identificador de modelo', 1, 329, 18, 0, 0, 0, '', '', 0, 'RETURN "</T1300" + StrZero( Modelo:Ejercicio(), 4 ) + Modelo:Periodo() + "0000>"'),
  ('130', '2015.00', 1, 1, '0', 'Inicio del identificador de modelo y página', 1, 1, 2, 0, 0, 0, '<T', '', 0, ''),
  ('130', '2015.00', 1, 2, '0', 'Modelo', 1, 3, 3, 0, 0, 0, '130', '', 0, ''),
  ('130', '2015.00', 1, 3, '0', 'Página', 1, 6, 2, 0, 0, 0, '01', '', 0, ''),
  ('130', '2015.00', 1, 4, '0', 'Fin de identificador de modelo', 1, 8, 4, 0, 0, 0, '000>', '', 0, ''),
  ('130', '2015.00', 1, 5, '0', 'Declaración complementaria', 1, 12, 1, 1, 0, 1, '', '· No
C Complementaria', 0, ''),
  ('130', '2015.00', 1, 6, '0', 'Tipo de declaración', 1, 13, 1, 1, 1, 1, '', 'I Ingreso
U Domiciliación del ingreso en CCC
G Ingreso a anotar en CCT
N Negativa', 2, 'LOCAL nRes := Modelo:Casilla( 19 )
RETURN IIF( nRes > 0, "I", "N" )'),
  ('130', '2015.00', 1, 7, '0', 'NIF', 1, 14, 9, 0, 1, 1, '', '', 0, 'RETURN Modelo:Nif()'),
  ('130', '2015.00', 1, 8, '0', 'Apellidos y nombre o razón social', 1, 23, 60, 0, 1, 1, '', '', 0, 'RETURN Modelo:RazonSocial()'),
  ('130', '2015.00', 1, 9, '0', 'Nombre', 1, 83, 20, 1, 0, 1, '', '', 0, ''),
  ('130', '2015.00', 1, 10, '0', 'Ejercicio', 2, 103, 4, 0, 1, 1, '', '', 0, 'RETURN Modelo:Ejercicio()'),
  ('130', '2015.00', 1, 11, '0', 'Periodo', 1, 107, 2, 0, 1, 1, '', '', 0, 'RETURN Modelo:Periodo()'),
  ('130', '2015.00', 1, 12, '1', 'Ingresos computables del período', 5, 109, 17, 0, 0, 1, '', '', 0, 'RETURN - OSRV:GetMovCuenta( "7", Modelo:Ejercicio(), IIF( Modelo:Periodo() == "A", 12, Val( Left( Modelo:Periodo(), 1 ) ) * 3 ), { "NOT", "A", "C", "R" } )'),
  ('130', '2015.00', 1, 13, '2', 'Gastos fiscalmente deducibles del período', 5, 126, 17, 0, 0, 1, '', '', 0, 'RETURN OSRV:GetMovCuenta( "6", Modelo:Ejercicio(), IIF( Modelo:Periodo() == "A", 12, Val( Left( Modelo:Periodo(), 1 ) ) * 3 ), { "NOT", "A", "C", "R" } )'),
  ('130', '2015.00', 1, 14, '3', 'Rendimiento neto', 5, 143, 17, 0, 0, 1, '', '', 1, 'RETURN Modelo:Casilla( 1 ) - Modelo:Casilla( 2 )'),
  ('130', '2015.00', 1, 15, '4', '20% del importe de la casilla 03', 5, 160, 17, 0, 0, 1, '', '', 1, 'RETURN IIF( Modelo:Casilla( 3 ) > 0, Round( Modelo:Casilla( 3 ) * 0.20, 2 ), 0 )'),
  ('130', '2015.00', 1, 16, '5', 'A deducir: pagos fraccionados de trimestres anteriores', 5, 177, 17, 1, 0, 1, '', '', 0, 'RETURN IIF( Modelo:Periodo() == "1T", 0, Modelo:CasillaAnt( 5 ) + Max( 0, Modelo:CasillaAnt( 7 ) ) )'),
  ('130', '2015.00', 1, 17, '6', 'Retenciones e ingresos a cuenta soportados', 5, 194, 17, 0, 0, 1, '', '', 0, 'RETURN OSRV:GetMovCuenta( "473", Modelo:Ejercicio(), IIF( Modelo:Periodo() == "A", 12, Val( Left( Modelo:Periodo(), 1 ) ) * 3 ), { "NOT", "A", "C", "R" } )'),
  ('130', '2015.00', 1, 18, '7', 'Pago fraccionado previo del trimestre', 5, 211, 17, 0, 0, 1, '', '', 1, 'RETURN Modelo:Casilla( 4 ) - Modelo:Casilla( 5 ) - Modelo:Casilla( 6 )'),
  ('130', '2015.00', 1, 19, '8', 'Actividades agrícolas. Volumen de ingresos', 5, 228, 17, 1, 0, 1, '', '', 0, ''),
  ('130', '2015.00', 1, 20, '9', 'Actividades agrícolas. 2% del importe de la casilla 08', 5, 245, 17, 0, 0, 1, '', '', 1, 'RETURN Round( Modelo:Casilla( 8 ) * 0.02, 2 )'),
  ('130', '2015.00', 1, 21, '10', 'Actividades agrícolas. Retenciones e ingresos a cuenta', 5, 262, 17, 1, 0, 1, '', '', 0, ''),
  ('130', '2015.00', 1, 22, '11', 'Actividades agrícolas. Pago fraccionado previo', 5, 279, 17, 0, 0, 1, '', '', 1, 'RETURN Modelo:Casilla( 9 ) - Modelo:Casilla( 10 )'),
  ('130', '2015.00', 1, 23, '12', 'Suma de pagos fraccionados previos del trimestre', 5, 296, 17, 0, 0, 1, '', '', 1, 'RETURN Modelo:Casilla( 7 ) + Modelo:Casilla( 11 )'),
  ('130', '2015.00', 1, 24, '13', 'Minoración por deducción del art. 80 bis Ley IRPF', 5, 313, 17, 1, 0, 1, '', '', 0, ''),
  ('130', '2015.00', 1, 25, '14', 'Diferencia', 5, 330, 17, 0, 0, 1, '', '', 1, 'RETURN Modelo:Casilla( 12 ) - Modelo:Casilla( 13 )'),
  ('130', '2015.00', 1, 26, '15', 'Resultados negativos de trimestres anteriores', 5, 347, 17, 1, 0, 1, '', '', 0, ''),
  ('130', '2015.00', 1, 27, '16', 'Pago de préstamos para la adquisición de vivienda habitual', 5, 364, 17, 1, 0, 1, '', '', 0, ''),
  ('130', '2015.00', 1, 28, '17', 'Total', 5, 381, 17, 0, 0, 1, '', '', 1, 'RETURN Modelo:Casilla( 14 ) - Modelo:Casilla( 15 ) - Modelo:Casilla( 16 )'),
  ('130', '2015.00', 1, 29, '18', 'A deducir (declaración complementaria)', 5, 398, 17, 1, 0, 1, '', '', 0, ''),
  ('130', '2015.00', 1, 30, '19', 'Resultado de la declaración', 5, 415, 17, 0, 0, 1, '', '', 1, 'RETURN Modelo:Casilla( 17 ) - Modelo:Casilla( 18 )'),
  ('130', '2015.00', 1, 31, '0', 'Declaración complementaria', 1, 432, 1, 1, 0, 1, '', '· No
X Complementaria', 0, ''),
  ('130', '2015.00', 1, 32, '0', 'Número de justificante de la declaración anterior', 1, 433, 13, 1, 0, 1, '', '', 0, ''),
  ('130', '2015.00', 1, 33, '0', 'IBAN', 1, 446, 34, 1, 0, 1, '', '', 0, 'RETURN Modelo:BancoCtaTotal()'),
  ('130', '2015.00', 1, 34, '0', 'Reservado para la AEAT', 1, 480, 96, 0, 0, 0, '', '', 0, ''),
  ('130', '2015.00', 1, 35, '0', 'Sello electrónico reservado para la AEAT', 1, 576, 13, 0, 0, 0, '', '', 0, ''),
  ('130', '2015.00', 1, 36, '0', 'Indicador de fin de registro', 1, 589, 12, 0, 0, 0, '</T13001000>', '', 0, '');
