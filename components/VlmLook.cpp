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

QFont vlmMapFont(const QFont& f)
{
    struct TFamilia {
        const char* cNombre;
        const char* cInstalada;
        QFont::StyleHint nHint;
        int nStretch;
    };
    static const TFamilia s_aFamilias[] = {
        {"arial", "DejaVu Sans", QFont::SansSerif, QFont::Unstretched},
        {"helvetica", "DejaVu Sans", QFont::SansSerif, QFont::Unstretched},
        {"ms sans serif", "DejaVu Sans", QFont::SansSerif, QFont::Unstretched},
        {"tahoma", "DejaVu Sans", QFont::SansSerif, QFont::Unstretched},
        {"verdana", "DejaVu Sans", QFont::SansSerif, QFont::Unstretched},
        {"arial narrow", "DejaVu Sans", QFont::SansSerif, QFont::Condensed},
        {"courier new", "DejaVu Sans Mono", QFont::Monospace, QFont::Unstretched},
        {"courier", "DejaVu Sans Mono", QFont::Monospace, QFont::Unstretched},
        {"lucida console", "DejaVu Sans Mono", QFont::Monospace, QFont::Unstretched},
        {"times new roman", "DejaVu Serif", QFont::Serif, QFont::Unstretched},
    };
    const QString cFamilia = f.family().trimmed().toLower();
    for (const TFamilia& o : s_aFamilias) {
        if (cFamilia != QLatin1String(o.cNombre))
            continue;
        QFont r = f;
        r.setFamilies({QString::fromLatin1(o.cInstalada)});
        r.setStyleHint(o.nHint);
        r.setStretch(o.nStretch);
        return r;
    }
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
