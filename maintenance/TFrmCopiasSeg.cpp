#include "maintenance/TFrmCopiasSeg.h"

#include "components/TVlmControls.h"
#include "components/VlmIconos.h"
#include "platform/net/TFtpCliente.h"
#include "platform/ui/VlmMsg.h"
#include "services/TConfigRow.h"
#include "services/TContaServicios.h"
#include "shell/TFrmMain.h"
#include "shell/TFrmMainLink.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

const QColor kAzul(0x1c, 0x2f, 0x5a);

QString config(const char* cCampo)
{
    return OSRV && OSRV->oRSConfig() && OSRV->oRSConfig()->HasRow()
               ? OSRV->oRSConfig()->text(QString::fromLatin1(cCampo))
               : QString();
}

}  // namespace

TFrmCopiasSeg::TFrmCopiasSeg(QWidget* oParent) : TForm(oParent), oCopias(*OSRV)
{
    lCentered = true;
    nHelpId = 5020;
    CreateForm();
    FormInitialize();
}

void TFrmCopiasSeg::CreateForm()
{
    setWindowTitle(QStringLiteral("Copias de seguridad"));
    auto* l = new QVBoxLayout(this);

    oGrpFtp = new TVlmGroupBox(QStringLiteral("Vía remota por conexión FTP"), this);
    auto* gF = new QGridLayout(oGrpFtp);
    gF->addWidget(new TVlmLabel(QStringLiteral("Subcarpeta:"), oGrpFtp), 0, 0);
    oEdFolder = new TVlmEdit(oGrpFtp);
    gF->addWidget(oEdFolder, 0, 1);
    oBtnFtpSave = new TVlmButton(QStringLiteral("Salvar"), oGrpFtp);
    oBtnFtpSave->setIcon(vlmIcono(QStringLiteral("up"), kAzul));
    oBtnFtpRestore = new TVlmButton(QStringLiteral("Restaurar"), oGrpFtp);
    oBtnFtpRestore->setIcon(vlmIcono(QStringLiteral("down"), kAzul));
    gF->addWidget(oBtnFtpSave, 0, 2);
    gF->addWidget(oBtnFtpRestore, 0, 3);
    oLabel7 = new TVlmLabel(oGrpFtp);
    oLabel7->setTextFormat(Qt::RichText);
    oLabel7->setWordWrap(true);
    oLabel7->setText(QStringLiteral(
        "Es necesario que haya configurado correctamente la pestaña <b>Nube</b> en la edición de empresa para poder "
        "utilizar esta opción. <br><br>El campo <b>Carpeta</b> le permite establecer una subcarpeta donde se guardará "
        "la información. Simplemente introduzca un nombre sin añadir ninguna barra. Lo normal es dejarlo en blanco."));
    gF->addWidget(oLabel7, 1, 0, 1, 4);
    gF->setColumnStretch(1, 1);
    l->addWidget(oGrpFtp);

    oGrpLocal = new TVlmGroupBox(QStringLiteral("Vía local "), this);
    auto* gL = new QGridLayout(oGrpLocal);
    gL->addWidget(new TVlmLabel(QStringLiteral("Carpeta:"), oGrpLocal), 0, 0);
    oEdLocal = new TVlmEdit(oGrpLocal);
    QAction* aCarpeta = oEdLocal->addAction(vlmIcono(QStringLiteral("folder"), kAzul), QLineEdit::TrailingPosition);
    connect(aCarpeta, &QAction::triggered, this, &TFrmCopiasSeg::BtnCarpetaClick);
    gL->addWidget(oEdLocal, 0, 1);
    oBtnLocalSave = new TVlmButton(QStringLiteral("Salvar"), oGrpLocal);
    oBtnLocalSave->setIcon(vlmIcono(QStringLiteral("up"), kAzul));
    oBtnLocalRestore = new TVlmButton(QStringLiteral("Restaurar"), oGrpLocal);
    oBtnLocalRestore->setIcon(vlmIcono(QStringLiteral("down"), kAzul));
    gL->addWidget(oBtnLocalSave, 0, 2);
    gL->addWidget(oBtnLocalRestore, 0, 3);
    oLabel6 = new TVlmLabel(oGrpLocal);
    oLabel6->setTextFormat(Qt::RichText);
    oLabel6->setWordWrap(true);
    oLabel6->setOpenExternalLinks(true);
    oLabel6->setText(QStringLiteral(
        "Utilice una carpeta de otro disco o de otro ordenador de la red: una copia en el mismo disco que los datos "
        "no le protege de una avería del disco. También puede elegir una carpeta sincronizada con un servicio en la "
        "nube, como <a href=\"https://nextcloud.com/es/\">Nextcloud</a>."));
    gL->addWidget(oLabel6, 1, 0, 1, 4);
    gL->setColumnStretch(1, 1);
    l->addWidget(oGrpLocal);

    oPgBar = new TVlmProgressBar(this);
    oPgBar->setValue(0);
    l->addWidget(oPgBar);
    setMinimumWidth(560);

    for (TVlmButton* b : {oBtnFtpSave, oBtnFtpRestore, oBtnLocalSave, oBtnLocalRestore})
        b->setMinimumWidth(b->sizeHint().width() + 24);
    connect(oBtnFtpSave, &QPushButton::clicked, this, &TFrmCopiasSeg::BtnFtpSaveClick);
    connect(oBtnFtpRestore, &QPushButton::clicked, this, &TFrmCopiasSeg::BtnFtpRestoreClick);
    connect(oBtnLocalSave, &QPushButton::clicked, this, &TFrmCopiasSeg::BtnLocalSaveClick);
    connect(oBtnLocalRestore, &QPushButton::clicked, this, &TFrmCopiasSeg::BtnLocalRestoreClick);

    oCopias.OnProgreso = [this](qint64 nPos, qint64 nMax) {
        oPgBar->setMaximum(static_cast<int>(std::min<qint64>(nMax, INT_MAX)));
        oPgBar->setValue(static_cast<int>(std::min<qint64>(nPos, INT_MAX)));
        // The cancel question and the close button are answered between blocks.
        QCoreApplication::processEvents();
    };
    oCopias.OnTrabajando = [this](bool l) {
        oGrpFtp->setEnabled(!l);
        oGrpLocal->setEnabled(!l);
    };
    oCopias.bCerrarPaginas = [] {
        auto* oMain = FrmMain() ? qobject_cast<TFrmMain*>(FrmMain()->widget()) : nullptr;
        return !oMain || oMain->CloseTabs();
    };
}

