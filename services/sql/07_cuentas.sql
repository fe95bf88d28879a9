-- Ledger accounts every new company starts with: the ones its settings point
-- at (withholding, profit and loss, collections and payments, bill accounts)
-- and the VAT, surcharge and IGIC accounts of the VAT types shipped in
-- 08_tipos_iva.sql.
--
-- Source: Plan General de Contabilidad, Real Decreto 1514/2007, and its
-- small-company version, Real Decreto 1515/2007, as amended by Real Decreto
-- 1/2021 (accounts and their natures, Cuarta parte "Cuadro de cuentas").
--
-- Every code is 10 digits under an existing 3-digit grouping account. The
-- company-settings defaults are the 4-digit account followed by six zeros.
-- VAT accounts end in the rate times 100 (4720002100 is input VAT at 21 %).

-- Defaults of the company settings.
INSERT INTO Cuentas (Codigo, Nombre, Tipo) VALUES
  ('1290000000', 'Resultado del ejercicio', 'H'),
  ('4730000000', 'Hacienda Pública, retenciones y pagos a cuenta', 'D'),
  ('4751000000', 'Hacienda Pública, acreedora por retenciones practicadas', 'H'),
  ('5208000000', 'Deudas por efectos descontados', 'H'),
  ('5720000000', 'Bancos e instituciones de crédito c/c vista, euros', 'D'),
  ('6260000000', 'Servicios bancarios y similares', 'D'),
  ('6653000000', 'Intereses por descuento de efectos en otras ent. de crédito', 'D'),
  ('7620000000', 'Ingresos de créditos por efectos devueltos', 'H');

-- Cash and the VAT settlement accounts.
INSERT INTO Cuentas (Codigo, Nombre, Tipo) VALUES
  ('5700000000', 'Caja, euros', 'D'),
  ('4700000000', 'Hacienda Pública, deudora por IVA', 'D'),
  ('4750000000', 'Hacienda Pública, acreedora por IVA', 'H');

-- Input VAT.
INSERT INTO Cuentas (Codigo, Nombre, Tipo) VALUES
  ('4720002100', 'H.P. IVA soportado 21%', 'D'),
  ('4720001000', 'H.P. IVA soportado 10%', 'D'),
  ('4720000400', 'H.P. IVA soportado 4%', 'D'),
  ('4720001200', 'H.P. IVA soportado compensación REAGYP 12%', 'D'),
  ('4720001050', 'H.P. IVA soportado compensación REAGYP 10,5%', 'D'),
  ('4720000500', 'H.P. IVA soportado 5%', 'D'),
  ('4720000750', 'H.P. IVA soportado 7,5%', 'D'),
  ('4720000200', 'H.P. IVA soportado 2%', 'D');

-- Output VAT, equivalence surcharge and self-charged VAT.
INSERT INTO Cuentas (Codigo, Nombre, Tipo) VALUES
  ('4770002100', 'H.P. IVA repercutido 21%', 'H'),
  ('4770001000', 'H.P. IVA repercutido 10%', 'H'),
  ('4770000400', 'H.P. IVA repercutido 4%', 'H'),
  ('4770000520', 'H.P. IVA repercutido recargo de equivalencia 5,2%', 'H'),
  ('4770000140', 'H.P. IVA repercutido recargo de equivalencia 1,4%', 'H'),
  ('4770000050', 'H.P. IVA repercutido recargo de equivalencia 0,5%', 'H'),
  ('4770000175', 'H.P. IVA repercutido recargo de equivalencia 1,75%', 'H'),
  ('4770000500', 'H.P. IVA repercutido 5%', 'H'),
  ('4770000750', 'H.P. IVA repercutido 7,5%', 'H'),
  ('4770000200', 'H.P. IVA repercutido 2%', 'H'),
  ('4770000062', 'H.P. IVA repercutido recargo de equivalencia 0,62%', 'H'),
  ('4770000100', 'H.P. IVA repercutido recargo de equivalencia 1%', 'H'),
  ('4770000026', 'H.P. IVA repercutido recargo de equivalencia 0,26%', 'H'),
  ('4771002100', 'H.P. IVA autorepercutido 21%', 'H'),
  ('4771001000', 'H.P. IVA autorepercutido 10%', 'H'),
  ('4771000400', 'H.P. IVA autorepercutido 4%', 'H'),
  ('4772000000', 'H.P. IVA repercutido ventanilla única (ventas a distancia)', 'H');

-- Canary Islands IGIC, kept apart from VAT because it is settled with the
-- Canary tax agency.
INSERT INTO Cuentas (Codigo, Nombre, Tipo) VALUES
  ('4729000700', 'H.P. IGIC soportado 7%', 'D'),
  ('4729000300', 'H.P. IGIC soportado 3%', 'D'),
  ('4729000500', 'H.P. IGIC soportado 5%', 'D'),
  ('4729000100', 'H.P. IGIC soportado 1%', 'D'),
  ('4729000950', 'H.P. IGIC soportado 9,5%', 'D'),
  ('4729001500', 'H.P. IGIC soportado 15%', 'D'),
  ('4729002000', 'H.P. IGIC soportado 20%', 'D'),
  ('4779000700', 'H.P. IGIC repercutido 7%', 'H'),
  ('4779000300', 'H.P. IGIC repercutido 3%', 'H'),
  ('4779000500', 'H.P. IGIC repercutido 5%', 'H'),
  ('4779000100', 'H.P. IGIC repercutido 1%', 'H'),
  ('4779000950', 'H.P. IGIC repercutido 9,5%', 'H'),
  ('4779001500', 'H.P. IGIC repercutido 15%', 'H'),
  ('4779002000', 'H.P. IGIC repercutido 20%', 'H');
