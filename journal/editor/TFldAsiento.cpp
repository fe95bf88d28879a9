/*
 * Builds the entry page over a TAsientoEditor (oEd). TLineasModelo shows oEd's lines and writes
 * cell edits into oRSMain, while TLineasDelegado makes the cell editors and turns Enter, Tab,
 * Escape and F4 into queued calls back to the page. SalidaCelda then applies the column's rule in
 * oEd and opens the next cell; leaving the amount queues WMMorven, which recomputes totals and may
 * start another line. muestraCabecera, muestraTotales and muestraCuenta copy oEd's state into the
 * widgets, and m_lMostrando marks the times the page sets controls itself, so those changes do not
 * mark the entry modified. Saving commits any open cell editor and acts on oEd.Graba's result.
 */
#include "journal/editor/TFldAsiento.h"
#include "components/TVlmComponent.h"
#include "components/TVlmControls.h"
#include "components/VlmIconos.h"
#include "masters/Buscadores.h"
#include "masters/TModeloLista.h"
#include "platform/ui/VlmMsg.h"
#include "services/Importes.h"
#include "services/Pitido.h"
#include "services/TContaServicios.h"
#include "shell/ScreenFunctions.h"
#include "shell/SettingsFiles.h"
#include "shell/TFrmMain.h"
#include "shell/TFrmMainLink.h"
#include "shell/TIniFile.h"
#include "shell/TPageRegistry.h"
#include "shell/TReport.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

using C = TAsientoContable;

namespace {

// Opens the user's settings file on each call; without services it gives null, and every caller
// then skips the setting.
std::unique_ptr<TIniFile> iniUsuario()
{
    return OSRV ? std::make_unique<TIniFile>(OSRV->cUserFile()) : nullptr;
}

// Column indices shared by the model, the delegate and the page; their order matches the model's
// headers.
const int kColCuenta = 0, kColDescrip = 1, kColTipo = 2, kColImporte = 3;

} // namespace

// ================================================================ grid model

// The entry's lines as the grid shows them: account, text, side, amount.
class TLineasModelo : public QAbstractTableModel {
public:
    // Keeps a reference to the page's oEd; the page owns both the model and the editor.
    TLineasModelo(TAsientoEditor& oEd, QObject* p) : QAbstractTableModel(p), m_oEd(oEd) {}

    // The row count is read from the dataset on every call, so any row added or removed outside
    // the model must be announced with begin/end calls or Refresca for the views to follow.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_oEd.nLineas(); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 4; }

    QVariant headerData(int s, Qt::Orientation o, int role) const override
    {
        static const char* const aCab[] = {"Cuenta", "Descripción", "Tipo", "Importe"};
        if (o == Qt::Horizontal && role == Qt::DisplayRole && s >= 0 && s < 4)
            return QString::fromUtf8(aCab[s]);
        return QAbstractTableModel::headerData(s, o, role);
    }

    Qt::ItemFlags flags(const QModelIndex& i) const override
    {
        Qt::ItemFlags f = QAbstractTableModel::flags(i);
        // Read on every call, so once Edit sets lROnly the cells stop being editable at the next
        // reset.
        if (!m_oEd.lROnly)
            f |= Qt::ItemIsEditable;
        return f;
    }

    QVariant data(const QModelIndex& i, int role) const override
    {
        if (!i.isValid() || i.row() >= m_oEd.nLineas())
            return {};
        const int r = i.row();
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            switch (i.column()) {
            case kColCuenta: return m_oEd.Valor(r, C::CUENTA);
            case kColDescrip: return m_oEd.Valor(r, C::DESCRIP);
            case kColTipo: return m_oEd.Valor(r, C::TIPO);
            case kColImporte: {
                const double n = m_oEd.Valor(r, C::IMPORTE).toDouble();
                // A zero amount on a line with no side yet is shown blank, so a freshly appended
                // row looks empty; the edit role still gets the formatted 0.
                if (role == Qt::DisplayRole && Importes::EsCero(n) && m_oEd.Valor(r, C::TIPO).toString().isEmpty())
                    return QString();
                return TAsientoEditor::MuestraImporte(n);
            }
            }
            return {};
        case Qt::TextAlignmentRole:
            if (i.column() == kColImporte)
                return static_cast<int>(Qt::AlignRight | Qt::AlignVCenter);
            if (i.column() == kColTipo)
                return static_cast<int>(Qt::AlignCenter);
            return static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::ToolTipRole:
            if (i.column() == kColCuenta)
                return QStringLiteral("Código de la cuenta contable");
            return {};
        default:
            return {};
        }
    }

    bool setData(const QModelIndex& i, const QVariant& u, int role) override
    {
        if (role != Qt::EditRole || !i.isValid() || i.row() >= m_oEd.nLineas())
            return false;
        const int r = i.row();
        const QString c = u.toString();
        switch (i.column()) {
        case kColCuenta:
            // Codes are trimmed, uppercased and cut to 10 characters, with no lookup; the lookup
            // runs when the cell is left, in SalidaCelda.
            m_oEd.oRSMain->setValue(r, C::CUENTA, c.trimmed().toUpper().left(10));
            break;
        case kColDescrip:
            // An empty text is refused: the cell keeps what it had.
            if (!m_oEd.SetDescripcion(r, c))
                return false;
            break;
        case kColTipo:
            // Only the first character is kept, and any letter is accepted here; SalidaTipo turns
            // anything but D or H into a side afterwards.
            m_oEd.oRSMain->setValue(r, C::TIPO, c.trimmed().toUpper().left(1));
            break;
        case kColImporte: {
            const auto n = TAsientoEditor::LeeImporte(c);
            // Text that is no amount is refused, and the cell keeps its old value.
            if (!n)
                return false;
            m_oEd.oRSMain->setValue(r, C::IMPORTE, *n);
            break;
        }
        default:
            return false;
        }
        // The whole row is reported, since one column can change how another shows (the blank
        // amount depends on the side).
        emit dataChanged(index(r, 0), index(r, 3));
        return true;
    }

    int IniciaLinea()
    {
        const int n = m_oEd.nLineas();
        // The insert is announced at index n, the current count, which is the row oEd's append
        // creates.
        beginInsertRows({}, n, n);
        m_oEd.IniciaLinea();
        endInsertRows();
        return n;
    }
    bool CancelaLinea()
    {
        const int n = m_oEd.nFilaNueva;
        if (n < 0)
            return false;
        // Only an empty line goes; the editor says whether it went.
        beginResetModel();
        const bool l = m_oEd.CancelaLinea();
        endResetModel();
        return l;
    }
    bool BorraLinea(int n)
    {
        if (n < 0 || n >= m_oEd.nLineas())
            return false;
        // Announces the removal of row n around oEd's delete, which also moves nFilaNueva.
        beginRemoveRows({}, n, n);
        const bool l = m_oEd.BorraLinea(n);
        endRemoveRows();
        return l;
    }
    void Refresca()
    {
        // Resets the views after oEd's rows changed outside the model, as after a mode change or a
        // save.
        beginResetModel();
        endResetModel();
    }
    void FilaCambiada(int r) { emit dataChanged(index(r, 0), index(r, 3)); }

