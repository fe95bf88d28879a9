/*
 * The analytic search page: the filter panel is read into a TConsultaAnalitica, whose Busca fills
 * the in-memory dataset oDs, and the grid and the Debe/Haber totals are then redrawn from that
 * dataset. The page, its table model and the listing dialog share the same dataset object, so each
 * search changes what all three show. Saved searches go through TFrmConAnal (load, save, delete),
 * and the bold title shows the loaded or saved name, or kSinNombre when there is none. A change to
 * any filter enables Buscar; a search that finds lines disables it until the next change.
 */
#include "statements/TFldInfAnal.h"

#include "components/TVlmControls.h"
#include "components/VlmLook.h"
#include "platform/sql/MemDataset.h"
#include "platform/ui/VlmMsg.h"
#include "services/CursorOcupado.h"
#include "services/Importes.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"
#include "shell/BotonesDialogo.h"
#include "shell/TFrmMain.h"
#include "shell/TFrmMainLink.h"
#include "shell/TPageRegistry.h"
#include "shell/TReport.h"
#include "masters/TEdCuenta.h"
#include "statements/TFldEstados.h"
#include "statements/core/TOpcionesBalance.h"

#include <QAbstractTableModel>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// Title text for an unnamed search, leading space included; Consulta and Consultas compare the
// title against it to store an empty name, and Report trims the space away.
const QString kSinNombre = QStringLiteral(" Sin nombre asignado");
const QStringList kDiarios{QStringLiteral("Todos"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                           QStringLiteral("4"),     QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"),
                           QStringLiteral("8"),     QStringLiteral("9"), QStringLiteral("A"), QStringLiteral("C"),
                           QStringLiteral("M"),     QStringLiteral("R")};

// Amount box with Spanish grouping and comma, two decimals, no arrows and a range of
// ±999.999.999,99.
QDoubleSpinBox* importe(QWidget* p)
{
    auto* o = new QDoubleSpinBox(p);
    o->setLocale(QLocale(QLocale::Spanish, QLocale::Spain));
    o->setDecimals(2);
    o->setRange(-999999999.99, 999999999.99);
    o->setGroupSeparatorShown(true);
    o->setButtonSymbols(QAbstractSpinBox::NoButtons);
    o->setAlignment(Qt::AlignRight);
    o->setMinimumWidth(96);
    return o;
}

} // namespace

// The found lines as the grid shows them.
class TModeloAnalitica : public QAbstractTableModel {
public:
    // The model owns no rows: it reads straight from the shared dataset, so whoever refills that
    // dataset must call recarga afterwards.
    TModeloAnalitica(std::shared_ptr<vsql::MemDataset> oDs, QObject* p) : QAbstractTableModel(p), m_oDs(std::move(oDs)) {}
    void recarga()
    {
        // An empty reset is enough because Busca has already changed the dataset in place; the
        // reset only makes views re-read the row count and every cell.
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex& = QModelIndex()) const override { return m_oDs->rowCount(); }
    // Always ten columns, matching the header names here and the width table in CreateForm.
    int columnCount(const QModelIndex& = QModelIndex()) const override { return 10; }
    QVariant headerData(int s, Qt::Orientation o, int nRole) const override
    {
        // Columns 8 and 9 have headers but no display text; the delegate draws them from the
        // UserRole value.
        static const char* a[] = {"Fecha", "Cuenta", "Nombre", "D", "Descripción", "DH", "Importe", "Asiento", "Conciliado", "Color"};
        if (o == Qt::Horizontal && nRole == Qt::DisplayRole)
            return QString::fromUtf8(a[s]);
        return QVariant();
    }
    // Looks the field up by name on every call, so a missing field name gives an invalid index
    // rather than a wrong column.
    QVariant campo(int r, const char* c) const { return m_oDs->value(r, m_oDs->fieldIndex(QString::fromLatin1(c))); }
    QVariant data(const QModelIndex& ix, int nRole) const override
    {
        const int r = ix.row();
        if (nRole == Qt::TextAlignmentRole) {
            if (ix.column() == 6 || ix.column() == 7)
                return int(Qt::AlignRight | Qt::AlignVCenter);
            if (ix.column() == 3 || ix.column() == 5)
                return int(Qt::AlignCenter);
            return QVariant();
        }
        // Column 8 returns the reconciled flag PUNTEO and every other column returns COLOR; the
        // delegate reads this role only for columns 8 and 9.
        if (nRole == Qt::UserRole)
            return ix.column() == 8 ? campo(r, "PUNTEO") : campo(r, "COLOR");
        if (nRole != Qt::DisplayRole)
            return QVariant();
        switch (ix.column()) {
        case 0: return campo(r, "FECHA").toDate().toString(QStringLiteral("dd-MM-yyyy"));
        case 1: return campo(r, "CUENTA");
        case 2: return campo(r, "NOMBRE");
        case 3: return campo(r, "DIARIO");
        case 4: return campo(r, "CONCEPTO");
        case 5: return campo(r, "TIPO");
        // The amount goes through Importes::Formato and the entry number gets Spanish thousands
        // grouping, for example 12345 shows as 12.345.
        case 6: return Importes::Formato(campo(r, "IMPORTE").toDouble());
        case 7: return QLocale(QLocale::Spanish, QLocale::Spain).toString(campo(r, "ASIENTO").toLongLong());
        default: return QVariant();
        }
    }

private:
    std::shared_ptr<vsql::MemDataset> m_oDs;
};