void TFrmCopiasSeg::FormInitialize()
{
    oEdLocal->setText(config("SegFolder"));
    oEdFolder->setText(config("DF_FtpSubFolder"));
}

void TFrmCopiasSeg::BtnCarpetaClick()
{
    QFileDialog f(this, QStringLiteral("Copias de seguridad"), oEdLocal->text());
    f.setFileMode(QFileDialog::Directory);
    f.setOption(QFileDialog::ShowDirsOnly);
    f.setOption(QFileDialog::DontUseNativeDialog);
    f.setLabelText(QFileDialog::LookIn, QStringLiteral("Establezca la carpeta para copias de seguridad:"));
    f.setLabelText(QFileDialog::Accept, QStringLiteral("Aceptar"));
    if (f.exec() == QDialog::Accepted && !f.selectedFiles().isEmpty())
        oEdLocal->setText(QDir::toNativeSeparators(f.selectedFiles().first()));
}

void TFrmCopiasSeg::BtnFtpSaveClick()
{
    if (oCopias.SalvarFTP(oEdFolder->text()))
        accept();
}

void TFrmCopiasSeg::BtnFtpRestoreClick()
{
    if (oCopias.RestaurarFTP(oEdFolder->text()))
        accept();
}

void TFrmCopiasSeg::BtnLocalSaveClick()
{
    if (oCopias.SalvarLocal(oEdLocal->text()))
        accept();
    else if (oEdLocal->text().trimmed().isEmpty())
        oEdLocal->setFocus();
}

void TFrmCopiasSeg::BtnLocalRestoreClick()
{
    if (oCopias.RestaurarLocal(oEdLocal->text()))
        accept();
    else if (oEdLocal->text().trimmed().isEmpty())
        oEdLocal->setFocus();
}

bool TFrmCopiasSeg::puedeCerrar()
{
    if (oCopias.lWorking) {
        if (VLMMSGYESNO(QStringLiteral("¿Desea cancelar la operación?")))
            oCopias.lStop = true;
        return false;
    }
    oCopias.oFtp.reset();
    return true;
}

void TFrmCopiasSeg::closeEvent(QCloseEvent* e)
{
    if (!puedeCerrar()) {
        e->ignore();
        return;
    }
    TForm::closeEvent(e);
}

void TFrmCopiasSeg::reject()
{
    if (puedeCerrar())
        TForm::reject();
}