private:
    TAsientoEditor& m_oEd;
};

// ================================================================ cell editors

class TLineasDelegado : public QStyledItemDelegate {
public:
    TLineasDelegado(TFldAsiento* oPagina) : QStyledItemDelegate(oPagina), m_oPag(oPagina) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& i) const override
    {
        QWidget* w = nullptr;
        switch (i.column()) {
        case kColCuenta: {
            auto* e = new TVlmEdit(parent);
            e->setMaxLength(10);
            e->setToolTip(QStringLiteral("Código de la cuenta contable"));
            // The trailing search icon opens the account picker for this row, with the text typed
            // so far.
            QAction* a = e->addAction(vlmIcono(QStringLiteral("busqueda"), e->palette().color(QPalette::Text), 16),
                                      QLineEdit::TrailingPosition);
            a->setToolTip(QStringLiteral("Buscar cuenta (F2)"));
            const int r = i.row();
            QObject::connect(a, &QAction::triggered, e, [this, e, r] { m_oPag->BuscaCuentaCelda(r, e->text()); });
            // Lowercase letters are turned to uppercase as they are typed, and the cursor keeps
            // its place.
            QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& c) {
                if (c != c.toUpper()) {
                    const int p = e->cursorPosition();
                    e->setText(c.toUpper());
                    e->setCursorPosition(p);
                }
            });
            w = e;
            break;
        }
        case kColDescrip: {
            auto* cb = new TVlmComboBox(parent);
            // An editable combo with no completion or insertion: the list shows aConceptos, and
            // nothing is selected at the start so the cell's text is not replaced.
            cb->setEditable(true);
            cb->setInsertPolicy(QComboBox::NoInsert);
            cb->setCompleter(nullptr);
            cb->addItems(m_oPag->oEd.aConceptos);
            cb->setCurrentIndex(-1);
            cb->lineEdit()->setMaxLength(60);
            QLineEdit* le = cb->lineEdit();
            TAsientoEditor* pEd = &m_oPag->oEd;
            // Typing a concept code replaces the text with the concept's name and a blank, and
            // puts the cursor at the end so the description goes on after it.
            QObject::connect(le, &QLineEdit::textEdited, le, [le, pEd](const QString& c) {
                if (auto n = pEd->ConceptoTecleado(c)) {
                    le->setText(*n);
                    le->setCursorPosition(static_cast<int>(n->size()));
                }
            });
            // Picking an entry from the list keeps only its name and a blank.
            QObject::connect(cb, &QComboBox::activated, cb, [cb](int n) {
                const QString c = TAsientoEditor::ConceptoElegido(cb->itemText(n));
                cb->setEditText(c);
                cb->lineEdit()->setCursorPosition(static_cast<int>(c.size()));
            });
            // The filter goes on the line edit because it receives the keys of an editable combo;
            // the "combo" property lets eventFilter find the combo again.
            le->installEventFilter(const_cast<TLineasDelegado*>(this));
            le->setProperty("combo", QVariant::fromValue<QObject*>(cb));
            w = cb;
            break;
        }
        case kColTipo: {
            auto* e = new TVlmEdit(parent);
            e->setMaxLength(1);
            e->setAlignment(Qt::AlignCenter);
            w = e;
            break;
        }
        case kColImporte: {
            auto* e = new TVlmEdit(parent);
            e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            w = e;
            break;
        }
        }
        if (w) {
            // Row and column are stored on the editor itself so that eventFilter knows which cell
            // a key leaves.
            w->setProperty("fila", i.row());
            w->setProperty("col", i.column());
        }
        return w;
    }

    void setEditorData(QWidget* w, const QModelIndex& i) const override
    {
        const QString c = i.data(Qt::EditRole).toString();
        if (auto* cb = qobject_cast<QComboBox*>(w)) {
            cb->setEditText(c);
            return;
        }
        // Account, side and amount editors get their whole text selected, so the first key typed
        // replaces it.
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            e->setText(c);
            // Side and amount are typed over.
            if (i.column() == kColTipo || i.column() == kColImporte || i.column() == kColCuenta)
                e->selectAll();
        }
    }

    void setModelData(QWidget* w, QAbstractItemModel* m, const QModelIndex& i) const override
    {
        // The combo's current text is stored, not its selected item, so a typed description is
        // kept.
        if (auto* cb = qobject_cast<QComboBox*>(w))
            m->setData(i, cb->currentText(), Qt::EditRole);
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            m->setData(i, e->text(), Qt::EditRole);
    }

protected:
    bool eventFilter(QObject* o, QEvent* ev) override
    {
        if (ev->type() != QEvent::KeyPress)
            return QStyledItemDelegate::eventFilter(o, ev);
        QWidget* w = qobject_cast<QWidget*>(o);
        // Keys reach the combo's line edit, but the row and column properties sit on the combo, so
        // it is found through the "combo" property.
        if (QObject* cb = o->property("combo").value<QObject*>())
            w = qobject_cast<QWidget*>(cb);
        if (!w)
            return QStyledItemDelegate::eventFilter(o, ev);
        auto* k = static_cast<QKeyEvent*>(ev);
        const int nFila = w->property("fila").toInt();
        const int nCol = w->property("col").toInt();
        switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
        case Qt::Key_Backtab: {
            // Enter and Tab move forward, Backtab back.
            const bool lAdelante = k->key() != Qt::Key_Backtab;
            // Enter or Tab on an empty description may first take the text of the line above
            // (RepiteDescripcion).
            if (nCol == kColDescrip && lAdelante) {
                auto* cb = qobject_cast<QComboBox*>(w);
                if (cb && cb->currentText().trimmed().isEmpty())
                    if (auto c = m_oPag->oEd.RepiteDescripcion(nFila))
                        cb->setEditText(*c);
            }
            // The cell is committed and closed before SalidaCelda runs. That call is queued, so
            // the view has finished closing this editor before the next one opens; the QPointer
            // skips it if the page is gone by then.
            emit commitData(w);
            emit closeEditor(w, QAbstractItemDelegate::NoHint);
            QPointer<TFldAsiento> p(m_oPag);
            QMetaObject::invokeMethod(
                m_oPag, [p, nFila, nCol, lAdelante] { if (p) p->SalidaCelda(nFila, nCol, lAdelante); },
                Qt::QueuedConnection);
            return true;
        }
        case Qt::Key_Escape: {
            // Escape closes without committing, so what was typed in the cell never reaches the
            // model; EscapeCelda then decides whether the whole new line goes.
            emit closeEditor(w, QAbstractItemDelegate::RevertModelCache);
            QPointer<TFldAsiento> p(m_oPag);
            QMetaObject::invokeMethod(m_oPag, [p, nFila] { if (p) p->EscapeCelda(nFila); }, Qt::QueuedConnection);
            return true;
        }
        case Qt::Key_F4:
            // F4 opens the picker only in the account cell; in other columns the key goes on to
            // the default handling.
            if (nCol == kColCuenta) {
                if (auto* e = qobject_cast<QLineEdit*>(w))
                    m_oPag->BuscaCuentaCelda(nFila, e->text());
                return true;
            }
            break;
        default:
            // In the side cell, "+" and "-" give D and H and any letter is taken uppercased; other
            // keys go on to the editor.
            if (nCol == kColTipo) {
                if (auto c = TAsientoEditor::TeclaTipo(k->text())) {
                    if (auto* e = qobject_cast<QLineEdit*>(w))
                        e->setText(*c);
                    return true;
                }
                if (!k->text().isEmpty() && k->text().at(0).isLetter()) {
                    if (auto* e = qobject_cast<QLineEdit*>(w))
                        e->setText(k->text().toUpper().left(1));
                    return true;
                }
            }
            break;
        }
        return QStyledItemDelegate::eventFilter(o, ev);
    }