// The tick of a reconciled line and the colour cell of the line's code.
class TDelegadoAnalitica : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Paints the normal cell first, then draws over it: a green tick centred in column 8 when the
    // line is reconciled, and a colour swatch in column 9.
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& ix) const override
    {
        QStyledItemDelegate::paint(p, o, ix);
        if (ix.column() == 8 && ix.data(Qt::UserRole).toBool()) {
            p->save();
            p->setRenderHint(QPainter::Antialiasing);
            p->setPen(QPen(QColor(0, 128, 0), 2));
            const QRect r = o.rect;
            const QPoint c = r.center();
            p->drawPolyline(QPolygon({QPoint(c.x() - 6, c.y()), QPoint(c.x() - 2, c.y() + 4), QPoint(c.x() + 6, c.y() - 5)}));
            p->restore();
        } else if (ix.column() == 9) {
            const int n = ix.data(Qt::UserRole).toInt();
            // Only codes 1 to 6 get a swatch; 0 or any other code leaves the cell empty.
            if (n >= 1 && n <= 6) {
                // The swatch is inset 14 pixels at each side and 6 at top and bottom, so a 60x24
                // cell gets a 32x12 block; a cell too small for the inset is filled whole.
                const QRect r = o.rect.adjusted(14, 6, -14, -6);
                p->fillRect(r.isValid() ? r : o.rect, TReport::LineColor(n));
            }
        }
    }
};

// The dataset exists from the start, so the model and totales work on an empty set before the
// first search.
TFldInfAnal::TFldInfAnal(TVlmTabsFolder* oFolder, TFormFolder* oFromPage)
    : TFormFolder(oFolder, QStringLiteral("Búsqueda e Inf. analíticos"), oFromPage), oDs(std::make_shared<vsql::MemDataset>())
{
    cKey = QStringLiteral("InfAnal");
    nHelpId = 4150;
}

