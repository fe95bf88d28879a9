-- Tables of the master database and the update template only; a new company
-- is a copy of the master with these dropped.
CREATE TABLE Actualizaciones (Version INTEGER PRIMARY KEY, Sustituir TEXT DEFAULT '', SQL TEXT DEFAULT '', SQLMariaDB TEXT DEFAULT '');
CREATE TABLE Integridad (Tabla TEXT, Campo TEXT, ValidarCampo TEXT, ClaveForanea TEXT, ValidarClave TEXT);
CREATE TABLE FacturasClaveOperacion (Origen TEXT NOT NULL, Tipo TEXT DEFAULT '', Clave TEXT NOT NULL, Descrip TEXT DEFAULT '', Tag TEXT DEFAULT '', Valores TEXT DEFAULT '');
CREATE TABLE PerceptorClave (Clave TEXT NOT NULL, SubClave TEXT, Nombre TEXT DEFAULT '');
CREATE TABLE Global (Clave TEXT PRIMARY KEY, Valor TEXT);
