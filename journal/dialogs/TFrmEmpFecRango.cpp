/*
 * Builds the working-range dialog. The two date fields start from the range RangoTrabajo returns,
 * and the period links refill both fields with the company year or one of its quarters. Aceptar
 * stores the dates through GuardaRangoTrabajo and closes with 1 only when storing succeeds.
 */
#include "journal/dialogs/TFrmEmpFecRango.h"

#include "components/TVlmControls.h"
#include "journal/ledger/TProcesosLibros.h"
#include "journal/ledger/TVistaExtracto.h"
#include "services/TContaServicios.h"
#include "shell/BotonesDialogo.h"
#include "shell/TEnlacesPeriodo.h"

#include <QBoxLayout>
#include <QGridLayout>

TFrmEmpFecRango::TFrmEmpFecRango(QWidget* oParent) : TForm(oParent)
{
    setObjectName(QStringLiteral("TFrmEmpFecRango"));
    setWindowTitle(QStringLiteral("Rango de trabajo en empresa activa"));
    nHelpId = 1020;
    lCentered = true;
    auto* v = new QVBoxLayout(this);
    auto* gb = new TVlmGroupBox(QStringLiteral("Rango de fechas"), this);
    auto* g = new QGridLayout(gb);
    const auto [dIni, dFin] = RangoTrabajo();
    oDtIni = CampoFecha(gb, dIni);
    oDtFin = CampoFecha(gb, dFin);
    g->addWidget(new TVlmLabel(QStringLiteral("Inicial:"), gb), 0, 0);
    g->addWidget(oDtIni, 0, 1);
    g->addWidget(new TVlmLabel(QStringLiteral("Final:"), gb), 1, 0);
    g->addWidget(oDtFin, 1, 1);
    g->addWidget(new TVlmLabel(QStringLiteral("Trimestre \n(0 para año completo)"), gb), 0, 2, 2, 1);
    oEnlaces = new TEnlacesPeriodo(gb);
    oEnlaces->OnEnlace = [this](int n) { SetRangoFechas(n); };
    g->addWidget(oEnlaces, 0, 3, 2, 1);
    v->addWidget(gb);
    const TBotonesDialogo b = BotonesDialogo(this, QStringLiteral("&Aceptar"), QStringLiteral("Cancelar"), [this] { Button1Click(); });
    oBtnOk = b.oOk;
    oBtnCancel = b.oCancel;
    v->addLayout(b.oFila);
}

void TFrmEmpFecRango::SetRangoFechas(int nEnlace)
{
    // The year is the services object's period; without one, or with period 0, it is the year in
    // the start field. RangoPeriodo turns that year and the link number into both bounds.
    const auto [d1, d2] = TVistaExtracto::RangoPeriodo(OSRV && OSRV->Periodo() > 0 ? OSRV->Periodo() : oDtIni->date().year(), nEnlace);
    oDtIni->setDate(d1);
    oDtFin->setDate(d2);
}

void TFrmEmpFecRango::Button1Click()
{
    // A failed store leaves the dialog open, so the user can correct the dates.
    if (GuardaRangoTrabajo(oDtIni->date(), oDtFin->date()))
        done(1);
}
