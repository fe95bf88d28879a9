#pragma once
// The script source preprocessor: #define/#undef, #ifdef/#ifndef/#else/#endif,
// #include from named folders only, and the translation rules #command,
// #xcommand, #translate and #xtranslate with their match and result markers.
//
// Two levels:
//  - TPreprocessor is the line-at-a-time context the script engine drives:
//    it takes rules and include folders and turns one logical line into its
//    translated text (directives change the context and give an empty line).
//  - preprocessScript runs a whole process text the way the engine does
//    before compiling: comments and continuation lines removed, the engine's
//    built-in rules switched on at the first "FUNCTION" line, and each output
//    line tagged "#" + 5-digit source line number. The ".qcm" compiler uses it
//    too, so a module holds exactly what the engine would compile.

#include <QString>
#include <QStringList>
#include <memory>

namespace vscript {

class TPreprocessor {
public:
    TPreprocessor();
    ~TPreprocessor();
    TPreprocessor(const TPreprocessor&) = delete;
    TPreprocessor& operator=(const TPreprocessor&) = delete;

    // Back to a fresh context: only the standard commands ("?" and "??"),
    // no defines, no include folders, no open #ifdef, no error.
    void reset();

    // Folders an #include may read from, searched in the order added.
    void addIncludeFolder(const QString& cFolder);
    QStringList includeFolders() const;

    // One directive line ("#define ...", "#xtranslate ... => ...", "#include ...").
    // False with error() on a bad directive.
    bool addRule(const QString& cDirective);

    // One logical line (comments and continuations already removed). A
    // directive is applied and gives an empty output; a line inside a false
    // #ifdef branch gives an empty output; any other line is translated.
    bool processLine(const QString& cLine, QString& cOut);

    // At the end of a text: false with error() when an #ifdef is still open.
    bool checkEnd();

    bool isDefined(const QString& cName) const;
    QString error() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The engine's own rules, added in this order at the first "FUNCTION" line.
const QStringList& scriptBuiltinRules();

// Splits an include path at ";" (each part trimmed, stopping at the first
// empty part); every part must be an existing folder, else false with
// "No se encuentra la carpeta de inclusión <folder>". Nothing else is searched: no
// environment variable and no current folder.
bool scriptIncludeDirs(const QString& cIncludePath, QStringList& aDirs, QString& cError);

struct TScriptPPOptions {
    QStringList aIncludeDirs;   // existing folders #include may read from
    QStringList aUserRules;     // the caller's rules, added in order before the text
    bool lBuiltinRules = true;  // add scriptBuiltinRules() at the first "FUNCTION" line
};

// Preprocesses a whole script text. Returns the tagged text (lines ending CR LF)
// with cError empty, or an empty text with cError set.
QString preprocessScript(const QString& cText, const TScriptPPOptions& oOpt, QString& cError);

}  // namespace vscript
