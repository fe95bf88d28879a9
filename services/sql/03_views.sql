-- Current balance of each account as the journal grids show it beside a
-- line: every year and journal kept in Saldos, closing and regularisation
-- included, so that it is the account's balance as it stands in the books.
CREATE VIEW Saldos_Act AS
  SELECT Cuenta, round(sum(Debe), 2) AS Debe, round(sum(Haber), 2) AS Haber
    FROM Saldos GROUP BY Cuenta;

CREATE VIEW Cuentas_Saldos_Act AS
  SELECT C.Codigo AS Cuenta, C.Nombre AS Nombre,
         ifnull(S.Debe, 0) AS Debe, ifnull(S.Haber, 0) AS Haber
    FROM Cuentas AS C LEFT JOIN Saldos_Act AS S ON S.Cuenta = C.Codigo;

CREATE VIEW FacturasConTotal AS
  SELECT F.*, round(F.Base1 + F.Base2 + F.Base3 + F.Iva1 + F.Iva2 + F.Iva3 + F.Rec1 + F.Rec2 + F.Rec3, 2) AS Total
    FROM Facturas AS F;
