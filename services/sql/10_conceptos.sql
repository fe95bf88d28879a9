-- Standard line texts and bank concepts every new company starts with.
--
-- Source of the bank concepts: the common concepts ("conceptos comunes") of
-- the Asociación Española de Banca, Cuaderno 43 "Información normalizada de
-- cuenta corriente", codes 01 to 17, 98 and 99. Statement lines carry the
-- code in their common-concept field; the posting rules compare it.
--
-- Names fit the 20 characters of the screens.

INSERT INTO Conceptos (Codigo, Nombre) VALUES
  ( 1, 'N/ Factura'),
  ( 2, 'S/ Factura'),
  ( 3, 'Cobro factura'),
  ( 4, 'Pago factura'),
  ( 5, 'Nómina'),
  ( 6, 'Seguros sociales'),
  ( 7, 'Liquidación de IVA'),
  ( 8, 'Retenciones IRPF'),
  ( 9, 'Gastos bancarios'),
  (10, 'Intereses'),
  (11, 'Remesa de efectos'),
  (12, 'Efectos devueltos'),
  (13, 'Traspaso'),
  (14, 'Alquiler'),
  (15, 'Amortización'),
  (16, 'Anticipo'),
  (17, 'Aportación de socios'),
  (18, 'Impuesto Sociedades');

INSERT INTO ConceptosBancarios (Codigo, Nombre) VALUES
  ('01', 'Talones, reintegros'),
  ('02', 'Abonarés, ingresos'),
  ('03', 'Domiciliaciones'),
  ('04', 'Transferencias'),
  ('05', 'Amortiz. préstamos'),
  ('06', 'Remesas de efectos'),
  ('07', 'Suscripciones'),
  ('08', 'Dividendos, cupones'),
  ('09', 'Bolsa y valores'),
  ('10', 'Cheques gasolina'),
  ('11', 'Cajero automático'),
  ('12', 'Tarjetas'),
  ('13', 'Op. extranjero'),
  ('14', 'Devoluciones'),
  ('15', 'Nóminas, seg. social'),
  ('16', 'Timbres, corretajes'),
  ('17', 'Int. y comisiones'),
  ('98', 'Anulaciones'),
  ('99', 'Varios');