// Builds the filter panel, the totals row and the grid, then wires every filter to cambio only
// after the widgets exist.
void TFldInfAnal::CreateForm()
{
    auto* oLay = new QVBoxLayout(this);
    oLay->setContentsMargins(6, 6, 6, 6);
    oLbTitulo = new QLabel(kSinNombre, this);
    QFont f = oLbTitulo->font();
    f.setBold(true);
    oLbTitulo->setFont(f);
    oLay->addWidget(oLbTitulo);

    auto* oPanel = new QHBoxLayout;
    auto* gbCtas = new TVlmGroupBox(QStringLiteral("Cuentas"), this);
    auto* gC = new QGridLayout(gbCtas);
    oCtaDesde = new TEdCuenta(QString(), 4, gbCtas);
    oCtaHasta = new TEdCuenta(QString(), 4, gbCtas);
    oCtaDesde->oEdit->setToolTip(QStringLiteral("Cuenta inicial a filtar. Dejelo en blanco para todas"));
    oCtaHasta->oEdit->setToolTip(QStringLiteral("Cuenta final a filtar. Dejelo en blanco para todas"));
    for (TEdCuenta* e : {oCtaDesde, oCtaHasta})
        e->oNombre->setMinimumWidth(100);
    gC->addWidget(new TVlmLabel(QStringLiteral("Desde:"), gbCtas), 0, 0);
    gC->addWidget(oCtaDesde, 0, 1);
    gC->addWidget(new TVlmLabel(QStringLiteral("Hasta:"), gbCtas), 1, 0);
    gC->addWidget(oCtaHasta, 1, 1);
    oPanel->addWidget(gbCtas, 3);

    auto* gbFec = new TVlmGroupBox(QStringLiteral("Fechas"), this);
    auto* gF = new QGridLayout(gbFec);
    oFecDesde = new TVlmDateEdit(gbFec);
    oFecHasta = new TVlmDateEdit(gbFec);
    gF->addWidget(new TVlmLabel(QStringLiteral("Desde:"), gbFec), 0, 0);
    gF->addWidget(oFecDesde, 0, 1);
    gF->addWidget(new TVlmLabel(QStringLiteral("Hasta:"), gbFec), 1, 0);
    gF->addWidget(oFecHasta, 1, 1);
    auto* hLinks = new QHBoxLayout;
    // Links 0 to 4: 0 sets the whole year and 1 to 4 set that quarter through Trimestre.
    for (int i = 0; i <= 4; ++i) {
        auto* b = new TVlmButton(QString::number(i), gbFec);
        b->setObjectName(QStringLiteral("Trimestre%1").arg(i));
        b->setFixedWidth(28);
        b->setFlat(true);
        connect(b, &QPushButton::clicked, this, [this, i] { Trimestre(i); });
        hLinks->addWidget(b);
    }
    gF->addLayout(hLinks, 2, 0, 1, 2);
    oPanel->addWidget(gbFec);

    auto* gbImp = new TVlmGroupBox(QStringLiteral("Importes"), this);
    auto* gI = new QGridLayout(gbImp);
    oImpDesde = importe(gbImp);
    oImpHasta = importe(gbImp);
    gI->addWidget(new TVlmLabel(QStringLiteral("Desde:"), gbImp), 0, 0);
    gI->addWidget(oImpDesde, 0, 1);
    gI->addWidget(new TVlmLabel(QStringLiteral("Hasta:"), gbImp), 1, 0);
    gI->addWidget(oImpHasta, 1, 1);
    oPanel->addWidget(gbImp);

    auto* vTipo = new QVBoxLayout;
    auto* gbTipo = new TVlmGroupBox(QStringLiteral("Tipo"), this);
    auto* vT = new QVBoxLayout(gbTipo);
    const char* aTipos[] = {"Todos", "Debe", "Haber"};
    for (int i = 0; i < 3; ++i) {
        aRadTipo[i] = new TVlmRadio(QString::fromLatin1(aTipos[i]), gbTipo);
        vT->addWidget(aRadTipo[i]);
        connect(aRadTipo[i], &QAbstractButton::toggled, this, [this] { cambio(); });
    }
    // This fires toggled before oBtnBuscar is created, which is why cambio checks for a null
    // button.
    aRadTipo[0]->setChecked(true);
    vTipo->addWidget(gbTipo);
    auto* gbDiario = new TVlmGroupBox(QStringLiteral("Diario"), this);
    auto* vD = new QVBoxLayout(gbDiario);
    oCbDiario = new TVlmComboBox(gbDiario);
    oCbDiario->addItems(kDiarios);
    vD->addWidget(oCbDiario);
    vTipo->addWidget(gbDiario);
    oPanel->addLayout(vTipo);

    auto* gbEtiq = new TVlmGroupBox(QStringLiteral("Etiquetas"), this);
    auto* vE = new QVBoxLayout(gbEtiq);
    oLstEtiquetas = new QListWidget(gbEtiq);
    oLstEtiquetas->setMaximumHeight(110);
    oLstEtiquetas->setMinimumWidth(150);
    // Labels are listed only when OSRV exists; each starts unchecked, and checking one fires
    // itemChanged and so cambio.
    if (OSRV)
        for (const QString& c : OSRV->GetEtiquetas()) {
            auto* it = new QListWidgetItem(c, oLstEtiquetas);
            it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
            it->setCheckState(Qt::Unchecked);
        }
    vE->addWidget(oLstEtiquetas);
    oPanel->addWidget(gbEtiq, 2);

    auto* vOtros = new QVBoxLayout;
    // Long captions wrap: the panel must fit a 1280-pixel window.
    auto* oLbTexto = new TVlmLabel(QStringLiteral("Con el siguiente texto en la descripción"), this);
    oLbTexto->setWordWrap(true);
    vOtros->addWidget(oLbTexto);
    oEdTexto = new TVlmEdit(this);
    // The description filter takes at most ten characters.
    oEdTexto->setMaxLength(10);
    vOtros->addWidget(oEdTexto);
    auto* oLbColor = new TVlmLabel(QStringLiteral("Con el siguiente color"), this);
    oLbColor->setWordWrap(true);
    vOtros->addWidget(oLbColor);
    oCbColor = new TVlmComboBox(this);
    // Items "0" to "6" each get their line colour as background; Consulta stores index + 1, so
    // item "0" becomes nColor 1.
    for (int i = 0; i <= 6; ++i) {
        oCbColor->addItem(QString::number(i));
        oCbColor->setItemData(i, TReport::LineColor(i), Qt::BackgroundRole);
    }
    vOtros->addWidget(oCbColor);
    oBtnBuscar = new TVlmButton(QStringLiteral("&Buscar"), this);
    oBtnBuscar->setObjectName(QStringLiteral("Buscar"));
    vOtros->addWidget(oBtnBuscar);
    vOtros->addStretch(1);
    oPanel->addLayout(vOtros);
    oLay->addLayout(oPanel);

    auto* hTot = new QHBoxLayout;
    oLbDebe = new QLabel(this);
    oLbHaber = new QLabel(this);
    oLbDiferencia = new QLabel(this);
    // Each total gets a caption, a framed right-aligned value box and a 12-pixel gap.
    for (auto [cTit, oLb] : {std::pair{"Total Debe:", oLbDebe}, std::pair{"Total Haber:", oLbHaber}, std::pair{"Diferencia:", oLbDiferencia}}) {
        hTot->addWidget(new TVlmLabel(QString::fromLatin1(cTit), this));
        oLb->setMinimumWidth(110);
        oLb->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        oLb->setFrameShape(QFrame::StyledPanel);
        hTot->addWidget(oLb);
        hTot->addSpacing(12);
    }
    hTot->addStretch(1);
    oLay->addLayout(hTot);

    // The grid shows the model that shares oDs, so after a search it only needs the reset done in
    // Buscar.
    oBrowse = new TVlmDbBrowse(this);
    oBrowse->setObjectName(QStringLiteral("Apuntes"));
    m_oModelo = new TModeloAnalitica(oDs, this);
    oBrowse->setModel(m_oModelo);
    oBrowse->setItemDelegate(new TDelegadoAnalitica(oBrowse));
    oBrowse->setSelectionBehavior(QAbstractItemView::SelectRows);
    oBrowse->setSelectionMode(QAbstractItemView::SingleSelection);
    oBrowse->setEditTriggers(QAbstractItemView::NoEditTriggers);
    oBrowse->verticalHeader()->hide();
    // Column widths in pixels, in model column order.
    const int aAnchos[] = {90, 100, 220, 30, 260, 36, 110, 80, 80, 60};
    for (int i = 0; i < 10; ++i)
        oBrowse->setColumnWidth(i, aAnchos[i]);
    // The description takes the room left; the colour cell keeps its size.
    oBrowse->horizontalHeader()->setStretchLastSection(false);
    oBrowse->horizontalHeader()->setSectionResizeMode(4, QHeaderView::Stretch);
    oLay->addWidget(oBrowse, 1);

    // Sets the whole year of the working period before the date signals are connected, then shows
    // the totals of the still empty dataset.
    Trimestre(0);
    totales();
    connect(oBtnBuscar, &QPushButton::clicked, this, [this] { Buscar(); });
    for (TEdCuenta* e : {oCtaDesde, oCtaHasta})
        connect(e->oEdit, &QLineEdit::textChanged, this, [this] { cambio(); });
    for (TVlmDateEdit* e : {oFecDesde, oFecHasta})
        connect(e, &QDateEdit::dateChanged, this, [this] { cambio(); });
    // Leaving the "from" amount copies it into "to", so typing 150,00 once gives the range 150,00
    // to 150,00.
    connect(oImpDesde, &QDoubleSpinBox::editingFinished, this, [this] { oImpHasta->setValue(oImpDesde->value()); });
    for (QDoubleSpinBox* e : {oImpDesde, oImpHasta})
        connect(e, qOverload<double>(&QDoubleSpinBox::valueChanged), this, [this] { cambio(); });
    connect(oCbDiario, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { cambio(); });
    connect(oLstEtiquetas, &QListWidget::itemChanged, this, [this] { cambio(); });
    connect(oEdTexto, &QLineEdit::textChanged, this, [this] { cambio(); });
    // The combo takes the chosen colour in both its button and base roles, so the closed combo
    // shows it too.
    connect(oCbColor, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int n) {
        // The combo takes the chosen colour.
        QPalette p = oCbColor->palette();
        p.setColor(QPalette::Button, TReport::LineColor(n));
        p.setColor(QPalette::Base, TReport::LineColor(n));
        oCbColor->setPalette(p);
        cambio();
    });
    // A double-click on a grid line opens its journal, as the "Mostrar diario" option does.
    OnBrowseDblClick = [this](TFormFolder*) { MostrarDiario(); };
}