private:
    TFldAsiento* m_oPag;
};

// ================================================================ page

TFldAsiento::TFldAsiento(TVlmTabsFolder* oFolder, TFormFolder* oFromPage)
    : TFormFolder(oFolder, QStringLiteral("Asientos"), oFromPage)
{
    nHelpId = 200010;
    // On closing, the reconciliation grid's column layout is saved to the user's settings; this
    // handler never refuses the close.
    OnClose = [this](TFormFolder*, bool&) {
        if (auto oIni = iniUsuario())
            IniSet(*oIni, IniUsuario::AsientoConcilBrowse, oBrwConcil->horizontalHeader()->saveState());
        return true;
    };
    // Built by New(), as every page: the main window calls it.
}

TFldAsiento::~TFldAsiento() = default;

void TFldAsiento::CreateForm()
{
    auto* oMain = new QVBoxLayout(this);
    oMain->setContentsMargins(6, 6, 6, 6);
    oMain->setSpacing(6);

    // ---- header
    auto* oCab = new QHBoxLayout;
    auto* gbAsi = new TVlmGroupBox(QStringLiteral("Asiento"), this);
    auto* gA = new QGridLayout(gbAsi);
    auto* lblTipo = new TVlmLabel(QStringLiteral("&Tipo:"), gbAsi);
    oCboTipo = new TVlmComboBox(gbAsi);
    oCboTipo->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                        QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"),
                        QStringLiteral("9"), QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("M"),
                        QStringLiteral("R")});
    oCboTipo->setToolTip(QStringLiteral("<b>Tipos de Diario</b><br>1..9: Diarios de usuario<br>A: Apertura<br>"
                                        "C: Cierre<br>M: Amortización<br>R: Regularización"));
    lblTipo->setBuddy(oCboTipo);
    auto* lblFecha = new TVlmLabel(QStringLiteral("&Fecha:"), gbAsi);
    oDatFecha = new TVlmDateEdit(gbAsi);
    oDatFecha->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    oDatFecha->setCalendarPopup(true);
    lblFecha->setBuddy(oDatFecha);
    auto* lblNum = new TVlmLabel(QStringLiteral("Número:"), gbAsi);
    oEdAsiento = new TVlmNoEdit(gbAsi);
    oEdAsiento->setPicture(QStringLiteral("@E 9,999,999"));
    oEdAsiento->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    oEdAsiento->setMinimumWidth(90);
    gA->addWidget(lblTipo, 0, 0);
    gA->addWidget(oCboTipo, 0, 1);
    gA->addWidget(lblFecha, 1, 0);
    gA->addWidget(oDatFecha, 1, 1);
    gA->addWidget(lblNum, 2, 0);
    gA->addWidget(oEdAsiento, 2, 1);
    oCab->addWidget(gbAsi);

    auto* gbCta = new TVlmGroupBox(QStringLiteral("Cuenta activa"), this);
    auto* gC = new QGridLayout(gbCta);
    oEdCuenta = new TVlmNoEdit(gbCta);
    oEdSaldo = new TVlmNoEdit(gbCta);
    oEdSaldo->setPicture(QStringLiteral("@E 999,999,999.99"));
    oEdSaldo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    gC->addWidget(new TVlmLabel(QStringLiteral("Nombre:"), gbCta), 0, 0);
    gC->addWidget(oEdCuenta, 0, 1);
    gC->addWidget(new TVlmLabel(QStringLiteral("Saldo:"), gbCta), 1, 0);
    gC->addWidget(oEdSaldo, 1, 1);
    gC->setColumnStretch(1, 1);
    gC->setRowStretch(2, 1);
    oCab->addWidget(gbCta, 2);

    auto* gbTot = new TVlmGroupBox(QStringLiteral("Totales"), this);
    auto* gT = new QGridLayout(gbTot);
    oEdDebe = new TVlmNoEdit(gbTot);
    oEdHaber = new TVlmNoEdit(gbTot);
    oEdDifer = new TVlmNoEdit(gbTot);
    const QList<QPair<QString, TVlmNoEdit*>> aTot = {{QStringLiteral("Debe:"), oEdDebe},
                                                    {QStringLiteral("Haber:"), oEdHaber},
                                                    {QStringLiteral("Diferencia:"), oEdDifer}};
    for (int i = 0; i < aTot.size(); ++i) {
        aTot[i].second->setPicture(QStringLiteral("@E 999,999,999.99"));
        aTot[i].second->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        aTot[i].second->setMinimumWidth(130);
        gT->addWidget(new TVlmLabel(aTot[i].first, gbTot), i, 0);
        gT->addWidget(aTot[i].second, i, 1);
    }
    oCab->addWidget(gbTot, 1);

    auto* gbEtq = new TVlmGroupBox(QStringLiteral("Etiquetas"), this);
    auto* vE = new QVBoxLayout(gbEtq);
    oLbxEtiq = new TVlmListBox(gbEtq);
    oLbxEtiq->setMaximumHeight(80);
    oHypEtiq = new TVlmHyperlink(QStringLiteral("Desmarcar todas"), gbEtq);
    vE->addWidget(oLbxEtiq);
    vE->addWidget(oHypEtiq);
    oCab->addWidget(gbEtq, 1);

    auto* vBtn = new QVBoxLayout;
    oBtnOk = new TVlmButton(QStringLiteral("&Aceptar"), this);
    // Starts disabled; muestraTotales enables it from oEd.lAceptar.
    oBtnOk->setEnabled(false);
    oBtnCancel = new TVlmButton(QStringLiteral("&Cancelar"), this);
    oBtnCancel->setIcon(vlmIcono(QStringLiteral("cancel"), palette().color(QPalette::ButtonText), 16));
    vBtn->addWidget(oBtnOk);
    vBtn->addWidget(oBtnCancel);
    vBtn->addStretch(1);
    oCab->addLayout(vBtn);
    oMain->addLayout(oCab);

    // ---- lines and reconciliation
    oSpAsi = new TVlmSplitter(this);
    oSpAsi->setOrientation(Qt::Vertical);
    oBrowse = new TVlmBrowse(oSpAsi);
    // Model and delegate share the page's oEd; the delegate also needs the page for the picker and
    // the queued cell exits.
    m_oModelo = new TLineasModelo(oEd, this);
    m_oDelegado = new TLineasDelegado(this);
    oBrowse->setModel(m_oModelo);
    oBrowse->setItemDelegate(m_oDelegado);
    oBrowse->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Any key opens the current cell, so typing on a selected cell starts editing it.
    oBrowse->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    // Tab does not move between cells; while a cell is open, the delegate's filter takes Tab
    // itself to run the column rules.
    oBrowse->setTabKeyNavigation(false);
    oBrowse->setAlternatingRowColors(true);
    oBrowse->setShowGrid(true);
    oBrowse->verticalHeader()->setDefaultSectionSize(25);
    oBrowse->horizontalHeader()->setSectionsMovable(false);
    oBrowse->horizontalHeader()->setStretchLastSection(false);
    oBrowse->horizontalHeader()->setSectionResizeMode(kColDescrip, QHeaderView::Stretch);
    oBrowse->setColumnWidth(kColCuenta, 120);
    oBrowse->setColumnWidth(kColTipo, 50);
    oBrowse->setColumnWidth(kColImporte, 140);
    // The grid's own Enter, Insert and Delete are handled in eventFilter.
    oBrowse->installEventFilter(this);
    oSpAsi->addWidget(oBrowse);

    oBvConcil = new TVlmBevel(oSpAsi);
    auto* hC = new QHBoxLayout(oBvConcil);
    hC->setContentsMargins(0, 0, 0, 0);
    oGbConcil = new TVlmGroupBox(QStringLiteral("Posibles m&ovimientos a conciliar"), oBvConcil);
    auto* hG = new QHBoxLayout(oGbConcil);
    auto* vB = new QVBoxLayout;
    oBtnBusImp = new TVlmButton(QStringLiteral("Búsqueda por importe"), oGbConcil);
    oEdBusImp = new TVlmNoEdit(oGbConcil);
    oEdBusImp->setPicture(QStringLiteral("@E 999,999,999.99"));
    oEdBusImp->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    oBtnBusCta = new TVlmButton(QStringLiteral("Búsqueda por cuenta"), oGbConcil);
    oEdBusCta = new TVlmNoEdit(oGbConcil);
    oBtnConcil = new TVlmButton(QStringLiteral("Cambiar es&tado"), oGbConcil);
    for (QWidget* w : std::initializer_list<QWidget*>{oBtnBusImp, oEdBusImp, oBtnBusCta, oEdBusCta, oBtnConcil})
        vB->addWidget(w);
    vB->addStretch(1);
    // The search and state buttons start disabled; muestraCuenta enables them from oEd.
    oBtnBusImp->setEnabled(false);
    oBtnBusCta->setEnabled(false);
    oBtnConcil->setEnabled(false);
    hG->addLayout(vB);
    oBrwConcil = new TVlmBrowse(oGbConcil);
    m_oModConcil = new TModeloLista(this);
    auto fImporte = [](const QVariant& u) { return TAsientoEditor::MuestraImporte(u.toDouble()); };
    // Candidate dates may arrive as QDate or as ISO text; anything else is shown blank.
    auto fFecha = [](const QVariant& u) {
        const QDate d = u.typeId() == QMetaType::QDate ? u.toDate() : QDate::fromString(u.toString(), Qt::ISODate);
        return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : QString();
    };
    m_oModConcil->SetColumnas({{QStringLiteral("Fecha"), QStringLiteral("FECHA"), fFecha},
                               {QStringLiteral("Cuenta"), QStringLiteral("CUENTA")},
                               {QStringLiteral("Descripción"), QStringLiteral("CONCEPTO")},
                               {QStringLiteral("Importe"), QStringLiteral("IMPORTE"), fImporte, Qt::AlignRight | Qt::AlignVCenter},
                               {QStringLiteral("Vencimiento"), QStringLiteral("FECVENCIM"), fFecha},
                               {QStringLiteral("Conciliado"), QStringLiteral("PUNTEO2"), {}, Qt::AlignCenter, true}});
    // The reconciliation model reads oRsConcil directly, so after each search only Refresca is
    // needed.
    m_oModConcil->SetDataset(oEd.oRsConcil);
    oBrwConcil->setModel(m_oModConcil);
    oBrwConcil->horizontalHeader()->setStretchLastSection(false);
    oBrwConcil->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    oBrwConcil->setColumnWidth(3, 110);
    // Stays disabled until a search finds candidates (oEd.lConcil).
    oBrwConcil->setEnabled(false);
    oBrwConcil->installEventFilter(this);
    // Tab from the date goes on to the lines, as Enter does, after the same check.
    oDatFecha->installEventFilter(this);
    hG->addWidget(oBrwConcil, 1);
    hC->addWidget(oGbConcil);
    oSpAsi->addWidget(oBvConcil);
    oMain->addWidget(oSpAsi, 1);

    // ---- behaviour
    connect(oCboTipo, &QComboBox::currentTextChanged, this, [this](const QString& c) {
        // Journal and date changes go straight into oEd; they mark the entry modified only when
        // the user made them, not while muestraCabecera fills the controls.
        oEd.cDiario = c;
        if (!m_lMostrando)
            oEd.Modificado();
    });
    connect(oDatFecha, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        oEd.dFecha = d;
        if (!m_lMostrando)
            oEd.Modificado();
    });
    // Leaving the date runs its check, which fechaSalida skips when the date no longer has the
    // focus.
    connect(oDatFecha, &QDateEdit::editingFinished, this, [this] { fechaSalida(); });
    connect(oLbxEtiq, &QListWidget::itemChanged, this, [this] {
        if (m_lMostrando)
            return;
        // Tags are read back from the list only for user changes; marcaEtiquetas sets m_lMostrando
        // while it ticks the items.
        leeEtiquetas();
        oEd.Modificado();
    });
    oHypEtiq->OnClick = [this](TVlmHyperlink*) {
        oEd.aEtiquetas.clear();
        marcaEtiquetas();
        oEd.Modificado();
    };
    connect(oBtnOk, &QPushButton::clicked, this, &TFldAsiento::BtnOkClick);
    connect(oBtnCancel, &QPushButton::clicked, this, &TFldAsiento::cierra);
    connect(oBrowse->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& oAct, const QModelIndex& oAnt) {
                // Leaving a line being typed stores it; an empty one goes.
                if (oAnt.isValid() && oAnt.row() == oEd.nFilaNueva && oAct.row() != oAnt.row()) {
                    // Queued so that it runs after the view has moved the cursor. A line that
                    // cannot be dropped, because it holds something, stays as a stored row and
                    // WMMorven(0) recomputes; a dropped one is gone, and only totals and account
                    // are refreshed.
                    QPointer<TFldAsiento> p(this);
                    QMetaObject::invokeMethod(this, [p] {
                        if (!p || !p->oEd.lAnadiendo())
                            return;
                        if (!p->m_oModelo->CancelaLinea()) {
                            p->oEd.nFilaNueva = -1;
                            p->WMMorven(0);
                        } else {
                            p->ActualizaDatos();
                        }
                    }, Qt::QueuedConnection);
                }
                // The row moved to becomes the active account at once, before the queued step
                // runs.
                oEd.ActualizaCuenta(oAct.row());
                muestraCuenta();
            });
    // A click refreshes the active account even on the row that was already current.
    connect(oBrowse, &QAbstractItemView::clicked, this, [this] { ActualizaCuenta(); });
    connect(oBtnBusImp, &QPushButton::clicked, this, [this] {
        // Searches use the current line's side and the search values shown; the results reach
        // oBrwConcil through Refresca.
        oEd.BuscaPorImporte(nFilaActual());
        m_oModConcil->Refresca();
        muestraCuenta();
    });
    connect(oBtnBusCta, &QPushButton::clicked, this, [this] {
        oEd.BuscaPorCuenta(nFilaActual());
        m_oModConcil->Refresca();
        muestraCuenta();
    });
    connect(oBtnConcil, &QPushButton::clicked, this, &TFldAsiento::cambiaEstado);
    connect(oBrwConcil, &QAbstractItemView::doubleClicked, this, &TFldAsiento::cambiaEstado);
    connect(oBrwConcil, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
        oEd.CuentaCandidato(i.row());
        muestraCuenta();
    });
    connect(oSpAsi, &QSplitter::splitterMoved, this, [this](int nPos) {
        if (auto oIni = iniUsuario())
            IniSet(*oIni, IniUsuario::SplitterAsiento, nPos);
    });

    // ---- start: tags, user settings
    const QStringList aEtiq = OSRV ? OSRV->GetEtiquetas() : QStringList();
    for (const QString& c : aEtiq) {
        // Each tag known to the company becomes a checkable item, unticked until marcaEtiquetas
        // applies the entry's tags.
        auto* it = new QListWidgetItem(c, oLbxEtiq);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
    }
    // With no tags the list is disabled.
    oLbxEtiq->setEnabled(!aEtiq.isEmpty());
    if (auto oIni = iniUsuario()) {
        const int nSplit = IniGet(*oIni, IniUsuario::SplitterAsiento).toInt();
        // The saved position sets the lines' height, at least 100; a missing setting reads 0 and
        // so becomes 100.
        oSpAsi->setSizes({qMax(100, nSplit), 200});
        // The reconciliation panel stays hidden unless the user turned it on; a missing setting
        // reads false.
        oBvConcil->setVisible(IniGet(*oIni, IniUsuario::ConciliacionEnAsiento).toBool());
        const QByteArray a = IniGet(*oIni, IniUsuario::AsientoConcilBrowse).toByteArray();
        if (!a.isEmpty())
            oBrwConcil->horizontalHeader()->restoreState(a);
    }
}

