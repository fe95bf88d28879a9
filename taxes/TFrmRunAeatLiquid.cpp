#include "taxes/TFrmRunAeatLiquid.h"

#include "components/TVlmControls.h"
#include "services/Importes.h"
#include "services/TContaServicios.h"
#include "shell/TPageRegistry.h"
#include "taxes/TFldAeatLiquid.h"
#include "taxes/TFrmAeatModelo.h"
#include "taxes/core/TAeatRecord.h"
#include "taxes/core/ModelosAeat.h"
#include "taxes/core/TAeatModelo.h"

#include <algorithm>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

const QStringList kPeriodos = {
    QStringLiteral("1T - Primer trimestre"), QStringLiteral("2T - Segundo trimestre"), QStringLiteral("3T - Tercer trimestre"),
    QStringLiteral("4T - Cuarto trimestre"), QStringLiteral("01 - Enero"), QStringLiteral("02 - Febrero "),
    QStringLiteral("03 - Marzo"), QStringLiteral("04 - Abril"), QStringLiteral("05 - Mayo"), QStringLiteral("06 - Junio"),
    QStringLiteral("07 - Julio"), QStringLiteral("08 - Agosto"), QStringLiteral("09 - Septiembre"),
    QStringLiteral("10 - Octubre"), QStringLiteral("11 - Noviembre"), QStringLiteral("12 - Diciembre"),
    QStringLiteral("A - Año completo")};

} // namespace

TFrmRunAeatLiquid::TFrmRunAeatLiquid(QWidget* oParent) : TFormPrint(oParent)
{
    setWindowTitle(QStringLiteral("Liquidación con AEAT"));
    setObjectName(QStringLiteral("TFrmRunAeatLiquid"));
    nHelpId = 201050;
    lCentered = true;
    setSizeGripEnabled(false);
    auto* v = new QVBoxLayout(this);

    auto* oGrpModelo = new TVlmGroupBox(QStringLiteral("Modelo"), this);
    auto* gm = new QHBoxLayout(oGrpModelo);
    oCbModelo = new TVlmComboBox(oGrpModelo);
    oCbModelo->setObjectName(QStringLiteral("CbModelo"));
    oCbModelo->setMinimumWidth(fontMetrics().averageCharWidth() * 50);
    gm->addWidget(oCbModelo);
    v->addWidget(oGrpModelo);

    auto* oGrpPeriodo = new TVlmGroupBox(QStringLiteral("Periodo de cálculo"), this);
    auto* gp = new QGridLayout(oGrpPeriodo);
    oSpEjercicio = new TVlmUpDown(oGrpPeriodo);
    oSpEjercicio->setObjectName(QStringLiteral("SpEjercicio"));
    oSpEjercicio->setRange(0, 9999);
    oSpEjercicio->setAlignment(Qt::AlignRight);
    oSpEjercicio->setValue(OSRV ? OSRV->Periodo() : QDate::currentDate().year());
    oCbPeriodo = new TVlmComboBox(oGrpPeriodo);
    oCbPeriodo->setObjectName(QStringLiteral("CbPeriodo"));
    oCbPeriodo->addItems(kPeriodos);
    oCbPeriodo->setCurrentIndex(0);
    gp->addWidget(new TVlmLabel(QStringLiteral("Ejercicio:"), oGrpPeriodo), 0, 0, Qt::AlignRight);
    gp->addWidget(oSpEjercicio, 0, 1, Qt::AlignLeft);
    gp->addWidget(new TVlmLabel(QStringLiteral("Periodo:"), oGrpPeriodo), 0, 2, Qt::AlignRight);
    gp->addWidget(oCbPeriodo, 0, 3);
    gp->setColumnStretch(3, 1);
    v->addWidget(oGrpPeriodo);

    auto* oGrpFecha = new TVlmGroupBox(QStringLiteral("Fecha de presentación"), this);
    auto* gf = new QHBoxLayout(oGrpFecha);
    oDtFecha = new TVlmDateEdit(oGrpFecha);
    oDtFecha->setObjectName(QStringLiteral("DtFecha"));
    oDtFecha->setDate(QDate::currentDate());
    gf->addWidget(new TVlmLabel(QStringLiteral("Fecha:"), oGrpFecha));
    gf->addWidget(oDtFecha);
    gf->addStretch(1);
    v->addWidget(oGrpFecha);

    auto* oGrpNota = new TVlmGroupBox(QStringLiteral("Nota importante"), this);
    auto* gn = new QHBoxLayout(oGrpNota);
    oLbNota = new TVlmLabel(QStringLiteral("Recuerde que desde la opción de menú:<br><b>Fichero-&gt;Tablas principales-&gt;Liquidaciones AEAT</b>"
                                           "<br>Podrá modificar o crear nuevos modelos de autoliquidación."),
                            oGrpNota);
    oLbNota->setTextFormat(Qt::RichText);
    oLbNota->setWordWrap(true);
    gn->addWidget(oLbNota);
    v->addWidget(oGrpNota);

    auto* b = new QHBoxLayout;
    b->addStretch(1);
    oBtnOk = new TVlmButton(QStringLiteral("&Aceptar"), this);
    oBtnOk->setObjectName(QStringLiteral("BtnOk"));
    oBtnOk->setEnabled(false);
    oBtnCancel = new TVlmButton(QStringLiteral("Cancelar"), this);
    oBtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    for (QPushButton* o : {static_cast<QPushButton*>(oBtnOk), static_cast<QPushButton*>(oBtnCancel)}) {
        o->setMinimumWidth(fontMetrics().horizontalAdvance(o->text()) + 50);
        b->addWidget(o);
    }
    v->addLayout(b);
    connect(oCbModelo, &QComboBox::currentIndexChanged, this, [this](int n) {
        oBtnOk->setEnabled(n >= 0);
        AjustaPeriodos();
    });
    connect(oCbModelo, &QComboBox::activated, this, [this] { AjustaVersion(); });
    connect(oCbPeriodo, &QComboBox::currentIndexChanged, this, [this] { AjustaVersion(); });
    connect(oSpEjercicio, &QSpinBox::valueChanged, this, [this] { AjustaVersion(); });
    connect(oBtnOk, &QPushButton::clicked, this, [this] { BtnOKClick(); });
    connect(oBtnCancel, &QPushButton::clicked, this, [this] { reject(); });
}

