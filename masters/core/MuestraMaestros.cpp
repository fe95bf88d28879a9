#include "masters/core/MuestraMaestros.h"

QStringList MuestraMaestros()
{
    return {
        QStringLiteral(
            "INSERT OR IGNORE INTO Cuentas (Codigo, Nombre, Tipo) VALUES "
            "('4300000001', 'Distribuciones Levante, S.L.', 'D'), "
            "('4300000002', 'Hostelería del Cantábrico, S.A.', 'D'), "
            "('4300000003', 'Farmacia Lucía Ortega Ruiz', 'D'), "
            "('4300000004', 'Talleres Hermanos Gil, S.C.', 'D'), "
            "('4300000005', 'Ayuntamiento de Villaverde', 'D'), "
            "('4000000001', 'Almacenes Mediterráneo, S.A.', 'H'), "
            "('4000000002', 'Papelera Industrial del Norte, S.L.', 'H'), "
            "('4000000003', 'Importaciones Rhin GmbH', 'H'), "
            "('4100000001', 'Iberdrola Clientes, S.A.U.', 'H'), "
            "('4100000002', 'Asesoría Fiscal Martín y Asociados', 'H'), "
            "('4100000003', 'Telefónica de España, S.A.U.', 'H'), "
            "('5720000001', 'Banco Santander c/c 0049 1500 05', 'D'), "
            "('5720000002', 'CaixaBank c/c 2100 0418 45', 'D'), "
            "('6000000000', 'Compras de mercaderías', 'D'), "
            "('6210000000', 'Arrendamientos y cánones', 'D'), "
            "('6230000000', 'Servicios de profesionales independientes', 'D'), "
            "('6280000000', 'Suministros', 'D'), "
            "('6290000000', 'Otros servicios', 'D'), "
            "('6400000000', 'Sueldos y salarios', 'D'), "
            "('6420000000', 'Seguridad Social a cargo de la empresa', 'D'), "
            "('7000000000', 'Ventas de mercaderías', 'H'), "
            "('7050000000', 'Prestaciones de servicios', 'H'), "
            "('7590000000', 'Ingresos por servicios diversos', 'H'), "
            "('2170000000', 'Equipos para procesos de información', 'D'), "
            "('2810000000', 'Amortización acumulada del inmovilizado material', 'H')"),
        QStringLiteral("INSERT OR IGNORE INTO Etiquetas (Nombre) VALUES ('Feria2024'), ('ReformaLocal'), "
                       "('Subvencion'), ('VehiculoReparto'), ('Exportacion')"),
        QStringLiteral("INSERT OR IGNORE INTO Diarios (Codigo, Nombre, Sistema) VALUES ('B', 'Banco Santander', 0)"),
        QStringLiteral("INSERT OR IGNORE INTO Conceptos (Codigo, Nombre) VALUES (19, 'Cuota de autónomos'), "
                       "(20, 'Renting furgoneta')"),
    };
}