void TFldAsiento::showEvent(QShowEvent* e)
{
    TFormFolder::showEvent(e);
    // The page is shown once before its controls exist (while it is made).
    if (oDatFecha && !property("mostrada").toBool()) {
        // Only the first showing with controls moves the focus to the date; later tab switches
        // keep the user's focus.
        setProperty("mostrada", true);
        oDatFecha->setFocus();
    }
}

void TFldAsiento::focusInEvent(QFocusEvent* e)
{
    // Selecting the page gives the page itself the focus: an entry with no
    // lines yet starts in its date.
    if (oDatFecha && oEd.nLineas() == 0 && !oEd.lROnly) {
        QWidget::focusInEvent(e);
        oDatFecha->setFocus();
        return;
    }
    TFormFolder::focusInEvent(e);
}

// ---------------------------------------------------------------- modes

bool TFldAsiento::Alta()
{
    // The journal and the date a caller set in oEd before are kept.
    const bool lOk = oEd.Alta();
    if (!lOk) {
        // Closing is queued, so the page does not close while its caller is still inside Alta.
        QMetaObject::invokeMethod(this, [this] { Close(); }, Qt::QueuedConnection);
        return false;
    }
    muestraCabecera();
    return true;
}

bool TFldAsiento::Edit(qint64 nAsiento)
{
    if (!oEd.Edit(nAsiento)) {
        QMetaObject::invokeMethod(this, [this] { Close(); }, Qt::QueuedConnection);
        return false;
    }
    muestraCabecera();
    return true;
}

