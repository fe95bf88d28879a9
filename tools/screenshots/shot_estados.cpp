// Pictures of the balance sheet, the profit-and-loss account, the analytic
// search and the charts on the sample company (the year before closed, the
// current year's first quarter): the balance sheet squares before the year
// is regularised, its result row holding the quarter's result.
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

// The sample company's own books (the year before closed, the current
// year's first quarter), with the tags, colours and saved searches a user
// adds to them.
void libros()
{
    TMyDataSource& db = *OSRV->GetDSEmpresa();
    const QString cAnio = QString::number(OSRV->Periodo());
    db.run(QStringLiteral("INSERT OR IGNORE INTO Etiquetas (Nombre) VALUES ('Obra Sur'), ('Obra Norte'), ('Feria Valencia')"));
    db.run(QStringLiteral("INSERT INTO ApuntesEtiquetas (Asiento, Etiqueta) SELECT DISTINCT Asiento, 'Obra Sur' FROM Apuntes "
                          "WHERE Concepto LIKE 'N/ Fra.%' AND substr( Fecha, 6, 2 ) IN ( '02', '05', '09' )"));
    db.run(QStringLiteral("UPDATE Apuntes SET Color = 3 WHERE Concepto LIKE 'Comisión%' AND substr( Fecha, 1, 4 ) = ?"), {cAnio});
    db.run(QStringLiteral("UPDATE Apuntes SET Punteo = 1 WHERE Concepto = 'Cobro por banco'"));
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
        // The equity side: the year's result and the difference line, at zero.
        const int nFilas = p->oBrowse->model()->rowCount();
        for (int r = 0; r < nFilas; ++r)
            if (p->oBrowse->model()->index(r, 0).data().toString().contains(QStringLiteral("Resultado del ejercicio"))) {
                p->oBrowse->setCurrentIndex(p->oBrowse->model()->index(r, 1));
                p->oBrowse->scrollTo(p->oBrowse->model()->index(r, 0), QAbstractItemView::PositionAtCenter);
                foto(&oMain, cKey.toLower() + QStringLiteral("_resultado.png"));
                p->oBrowse->scrollTo(p->oBrowse->model()->index(nFilas - 1, 0));
                foto(&oMain, cKey.toLower() + QStringLiteral("_diferencia.png"));
                break;
            }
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
