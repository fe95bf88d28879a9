-- Balance sheet layout, small-company model ("BalancePyme", Config.TipBalSit = 3).
--
-- Source: Plan General de Contabilidad de Pequeñas y Medianas Empresas, Real
-- Decreto 1515/2007, de 16 de noviembre (BOE 21-11-2007), Tercera parte
-- "Cuentas anuales", "Balance de pymes al cierre del ejercicio 200X", as
-- amended by Real Decreto 1159/2010 and Real Decreto 1/2021, de 12 de enero;
-- accounts as printed in the model's "Nº CUENTAS" column, cross-checked
-- against the account equivalences the tax agency publishes for the
-- small-company balance sheet pages of modelo 200.
--
-- Columns as in the normal model's file (14_balance_normal.sql): Id follows
-- the model's lettering, Calculo 0 sums accounts and 1 to 6 add rows, a final
-- "+" or "-" keeps the debit or the credit balances of accounts that may end
-- the year on either side, RtdoEjer marks the year's result and DIF is equity
-- and liabilities less assets.


-- Every account of the shipped chart lands on one line (or on one line for
-- each sign): where an account's sub-accounts split between lines, each is
-- named, and the "0" sub-account a company opens under it (1600, 2400, 5100
-- ...) goes with the line of "other related parties", the "5" one. Current
-- accounts with partners, the owner and joint ventures (550, 551, 552, 554,
-- 555) are assets with a debit balance and liabilities with a credit one.
-- Debt with special characteristics: 15 in the long term; 502, 507, 199 and,
-- reducing them, 195, 197 and 5585 in the short term.
-- The small-company chart has no held-for-sale accounts (58): a company
-- that opens them sees them among the short-term investments (580-584, 599)
-- and the other short-term debts (585-589).

