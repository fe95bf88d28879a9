/*
 * Shows the company's users in a grid page, edits them through TFrmUsuarios and prints a list of
 * them. The page's dataset reads the Usuarios table. TVistaUsuarios hides the columns not in
 * kColumnas, gives the titles and the sorting, and turns the rights columns into booleans that
 * TMarcaDelegate draws as check marks. Adding, editing and deleting go through dialogs or direct
 * SQL on the dataset's data source, and then the rows are reloaded with SetData.
 */
#include "shell/TFldUsuarios.h"

#include "components/TVlmControls.h"
#include "platform/sql/DatasetModel.h"
#include "platform/ui/VlmMsg.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"
#include "services/TUsuariosReglas.h"
#include "shell/TFormDataset.h"
#include "shell/TFrmMainLink.h"
#include "shell/TFrmUsuarios.h"
#include "shell/TPageRegistry.h"
#include "shell/TReport.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QSortFilterProxyModel>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Grid columns: the table's column and its title. Clave is not among them.
const QList<QPair<QString, QString>> kColumnas = {
    {QStringLiteral("CODIGO"), QStringLiteral("Código")},
    {QStringLiteral("NOMBRE"), QStringLiteral("Nombre")},
    {QStringLiteral("ESADMIN"), QStringLiteral("Admin.")},
    {QStringLiteral("SOLOLECTURA"), QStringLiteral("Solo lectura")},
    {QStringLiteral("EXPORTACION"), QStringLiteral("No exportación")},
};

// The position in kColumnas carries meaning for the view: 0 is the code, 1 the name and 2 onwards
// the rights; any other column gives -1.
int indiceColumna(const QString& cCampo)
{
    for (int i = 0; i < kColumnas.size(); ++i)
        if (kColumnas.at(i).first == cCampo)
            return i;
    return -1;
}

class TVistaUsuarios : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    // The column name under a grid column (the source's columns in their
    // order, those of the grid only).
    QString campo(int nProxyCol) const
    {
        // Counts only the source columns the grid shows: with source columns CLAVE, CODIGO,
        // NOMBRE, proxy column 0 is CODIGO and 1 is NOMBRE.
        int n = -1;
        for (int c = 0; c < sourceModel()->columnCount(); ++c) {
            const QString cNombre = sourceModel()->headerData(c, Qt::Horizontal).toString().toUpper();
            if (indiceColumna(cNombre) >= 0 && ++n == nProxyCol)
                return cNombre;
        }
        return {};
    }
    QVariant headerData(int s, Qt::Orientation o, int nRole) const override
    {
        if (o == Qt::Horizontal && nRole == Qt::DisplayRole) {
            const int n = indiceColumna(campo(s));
            if (n >= 0)
                return kColumnas.at(n).second;
        }
        // Every title is centred except the name's.
        if (o == Qt::Horizontal && nRole == Qt::TextAlignmentRole && indiceColumna(campo(s)) != 1)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        return QSortFilterProxyModel::headerData(s, o, nRole);
    }
    QVariant data(const QModelIndex& ix, int nRole) const override
    {
        const int n = indiceColumna(campo(ix.column()));
        if (n == 0 && nRole == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        // Rights show no "0" or "1" text; their value travels in UserRole + 1, true for any
        // non-zero number.
        if (n >= 2) {
            if (nRole == Qt::DisplayRole)
                return QVariant();
            if (nRole == Qt::UserRole + 1)
                return QSortFilterProxyModel::data(ix, Qt::DisplayRole).toInt() != 0;
        }
        return QSortFilterProxyModel::data(ix, nRole);
    }

protected:
    bool filterAcceptsColumn(int c, const QModelIndex&) const override
    {
        return indiceColumna(sourceModel()->headerData(c, Qt::Horizontal).toString().toUpper()) >= 0;
    }
    bool lessThan(const QModelIndex& a, const QModelIndex& b) const override
    {
        // The indexes are the source's. A text on either side compares by locale, otherwise both
        // compare as integers, so the rights sort 0 before 1.
        const QVariant u = sourceModel()->data(a, Qt::DisplayRole), v = sourceModel()->data(b, Qt::DisplayRole);
        if (u.typeId() == QMetaType::QString || v.typeId() == QMetaType::QString)
            return QString::localeAwareCompare(u.toString(), v.toString()) < 0;
        return u.toLongLong() < v.toLongLong();
    }
};

