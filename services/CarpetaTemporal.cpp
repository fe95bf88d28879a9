#include "services/CarpetaTemporal.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace CarpetaTemporal {

int LimpiaRestos(const QString& cPadre, const QString& cPrefijo)
{
    const QRegularExpression re(QStringLiteral("^") + QRegularExpression::escape(cPrefijo) + QStringLiteral("-(\\d+)-[^/]+$"));
    int n = 0;
    const QFileInfoList aDirs = QDir(cPadre).entryInfoList({cPrefijo + QStringLiteral("-*")}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo& o : aDirs) {
        if (o.isSymLink() || o.ownerId() != ::getuid())
            continue;
        const QRegularExpressionMatch m = re.match(o.fileName());
        if (!m.hasMatch())
            continue;
        bool lOk = false;
        const qint64 nPid = m.captured(1).toLongLong(&lOk);
        if (!lOk || nPid <= 0 || nPid == QCoreApplication::applicationPid())
            continue;
        // Gone only when the system says no such process exists.
        if (::kill(pid_t(nPid), 0) == 0 || errno != ESRCH)
            continue;
        if (QDir(o.absoluteFilePath()).removeRecursively())
            ++n;
    }
    return n;
}

std::unique_ptr<QTemporaryDir> Crea(const QString& cPadre, const QString& cPrefijo)
{
    LimpiaRestos(cPadre, cPrefijo);
    auto o = std::make_unique<QTemporaryDir>(QDir(cPadre).filePath(
        cPrefijo + QLatin1Char('-') + QString::number(QCoreApplication::applicationPid()) + QStringLiteral("-XXXXXX")));
    if (o->isValid())
        QFile::setPermissions(o->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return o;
}

}  // namespace CarpetaTemporal
