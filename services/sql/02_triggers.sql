-- Saldos holds, per account, year, month and journal, the sums of the debit
-- and credit amounts of the journal lines. The triggers move exactly each
-- line's amount; sums are kept rounded to cents so that adding and taking
-- away the same amounts never leaves a drift. A row goes when its last line
-- goes. The date parts are taken with substr so that the triggers need no
-- function of ours and run on any connection.
--
-- AeatLog records alterations of journal lines: "B" for a deleted line,
-- "M" for a changed one (the old values, with the new ones in Info).
-- Inserting a line is not an alteration and is not logged.

CREATE TRIGGER TR_Apuntes_Insert AFTER INSERT ON Apuntes
BEGIN
  INSERT OR IGNORE INTO Saldos (Cuenta, Periodo, Mes, Diario, Debe, Haber)
    VALUES (NEW.Cuenta, CAST(substr(NEW.Fecha, 1, 4) AS INTEGER), CAST(substr(NEW.Fecha, 6, 2) AS INTEGER), NEW.Diario, 0, 0);
  UPDATE Saldos
     SET Debe = round(Debe + (CASE WHEN NEW.Tipo = 'D' THEN NEW.Importe ELSE 0 END), 2),
         Haber = round(Haber + (CASE WHEN NEW.Tipo = 'D' THEN 0 ELSE NEW.Importe END), 2)
   WHERE Cuenta = NEW.Cuenta AND Periodo = CAST(substr(NEW.Fecha, 1, 4) AS INTEGER)
     AND Mes = CAST(substr(NEW.Fecha, 6, 2) AS INTEGER) AND Diario = NEW.Diario;
END;

CREATE TRIGGER TR_Apuntes_Delete AFTER DELETE ON Apuntes
BEGIN
  UPDATE Saldos
     SET Debe = round(Debe - (CASE WHEN OLD.Tipo = 'D' THEN OLD.Importe ELSE 0 END), 2),
         Haber = round(Haber - (CASE WHEN OLD.Tipo = 'D' THEN 0 ELSE OLD.Importe END), 2)
   WHERE Cuenta = OLD.Cuenta AND Periodo = CAST(substr(OLD.Fecha, 1, 4) AS INTEGER)
     AND Mes = CAST(substr(OLD.Fecha, 6, 2) AS INTEGER) AND Diario = OLD.Diario;
  DELETE FROM Saldos
   WHERE Cuenta = OLD.Cuenta AND Periodo = CAST(substr(OLD.Fecha, 1, 4) AS INTEGER)
     AND Mes = CAST(substr(OLD.Fecha, 6, 2) AS INTEGER) AND Diario = OLD.Diario
     AND NOT EXISTS (SELECT 1 FROM Apuntes AS A
                      WHERE A.Cuenta = OLD.Cuenta AND A.Diario = OLD.Diario
                        AND A.Fecha >= substr(OLD.Fecha, 1, 7) || '-00' AND A.Fecha <= substr(OLD.Fecha, 1, 7) || '-99');
  INSERT INTO AeatLog (Operacion, Fecha, FechaAsiento, Asiento, Cuenta, Tipo, Importe, Info)
    VALUES ('B', datetime('now', 'localtime'), OLD.Fecha, OLD.Asiento, OLD.Cuenta, OLD.Tipo, OLD.Importe, OLD.Concepto);
END;

CREATE TRIGGER TR_Apuntes_Update AFTER UPDATE OF Cuenta, Fecha, Diario, Tipo, Importe ON Apuntes
BEGIN
  UPDATE Saldos
     SET Debe = round(Debe - (CASE WHEN OLD.Tipo = 'D' THEN OLD.Importe ELSE 0 END), 2),
         Haber = round(Haber - (CASE WHEN OLD.Tipo = 'D' THEN 0 ELSE OLD.Importe END), 2)
   WHERE Cuenta = OLD.Cuenta AND Periodo = CAST(substr(OLD.Fecha, 1, 4) AS INTEGER)
     AND Mes = CAST(substr(OLD.Fecha, 6, 2) AS INTEGER) AND Diario = OLD.Diario;
  INSERT OR IGNORE INTO Saldos (Cuenta, Periodo, Mes, Diario, Debe, Haber)
    VALUES (NEW.Cuenta, CAST(substr(NEW.Fecha, 1, 4) AS INTEGER), CAST(substr(NEW.Fecha, 6, 2) AS INTEGER), NEW.Diario, 0, 0);
  UPDATE Saldos
     SET Debe = round(Debe + (CASE WHEN NEW.Tipo = 'D' THEN NEW.Importe ELSE 0 END), 2),
         Haber = round(Haber + (CASE WHEN NEW.Tipo = 'D' THEN 0 ELSE NEW.Importe END), 2)
   WHERE Cuenta = NEW.Cuenta AND Periodo = CAST(substr(NEW.Fecha, 1, 4) AS INTEGER)
     AND Mes = CAST(substr(NEW.Fecha, 6, 2) AS INTEGER) AND Diario = NEW.Diario;
  DELETE FROM Saldos
   WHERE Cuenta = OLD.Cuenta AND Periodo = CAST(substr(OLD.Fecha, 1, 4) AS INTEGER)
     AND Mes = CAST(substr(OLD.Fecha, 6, 2) AS INTEGER) AND Diario = OLD.Diario
     AND NOT EXISTS (SELECT 1 FROM Apuntes AS A
                      WHERE A.Cuenta = OLD.Cuenta AND A.Diario = OLD.Diario
                        AND A.Fecha >= substr(OLD.Fecha, 1, 7) || '-00' AND A.Fecha <= substr(OLD.Fecha, 1, 7) || '-99');
  INSERT INTO AeatLog (Operacion, Fecha, FechaAsiento, Asiento, Cuenta, Tipo, Importe, Info)
    SELECT 'M', datetime('now', 'localtime'), OLD.Fecha, OLD.Asiento, OLD.Cuenta, OLD.Tipo, OLD.Importe,
           'Ahora: ' || NEW.Fecha || ' ' || NEW.Cuenta || ' ' || NEW.Tipo || ' ' || printf('%.2f', NEW.Importe)
     WHERE OLD.Fecha IS NOT NEW.Fecha OR OLD.Cuenta IS NOT NEW.Cuenta OR OLD.Tipo IS NOT NEW.Tipo
        OR OLD.Importe IS NOT NEW.Importe OR OLD.Diario IS NOT NEW.Diario;
END;