// The rights as tick pictures, centred, without text.
class TMarcaDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& ix) const override
    {
        const QVariant u = ix.data(Qt::UserRole + 1);
        // Cells without the flag role, the code and the name, paint as usual.
        if (!u.isValid()) {
            QStyledItemDelegate::paint(p, opt, ix);
            return;
        }
        QStyleOptionViewItem o(opt);
        initStyleOption(&o, ix);
        // The cell background and selection are drawn without text, then a check-box indicator of
        // the style's size is centred on the cell.
        o.text.clear();
        QStyle* st = o.widget ? o.widget->style() : QApplication::style();
        st->drawControl(QStyle::CE_ItemViewItem, &o, p, o.widget);
        QStyleOptionButton b;
        const int n = st->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, o.widget);
        b.rect = QRect(opt.rect.center().x() - n / 2, opt.rect.center().y() - n / 2, n, n);
        b.state = QStyle::State_Enabled | (u.toBool() ? QStyle::State_On : QStyle::State_Off);
        st->drawPrimitive(QStyle::PE_IndicatorCheckBox, &b, p, o.widget);
    }
};

}  // namespace

TFldUsuarios::TFldUsuarios(TVlmTabsFolder* oFolder, TFormFolder* oFromPage)
    : TFormFolder(oFolder, QStringLiteral("Usuarios"), oFromPage)
{
    nHelpId = HelpId;
    cKey = QStringLiteral("Usuarios");
    cInfo = QStringLiteral("Usuarios que pueden acceder a la empresa y sus derechos: administración, acceso de "
                           "sólo lectura y envío o exportación de datos.");
    // The page's rows come from table Usuarios with Codigo as key.
    oRSMain = std::make_shared<TTableDataset>(QStringLiteral("Usuarios"), QStringLiteral("Codigo"));
}

void TFldUsuarios::CreateForm()
{
    auto* oMain = new QVBoxLayout(this);
    oBrowse = new TVlmDbBrowse(this);
    oBrowse->setObjectName(QStringLiteral("BrwUsuarios"));
    SetBrowseView(new TVistaUsuarios(this));
    oBrowse->setItemDelegate(new TMarcaDelegate(oBrowse));
    oMain->addWidget(oBrowse, 1);
    // The name takes the room the three tick columns do not need; the
    // columns exist once the page has opened its rows.
    QTimer::singleShot(0, this, [this] {
        QHeaderView* h = oBrowse->horizontalHeader();
        // With fewer than two columns the rows have not arrived, and the header is left as it is.
        if (h->count() < 2)
            return;
        h->setStretchLastSection(false);
        for (int i = 2; i < h->count(); ++i)
            h->setSectionResizeMode(i, QHeaderView::ResizeToContents);
        h->setSectionResizeMode(1, QHeaderView::Stretch);
    });
}

void TFldUsuarios::SetOptionLists()
{
    SetBasicOptionLists(false, true);
}

void TFldUsuarios::AddRecord()
{
    if (!oRSMain || !oRSMain->IsOpen())
        return;
    TFrmUsuarios oFrm(this, oRSMain);
    if (oFrm.Append()) {
        // The new user is taken to be the one with the highest code; the rows are reloaded and
        // that code selected. Without a data source n stays 0.
        qint64 n = 0;
        if (TMyDataSource* oDs = oRSMain->DataSource())
            n = oDs->scalar(QStringLiteral("SELECT max(Codigo) FROM Usuarios")).toLongLong();
        SetData();
        SeleccionaCodigo(n);
    }
}