// Puts the page's maintenance, report and other options into the main window; without a main
// window it does nothing.
void TFldInfAnal::SetOptionLists()
{
    IFrmMain* o = oFrmMain();
    if (!o)
        return;
    o->SetOptionList(IFrmMain::Mantenimiento,
                     {{QStringLiteral("&Abrir consulta"), QStringLiteral("folder"), [this] { Consultas(1); }},
                      {QStringLiteral("&Guardar consulta"), QStringLiteral("check"), [this] { Consultas(2); }},
                      {QStringLiteral("&Eliminar consulta"), QStringLiteral("delete"), [this] { Consultas(3); }},
                      {QStringLiteral("&Mostrar diario"), QStringLiteral("edit"), [this] { MostrarDiario(); }},
                      {QStringLiteral("Ir al primer registro"), QStringLiteral("up"), [this] { IrAExtremo(this, false); }},
                      {QStringLiteral("Ir al último registro"), QStringLiteral("down"), [this] { IrAExtremo(this, true); }}});
    o->SetOptionList(IFrmMain::Informes,
                     {{QStringLiteral("&Imprimir listado"), QStringLiteral("printer"), [this] { Report(1); }},
                      {QStringLiteral("Pre&visualizar listado"), QStringLiteral("preview"), [this] { Report(2); }},
                      {QStringLiteral("Exportar a E&xcel"), QStringLiteral("spreadsheet"), [this] { Report(3); }}});
    o->SetOptionList(IFrmMain::Otros, {{QStringLiteral("A&yuda"), QStringLiteral("help"), [this] { Ayuda(); }},
                                       {QStringLiteral("Cerrar pesta&ña"), QStringLiteral("door"), [this] { Close(); }}});
    SetInfoGroup();
}

// The null check matters while CreateForm runs: signals can fire before the Buscar button is
// created.
void TFldInfAnal::cambio()
{
    if (oBtnBuscar)
        oBtnBuscar->setEnabled(true);
}

QString TFldInfAnal::cTitulo() const
{
    return oLbTitulo->text();
}

