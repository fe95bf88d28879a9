/*
 * Builds the assisted reconciliation window. A read-only block shows the bank movement, an upper
 * grid lists the candidate lines, and a lower grid shows the year's ledger for the highlighted
 * candidate's account. Run loads the candidates by id through the services object and preselects
 * the first. Every change of current row goes through selecciona, which reloads the ledger only
 * when the account changes and keeps the row's id in nId. Elector wraps a fresh window in a
 * TElegirPunteo callback that maps that id back to its index in the candidate list.
 */
#include "journal/dialogs/TFrmConcAsist.h"

#include "components/TVlmControls.h"
#include "journal/pages/TModeloApuntes.h"
#include "platform/sql/MemDataset.h"
#include "services/TContaServicios.h"
#include "shell/BotonesDialogo.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QPlainTextEdit>

namespace {

// Common grid setup: read-only, single whole-row selection, no row numbers, with the line delegate
// drawing the cells.
TVlmBrowse* rejilla(QWidget* p, TModeloApuntes* m)
{
    auto* b = new TVlmBrowse(p);
    b->setModel(m);
    b->setItemDelegate(new TDelegadoApuntes(b));
    b->setSelectionBehavior(QAbstractItemView::SelectRows);
    b->setSelectionMode(QAbstractItemView::SingleSelection);
    b->setEditTriggers(QAbstractItemView::NoEditTriggers);
    b->verticalHeader()->hide();
    b->verticalHeader()->setDefaultSectionSize(22);
    return b;
}

// Removes only trailing whitespace, so the leading spaces of a concept text are kept.
QString sinBlancosFinales(QString c)
{
    while (!c.isEmpty() && c.back().isSpace())
        c.chop(1);
    return c;
}

} // namespace

