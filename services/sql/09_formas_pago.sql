-- Payment methods every new company starts with.
--
-- Source of ClaveHacienda: the means of collection or payment of the cash-basis
-- VAT records of the VAT register book, modelo 340 (record design published
-- by the Agencia Tributaria, cash-basis fields added in 2014): "C" transfer
-- to or from a bank account,
-- "T" cheque, "O" other means. The 340 file writes the cheque reference for
-- "T" and the bank account otherwise.
--
-- TipoEfectoID is a row of TipoEfectos (05_seed_base.sql). Identifiers run
-- 1, 2, 3 ... without gaps because the drop-downs store the position of the
-- chosen entry. Names fit the 20 characters of the screen.
-- Due-date rule: Entrada is the percentage paid at once; Vencimientos
-- instalments follow, the first Desplazamiento days after the invoice and the
-- others every Intervalo days.
INSERT INTO FormasDePago (FPagoID, Nombre, TipoEfectoID, Vencimientos, Desplazamiento, Intervalo, Entrada,
                          DespMax, DiaPago1, DiaPago2, DiaPago3, EfectoComercial, EfectoGirado, ClaveHacienda) VALUES
  ( 1, 'Contado',              1, 0,  0,  0, 100, 0, 0, 0, 0, 0, 0, 'O'),
  ( 2, 'Transferencia',        2, 1,  0,  0,   0, 0, 0, 0, 0, 0, 0, 'C'),
  ( 3, 'Transferencia 30 d.',  2, 1, 30,  0,   0, 0, 0, 0, 0, 0, 0, 'C'),
  ( 4, 'Transferencia 60 d.',  2, 1, 60,  0,   0, 0, 0, 0, 0, 0, 0, 'C'),
  ( 5, 'Transferencia 90 d.',  2, 1, 90,  0,   0, 0, 0, 0, 0, 0, 0, 'C'),
  ( 6, 'Recibo domiciliado',   3, 1,  0,  0,   0, 0, 0, 0, 0, 1, 0, 'C'),
  ( 7, 'Recibo 30 días',       3, 1, 30,  0,   0, 0, 0, 0, 0, 1, 0, 'C'),
  ( 8, 'Recibo 60 días',       3, 1, 60,  0,   0, 0, 0, 0, 0, 1, 0, 'C'),
  ( 9, 'Recibo 90 días',       3, 1, 90,  0,   0, 0, 0, 0, 0, 1, 0, 'C'),
  (10, 'Recibo 30-60 días',    3, 2, 30, 30,   0, 0, 0, 0, 0, 1, 0, 'C'),
  (11, 'Recibo 30-60-90 días', 3, 3, 30, 30,   0, 0, 0, 0, 0, 1, 0, 'C'),
  (12, 'Letra 30 días',        4, 1, 30,  0,   0, 0, 0, 0, 0, 1, 1, 'O'),
  (13, 'Letra 60 días',        4, 1, 60,  0,   0, 0, 0, 0, 0, 1, 1, 'O'),
  (14, 'Letra 90 días',        4, 1, 90,  0,   0, 0, 0, 0, 0, 1, 1, 'O'),
  (15, 'Pagaré 30 días',       6, 1, 30,  0,   0, 0, 0, 0, 0, 1, 0, 'O'),
  (16, 'Pagaré 60 días',       6, 1, 60,  0,   0, 0, 0, 0, 0, 1, 0, 'O'),
  (17, 'Confirming 90 días',   5, 1, 90,  0,   0, 0, 0, 0, 0, 0, 0, 'C'),
  (18, 'Cheque',               7, 1,  0,  0,   0, 0, 0, 0, 0, 0, 0, 'T'),
  (19, 'Tarjeta',              8, 0,  0,  0, 100, 0, 0, 0, 0, 0, 0, 'O');