// n 0 gives the whole year, n 1 to 4 a quarter; with n = 2 the first month is 4 and the last 6, so
// 1 April to 30 June of the period year, or of the current year when OSRV is missing.
void TFldInfAnal::Trimestre(int n)
{
    const int nAnio = OSRV ? OSRV->Periodo() : QDate::currentDate().year();
    const int nMesIni = n == 0 ? 1 : (n - 1) * 3 + 1;
    const int nMesFin = n == 0 ? 12 : nMesIni + 2;
    oFecDesde->setDate(QDate(nAnio, nMesIni, 1));
    const QDate d(nAnio, nMesFin, 1);
    oFecHasta->setDate(QDate(nAnio, nMesFin, d.daysInMonth()));
    cambio();
}

// Reads the panel into a search: an empty name while the title is the placeholder, trimmed account
// bounds, radio, journal and colour positions stored 1-based, and the texts of the checked labels.
TConsultaAnalitica TFldInfAnal::Consulta() const
{
    TConsultaAnalitica o;
    o.cNombre = oLbTitulo->text() == kSinNombre ? QString() : oLbTitulo->text();
    o.cCtaIni = oCtaDesde->cCuenta().trimmed();
    o.cCtaFin = oCtaHasta->cCuenta().trimmed();
    o.dFecIni = oFecDesde->date();
    o.dFecFin = oFecHasta->date();
    o.nImpIni = oImpDesde->value();
    o.nImpFin = oImpHasta->value();
    // Only one radio can be checked, so the loop leaves nTipo at that one.
    for (int i = 0; i < 3; ++i)
        if (aRadTipo[i]->isChecked())
            o.nTipo = i + 1;
    o.nDiario = oCbDiario->currentIndex() + 1;
    o.cDescrip = oEdTexto->text();
    o.nColor = oCbColor->currentIndex() + 1;
    for (int i = 0; i < oLstEtiquetas->count(); ++i)
        if (oLstEtiquetas->item(i)->checkState() == Qt::Checked)
            o.aEtiquetas << oLstEtiquetas->item(i)->text();
    return o;
}

// The reverse of Consulta: it puts a stored search into the panel, clamps out-of-range numbers and
// enables Buscar so it can be run at once.
void TFldInfAnal::PonConsulta(const TConsultaAnalitica& o)
{
    for (auto [e, c] : {std::pair{oCtaDesde, o.cCtaIni}, std::pair{oCtaHasta, o.cCtaFin}}) {
        // The name of a stored bound shows; a bound that names no account
        // (an open end such as 6269999999) stays as stored, without a picker.
        QString cNombre;
        // The name is looked up by exact code only when there is a bound and an enterprise
        // dataset; otherwise the bound gets an empty name.
        if (!c.isEmpty() && OSRV && OSRV->GetDSEmpresa())
            cNombre = OSRV->GetDSEmpresa()->scalar(QStringLiteral("SELECT Nombre FROM Cuentas WHERE Codigo = ?"), {c}).toString();
        e->SetCuenta(c, cNombre);
    }
    oFecDesde->setDate(o.dFecIni);
    oFecHasta->setDate(o.dFecFin);
    oImpDesde->setValue(o.nImpIni);
    oImpHasta->setValue(o.nImpFin);
    aRadTipo[std::clamp(o.nTipo, 1, 3) - 1]->setChecked(true);
    oCbDiario->setCurrentIndex(std::clamp(o.nDiario, 1, 14) - 1);
    oEdTexto->setText(o.cDescrip);
    oCbColor->setCurrentIndex(std::clamp(o.nColor, 1, 7) - 1);
    for (int i = 0; i < oLstEtiquetas->count(); ++i)
        oLstEtiquetas->item(i)->setCheckState(o.aEtiquetas.contains(oLstEtiquetas->item(i)->text()) ? Qt::Checked : Qt::Unchecked);
    oLbTitulo->setText(o.cNombre.isEmpty() ? kSinNombre : o.cNombre);
    oBtnBuscar->setEnabled(true);
}

// TotalesAnalitica gives amounts in cents, which are turned back to units for display.
void TFldInfAnal::totales()
{
    const TTotalesAnalitica o = TotalesAnalitica(*oDs);
    oLbDebe->setText(Importes::Formato(Importes::DeCentimos(o.nDebe)));
    oLbHaber->setText(Importes::Formato(Importes::DeCentimos(o.nHaber)));
    oLbDiferencia->setText(Importes::Formato(Importes::DeCentimos(o.nDiferencia())));
    // Neutral while the debit does not exceed the credit.
    oLbDiferencia->setStyleSheet(o.nDiferencia() > 0 ? QStringLiteral("color: #C00000;") : QString());
    oLbDiferencia->setProperty("negativo", o.nDiferencia() > 0);
}

// Runs the search with the busy cursor held only for the query, then refreshes the grid and totals
// whether or not lines were found.
bool TFldInfAnal::Buscar()
{
    bool lHay = false;
    {
        TCursorOcupado oCursor;
        lHay = Consulta().Busca(*oDs);
    }
    m_oModelo->recarga();
    totales();
    // With nothing found the button stays enabled and the grid and totals show whatever Busca left
    // in the dataset.
    if (!lHay) {
        VLMMSGINFO(QStringLiteral("Ningún apunte encontrado con dicho criterio"));
        return false;
    }
    oBtnBuscar->setEnabled(false);
    // Selecting the first line lets MostrarDiario and the navigation options work straight away.
    oBrowse->setCurrentIndex(m_oModelo->index(0, 0));
    return true;
}

