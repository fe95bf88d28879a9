// qcmc: compiles a process file (".prg") into a compiled process module
// (".qcm") that the program's "Procesos Externos" runs.
//
//   qcmc [-I carpeta;carpeta...] fuente.prg [destino.qcm]
//
// The source is preprocessed exactly as the script engine does before it
// compiles a process; #include files are read only from the folders given
// with -I. Without a destination the module is written beside the source
// with the extension ".qcm". Exit code 0 on success, 1 on an error, 2 on a
// wrong command line.

#include "platform/script/Module.h"

#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <cstdio>

namespace {

void say(FILE* pOut, const QString& cText)
{
    fputs(cText.toLocal8Bit().constData(), pOut);
    fputc('\n', pOut);
}

int usage()
{
    say(stderr, QStringLiteral("Uso: qcmc [-I carpeta;carpeta...] fuente.prg [destino.qcm]"));
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    QStringList aArgs;
    for (int i = 1; i < argc; ++i)
        aArgs << QString::fromLocal8Bit(argv[i]);

    QString cInclude;
    QStringList aFiles;
    for (int i = 0; i < aArgs.size(); ++i) {
        const QString& a = aArgs[i];
        if (a == QLatin1String("-I")) {
            if (++i >= aArgs.size())
                return usage();
            cInclude += (cInclude.isEmpty() ? QString() : QStringLiteral(";")) + aArgs[i];
        } else if (a.startsWith(QLatin1String("-I"))) {
            cInclude += (cInclude.isEmpty() ? QString() : QStringLiteral(";")) + a.mid(2);
        } else if (a == QLatin1String("-h") || a == QLatin1String("--help") || a.startsWith(u'-')) {
            return usage();
        } else {
            aFiles << a;
        }
    }
    if (aFiles.isEmpty() || aFiles.size() > 2)
        return usage();

    const QString cPrg = aFiles[0];
    QString cQcm = aFiles.size() == 2 ? aFiles[1] : QString();
    if (cQcm.isEmpty()) {
        const QFileInfo oInfo(cPrg);
        cQcm = oInfo.path() + u'/' + oInfo.completeBaseName() + QStringLiteral(".qcm");
    }
    if (!QFileInfo(cPrg).isFile()) {
        say(stderr, QStringLiteral("Fichero inexistente: %1").arg(cPrg));
        return 1;
    }
    QString cError;
    if (!vscript::qcmCompileFile(cPrg, cQcm, cInclude, cError)) {
        say(stderr, QStringLiteral("%1: %2").arg(cPrg, cError));
        return 1;
    }
    say(stdout, QStringLiteral("%1 -> %2").arg(cPrg, cQcm));
    return 0;
}
