#pragma once
// Renumbering of the rules' priorities with a step between them.

#include "shell/TForm.h"

class QSpinBox;
class QPushButton;

class TFrmPrioridades : public TForm {
    Q_OBJECT
public:
    explicit TFrmPrioridades(QWidget* oParent = nullptr);
    int HelpId = 9105;
    QSpinBox* oSalto = nullptr;
    QPushButton* oBtnOk = nullptr;
    // Shows the dialog; true when the rules were renumbered.
    bool Run();
};
