/*
 * Builds a small tool window, title bar only, with an "Importando ..." label and a progress bar
 * below it that takes the spare height; the caller updates both.
 */
#include "shell/TFrmProgress.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

TFrmProgress::TFrmProgress(QWidget* oParent) : TForm(oParent)
{
    lCentered = true;
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint);
    auto* v = new QVBoxLayout(this);
    oLabel = new QLabel(QStringLiteral("Importando ..."), this);
    oLabel->setObjectName(QStringLiteral("LblProgreso"));
    oProgress = new QProgressBar(this);
    oProgress->setObjectName(QStringLiteral("BarProgreso"));
    v->addWidget(oLabel);
    v->addWidget(oProgress, 1);
    setMinimumWidth(360);
}
