-- Profit-and-loss layout, normal model ("PygNormal", Config.TipPyG = 1).
--
-- Source: Plan General de Contabilidad, Real Decreto 1514/2007, de 16 de
-- noviembre (BOE 20-11-2007), Tercera parte "Cuentas anuales", I. Modelos
-- normales, "Cuenta de pérdidas y ganancias correspondiente al ejercicio
-- terminado el ... 200X", as amended by Real Decreto 1159/2010, Real Decreto
-- 602/2016 and Real Decreto 1/2021, de 12 de enero; accounts as printed in
-- the model's "Nº CUENTAS" column, cross-checked against the account
-- equivalences the tax agency publishes for the profit-and-loss pages of
-- modelo 200.
--
-- Columns: Codigo orders the rows; Id follows the model's numbering ("1" a line
-- item, "1.a" its letter, "14.a:1" the model's "a1)", "A.1" the model's
-- results "A.1)"); Calculo 0 sums accounts (credit less debit: income adds,
-- expenses subtract; accounts in parentheses are the model's expenses), 1 to 6
-- adds other rows; a total without accounts is a heading.

INSERT INTO PygNormal (Codigo, Id, Calculo, Descrip, Cuentas, Nota, CodOficial) VALUES
  (10, 'A', 1, 'OPERACIONES CONTINUADAS', '', '', ''),
  (20, '1', 1, 'Importe neto de la cifra de negocios.', '1.a+1.b', '', ''),
  (30, '1.a', 0, 'Ventas.', '700, 701, 702, 703, 704, (706), (708), (709)', '', ''),
  (40, '1.b', 0, 'Prestaciones de servicios.', '705', '', ''),
  (50, '2', 0, 'Variación de existencias de productos terminados y en curso de fabricación.', '(6930), 71, 7930', '', ''),
  (60, '3', 0, 'Trabajos realizados por la empresa para su activo.', '73', '', ''),
  (70, '4', 1, 'Aprovisionamientos.', '4.a+4.b+4.c+4.d', '', ''),
  (80, '4.a', 0, 'Consumo de mercaderías.', '(600), 6060, 6080, 6090, 610', '', ''),
  (90, '4.b', 0, 'Consumo de materias primas y otras materias consumibles.', '(601), (602), 6061, 6062, 6081, 6082, 6091, 6092, 611, 612', '', ''),
  (100, '4.c', 0, 'Trabajos realizados por otras empresas.', '(607)', '', ''),
  (110, '4.d', 0, 'Deterioro de mercaderías, materias primas y otros aprovisionamientos.', '(6931), (6932), (6933), 7931, 7932, 7933', '', ''),
  (120, '5', 1, 'Otros ingresos de explotación.', '5.a+5.b', '', ''),
  (130, '5.a', 0, 'Ingresos accesorios y otros de gestión corriente.', '75', '', ''),
  (140, '5.b', 0, 'Subvenciones de explotación incorporadas al resultado del ejercicio.', '740, 747', '', ''),
  (150, '6', 1, 'Gastos de personal.', '6.a+6.b+6.c', '', ''),
  (160, '6.a', 0, 'Sueldos, salarios y asimilados.', '(640), (641), (6450)', '', ''),
  (170, '6.b', 0, 'Cargas sociales.', '(642), (643), (649)', '', ''),
  (180, '6.c', 0, 'Provisiones.', '(644), (6457), 7950, 7957', '', ''),
  (190, '7', 1, 'Otros gastos de explotación.', '7.a+7.b+7.c+7.d+7.e', '', ''),
  (200, '7.a', 0, 'Servicios exteriores.', '(62)', '', ''),
  (210, '7.b', 0, 'Tributos.', '(631), (634), 636, 639', '', ''),
  (220, '7.c', 0, 'Pérdidas, deterioro y variación de provisiones por operaciones comerciales.', '(650), (694), (695), 794, 7954', '', ''),
  (230, '7.d', 0, 'Otros gastos de gestión corriente.', '(651), (659)', '', ''),
  (240, '7.e', 0, 'Gastos por emisión de gases de efecto invernadero.', '(658)', '', ''),
  (250, '8', 0, 'Amortización del inmovilizado.', '(68)', '', ''),
  (260, '9', 0, 'Imputación de subvenciones de inmovilizado no financiero y otras.', '746', '', ''),
  (270, '10', 0, 'Excesos de provisiones.', '7951, 7952, 7955, 7956', '', ''),
  (280, '11', 1, 'Deterioro y resultado por enajenaciones del inmovilizado.', '11.a+11.b', '', ''),
  (290, '11.a', 0, 'Deterioros y pérdidas.', '(690), (691), (692), 790, 791, 792', '', ''),
  (300, '11.b', 0, 'Resultados por enajenaciones y otras.', '(670), (671), (672), 770, 771, 772', '', ''),
  (310, '12', 0, 'Diferencia negativa de combinaciones de negocio.', '774', '', ''),
  (320, '13', 0, 'Otros resultados.', '(678), 778', '', ''),
  (330, 'A.1', 2, 'RESULTADO DE EXPLOTACIÓN (1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 10 + 11 + 12 + 13)', '1+2+3+4+5+6+7+8+9+10+11+12+13', '', ''),
  (340, '14', 2, 'Ingresos financieros.', '14.a+14.b+14.c', '', ''),
  (350, '14.a', 1, 'De participaciones en instrumentos de patrimonio.', '14.a:1+14.a:2', '', ''),
  (360, '14.a:1', 0, 'En empresas del grupo y asociadas.', '7600, 7601', '', ''),
  (370, '14.a:2', 0, 'En terceros.', '7602, 7603', '', ''),
  (380, '14.b', 1, 'De valores negociables y otros instrumentos financieros.', '14.b:1+14.b:2', '', ''),
  (390, '14.b:1', 0, 'De empresas del grupo y asociadas.', '7610, 7611, 76200, 76201, 76210, 76211', '', ''),
  (400, '14.b:2', 0, 'De terceros.', '7612, 7613, 76202, 76203, 76212, 76213, 767, 769', '', ''),
  (410, '14.c', 0, 'Imputación de subvenciones, donaciones y legados de carácter financiero.', '', '', ''),
  (420, '15', 1, 'Gastos financieros.', '15.a+15.b+15.c', '', ''),
  (430, '15.a', 0, 'Por deudas con empresas del grupo y asociadas.', '(6610), (6611), (6615), (6616), (6620), (6621), (6640), (6641), (6650), (6651), (6654), (6655)', '', ''),
  (440, '15.b', 0, 'Por deudas con terceros.', '(6612), (6613), (6617), (6618), (6622), (6623), (6624), (6642), (6643), (6652), (6653), (6656), (6657), (669)', '', ''),
  (450, '15.c', 0, 'Por actualización de provisiones.', '(660)', '', ''),
  (460, '16', 1, 'Variación de valor razonable en instrumentos financieros.', '16.a+16.b', '', ''),
  (470, '16.a', 0, 'Valor razonable con cambios en pérdidas y ganancias.', '(6630), (6631), (6633), 7630, 7631, 7633', '', ''),
  (480, '16.b', 0, 'Transferencia de ajustes de valor razonable con cambios en el patrimonio neto.', '(6632), 7632', '', ''),
  (490, '17', 0, 'Diferencias de cambio.', '(668), 768', '', ''),
  (500, '18', 1, 'Deterioro y resultado por enajenaciones de instrumentos financieros.', '18.a+18.b', '', ''),
  (510, '18.a', 0, 'Deterioros y pérdidas.', '(696), (697), (698), (699), 796, 797, 798, 799', '', ''),
  (520, '18.b', 0, 'Resultados por enajenaciones y otras.', '(666), (667), (673), (675), 766, 773, 775', '', ''),
  (530, '19', 1, 'Otros ingresos y gastos de carácter financiero.', '19.a+19.b+19.c', '', ''),
  (540, '19.a', 0, 'Incorporación al activo de gastos financieros.', '', '', ''),
  (550, '19.b', 0, 'Ingresos financieros derivados de convenios de acreedores.', '', '', ''),
  (560, '19.c', 0, 'Resto de ingresos y gastos.', '', '', ''),
  (570, 'A.2', 3, 'RESULTADO FINANCIERO (14 + 15 + 16 + 17 + 18 + 19)', '14+15+16+17+18+19', '', ''),
  (580, 'A.3', 4, 'RESULTADO ANTES DE IMPUESTOS (A.1 + A.2)', 'A.1+A.2', '', ''),
  (590, '20', 0, 'Impuestos sobre beneficios.', '(6300), 6301, (633), 638', '', ''),
  (600, 'A.4', 5, 'RESULTADO DEL EJERCICIO PROCEDENTE DE OPERACIONES CONTINUADAS (A.3 + 20)', 'A.3+20', '', ''),
  (610, 'B', 1, 'OPERACIONES INTERRUMPIDAS', '', '', ''),
  (620, '21', 0, 'Resultado del ejercicio procedente de operaciones interrumpidas neto de impuestos.', '', '', ''),
  (630, 'A.5', 6, 'RESULTADO DEL EJERCICIO (A.4 + 21)', 'A.4+21', '', '');
