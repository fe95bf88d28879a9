-- Rows of the read-only lists that the program relies on by code, and the
-- journal types every company starts with.
--
-- Sources: the tax-agency keys of IvaClavesHacienda follow the sections of
-- IVA devengado and IVA deducible of the VAT self-assessment return, modelo
-- 303, as laid out in the form and record design the Agencia Tributaria
-- publishes;
-- bill states, remittance kinds and bill kinds are this program's own lists.

-- Bill states, in state order (codes 0 to 9).
INSERT INTO EstadoEfectos (EstadoEfectoID, Nombre) VALUES
  (0, 'Sin asignar'), (1, 'Por gestionar'), (2, 'Por aceptar'), (3, 'Aceptado'),
  (4, 'Gestión de cobro/pago'), (5, 'Gestión de descuento'), (6, 'Devuelto'),
  (7, 'Cobrado/Pagado'), (8, 'Incobrable'), (9, 'Renegociado');

-- Remittance kinds 1 to 5.
INSERT INTO TipoRemesas (TipoRemesaID, Nombre) VALUES
  (1, 'Ef. com. a cobrar: Gestión de cobro'),
  (2, 'Ef. com. a cobrar: Gestión de descuento'),
  (3, 'Ef. Com. a pagar: Confirming'),
  (4, 'Ef. com. a pagar: Carta de pago para recibos'),
  (5, 'Ef. com. a pagar: Carta de pago para transferencias');

-- Bill kinds of the payment methods. The payable remittances take their bills
-- by kind: confirming (5), receipts (3) and transfers (2). Identifiers run
-- without gaps because the drop-downs store the position of the chosen entry.
INSERT INTO TipoEfectos (TipoEfectoID, Nombre) VALUES
  (1, 'Efectivo'),
  (2, 'Transferencia'),
  (3, 'Recibo domiciliado'),
  (4, 'Letra de cambio'),
  (5, 'Confirming'),
  (6, 'Pagaré'),
  (7, 'Cheque'),
  (8, 'Tarjeta');

-- Tax-agency keys of the VAT types, one digit each. Input VAT ("S") follows
-- the deductible-VAT sections of modelo 303: keys 1, 3 and 5 are investment
-- goods, 4 and 5 intra-community acquisitions (declared in modelo 349), 6 the
-- compensations of the farming flat-rate scheme. Output VAT ("R"): 2 and 3
-- are the special schemes for second-hand goods and travel agencies, 4 the
-- intra-community supplies (modelo 349) and 5 the distance sales whose rate
-- depends on the customer's country.
INSERT INTO IvaClavesHacienda (Tipo, Clave, Nombre) VALUES
  ('S', '0', 'Operaciones interiores corrientes'),
  ('S', '1', 'Operaciones interiores con bienes de inversión'),
  ('S', '2', 'Importaciones de bienes corrientes'),
  ('S', '3', 'Importaciones de bienes de inversión'),
  ('S', '4', 'Adquisiciones intracomunitarias de bienes y servicios'),
  ('S', '5', 'Adquisiciones intracomunitarias de bienes de inversión'),
  ('S', '6', 'Compensaciones régimen especial agricultura, ganadería y pesca'),
  ('S', '7', 'Operaciones con inversión del sujeto pasivo'),
  ('S', '8', 'Rectificación de deducciones'),
  ('S', '9', 'Operaciones exentas o no sujetas'),
  ('R', '0', 'Régimen general'),
  ('R', '1', 'Exportaciones y operaciones asimiladas'),
  ('R', '2', 'Régimen especial de bienes usados, objetos de arte y antigüedades'),
  ('R', '3', 'Régimen especial de las agencias de viajes'),
  ('R', '4', 'Entregas intracomunitarias de bienes y prestaciones de servicios'),
  ('R', '5', 'Ventas a distancia intracomunitarias (ventanilla única)'),
  ('R', '6', 'Operaciones con inversión del sujeto pasivo'),
  ('R', '7', 'Operaciones no sujetas por reglas de localización'),
  ('R', '8', 'Operaciones exentas sin derecho a deducción'),
  ('R', '9', 'Modificación de bases y cuotas');

-- Journal types: "1" to "9" are the user's journals; the opening, closing,
-- regularisation and depreciation journals are the system's and can be
-- neither edited nor deleted.
INSERT INTO Diarios (Codigo, Nombre, Sistema) VALUES
  ('1', 'Diario general', 0),
  ('2', 'Facturas emitidas', 0),
  ('3', 'Facturas recibidas', 0),
  ('4', 'Cobros', 0),
  ('5', 'Pagos', 0),
  ('6', 'Bancos', 0),
  ('7', 'Nóminas', 0),
  ('8', 'Caja', 0),
  ('9', 'Varios', 0),
  ('A', 'Apertura', 1),
  ('C', 'Cierre', 1),
  ('M', 'Amortizaciones', 1),
  ('R', 'Regularización', 1);