// Needs a current line; a journal of "-" or a missing "Apuntes" page type leaves nothing to open.
void TFldInfAnal::MostrarDiario()
{
    const QModelIndex ix = oBrowse->currentIndex();
    if (!ix.isValid() || oDs->rowCount() == 0)
        return;
    const QString cDiario = oDs->value(ix.row(), oDs->fieldIndex(QStringLiteral("DIARIO"))).toString();
    if (cDiario == QLatin1String("-") || !TPageRegistry::HasPage(QStringLiteral("Apuntes")))
        return;
    const QDate dFecha = oDs->value(ix.row(), oDs->fieldIndex(QStringLiteral("FECHA"))).toDate();
    TFormFolder* p = nullptr;
    // Inside the main window this page is selected and the journal page opened through it;
    // otherwise a new page is created in this page's folder.
    if (auto* oMain = dynamic_cast<TFrmMain*>(oFrmMain())) {
        Select();
        p = oMain->OpenFolderPage(QStringLiteral("Apuntes"), false);
    } else if (oFolder()) {
        p = TPageRegistry::Create(QStringLiteral("Apuntes"), oFolder(), this);
        if (p) {
            p->cKey = QStringLiteral("Apuntes");
            p->New();
        }
    }
    // MuestraDiario is called by name, directly and at once; on a page without that invokable
    // method the call does nothing.
    if (p)
        QMetaObject::invokeMethod(p, "MuestraDiario", Qt::DirectConnection, Q_ARG(QString, cDiario), Q_ARG(QDate, dFecha));
}

// nModo 1 loads, 2 saves and 3 deletes a stored search; the dialog gets the current panel as the
// search to save.
void TFldInfAnal::Consultas(int nModo)
{
    TFrmConAnal oDlg(nModo, oLbTitulo->text() == kSinNombre ? QString() : oLbTitulo->text(), this);
    oDlg.oActual = Consulta();
    if (oDlg.ShowModal() != 1)
        return;
    // After a delete, the title goes back to the placeholder only when the deleted search is the
    // one shown.
    if (nModo == 1)
        PonConsulta(oDlg.oElegida);
    else if (nModo == 2)
        oLbTitulo->setText(oDlg.oElegida.cNombre);
    else if (oDlg.oElegida.cNombre == oLbTitulo->text())
        oLbTitulo->setText(kSinNombre);
}

// An empty result gets a message instead of the dialog; the title is trimmed, so an unnamed search
// passes an empty title without the placeholder's leading space.
void TFldInfAnal::Report(int nTipo)
{
    if (oDs->rowCount() == 0) {
        VLMMSGINFO(QStringLiteral("Nada a imprimir. Proceso abortado"));
        return;
    }
    TFrmInfAnalPrint oDlg(oDs, oLbTitulo->text().trimmed(), nTipo, this);
    oDlg.ShowModal();
}

// ---------------------------------------------------------------- saved searches

TFrmConAnal::TFrmConAnal(int nModo, const QString& cNombre, QWidget* oParent) : TForm(oParent), m_nModo(nModo)
{
    // Caption per mode; out-of-range modes are clamped to load or delete.
    static const char* aModos[] = {" - Cargar consulta", " - Guardar consulta", " - Borrar consulta"};
    setWindowTitle(QStringLiteral("Consultas analíticas") + QString::fromLatin1(aModos[std::clamp(nModo, 1, 3) - 1]));
    nHelpId = 4160;
    lCentered = true;
    // Stored searches are read once, when the dialog opens; the list is sorted, but aConsultas
    // keeps its own order.
    aConsultas = ConsultasGuardadas();
    auto* v = new QVBoxLayout(this);
    v->addWidget(new TVlmLabel(QStringLiteral("Consultas guardadas:"), this));
    oLista = new QListWidget(this);
    oLista->setSortingEnabled(true);
    for (const TConsultaAnalitica& o : std::as_const(aConsultas))
        oLista->addItem(o.cNombre);
    oLista->setMinimumSize(360, 200);
    v->addWidget(oLista, 1);
    v->addWidget(new TVlmLabel(QStringLiteral("Nombre de la consulta:"), this));
    oEdNombre = new TVlmEdit(this);
    oEdNombre->setObjectName(QStringLiteral("Nombre"));
    v->addWidget(oEdNombre);
    const TBotonesDialogo b = BotonesDialogo(this, QStringLiteral("&Aceptar"), QStringLiteral("Cancelar"), [this] { BtnOkClick(); });
    oBtnOk = b.oOk;
    oBtnCancel = b.oCancel;
    v->addLayout(b.oFila);
    // Saving lets the user type a name, starting from the current title and its list entry;
    // loading and deleting disable the box and copy the selected name into it.
    if (nModo == 2) {
        oEdNombre->setText(cNombre);
        const auto lista = oLista->findItems(cNombre, Qt::MatchExactly);
        if (!lista.isEmpty())
            oLista->setCurrentItem(lista.first());
        // Typing moves the list to the first name beginning with the text.
        connect(oEdNombre, &QLineEdit::textEdited, this, [this](const QString& c) {
            for (int i = 0; i < oLista->count(); ++i)
                if (oLista->item(i)->text().startsWith(c, Qt::CaseInsensitive)) {
                    oLista->setCurrentRow(i);
                    return;
                }
        });
    } else {
        oEdNombre->setEnabled(false);
        connect(oLista, &QListWidget::currentTextChanged, oEdNombre, &QLineEdit::setText);
        if (oLista->count() > 0)
            oLista->setCurrentRow(0);
    }
}