TFrmConcAsist::TFrmConcAsist(QWidget* oParent)
    : TForm(oParent), oRsMovim(std::make_shared<vsql::MemDataset>()), oRsExtracto(std::make_shared<vsql::MemDataset>())
{
    setObjectName(QStringLiteral("TFrmConcAsist"));
    setWindowTitle(QStringLiteral("Asistente de conciliación"));
    lCentered = true;
    auto* v = new QVBoxLayout(this);

    auto* gbMov = new TVlmGroupBox(QStringLiteral("Detalle del movimiento bancario a conciliar"), this);
    auto* g = new QGridLayout(gbMov);
    // Six read-only fields, three per row, each under its label. Index i goes to column i%3, label
    // on grid row (i/3)*2 and field just below; for example, i=4 (type) has its label on row 2 and
    // its field on row 3 in column 1. Index 5, the amount, gets a number picture and right
    // alignment.
    const QStringList aRot{QStringLiteral("Fecha"), QStringLiteral("Documento"), QStringLiteral("Referencia 1"),
                           QStringLiteral("Referencia 2"), QStringLiteral("Tipo"), QStringLiteral("Importe")};
    for (int i = 0; i < aRot.size(); ++i) {
        auto* o = new TVlmNoEdit(gbMov);
        o->setMinimumWidth(i == 5 ? 130 : 110);
        if (i == 5) {
            o->setPicture(QStringLiteral("@E 999,999,999.99"));
            o->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        m_aMov << o;
        g->addWidget(new TVlmLabel(aRot.at(i), gbMov), (i / 3) * 2, i % 3);
        g->addWidget(o, (i / 3) * 2 + 1, i % 3);
    }
    // The two concept boxes use grid rows 4 and 5: the first spans columns 0-1, the second sits in
    // column 2.
    for (int i = 0; i < 2; ++i) {
        auto* m = new QPlainTextEdit(gbMov);
        m->setReadOnly(true);
        m->setMaximumHeight(46);
        m_aConceptos << m;
        g->addWidget(new TVlmLabel(i == 0 ? QStringLiteral("Concepto 1") : QStringLiteral("Concepto 2"), gbMov), 4, i == 0 ? 0 : 2);
        g->addWidget(m, 5, i == 0 ? 0 : 2, 1, i == 0 ? 2 : 1);
    }
    v->addWidget(gbMov);

    auto* gbCand = new TVlmGroupBox(QStringLiteral("Movimientos encontrados por el mismo importe"), this);
    auto* vc = new QVBoxLayout(gbCand);
    // selecciona also reads CUENTA, ID, NOMCTA and SALDOCTA from these rows, so the candidate
    // dataset must carry those fields besides the columns shown.
    m_oModMovim = new TModeloApuntes(oRsMovim,
                                     {{QStringLiteral("Fecha"), QStringLiteral("FECHA"), TModeloApuntes::Fecha},
                                      {QStringLiteral("Cuenta"), QStringLiteral("CUENTA")},
                                      {QStringLiteral("Descripción"), QStringLiteral("CONCEPTO")},
                                      {QStringLiteral("Tipo"), QStringLiteral("TIPO")},
                                      {QStringLiteral("Vencimiento"), QStringLiteral("FECVENCIM"), TModeloApuntes::Fecha}},
                                     this);
    oBrwMovim = rejilla(gbCand, m_oModMovim);
    oBrwMovim->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    oBrwMovim->setMinimumHeight(110);
    vc->addWidget(oBrwMovim);
    v->addWidget(gbCand, 1);

    auto* gbExt = new TVlmGroupBox(QStringLiteral("Extracto anual de la cuenta seleccionada"), this);
    auto* ve = new QVBoxLayout(gbExt);
    auto* h = new QHBoxLayout;
    oEdNombre = new TVlmNoEdit(gbExt);
    oEdNombre->setMinimumWidth(260);
    oEdSaldo = new TVlmNoEdit(gbExt);
    oEdSaldo->setPicture(QStringLiteral("@E 9,999,999.99"));
    oEdSaldo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    oEdSaldo->setMinimumWidth(120);
    h->addWidget(new TVlmLabel(QStringLiteral("Nombre:"), gbExt));
    h->addWidget(oEdNombre, 1);
    h->addWidget(new TVlmLabel(QStringLiteral("Saldo:"), gbExt));
    h->addWidget(oEdSaldo);
    ve->addLayout(h);
    m_oModExtracto = new TModeloApuntes(oRsExtracto,
                                        {{QStringLiteral("Fecha"), QStringLiteral("FECHA"), TModeloApuntes::Fecha},
                                         {QStringLiteral("Descripción"), QStringLiteral("CONCEPTO")},
                                         {QStringLiteral("Tipo"), QStringLiteral("TIPO")},
                                         {QStringLiteral("Importe"), QStringLiteral("IMPORTE"), TModeloApuntes::Importe},
                                         {QStringLiteral("Conciliado"), QStringLiteral("PUNTEO"), TModeloApuntes::Conciliado}},
                                        this);
    oBrwExtracto = rejilla(gbExt, m_oModExtracto);
    oBrwExtracto->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    oBrwExtracto->setMinimumHeight(160);
    ve->addWidget(oBrwExtracto);
    v->addWidget(gbExt, 2);

    const TBotonesDialogo b = BotonesDialogo(this, QStringLiteral("&Aceptar"), QStringLiteral("&Cancelar"));
    oBtnOk = b.oOk;
    oBtnCancel = b.oCancel;
    v->addLayout(b.oFila);
    resize(760, 640);
    // Every move of the highlighted candidate, by keyboard or mouse, reaches selecciona through
    // this signal, so the ledger and nId follow the current row.
    connect(oBrwMovim->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& ix) { selecciona(ix.row()); });
}

TFrmConcAsist::~TFrmConcAsist() = default;

