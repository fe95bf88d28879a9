// Pictures of the year-end and the trial balances for a look by eye: a
// company with a realistic 2024 (capital, purchases and a return, rent,
// supplies, wages, sales to two customers, the bank), the regularisation
// and closing dialogs, the three balance dialogs and a preview of each
// listing with subtotals, the main window after closing the year, the undo
// question and the window after the undo.
// Usage: tabulon_shot_cierre <output folder>

#include "ShotComun.h"

#include "components/TVlmMsgBox.h"
#include "components/TVlmPreview.h"
#include "platform/ui/VlmMsg.h"
#include "services/TContaServicios.h"
#include "shell/TFrmMain.h"
#include "shell/TReport.h"
#include "statements/Estados.h"
#include "statements/TFrmBalances.h"
#include "statements/TFrmRegul.h"
#include "statements/TListadoBalance.h"

#include <QApplication>
#include <QDialog>
#include <cstdio>

namespace {

// A year of books: the accounts and the lines of each entry.
QStringList filasDelAnio()
{
    QStringList a{QStringLiteral(
        "INSERT OR REPLACE INTO Cuentas (Codigo, Nombre, Tipo) VALUES "
        "('1000000000', 'Capital social', 'H'), ('4000000001', 'Suministros Levante, S.L.', 'H'), "
        "('4300000001', 'Talleres Martínez, S.A.', 'D'), ('4300000002', 'Distribuciones Ebro, S.L.', 'D'), "
        "('4310000001', 'Efectos comerciales en cartera', 'D'), ('5720000001', 'Banco Santander c/c', 'D'), "
        "('6000000000', 'Compras de mercaderías', 'D'), ('6080000000', 'Devoluciones de compras', 'H'), "
        "('6210000000', 'Arrendamientos y cánones', 'D'), ('6280000000', 'Suministros', 'D'), "
        "('6400000000', 'Sueldos y salarios', 'D'), ('6420000000', 'Seguridad Social a cargo de la empresa', 'D'), "
        "('7000000000', 'Ventas de mercaderías', 'H'), ('4750000000', 'H.P. acreedora por conceptos fiscales', 'H'), "
        "('4760000000', 'Organismos de la Seguridad Social, acreedores', 'H')")};
    struct Apunte {
        int nAsiento;
        const char* cFecha;
        const char* cCuenta;
        const char* cConcepto;
        const char* cTipo;
        double nImporte;
    };
    const QList<Apunte> aLineas{
        {1, "2024-01-02", "5720000001", "Aportación de los socios", "D", 30000.00},
        {1, "2024-01-02", "1000000000", "Aportación de los socios", "H", 30000.00},
        {2, "2024-01-15", "6000000000", "S/ Factura 24-0012", "D", 8450.00},
        {2, "2024-01-15", "4720002100", "S/ Factura 24-0012", "D", 1774.50},
        {2, "2024-01-15", "4000000001", "S/ Factura 24-0012", "H", 10224.50},
        {3, "2024-02-05", "6210000000", "Alquiler del local febrero", "D", 1200.00},
        {3, "2024-02-05", "5720000001", "Alquiler del local febrero", "H", 1200.00},
        {4, "2024-02-20", "4300000001", "N/ Factura 2024/001", "D", 14762.00},
        {4, "2024-02-20", "7000000000", "N/ Factura 2024/001", "H", 12200.00},
        {4, "2024-02-20", "4770002100", "N/ Factura 2024/001", "H", 2562.00},
        {5, "2024-03-10", "4000000001", "Devolución de género defectuoso", "D", 726.00},
        {5, "2024-03-10", "6080000000", "Devolución de género defectuoso", "H", 600.00},
        {5, "2024-03-10", "4720002100", "Devolución de género defectuoso", "H", 126.00},
        {6, "2024-03-31", "6400000000", "Nómina de marzo", "D", 2150.00},
        {6, "2024-03-31", "6420000000", "Nómina de marzo", "D", 688.00},
        {6, "2024-03-31", "4750000000", "Nómina de marzo", "H", 322.50},
        {6, "2024-03-31", "4760000000", "Nómina de marzo", "H", 688.00},
        {6, "2024-03-31", "5720000001", "Nómina de marzo", "H", 1827.50},
        {7, "2024-04-18", "6280000000", "Electricidad primer trimestre", "D", 412.37},
        {7, "2024-04-18", "5720000001", "Electricidad primer trimestre", "H", 412.37},
        {8, "2024-05-06", "5720000001", "Cobro N/ Factura 2024/001", "D", 14762.00},
        {8, "2024-05-06", "4300000001", "Cobro N/ Factura 2024/001", "H", 14762.00},
        {9, "2024-06-14", "4300000002", "N/ Factura 2024/002", "D", 9317.00},
        {9, "2024-06-14", "7000000000", "N/ Factura 2024/002", "H", 7700.00},
        {9, "2024-06-14", "4770002100", "N/ Factura 2024/002", "H", 1617.00},
        {10, "2024-07-01", "4000000001", "Pago S/ Factura 24-0012", "D", 9498.50},
        {10, "2024-07-01", "5720000001", "Pago S/ Factura 24-0012", "H", 9498.50},
        {11, "2024-09-30", "6000000000", "Compra de mercaderías", "D", 3120.00},
        {11, "2024-09-30", "5720000001", "Compra de mercaderías", "H", 3120.00},
        {12, "2024-11-22", "4310000001", "Letra aceptada Distribuciones Ebro", "D", 9317.00},
        {12, "2024-11-22", "4300000002", "Letra aceptada Distribuciones Ebro", "H", 9317.00},
    };
    for (const Apunte& l : aLineas)
        a << QStringLiteral("INSERT INTO Apuntes (Asiento, Diario, Fecha, Cuenta, Concepto, Tipo, Importe, Username) "
                            "VALUES (%1, '1', '%2', '%3', '%4', '%5', %6, 'DEMO')")
                 .arg(l.nAsiento)
                 .arg(QLatin1String(l.cFecha), QLatin1String(l.cCuenta), QString::fromUtf8(l.cConcepto), QLatin1String(l.cTipo))
                 .arg(l.nImporte, 0, 'f', 2);
    a << QStringLiteral("UPDATE Config SET AsientoID = 12");
    return a;
}

// Shows every box as the program shows it, takes its picture and answers
// with its default button.
class TPresentadorFoto : public IVlmMsgPresenter {
public:
    explicit TPresentadorFoto(QString cOut) : m_cOut(std::move(cOut)) {}
    QString cSiguiente;  // file name of the next box's picture; empty: none
    int present(TVlmMsgRequest& oReq) override
    {
        std::printf("mensaje: %s | %s\n", qPrintable(oReq.cTitle), qPrintable(oReq.cText));
        if (cSiguiente.isEmpty())
            return oReq.aResults.value(oReq.nDefault - 1, VLM_ACEPTAR);
        TVlmMsgBox oBox(oReq);
        oBox.show();
        shot::espera(200);
        shot::guarda(&oBox, m_cOut + QLatin1Char('/') + cSiguiente);
        cSiguiente.clear();
        return oReq.aResults.value(oReq.nDefault - 1, VLM_ACEPTAR);
    }

private:
    QString m_cOut;
};

void vistaPrevia(TFrmMain& oMain, const TOpcionesBalance& o, const QString& cFile)
{
    auto oRep = ListadoBalance(o);
    if (!oRep)
        return;
    shot::vistaPrevia(&oMain, *oRep, cFile);
}

template <class TDialogo>
void dialogo(TFrmMain& oMain, const QString& cFile, const std::function<void(TDialogo&)>& bPrepara = {})
{
    TDialogo o(&oMain);
    if (bPrepara)
        bPrepara(o);
    o.show();
    shot::espera(300);
    shot::guarda(&o, cFile);
    o.close();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    shot::inicia();
    RegistraPaginasEstados();
    const QString cOut = shot::carpetaSalida(argc, argv);
    shot::Escena oEscena;
    if (!oEscena.prepara())
        return 1;
    TFrmMain& oMain = *oEscena.oMain;
    if (!shot::rellenaEmpresa(filasDelAnio(), true))
        return 1;
    auto* pFoto = new TPresentadorFoto(cOut);
    auto oPrevio = setVlmMsgPresenter(std::unique_ptr<IVlmMsgPresenter>(pFoto));

    dialogo<TFrmRegul>(oMain, cOut + QStringLiteral("/cierre_regul.png"));
    dialogo<TFrmCierre>(oMain, cOut + QStringLiteral("/cierre_cierre.png"));
    dialogo<TFrmBalComprobacion>(oMain, cOut + QStringLiteral("/balance_comprobacion.png"));
    dialogo<TFrmBalSumas>(oMain, cOut + QStringLiteral("/balance_sumas.png"));
    dialogo<TFrmBalMovPeriodo>(oMain, cOut + QStringLiteral("/balance_movimientos.png"));

    TOpcionesBalance o;
    o.nAnio = 2024;
    o.lSubNivel3 = true;
    vistaPrevia(oMain, o, cOut + QStringLiteral("/listado_comprobacion.png"));
    o.nTipo = TTipoBalance::Sumas;
    vistaPrevia(oMain, o, cOut + QStringLiteral("/listado_sumas.png"));
    o.nTipo = TTipoBalance::Movimientos;
    o.nMesDesde = 3;
    o.nMesHasta = 6;
    vistaPrevia(oMain, o, cOut + QStringLiteral("/listado_movimientos.png"));

    bool lOk = OSRV->Regulariza(QDate(2024, 12, 31), QStringLiteral("1290000000"), QStringLiteral("Regularización del ejercicio"));
    lOk = lOk && OSRV->Cierra(QStringLiteral("Cierre del ejercicio"), QStringLiteral("Apertura del ejercicio"));
    OSRV->MostrarEmpresaActiva();
    shot::espera(300);
    std::printf("título tras el cierre: %s\n", qPrintable(oMain.windowTitle()));
    shot::guarda(&oMain, cOut + QStringLiteral("/cierre_ventana_2025.png"));

    pFoto->cSiguiente = QStringLiteral("cierre_anular_pregunta.png");
    ProcAnulaCierre(&oMain);
    shot::espera(300);
    std::printf("título tras anular: %s\n", qPrintable(oMain.windowTitle()));
    shot::guarda(&oMain, cOut + QStringLiteral("/cierre_ventana_2024.png"));

    setVlmMsgPresenter(std::move(oPrevio));
    const bool lFin = lOk && OSRV->Periodo() == 2024;
    oMain.CloseTabs();
    OSRV->End();
    return lFin ? 0 : 2;
}
