#include "components/VlmLook.h"
#include <QApplication>
#include <QStyleFactory>
#include "components/TVlmMsgBox.h"
#include "components/TVlmThemeManager.h"

QFont vlmProgramFont(int nPoints)
{
    QFont f(QStringLiteral("DejaVu Sans"), nPoints);
    f.setStyleHint(QFont::SansSerif);
    return f;
}

void vlmApplyProgramLook()
{
    // Fusion paints every widget from its palette, so the theme colours
    // reach all of them the same way on every desktop.
    if (QStyle* s = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(s);
    QApplication::setFont(vlmProgramFont());
}

void vlmInstallComponents(const QString& cTheme)
{
    vlmApplyProgramLook();
    vlmInstallMsgBoxPresenter();
    VLMTHEMEMANAGER(cTheme);
}
