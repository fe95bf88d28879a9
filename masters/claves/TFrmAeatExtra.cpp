/*
 * Builds the window that edits an invoice's extra AEAT values in place, together with its two SII
 * keys. SetLista keeps a copy of every row's "Valor" before handing the shared list to the grid's
 * model, whose editable column writes straight into that list. ShowModal calls restaura to put
 * those copies back whenever the result is not 1 (Aceptar). The key fields turn to upper case as
 * the user types and raise a per-field flag that SetClaves clears, so the caller can tell typed
 * keys from the ones it gave. Moving the current row shows that row's description below the grid.
 */
#include "masters/claves/TFrmAeatExtra.h"

#include "components/TVlmControls.h"
#include "components/VlmIconos.h"
#include "masters/claves/TFrmClaveOpInfo.h"
#include "masters/core/TClavesAeat.h"

#include <QAbstractTableModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// Longest "Valor" kept: the delegate caps typing at this and setData cuts anything longer, e.g. a
// pasted text of 130 characters is stored as its first 100.
constexpr int kMaxValor = 100;

// The extra values: "Descripción" (key and tag, read only) and the
// editable "Valor".
class TModeloExtra : public QAbstractTableModel {
public:
    explicit TModeloExtra(QObject* p) : QAbstractTableModel(p) {}
    // Resetting the model around the swap makes the view drop the rows and indexes of the previous
    // list; a null list gives zero rows.
    void setLista(std::shared_ptr<vsql::MemDataset> o)
    {
        beginResetModel();
        m_o = std::move(o);
        endResetModel();
    }
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() || !m_o ? 0 : m_o->rowCount(); }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : 2; }
    QVariant headerData(int s, Qt::Orientation o, int nRole) const override
    {
        if (o == Qt::Horizontal && nRole == Qt::DisplayRole)
            return s == 0 ? QStringLiteral("Descripción") : QStringLiteral("Valor");
        return QVariant();
    }
    // Column 0 joins Clave and Tag with one space; column 1 is Valor as text. The display and edit
    // roles give the same text, so the editor opens on the stored value.
    QVariant data(const QModelIndex& ix, int nRole) const override
    {
        if (!m_o || !ix.isValid() || (nRole != Qt::DisplayRole && nRole != Qt::EditRole))
            return QVariant();
        if (ix.column() == 0)
            return m_o->value(ix.row(), QStringLiteral("Clave")).toString() + QLatin1Char(' ')
                + m_o->value(ix.row(), QStringLiteral("Tag")).toString();
        return m_o->value(ix.row(), QStringLiteral("Valor")).toString();
    }
    Qt::ItemFlags flags(const QModelIndex& ix) const override
    {
        Qt::ItemFlags f = QAbstractTableModel::flags(ix);
        return ix.column() == 1 ? f | Qt::ItemIsEditable : f;
    }
    // Writes into the shared list itself, which is what restaura undoes when the window is
    // cancelled; other roles and column 0 are refused.
    bool setData(const QModelIndex& ix, const QVariant& u, int nRole) override
    {
        if (!m_o || nRole != Qt::EditRole || ix.column() != 1)
            return false;
        m_o->setValue(ix.row(), QStringLiteral("Valor"), u.toString().left(kMaxValor));
        emit dataChanged(ix, ix);
        return true;
    }

private:
    std::shared_ptr<vsql::MemDataset> m_o;
};

// Caps the line editor of the Valor column at kMaxValor characters while typing; an editor that is
// not a QLineEdit is returned untouched.
class TDelegadoValor : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* p, const QStyleOptionViewItem& o, const QModelIndex& ix) const override
    {
        QWidget* w = QStyledItemDelegate::createEditor(p, o, ix);
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setMaxLength(kMaxValor);
        return w;
    }
};

}  // namespace

