-- VAT, equivalence-surcharge and IGIC types every new company starts with.
--
-- Sources:
-- - Rates: Ley 37/1992, del Impuesto sobre el Valor Añadido (LIVA), arts. 90
--   and 91 (21 %, 10 %, 4 %); art. 161 (equivalence surcharge 5,2 %, 1,4 %,
--   0,5 % and 1,75 % for tobacco); art. 130 (flat-rate compensation of the
--   farming scheme, 12 % and 10,5 %). The 0 % rate of basic food applied only
--   until 2024, so its types ship in disuse.
-- - Exemption codes E1 to E6 of the zero-quota output types: the SII
--   register design of the Agencia Tributaria (list "CausaExencion": E1 art.
--   20, E2 art. 21, E3 art. 22, E4 arts. 23 and 24, E5 art. 25, E6 others).
-- - Distance-sales rates by country: standard VAT rates of the Member States
--   as published by the European Commission ("VAT rates applied in the
--   Member States of the European Union"), as in force in 2025. They change;
--   the user keeps them up to date in the type's per-country list.
-- - IGIC: Ley 4/2012, de 25 de junio, de medidas administrativas y fiscales de
--   la Comunidad Autónoma de Canarias, art. 27 and following, rates of the
--   Impuesto General Indirecto Canario as in force in 2025 (0 %, 3 %, 5 %,
--   7 %, 9,5 %, 15 % and 20 %, and 1 % for some fuels from 2025). The IGIC
--   types ship in disuse; a Canary company switches them on.
-- - Temporary reduced VAT rates of 2022 to 2024, shipped in disuse so that
--   invoices of those years can still be typed: 5 % (electricity, and basic
--   oils and pasta) with a 0,62 % surcharge, Real Decreto-ley 20/2022 and
--   8/2023; 2 % and 7,5 % (oils and pasta, second half of 2024) with 0,26 %
--   and 1 % surcharges, Real Decreto-ley 4/2024.
-- - A non-deductible input type has no VAT account: its quota is part of the
--   cost and is posted to the expense account of the base.
--
-- Codes 1-20 are input VAT (Tipo 1), 21-39 output VAT (Tipo 2), 41-48 input
-- IGIC, 51-58 output IGIC, 61-63 input and 64-66 output VAT at the
-- temporary rates. The lowest code of each kind is the general
-- rate, which the invoice editor offers first when the company has no default.
--
-- ClaveHacienda: tax-agency key of 05_seed_base.sql (IvaClavesHacienda).
-- Clave, the internal grouping key: 0 ordinary domestic, 1 investment goods,
-- 2 imports and exports, 3 intra-community, 4 reverse charge, 5 exempt or not
-- subject, 6 farming compensations, 7 not deductible, 8 distance sales,
-- 9 IGIC.
-- The equivalence surcharge sits on the output types and is charged only to
-- customers under the surcharge scheme. Self-charged input types (AutoRep)
-- charge the same amount on a 4771 output account.
-- Imports, exports and intra-community operations are declared in other
-- returns (DUA, modelo 349), not in modelo 347.
-- The 349's operation key follows from the intra-community types: an output
-- type not subject (SiiRepCuotaCeroTipo 1, art. 69 LIVA: the service is
-- located where the business customer is) is a supply of services (key
-- S), any other output type a delivery of goods (E); on the input side the
-- same mark makes an acquisition of services (I, code 20: reverse charge of
-- art. 84.Uno.2º LIVA), any other an acquisition of goods (A). Keys from the
-- 349 record design of the Agencia Tributaria, position 133.

-- Input VAT.
INSERT INTO TiposIva (Codigo, Tipo, Nombre, Iva, Recargo, CuentaIva, CuentaRec, CuentaIvaAuto,
                      Deducible, AutoRep, StandBy, EsIgic, Clave, ClaveHacienda, IncluirEn347, IncluirEn340,
                      OnLine, SiiRepCuotaCeroTipo, SiiRepCuotaCeroClave, SiiRepCuotaCeroExport) VALUES
  ( 1, 1, 'IVA soportado 21%',                       21,   0, '4720002100', '', '',           1, 0, 0, 0, 0, '0', 1, 1, '', 0, '', 0),
  ( 2, 1, 'IVA soportado 10%',                       10,   0, '4720001000', '', '',           1, 0, 0, 0, 0, '0', 1, 1, '', 0, '', 0),
  ( 3, 1, 'IVA soportado 4%',                         4,   0, '4720000400', '', '',           1, 0, 0, 0, 0, '0', 1, 1, '', 0, '', 0),
  ( 4, 1, 'IVA soportado 0%',                         0,   0, '',           '', '',           1, 0, 1, 0, 0, '0', 1, 1, '', 0, '', 0),
  ( 5, 1, 'Operaciones exentas o no sujetas',         0,   0, '',           '', '',           1, 0, 0, 0, 5, '9', 1, 1, '', 0, '', 0),
  ( 6, 1, 'IVA soportado bienes de inversión 21%',   21,   0, '4720002100', '', '',           1, 0, 0, 0, 1, '1', 1, 1, '', 0, '', 0),
  ( 7, 1, 'Importación 21%',                         21,   0, '4720002100', '', '',           1, 0, 0, 0, 2, '2', 0, 1, '', 0, '', 0),
  ( 8, 1, 'Importación 10%',                         10,   0, '4720001000', '', '',           1, 0, 0, 0, 2, '2', 0, 1, '', 0, '', 0),
  ( 9, 1, 'Importación bienes de inversión 21%',     21,   0, '4720002100', '', '',           1, 0, 0, 0, 2, '3', 0, 1, '', 0, '', 0),
  (10, 1, 'Adquisición intracomunitaria 21%',        21,   0, '4720002100', '', '4771002100', 1, 1, 0, 0, 3, '4', 0, 1, '', 0, '', 0),
  (11, 1, 'Adquisición intracomunitaria 10%',        10,   0, '4720001000', '', '4771001000', 1, 1, 0, 0, 3, '4', 0, 1, '', 0, '', 0),
  (12, 1, 'Adquisición intracomunitaria 4%',          4,   0, '4720000400', '', '4771000400', 1, 1, 0, 0, 3, '4', 0, 1, '', 0, '', 0),
  (13, 1, 'Adq. intracom. bienes de inversión 21%',  21,   0, '4720002100', '', '4771002100', 1, 1, 0, 0, 3, '5', 0, 1, '', 0, '', 0),
  (14, 1, 'Inversión del sujeto pasivo 21%',         21,   0, '4720002100', '', '4771002100', 1, 1, 0, 0, 4, '7', 1, 1, '', 0, '', 0),
  (15, 1, 'Inversión del sujeto pasivo 10%',         10,   0, '4720001000', '', '4771001000', 1, 1, 0, 0, 4, '7', 1, 1, '', 0, '', 0),
  (16, 1, 'Compensación REAGYP 12%',                 12,   0, '4720001200', '', '',           1, 0, 0, 0, 6, '6', 1, 1, '', 0, '', 0),
  (17, 1, 'Compensación REAGYP 10,5%',               10.5, 0, '4720001050', '', '',           1, 0, 0, 0, 6, '6', 1, 1, '', 0, '', 0),
  (18, 1, 'IVA soportado no deducible 21%',          21,   0, '',           '', '',           0, 0, 0, 0, 7, '0', 1, 1, '', 0, '', 0),
  (19, 1, 'IVA soportado no deducible 10%',          10,   0, '',           '', '',           0, 0, 0, 0, 7, '0', 1, 1, '', 0, '', 0),
  (20, 1, 'Adq. intracomunitaria de servicios 21%',  21,   0, '4720002100', '', '4771002100', 1, 1, 0, 0, 3, '4', 0, 1, '', 1, '', 0);

-- Output VAT. A zero-rate output type says how the SII reports it:
-- SiiRepCuotaCeroTipo 1 not subject, 2 subject but exempt, with its code.
INSERT INTO TiposIva (Codigo, Tipo, Nombre, Iva, Recargo, CuentaIva, CuentaRec, CuentaIvaAuto,
                      Deducible, AutoRep, StandBy, EsIgic, Clave, ClaveHacienda, IncluirEn347, IncluirEn340,
                      OnLine, SiiRepCuotaCeroTipo, SiiRepCuotaCeroClave, SiiRepCuotaCeroExport) VALUES
  (21, 2, 'IVA repercutido 21%',                     21, 5.2,  '4770002100', '4770000520', '', 1, 0, 0, 0, 0, '0', 1, 1, '', 0, '',   0),
  (22, 2, 'IVA repercutido 10%',                     10, 1.4,  '4770001000', '4770000140', '', 1, 0, 0, 0, 0, '0', 1, 1, '', 0, '',   0),
  (23, 2, 'IVA repercutido 4%',                       4, 0.5,  '4770000400', '4770000050', '', 1, 0, 0, 0, 0, '0', 1, 1, '', 0, '',   0),
  (24, 2, 'IVA repercutido 21% tabaco',              21, 1.75, '4770002100', '4770000175', '', 1, 0, 0, 0, 0, '0', 1, 1, '', 0, '',   0),
  (25, 2, 'IVA repercutido 0%',                       0, 0,    '',           '',           '', 1, 0, 1, 0, 0, '0', 1, 1, '', 2, 'E6', 0),
  (26, 2, 'Exenta (art. 20 LIVA)',                    0, 0,    '',           '',           '', 1, 0, 0, 0, 5, '8', 1, 1, '', 2, 'E1', 0),
  (27, 2, 'Exportación (art. 21 LIVA)',               0, 0,    '',           '',           '', 1, 0, 0, 0, 2, '1', 0, 1, '', 2, 'E2', 1),
  (28, 2, 'Entrega intracomunitaria (art. 25 LIVA)',  0, 0,    '',           '',           '', 1, 0, 0, 0, 3, '4', 0, 1, '', 2, 'E5', 0),
  (29, 2, 'Servicios intracomunitarios no sujetos',   0, 0,    '',           '',           '', 1, 0, 0, 0, 3, '4', 0, 1, '', 1, 'E6', 0),
  (30, 2, 'No sujeta por reglas de localización',     0, 0,    '',           '',           '', 1, 0, 0, 0, 5, '7', 0, 1, '', 1, 'E6', 0),
  (31, 2, 'Inversión del sujeto pasivo (art. 84)',    0, 0,    '',           '',           '', 1, 0, 0, 0, 4, '6', 1, 1, '', 1, 'E6', 0),
  (32, 2, 'Ventas a distancia UE (ventanilla única)', 21, 0,   '4772000000', '',           '', 1, 0, 0, 0, 8, '5', 0, 1,
       replace('AT;20;0|BE;21;0|BG;20;0|CY;19;0|CZ;21;0|DE;19;0|DK;25;0|EE;24;0|FI;25.5;0|FR;20;0|GR;24;0|HR;25;0|HU;27;0|'
               || 'IE;23;0|IT;22;0|LT;21;0|LU;17;0|LV;21;0|MT;18;0|NL;21;0|PL;23;0|PT;23;0|RO;21;0|SE;25;0|SI;22;0|SK;23;0',
               '|', char(13) || char(10)),
       0, '', 0);

-- Canary Islands IGIC, input and output.
INSERT INTO TiposIva (Codigo, Tipo, Nombre, Iva, Recargo, CuentaIva, CuentaRec, CuentaIvaAuto,
                      Deducible, AutoRep, StandBy, EsIgic, Clave, ClaveHacienda, IncluirEn347, IncluirEn340,
                      OnLine, SiiRepCuotaCeroTipo, SiiRepCuotaCeroClave, SiiRepCuotaCeroExport) VALUES
  (41, 1, 'IGIC soportado 7%',      7,   0, '4729000700', '', '', 1, 0, 1, 1, 9, '0', 1, 1, '', 0, '',   0),
  (42, 1, 'IGIC soportado 3%',      3,   0, '4729000300', '', '', 1, 0, 1, 1, 9, '0', 1, 1, '', 0, '',   0),
  (43, 1, 'IGIC soportado 0%',      0,   0, '',           '', '', 1, 0, 1, 1, 9, '0', 1, 1, '', 0, '',   0),
  (44, 1, 'IGIC soportado 9,5%',    9.5, 0, '4729000950', '', '', 1, 0, 1, 1, 9, '0', 1, 1, '', 0, '',   0),
  (45, 1, 'IGIC soportado 15%',    15,   0, '4729001500', '', '', 1, 0, 1, 1, 9, '0', 1, 1, '', 0, '',   0),
  (46, 1, 'IGIC soportado 20%',    20,   0, '4729002000', '', '', 1, 0, 1, 1, 9, '0', 1, 1, '', 0, '',   0),
  (47, 1, 'IGIC soportado 5%',      5,   0, '4729000500', '', '', 1, 0, 1, 1, 9, '0', 1, 1, '', 0, '',   0),
  (48, 1, 'IGIC soportado 1%',      1,   0, '4729000100', '', '', 1, 0, 1, 1, 9, '0', 1, 1, '', 0, '',   0),
  (51, 2, 'IGIC repercutido 7%',    7,   0, '4779000700', '', '', 1, 0, 1, 1, 9, '0', 1, 1, '', 0, '',   0),
  (52, 2, 'IGIC repercutido 3%',    3,   0, '4779000300', '', '', 1, 0, 1, 1, 9, '0', 1, 1, '', 0, '',   0),
  (53, 2, 'IGIC repercutido 0%',    0,   0, '',           '', '', 1, 0, 1, 1, 9, '0', 1, 1, '', 2, 'E6', 0),
  (54, 2, 'IGIC repercutido 9,5%',  9.5, 0, '4779000950', '', '', 1, 0, 1, 1, 9, '0', 1, 1, '', 0, '',   0),
  (55, 2, 'IGIC repercutido 15%',  15,   0, '4779001500', '', '', 1, 0, 1, 1, 9, '0', 1, 1, '', 0, '',   0),
  (56, 2, 'IGIC repercutido 20%',  20,   0, '4779002000', '', '', 1, 0, 1, 1, 9, '0', 1, 1, '', 0, '',   0),
  (57, 2, 'IGIC repercutido 5%',    5,   0, '4779000500', '', '', 1, 0, 1, 1, 9, '0', 1, 1, '', 0, '',   0),
  (58, 2, 'IGIC repercutido 1%',    1,   0, '4779000100', '', '', 1, 0, 1, 1, 9, '0', 1, 1, '', 0, '',   0);

-- Temporary reduced VAT rates of 2022-2024, in disuse.
INSERT INTO TiposIva (Codigo, Tipo, Nombre, Iva, Recargo, CuentaIva, CuentaRec, CuentaIvaAuto,
                      Deducible, AutoRep, StandBy, EsIgic, Clave, ClaveHacienda, IncluirEn347, IncluirEn340,
                      OnLine, SiiRepCuotaCeroTipo, SiiRepCuotaCeroClave, SiiRepCuotaCeroExport) VALUES
  (61, 1, 'IVA soportado 5% (2022-2024)',    5,   0,    '4720000500', '',           '', 1, 0, 1, 0, 0, '0', 1, 1, '', 0, '', 0),
  (62, 1, 'IVA soportado 2% (2024)',         2,   0,    '4720000200', '',           '', 1, 0, 1, 0, 0, '0', 1, 1, '', 0, '', 0),
  (63, 1, 'IVA soportado 7,5% (2024)',       7.5, 0,    '4720000750', '',           '', 1, 0, 1, 0, 0, '0', 1, 1, '', 0, '', 0),
  (64, 2, 'IVA repercutido 5% (2022-2024)',  5,   0.62, '4770000500', '4770000062', '', 1, 0, 1, 0, 0, '0', 1, 1, '', 0, '', 0),
  (65, 2, 'IVA repercutido 2% (2024)',       2,   0.26, '4770000200', '4770000026', '', 1, 0, 1, 0, 0, '0', 1, 1, '', 0, '', 0),
  (66, 2, 'IVA repercutido 7,5% (2024)',     7.5, 1,    '4770000750', '4770000100', '', 1, 0, 1, 0, 0, '0', 1, 1, '', 0, '', 0);
