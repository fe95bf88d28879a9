#include "portfolio/dialogs/TFrmRemesasNorma34.h"
#include "components/TVlmControls.h"
#include "components/VlmIconos.h"
#include "services/TContaServicios.h"

#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QStandardPaths>

namespace {

QString pideFichero(QWidget* oParent, const QString& cTitulo, const QString& cInicial, const QString& cFiltro)
{
    QFileDialog oDlg(oParent, cTitulo, cInicial, cFiltro);
    oDlg.setAcceptMode(QFileDialog::AcceptSave);
    oDlg.setDefaultSuffix(QStringLiteral("txt"));
    oDlg.selectFile(cInicial);
    if (oDlg.exec() != QDialog::Accepted || oDlg.selectedFiles().isEmpty())
        return QString();
    return oDlg.selectedFiles().constFirst();
}

} // namespace

TFrmRemesasNorma34::TFrmRemesasNorma34(QWidget* oParent) : TForm(oParent)
{
    setWindowTitle(QStringLiteral("Exportación de remesa por transferencia a fichero"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    lCentered = true;
    nHelpId = 2050;
    setObjectName(QStringLiteral("FrmRemesasNorma34"));
    // White on a dark blue pane, whatever the theme.
    setStyleSheet(QStringLiteral("#FrmRemesasNorma34 { background-color: #000028; } "
                                 "#FrmRemesasNorma34 QLabel, #FrmRemesasNorma34 QCheckBox, #FrmRemesasNorma34 QGroupBox "
                                 "{ color: white; }"));
    bPideFichero = &pideFichero;

    auto* g = new QGridLayout(this);
    oGrpDetalle = new TVlmGroupBox(QStringLiteral("Detalle de la operación"), this);
    auto* gd = new QGridLayout(oGrpDetalle);
    oLblFecha = new TVlmLabel(QStringLiteral("Fecha de generación:"), oGrpDetalle);
    oDatFecha = new TVlmDateEdit(oGrpDetalle);
    oDatFecha->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    oDatFecha->setCalendarPopup(true);
    oDatFecha->setDate(QDate::currentDate());
    oChkDetalle = new TVlmCheckBox(oGrpDetalle);
    oChkDetalle->setText(QStringLiteral("Detalle en el cargo"));
    oChkDetalle->setChecked(false);
    gd->addWidget(oLblFecha, 0, 0);
    gd->addWidget(oDatFecha, 0, 1);
    gd->addWidget(oChkDetalle, 0, 2);
    gd->setColumnStretch(3, 1);

    oGrpFichero = new TVlmGroupBox(QStringLiteral("Fichero"), this);
    auto* hf = new QHBoxLayout(oGrpFichero);
    // The name can be typed as well as chosen; one is proposed in the data
    // folder when the dialog shows.
    oEdiFile = new TVlmEdit(oGrpFichero);
    oEdiFile->setMinimumWidth(420);
    oEdiFile->setToolTip(QStringLiteral("Fichero de exportación; sin carpeta, se deja en la carpeta de datos"));
    oBtnFile = new TVlmButton(oGrpFichero);
    oBtnFile->setIcon(vlmIcono(QStringLiteral("folder"), palette().color(QPalette::ButtonText), 16));
    oBtnFile->setToolTip(QStringLiteral("Elegir el fichero de exportación"));
    hf->addWidget(oEdiFile, 1);
    hf->addWidget(oBtnFile);

    // The groups' titles follow the dialog's white, not the theme's text colour.
    for (TVlmGroupBox* o : {oGrpDetalle, oGrpFichero})
        o->setColor(QStringLiteral("nClrText"), 0xFFFFFF);

    oBtnOk = new TVlmButton(QStringLiteral("&Aceptar"), this);
    oBtnOk->setIcon(vlmIcono(QStringLiteral("check"), palette().color(QPalette::ButtonText), 16));
    oBtnOk->setEnabled(false);
    oBtnOk->setDefault(true);
    oBtnCancel = new TVlmButton(QStringLiteral("&Cancelar"), this);
    oBtnCancel->setIcon(vlmIcono(QStringLiteral("cancel"), palette().color(QPalette::ButtonText), 16));

    g->addWidget(oGrpDetalle, 0, 0);
    g->addWidget(oGrpFichero, 1, 0);
    auto* b = new QHBoxLayout;
    b->addStretch(1);
    b->addWidget(oBtnOk);
    b->addWidget(oBtnCancel);
    g->addLayout(b, 2, 0);

    connect(oBtnFile, &QPushButton::clicked, this, &TFrmRemesasNorma34::BtnFileClick);
    connect(oEdiFile, &QLineEdit::textChanged, this,
            [this](const QString& c) { oBtnOk->setEnabled(!c.trimmed().isEmpty()); });
    connect(oBtnOk, &QPushButton::clicked, this, [this] {
        oEdiFile->setText(Fichero());
        done(1);
    });
    connect(oBtnCancel, &QPushButton::clicked, this, [this] { done(2); });
}

QString TFrmRemesasNorma34::NombrePropuesto() const
{
    return QStringLiteral("Remesa ") + QString::number(nRemesa) + QStringLiteral(".txt");
}

QString TFrmRemesasNorma34::Carpeta()
{
    return OSRV && !OSRV->cRootDir().isEmpty() ? OSRV->cRootDir()
                                                : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString TFrmRemesasNorma34::Fichero() const
{
    const QString c = oEdiFile->text().trimmed();
    if (c.isEmpty())
        return c;
    return QDir::toNativeSeparators(QDir(Carpeta()).absoluteFilePath(QDir::fromNativeSeparators(c)));
}

void TFrmRemesasNorma34::showEvent(QShowEvent* e)
{
    TForm::showEvent(e);
    if (oEdiFile->text().trimmed().isEmpty())
        oEdiFile->setText(QDir::toNativeSeparators(QDir(Carpeta()).filePath(NombrePropuesto())));
}

void TFrmRemesasNorma34::BtnFileClick()
{
    const QString cInicial = oEdiFile->text().trimmed().isEmpty() ? QDir(Carpeta()).filePath(NombrePropuesto()) : Fichero();
    const QString cFichero = bPideFichero(this, QStringLiteral("Exportación de remesa a formato AEB"), cInicial,
                                          QStringLiteral("Modelos exportados AEB (*.txt)"));
    if (cFichero.isEmpty())
        return;
    oEdiFile->setText(QDir::toNativeSeparators(cFichero));
    oBtnOk->setEnabled(true);
}
