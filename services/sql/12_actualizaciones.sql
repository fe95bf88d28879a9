-- The database version this template brings. The update check compares the
-- highest Version here with the master's; the update of company files runs
-- every row above a company's Config.Version, in ascending order, and needs
-- the highest row to be the program's version.
INSERT INTO Actualizaciones (Version, Sustituir, SQL) VALUES (23, '', '');