INSERT INTO BalancePyme (Codigo, Id, Calculo, Descrip, Cuentas, RtdoEjer, Nota, CodOficial) VALUES
  (10, 'A.A', 2, 'ACTIVO NO CORRIENTE', 'A.A.I+A.A.II+A.A.III+A.A.IV+A.A.V+A.A.VI+A.A.VII', 0, '', ''),
  (20, 'A.A.I', 0, 'Inmovilizado intangible.', '20, (280), (290)', 0, '', ''),
  (30, 'A.A.II', 0, 'Inmovilizado material.', '21, (281), (291), 23', 0, '', ''),
  (40, 'A.A.III', 0, 'Inversiones inmobiliarias.', '22, (282), (292)', 0, '', ''),
  (50, 'A.A.IV', 0, 'Inversiones en empresas del grupo y asociadas a largo plazo.', '2403, 2404, 2413, 2414, 2423, 2424, (2493), (2494), (293), (2943), (2944), (2953), (2954)', 0, '', ''),
  (60, 'A.A.V', 0, 'Inversiones financieras a largo plazo.', '2400, 2405, 2410, 2415, 2420, 2425, (2490), (2495), 250, 251, 252, 253, 254, 255, 257, 258, (259), 26, (2940), (2945), (2950), (2955), (296), (297), (298)', 0, '', ''),
  (70, 'A.A.VI', 0, 'Activos por impuesto diferido.', '474', 0, '', ''),
  (80, 'A.A.VII', 0, 'Deudores comerciales no corrientes.', '', 0, '', ''),
  (90, 'A.B', 2, 'ACTIVO CORRIENTE', 'A.B.I+A.B.II+A.B.III+A.B.IV+A.B.V+A.B.VI', 0, '', ''),
  (100, 'A.B.I', 0, 'Existencias.', '30, 31, 32, 33, 34, 35, 36, (39), 407', 0, '', ''),
  (110, 'A.B.II', 1, 'Deudores comerciales y otras cuentas a cobrar.', 'A.B.II.1+A.B.II.2+A.B.II.3', 0, '', ''),
  (120, 'A.B.II.1', 0, 'Clientes por ventas y prestaciones de servicios.', '430, 431, 432, 433, 434, 435, 436, (437), (490), (493)', 0, '', ''),
  (130, 'A.B.II.2', 0, 'Accionistas (socios) por desembolsos exigidos.', '5580', 0, '', ''),
  (140, 'A.B.II.3', 0, 'Otros deudores.', '44, 460, 464, 470, 471, 472, 473, 544, 5531, 5533', 0, '', ''),
  (150, 'A.B.III', 0, 'Inversiones en empresas del grupo y asociadas a corto plazo.', '5303, 5304, 5313, 5314, 5323, 5324, 5333, 5334, 5343, 5344, 5353, 5354, (5393), (5394), 5523+, 5524+, (593), (5943), (5944), (5953), (5954)', 0, '', ''),
  (160, 'A.B.IV', 0, 'Inversiones financieras a corto plazo.', '580, 581, 582, 583, 584, (599), 5300, 5305, 5310, 5315, 5320, 5325, 5330, 5335, 5340, 5345, 5350, 5355, (5390), (5395), 540, 541, 542, 543, 545, 546, 547, 548, (549), 550+, 551+, 5520+, 5525+, 554+, 555+, 5590, 5593, 565, 566, (5940), (5945), (5950), (5955), (596), (597), (598)', 0, '', ''),
  (170, 'A.B.V', 0, 'Periodificaciones a corto plazo.', '480, 567', 0, '', ''),
  (180, 'A.B.VI', 0, 'Efectivo y otros activos líquidos equivalentes.', '57+', 0, '', ''),
  (190, 'A', 3, 'TOTAL ACTIVO (A + B)', 'A.A+A.B', 0, '', ''),
  (200, 'P.A', 3, 'PATRIMONIO NETO', 'P.A-1+P.A-2+P.A-3', 0, '', ''),
  (210, 'P.A-1', 2, 'Fondos propios.', 'P.A-1.I+P.A-1.II+P.A-1.III+P.A-1.IV+P.A-1.V+P.A-1.VI+P.A-1.VII+P.A-1.VIII', 0, '', ''),
  (220, 'P.A-1.I', 1, 'Capital.', 'P.A-1.I.1+P.A-1.I.2', 0, '', ''),
  (230, 'P.A-1.I.1', 0, 'Capital escriturado.', '100, 101, 102', 0, '', ''),
  (240, 'P.A-1.I.2', 0, '(Capital no exigido).', '(1030), (1040)', 0, '', ''),
  (250, 'P.A-1.II', 0, 'Prima de emisión.', '110', 0, '', ''),
  (260, 'P.A-1.III', 0, 'Reservas.', '112, 113, 114, 115, 119, 111', 0, '', ''),
  (270, 'P.A-1.IV', 0, '(Acciones y participaciones en patrimonio propias).', '(108), (109)', 0, '', ''),
  (280, 'P.A-1.V', 0, 'Resultados de ejercicios anteriores.', '120, (121)', 0, '', ''),
  (290, 'P.A-1.VI', 0, 'Otras aportaciones de socios.', '118', 0, '', ''),
  (300, 'P.A-1.VII', 0, 'Resultado del ejercicio.', '129', 1, '', ''),
  (310, 'P.A-1.VIII', 0, '(Dividendo a cuenta).', '(557)', 0, '', ''),
  (315, 'P.A-2', 0, 'Ajustes en patrimonio neto.', '133, 134, 135, 136, 137', 0, '', ''),
  (320, 'P.A-3', 0, 'Subvenciones, donaciones y legados recibidos.', '130, 131, 132', 0, '', ''),
  (330, 'P.B', 2, 'PASIVO NO CORRIENTE', 'P.B.I+P.B.II+P.B.III+P.B.IV+P.B.V+P.B.VI+P.B.VII', 0, '', ''),
  (340, 'P.B.I', 0, 'Provisiones a largo plazo.', '14', 0, '', ''),
  (350, 'P.B.II', 1, 'Deudas a largo plazo.', 'P.B.II.1+P.B.II.2+P.B.II.3', 0, '', ''),
  (360, 'P.B.II.1', 0, 'Deudas con entidades de crédito.', '1600, 1605, 170', 0, '', ''),
  (370, 'P.B.II.2', 0, 'Acreedores por arrendamiento financiero.', '1620, 1625, 174', 0, '', ''),
  (380, 'P.B.II.3', 0, 'Otras deudas a largo plazo.', '1610, 1615, 1630, 1635, 171, 172, 173, 175, 176, 177, 178, 179, 180, 185, 189', 0, '', ''),
  (390, 'P.B.III', 0, 'Deudas con empresas del grupo y asociadas a largo plazo.', '1603, 1604, 1613, 1614, 1623, 1624, 1633, 1634', 0, '', ''),
  (400, 'P.B.IV', 0, 'Pasivos por impuesto diferido.', '479', 0, '', ''),
  (410, 'P.B.V', 0, 'Periodificaciones a largo plazo.', '181', 0, '', ''),
  (420, 'P.B.VI', 0, 'Acreedores comerciales no corrientes.', '', 0, '', ''),
  (430, 'P.B.VII', 0, 'Deuda con características especiales a largo plazo.', '15', 0, '', ''),
  (440, 'P.C', 2, 'PASIVO CORRIENTE', 'P.C.I+P.C.II+P.C.III+P.C.IV+P.C.V+P.C.VI', 0, '', ''),
  (450, 'P.C.I', 0, 'Provisiones a corto plazo.', '499, 529', 0, '', ''),
  (460, 'P.C.II', 1, 'Deudas a corto plazo.', 'P.C.II.1+P.C.II.2+P.C.II.3', 0, '', ''),
  (470, 'P.C.II.1', 0, 'Deudas con entidades de crédito.', '5100, 5105, 520, 527, 57-', 0, '', ''),
  (480, 'P.C.II.2', 0, 'Acreedores por arrendamiento financiero.', '5120, 5125, 524', 0, '', ''),
  (490, 'P.C.II.3', 0, 'Otras deudas a corto plazo.', '(1034), (1044), (190), (192), 194, 500, 501, 505, 506, 509, 5110, 5115, 5130, 5135, 5140, 5145, 521, 522, 523, 525, 526, 528, 550-, 551-, 5520-, 5525-, 5530, 5532, 554-, 555-, 5560, 5565, 5566, 5595, 5598, 560, 561, 569, 585, 586, 587, 588, 589', 0, '', ''),
  (500, 'P.C.III', 0, 'Deudas con empresas del grupo y asociadas a corto plazo.', '5103, 5104, 5113, 5114, 5123, 5124, 5133, 5134, 5143, 5144, 5523-, 5524-, 5563, 5564', 0, '', ''),
  (510, 'P.C.IV', 1, 'Acreedores comerciales y otras cuentas a pagar.', 'P.C.IV.1+P.C.IV.2', 0, '', ''),
  (520, 'P.C.IV.1', 0, 'Proveedores.', '400, 401, 403, 404, 405, (406)', 0, '', ''),
  (530, 'P.C.IV.2', 0, 'Otros acreedores.', '41, 438, 465, 466, 475, 476, 477', 0, '', ''),
  (540, 'P.C.V', 0, 'Periodificaciones a corto plazo.', '485, 568', 0, '', ''),
  (550, 'P.C.VI', 0, 'Deuda con características especiales a corto plazo.', '(195), (197), 199, 502, 507, (5585)', 0, '', ''),
  (560, 'P', 4, 'TOTAL PATRIMONIO NETO Y PASIVO (A + B + C)', 'P.A+P.B+P.C', 0, '', ''),
  (570, 'DIF', 5, 'DIFERENCIA (PATRIMONIO NETO Y PASIVO - ACTIVO)', 'P+-A', 0, '', '');