TFrmAeatExtra::TFrmAeatExtra(QWidget* oParent) : TForm(oParent)
{
    lCentered = true;
    setWindowTitle(QStringLiteral("Datos adicionales de la factura para la AEAT"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    auto* v = new QVBoxLayout(this);

    auto* oBarra = new TVlmBevel(this);
    auto* h = new QHBoxLayout(oBarra);
    h->setContentsMargins(4, 4, 4, 4);
    const QColor cTexto = palette().color(QPalette::ButtonText);
    // Builds one key field with its label and info button. The pointers are written back into the
    // members passed, and lUsuario is bound by reference to a member, so the flag still works
    // after the constructor returns.
    auto clave = [&](const QString& cEtiqueta, TVlmEdit*& oEd, TVlmButton*& oBtn, const QString& cNombre, bool& lUsuario) {
        auto* l = new TVlmLabel(cEtiqueta, oBarra);
        oEd = new TVlmEdit(oBarra);
        oEd->setObjectName(cNombre);
        oEd->setMaxLength(2);
        oEd->setFixedWidth(oEd->fontMetrics().horizontalAdvance(QStringLiteral("WWW")) + 18);
        TVlmEdit* e = oEd;
        // textEdited fires only for user edits, not for setText, so the keys given by SetClaves do
        // not raise the flag and the upper-casing setText here does not loop. The cursor is put
        // back because setText moves it to the end.
        connect(e, &QLineEdit::textEdited, this, [e, &lUsuario](const QString& c) {
            lUsuario = true;
            if (c != c.toUpper()) {
                const int n = e->cursorPosition();
                e->setText(c.toUpper());
                e->setCursorPosition(n);
            }
        });
        l->setBuddy(oEd);
        oBtn = new TVlmButton(oBarra);
        oBtn->setIcon(vlmIcono(QStringLiteral("info"), cTexto, 16));
        oBtn->setToolTip(QStringLiteral("Información sobre las claves"));
        oBtn->setFixedWidth(32);
        oBtn->setFocusPolicy(Qt::NoFocus);
        h->addWidget(l);
        h->addWidget(oEd);
        h->addWidget(oBtn);
        h->addSpacing(16);
    };
    clave(QStringLiteral("Clave factura:"), oEdClaveFac, oBtnInfoFac, QStringLiteral("ClaveFactura"), m_lFacUsuario);
    clave(QStringLiteral("Clave régimen:"), oEdClaveReg, oBtnInfoReg, QStringLiteral("ClaveRegimen"), m_lRegUsuario);
    // nTipo is read when the button is clicked, so a value set after construction is the one used.
    connect(oBtnInfoFac, &QPushButton::clicked, this, [this] { TFrmClaveOpInfo(this).ShowClaveFactura(nTipo); });
    connect(oBtnInfoReg, &QPushButton::clicked, this, [this] { TFrmClaveOpInfo(this).ShowClaveRegimen(nTipo); });
    h->addStretch(1);
    oBtnOk = new TVlmButton(QStringLiteral("&Aceptar"), oBarra);
    oBtnOk->setObjectName(QStringLiteral("BtnOk"));
    oBtnOk->setIcon(vlmIcono(QStringLiteral("check"), cTexto, 16));
    oBtnCancel = new TVlmButton(QStringLiteral("&Cancelar"), oBarra);
    oBtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    oBtnCancel->setIcon(vlmIcono(QStringLiteral("cancel"), cTexto, 16));
    // Aceptar ends with 1 and Cancelar with 2; ShowModal treats every result other than 1 as a
    // cancel.
    connect(oBtnOk, &QPushButton::clicked, this, [this] { done(1); });
    connect(oBtnCancel, &QPushButton::clicked, this, [this] { done(2); });
    h->addWidget(oBtnOk);
    h->addWidget(oBtnCancel);
    v->addWidget(oBarra);

    auto* oSplit = new TVlmSplitter(this);
    oSplit->setOrientation(Qt::Vertical);
    oBrowse = new TVlmDbBrowse(oSplit);
    oBrowse->setObjectName(QStringLiteral("BrwExtra"));
    oBrowse->setModel(new TModeloExtra(oBrowse));
    oBrowse->setItemDelegateForColumn(1, new TDelegadoValor(oBrowse));
    oBrowse->setSelectionBehavior(QAbstractItemView::SelectItems);
    oBrowse->setSelectionMode(QAbstractItemView::SingleSelection);
    // Selection is per cell, so the current index can stand on the Valor column and any key
    // pressed starts editing it.
    oBrowse->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    oBrowse->setAlternatingRowColors(true);
    oBrowse->verticalHeader()->hide();
    oBrowse->verticalHeader()->setDefaultSectionSize(25);
    oBrowse->setColumnWidth(0, 240);
    oBrowse->horizontalHeader()->setStretchLastSection(true);
    oMemo = new QPlainTextEdit(oSplit);
    oMemo->setObjectName(QStringLiteral("Descripcion"));
    oMemo->setReadOnly(true);
    oSplit->addWidget(oBrowse);
    oSplit->addWidget(oMemo);
    oSplit->setStretchFactor(0, 3);
    oSplit->setStretchFactor(1, 1);
    v->addWidget(oSplit, 1);
    connect(oBrowse->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { BrwChange(true); });
    resize(820, 560);
}

// The saved values are matched to rows by position. The current index goes to row 0, column 1, so
// typing edits the first value at once.
void TFrmAeatExtra::SetLista(std::shared_ptr<vsql::MemDataset> oNueva)
{
    oLista = std::move(oNueva);
    m_aValores.clear();
    if (oLista)
        for (int r = 0; r < oLista->rowCount(); ++r)
            m_aValores << oLista->value(r, QStringLiteral("Valor")).toString();
    static_cast<TModeloExtra*>(oBrowse->model())->setLista(oLista);
    if (oBrowse->model()->rowCount() > 0)
        oBrowse->setCurrentIndex(oBrowse->model()->index(0, 1));
}

// The flags are cleared after the texts are set, so given keys never count as typed.
void TFrmAeatExtra::SetClaves(const QString& cClaveFactura, const QString& cClaveRegimen)
{
    oEdClaveFac->setText(cClaveFactura);
    oEdClaveReg->setText(cClaveRegimen);
    m_lFacUsuario = false;
    m_lRegUsuario = false;
}

// Spaces around the key are dropped; the field holds at most 2 characters.
QString TFrmAeatExtra::ClaveFactura() const
{
    return oEdClaveFac->text().trimmed();
}

QString TFrmAeatExtra::ClaveRegimen() const
{
    return oEdClaveReg->text().trimmed();
}

void TFrmAeatExtra::BrwChange(bool lShow)
{
    if (!lShow || !oLista)
        return;
    // With no current row DescripcionExtra receives -1.
    const int nFila = oBrowse->currentIndex().isValid() ? oBrowse->currentIndex().row() : -1;
    oMemo->setPlainText(TClavesAeat::DescripcionExtra(*oLista, nFila));
}

int TFrmAeatExtra::ShowModal()
{
    const int n = TForm::ShowModal();
    if (n != 1)
        restaura();
    return n;
}

void TFrmAeatExtra::restaura()
{
    // A cancelled window leaves the list as it was given, whoever saves it.
    if (!oLista)
        return;
    // Stops at the shorter of the list and the saved values, so rows beyond those given to
    // SetLista keep whatever they hold.
    for (int r = 0; r < oLista->rowCount() && r < m_aValores.size(); ++r)
        oLista->setValue(r, QStringLiteral("Valor"), m_aValores.at(r));
}