bool TFldAsiento::DesdeBancos(const TMovimientoBanco& oMov, const TAsientoContable* pAsiento)
{
    oEd.DesdeBancos(oMov, pAsiento);
    // Bank mode hides the reconciliation panel without changing the user's saved setting.
    oBvConcil->setVisible(false);
    muestraCabecera();
    return true;
}

void TFldAsiento::muestraCabecera()
{
    // The flag is held for the whole fill, so the controls' change signals do not mark the entry
    // modified.
    m_lMostrando = true;
    setWindowTitle(oEd.cCaption);
    if (oFolder()) {
        const int n = oFolder()->indexOf(this);
        if (n >= 0)
            oFolder()->setTabText(n, oEd.cCaption);
    }
    oCboTipo->setCurrentText(oEd.cDiario);
    // An invalid date leaves the control's own date, which graba then takes for the entry.
    if (oEd.dFecha.isValid())
        oDatFecha->setDate(oEd.dFecha);
    oEdAsiento->setValue(oEd.nAsientoMostrado);
    marcaEtiquetas();
    m_oModelo->Refresca();
    // The cursor stands on the first line, whose account is the active one.
    if (oEd.nLineas() > 0)
        oBrowse->setCurrentIndex(m_oModelo->index(0, kColCuenta));
    m_lMostrando = false;
    // The totals and Aceptar's state are shown only after the flag is cleared, once the grid has
    // been reset.
    ActualizaTotales();
    muestraCuenta();
}

// ---------------------------------------------------------------- totals and account

void TFldAsiento::ActualizaDatos()
{
    // The grid's current row, -1 when there is none, decides the active account.
    oEd.ActualizaDatos(nFilaActual());
    muestraTotales();
    muestraCuenta();
}

void TFldAsiento::ActualizaTotales()
{
    oEd.ActualizaTotales();
    muestraTotales();
}

void TFldAsiento::ActualizaCuenta()
{
    oEd.ActualizaCuenta(nFilaActual());
    muestraCuenta();
}

void TFldAsiento::muestraTotales()
{
    oEdDebe->setValue(oEd.nDebe);
    oEdHaber->setValue(oEd.nHaber);
    oEdDifer->setValue(oEd.nDifer);
    oBtnOk->setEnabled(oEd.lAceptar);
}

void TFldAsiento::muestraCuenta()
{
    oEdCuenta->setValue(oEd.cCtaNombre);
    // The balance is left blank, not 0, when there is no account whose balance could be shown.
    if (oEd.lCtaSaldo)
        oEdSaldo->setValue(oEd.nCtaSaldo);
    else
        oEdSaldo->setValue(QString());
    // The search values are shown even while their buttons are disabled.
    oEdBusImp->setValue(oEd.nBusImporte);
    oEdBusCta->setValue(oEd.cBusCuenta);
    oBtnBusImp->setEnabled(oEd.lBusImporte);
    oBtnBusCta->setEnabled(oEd.lBusCuenta);
    oGbConcil->setTitle(oEd.cConcilCaption);
    oBtnConcil->setEnabled(oEd.lConcil);
    oBrwConcil->setEnabled(oEd.lConcil);
}

void TFldAsiento::leeEtiquetas()
{
    oEd.aEtiquetas = GETETIQUETAS(oLbxEtiq);
}