void TFldUsuarios::EditRecord()
{
    EditaFilaActual([this] {
        TFrmUsuarios oFrm(this, oRSMain);
        return oFrm.Edit();
    });
}

void TFldUsuarios::DeleteRecord()
{
    // When SOLOLECTURA() is true nothing is deleted and no message shows.
    if (SOLOLECTURA())
        return;
    const qint64 nCodigo = CodigoActual();
    TMyDataSource* oDs = oRSMain ? oRSMain->DataSource() : nullptr;
    if (nCodigo <= 0 || !oDs)
        return;
    QList<TUsuarioFila> a;
    try {
        // Every user is read so the rules can check the deletion against the whole set; a read
        // failure shows the data source's last error.
        a = UsuariosReglas::Lee(*oDs);
    } catch (...) {
        VLMMSGSTOP(oDs->lastError());
        return;
    }
    if (a.isEmpty())
        return;
    // A non-empty text from the rules is the reason this user may not be deleted; it is shown and
    // nothing changes.
    const QString cError = UsuariosReglas::cErrorSuprimir(a, nCodigo);
    if (!cError.isEmpty()) {
        VLMMSGALERT(cError);
        return;
    }
    if (!VLMMSGYESNO(QStringLiteral("¿Desea suprimir el usuario seleccionado?")))
        return;
    try {
        // Deletes by code once the user has confirmed; on failure the message shows and the rows
        // are not reloaded.
        oDs->run(QStringLiteral("DELETE FROM Usuarios WHERE Codigo = ?"), {nCodigo});
    } catch (...) {
        VLMMSGSTOP(QStringLiteral("Error de grabación:\r\n\r\n") + oDs->lastError());
        return;
    }
    SetData();
}

std::unique_ptr<TReport> TFldUsuarios::Report() const
{
    auto o = std::make_unique<TReport>(QStringLiteral("Listado de usuarios"));
    o->aTitle = {QStringLiteral("Listado de usuarios")};
    o->oDataset = oRSMain;
    o->oHeader = {TRptLine{}};  // the company's header
    auto columna = [&](const QString& cTitulo, std::function<QVariant(const TRptRow&)> bDato, int nAncho,
                       Qt::Alignment nAlign) {
        TRptColumn c;
        c.aTitles = {cTitulo};
        c.bData = std::move(bDato);
        c.nWidth = nAncho;
        c.nAlign = nAlign;
        c.nTitleAlign = nAlign;
        o->AddColumn(c);
    };
    // Any non-zero value prints "Sí", and zero or an empty value prints "No".
    auto siNo = [](const QString& cCampo) {
        return [cCampo](const TRptRow& r) -> QVariant {
            return r.Field(cCampo).toInt() != 0 ? QStringLiteral("Sí") : QStringLiteral("No");
        };
    };
    // The widths are 5, 50, 7 and 12; the export right shown in the grid is not a report column.
    columna(QStringLiteral("Código"), TReport::Field(QStringLiteral("CODIGO")), 5, Qt::AlignRight);
    columna(QStringLiteral("Nombre"), TReport::Field(QStringLiteral("NOMBRE")), 50, Qt::AlignLeft);
    columna(QStringLiteral("Admin."), siNo(QStringLiteral("ESADMIN")), 7, Qt::AlignHCenter);
    columna(QStringLiteral("Sólo lectura"), siNo(QStringLiteral("SOLOLECTURA")), 12, Qt::AlignHCenter);
    return o;
}

void TFldUsuarios::PrintReport()
{
    // Each call builds a new report, which is destroyed once the statement ends.
    Report()->Print();
}

void TFldUsuarios::PreviewReport()
{
    Report()->Preview(this, true);
}

void TFldUsuarios::ExcelReport()
{
    Report()->ToExcel();
}

void RegistraPaginasUsuarios()
{
    // Registered under "Usuarios", the same key as cKey.
    RegisterPage<TFldUsuarios>(QStringLiteral("Usuarios"));
}
