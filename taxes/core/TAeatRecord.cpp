#include "taxes/core/TAeatRecord.h"

#include "platform/fichero/Ficheros.h"
#include "platform/error/VlmError.h"
#include "platform/script/ScriptClass.h"
#include "platform/script/ScriptRuntime.h"
#include "platform/ui/VlmMsg.h"
#include "services/Importes.h"

#include <QSaveFile>
#include <cmath>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kSubsistema = QStringLiteral("TAeatRecord");
const QString kNoMiembro = QStringLiteral("No existe el miembro en registro AEAT");
const QString kNoTipo = QStringLiteral("No existe el TIPO de miembro en registro AEAT");

TError errorRegistro(const QString& cDescripcion, const QString& cOperacion)
{
    TError e;
    e.cSubSystem = kSubsistema;
    e.nSeverity = ES_ERROR;
    e.cDescription = cDescripcion;
    e.cOperation = cOperacion;
    return e;
}

bool esNumero(const QVariant& u)
{
    switch (u.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Long: case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

bool esTexto(const QVariant& u) { return u.typeId() == QMetaType::QString; }
bool esFecha(const QVariant& u) { return u.typeId() == QMetaType::QDate; }

QString ceros(qint64 n, int nAncho) { return QString::number(n).rightJustified(std::max(nAncho, 0), QLatin1Char('0')); }

QString textoDe(const QVariant& u)
{
    if (esFecha(u))
        return u.toDate().isValid() ? u.toDate().toString(QStringLiteral("yyyyMMdd")) : QString();
    return u.toString();
}

} // namespace

QString AEATFORMAT(const QString& cTexto)
{
    QString c;
    c.reserve(cTexto.size());
    for (const QChar ch : cTexto) {
        const char16_t u = ch.unicode();
        if (u == 0)
            break;
        switch (u) {
        // The designs want capitals without any accented vowel (acute,
        // grave, circumflex or diaeresis); Ñ and Ç have codes of their own.
        case u'Á': case u'á': case u'À': case u'à': case u'Â': case u'â': case u'Ä': case u'ä': c += QLatin1Char('A'); break;
        case u'É': case u'é': case u'È': case u'è': case u'Ê': case u'ê': case u'Ë': case u'ë': c += QLatin1Char('E'); break;
        case u'Í': case u'í': case u'Ì': case u'ì': case u'Î': case u'î': case u'Ï': case u'ï': c += QLatin1Char('I'); break;
        case u'Ó': case u'ó': case u'Ò': case u'ò': case u'Ô': case u'ô': case u'Ö': case u'ö': c += QLatin1Char('O'); break;
        case u'Ú': case u'ú': case u'Ù': case u'ù': case u'Û': case u'û': case u'Ü': case u'ü': c += QLatin1Char('U'); break;
        case u'Ç': case u'ç': c += QChar(u'Ç'); break;
        case u'Ñ': case u'ñ': c += QChar(u'Ñ'); break;
        default:
            c += (u >= u'a' && u <= u'z') ? QChar(char16_t(u - 32)) : ch;
        }
    }
    return c;
}

bool AeatGrabaFichero(const QString& cFichero, const QString& cTexto, QString* pError, bool* pCreado)
{
    QByteArray aBytes;
    aBytes.reserve(cTexto.size());
    for (const QChar ch : cTexto)
        aBytes += ch.unicode() <= 0xFF ? char(ch.unicode()) : '?';
    ficheros::TSalidaSegura f(cFichero);
    const bool lAbierto = f.open(QIODevice::WriteOnly);
    if (pCreado)
        *pCreado = lAbierto;
    if (!lAbierto) {
        if (pError)
            *pError = f.errorString();
        return false;
    }
    if (f.write(aBytes) != aBytes.size() || !f.commit()) {
        if (pError)
            *pError = f.errorString();
        f.cancelWriting();
        return false;
    }
    return true;
}

TAeatRecord& TAeatRecord::New(int nLength)
{
    nLen = nLength;
    return *this;
}

const TAeatRecord::TMember* TAeatRecord::AddMember(const QString& cName, const QString& cType, int nFrom, int nTo,
                                                   const QVariant& uDefault, const QVariant& uGroup)
{
    const QString cTitulo = QStringLiteral("TAeatRecord:AddMember()");
    const QString cTipo = cType.trimmed().toUpper();
    if (nFrom <= 0) {
        VLMMSGALERT(QStringLiteral("Incorrecto valor de <nFrom> en método AddMember(") + cName + QStringLiteral(")."), cTitulo);
        return nullptr;
    }
    if (nTo == 0)
        nTo = nFrom;
    if (nTo < nFrom) {
        VLMMSGALERT(QStringLiteral("<nTo> no puede ser menor que <nFrom> en método AddMember(") + cName + QStringLiteral(")."),
                    cTitulo);
        return nullptr;
    }
    QVariant uDef = uDefault;
    if (!uDef.isValid()) {
        if (cTipo == QLatin1String("C"))
            uDef = QString();
        else if (cTipo == QLatin1String("N") || cTipo == QLatin1String("D") || cTipo == QLatin1String("A"))
            uDef = 0.0;
        else if (cTipo == QLatin1String("F"))
            uDef = QDate::currentDate();
        else {
            VLMMSGALERT(QStringLiteral("Incorrecto valor de <cType> (") + cType + QStringLiteral(") en método AddMember(") + cName
                            + QStringLiteral(")."),
                        cTitulo);
            return nullptr;
        }
    }
    const bool lValido = esFecha(uDef) || (esTexto(uDef) && cTipo == QLatin1String("C"))
                         || (esNumero(uDef)
                             && (cTipo == QLatin1String("N") || cTipo == QLatin1String("A") || cTipo == QLatin1String("D")));
    if (!lValido) {
        VLMMSGALERT(QStringLiteral("Incorrecto tipo de valor de <xDef> en método AddMember(") + cName + QStringLiteral(")."),
                    cTitulo);
        return nullptr;
    }
    aMembers.append(TMember{cName.toUpper(), cTipo, nFrom, nTo - nFrom + 1, uDef, uDef, uGroup});
    return &aMembers.last();
}

int TAeatRecord::FindMember(const QString& cName) const
{
    // Writers set every member of every record by name: an index of the
    // names keeps that cheap. It is rebuilt when the count changes, and a
    // miss or a stale hit is settled by reading the list itself.
    const QString c = cName.trimmed().toUpper();
    if (m_nIndexados != aMembers.size()) {
        m_hIndice.clear();
        for (int n = int(aMembers.size()) - 1; n >= 0; --n)
            m_hIndice.insert(aMembers.at(n).cName, n + 1);
        m_nIndexados = aMembers.size();
    }
    const int nIndice = m_hIndice.value(c, 0);
    if (nIndice > 0 && aMembers.at(nIndice - 1).cName == c)
        return nIndice;
    m_nIndexados = -1;
    for (int n = 0; n < aMembers.size(); ++n)
        if (aMembers.at(n).cName == c)
            return n + 1;
    return 0;
}

int TAeatRecord::GetMember(const QVariant& uMember) const
{
    int n = 0;
    if (esNumero(uMember)) {
        n = uMember.toInt();
        if (n < 1 || n > aMembers.size())
            n = 0;
    } else {
        n = FindMember(uMember.toString());
    }
    if (n == 0)
        VlmRaise(errorRegistro(kNoMiembro, uMember.toString()));
    return n;
}

void TAeatRecord::SetValue(const QVariant& uMember, const QVariant& uValue)
{
    const int n = GetMember(uMember);
    if (n > 0)
        aMembers[n - 1].uValue = uValue;
}

QVariant TAeatRecord::GetValue(const QVariant& uMember) const
{
    const int n = GetMember(uMember);
    return n > 0 ? aMembers.at(n - 1).uValue : QVariant();
}

QString TAeatRecord::ExportValue(const QVariant& uMember) const
{
    const int n = GetMember(uMember);
    return n > 0 ? ExportValue(aMembers.at(n - 1)) : QString();
}

QString TAeatRecord::ExportValue(const TMember& m) const
{
    const int n = m.nLen;
    const QVariant& u = m.uValue;
    if (m.cType == QLatin1String("C"))
        return AEATFORMAT(textoDe(u)).leftJustified(n, QLatin1Char(' '), true);
    if (m.cType == QLatin1String("N"))
        return ceros(qint64(Importes::Redondea(std::fabs(u.toDouble()), 0)), n);
    if (m.cType == QLatin1String("D") || m.cType == QLatin1String("A")) {
        // Whole cents first, so 0.995 is 1.00 and never "0" and "100".
        const double nValor = u.toDouble();
        const qint64 nCent = Importes::Centimos(std::fabs(nValor));
        const QString cCifras = ceros(nCent / 100, m.cType == QLatin1String("D") ? n - 3 : n - 2) + ceros(nCent % 100, 2);
        if (m.cType == QLatin1String("A"))
            return cCifras;
        return (Importes::Centimos(nValor) < 0 ? QStringLiteral("N") : QStringLiteral(" ")) + cCifras;
    }
    if (m.cType == QLatin1String("F")) {
        const QDate d = u.toDate();
        return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QString(8, QLatin1Char(' '));
    }
    VlmRaise(errorRegistro(kNoTipo, m.cName + QStringLiteral(" (") + m.cType + QLatin1Char(')')));
    return QString();
}

QString TAeatRecord::Check() const
{
    QString cMsg;
    QList<int> aMapa(std::max(nLen, 0), 0);
    for (int i = 0; i < aMembers.size(); ++i) {
        const TMember& m = aMembers.at(i);
        const int nUltima = m.nFrom + m.nLen - 1;
        if (nUltima > nLen) {
            cMsg += QStringLiteral("Offset de exportación incorrecto: ") + m.cName + QStringLiteral(" (") + QString::number(m.nFrom)
                    + QLatin1Char(',') + QString::number(m.nLen) + QLatin1Char(')') + kCrLf;
            continue;
        }
        for (int p = m.nFrom; p <= nUltima; ++p) {
            if (aMapa.at(p - 1) != 0)
                cMsg += QStringLiteral("Exportación doble en misma zona: ") + m.cName + QStringLiteral(" (sobre ord# ")
                        + QString::number(p) + QLatin1Char(')') + kCrLf;
            aMapa[p - 1] = i + 1;
        }
        // Never cut a figure: a value that does not fit its zone stops the record.
        const QString cTexto = ExportValue(m);
        if (cTexto.size() > m.nLen)
            cMsg += QStringLiteral("Valor demasiado grande para su zona: ") + m.cName + QStringLiteral(" (") + textoDe(m.uValue)
                    + QStringLiteral(", ") + QString::number(m.nLen) + QStringLiteral(" posiciones)") + kCrLf;
    }
    int nIni = 0;
    for (int p = 1; p <= nLen; ++p) {
        if (aMapa.at(p - 1) == 0) {
            if (nIni == 0)
                nIni = p;
        } else if (nIni > 0) {
            cMsg += QStringLiteral("Zona vacía en exportación desde posición ") + QString::number(nIni)
                    + QStringLiteral(" hasta posición ") + QString::number(p - 1) + kCrLf;
            nIni = 0;
        }
    }
    return cMsg;
}

QString TAeatRecord::Export() const
{
    const QString cErrores = Check();
    if (!cErrores.isEmpty()) {
        VLMMSGSTOP(cErrores, QStringLiteral("Errores de consistencia en registro AEAT"));
        return QString();
    }
    QString cTexto(nLen, QLatin1Char(' '));
    for (const TMember& m : aMembers)
        cTexto.replace(m.nFrom - 1, m.nLen, ExportValue(m));
    return cTexto;
}

void TAeatRecord::Reset()
{
    for (TMember& m : aMembers)
        m.uValue = m.uDefault;
}

// ---------------------------------------------------------------- scripts

namespace {

using namespace vscript;
using TRecPtr = std::shared_ptr<TAeatRecord>;
using TRecObj = HostObjectOf<TRecPtr>;

TAeatRecord& rec(HostObject& o) { return *static_cast<TRecObj&>(o).value; }

QVariant variante(const Value& v)
{
    const Value& d = v.deref();
    if (d.isNil())
        return QVariant();
    if (d.isDate())
        return d.isEmptyDate() ? QVariant(QDate()) : QVariant(d.toDate());
    return d.toVariant();
}

Value valor(const QVariant& u)
{
    if (u.typeId() == QMetaType::QDate)
        return u.toDate().isValid() ? Value(u.toDate()) : Value::emptyDate();
    if (esNumero(u))
        return Value(u.toDouble());
    return Value::fromVariant(u);
}

// The member of a script's call, or a script error through the runtime's
// handlers (so a script's own TRY or error block sees it).
int miembro(Runtime& rt, TAeatRecord& r, const Value& uMiembro)
{
    const Value& d = uMiembro.deref();
    int n = 0;
    if (d.isNumber()) {
        n = int(d.toInt());
        if (n < 1 || n > r.aMembers.size())
            n = 0;
    } else {
        n = r.FindMember(d.toString());
    }
    if (n == 0) {
        ErrorPtr e = ErrorObject::make(0, kSubsistema, 0, kNoMiembro, rt.displayText(d));
        e->severity = 2;
        rt.raise(e);
    }
    return n;
}

QString exporta(Runtime& rt, TAeatRecord& r, int n)
{
    const TAeatRecord::TMember& m = r.aMembers.at(n - 1);
    static const QStringList aTipos{QStringLiteral("C"), QStringLiteral("N"), QStringLiteral("D"), QStringLiteral("A"),
                                    QStringLiteral("F")};
    if (!aTipos.contains(m.cType)) {
        ErrorPtr e = ErrorObject::make(0, kSubsistema, 0, kNoTipo, m.cName + QStringLiteral(" (") + m.cType + QLatin1Char(')'));
        rt.raise(e);
        return QString();
    }
    return r.ExportValue(m);
}

HostClassPtr claseRegistro()
{
    static HostClassPtr c = [] {
        auto k = std::make_shared<HostClass>(QStringLiteral("TAEATRECORD"));
        k->method(QStringLiteral("NEW"), [](Runtime&, HostObject& o, Args& a) -> Value {
            rec(o).New(int(a.integer(0, 0)));
            return Value(o.shared_from_this());
        });
        k->property(QStringLiteral("NLEN"), [](Runtime&, HostObject& o) -> Value { return Value(rec(o).nLen); },
                    [](Runtime&, HostObject& o, const Value& v) { rec(o).nLen = int(v.toInt()); });
        k->property(QStringLiteral("AMEMBERS"), [](Runtime&, HostObject& o) -> Value {
            std::vector<Value> aItems;
            for (const TAeatRecord::TMember& m : rec(o).aMembers)
                aItems.push_back(Value::newArray({Value(m.cName), Value(m.cType), Value(m.nFrom), Value(m.nLen), valor(m.uValue),
                                                  valor(m.uDefault), valor(m.uGroup)}));
            return Value::newArray(std::move(aItems));
        });
        k->method(QStringLiteral("ADDMEMBER"), [](Runtime&, HostObject& o, Args& a) -> Value {
            const TAeatRecord::TMember* p = rec(o).AddMember(a.str(0), a.str(1, QStringLiteral("C")), int(a.integer(2, 0)),
                                                             int(a.integer(3, 0)), variante(a[4]), variante(a[5]));
            if (!p)
                return Value();
            return Value::newArray({Value(p->cName), Value(p->cType), Value(p->nFrom), Value(p->nLen), valor(p->uValue),
                                    valor(p->uDefault), valor(p->uGroup)});
        });
        k->method(QStringLiteral("GETMEMBER"), [](Runtime& rt, HostObject& o, Args& a) -> Value {
            return Value(miembro(rt, rec(o), a[0]));
        });
        k->method(QStringLiteral("SETVALUE"), [](Runtime& rt, HostObject& o, Args& a) -> Value {
            const int n = miembro(rt, rec(o), a[0]);
            if (n > 0)
                rec(o).aMembers[n - 1].uValue = variante(a[1]);
            return Value();
        });
        k->method(QStringLiteral("GETVALUE"), [](Runtime& rt, HostObject& o, Args& a) -> Value {
            const int n = miembro(rt, rec(o), a[0]);
            return n > 0 ? valor(rec(o).aMembers.at(n - 1).uValue) : Value();
        });
        k->method(QStringLiteral("EXPORTVALUE"), [](Runtime& rt, HostObject& o, Args& a) -> Value {
            // A member given as its array ({name, type, ...}) or by name.
            const Value& d = a[0].deref();
            const Value uNombre = d.isArray() && d.array()->size() > 0 ? d.array()->items.at(0) : d;
            const int n = miembro(rt, rec(o), uNombre);
            return n > 0 ? Value(exporta(rt, rec(o), n)) : Value(QString());
        });
        k->method(QStringLiteral("CHECK"), [](Runtime&, HostObject& o, Args&) -> Value { return Value(rec(o).Check()); });
        k->method(QStringLiteral("EXPORT"), [](Runtime&, HostObject& o, Args&) -> Value { return Value(rec(o).Export()); });
        k->method(QStringLiteral("RESET"), [](Runtime&, HostObject& o, Args&) -> Value {
            rec(o).Reset();
            return Value();
        });
        k->method(QStringLiteral("END"), [](Runtime&, HostObject& o, Args&) -> Value {
            rec(o).End();
            return Value();
        });
        // Any other message is a member: oRec:Nif reads it, oRec:Nif := x sets it.
        k->unknown([](Runtime& rt, HostObject& o, const QString& cName, Args& a, Value& r) -> bool {
            const bool lAsigna = cName.startsWith(QLatin1Char('_'));
            const QString cMiembro = lAsigna ? cName.mid(1) : cName;
            const int n = miembro(rt, rec(o), Value(cMiembro));
            if (n > 0) {
                if (lAsigna)
                    rec(o).aMembers[n - 1].uValue = variante(a[0]);
                r = lAsigna ? a[0].deref() : valor(rec(o).aMembers.at(n - 1).uValue);
            }
            return true;
        });
        return HostClassPtr(k);
    }();
    return c;
}

} // namespace

void RegistraAeatRecordScript(vscript::Runtime& rt)
{
    rt.registerFunction(QStringLiteral("TAEATRECORD"), [](Runtime&, Args&) -> Value {
        return Value(makeHostObject(claseRegistro(), std::make_shared<TAeatRecord>()));
    });
    rt.registerFunction(QStringLiteral("AEATFORMAT"), [](Runtime&, Args& a) -> Value { return Value(AEATFORMAT(a.str(0))); });
}

vscript::Value AeatRecordValue(std::shared_ptr<TAeatRecord> oRecord)
{
    return Value(makeHostObject(claseRegistro(), std::move(oRecord)));
}

void RegistraAeatScripts()
{
    RegistraAeatRecordScript(Runtime::instance());
}