void TFldAsiento::marcaEtiquetas()
{
    // Every item is set, so an empty list unticks them all.
    const bool l = m_lMostrando;
    m_lMostrando = true;
    for (int i = 0; i < oLbxEtiq->count(); ++i) {
        QListWidgetItem* o = oLbxEtiq->item(i);
        o->setCheckState(oEd.aEtiquetas.contains(o->text(), Qt::CaseInsensitive) ? Qt::Checked : Qt::Unchecked);
    }
    m_lMostrando = l;
}

// ---------------------------------------------------------------- grid

int TFldAsiento::nFilaActual() const
{
    const int n = oBrowse->currentIndex().row();
    // No current index, or one past the last line, reads as -1.
    return (n >= 0 && n < oEd.nLineas()) ? n : -1;
}

void TFldAsiento::editaCelda(int nFila, int nCol)
{
    if (nFila < 0 || nFila >= oEd.nLineas())
        return;
    const QModelIndex i = m_oModelo->index(nFila, nCol);
    // Focus and current index are set before edit() opens the editor; for a read-only entry only
    // the cursor moves.
    oBrowse->setFocus();
    oBrowse->setCurrentIndex(i);
    if (!oEd.lROnly)
        oBrowse->edit(i);
}

void TFldAsiento::AnadeLinea()
{
    if (oEd.lROnly)
        return;
    if (oEd.lAnadiendo()) {  // already on a new line: stay there
        editaCelda(oEd.nFilaNueva, kColCuenta);
        return;
    }
    // The row is inserted through the model so the grid shows it; the active account, cleared by
    // the append, is shown and then the account cell opens.
    const int n = m_oModelo->IniciaLinea();
    muestraCuenta();
    editaCelda(n, kColCuenta);
}

void TFldAsiento::EditaLinea()
{
    const int n = nFilaActual();
    // Opens the current column, or the account column when no column is current.
    if (n >= 0)
        editaCelda(n, qMax(0, oBrowse->currentIndex().column()));
}

void TFldAsiento::SuprimeLinea()
{
    const int n = nFilaActual();
    if (n < 0 || oEd.lROnly)
        return;
    m_oModelo->BorraLinea(n);
    QPointer<TFldAsiento> p(this);
    // Totals are recomputed in a queued WMMorven(0), which never starts a new line because no row
    // was saved.
    QMetaObject::invokeMethod(this, [p] { if (p) p->WMMorven(0); }, Qt::QueuedConnection);
}

void TFldAsiento::SalidaCelda(int nFila, int nCol, bool lAdelante)
{
    // The row may have gone while the call was queued (deleted or dropped).
    if (nFila < 0 || nFila >= oEd.nLineas())
        return;
    if (!lAdelante) {
        // Backtab opens the previous column of the same row; from the account column it stays
        // there.
        editaCelda(nFila, qMax(0, nCol - 1));
        return;
    }
    switch (nCol) {
    case kColCuenta: {
        // The stored code is expanded first; an empty code clears the row's name and balance.
        const QString cTecleado = TAsientoEditor::NormalizaCuenta(oEd.Valor(nFila, C::CUENTA).toString());
        if (cTecleado.isEmpty()) {
            oEd.AsignaCuenta(nFila, QString(), QString(), 0, false);
        } else {
            QString cCodigo = cTecleado, cNombre;
            double nSaldo = 0;
            const bool lOk = BUSCACUENTA(cCodigo, cNombre, nSaldo);
            // The picker may have taken the activation, so it is handed back before the next cell
            // opens.
            activaVentana();
            // On success the code BUSCACUENTA left in cCodigo is stored; otherwise the expanded
            // code as typed.
            oEd.AsignaCuenta(nFila, lOk ? cCodigo : cTecleado, cNombre, nSaldo, lOk);
        }
        m_oModelo->FilaCambiada(nFila);
        muestraCuenta();
        // The description opens next whether or not the account was found.
        editaCelda(nFila, kColDescrip);
        break;
    }
    case kColDescrip:
        // The row is not stored without a text: the cell is typed again.
        editaCelda(nFila, oEd.Valor(nFila, C::DESCRIP).toString().trimmed().isEmpty() ? kColDescrip : kColTipo);
        break;
    case kColTipo:
        // The side rule is applied to the stored text and its result stored before the amount cell
        // opens.
        oEd.SalidaTipo(nFila, oEd.Valor(nFila, C::TIPO).toString());
        m_oModelo->FilaCambiada(nFila);
        editaCelda(nFila, kColImporte);
        break;
    case kColImporte: {
        // A zero amount is completed by oEd before the row is repainted.
        oEd.SalidaImporte(nFila, oEd.Valor(nFila, C::IMPORTE).toDouble());
        m_oModelo->FilaCambiada(nFila);
        muestraCuenta();
        // The line is stored; whether another follows is decided after.
        oBrowse->setCurrentIndex(m_oModelo->index(nFila, kColCuenta));
        QPointer<TFldAsiento> p(this);
        // WMMorven(1) is queued so that closing the amount editor has finished before a new line's
        // editor may open.
        QMetaObject::invokeMethod(this, [p] { if (p) p->WMMorven(1); }, Qt::QueuedConnection);
        break;
    }
    default:
        break;
    }
}

void TFldAsiento::EscapeCelda(int nFila)
{
    // Only the row being appended counts, and only an empty one is dropped; the cursor then goes
    // to the last line. Any other Escape only gives the focus back to the grid.
    if (nFila == oEd.nFilaNueva && m_oModelo->CancelaLinea()) {
        ActualizaDatos();
        if (oEd.nLineas() > 0)
            oBrowse->setCurrentIndex(m_oModelo->index(oEd.nLineas() - 1, kColCuenta));
    }
    oBrowse->setFocus();
}

void TFldAsiento::activaVentana()
{
    // The picker is a window of its own; without a window manager that
    // hands activation back (or with one that does it late) the keys typed
    // next would go nowhere.
    if (QWidget* w = window(); w && w->isVisible() && !w->isActiveWindow()) {
        // Both are called: one asks the window system, and the other sets Qt's own active window
        // at once.
        w->activateWindow();
        QApplication::setActiveWindow(w);
    }
}

void TFldAsiento::BuscaCuentaCelda(int nFila, const QString& cTexto)
{
    QString cCodigo = cTexto, cNombre;
    double nSaldo = 0;
    const bool lOk = BUSCACUENTA(cCodigo, cNombre, nSaldo, true);
    activaVentana();
    if (!lOk) {
        // Cancelled: back in the cell, with what was typed.
        if (QWidget* f = oBrowse->indexWidget(m_oModelo->index(nFila, kColCuenta)))
            f->setFocus();
        else
            editaCelda(nFila, kColCuenta);
        return;
    }
    // The editor open on the cell is closed with the chosen code, and the
    // cursor goes on to the text.
    oEd.AsignaCuenta(nFila, cCodigo, cNombre, nSaldo, true);
    // The focused widget is taken as the open cell editor only when it is inside the grid; its
    // text is replaced first, so the commit writes the chosen code and not the typed one.
    if (QWidget* f = QApplication::focusWidget(); f && oBrowse->isAncestorOf(f)) {
        if (auto* e = qobject_cast<QLineEdit*>(f))
            e->setText(cCodigo);
        emit m_oDelegado->commitData(f);
        emit m_oDelegado->closeEditor(f, QAbstractItemDelegate::NoHint);
    }
    m_oModelo->FilaCambiada(nFila);
    muestraCuenta();
    QPointer<TFldAsiento> p(this);
    // Queued so that the account editor has fully closed before the description opens.
    QMetaObject::invokeMethod(this, [p, nFila] { if (p) p->editaCelda(nFila, kColDescrip); }, Qt::QueuedConnection);
}

