#pragma once
// A small tool window with a label and a progress bar that the caller
// updates and closes.

#include "shell/TForm.h"

class QLabel;
class QProgressBar;

class TFrmProgress : public TForm {
    Q_OBJECT
public:
    explicit TFrmProgress(QWidget* oParent = nullptr);
    QLabel* oLabel = nullptr;
    QProgressBar* oProgress = nullptr;
};
