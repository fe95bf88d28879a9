#include "portfolio/dialogs/TFrmCarteraNewEstado.h"

#include "components/TVlmControls.h"
#include "platform/ui/VlmMsg.h"
#include "portfolio/CarteraPagina.h"
#include "portfolio/dialogs/CarteraControles.h"
#include "services/TContaServicios.h"
#include "shell/BotonesDialogo.h"
#include "shell/TEnlacesPeriodo.h"
#include "shell/TFrmMainLink.h"

#include <QBoxLayout>
#include <QPushButton>

TFrmCarteraNewEstado::TFrmCarteraNewEstado(QWidget* oParent) : TForm(oParent)
{
    setObjectName(QStringLiteral("TFrmCarteraNewEstado"));
    setWindowTitle(QStringLiteral("Nuevo estado para efecto en cartera"));
    nHelpId = 2040;
    lCentered = true;
    aEstados = OSRV ? OSRV->ArrayEstadoEfectos(false) : QStringList();
    auto* v = new QVBoxLayout(this);
    auto grupo = [&](const QString& c, QWidget* w) {
        auto* gb = new TVlmGroupBox(c, this);
        auto* l = new QVBoxLayout(gb);
        w->setParent(gb);
        l->addWidget(w);
        v->addWidget(gb);
    };
    oCboEstados = new TVlmComboBox(this);
    grupo(QStringLiteral("Nuevos estados posibles"), oCboEstados);
    oDtFecha = CampoFecha(this, QDate::currentDate());
    grupo(QStringLiteral("Fecha operación"), oDtFecha);
    oCboBancos = new TVlmComboBox(this);
    if (OSRV)
        oCboBancos->addItems(OSRV->ArrayBancos(true, &aBcoCtas));
    grupo(QStringLiteral("Banco"), oCboBancos);
    auto* oNota = new TVlmLabelEx(
        QStringLiteral("<b>Sólo se muestran los estados factibles.</b> Los apuntes que no son efectos comerciales sólo pueden "
                       "pasar a Cobrado/Pagado o Incobrable; los estados de gestión los asignan las remesas. El nuevo estado "
                       "se graba en el momento de aceptar."),
        this);
    oNota->setMinimumWidth(380);
    oNota->setContentsMargins(8, 6, 8, 6);
    v->addWidget(oNota);
    const TBotonesDialogo b = BotonesDialogo(this, QStringLiteral("&Aceptar"), QStringLiteral("Cancelar"), [this] {
        if (NewEstado() == 7 && BancoID() <= 0) {
            VLMMSGALERT(QStringLiteral("Debe asignar el banco para esta operación"));
            return;
        }
        done(1);
    });
    oBtnOk = b.oOk;
    oBtnCancel = b.oCancel;
    oBtnOk->setEnabled(!SOLOLECTURA(false));
    v->addLayout(b.oFila);
    connect(oCboEstados, &QComboBox::currentIndexChanged, this, [this] { estadoCambiado(); });
    estadoCambiado();
}

void TFrmCarteraNewEstado::SetOldEstado(int n)
{
    m_nOldEstado = n;
    aBoundEs = CarteraPagina::EstadosPosibles(nTipo, n, lEsEfecto, lEfGirado);
    oCboEstados->clear();
    for (int e : aBoundEs)
        oCboEstados->addItem(aEstados.value(e));
    oCboEstados->setCurrentIndex(aBoundEs.isEmpty() ? -1 : 0);
    estadoCambiado();
}

void TFrmCarteraNewEstado::estadoCambiado()
{
    oCboBancos->setEnabled(NewEstado() == 7);
}

int TFrmCarteraNewEstado::NewEstado() const
{
    const int i = oCboEstados->currentIndex();
    return i >= 0 && i < aBoundEs.size() ? aBoundEs.at(i) : 0;
}

int TFrmCarteraNewEstado::BancoID() const
{
    return CarteraControles::Codigo(oCboBancos->currentText());
}

QString TFrmCarteraNewEstado::CuentaBanco() const
{
    const int i = oCboBancos->currentIndex();
    return i >= 0 ? aBcoCtas.value(i) : QString();
}

QDate TFrmCarteraNewEstado::FechaOper() const
{
    return oDtFecha->date();
}