void TFldAsiento::WMMorven(int nWParam)
{
    // nWParam 1 means a row was saved, 0 that one was deleted or dropped; a new line follows only
    // when oEd says so.
    const bool lNueva = oEd.WMMorven(nWParam == 1, nFilaActual());
    muestraTotales();
    muestraCuenta();
    if (lNueva)
        AnadeLinea();
}

// ---------------------------------------------------------------- header checks

void TFldAsiento::fechaSalida(bool lTab)
{
    // Runs for Enter (editingFinished while the date keeps the focus) or for Tab; focus leaving by
    // a click skips the check.
    if (m_lMostrando || (!lTab && !oDatFecha->hasFocus()))
        return;
    if (auto cMsg = oEd.CompruebaFecha(oDatFecha->date())) {
        // The flag is set around the message, so an editingFinished fired while the message box
        // holds the focus does not check again.
        m_lMostrando = true;
        VLMMSGALERT(*cMsg);
        m_lMostrando = false;
        oDatFecha->setFocus();
        return;
    }
    oBrowse->setFocus();
    // With lines and no current cell, the first line becomes current so the grid's keys have a
    // row.
    if (oEd.nLineas() > 0 && !oBrowse->currentIndex().isValid())
        oBrowse->setCurrentIndex(m_oModelo->index(0, 0));
}

// ---------------------------------------------------------------- saving

void TFldAsiento::BtnOkClick()
{
    graba();
}

bool TFldAsiento::HayCambiosSinGuardar() const
{
    // A line being typed counts as typed.
    if (QWidget* f = QApplication::focusWidget(); f && oBrowse && oBrowse->isAncestorOf(f) && f != oBrowse)
        if (auto* e = qobject_cast<QLineEdit*>(f); e && !e->text().trimmed().isEmpty() && !oEd.lROnly)
            return true;
    return oEd.HayCambios();
}

bool TFldAsiento::GuardaCambios()
{
    return graba();
}

bool TFldAsiento::graba()
{
    // A cell being typed is taken as it stands.
    if (QWidget* f = QApplication::focusWidget(); f && oBrowse->isAncestorOf(f) && f != oBrowse) {
        // A focused line edit that has a "combo" property belongs to a description combo, whose
        // parent is the editor the delegate knows.
        QWidget* oEditor = f->property("combo").isValid() ? qobject_cast<QWidget*>(f->parentWidget()) : f;
        emit m_oDelegado->commitData(oEditor);
        emit m_oDelegado->closeEditor(oEditor, QAbstractItemDelegate::NoHint);
    }
    // A date never set in oEd is taken from the control.
    if (!oEd.dFecha.isValid())
        oEd.dFecha = oDatFecha->date();
    const TAsientoEditor::Resultado r = oEd.Graba();
    // The grid is reset whatever the result, since Graba may have dropped an empty appended line
    // or prepared a new entry.
    m_oModelo->Refresca();
    switch (r) {
    // A stopped or failed save keeps the page and its lines as they are, with the totals shown
    // again.
    case TAsientoEditor::Detenido:
    case TAsientoEditor::Fallido:
        ActualizaTotales();
        return false;
    case TAsientoEditor::SinCambios:
        cierra();
        break;
    case TAsientoEditor::Devuelto:
        // The copy is moved out to the host; with no OnAsientoBanco set, nothing happens and the
        // page stays.
        if (OnAsientoBanco && oEd.oCopia)
            OnAsientoBanco(std::move(*oEd.oCopia));
        break;
    case TAsientoEditor::Grabado:
        // The page it was opened from is told to reload.
        if (oFolderPage)
            oFolderPage->SetData();
        // A new entry keeps the page open on the next number, with focus on the date and no date
        // section selected; an edited entry closes the page.
        if (oEd.lAlta) {
            muestraCabecera();
            oDatFecha->setFocus();
            oDatFecha->setSelectedSection(QDateTimeEdit::NoSection);
        } else {
            Close();
        }
        break;
    }
    // True for every outcome except a stopped or failed save; GuardaCambios passes this on.
    return true;
}

void TFldAsiento::cierra()
{
    // In bank mode, with a host handler, the host does the closing; otherwise the page closes
    // itself.
    if (oEd.lBanco && OnCerrarBanco) {
        OnCerrarBanco();
        return;
    }
    Close();
}

bool TFldAsiento::CerrarPagina()
{
    return Close();
}

// ---------------------------------------------------------------- reconciliation

void TFldAsiento::cambiaEstado()
{
    // A read-only user cannot change marks.
    if (SOLOLECTURA())
        return;
    const int n = oBrwConcil->currentIndex().row();
    // After a change the list is refreshed and the cursor put back on the same candidate.
    if (oEd.CambiaEstado(n))
        m_oModConcil->Refresca(), oBrwConcil->setCurrentIndex(m_oModConcil->index(n, 0));
}

void TFldAsiento::Conciliacion()
{
    // Toggles the panel and remembers the choice in the user's settings.
    const bool lVer = !oBvConcil->isVisible();
    oBvConcil->setVisible(lVer);
    if (auto oIni = iniUsuario())
        IniSet(*oIni, IniUsuario::ConciliacionEnAsiento, lVer);
}

// ---------------------------------------------------------------- keys

bool TFldAsiento::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && o == oBrowse) {  // an open cell editor takes its own keys
        auto* k = static_cast<QKeyEvent*>(e);
        switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter on an empty grid starts the first line; otherwise it opens the current cell.
            if (oEd.nLineas() == 0)
                AnadeLinea();
            else
                EditaLinea();
            return true;
        case Qt::Key_Insert:
            AnadeLinea();
            return true;
        case Qt::Key_Delete:
            SuprimeLinea();
            return true;
        default:
            break;
        }
    }
    if (e->type() == QEvent::KeyPress && o == oDatFecha) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Only a plain Tab (a keypad modifier is ignored) checks the date and moves on; Shift+Tab
        // and other combinations are handled the usual way.
        if (k->key() == Qt::Key_Tab && (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            fechaSalida(true);
            // An entry with no lines yet opens its first one, as Insert
            // does: what is typed next is its account, never lost.
            if (oBrowse->hasFocus() && oEd.nLineas() == 0)
                AnadeLinea();
            // Tab is consumed even when the check failed and the focus stayed on the date.
            return true;
        }
    }
    if (e->type() == QEvent::KeyPress && o == oBrwConcil) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Enter, Return or Space flip the current candidate's mark.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Space) {
            cambiaEstado();
            return true;
        }
    }
    return TFormFolder::eventFilter(o, e);
}

