-- Profit-and-loss layout, abridged model ("PygAbreviado", Config.TipPyG = 2).
--
-- Source: Plan General de Contabilidad, Real Decreto 1514/2007, de 16 de
-- noviembre (BOE 20-11-2007), Tercera parte "Cuentas anuales", II. Modelos
-- abreviados, "Cuenta de pérdidas y ganancias abreviada correspondiente al
-- ejercicio terminado el ... 200X", as amended by Real Decreto 1159/2010 and
-- Real Decreto 1/2021, de 12 de enero; accounts as printed in the model's
-- "Nº CUENTAS" column, cross-checked against the account equivalences the tax
-- agency publishes for the abridged profit-and-loss pages of modelo 200.
--
-- Columns: Codigo orders the rows; Id follows the model's numbering ("1" a line
-- item, "1.a" its letter, "14.a:1" the model's "a1)", "A.1" the model's
-- results "A.1)"); Calculo 0 sums accounts (credit less debit: income adds,
-- expenses subtract; accounts in parentheses are the model's expenses), 1 to 6
-- adds other rows; a total without accounts is a heading.

INSERT INTO PygAbreviado (Codigo, Id, Calculo, Descrip, Cuentas, Nota, CodOficial) VALUES
  (10, '1', 0, 'Importe neto de la cifra de negocios.', '700, 701, 702, 703, 704, 705, (706), (708), (709)', '', ''),
  (20, '2', 0, 'Variación de existencias de productos terminados y en curso de fabricación.', '(6930), 71, 7930', '', ''),
  (30, '3', 0, 'Trabajos realizados por la empresa para su activo.', '73', '', ''),
  (40, '4', 0, 'Aprovisionamientos.', '(600), (601), (602), 606, (607), 608, 609, 61, (6931), (6932), (6933), 7931, 7932, 7933', '', ''),
  (50, '5', 0, 'Otros ingresos de explotación.', '740, 747, 75', '', ''),
  (60, '6', 0, 'Gastos de personal.', '(64), 7950, 7957', '', ''),
  (70, '7', 0, 'Otros gastos de explotación.', '(62), (631), (634), 636, 639, (65), (694), (695), 794, 7954', '', ''),
  (80, '8', 0, 'Amortización del inmovilizado.', '(68)', '', ''),
  (90, '9', 0, 'Imputación de subvenciones de inmovilizado no financiero y otras.', '746', '', ''),
  (100, '10', 0, 'Excesos de provisiones.', '7951, 7952, 7955, 7956', '', ''),
  (110, '11', 0, 'Deterioro y resultado por enajenaciones del inmovilizado.', '(670), (671), (672), (690), (691), (692), 770, 771, 772, 790, 791, 792', '', ''),
  (120, '12', 0, 'Diferencia negativa de combinaciones de negocio.', '774', '', ''),
  (130, '13', 0, 'Otros resultados.', '(678), 778', '', ''),
  (140, 'A.1', 1, 'RESULTADO DE EXPLOTACIÓN (1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 10 + 11 + 12 + 13)', '1+2+3+4+5+6+7+8+9+10+11+12+13', '', ''),
  (150, '14', 0, 'Ingresos financieros.', '760, 761, 762, 767, 769', '', ''),
  (160, '15', 0, 'Gastos financieros.', '(660), (661), (662), (664), (665), (669)', '', ''),
  (170, '16', 0, 'Variación de valor razonable en instrumentos financieros.', '(663), 763', '', ''),
  (180, '17', 0, 'Diferencias de cambio.', '(668), 768', '', ''),
  (190, '18', 0, 'Deterioro y resultado por enajenaciones de instrumentos financieros.', '(666), (667), (673), (675), (696), (697), (698), (699), 766, 773, 775, 796, 797, 798, 799', '', ''),
  (200, '19', 0, 'Otros ingresos y gastos de carácter financiero.', '', '', ''),
  (210, 'A.2', 1, 'RESULTADO FINANCIERO (14 + 15 + 16 + 17 + 18 + 19)', '14+15+16+17+18+19', '', ''),
  (220, 'A.3', 2, 'RESULTADO ANTES DE IMPUESTOS (A.1 + A.2)', 'A.1+A.2', '', ''),
  (230, '20', 0, 'Impuestos sobre beneficios.', '(6300), 6301, (633), 638', '', ''),
  (240, 'A.4', 3, 'RESULTADO DEL EJERCICIO PROCEDENTE DE OPERACIONES CONTINUADAS (A.3 + 20)', 'A.3+20', '', ''),
  (250, '21', 0, 'Resultado del ejercicio procedente de operaciones interrumpidas neto de impuestos.', '', '', ''),
  (260, 'A.5', 4, 'RESULTADO DEL EJERCICIO (A.4 + 21)', 'A.4+21', '', '');
