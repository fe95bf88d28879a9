#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include "platform/sql/SqlDatabase.h"
#include "services/DbKey.h"
#include "services/TemplateDb.h"

// Data root: "/D <folder>" on the command line, else the program's folder.
static QString dataRoot(const QStringList& aArgs)
{
    for (int i = 1; i + 1 < aArgs.size(); ++i)
        if (aArgs.at(i).compare(QLatin1String("/D"), Qt::CaseInsensitive) == 0 && QFileInfo(aArgs.at(i + 1)).isDir())
            return QDir(aArgs.at(i + 1)).absolutePath() + QLatin1Char('/');
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tabulon Local"));
    if (vsql::Database::cipherVersion().isEmpty()) {
        QMessageBox::critical(nullptr, QStringLiteral("Tabulon Local"),
                              QStringLiteral("La biblioteca SQLite enlazada no admite bases de datos cifradas."));
        return 1;
    }
    const QString cData = dataRoot(app.arguments()) + QStringLiteral("Data/");
    QDir().mkpath(cData);
    const QString cMaster = cData + QStringLiteral("General.db");
    QString cError;
    if (!QFileInfo::exists(cMaster) && !TemplateDb::create(cMaster, DbKey::value(), &cError)) {
        QMessageBox::critical(nullptr, QStringLiteral("Tabulon Local"), cError);
        return 1;
    }
    QLabel oLabel(QStringLiteral("Tabulon Local"));
    oLabel.resize(400, 120);
    oLabel.show();
    return app.exec();
}