// ---------------------------------------------------------------- ledger, listing, option lists

void TFldAsiento::VerExtracto()
{
    QString cCuenta;
    // An account being typed in an open account cell wins over the stored one, so the ledger opens
    // for what is on screen.
    if (QWidget* f = QApplication::focusWidget(); f && oBrowse->isAncestorOf(f) && f != oBrowse) {
        if (auto* le = qobject_cast<QLineEdit*>(f); le && oBrowse->currentIndex().column() == kColCuenta)
            cCuenta = le->text().trimmed();
    }
    if (cCuenta.isEmpty())
        cCuenta = oEd.Valor(nFilaActual(), C::CUENTA).toString().trimmed();
    // No account, no services or an unknown account just beeps.
    if (cCuenta.isEmpty() || !OSRV || !OSRV->ExisteCuenta(cCuenta)) {
        Pitido();
        return;
    }
    auto* oMain = dynamic_cast<TFrmMain*>(FrmMain());
    TFormFolder* oPag = oMain ? oMain->OpenFolderPage(QStringLiteral("Extracto"), false) : nullptr;
    if (!oPag) {
        Pitido();
        return;
    }
    // CargaCuenta is called by name through the meta-object system, with the code and the active
    // account's name.
    QMetaObject::invokeMethod(oPag, "CargaCuenta", Q_ARG(QString, cCuenta), Q_ARG(QString, oEd.cCtaNombre));
}

std::unique_ptr<TReport> TFldAsiento::Report() const
{
    auto o = std::make_unique<TReport>(QStringLiteral("Asiento"));
    o->aTitle = {oEd.TituloListado()};
    // A separate in-memory dataset holds the listing's rows, so printing never touches oRSMain.
    auto oDs = std::make_shared<vsql::MemDataset>(QList<vsql::MemField>{{QStringLiteral("CUENTA"), 'C', 10, 0},
                                                                       {QStringLiteral("DESCRIP"), 'C', 60, 0},
                                                                       {QStringLiteral("DEBE"), 'N', 13, 2},
                                                                       {QStringLiteral("HABER"), 'N', 13, 2}});
    // Each line's amount lands in the Debe or Haber column of its side.
    for (const auto& l : oEd.LineasListado())
        oDs->appendRow({l.cCuenta, l.cDescrip, l.nDebe, l.nHaber});
    o->oDataset = oDs;
    const QString cPic = QStringLiteral("@E 999,999,999.99");
    o->AddColumn({{QStringLiteral("Cuenta")}, TReport::Field(QStringLiteral("CUENTA")), 10, Qt::AlignLeft});
    o->AddColumn({{QStringLiteral("Descripción")}, TReport::Field(QStringLiteral("DESCRIP")), 40, Qt::AlignLeft});
    o->AddColumn({{QStringLiteral("Debe")}, TReport::Field(QStringLiteral("DEBE")), 13, Qt::AlignRight, cPic, true});
    o->AddColumn({{QStringLiteral("Haber")}, TReport::Field(QStringLiteral("HABER")), 13, Qt::AlignRight, cPic, true});
    return o;
}

void TFldAsiento::PrintReport()
{
    // Each output action builds a new report from the current lines.
    Report()->Print();
}

void TFldAsiento::PreviewReport()
{
    Report()->Preview(this, true);
}

void TFldAsiento::ExcelReport()
{
    Report()->ToExcel();
}

void TFldAsiento::SetOptionLists()
{
    IFrmMain* o = oFrmMain();
    // Without a main window no option lists are set.
    if (!o)
        return;
    // The menu entries call the same functions as the grid's keys, so Añadir acts as Insert and
    // Suprimir as Delete.
    o->SetOptionList(IFrmMain::Mantenimiento,
                     {{QStringLiteral("&Añadir"), QStringLiteral("add"), [this] { AnadeLinea(); }},
                      {QStringLiteral("&Editar"), QStringLiteral("edit"), [this] { EditaLinea(); }},
                      {QStringLiteral("&Suprimir"), QStringLiteral("delete"), [this] { SuprimeLinea(); }},
                      {QStringLiteral("Ir al primer registro"), QStringLiteral("up"),
                       [this] { if (oEd.nLineas() > 0) oBrowse->setCurrentIndex(m_oModelo->index(0, 0)); }},
                      {QStringLiteral("Ir al último registro"), QStringLiteral("down"),
                       [this] { if (oEd.nLineas() > 0) oBrowse->setCurrentIndex(m_oModelo->index(oEd.nLineas() - 1, 0)); }},
                      {QStringLiteral("&Mostrar extracto"), QStringLiteral("extractos"), [this] { VerExtracto(); }}});
    o->SetOptionList(IFrmMain::Informes,
                     {{QStringLiteral("Im&primir listado"), QStringLiteral("printer"), [this] { PrintReport(); }},
                      {QStringLiteral("Pre&visualizar listado"), QStringLiteral("preview"), [this] { PreviewReport(); }},
                      {QStringLiteral("Exportar a E&xcel"), QStringLiteral("excel"), [this] { ExcelReport(); }}});
    o->SetOptionList(IFrmMain::Otros,
                     {{QStringLiteral("A&yuda"), QStringLiteral("help"), [this] { Ayuda(); }},
                      {QStringLiteral("Conc&iliación"), QStringLiteral("view"), [this] { Conciliacion(); }},
                      {QStringLiteral("Cerrar pesta&ña"), QStringLiteral("door"), [this] { cierra(); }}});
    SetInfoGroup();
}

// ================================================================ registry and EDITASIENTO

void RegistraPaginasDiario()
{
    // The editor's account cells open the picker.
    RegistraSelectores();
    // Registers the page under the key "Asiento", the key EDITASIENTO opens for entries without an
    // invoice.
    TPageRegistry::Register(TPageRegistry::ClassName(QStringLiteral("Asiento")),
                            [](TVlmTabsFolder* oFolder, TFormFolder* oFrom) -> TFormFolder* {
                                return new TFldAsiento(oFolder, oFrom);
                            });
}

bool EDITASIENTO(qint64 nAsiento)
{
    // A missing entry is reported before any page opens.
    if (!OSRV || !OSRV->ExisteAsiento(nAsiento)) {
        VLMMSGALERT(QStringLiteral("Asiento no econtrado. Es posible que haya sido borrado"));
        return false;
    }
    auto* oMain = dynamic_cast<TFrmMain*>(FrmMain());
    if (!oMain)
        return false;
    // An invoice's entry is edited as the invoice; its page is opened by key
    // and put in edit mode through its Edit(qint64) method.
    const QString cKey = OSRV->ExisteFacturaEnAsiento(nAsiento) ? QStringLiteral("Factura") : QStringLiteral("Asiento");
    TFormFolder* oPag = oMain->OpenFolderPage(cKey, false);
    if (!oPag)
        return false;
    bool lOk = false;
    // Edit is called by name, so the page opened for either key needs an invokable Edit(qint64);
    // its result is read into lOk.
    QMetaObject::invokeMethod(oPag, "Edit", Qt::DirectConnection, Q_RETURN_ARG(bool, lOk), Q_ARG(qint64, nAsiento));
    return true;
}