void TFrmConcAsist::muestraMovimiento(const std::optional<TMovConciliar>& oMov)
{
    // Without a movement, the fields keep what they already show, which is empty on a new window.
    if (!oMov)
        return;
    m_aMov[0]->setValue(oMov->dFechaOp.toString(QStringLiteral("dd-MM-yyyy")));
    m_aMov[1]->setValue(oMov->cDocum);
    m_aMov[2]->setValue(oMov->cRefer1);
    m_aMov[3]->setValue(oMov->cRefer2);
    // Only E, ignoring case and surrounding blanks, counts as income; anything else shows as a
    // payment.
    m_aMov[4]->setValue(oMov->cEntSal.trimmed().toUpper() == QLatin1String("E") ? QStringLiteral("Ingreso") : QStringLiteral("Pago"));
    m_aMov[5]->setValue(oMov->nImporte);
    static_cast<QPlainTextEdit*>(m_aConceptos[0])->setPlainText(sinBlancosFinales(oMov->cConcepto1));
    static_cast<QPlainTextEdit*>(m_aConceptos[1])->setPlainText(sinBlancosFinales(oMov->cConcepto2));
}

void TFrmConcAsist::selecciona(int nFila)
{
    // Rows out of range, such as -1 when there is no current row, are ignored.
    if (nFila < 0 || nFila >= oRsMovim->rowCount())
        return;
    const QString cCta = oRsMovim->value(nFila, QStringLiteral("CUENTA")).toString().trimmed();
    // The ledger is reloaded only for a new account, so moving between candidates of the same
    // account leaves it as it is.
    if (cCta != cCuenta) {
        cCuenta = cCta;
        // The account's ledger over the whole company year.
        const int nAnio = OSRV && OSRV->Periodo() > 0 ? OSRV->Periodo() : QDate::currentDate().year();
        if (OSRV)
            OSRV->DatasetExtracto(*oRsExtracto, cCuenta, QDate(nAnio, 1, 1), QDate(nAnio, 12, 31));
        m_oModExtracto->Refresca();
    }
    // nId always follows the last selected row; it is what Run and Elector report as the choice.
    nId = oRsMovim->value(nFila, QStringLiteral("ID")).toLongLong();
    oEdNombre->setValue(oRsMovim->value(nFila, QStringLiteral("NOMCTA")).toString().trimmed());
    oEdSaldo->setValue(oRsMovim->value(nFila, QStringLiteral("SALDOCTA")).toDouble());
}

bool TFrmConcAsist::Run(const QList<QPair<qint64, QString>>& aCandidatos, const std::optional<TMovConciliar>& oMov)
{
    // An empty list returns before the window is shown.
    if (aCandidatos.isEmpty())
        return false;
    QList<qint64> aIds;
    for (const auto& p : aCandidatos)
        aIds << p.first;
    muestraMovimiento(oMov);
    if (OSRV)
        OSRV->DatasetPorListaIds(*oRsMovim, aIds);
    m_oModMovim->Refresca();
    // The first candidate is highlighted and its ledger loaded up front, so accepting straight
    // away picks it.
    if (oRsMovim->rowCount() > 0) {
        oBrwMovim->setCurrentIndex(m_oModMovim->index(0, 0));
        selecciona(0);
    }
    oBrwMovim->setFocus();
    // Accepting while no candidate was ever selected (nId still 0) counts as a cancel.
    return ShowModal() == 1 && nId > 0;
}

TAsientoContable::TElegirPunteo TFrmConcAsist::Elector(QWidget* oParent, const std::optional<TMovConciliar>& oMov)
{
    // The callback holds the parent and a copy of the movement; each call builds, runs and
    // destroys its own window.
    return [oParent, oMov](const QList<QPair<qint64, QString>>& aCandidatos) {
        TFrmConcAsist o(oParent);
        if (!o.Run(aCandidatos, oMov))
            return -1;
        // Maps the chosen id back to its position. Example: with candidates (501, …) and (734, …),
        // choosing 734 returns 1; a cancel or an id not in the list returns -1.
        for (int i = 0; i < aCandidatos.size(); ++i)
            if (aCandidatos.at(i).first == o.nId)
                return i;
        return -1;
    };
}
