#include "platform/script/Module.h"

#include "platform/fichero/Ficheros.h"
#include "platform/script/Preprocessor.h"
#include "platform/ui/VlmMsg.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <QtEndian>
#include <array>

namespace vscript {

namespace {

const char kMagic[4] = {char(0xC0), 'Q', 'C', 'M'};

const std::array<quint32, 256>& crcTable()
{
    static const std::array<quint32, 256> a = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return a;
}

QString decodeSource(const QByteArray& a)
{
    QStringDecoder oUtf8(QStringDecoder::Utf8);
    QString s = oUtf8.decode(a);
    if (oUtf8.hasError())
        s = QString::fromLatin1(a);   // processes saved in the Windows code page
    if (s.startsWith(QChar(0xFEFF)))
        s.remove(0, 1);
    return s;
}

}  // namespace

quint32 qcmCrc32(const QByteArray& aData)
{
    const auto& t = crcTable();
    quint32 c = 0xFFFFFFFFu;
    for (const char ch : aData)
        c = t[(c ^ quint8(ch)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

QByteArray qcmEncode(const QString& cTaggedScript)
{
    const QByteArray aPayload = cTaggedScript.toUtf8();
    QByteArray a(QCM_HEADER_SIZE, '\0');
    memcpy(a.data(), kMagic, 4);
    qToLittleEndian<quint32>(QCM_VERSION, a.data() + 4);
    qToLittleEndian<quint32>(quint32(aPayload.size()), a.data() + 8);
    qToLittleEndian<quint32>(qcmCrc32(aPayload), a.data() + 12);
    return a + aPayload;
}

bool qcmDecode(const QByteArray& aBytes, QString& cTaggedScript, QString& cReason)
{
    cTaggedScript.clear();
    cReason.clear();
    if (aBytes.size() < QCM_HEADER_SIZE || memcmp(aBytes.constData(), kMagic, 4) != 0) {
        cReason = QStringLiteral("no es un módulo compilado (cabecera desconocida)");
        return false;
    }
    const quint32 nVersion = qFromLittleEndian<quint32>(aBytes.constData() + 4);
    const quint32 nLength = qFromLittleEndian<quint32>(aBytes.constData() + 8);
    const quint32 nCrc = qFromLittleEndian<quint32>(aBytes.constData() + 12);
    if (nVersion != QCM_VERSION) {
        cReason = QStringLiteral("versión de módulo %1 no admitida").arg(nVersion);
        return false;
    }
    if (quint64(nLength) != quint64(aBytes.size() - QCM_HEADER_SIZE)) {
        cReason = QStringLiteral("longitud incorrecta");
        return false;
    }
    const QByteArray aPayload = aBytes.mid(QCM_HEADER_SIZE);
    if (qcmCrc32(aPayload) != nCrc) {
        cReason = QStringLiteral("CRC incorrecto");
        return false;
    }
    QStringDecoder oUtf8(QStringDecoder::Utf8);
    const QString s = oUtf8.decode(aPayload);
    if (oUtf8.hasError()) {
        cReason = QStringLiteral("texto no válido");
        return false;
    }
    // every line carries its source line tag, as the engine expects
    static const QRegularExpression reTag(QStringLiteral("^#\\d{5}"));
    QStringList aLines = s.split(QStringLiteral("\r\n"));
    if (!aLines.isEmpty() && aLines.last().isEmpty())
        aLines.removeLast();
    for (const QString& cLine : aLines)
        if (!reTag.match(cLine).hasMatch()) {
            cReason = QStringLiteral("texto sin etiquetas de línea");
            return false;
        }
    cTaggedScript = s;
    return true;
}

bool qcmWriteFile(const QString& cPath, const QString& cTaggedScript, QString& cError)
{
    cError.clear();
    ficheros::TSalidaSegura f(cPath);
    if (!f.open(QIODevice::WriteOnly) || f.write(qcmEncode(cTaggedScript)) < 0 || !f.commit()) {
        cError = QStringLiteral("No se puede escribir el fichero %1: %2").arg(cPath, f.errorString());
        return false;
    }
    return true;
}

bool qcmReadFile(const QString& cPath, QString& cTaggedScript, QString& cError)
{
    cError.clear();
    QFile f(cPath);
    if (!f.open(QIODevice::ReadOnly)) {
        cError = QStringLiteral("No se puede leer el fichero %1: %2").arg(cPath, f.errorString());
        return false;
    }
    // a module is a script: anything much larger is not one of ours
    if (f.size() > 64 * 1024 * 1024) {
        cError = QStringLiteral("fichero demasiado grande");
        return false;
    }
    return qcmDecode(f.readAll(), cTaggedScript, cError);
}

bool qcmCompileFile(const QString& cPrgPath, const QString& cQcmPath, const QString& cIncludePath, QString& cError)
{
    cError.clear();
    QFile f(cPrgPath);
    if (!f.open(QIODevice::ReadOnly)) {
        cError = QStringLiteral("No se puede leer el fichero %1: %2").arg(cPrgPath, f.errorString());
        return false;
    }
    TScriptPPOptions oOpt;
    if (!scriptIncludeDirs(cIncludePath, oOpt.aIncludeDirs, cError))
        return false;
    const QString cTagged = preprocessScript(decodeSource(f.readAll()), oOpt, cError);
    if (!cError.isEmpty())
        return false;
    return qcmWriteFile(cQcmPath, cTagged, cError);
}

QcmResult qcmLoadAndRun(const QString& cPath, Runtime& oRuntime, IModuleCompiler& oCompiler, QString* pcReason)
{
    QString cReason;
    auto result = [&](QcmResult n) {
        if (pcReason)
            *pcReason = cReason;
        return n;
    };
    if (!QFileInfo(cPath).isFile())
        return result(QcmResult::Missing);
    QString cScript;
    if (!qcmReadFile(cPath, cScript, cReason))
        return result(QcmResult::LoadFailed);
    QList<QPair<QString, NativeFunction>> aCompiled;
    if (!oCompiler.compileModule(cScript, aCompiled, cReason))
        return result(QcmResult::LoadFailed);

    // A later definition of the same name replaces an earlier one, as in a script.
    QStringList aOrder;
    QHash<QString, NativeFunction> aFuncs;
    for (const auto& p : aCompiled) {
        const QString cName = p.first.trimmed().toUpper();
        if (cName.isEmpty() || !p.second)
            continue;
        if (!aFuncs.contains(cName))
            aOrder << cName;
        aFuncs.insert(cName, p.second);
    }
    if (aOrder.isEmpty()) {
        cReason = QStringLiteral("el módulo no tiene funciones");
        return result(QcmResult::LoadFailed);
    }
    const QString cEntry = aFuncs.contains(QStringLiteral("PROCMAIN")) ? QStringLiteral("PROCMAIN") : aOrder.first();

    // Default binding: a name the program (or a script already loaded)
    // defines keeps its own function and the module's copy is not bound, so
    // nothing of the program ever runs module code in its place.
    struct Binding {
        Runtime& rt;
        QStringList aBound;
        ~Binding()
        {
            for (const QString& cName : aBound)
                rt.unregisterScriptFunction(cName);
        }
    } oBinding{oRuntime, {}};
    for (const QString& cName : aOrder) {
        if (oRuntime.hasFunction(cName) || oRuntime.hasScriptFunction(cName))
            continue;
        oRuntime.registerScriptFunction(cName, aFuncs.value(cName));
        oBinding.aBound << cName;
    }

    // The entry runs once, as the module's own function even when its name
    // was left to the program; the binding is undone on every way out.
    Args oArgs(nullptr, 0);
    aFuncs.value(cEntry)(oRuntime, oArgs);
    return result(QcmResult::Ran);
}

bool qcmRun(const QString& cPath, Runtime& oRuntime, IModuleCompiler& oCompiler)
{
    const QcmResult n = qcmLoadAndRun(cPath, oRuntime, oCompiler);
    if (n == QcmResult::Missing)
        VLMMSGALERT(QStringLiteral("Fichero inexistente: \r\n\r\n") + cPath);
    else if (n == QcmResult::LoadFailed)
        VLMMSGALERT(QStringLiteral("Error en carga de fichero: \r\n\r\n") + cPath);
    return n == QcmResult::Ran;
}

}  // namespace vscript
