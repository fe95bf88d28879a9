// Pictures of the cash-basis payments of a received invoice of the sample
// company: the window with three payments and the payment dialog, adding
// and editing.
// Usage: tabulon_shot_pagos_caja <output folder>

#include "ShotComun.h"

#include "invoices/ventanas/TFrmCriterioCaja.h"
#include "services/TContaServicios.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QTableWidget>
#include <cstdio>

namespace {

QString g_cOut;
int g_nFallos = 0;

QString fichero(const QString& c)
{
    return g_cOut + QLatin1Char('/') + c;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    shot::inicia();
    g_cOut = shot::carpetaSalida(argc, argv);
    shot::Escena oEscena;
    if (!oEscena.prepara())
        return 1;
    // A received cash-basis invoice of the first quarter, 2.400,00 at 21 %
    // and 600,00 at 10 %, paid in three instalments.
    const QStringList aFilas = {
        QStringLiteral("INSERT OR IGNORE INTO Terceros (Codigo, Nombre, Cif, Proveedor) "
                       "VALUES (9101, 'SUMINISTROS INDUSTRIALES DEL NORTE, S.L.', 'B95123456', 1)"),
        QStringLiteral("INSERT INTO Facturas (Asiento, Tipo, Fecha, NumDoc, Sujeto, CtaSujeto, FPagoID, CriterioCaja, "
                       "CodIva1, Base1, Iva1, CodIva2, Base2, Iva2) VALUES (90001, 'S', '2024-02-12', 'SIN-2024/118', "
                       "9101, '4000009101', 1, 1, 1, 2400, 504, 2, 600, 60)"),
        QStringLiteral("INSERT INTO CriterioCaja (AsientoFac, AsientoPag, CodIvaID, FPagoID, CuentaBancaria, "
                       "ChequeBancario, FecPago, BasePago, IvaPago) VALUES "
                       "(90001, 212, 1, 1, 'ES7621000418401234567891', '', '2024-03-01', 1200, 252), "
                       "(90001, 298, 1, 1, 'ES7621000418401234567891', '', '2024-04-02', 1200, 252), "
                       "(90001, 0, 2, 1, '', '0001234-5', '2024-04-15', 600, 60)")};
    if (!shot::rellenaEmpresa(aFilas, true))
        return 1;

    TFrmCriterioCaja oFrm(oEscena.oMain.get());
    if (!oFrm.Carga(90001, QStringLiteral("S")))
        return 1;
    oFrm.show();
    shot::espera(250);
    shot::guarda(&oFrm, fichero(QStringLiteral("pagos_caja_ventana.png")));
    oFrm.oBrowse->selectRow(1);
    shot::dialogoModal([&] { oFrm.Edit(); },
                       [](QWidget* w) {
                           shot::espera(250);
                           shot::guarda(w, fichero(QStringLiteral("pagos_caja_editar.png")));
                       },
                       QStringLiteral("editar pago"), g_nFallos);
    shot::dialogoModal([&] { oFrm.Append(); },
                       [](QWidget* w) {
                           auto* d = static_cast<TFrmEdiCriterioCaja*>(w);
                           d->oEdBase->setValue(1234.56);
                           shot::espera(250);
                           shot::guarda(w, fichero(QStringLiteral("pagos_caja_alta.png")));
                       },
                       QStringLiteral("añadir pago"), g_nFallos);
    oFrm.hide();
    return g_nFallos == 0 ? 0 : 1;
}
