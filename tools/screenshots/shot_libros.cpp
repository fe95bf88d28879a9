// Pictures of the account ledger and the books' dialogs for a look by eye:
// the sample company with a busy bank account (some hundred lines, ticks,
// colours, a negative balance), the ledger page, the ledger and journal
// print dialogs and their listings previewed, the reassignment, the
// assisted reconciliation with three candidates, the working range and the
// reconciliation day.
// Usage: tabulon_shot_libros <output folder>

#include "ShotComun.h"

#include "journal/dialogs/TFrmCobPagDirecto.h"
#include "journal/dialogs/TFrmConcAsist.h"
#include "journal/dialogs/TFrmEmpFecRango.h"
#include "journal/dialogs/TFrmReasigMov.h"
#include "journal/ledger/TFldExtracto.h"
#include "journal/listings/ListadosLibros.h"
#include "journal/listings/TFrmLibrosPrint.h"
#include "journal/pages/TFldApuntes.h"
#include "masters/TEdCuenta.h"
#include "platform/sql/Dataset.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"
#include "shell/TFrmMain.h"
#include "shell/TReport.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

namespace {

// About a hundred and twenty bank lines through the year against customers,
// suppliers and expenses, some reconciled, some coloured; a large payment
// in June takes the balance below zero.
QStringList filasBanco()
{
    QStringList a{QStringLiteral("INSERT OR IGNORE INTO Cuentas (Codigo, Nombre, Tipo) VALUES "
                                 "('4300000101', 'Distribuciones Norte, S.A.', 'D'), ('4300000102', 'Comercial Levante, S.L.', 'D'), "
                                 "('4000000101', 'Suministros Industriales Ebro, S.A.', 'H'), ('6290000000', 'Otros servicios', 'D')")};
    const char* const aCtas[] = {"4300000101", "4300000102", "4000000101", "6290000000"};
    const char* const aTextos[] = {"Cobro fra. ", "Cobro fra. ", "Pago fra. ", "Recibo servicios "};
    QStringList aValores;
    int nAsiento = 900;
    for (int i = 0; i < 120; ++i) {
        const QDate d = QDate(2024, 1, 3).addDays(i * 3);
        const int k = i % 4;
        const bool lCobro = k < 2;
        double n = 150 + (i * 37) % 900 + (i % 7) * 0.25;
        if (i == 55)
            n = 48000;  // the machinery paid in June
        const QString cTexto = QString::fromLatin1(aTextos[k]) + QString::number(1000 + i);
        const QString cFecha = d.toString(Qt::ISODate);
        const bool lPunteo = i < 70 && i % 5 != 3;
        const int nColor = i % 11 == 0 ? 3 : (i % 13 == 0 ? 5 : 0);
        const QString cPago = lPunteo ? QStringLiteral("'") + d.addDays(2).toString(Qt::ISODate) + QStringLiteral("'") : QStringLiteral("NULL");
        const QString cBanco = lCobro ? QStringLiteral("D") : QStringLiteral("H");
        const QString cOtro = lCobro ? QStringLiteral("H") : QStringLiteral("D");
        aValores << QStringLiteral("(%1, '1', '%2', '5720000000', '%3', '%4', %5, %6, %7, %8, 0, 0)")
                        .arg(nAsiento).arg(cFecha, cTexto, cBanco).arg(n, 0, 'f', 2).arg(lPunteo ? 1 : 0).arg(cPago).arg(nColor);
        aValores << QStringLiteral("(%1, '1', '%2', '%3', '%4', '%5', %6, 0, NULL, %7, 0, 0)")
                        .arg(nAsiento).arg(cFecha, QString::fromLatin1(i == 55 ? "4000000101" : aCtas[k]), cTexto, cOtro)
                        .arg(n, 0, 'f', 2).arg(nColor);
        ++nAsiento;
    }
    a << QStringLiteral("INSERT INTO Apuntes (Asiento, Diario, Fecha, Cuenta, Concepto, Tipo, Importe, Punteo, FecPago, Color, Nota, "
                        "Etiquetas) VALUES ") + aValores.join(QStringLiteral(", "));
    a << QStringLiteral("UPDATE Config SET AsientoID = %1").arg(nAsiento + 1);
    return a;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    shot::inicia();
    RegistraPaginasApuntes();
    const QString cOut = shot::carpetaSalida(argc, argv);
    shot::Escena oEscena;
    if (!oEscena.prepara())
        return 1;
    TFrmMain& oMain = *oEscena.oMain;
    if (!shot::rellenaEmpresa(filasBanco(), true))
        return 1;
    QApplication::setActiveWindow(&oMain);
    shot::espera(200);

    // The ledger page on the bank, the second quarter.
    auto* p = qobject_cast<TFldExtracto*>(oMain.OpenFolderPage(QStringLiteral("Extracto"), false));
    if (!p) {
        std::fprintf(stderr, "no se abrió el extracto\n");
        return 1;
    }
    p->CargaCuenta(QStringLiteral("5720000000"),
                   OSRV->GetDSEmpresa()->scalar(QStringLiteral("SELECT Nombre FROM Cuentas WHERE Codigo = '5720000000'")).toString());
    p->SetPeriodo(2);
    shot::espera(300);
    if (p->oModelo()->rowCount() > 30)
        p->oBrowse->setCurrentIndex(p->oModelo()->index(30, 3));
    shot::espera(200);
    shot::guarda(&oMain, cOut + QStringLiteral("/extracto.png"));

    {
        TFrmExtractoPrint o(&oMain);
        o.SetTipo(2);
        o.oEdCodigoIni->SetCuenta(QStringLiteral("4300000101"), QStringLiteral("Distribuciones Norte, S.A."));
        shot::dialogo(o, cOut + QStringLiteral("/extracto_dialogo.png"));
    }
    TOpcionesExtracto oExt;
    oExt.cCtaIni = QStringLiteral("4300000101");
    oExt.cCtaFin = QStringLiteral("5720000000");
    oExt.dDesde = QDate(2024, 4, 1);
    oExt.dHasta = QDate(2024, 6, 30);
    oExt.nTipo = 2;
    oExt.lTachar = true;
    if (auto r = ListadoExtractos(oExt))
        shot::vistaPrevia(&oMain, *r, cOut + QStringLiteral("/extracto_listado_salto.png"));
    oExt.lSalto = false;
    if (auto r = ListadoExtractos(oExt))
        shot::vistaPrevia(&oMain, *r, cOut + QStringLiteral("/extracto_listado_seguido.png"));

    {
        TFrmDiarioPrint o(&oMain);
        o.SetTipo(2);
        o.oChkSubAsiento->setChecked(true);
        o.oChkSubFecha->setChecked(true);
        shot::dialogo(o, cOut + QStringLiteral("/diario_dialogo.png"));
    }
    TOpcionesDiario oDia;
    oDia.dDesde = QDate(2024, 3, 1);
    oDia.dHasta = QDate(2024, 3, 31);
    oDia.lSubAsiento = oDia.lSubFecha = true;
    oDia.nTipo = 2;
    if (auto oDs = OSRV->ListadoDiario(oDia.dDesde, oDia.dHasta, QStringLiteral("1"))) {
        auto r = ListadoLibroDiario(oDia, *oDs);
        shot::vistaPrevia(&oMain, *r, cOut + QStringLiteral("/diario_listado.png"));
    }

    {
        TFrmReasigMov o(&oMain);
        o.oEdCtaOrg->SetCuenta(QStringLiteral("4300000101"), QStringLiteral("Distribuciones Norte, S.A."));
        o.oEdCtaDes->SetCuenta(QStringLiteral("4300000102"), QStringLiteral("Comercial Levante, S.L."));
        shot::dialogo(o, cOut + QStringLiteral("/reasignacion.png"));
    }
    {
        TFrmEmpFecRango o(&oMain);
        shot::dialogo(o, cOut + QStringLiteral("/rango_trabajo.png"));
    }
    {
        TFrmCobPagDirecto o(&oMain);
        o.SetPago(QDate(2024, 6, 14));
        shot::dialogo(o, cOut + QStringLiteral("/cambiar_conciliado.png"));
    }
    {
        // Three open lines of the same amount on three customers.
        QList<QPair<qint64, QString>> aCand;
        OSRV->GetDSEmpresa()->run(QStringLiteral("UPDATE Apuntes SET Importe = 605, Tipo = 'D', Punteo = 0 WHERE Asiento IN (950, 951, 952) "
                                                 "AND Cuenta <> '5720000000'"));
        const vsql::Dataset oCand = OSRV->GetDSEmpresa()->query(
            QStringLiteral("SELECT ID, Cuenta FROM Apuntes WHERE Asiento IN (950, 951, 952) AND Cuenta <> '5720000000'"));
        for (int r = 0; r < oCand.rowCount(); ++r)
            aCand << qMakePair(oCand.value(r, 0).toLongLong(), oCand.value(r, 1).toString());
        TMovConciliar m;
        m.dFechaOp = QDate(2024, 9, 20);
        m.cDocum = QStringLiteral("0000451");
        m.cRefer1 = QStringLiteral("TRF 2024092000451");
        m.cEntSal = QStringLiteral("E");
        m.nImporte = 605;
        m.cConcepto1 = QStringLiteral("TRANSFERENCIA DE DISTRIBUCIONES NORTE SA");
        m.cConcepto2 = QStringLiteral("FRA 1050 Y 1051");
        TFrmConcAsist o(&oMain);
        QTimer::singleShot(600, &o, [&o, cOut] {
            shot::guarda(&o, cOut + QStringLiteral("/asistente_conciliacion.png"));
            o.done(2);
        });
        o.Run(aCand, m);
    }
    oMain.CloseTabs();
    OSRV->End();
    return 0;
}
