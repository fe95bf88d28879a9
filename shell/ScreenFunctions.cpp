#include "shell/ScreenFunctions.h"
#include "components/TVlmThemeManager.h"
#include "components/TVlmThemed.h"

#include <QApplication>
#include <QColor>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QPalette>
#include <QProcess>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>
#include <QWidget>

namespace {

const QPalette::ColorRole aTextRoles[] = {QPalette::Text, QPalette::WindowText, QPalette::ButtonText};

// The text colour keys a themed control paints its text with (plain, in an
// edit, in a focused edit).
const char* const aTextKeys[] = {"nClrText", "nClrTextEdit", "nClrTextFocus"};

void setTextColor(QWidget* oControl, const QColor& oColor)
{
    // A themed control keeps the colour in its properties, so that focus
    // changes and repaints keep it too.
    if (TVlmThemed* t = vlmThemed(oControl))
        for (const char* cKey : aTextKeys)
            t->setColor(QString::fromLatin1(cKey), vlmColorFromQColor(oColor));
    QPalette p = oControl->palette();
    for (QPalette::ColorRole nRole : aTextRoles)
        p.setColor(nRole, oColor);
    oControl->setPalette(p);
}

qint64 windowsColor(const QColor& c)
{
    return qint64(c.red()) | (qint64(c.green()) << 8) | (qint64(c.blue()) << 16);
}

} // namespace

bool IsDarkBackground(const QWidget* oControl)
{
    if (const XVlmThemeManager* m = vlmThemeManagerIfAny(); m && oControl)
        return m->IsBkDark(oControl);
    const QColor c = oControl ? oControl->palette().color(oControl->backgroundRole())
                              : QApplication::palette().color(QPalette::Window);
    return (c.red() + 4 * c.green() + 3 * c.blue()) / 8 < 127;
}

void BOLDCOLOR(QWidget* oControl, QVariantHash* hColors)
{
    const QColor c = IsDarkBackground(oControl) ? QColor(240, 128, 128) : QColor(0, 0, 255);
    if (hColors)
        hColors->insert(QStringLiteral("nClrText"), windowsColor(c));
    else if (oControl)
        setTextColor(oControl, c);
}

void POSITIVECOLOR(QWidget* oControl)
{
    if (oControl)
        setTextColor(oControl, IsDarkBackground(oControl) ? QColor(0, 255, 255) : QColor(0, 0, 255));
}

void NEGATIVECOLOR(QWidget* oControl)
{
    if (oControl)
        setTextColor(oControl, IsDarkBackground(oControl) ? QColor(255, 182, 193) : QColor(255, 0, 0));
}

void NEUTRALCOLOR(QWidget* oControl)
{
    if (!oControl)
        return;
    if (TVlmThemed* t = vlmThemed(oControl)) {
        if (vlmThemeManagerIfAny()) {
            t->GetTheme();
            return;
        }
        for (const char* cKey : aTextKeys)
            t->setColor(QString::fromLatin1(cKey), TVlmColor());
    }
    // The text colours the control would have without ours: those of its
    // parent, which carries the theme, or the application's.
    const QPalette oBase = oControl->parentWidget() ? oControl->parentWidget()->palette()
                                                    : QApplication::palette(oControl);
    QPalette p = oControl->palette();
    for (QPalette::ColorRole nRole : aTextRoles)
        for (QPalette::ColorGroup nGroup : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            p.setColor(nGroup, nRole, oBase.color(nGroup, nRole));
    oControl->setPalette(p);
}

void CHANGEBROWSEFILTER(QWidget* oBrowse)
{
    if (!oBrowse)
        return;
    const QVariant u = oBrowse->property("lFilterBar");
    if (u.isValid())
        oBrowse->setProperty("lFilterBar", !u.toBool());
    oBrowse->setFocus();
}

void SETETIQUETAS(QListWidget* oCheckList, const QStringList& aTags)
{
    if (!oCheckList || aTags.isEmpty())
        return;
    for (int i = 0; i < oCheckList->count(); ++i) {
        QListWidgetItem* o = oCheckList->item(i);
        o->setCheckState(aTags.contains(o->text()) ? Qt::Checked : Qt::Unchecked);
    }
}

QStringList GETETIQUETAS(const QListWidget* oCheckList)
{
    QStringList aOut;
    if (!oCheckList)
        return aOut;
    for (int i = 0; i < oCheckList->count(); ++i)
        if (oCheckList->item(i)->checkState() == Qt::Checked)
            aOut << oCheckList->item(i)->text();
    return aOut;
}

void SETETIQINTREE(QTreeWidget* oTree, const QStringList& aTags)
{
    if (!oTree || aTags.isEmpty())
        return;
    for (QTreeWidgetItemIterator it(oTree); *it; ++it)
        (*it)->setCheckState(0, aTags.contains((*it)->text(0)) ? Qt::Checked : Qt::Unchecked);
}

QStringList GETETIQINTREE(const QTreeWidget* oTree)
{
    QStringList aOut;
    if (!oTree)
        return aOut;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(oTree)); *it; ++it)
        if ((*it)->checkState(0) == Qt::Checked)
            aOut << (*it)->text(0);
    return aOut;
}

int MV_OPENFILEFOLDER(const QString& cFile)
{
    const QFileInfo fi(cFile);
    if (cFile.isEmpty() || !fi.exists())
        return -1;
#ifdef Q_OS_WIN
    const bool lOk = QProcess::startDetached(QStringLiteral("explorer.exe"),
                                             {QStringLiteral("/select,"), QDir::toNativeSeparators(fi.absoluteFilePath())});
#else
    const bool lOk = QDesktopServices::openUrl(QUrl::fromLocalFile(fi.absolutePath()));
#endif
    return lOk ? 0 : -1;
}
