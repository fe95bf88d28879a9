#pragma once
// "Copias de seguridad": backup and restore of the open company to the
// company's FTP server or to a folder, over the logic of TCopiasSeg.

#include "maintenance/core/TCopiasSeg.h"
#include "shell/TForm.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class TVlmButton;

class TFrmCopiasSeg : public TForm {
    Q_OBJECT
public:
    explicit TFrmCopiasSeg(QWidget* oParent = nullptr);

    TCopiasSeg oCopias;  // cTarget, lWorking, lStop and the FTP client live here

    QGroupBox* oGrpFtp = nullptr;
    QGroupBox* oGrpLocal = nullptr;
    QLineEdit* oEdFolder = nullptr;
    QLineEdit* oEdLocal = nullptr;
    TVlmButton* oBtnFtpSave = nullptr;
    TVlmButton* oBtnFtpRestore = nullptr;
    TVlmButton* oBtnLocalSave = nullptr;
    TVlmButton* oBtnLocalRestore = nullptr;
    QLabel* oLabel7 = nullptr;
    QLabel* oLabel6 = nullptr;
    QProgressBar* oPgBar = nullptr;

public slots:
    void BtnFtpSaveClick();
    void BtnFtpRestoreClick();
    void BtnLocalSaveClick();
    void BtnLocalRestoreClick();
    void BtnCarpetaClick();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void CreateForm();
    void FormInitialize();
    // Asks the cancel while a transfer runs; true when the dialog may close.
    bool puedeCerrar();
};