void TFrmRunAeatLiquid::SetType(int nTipo)
{
    m_nDataType = nTipo;
    oCbModelo->clear();
    if (OSRV)
        oCbModelo->addItems(OSRV->ArrayAeatModelos(nTipo));
    oCbModelo->setCurrentIndex(-1);
    oBtnOk->setEnabled(false);
}

bool TFrmRunAeatLiquid::Eleccion(const QString& cModelo, const QString& cPeriodo, int& nModelo, double& nVersion,
                                 QString& cCodigo)
{
    const int nAlmohadilla = cModelo.indexOf(QLatin1Char('#'));
    if (nAlmohadilla <= 0)
        return false;
    nModelo = cModelo.left(nAlmohadilla).trimmed().toInt();
    const QString cResto = cModelo.mid(nAlmohadilla + 1);
    nVersion = Importes::Redondea(cResto.section(QLatin1Char(':'), 0, 0).trimmed().toDouble(), 2);
    cCodigo = cPeriodo.trimmed().section(QLatin1Char(' '), 0, 0);
    return nModelo > 0 && !cCodigo.isEmpty();
}

bool PonPeriodos(QComboBox* oCb, const QStringList& aPeriodos, QString& cPrevio)
{
    QStringList aAhora;
    for (int i = 0; i < oCb->count(); ++i)
        aAhora << oCb->itemText(i);
    if (aAhora == aPeriodos)
        return false;
    const bool lAnual = aPeriodos.size() == 1;
    if (lAnual)
        cPrevio = oCb->currentText();
    const QSignalBlocker oBloqueo(oCb);
    oCb->clear();
    oCb->addItems(aPeriodos);
    oCb->setCurrentIndex(lAnual ? 0 : std::max(0, int(aPeriodos.indexOf(cPrevio))));
    return true;
}

void TFrmRunAeatLiquid::AjustaPeriodos()
{
    int nModelo = 0;
    double nVersion = 0;
    QString cCodigo;
    const bool lAnual = Eleccion(oCbModelo->currentText(), kPeriodos.last(), nModelo, nVersion, cCodigo)
                        && ModeloAeatAnual(nModelo, nVersion);
    if (PonPeriodos(oCbPeriodo, lAnual ? QStringList{kPeriodos.last()} : kPeriodos, m_cPeriodoPrevio))
        AjustaVersion();
}

void TFrmRunAeatLiquid::AjustaVersion()
{
    int nModelo = 0;
    double nVersion = 0;
    QString cCodigo;
    if (!Eleccion(oCbModelo->currentText(), oCbPeriodo->currentText(), nModelo, nVersion, cCodigo))
        return;
    QList<double> aVersiones;
    QList<int> aFilas;
    for (int i = 0; i < oCbModelo->count(); ++i) {
        int nOtro = 0;
        double nOtraVersion = 0;
        QString c;
        if (Eleccion(oCbModelo->itemText(i), oCbPeriodo->currentText(), nOtro, nOtraVersion, c) && nOtro == nModelo) {
            aVersiones << nOtraVersion;
            aFilas << i;
        }
    }
    const double nSirve = VersionParaPeriodo(aVersiones, oSpEjercicio->value(), cCodigo);
    if (nSirve > 0)
        oCbModelo->setCurrentIndex(aFilas.at(aVersiones.indexOf(nSirve)));
}

void TFrmRunAeatLiquid::BtnOKClick()
{
    int nModelo = 0;
    double nVersion = 0;
    QString cCodigo;
    if (!Eleccion(oCbModelo->currentText(), oCbPeriodo->currentText(), nModelo, nVersion, cCodigo))
        return;
    TAeatModelo oModelo(nModelo, nVersion);
    TFrmAeatModelo oEditor(parentWidget());
    oModelo.dFecha = oDtFecha->date();
    // A period without figures is calculated from zeros all the same.
    oModelo.LoadData(oSpEjercicio->value(), cCodigo);
    oModelo.Calculate();
    if (bEditor) {
        oEditor.Run(&oModelo, false);
        bEditor(oEditor);
    } else {
        oEditor.Run(&oModelo, true);
    }
    oModelo.End();
    accept();
}

void RegistraModelosAeat()
{
    // User processes and compiled modules build agency records too.
    RegistraAeatScripts();
    RegistraPaginaModelosAeat();
    auto accion = [](int nTipo) {
        return [nTipo](QWidget* oMain) {
            TFrmRunAeatLiquid oDlg(oMain);
            oDlg.SetType(nTipo);
            oDlg.oSpEjercicio->setValue(OSRV ? OSRV->Periodo() : QDate::currentDate().year());
            oDlg.ShowModal();
        };
    };
    TPageRegistry::RegisterAction(QStringLiteral("AeatLiquidFacturas"), accion(1));
    TPageRegistry::RegisterAction(QStringLiteral("AeatLiquidRetenciones"), accion(2));
}
