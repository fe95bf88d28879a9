#pragma once
// A script engine set up as every caller sets it up: preprocessing on, the
// include path a folder of its own, the shared tables reset.

#include "scripting/TScript.h"

#include <QStringList>
#include <QTemporaryDir>

struct TScrFixture
{
    QTemporaryDir oDir;
    TScript oScript;

    TScrFixture()
    {
        oScript.lPreprocess = true;
        oScript.cIncludePath = oDir.path();
        oScript.Reset();
    }
    ~TScrFixture() { oScript.Reset(); }

    // Lines joined with CR LF, as files are.
    static QString text(const QStringList& aLines) { return aLines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"); }

    bool compile(const QStringList& aLines)
    {
        oScript.Reset();
        return oScript.Compile(text(aLines));
    }

    // Compiles and runs; the result of the function (cError tells failure).
    vscript::Value run(const QStringList& aLines, const QString& cFunction = QString(),
                       const QList<vscript::Value>& aArgs = {})
    {
        if (!compile(aLines))
            return vscript::Value();
        return oScript.Run(cFunction, aArgs);
    }
};

inline std::string s(const QString& c) { return c.toStdString(); }
