/*
 * Gives the sample company's extra master rows as four SQL statements, one each for ledger
 * accounts, tags, a journal and concepts, for the caller to run on the company file. INSERT OR
 * IGNORE skips a row that breaks a uniqueness rule of its table instead of failing the whole
 * statement.
 */
#include "masters/core/MuestraMaestros.h"

QStringList MuestraMaestros()
{
    // The account codes are ten digits, as CompruebaCodigoCuenta demands, and the third value is
    // the 'D' or 'H' nature. The tags are letters and digits only, journal 'B' has Sistema 0 so it
    // is not a system journal, and the concepts are numbers of at most two digits.
    return {
        QStringLiteral(
            "INSERT OR IGNORE INTO Cuentas (Codigo, Nombre, Tipo) VALUES "
            "('4300000004', 'Farmacia Lucía Ortega Ruiz', 'D'), "
            "('4300000005', 'Talleres Hermanos Gil, S.C.', 'D'), "
            "('4300000006', 'Ayuntamiento de Villaverde', 'D'), "
            "('4000000003', 'Importaciones Rhin GmbH', 'H'), "
            "('4100000003', 'Asesoría Fiscal Martín y Asociados', 'H'), "
            "('4100000004', 'Telefónica de España, S.A.U.', 'H'), "
            "('5720000001', 'Banco Santander c/c 0049 1500 05', 'D'), "
            "('5720000002', 'CaixaBank c/c 2100 0418 45', 'D'), "
            "('6230000000', 'Servicios de profesionales independientes', 'D'), "
            "('6290000000', 'Otros servicios', 'D'), "
            "('7050000000', 'Prestaciones de servicios', 'H'), "
            "('7590000000', 'Ingresos por servicios diversos', 'H'), "
            "('2810000000', 'Amortización acumulada del inmovilizado material', 'H')"),
        QStringLiteral("INSERT OR IGNORE INTO Etiquetas (Nombre) VALUES ('Feria2024'), ('ReformaLocal'), "
                       "('Subvencion'), ('VehiculoReparto'), ('Exportacion')"),
        QStringLiteral("INSERT OR IGNORE INTO Diarios (Codigo, Nombre, Sistema) VALUES ('B', 'Banco Santander', 0)"),
        QStringLiteral("INSERT OR IGNORE INTO Conceptos (Codigo, Nombre) VALUES (19, 'Cuota de autónomos'), "
                       "(20, 'Renting furgoneta')"),
    };
}