// Rejects an empty name and keeps the dialog open whenever a step fails; only a completed step
// ends it with result 1.
bool TFrmConAnal::BtnOkClick()
{
    const QString cNombre = oEdNombre->text().trimmed();
    if (cNombre.isEmpty()) {
        VLMMSGALERT(QStringLiteral("Nombre inválido"));
        return false;
    }
    const QString cSeleccion = oLista->currentItem() ? oLista->currentItem()->text() : QString();
    if (m_nModo == 1) {
        // Without a break, when two stored searches share a name the last one is taken.
        for (const TConsultaAnalitica& o : std::as_const(aConsultas))
            if (o.cNombre == cNombre)
                oElegida = o;
    } else if (m_nModo == 2) {
        // Another search of that name is only replaced when the user says so.
        if (cNombre != cSeleccion && ExisteConsulta(cNombre)
            && !VLMMSGYESNO(QStringLiteral("Ya existe una consulta con el nombre '") + cNombre
                            + QStringLiteral("'. ¿Desea sustituirla?")))
            return false;
        TConsultaAnalitica o = oActual;
        o.cNombre = cNombre;
        if (!GuardaConsulta(o))
            return false;
        oElegida = o;
    } else {
        // The selected entry wins over the typed name; the typed name is used only when nothing is
        // selected.
        if (!BorraConsulta(cSeleccion.isEmpty() ? cNombre : cSeleccion))
            return false;
        oElegida.cNombre = cSeleccion.isEmpty() ? cNombre : cSeleccion;
    }
    done(1);
    return true;
}

// ---------------------------------------------------------------- listing

TFrmInfAnalPrint::TFrmInfAnalPrint(std::shared_ptr<vsql::MemDataset> oDs, const QString& cTitulo, int nTipo, QWidget* oParent)
    : TFormPrint(oParent), m_oDs(std::move(oDs)), m_cTitulo(cTitulo), m_nTipo(nTipo)
{
    // Caption per listing kind: 1 print, 2 preview, 3 Excel; other values are clamped.
    static const char* aCap[] = {"Impresión de consultas analíticas", "Previsualización de consultas analíticas",
                                 "Exportación a Excel de consultas analíticas"};
    setWindowTitle(QString::fromUtf8(aCap[std::clamp(nTipo, 1, 3) - 1]));
    nHelpId = 4150;
    auto* v = new QVBoxLayout(this);
    auto* gb = new TVlmGroupBox(QStringLiteral("Ordenación"), this);
    auto* g = new QGridLayout(gb);
    oRadFecha = new TVlmRadio(QStringLiteral("Por fecha"), gb);
    oRadCuenta = new TVlmRadio(QStringLiteral("Por cuenta contable"), gb);
    oChkSubMes = new TVlmCheckBox(QStringLiteral("Subtotal por mes"), gb);
    oChkSubCuenta = new TVlmCheckBox(QStringLiteral("Subtotal por cuenta"), gb);
    g->addWidget(oRadFecha, 0, 0);
    g->addWidget(oChkSubMes, 0, 1);
    g->addWidget(oRadCuenta, 1, 0);
    g->addWidget(oChkSubCuenta, 1, 1);
    oRadFecha->setChecked(true);
    // Each subtotal box is enabled only for its own ordering: by month with date order, by account
    // with account order.
    oChkSubCuenta->setEnabled(false);
    connect(oRadFecha, &QAbstractButton::toggled, this, [this](bool l) {
        oChkSubMes->setEnabled(l);
        oChkSubCuenta->setEnabled(!l);
    });
    v->addWidget(gb);
    const TBotonesDialogo b = BotonesDialogo(this, QStringLiteral("&Aceptar"), QStringLiteral("Cancelar"), [this] { BtnOkClick(); });
    oBtnOk = b.oOk;
    oBtnCancel = b.oCancel;
    v->addLayout(b.oFila);
}

