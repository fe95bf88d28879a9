// Pictures of the balance sheet, the profit-and-loss account, the analytic
// search and the charts on the sample company with two realistic years
// (2023 and 2024: capital, a loan, equipment and its depreciation, purchases
// and sales with VAT, wages with withholding, bank charges, an overdrawn
// credit line, the VAT settlement and the tax provision).
// Usage: tabulon_shot_estados <output folder>

#include "ShotComun.h"

#include "components/TVlmMsgBox.h"
#include "components/TVlmPreview.h"
#include "journal/TAsientoContable.h"
#include "platform/sql/MemDataset.h"
#include "platform/ui/VlmMsg.h"
#include "services/Importes.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"
#include "shell/TFrmMain.h"
#include "shell/TReport.h"
#include "statements/Estados.h"
#include "statements/TFldEstados.h"
#include "statements/TFldGraficos.h"
#include "statements/TFldInfAnal.h"
#include "masters/TEdCuenta.h"
#include "statements/TRMChartX.h"

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <cstdio>

namespace {

QString g_cOut;

void asiento(const QDate& d, const QStringList& aLineas, const QString& cConcepto)
{
    TAsientoContable o;
    o.cDiario = QStringLiteral("1");
    o.dFecha = d;
    o.lCheckReten = false;
    for (const QString& c : aLineas) {
        const QStringList p = c.split(' ');
        o.AddApunte(p[0], cConcepto, p[1], p[2].toDouble());
    }
    if (!o.GrabaAsiento())
        std::printf("asiento no grabado: %s\n", qPrintable(o.cError));
}

// Two years of books, the same business each year with its own figures.
void libros()
{
    TMyDataSource& db = *OSRV->GetDSEmpresa();
    // 2023 is kept, regularised and closed first; 2024 then opens with its balances.
    db.run(QStringLiteral("UPDATE Config SET Periodo = 2023, FecRangoIni = '2023-01-01', FecRangoFin = '2023-12-31'"));
    OSRV->oRSConfig()->Load();
    const QList<QStringList> aCuentas{
        {"1000000000", "Capital social", "H"},       {"1700000000", "Préstamo Banco Sabadell", "H"},
        {"5200000000", "Préstamo Banco Sabadell c/p", "H"}, {"2170000000", "Equipos para procesos de información", "D"},
        {"2817000000", "Amort. acum. equipos informáticos", "H"}, {"5230000000", "Proveedores de inmovilizado", "H"},
        {"5720000001", "Banco Santander c/c", "D"},  {"5720000002", "Póliza de crédito BBVA", "D"},
        {"4300000001", "Talleres Martínez, S.A.", "D"}, {"4000000001", "Suministros Levante, S.L.", "H"},
        {"6000000000", "Compras de mercaderías", "D"}, {"7000000000", "Ventas de mercaderías", "H"},
        {"7050000000", "Prestaciones de servicios", "H"}, {"6210000000", "Arrendamientos y cánones", "D"},
        {"6260000000", "Servicios bancarios y similares", "D"}, {"6400000000", "Sueldos y salarios", "D"},
        {"6420000000", "Seguridad Social a cargo de la empresa", "D"}, {"6620000000", "Intereses de deudas", "D"},
        {"6810000000", "Amortización del inmovilizado material", "D"}, {"6300000000", "Impuesto corriente", "D"},
        {"4751000000", "H.P. acreedora por retenciones practicadas", "H"}, {"4750000000", "H.P. acreedora por IVA", "H"},
        {"4752000000", "H.P. acreedora por impuesto sobre sociedades", "H"},
        {"4760000000", "Organismos de la Seguridad Social, acreedores", "H"}, {"1290000000", "Resultado del ejercicio", "H"}};
    for (const QStringList& c : aCuentas)
        db.run(QStringLiteral("INSERT OR REPLACE INTO Cuentas (Codigo, Nombre, Tipo) VALUES (?, ?, ?)"), {c[0], c[1], c[2]});
    for (int nAnio : {2023, 2024}) {
        const double f = nAnio == 2023 ? 1.0 : 1.18;
        const auto n = [f](double x) { return QString::number(Importes::Redondea(x * f), 'f', 2); };
        if (nAnio == 2023) {
            asiento({2023, 1, 2}, {"5720000001 D 60000", "1000000000 H 60000"}, QStringLiteral("Aportación de los socios"));
            asiento({2023, 1, 10}, {"5720000001 D 30000", "1700000000 H 20000", "5200000000 H 10000"},
                    QStringLiteral("Préstamo Banco Sabadell"));
            asiento({2023, 2, 1}, {"2170000000 D 3000", "4720002100 D 630", "5230000000 H 3630"}, QStringLiteral("Equipos informáticos"));
        }
        for (int m = 1; m <= 12; ++m) {
            const QDate d(nAnio, m, 15);
            const double nCompra = 4000 + 350 * (m % 4), nVenta = 7600 + 900 * ((m + 1) % 5);
            asiento(d, {"6000000000 D " + n(nCompra), "4720002100 D " + n(nCompra * 0.21), "4000000001 H " + n(nCompra * 1.21)},
                    QStringLiteral("S/ Factura %1-%2").arg(nAnio).arg(m, 2, 10, QLatin1Char('0')));
            asiento(d.addDays(3), {"4300000001 D " + n(nVenta * 1.21), "7000000000 H " + n(nVenta), "4770002100 H " + n(nVenta * 0.21)},
                    QStringLiteral("N/ Factura %1/%2").arg(nAnio).arg(m, 3, 10, QLatin1Char('0')));
            asiento(d.addDays(5), {"5720000001 D " + n(nVenta * 1.21), "4300000001 H " + n(nVenta * 1.21)}, QStringLiteral("Cobro cliente"));
            asiento(d.addDays(6), {"4000000001 D " + n(nCompra * 1.21), "5720000001 H " + n(nCompra * 1.21)}, QStringLiteral("Pago proveedor"));
            asiento(QDate(nAnio, m, 1), {"6210000000 D " + n(900), "5720000001 H " + n(900)}, QStringLiteral("Alquiler del local"));
            asiento(QDate(nAnio, m, 28), {"6400000000 D " + n(2150), "4751000000 H " + n(322.5), "5720000001 H " + n(1827.5)},
                    QStringLiteral("Nómina"));
            asiento(QDate(nAnio, m, 28), {"6420000000 D " + n(688), "4760000000 H " + n(688)}, QStringLiteral("Seguridad Social"));
            asiento(QDate(nAnio, m, 27), {"6260000000 D " + n(18.4), "5720000001 H " + n(18.4)}, QStringLiteral("Comisión de mantenimiento"));
        }
        asiento({nAnio, 7, 20}, {"7050000000 H " + n(4800), "5720000002 D " + n(4800)}, QStringLiteral("Servicio de asesoría técnica"));
        asiento({nAnio, 9, 30}, {"6620000000 D " + n(310.25), "5720000002 H " + n(310.25)}, QStringLiteral("Intereses póliza"));
        asiento({nAnio, 10, 2}, {"5720000001 D " + n(9000), "5720000002 H " + n(9000)}, QStringLiteral("Disposición póliza"));
        asiento({nAnio, 12, 31}, {"6810000000 D 600", "2817000000 H 600"}, QStringLiteral("Amortización equipos"));
        asiento({nAnio, 12, 31}, {"6300000000 D " + n(2891.09), "4752000000 H " + n(2891.09)}, QStringLiteral("Impuesto sobre sociedades"));
        if (nAnio == 2023) {
            const bool lOk = OSRV->Regulariza({2023, 12, 31}, QStringLiteral("1290000000"), QStringLiteral("Regularización del ejercicio"))
                             && OSRV->Cierra(QStringLiteral("Cierre del ejercicio"), QStringLiteral("Apertura del ejercicio"));
            std::printf("2023 cerrado: %s, ejercicio %d\n", lOk ? "sí" : "no", OSRV->Periodo());
        }
    }
    db.run(QStringLiteral("INSERT OR IGNORE INTO Etiquetas (Nombre) VALUES ('Obra Sur'), ('Obra Norte'), ('Feria Valencia')"));
    db.run(QStringLiteral("INSERT INTO ApuntesEtiquetas (Asiento, Etiqueta) SELECT DISTINCT Asiento, 'Obra Sur' FROM Apuntes "
                          "WHERE Concepto LIKE 'N/ Factura%' AND substr( Fecha, 6, 2 ) IN ( '02', '05', '09' )"));
    db.run(QStringLiteral("UPDATE Apuntes SET Color = 3 WHERE Concepto LIKE 'Comisión%' AND substr( Fecha, 1, 4 ) = '2024'"));
    db.run(QStringLiteral("UPDATE Apuntes SET Color = 5 WHERE Concepto = 'Alquiler del local' AND substr( Fecha, 1, 4 ) = '2024'"));
    db.run(QStringLiteral("UPDATE Apuntes SET Punteo = 1 WHERE Concepto = 'Cobro cliente'"));
    db.run(QStringLiteral("INSERT OR REPLACE INTO ConsultasAnaliticas (Nombre, CtaIni, CtaFin, FecIni, FecFin, ImpIni, ImpFin, Tipo, "
                          "Diario, Descrip, Color, Etiquetas) VALUES ('Gastos bancarios 2024', '6260000000', '6269999999', "
                          "'2024-01-01', '2024-12-31', 0, 0, 2, 1, '', 1, ''), ('Facturas Obra Sur', '', '', '2024-01-01', "
                          "'2024-12-31', 0, 0, 1, 1, 'factura', 1, 'Obra Sur')"));
}

void foto(QWidget* w, const QString& c)
{
    shot::espera(300);
    shot::guarda(w, g_cOut + QLatin1Char('/') + c);
}

class TPresentadorFoto : public IVlmMsgPresenter {
public:
    QString cSiguiente;
    int present(TVlmMsgRequest& oReq) override
    {
        std::printf("mensaje: %s | %s\n", qPrintable(oReq.cTitle), qPrintable(oReq.cText.left(200)));
        if (!cSiguiente.isEmpty()) {
            TVlmMsgBox oBox(oReq);
            oBox.show();
            foto(&oBox, cSiguiente);
            cSiguiente.clear();
        }
        return oReq.aResults.value(oReq.nDefault - 1, VLM_ACEPTAR);
    }
};

void vistaPrevia(const std::shared_ptr<TVlmPreviewDC>& oDC, QWidget* oParent, const QString& cFile, int nPagina = 1)
{
    QDialog* d = vlmShowPreview(oDC, oParent, false);
    if (!d)
        return;
    d->resize(1100, 800);
    if (auto* c = d->findChild<TVlmPreviewControl*>())
        c->SetPage(nPagina);
    foto(d, cFile);
    d->close();
    d->deleteLater();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    shot::inicia();
    RegistraPaginasEstados();
    g_cOut = shot::carpetaSalida(argc, argv);
    shot::Escena oEscena;
    if (!oEscena.prepara())
        return 1;
    TFrmMain& oMain = *oEscena.oMain;
    if (!shot::rellenaEmpresa({}, true))
        return 1;
    libros();
    int nFallos = 0;
    auto* pFoto = new TPresentadorFoto;
    auto oPrevio = setVlmMsgPresenter(std::unique_ptr<IVlmMsgPresenter>(pFoto));

    // Balance sheet and profit and loss, calculated, with their previews.
    for (const QString cKey : {QStringLiteral("BalSit"), QStringLiteral("PyG")}) {
        auto* p = static_cast<TFldEstado*>(oMain.OpenFolderPage(cKey, true));
        if (!p)
            return 2;
        p->Calcular();
        p->oBrowse->setCurrentIndex(p->oBrowse->model()->index(3, 0));
        foto(&oMain, cKey.toLower() + QStringLiteral(".png"));
        TFrmEstadoImprimir oDlg(p->oEstado, 2, p->oCbMes->currentText(), p->nAnio(), &oMain);
        oDlg.show();
        foto(&oDlg, cKey.toLower() + QStringLiteral("_imprimir.png"));
        auto oRep = oDlg.Listado();
        vistaPrevia(oRep->Build(), &oMain, cKey.toLower() + QStringLiteral("_listado.png"));
        if (cKey == QLatin1String("BalSit")) {
            vistaPrevia(oRep->Build(), &oMain, QStringLiteral("balsit_listado_2.png"), 2);
            oDlg.oChkTraspaso->setChecked(false);
            vistaPrevia(oDlg.Listado()->Build(), &oMain, QStringLiteral("balsit_listado_sin_traspaso.png"), 2);
            shot::dialogoModal([p] { p->EditRecordConfig(); }, [](QWidget* w) { foto(w, QStringLiteral("balsit_config.png")); },
                               QStringLiteral("Configuración"), nFallos);
            pFoto->cSiguiente = QStringLiteral("balsit_integridad.png");
            p->CheckIntegridad();
        }
    }

    // The analytic search with a saved search opened.
    auto* a = static_cast<TFldInfAnal*>(oMain.OpenFolderPage(QStringLiteral("InfAnal"), true));
    if (a) {
        shot::dialogoModal([a] { a->Consultas(1); },
                           [](QWidget* w) {
                               foto(w, QStringLiteral("infanal_consultas.png"));
                               auto* f = static_cast<TFrmConAnal*>(w);
                               f->oLista->setCurrentRow(1);
                               f->BtnOkClick();
                           },
                           QStringLiteral("Consultas analíticas"), nFallos);
        a->Trimestre(0);
        a->oCbColor->setCurrentIndex(0);
        a->Buscar();
        foto(&oMain, QStringLiteral("infanal.png"));
        TFrmInfAnalPrint oDlg(a->oDs, a->cTitulo(), 2, &oMain);
        oDlg.oChkSubMes->setChecked(true);
        oDlg.show();
        foto(&oDlg, QStringLiteral("infanal_imprimir.png"));
        vistaPrevia(oDlg.Listado()->Build(), &oMain, QStringLiteral("infanal_listado.png"));
    }

    // Each chart kind, and a printed chart.
    auto* g = static_cast<TFldGraficos*>(oMain.OpenFolderPage(QStringLiteral("Graficos"), false));
    if (g) {
        g->oCuenta->oEdit->setText(QStringLiteral("7000000000"));
        g->Calcular();
        foto(&oMain, QStringLiteral("grafico_cuenta_lineas.png"));
        g->aOpc[0].oRadBarras->setChecked(true);
        g->Calcular();
        foto(&oMain, QStringLiteral("grafico_cuenta_barras.png"));
        g->oCbGrafico->setCurrentIndex(1);
        g->oCbAgrupacion->setCurrentIndex(g->oCbAgrupacion->findText(QStringLiteral("572"), Qt::MatchStartsWith));
        g->Calcular();
        foto(&oMain, QStringLiteral("grafico_agrupacion.png"));
        g->oCbGrafico->setCurrentIndex(2);
        g->Calcular();
        foto(&oMain, QStringLiteral("grafico_gastos.png"));
        g->oCbGrafico->setCurrentIndex(3);
        g->aOpc[3].oChk3D->setChecked(false);
        g->Calcular();
        foto(&oMain, QStringLiteral("grafico_ingresos.png"));
        vistaPrevia(g->PaginaGrafico(), &oMain, QStringLiteral("grafico_impreso.png"));
    }

    setVlmMsgPresenter(std::move(oPrevio));
    oMain.CloseTabs();
    OSRV->End();
    return nFallos == 0 ? 0 : 3;
}
