-- Rows of the read-only lists that the program relies on by code.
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

-- System journals: opening, closing, depreciation and regularisation, and the first user journal.
INSERT INTO Diarios (Codigo, Nombre, Sistema) VALUES
  ('1', 'Diario general', 1), ('A', 'Apertura', 1), ('C', 'Cierre', 1),
  ('M', 'Amortizaciones', 1), ('R', 'Regularización', 1);