// Builds the listing from a sorted copy: by account then date, or by date then journal.
std::unique_ptr<TReport> TFrmInfAnalPrint::Listado() const
{
    auto oRep = std::make_unique<TReport>(QStringLiteral("Informes analíticos"));
    oRep->aTitle = {QStringLiteral("*** INFORME DE CONSULTA ANALITICA ***"), QString(), QStringLiteral("(") + m_cTitulo + QStringLiteral(")")};
    oRep->oDataFont = QFont(QStringLiteral("Arial Narrow"), 10);
    oRep->oTitleFont = QFont(QStringLiteral("Arial Narrow"), 12, QFont::Bold);
    oRep->oHeaderFont = QFont(QStringLiteral("Arial Narrow"), 8);
    oRep->oTotalFont = QFont(QStringLiteral("Arial Narrow"), 10, QFont::Bold);
    const bool lPorCuenta = oRadCuenta->isChecked();
    // Sorted on a copy: the page keeps its order and position.
    vsql::MemDataset oOrden = *m_oDs;
    oOrden.sort(lPorCuenta ? QList<vsql::MemDataset::SortKey>{{QStringLiteral("CUENTA")}, {QStringLiteral("FECHA")}}
                           : QList<vsql::MemDataset::SortKey>{{QStringLiteral("FECHA")}, {QStringLiteral("DIARIO")}});
    // Each row adds two report lines: date, account, description, journal, type and amount, then
    // the account's name alone under the description. Column 6 carries the subtotal key, the
    // account or the month number, and column 7 the line colour.
    const auto campo = [&](int r, const char* c) { return oOrden.value(r, oOrden.fieldIndex(QString::fromLatin1(c))); };
    // Two lines per row: the line's description, then the account's name.
    for (int r = 0; r < oOrden.rowCount(); ++r) {
        const QDate d = campo(r, "FECHA").toDate();
        const QString cCuenta = campo(r, "CUENTA").toString();
        const QVariant uGrupo = lPorCuenta ? QVariant(cCuenta) : QVariant(d.month());
        const int nColor = campo(r, "COLOR").toInt();
        oRep->AddLine({d.toString(QStringLiteral("dd-MM-yyyy")), cCuenta, campo(r, "CONCEPTO"), campo(r, "DIARIO"), campo(r, "TIPO"),
                       campo(r, "IMPORTE").toDouble(), uGrupo, nColor});
        oRep->AddLine({QString(), QString(), campo(r, "NOMBRE"), QString(), QString(), QVariant(), uGrupo, nColor});
    }
    // Only a column given a picture is totalled, so of these six only Importe gets totals.
    const auto col = [&](const QString& cTit, int nCol, int nAncho, Qt::Alignment a, const QString& cPic = QString()) {
        TRptColumn c;
        c.aTitles = {cTit};
        c.bData = TReport::Col(nCol);
        c.nWidth = nAncho;
        c.nAlign = a;
        c.cPicture = cPic;
        c.lTotal = !cPic.isEmpty();
        oRep->AddColumn(c);
    };
    col(QStringLiteral("Fecha"), 0, 10, Qt::AlignRight);
    col(QStringLiteral("Cuenta"), 1, 10, Qt::AlignLeft);
    col(QStringLiteral("Descripción / Nombre de la Cuenta"), 2, 50, Qt::AlignLeft);
    col(QStringLiteral("Diario"), 3, 5, Qt::AlignHCenter);
    col(QStringLiteral("Tipo"), 4, 4, Qt::AlignHCenter);
    col(QStringLiteral("Importe"), 5, 11, Qt::AlignRight, QStringLiteral("@E 999,999,999.99"));
    // A subtotal group is added only when the box for the chosen ordering is checked; it breaks on
    // column 6, has no header and a blank line after each footer.
    if ((lPorCuenta && oChkSubCuenta->isChecked()) || (!lPorCuenta && oChkSubMes->isChecked())) {
        TRptGroup g;
        g.bGroup = TReport::Col(6);
        g.bHeader = [](const QVariant&) { return QString(); };
        if (lPorCuenta)
            g.bFooter = [](const QVariant& u) { return QStringLiteral("Total ") + u.toString() + QStringLiteral(" ..."); };
        else
            g.bFooter = [](const QVariant& u) { return QStringLiteral("Total ") + NombreMes(u.toInt()) + QStringLiteral(" ..."); };
        g.lBlankAfter = true;
        oRep->AddGroup(g);
    }
    // Each report row takes its colour from column 7, the COLOR of its line.
    oRep->bColor = [](const TRptRow& r) { return TReport::Col(7)(r).toInt(); };
    return oRep;
}

// A bSalida hook, when set, takes the report in place of the kind; otherwise 3 exports to
// cFicheroExcel, 2 previews and anything else prints. The dialog always closes with 1 and returns
// whether the output worked.
bool TFrmInfAnalPrint::BtnOkClick()
{
    std::unique_ptr<TReport> oRep = Listado();
    bool lOk = true;
    if (bSalida)
        bSalida(*oRep);
    else if (m_nTipo == 3)
        lOk = oRep->ToExcel(cFicheroExcel);
    else if (m_nTipo == 2)
        lOk = oRep->Preview(this, true);
    else
        lOk = oRep->Print();
    done(1);
    return lOk;
}

// Registers the page under "InfAnal", the same key the constructor sets in cKey.
void RegistraPaginaInfAnal()
{
    RegisterPage<TFldInfAnal>(QStringLiteral("InfAnal"));
}
