#include "maintenance/core/TImpExp.h"

#include <QHash>
#include "services/TGrabacionMasiva.h"
#include "services/CarpetaTemporal.h"

#include "platform/script/ScriptRuntime.h"
#include "platform/fichero/Ficheros.h"
#include "platform/ui/VlmMsg.h"
#include "services/Actualiza.h"
#include "services/Importes.h"
#include "services/TConfigRow.h"
#include "services/TMyDataSource.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>

namespace {

const QString kNull = QStringLiteral("#NULL#");
const QString kCrLf = QStringLiteral("\r\n");
constexpr int kAnchoTabla = 25;
// Conditions stop past this many operations: a rule is a short test of one
// value, and one that loops must not hang the import.
constexpr qint64 kMaxOperaciones = 10000;
// Pages kept in memory (in KiB, as SQLite takes a negative size) while a
// file is read into the temporary database and while it is merged.
constexpr int kCacheGrande = -262144;

QString cuenta(qint64 n)
{
    return Importes::Formato(double(n), 0);
}

// The longest value an element of the XML format may bring (a long text),
// and the longest text a field that is not one may hold: a file cannot
// make the import take memory without end, nor put a name of megabytes in
// the books.
constexpr qint64 kValorMaximo = 16 << 20;
constexpr qint64 kTextoMaximo = 65535;

// The text of the element just started, up to its end; false when it
// passes kValorMaximo characters or holds an element of its own (the
// reader then has an error).
bool textoAcotado(QXmlStreamReader& x, QString& cTexto)
{
    cTexto.clear();
    while (!x.atEnd()) {
        switch (x.readNext()) {
        case QXmlStreamReader::Characters:
            if (cTexto.size() + x.text().size() > kValorMaximo)
                return false;
            cTexto += x.text();
            break;
        case QXmlStreamReader::EndElement:
            return true;
        case QXmlStreamReader::StartElement:
            x.raiseError(QStringLiteral("Se esperaba el valor de un campo"));
            return true;
        default:
            break;
        }
    }
    return true;
}

// The bytes 0x80-0x9F of Windows-1252; 0 where the code page has none.
constexpr char16_t kCp1252[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

// ------------------------------------------------------------ XML output
// Qt's stream writer only writes UTF-8, and the file declares ISO-8859-1:
// every character above 0xFF goes out as a character reference.
class TSalidaXml {
public:
    explicit TSalidaXml(QIODevice& o) : m_o(o) {}
    void Cabecera(const QString& cFichero)
    {
        m_a += "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n";
        comentario(QStringLiteral("Tabulon"));
        comentario(cFichero);
        const QDateTime d = QDateTime::currentDateTime();
        comentario(QStringLiteral("Fecha: ") + d.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(" Hora: ")
                   + d.toString(QStringLiteral("HH:mm:ss")));
        m_a += "<Empresa>\r\n";
    }
    void Abre(const QString& cNombre, int nNivel)
    {
        m_a += QByteArray(nNivel * 2, ' ') + '<' + cNombre.toLatin1() + ">\r\n";
    }
    void Cierra(const QString& cNombre, int nNivel)
    {
        m_a += QByteArray(nNivel * 2, ' ') + "</" + cNombre.toLatin1() + ">\r\n";
        vacia(false);
    }
    // An element whose opening (indent included) and closing tags were
    // written once for the whole table.
    void Elemento(const QByteArray& aAbre, const QString& cTexto, const QByteArray& aCierra)
    {
        m_a += aAbre;
        texto(cTexto);
        m_a += aCierra;
    }
    void Bytes(const QByteArray& a) { m_a += a; }
    // Closes the Empresa element and writes what is left.
    bool Fin()
    {
        m_a += "</Empresa>\r\n";
        return vacia(true);
    }
    bool Error() const { return m_lError; }
    // Writes out what was gathered once it is large.
    void Vacia() { vacia(false); }

private:
    void comentario(QString c)
    {
        c.replace(QLatin1String("--"), QLatin1String("- -"));
        m_a += "<!--";
        for (const QChar ch : std::as_const(c))
            m_a += ch.unicode() <= 0xFF ? char(ch.unicode()) : '?';
        m_a += "-->\r\n";
    }
    void texto(const QString& c)
    {
        const qsizetype n = c.size();
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t u = c.at(i).unicode();
            if (u >= 0x20 && u < 0x80 && u != '&' && u != '<' && u != '>') {
                m_a += char(u);
            } else if (u == '&') {
                m_a += "&amp;";
            } else if (u == '<') {
                m_a += "&lt;";
            } else if (u == '>') {
                m_a += "&gt;";
            } else if (u >= 0xA0 && u <= 0xFF) {
                m_a += char(u);
            } else {
                char32_t cp = u;
                if (QChar::isHighSurrogate(u) && i + 1 < n && c.at(i + 1).isLowSurrogate())
                    cp = QChar::surrogateToUcs4(u, c.at(++i).unicode());
                m_a += "&#" + QByteArray::number(uint(cp)) + ';';
            }
        }
    }
    bool vacia(bool lTodo)
    {
        if (m_a.size() < (1 << 20) && !lTodo)
            return true;
        if (!m_a.isEmpty() && m_o.write(m_a) != m_a.size())
            m_lError = true;
        m_a.clear();
        return !m_lError;
    }
    QIODevice& m_o;
    QByteArray m_a;
    bool m_lError = false;
};

// ------------------------------------------------------------ temporary tables
struct TImpExp::TTablaTmp {
    QString cNombre;
    QList<TCampoImp> aCampos;
    QHash<QString, int> hIndice;  // upper-case field name -> position
    QList<int> aClave;            // positions of the key's fields
    QHash<QString, std::shared_ptr<vsql::Statement>> hInsert;  // by the fields a row brings
    // The fields the previous row brought, their positions and statement.
    QStringList aUltimos;
    QList<int> aPos;
    std::shared_ptr<vsql::Statement>* pInsert = nullptr;
    qint64 nFilas = 0;  // rows of the file read so far, for the messages
};

struct TImpExp::TRegla {
    QString cCampo;
    int nCol = -1;
    QChar cTipo;
    QString cValidar;
    QString cClave;
    QString cValidarClave;
    vscript::Value bValidar;
    vscript::Value bValidarClave;
};

TImpExp::TImpExp(TMyDataSource& oEmpresa, TMyDataSource* oMaster, const QString& cClave, TConfigRow* oConfig)
    : m_oEmp(oEmpresa), m_oMaster(oMaster), m_cClave(cClave), m_oConfig(oConfig)
{
}

TImpExp::~TImpExp()
{
    cierraTemporal();
}

QString TImpExp::TextoNoTraspasado()
{
    return QStringLiteral("NO TRASPASADO POR SER DE LONGITUD VARIABLE");
}

void TImpExp::ToLog(const QString& cLinea)
{
    cLog += cLinea + kCrLf;
    if (bLinea)
        bLinea(cLinea);
    if (bProcesa)
        bProcesa();
}

QString TImpExp::NombreTabla(const QString& cTabla)
{
    static const QHash<QString, QString> h = {
        {QStringLiteral("ActivosApuntes"), QStringLiteral("Apuntes de activos")},
        {QStringLiteral("ActivosFamilia"), QStringLiteral("Familias de activos")},
        {QStringLiteral("ActivosTipo"), QStringLiteral("Tipos de activos")},
        {QStringLiteral("AeatLog"), QStringLiteral("Registro de envíos a la AEAT")},
        {QStringLiteral("ApuntesEtiquetas"), QStringLiteral("Etiquetas de apuntes")},
        {QStringLiteral("BalanceAbreviado"), QStringLiteral("Balance abreviado")},
        {QStringLiteral("BalanceNormal"), QStringLiteral("Balance normal")},
        {QStringLiteral("BalancePyme"), QStringLiteral("Balance PYMES")},
        {QStringLiteral("BancosAuto"), QStringLiteral("Automatismos bancarios")},
        {QStringLiteral("ConceptosBancarios"), QStringLiteral("Conceptos bancarios")},
        {QStringLiteral("ConsultasAnaliticas"), QStringLiteral("Consultas analíticas")},
        {QStringLiteral("CriterioCaja"), QStringLiteral("Criterio de caja")},
        {QStringLiteral("CtasAgrup"), QStringLiteral("Cuentas de agrupación")},
        {QStringLiteral("FormasDePago"), QStringLiteral("Formas de pago")},
        {QStringLiteral("ModelosCampos"), QStringLiteral("Campos de modelos")},
        {QStringLiteral("ModelosHistorico"), QStringLiteral("Histórico de modelos")},
        {QStringLiteral("PygAbreviado"), QStringLiteral("Pérdidas y ganancias abreviado")},
        {QStringLiteral("PygNormal"), QStringLiteral("Pérdidas y ganancias normal")},
        {QStringLiteral("PygPyme"), QStringLiteral("Pérdidas y ganancias PYMES")},
        {QStringLiteral("TiposIva"), QStringLiteral("Tipos de IVA")},
    };
    const auto it = h.constFind(cTabla);
    if (it != h.cend())
        return *it;
    // A table added later reads as its words until it has a name here.
    QString c;
    for (int i = 0; i < cTabla.size(); ++i) {
        if (i > 0 && cTabla.at(i).isUpper() && cTabla.at(i - 1).isLower())
            c += QLatin1Char(' ') + cTabla.at(i).toLower();
        else
            c += cTabla.at(i);
    }
    return c;
}

QStringList TImpExp::Tablas()
{
    static const QStringList aFuera = {
        QStringLiteral("CONFIG"),        QStringLiteral("INTEGRIDAD"),        QStringLiteral("SALDOS"),
        QStringLiteral("SQLITE_SEQUENCE"), QStringLiteral("USUARIOS"),        QStringLiteral("IVACLAVESHACIENDA"),
        QStringLiteral("ESTADOEFECTOS"), QStringLiteral("FACTURASCLAVEOPERACION"), QStringLiteral("PERCEPTORCLAVE"),
        QStringLiteral("TIPOEFECTOS"),   QStringLiteral("TIPOREMESAS"),    QStringLiteral("CONTAPLUSIMPORTADOS")};
    QStringList a;
    vsql::Statement q = m_oEmp.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE TYPE = 'table' ORDER BY upper(name)"));
    while (q.next()) {
        const QString c = q.value(0).toString();
        if (!aFuera.contains(c.toUpper()))
            a << c;
    }
    return a;
}

QList<TCampoImp> TImpExp::Campos(const QString& cTabla)
{
    QList<TCampoImp> a;
    vsql::Statement q = m_oEmp.prepare(QStringLiteral("PRAGMA table_info(") + m_oEmp.CheckedTable(cTabla) + QLatin1Char(')'));
    while (q.next())
        a << EstructuraCampos::Campo(cTabla, q.value(1).toString(), q.value(2).toString());
    return a;
}

// ------------------------------------------------------------ codecs
bool TImpExp::ACp1252(const QString& c, QByteArray& aOut)
{
    aOut.resize(c.size());
    char* p = aOut.data();
    for (qsizetype i = 0; i < c.size(); ++i) {
        const char16_t u = c.at(i).unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            p[i] = char(u);
            continue;
        }
        int n = 0;
        while (n < 32 && kCp1252[n] != u)
            ++n;
        if (n == 32 || u == 0)
            return false;
        p[i] = char(0x80 + n);
    }
    return true;
}

QString TImpExp::DeCp1252(const QByteArray& a)
{
    QString c(a.size(), Qt::Uninitialized);
    QChar* p = c.data();
    for (qsizetype i = 0; i < a.size(); ++i) {
        const uchar b = uchar(a.at(i));
        p[i] = (b >= 0x80 && b < 0xA0 && kCp1252[b - 0x80]) ? QChar(kCp1252[b - 0x80]) : QChar(b);
    }
    return c;
}

QString TImpExp::EscapaMemo(const QString& c)
{
    QString s;
    s.reserve(c.size());
    for (const QChar ch : c) {
        switch (ch.unicode()) {
        case '\\': s += QLatin1String("\\\\"); break;
        case '\r': s += QLatin1String("\\r"); break;
        case '\n': s += QLatin1String("\\n"); break;
        case '\t': s += QLatin1String("\\t"); break;
        default:
            if (ch.unicode() < 0x20)
                s += QStringLiteral("\\x") + QString::number(ch.unicode(), 16).rightJustified(2, QLatin1Char('0')).toUpper();
            else
                s += ch;
        }
    }
    return s;
}

QString TImpExp::DesescapaMemo(const QString& c)
{
    if (!c.contains(QLatin1Char('\\')))
        return c;
    QString s;
    s.reserve(c.size());
    for (qsizetype i = 0; i < c.size(); ++i) {
        const QChar ch = c.at(i);
        if (ch != QLatin1Char('\\') || i + 1 >= c.size()) {
            s += ch;
            continue;
        }
        const QChar n = c.at(i + 1);
        if (n == QLatin1Char('\\')) {
            s += QLatin1Char('\\');
            ++i;
        } else if (n == QLatin1Char('r')) {
            s += QLatin1Char('\r');
            ++i;
        } else if (n == QLatin1Char('n')) {
            s += QLatin1Char('\n');
            ++i;
        } else if (n == QLatin1Char('t')) {
            s += QLatin1Char('\t');
            ++i;
        } else if (n == QLatin1Char('x') && i + 3 < c.size()) {
            bool lOk = false;
            const int v = c.mid(i + 2, 2).toInt(&lOk, 16);
            if (lOk) {
                s += QChar(v);
                i += 3;
            } else {
                s += ch;
            }
        } else {
            s += ch;
        }
    }
    return s;
}

// ------------------------------------------------------------ export
bool TImpExp::textoCampo(const TCampoImp& o, int nKind, const vsql::Statement& q, int nCol, bool lFijo,
                         QString& cTexto) const
{
    const int nAncho = o.Ancho();
    if (nKind == vsql::Statement::KindNull) {
        cTexto = lFijo ? kNull.leftJustified(nAncho, QLatin1Char(' '), true) : kNull;
        return true;
    }
    switch (o.cTipo.unicode()) {
    case 'N': {
        if (nKind == vsql::Statement::KindInteger && o.nDec == 0)
            cTexto = QString::number(q.columnInt64(nCol));
        else
            cTexto = Importes::Texto(q.columnDouble(nCol), o.nDec);
        if (lFijo) {
            if (cTexto.size() > nAncho)
                return false;
            cTexto = cTexto.rightJustified(nAncho);
        }
        return true;
    }
    case 'L':
        cTexto = q.columnInt64(nCol) != 0 ? QStringLiteral("S") : QStringLiteral("N");
        if (lFijo)
            cTexto = cTexto.leftJustified(nAncho);
        return true;
    case 'D': {
        const QString c = q.value(nCol).toString().trimmed();
        if (c.isEmpty()) {
            cTexto = lFijo ? QString(nAncho, QLatin1Char(' ')) : QString();
            return true;
        }
        const QDate d = QDate::fromString(c.left(10), QStringLiteral("yyyy-MM-dd"));
        if (!d.isValid())
            return false;
        cTexto = d.toString(QStringLiteral("yyyyMMdd"));
        if (lFijo)
            cTexto = cTexto.leftJustified(nAncho);
        return true;
    }
    case 'M':
        cTexto = EscapaMemo(q.value(nCol).toString());
        break;
    default:
        cTexto = q.value(nCol).toString();
        if (lFijo) {
            for (const QChar ch : std::as_const(cTexto))
                if (ch.unicode() < 0x20)
                    return false;
        }
        break;
    }
    if (!lFijo) {
        cTexto = cTexto.trimmed();
        return true;
    }
    if (cTexto.size() > nAncho)
        return false;
    cTexto = cTexto.leftJustified(nAncho);
    return true;
}

namespace {
QString selectTodo(TMyDataSource& oDs, const QString& cTabla, const QList<TCampoImp>& aCampos)
{
    QStringList a;
    for (const TCampoImp& o : aCampos)
        a << quoteIdent(o.cNombre);
    return QStringLiteral("SELECT ") + a.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + oDs.CheckedTable(cTabla);
}
}  // namespace

qint64 TImpExp::ExportXML(const QString& cTabla, TSalidaXml& oXml)
{
    try {
        const QList<TCampoImp> aCampos = Campos(cTabla);
        vsql::Statement q = m_oEmp.prepare(selectTodo(m_oEmp, cTabla, aCampos));
        qint64 n = 0;
        QString cTexto;
        QList<QByteArray> aAbre, aCierra;
        for (const TCampoImp& o : aCampos) {
            aAbre << "      <" + o.cNombre.toLatin1() + '>';
            aCierra << "</" + o.cNombre.toLatin1() + ">\r\n";
        }
        const QByteArray aAbreReg = "    <Registro>\r\n", aCierraReg = "    </Registro>\r\n";
        oXml.Abre(cTabla, 1);
        while (q.next()) {
            oXml.Bytes(aAbreReg);
            for (int i = 0; i < aCampos.size(); ++i) {
                if (!textoCampo(aCampos[i], q.columnKind(i), q, i, false, cTexto)) {
                    ToLog(QStringLiteral("Error exportando tabla %1: el campo %2 del registro %3 no tiene una fecha válida.")
                              .arg(cTabla, aCampos[i].cNombre, cuenta(n + 1)));
                    return -1;
                }
                oXml.Elemento(aAbre[i], cTexto, aCierra[i]);
            }
            oXml.Bytes(aCierraReg);
            oXml.Vacia();
            if (oXml.Error())
                return -1;
            ++n;
        }
        oXml.Cierra(cTabla, 1);
        return oXml.Error() ? -1 : n;
    } catch (const vsql::SqlError& e) {
        ToLog(e.message());
        return -1;
    }
}

qint64 TImpExp::ExportTXT(const QString& cTabla, QIODevice& oFile)
{
    try {
        const QList<TCampoImp> aCampos = Campos(cTabla);
        vsql::Statement q = m_oEmp.prepare(selectTodo(m_oEmp, cTabla, aCampos));
        const QString cCabeza = cTabla.leftJustified(kAnchoTabla, QLatin1Char(' '), true);
        qint64 n = 0;
        QString cLinea, cTexto;
        QByteArray aLinea, aBuffer;
        while (q.next()) {
            cLinea = cCabeza;
            for (int i = 0; i < aCampos.size(); ++i) {
                if (!textoCampo(aCampos[i], q.columnKind(i), q, i, true, cTexto)) {
                    ToLog(QStringLiteral("Error exportando tabla %1: el campo %2 del registro %3 no cabe en el formato "
                                         "de longitud fija. Utilice el formato XML.")
                              .arg(cTabla, aCampos[i].cNombre, cuenta(n + 1)));
                    return -1;
                }
                cLinea += cTexto;
            }
            if (!ACp1252(cLinea, aLinea)) {
                ToLog(QStringLiteral("Error exportando tabla %1: el registro %2 tiene caracteres que el formato de "
                                     "texto no admite. Utilice el formato XML.")
                          .arg(cTabla, cuenta(n + 1)));
                return -1;
            }
            aBuffer += aLinea;
            aBuffer += "\r\n";
            if (aBuffer.size() > (1 << 20)) {
                if (oFile.write(aBuffer) != aBuffer.size())
                    return -1;
                aBuffer.clear();
            }
            ++n;
        }
        if (!aBuffer.isEmpty() && oFile.write(aBuffer) != aBuffer.size())
            return -1;
        return n;
    } catch (const vsql::SqlError& e) {
        ToLog(e.message());
        return -1;
    }
}

bool TImpExp::Export(const QStringList& aTablas, TFormato nFormato, bool lUnico, const QString& cDestino)
{
    if (aTablas.isEmpty()) {
        VLMMSGINFO(QStringLiteral("No hay ninguna tabla seleccionada"));
        return false;
    }
    const QString cExt = nFormato == FormatoXML ? QStringLiteral(".xml") : QStringLiteral(".txt");
    std::unique_ptr<QFile> oFile;
    std::unique_ptr<TSalidaXml> oXml;
    if (!lUnico) {
        if (cDestino.trimmed().isEmpty() || !QFileInfo(cDestino).isDir()) {
            VLMMSGINFO(QStringLiteral("Directorio inválido"));
            return false;
        }
    } else {
        // The books in clear: only their owner reads them, as the databases.
        oFile = std::make_unique<QFile>();
        if (cDestino.trimmed().isEmpty() || !ficheros::AbreEscritura(cDestino, *oFile)) {
            VLMMSGINFO(QStringLiteral("Fichero inválido"));
            return false;
        }
        if (nFormato == FormatoXML) {
            oXml = std::make_unique<TSalidaXml>(*oFile);
            oXml->Cabecera(m_oEmp.path());
        }
    }
    lWorking = true;
    lCancel = false;
    bool lOk = true;
    auto cierra = [&] {
        bool l = true;
        if (oXml)
            l = oXml->Fin();
        if (oFile) {
            oFile->close();
            l = l && oFile->error() == QFileDevice::NoError;
        }
        oXml.reset();
        oFile.reset();
        return l;
    };
    for (const QString& cTabla : aTablas) {
        if (bProcesa)
            bProcesa();
        if (lCancel) {
            ToLog(QStringLiteral("Procseso abortado por el propio usuario."));
            lOk = false;
            break;
        }
        if (!lUnico) {
            cierra();
            oFile = std::make_unique<QFile>();
            if (!ficheros::AbreEscritura(QDir(cDestino).filePath(cTabla + cExt), *oFile)) {
                oFile.reset();
                ToLog(QStringLiteral("Error en creación de fichero de exportación. Proceso abortado."));
                lOk = false;
                break;
            }
            if (nFormato == FormatoXML) {
                oXml = std::make_unique<TSalidaXml>(*oFile);
                oXml->Cabecera(m_oEmp.path());
            }
        }
        ToLog(QStringLiteral("Inicio exportación tabla: ") + cTabla);
        const qint64 n = nFormato == FormatoXML ? ExportXML(cTabla, *oXml) : ExportTXT(cTabla, *oFile);
        if (n < 0) {
            lOk = false;
            break;
        }
        ToLog(QStringLiteral("Fin exportación tabla: ") + cTabla + QStringLiteral(" (") + cuenta(n) + QStringLiteral(" registros)"));
    }
    if (oFile) {
        ToLog(QStringLiteral("Cerrando fichero de exportación. Espere por favor ..."));
        if (!cierra()) {
            ToLog(QStringLiteral("Error de escritura en el fichero de exportación."));
            lOk = false;
        }
    }
    ToLog(QStringLiteral("Proceso de exportación concluido."));
    lWorking = false;
    lExito = lOk;
    return true;
}

// ------------------------------------------------------------ import
bool TImpExp::abreTemporal(const QStringList& aTablas)
{
    cierraTemporal();
    // A folder of our own, readable only by this user, so no other program
    // can put a file where the import expects its temporary database.
    // Named after this process: the next import clears what a killed one left.
    m_oDirTmp = CarpetaTemporal::Crea(QDir::tempPath(), QStringLiteral("TabulonImp"));
    m_cPathTmp = m_oDirTmp->isValid() ? m_oDirTmp->filePath(QStringLiteral("Tabulon.db")) : QString();
    m_oTmp = std::make_unique<vsql::Database>();
    if (m_cPathTmp.isEmpty() || !m_oTmp->open(m_cPathTmp, m_cClave, vsql::Database::Create)) {
        VLMMSGINFO(QStringLiteral("No se pudo abrir el archivo temporal utilizado para la importación: ")
                   + (m_cPathTmp.isEmpty() ? QDir::tempPath() : m_cPathTmp));
        cierraTemporal();
        return false;
    }
    try {
        // A throwaway file: nothing to keep safe across a crash.
        m_oTmp->run(QStringLiteral("PRAGMA synchronous = OFF"));
        m_oTmp->run(QStringLiteral("PRAGMA journal_mode = MEMORY"));
        m_oTmp->run(QStringLiteral("PRAGMA cache_size = ") + QString::number(kCacheGrande));
        vsql::Transaction oTx(*m_oTmp);
        for (const QString& cTabla : aTablas) {
            const QString cSql = m_oEmp.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"),
                                               {cTabla})
                                     .toString();
            if (cSql.isEmpty())
                throw vsql::SqlError(QStringLiteral("No existe la tabla %1").arg(cTabla));
            m_oTmp->run(cSql);
        }
        oTx.commit();
    } catch (const vsql::SqlError& e) {
        VLMMSGINFO(QStringLiteral("No se pudo abrir el archivo temporal utilizado para la importación: ") + m_cPathTmp
                   + kCrLf + e.message());
        cierraTemporal();
        return false;
    }
    return true;
}

void TImpExp::cierraTemporal()
{
    m_hTablas.clear();
    m_hClaves.clear();
    if (m_oTmp)
        m_oTmp->close();
    m_oTmp.reset();
}

TImpExp::TTablaTmp* TImpExp::tablaTmp(const QString& cTabla)
{
    const QString cClave = cTabla.toUpper();
    auto it = m_hTablas.find(cClave);
    if (it != m_hTablas.end())
        return it->get();
    if (!m_oTmp || !m_oTmp->tableExists(cTabla))
        return nullptr;
    auto t = std::make_shared<TTablaTmp>();
    t->cNombre = m_oTmp->scalar(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                                {cTabla})
                     .toString();
    vsql::Statement q = m_oTmp->prepare(QStringLiteral("PRAGMA table_info(") + quoteIdent(t->cNombre) + QLatin1Char(')'));
    while (q.next()) {
        t->hIndice.insert(q.value(1).toString().toUpper(), int(t->aCampos.size()));
        if (q.value(5).toInt() > 0)
            t->aClave << int(t->aCampos.size());
        t->aCampos << EstructuraCampos::Campo(t->cNombre, q.value(1).toString(), q.value(2).toString());
    }
    m_hTablas.insert(cClave, t);
    return t.get();
}

bool TImpExp::valorCampo(const TCampoImp& o, const QString& cTexto, QVariant& uValor, QString& cError) const
{
    if (cTexto.trimmed() == kNull) {
        uValor = QVariant();
        return true;
    }
    switch (o.cTipo.unicode()) {
    case 'N': {
        // A number must fit the field as declared, as the fixed width of
        // the text format holds it: a key or a counter out of that range
        // would be stored and overflow every number taken after it.
        const QString c = cTexto.trimmed();
        bool lOk = false;
        if (o.nDec == 0) {
            // Only digits, with their sign: "1e5" or "100000.0" are numbers,
            // but not as a whole-number field is written.
            static const QRegularExpression reEntero(QStringLiteral("^[+-]?[0-9]+$"));
            const bool lCifras = reEntero.match(c).hasMatch();
            const qint64 n = lCifras ? c.toLongLong(&lOk) : 0;
            if (!lOk) {
                const double d = c.toDouble(&lOk);
                if (lCifras)
                    cError = QStringLiteral("está fuera del rango del campo (%1 cifras)").arg(o.nLong);
                else if (!lOk || !std::isfinite(d))
                    cError = QStringLiteral("no es un número");
                else if (d != std::trunc(d))
                    cError = QStringLiteral("no es un número entero");
                else
                    cError = QStringLiteral("no es un número entero escrito en cifras, como los del campo (hasta %1 cifras, "
                                            "sin decimales ni exponente)")
                                 .arg(o.nLong);
                return false;
            }
            const int nDigitos = qMax(1, o.nLong - (n < 0 ? 1 : 0));
            if (nDigitos < 19 && (n >= qint64(std::pow(10.0, nDigitos)) || n <= -qint64(std::pow(10.0, nDigitos)))) {
                cError = QStringLiteral("está fuera del rango del campo (%1 cifras)").arg(o.nLong);
                return false;
            }
            uValor = n;
            return true;
        }
        const double n = c.toDouble(&lOk);
        if (!lOk || !std::isfinite(n)) {
            cError = QStringLiteral("no es un número");
            return false;
        }
        const int nEnteros = qMax(1, o.nLong - o.nDec - 1 - (n < 0 ? 1 : 0));
        if (std::fabs(n) >= std::pow(10.0, nEnteros)) {
            cError = QStringLiteral("está fuera del rango del campo (%1 cifras, %2 decimales)").arg(o.nLong).arg(o.nDec);
            return false;
        }
        uValor = n;
        return true;
    }
    case 'D': {
        const QString c = cTexto.trimmed();
        if (c.isEmpty()) {
            uValor = QStringLiteral("");
            return true;
        }
        bool lDigitos = c.size() == 8;
        for (qsizetype i = 0; lDigitos && i < 8; ++i)
            lDigitos = c.at(i).isDigit() && c.at(i).unicode() < 0x80;
        if (!lDigitos || !QDate(QStringView(c).left(4).toInt(), QStringView(c).mid(4, 2).toInt(), QStringView(c).mid(6, 2).toInt()).isValid()) {
            cError = QStringLiteral("no es una fecha válida");
            return false;
        }
        QString cIso;
        cIso.reserve(10);
        cIso.append(QStringView(c).left(4)).append(QLatin1Char('-')).append(QStringView(c).mid(4, 2)).append(QLatin1Char('-'));
        cIso.append(QStringView(c).mid(6, 2));
        uValor = cIso;
        return true;
    }
    case 'L':
        uValor = cTexto.trimmed().compare(QLatin1String("S"), Qt::CaseInsensitive) == 0 ? 1 : 0;
        return true;
    case 'M':
        uValor = cTexto.isEmpty() ? QStringLiteral("") : DesescapaMemo(cTexto);
        return true;
    default:
        if (cTexto.size() > kTextoMaximo) {
            cError = QStringLiteral("es un texto de %1 caracteres (el máximo es %2)").arg(cuenta(cTexto.size()), cuenta(kTextoMaximo));
            return false;
        }
        uValor = cTexto.isEmpty() ? QStringLiteral("") : cTexto;
        return true;
    }
}

bool TImpExp::GrabarRec(const QString& cTabla, const QList<QPair<QString, QString>>& aCampos)
{
    TTablaTmp* t = tablaTmp(cTabla);
    if (!t) {
        ToLog(QStringLiteral("Tabla no encontrada: ") + cTabla);
        return false;
    }
    ++t->nFilas;
    if (aCampos.isEmpty()) {
        ToLog(QStringLiteral("Error en tabla %1, registro %2: no trae ningún campo").arg(t->cNombre, cuenta(t->nFilas)));
        return false;
    }
    // The rows of a file bring the same fields in the same order: the
    // previous row's positions and statement serve while the names match.
    bool lMismos = t->pInsert && t->aUltimos.size() == aCampos.size();
    for (qsizetype i = 0; lMismos && i < aCampos.size(); ++i)
        lMismos = t->aUltimos.at(i) == aCampos.at(i).first;
    if (!lMismos) {
        QString cFirma;
        QList<int> aPos;
        for (const auto& p : aCampos) {
            const int n = t->hIndice.value(p.first.toUpper(), -1);
            if (n < 0) {
                ToLog(QStringLiteral("Campo no encontrado: ") + p.first);
                return false;
            }
            aPos.append(n);
            cFirma += QString::number(n) + QLatin1Char(',');
        }
        t->aUltimos.clear();
        for (const auto& p : aCampos)
            t->aUltimos << p.first;
        t->aPos = aPos;
        t->pInsert = &t->hInsert[cFirma];
    }
    const QList<int>& aPos = t->aPos;
    std::shared_ptr<vsql::Statement>& st = *t->pInsert;
    try {
        if (!st) {
            QStringList aNom, aVal;
            for (const int n : aPos) {
                aNom << quoteIdent(t->aCampos[n].cNombre);
                aVal << QStringLiteral("?");
            }
            st = std::make_shared<vsql::Statement>(m_oTmp->prepare(
                QStringLiteral("INSERT INTO ") + quoteIdent(t->cNombre) + QLatin1Char('(') + aNom.join(QStringLiteral(", "))
                + QStringLiteral(") VALUES (") + aVal.join(QStringLiteral(", ")) + QLatin1Char(')')));
        }
        QVariant u;
        QString cError;
        for (int i = 0; i < aPos.size(); ++i) {
            const TCampoImp& o = t->aCampos[aPos[i]];
            if (!valorCampo(o, aCampos[i].second, u, cError)) {
                ToLog(QStringLiteral("Error en tabla %1, registro %2, campo %3: %4 %5")
                          .arg(t->cNombre, cuenta(t->nFilas), o.cNombre, aCampos[i].second.trimmed().left(60), cError));
                st->reset();
                st->clearBindings();
                return false;
            }
            st->bind(i + 1, u);
        }
        st->run();
        st->reset();
        return true;
    } catch (const vsql::SqlError& e) {
        if (e.message().startsWith(QLatin1String("UNIQUE constraint failed"))) {
            // Said as the user can find it in the file: which row brings
            // again which key.
            QStringList aValores;
            for (const int n : std::as_const(t->aClave)) {
                const int i = int(aPos.indexOf(n));
                aValores << t->aCampos[n].cNombre + QStringLiteral(" = ")
                                + (i < 0 ? QStringLiteral("(vacío)") : aCampos[i].second.trimmed().left(60));
            }
            ToLog(QStringLiteral("Error en tabla %1, registro %2: repite la clave de otro registro del fichero (%3)")
                      .arg(t->cNombre, cuenta(t->nFilas), aValores.join(QStringLiteral(", "))));
        } else {
            ToLog(e.message());
        }
        if (st) {
            st->reset();
            st->clearBindings();
        }
        return false;
    }
}

bool TImpExp::ImportXML(const QString& cFichero, const QStringList& aTablas)
{
    ToLog(QStringLiteral("Abriendo archivo XML. Espere por favor ..."));
    QFile f;
    QString cNoAbre;
    if (!ficheros::AbreLectura(cFichero, f, &cNoAbre)) {
        ToLog(cNoAbre);
        return false;
    }
    QXmlStreamReader x(&f);
    auto invalido = [&](const QString& c) {
        ToLog(c);
        return false;
    };
    // The root: anything that declares a document type or entities is
    // refused before a single row is read.
    while (!x.atEnd()) {
        x.readNext();
        if (x.tokenType() == QXmlStreamReader::DTD || x.tokenType() == QXmlStreamReader::EntityReference)
            return invalido(QStringLiteral("Archivo XML inválido. No se admiten definiciones de tipo de documento ni entidades."));
        if (x.isStartElement())
            break;
    }
    if (x.hasError() || !x.isStartElement() || x.name() != QLatin1String("Empresa"))
        return invalido(QStringLiteral("Archivo XML inválido. No se encontró la etiqueta <Empresa>."));
    QHash<QString, QString> hSel;
    for (const QString& c : aTablas)
        hSel.insert(c.toUpper(), c);
    bool lOk = true;
    bool lAlguna = false;
    QList<QPair<QString, QString>> aCampos;
    while (lOk && x.readNextStartElement()) {
        lAlguna = true;
        const QString cTabla = x.name().toString();
        if (!hSel.contains(cTabla.toUpper())) {
            x.skipCurrentElement();
            continue;
        }
        ToLog(QStringLiteral("Importando tabla ") + cTabla + QStringLiteral(" ..."));
        vsql::Transaction oTx(*m_oTmp);
        while (lOk && x.readNextStartElement()) {
            if (x.name() != QLatin1String("Registro")) {
                ToLog(QStringLiteral("Archivo XML inválido. Se esperaba <Registro> en la tabla ") + cTabla);
                lOk = false;
                break;
            }
            aCampos.clear();
            while (x.readNextStartElement()) {
                const QString cCampo = x.name().toString();
                QString cValor;
                if (!textoAcotado(x, cValor)) {
                    ToLog(QStringLiteral("Error en tabla %1, campo %2: el valor pasa de %3 caracteres")
                              .arg(cTabla, cCampo, cuenta(kValorMaximo)));
                    lOk = false;
                    break;
                }
                aCampos.append({cCampo, cValor});
            }
            if (!lOk)
                break;
            if (x.hasError())
                break;
            lOk = GrabarRec(cTabla, aCampos);
        }
        if (x.hasError())
            lOk = false;
        if (lOk)
            oTx.commit();
    }
    if (x.hasError() && x.error() != QXmlStreamReader::PrematureEndOfDocumentError) {
        ToLog(QStringLiteral("Archivo XML inválido: %1 (línea %2)").arg(x.errorString()).arg(x.lineNumber()));
        return false;
    }
    if (x.hasError()) {
        ToLog(QStringLiteral("Archivo XML inválido: el fichero está incompleto."));
        return false;
    }
    if (lOk && !lAlguna)
        return invalido(QStringLiteral("Archivo XML inválido. No se encontró ninguna tabla a importar."));
    return lOk;
}

bool TImpExp::ImportTXT(const QString& cFichero, const QStringList& aTablas)
{
    ToLog(QStringLiteral("Abriendo archivo TXT. Espere por favor ..."));
    QFile f;
    QString cNoAbre;
    if (!ficheros::AbreLectura(cFichero, f, &cNoAbre)) {
        ToLog(cNoAbre);
        return false;
    }
    QHash<QString, QString> hSel;
    for (const QString& c : aTablas)
        hSel.insert(c.toUpper(), c);
    bool lOk = true;
    QString cActual;
    TTablaTmp* t = nullptr;
    std::unique_ptr<vsql::Transaction> oTx;
    QList<QPair<QString, QString>> aCampos;
    qint64 nLinea = 0, nFilas = 0;
    // A line of the format is the table's name and its fields at their
    // fixed widths, long texts escaped: no line of it is anywhere near
    // this, and none holds a control character.
    constexpr qint64 kLineaMaxima = 1 << 20;
    const QString cNoEs = QStringLiteral("El fichero no es un fichero de texto de exportación de Tabulon (línea %1): %2");
    while (!f.atEnd()) {
        QByteArray a = f.readLine(kLineaMaxima + 1);
        ++nLinea;
        if (a.size() > kLineaMaxima && !a.endsWith('\n')) {
            ToLog(cNoEs.arg(cuenta(nLinea), QStringLiteral("la línea es demasiado larga")));
            return false;
        }
        while (a.endsWith('\n') || a.endsWith('\r'))
            a.chop(1);
        if (a.isEmpty())
            break;
        if (std::any_of(a.cbegin(), a.cend(), [](char c) { return uchar(c) < 0x20 && c != '\t'; })) {
            ToLog(cNoEs.arg(cuenta(nLinea), QStringLiteral("contiene caracteres de control")));
            return false;
        }
        const QString cLinea = DeCp1252(a);
        const QString cTabla = cLinea.left(kAnchoTabla).trimmed();
        if (!hSel.contains(cTabla.toUpper())) {
            // Another table of the company is left out as chosen; a name
            // that is no table of it means a file of something else.
            if (cTabla.isEmpty() || !m_oEmp.tableExists(cTabla)) {
                ToLog(cNoEs.arg(cuenta(nLinea), QStringLiteral("\"%1\" no es una tabla de la empresa").arg(cTabla.left(kAnchoTabla))));
                return false;
            }
            continue;
        }
        ++nFilas;
        if (cTabla.compare(cActual, Qt::CaseInsensitive) != 0) {
            if (oTx)
                oTx->commit();
            oTx.reset();
            cActual = cTabla;
            ToLog(QStringLiteral("Importando tabla ") + cTabla + QStringLiteral(" ..."));
            t = tablaTmp(cTabla);
            if (!t) {
                lOk = false;
                continue;
            }
            oTx = std::make_unique<vsql::Transaction>(*m_oTmp);
        }
        if (!t)
            continue;
        // A line shorter than its table's layout is a file cut short (or
        // of another layout): its missing fields would be taken as empty.
        int nAncho = kAnchoTabla;
        for (const TCampoImp& o : t->aCampos)
            nAncho += o.Ancho();
        if (cLinea.size() < nAncho) {
            ToLog(QStringLiteral("Error en la línea %1 del fichero: tiene %2 caracteres y un registro de la tabla %3 ocupa %4. "
                                 "El fichero está incompleto o no es de esta versión; no se importa.")
                      .arg(cuenta(nLinea), cuenta(cLinea.size()), t->cNombre, cuenta(nAncho)));
            return false;
        }
        aCampos.clear();
        int nPos = kAnchoTabla;
        for (const TCampoImp& o : t->aCampos) {
            QString c = cLinea.mid(nPos, o.Ancho());
            nPos += o.Ancho();
            // A field narrower than the mark holds what of it fits.
            if (o.Ancho() < kNull.size() && !c.isEmpty() && c == kNull.left(o.Ancho())) {
                aCampos.append({o.cNombre, kNull});
                continue;
            }
            // The padding of the fixed width is not part of a text.
            if (o.cTipo == QLatin1Char('C') || o.cTipo == QLatin1Char('M')) {
                qsizetype n = c.size();
                while (n > 0 && c.at(n - 1) == QLatin1Char(' '))
                    --n;
                c.truncate(n);
            }
            aCampos.append({o.cNombre, c});
        }
        if (!GrabarRec(cTabla, aCampos)) {
            ToLog(QStringLiteral("Error en la línea %1 del fichero").arg(cuenta(nLinea)));
            lOk = false;
        }
    }
    if (oTx)
        oTx->commit();
    if (lOk && nFilas == 0) {
        ToLog(QStringLiteral("El fichero no contiene ninguna fila de las tablas seleccionadas."));
        return false;
    }
    return lOk;
}

bool TImpExp::CheckForkey(const QVariant& uValor, const QString& cClave)
{
    const QString cTabla = cClave.section(QLatin1Char(':'), 0, 0).trimmed();
    const QString cCol = cClave.section(QLatin1Char(':'), 1).trimmed();
    const QString cTexto = QStringLiteral("SELECT 1 FROM ") + cTabla + QStringLiteral(" WHERE ") + cCol + QStringLiteral(" = ? LIMIT 1");
    bool lValida = false;
    for (int nBase = 0; nBase < 2; ++nBase) {
        vsql::Database* oDb = nBase == 0 ? m_oTmp.get() : static_cast<vsql::Database*>(&m_oEmp);
        if (!oDb)
            continue;
        const QString cId = QString::number(nBase) + QLatin1Char('|') + cClave.toUpper();
        std::shared_ptr<vsql::Statement>& st = m_hClaves[cId];
        try {
            if (!st) {
                // Names only as the schema spells them: a rule naming
                // anything else finds nothing.
                if (!oDb->tableExists(cTabla))
                    continue;
                const QStringList aCols = oDb->columnsOf(cTabla);
                if (!aCols.contains(cCol, Qt::CaseInsensitive))
                    continue;
                st = std::make_shared<vsql::Statement>(oDb->prepare(QStringLiteral("SELECT 1 FROM ") + quoteIdent(cTabla)
                                                                   + QStringLiteral(" WHERE ") + quoteIdent(cCol)
                                                                   + QStringLiteral(" = ? LIMIT 1")));
            }
            lValida = true;
            st->bind(1, uValor);
            const bool lHay = st->next();
            st->reset();
            if (lHay)
                return true;
        } catch (const vsql::SqlError&) {
            m_hClaves.remove(cId);
        }
    }
    if (!lValida)
        ToLog(QStringLiteral("Expresión incorrecta en control de claves foraneas: ") + cTexto);
    return false;
}

bool TImpExp::CheckTablaImp(const QString& cTabla)
{
    TTablaTmp* t = tablaTmp(cTabla);
    if (!t)
        return false;
    try {
        if (!m_oTmp->scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM ") + quoteIdent(t->cNombre) + QLatin1Char(')')).toBool())
            return true;
    } catch (const vsql::SqlError& e) {
        ToLog(e.message());
        return false;
    }
    if (!m_oMaster || !m_oMaster->IsConnected()) {
        ToLog(QStringLiteral("No se pudo conectar con la base de datos general para leer las reglas de integridad"));
        return false;
    }
    if (!m_oReglas) {
        // Only the built-in functions and Valor: a rule can neither reach
        // the books nor files, and a runaway one stops at the limit.
        m_oReglas = std::make_unique<vscript::Runtime>();
        vscript::Limits l;
        l.maxOperations = kMaxOperaciones;
        l.maxMemoryBytes = qint64(64) << 20;
        m_oReglas->setLimits(l);
    }
    vscript::Runtime& rt = *m_oReglas;
    QList<TRegla> aReglas;
    bool lOk = true;
    try {
        vsql::Statement q = m_oMaster->prepare(
            QStringLiteral("SELECT Campo, ValidarCampo, ClaveForanea, ValidarClave FROM Integridad WHERE Tabla = ? COLLATE NOCASE"));
        q.bind(1, t->cNombre);
        while (q.next()) {
            TRegla r;
            r.cCampo = q.value(0).toString().trimmed();
            r.cValidar = q.value(1).toString().trimmed();
            r.cClave = q.value(2).toString().trimmed();
            r.cValidarClave = q.value(3).toString().trimmed();
            r.nCol = t->hIndice.value(r.cCampo.toUpper(), -1);
            if (r.nCol < 0) {
                ToLog(QStringLiteral("Campo no encontrado: ") + r.cCampo);
                lOk = false;
                continue;
            }
            r.cTipo = t->aCampos[r.nCol].cTipo;
            for (auto [pTexto, pBloque] : {std::pair{&r.cValidar, &r.bValidar}, std::pair{&r.cValidarClave, &r.bValidarClave}}) {
                if (pTexto->isEmpty())
                    continue;
                vscript::ErrorPtr e;
                *pBloque = rt.compileBlock(QStringLiteral("{|Valor| ") + *pTexto + QLatin1Char('}'), &e);
                if (e || !pBloque->isBlock()) {
                    ToLog(QStringLiteral("Error al compilar la expresión ") + *pTexto);
                    lOk = false;
                }
            }
            aReglas << r;
        }
    } catch (const vsql::SqlError& e) {
        ToLog(e.message());
        return false;
    }
    if (!lOk)
        return false;
    ToLog(QStringLiteral("Controlando integridad en tabla ") + t->cNombre + QStringLiteral(" ..."));
    if (aReglas.isEmpty())
        return true;
    // Each evaluation gets its own budget of operations. The count itself is
    // reset only now and then: a reset measures the heap, which costs far
    // more than a rule.
    rt.resetOperations();
    auto presupuesto = [&rt] {
        vscript::Limits l = rt.limits();
        l.maxOperations = rt.operations() + kMaxOperaciones;
        rt.setLimits(l);
    };
    auto cumple = [&](const vscript::Value& b, const vscript::Value& v) {
        try {
            presupuesto();
            return rt.evalBlock(b, {v}).toBool();
        } catch (...) {
            return false;
        }
    };
    auto vacio = [&](const vscript::Value& v) {
        try {
            presupuesto();
            return rt.call(QStringLiteral("EMPTY"), {v}).toBool();
        } catch (...) {
            return true;
        }
    };
    try {
        QStringList aCols;
        for (const TRegla& r : aReglas)
            aCols << quoteIdent(t->aCampos[r.nCol].cNombre);
        vsql::Statement q = m_oTmp->prepare(QStringLiteral("SELECT ") + aCols.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
                                            + quoteIdent(t->cNombre));
        // A rule sees nothing but the value, and neither database changes
        // while the rows are checked: each distinct value of a field is
        // judged once. A million journal lines hold a few thousand
        // accounts, dates and journals.
        struct TJuicio {
            bool lValido = true;
            bool lClave = true;
        };
        QList<QHash<QString, TJuicio>> aJuicios(aReglas.size());
        constexpr qsizetype kMaxJuicios = 1 << 16;
        const QString kNulo = QStringLiteral("\x01");
        qint64 nFila = 0;
        while (q.next()) {
            if ((++nFila % 65536) == 0) {
                rt.resetOperations();
                if (bProcesa)
                    bProcesa();
            }
            for (int i = 0; i < aReglas.size(); ++i) {
                const TRegla& r = aReglas[i];
                const QVariant u = q.value(i);
                const QString cValor = u.isNull() ? kNulo : u.toString();
                QHash<QString, TJuicio>& hJuicios = aJuicios[i];
                auto it = hJuicios.constFind(cValor);
                if (it == hJuicios.cend()) {
                    vscript::Value v;
                    if (!u.isNull()) {
                        switch (r.cTipo.unicode()) {
                        case 'N': v = vscript::Value(u.toDouble()); break;
                        case 'L': v = vscript::Value(u.toLongLong() != 0); break;
                        case 'D': {
                            const QDate d = QDate::fromString(cValor.left(10), QStringLiteral("yyyy-MM-dd"));
                            v = d.isValid() ? vscript::Value(d) : vscript::Value::emptyDate();
                            break;
                        }
                        default: v = vscript::Value(cValor); break;
                        }
                    }
                    TJuicio j;
                    j.lValido = r.cValidar.isEmpty() || cumple(r.bValidar, v);
                    j.lClave = r.cClave.isEmpty() || !(r.cValidarClave.isEmpty() || cumple(r.bValidarClave, v)) || vacio(v)
                               || CheckForkey(u, r.cClave);
                    if (hJuicios.size() >= kMaxJuicios)
                        hJuicios.clear();
                    it = hJuicios.insert(cValor, j);
                }
                const auto cLeido = [&] { return u.isNull() ? QString() : cValor.trimmed(); };
                if (!it->lValido) {
                    ToLog(QStringLiteral("Error de validación en campo ") + r.cCampo + QStringLiteral(". Valor: ")
                          + cLeido() + QStringLiteral(" - Validación: ") + r.cValidar);
                    lOk = false;
                }
                if (!it->lClave) {
                    ToLog(QStringLiteral("Error de clave foranea en campo ") + r.cCampo + QStringLiteral(". Valor: ")
                          + cLeido() + QStringLiteral(" - Clave: ") + r.cClave);
                    lOk = false;
                }
            }
        }
    } catch (const vsql::SqlError& e) {
        ToLog(e.message());
        return false;
    }
    return lOk;
}

namespace {

// What the rows of a table without a key belong to, and so what the rows
// of a file replace.
struct TGrupoSinClave {
    QStringList aColumnas;     // the rows alike in these go together; none: the whole table
    bool lFilaEntera = false;  // a log: each row stands for itself, kept once
    QString cQue;              // what the company already has, for the refusal of "Cancelar"
};

TGrupoSinClave grupoSinClave(const QString& cTabla)
{
    static const QHash<QString, TGrupoSinClave> h = {
        {QStringLiteral("APUNTESETIQUETAS"), {{QStringLiteral("Asiento")}, false, QStringLiteral("etiquetas de los mismos asientos")}},
        {QStringLiteral("MODELOSCAMPOS"),
         {{QStringLiteral("Modelo"), QStringLiteral("Version")}, false, QStringLiteral("campos de los mismos modelos y versiones")}},
        {QStringLiteral("MODELOSHISTORICO"),
         {{QStringLiteral("Modelo"), QStringLiteral("Ejercicio"), QStringLiteral("Periodo")}, false,
          QStringLiteral("valores de los mismos modelos, ejercicios y periodos")}},
    };
    const auto it = h.constFind(cTabla.toUpper());
    if (it != h.cend())
        return *it;
    if (cTabla.compare(QLatin1String("AeatLog"), Qt::CaseInsensitive) == 0)
        return {{}, true, QStringLiteral("las mismas filas")};
    // The statement layouts, and any other table without a key: a whole.
    return {{}, false, QStringLiteral("contenido, y se importa entera")};
}

}  // namespace

bool TImpExp::TablaImp(const QString& cTabla, TOpcion nOpcion)
{
    // No statement here carries a conflict clause: SQLite hands the outer
    // statement's clause down to the statements of its triggers, so an
    // "INSERT OR REPLACE" (or "OR ABORT") would turn the triggers' own
    // "INSERT OR IGNORE INTO Saldos" into a replace (or a failure) and lose
    // the balances. Existing rows are found by the key and dealt with first.
    QString cDestino;
    QStringList aCols, aClave;
    QList<bool> aMemo;
    try {
        cDestino = m_oEmp.CheckedTable(cTabla);
        vsql::Statement q = m_oEmp.prepare(QStringLiteral("PRAGMA table_info(") + cDestino + QLatin1Char(')'));
        while (q.next()) {
            const QString c = q.value(1).toString();
            aCols << quoteIdent(c);
            aMemo << (EstructuraCampos::Campo(cTabla, c, q.value(2).toString()).cTipo == QLatin1Char('M'));
            if (q.value(5).toInt() > 0)
                aClave << quoteIdent(c);
        }
        if (aCols.isEmpty())
            throw vsql::SqlError(QStringLiteral("No existe la tabla %1").arg(cTabla));
    } catch (const vsql::SqlError& e) {
        ToLog(QStringLiteral("Error fusionando tabla ") + cTabla + QStringLiteral(" ..."));
        ToLog(e.message());
        return false;
    }
    QStringList aIgual;
    for (const QString& k : std::as_const(aClave))
        aIgual << QStringLiteral("C.") + k + QStringLiteral(" = I.") + k;
    const QString cCoincide = aIgual.join(QStringLiteral(" AND "));
    const QString cExiste = QStringLiteral("EXISTS (SELECT 1 FROM main.") + cDestino + QStringLiteral(" AS C WHERE ") + cCoincide
                            + QLatin1Char(')');
    const QString cInsert = QStringLiteral("INSERT INTO main.") + cDestino + QLatin1Char('(') + aCols.join(QStringLiteral(", "))
                            + QStringLiteral(") SELECT I.") + aCols.join(QStringLiteral(", I.")) + QStringLiteral(" FROM Import.")
                            + cDestino + QStringLiteral(" AS I");
    // A row of the file equal in every column to the company's: NULL equal
    // to NULL.
    QStringList aTodoIgual;
    for (const QString& c : std::as_const(aCols))
        aTodoIgual << QStringLiteral("C.") + c + QStringLiteral(" IS I.") + c;
    ToLog(QStringLiteral("Fusionando tabla ") + cTabla + QStringLiteral(" ..."));
    // Inside the merge's one transaction (fusiona): a failure here leaves
    // the books as they were, the tables merged before it included.
    try {
        paso(QStringLiteral("fusion:") + cTabla);
        if (aClave.isEmpty()) {
            // Without a key the rows are taken by what they belong to (the
            // tags of an entry, the fields of a model, a layout whole) and
            // a log by its rows: the file's replace what the company holds
            // of the same, so the same file brought twice, or layouts the
            // company already has, never leave them twice.
            const TGrupoSinClave g = grupoSinClave(cTabla);
            QStringList aMismo;
            if (g.lFilaEntera)
                aMismo = aTodoIgual;
            for (const QString& c : g.aColumnas)
                aMismo << QStringLiteral("C.") + quoteIdent(c) + QStringLiteral(" IS I.") + quoteIdent(c);
            const QString cMismo = aMismo.isEmpty() ? QStringLiteral("1") : aMismo.join(QStringLiteral(" AND "));
            const QString cYaEsta = QStringLiteral("EXISTS (SELECT 1 FROM main.") + cDestino + QStringLiteral(" AS C WHERE ") + cMismo
                                    + QLatin1Char(')');
            if (nOpcion == OpCancelar && m_oEmp.scalar(QStringLiteral("SELECT 1 FROM Import.") + cDestino + QStringLiteral(" AS I WHERE ")
                                                       + cYaEsta + QStringLiteral(" LIMIT 1"))
                                             .isValid())
                throw vsql::SqlError(QStringLiteral("La tabla %1 ya tiene %2").arg(cTabla, g.cQue));
            if (nOpcion == OpActualizar && !g.lFilaEntera) {
                m_oEmp.run(QStringLiteral("DELETE FROM main.") + cDestino + QStringLiteral(" WHERE rowid IN (SELECT C.rowid FROM main.")
                           + cDestino + QStringLiteral(" AS C WHERE EXISTS (SELECT 1 FROM Import.") + cDestino
                           + QStringLiteral(" AS I WHERE ") + cMismo + QStringLiteral("))"));
                m_oEmp.run(cInsert);
            } else {
                m_oEmp.run(cInsert + QStringLiteral(" WHERE NOT ") + cYaEsta);
            }
        } else if (nOpcion == OpActualizar) {
            // The text format writes a placeholder for long texts: it must
            // not replace the text the company keeps.
            QStringList aIgualU;
            for (const QString& k : std::as_const(aClave))
                aIgualU << QStringLiteral("C.") + k + QStringLiteral(" = Import.") + cDestino + QLatin1Char('.') + k;
            const QString cCoincideU = aIgualU.join(QStringLiteral(" AND "));
            for (int i = 0; i < aCols.size(); ++i) {
                if (!aMemo[i])
                    continue;
                m_oEmp.run(QStringLiteral("UPDATE Import.%1 SET %2 = (SELECT C.%2 FROM main.%1 AS C WHERE %3) "
                                          "WHERE %2 = ? AND EXISTS (SELECT 1 FROM main.%1 AS C WHERE %3)")
                               .arg(cDestino, aCols[i], cCoincideU),
                           {TextoNoTraspasado()});
            }
            // Deleting fires the delete triggers, which take the old line
            // out of Saldos before the new one goes in. A row the file
            // brings as the company holds it is left alone: written again
            // it would be logged as deleted, and the same file brought
            // twice would leave the books other than once.
            m_oEmp.run(QStringLiteral("DELETE FROM main.") + cDestino + QStringLiteral(" WHERE rowid IN (SELECT C.rowid FROM main.")
                       + cDestino + QStringLiteral(" AS C JOIN Import.") + cDestino + QStringLiteral(" AS I ON ") + cCoincide
                       + QStringLiteral(" WHERE NOT (") + aTodoIgual.join(QStringLiteral(" AND ")) + QStringLiteral("))"));
            m_oEmp.run(cInsert + QStringLiteral(" WHERE NOT ") + cExiste);
        } else if (nOpcion == OpDescartar) {
            m_oEmp.run(cInsert + QStringLiteral(" WHERE NOT ") + cExiste);
        } else {
            if (m_oEmp.scalar(QStringLiteral("SELECT 1 FROM Import.") + cDestino + QStringLiteral(" AS I WHERE ") + cExiste
                              + QStringLiteral(" LIMIT 1"))
                    .isValid())
                throw vsql::SqlError(QStringLiteral("La tabla %1 ya tiene registros con la misma clave").arg(cTabla));
            m_oEmp.run(cInsert);
        }
        return true;
    } catch (const vsql::SqlError& e) {
        ToLog(QStringLiteral("Error fusionando tabla ") + cTabla + QStringLiteral(" ..."));
        ToLog(e.message());
        return false;
    }
}

bool TImpExp::fusiona(const QStringList& aTablas, TOpcion nOpcion)
{
    // Every table and the counters in one batch: a failure, a refusal or a
    // crash half-way leave the books as they were, never half old and half
    // new, and never a counter behind the entries brought. The batch also
    // brings Saldos back to the sums of the lines of every year touched.
    bool lAsientos = false;
    qint64 nLineas = 0;
    for (const QString& cTabla : aTablas) {
        if (cTabla.compare(QLatin1String("Apuntes"), Qt::CaseInsensitive) == 0
            || cTabla.compare(QLatin1String("Facturas"), Qt::CaseInsensitive) == 0)
            lAsientos = true;
        if (cTabla.compare(QLatin1String("Apuntes"), Qt::CaseInsensitive) == 0) {
            try {
                nLineas = m_oEmp.scalar(QStringLiteral("SELECT count(*) FROM Import.Apuntes")).toLongLong();
            } catch (const vsql::SqlError&) {
                // Only the size of the batch's cache depends on it.
            }
        }
    }
    // With the connection's usual cache the pages of a big journal spill to
    // disk half-way.
    const QVariant uCache = m_oEmp.scalar(QStringLiteral("PRAGMA cache_size"));
    m_oEmp.tryRun(QStringLiteral("PRAGMA cache_size = ") + QString::number(kCacheGrande));
    bool lOk = true;
    {
        TGrabacionMasiva oLote(m_oEmp, nLineas);
        if (!oLote.lActiva) {
            ToLog(oLote.cError);
            lOk = false;
        }
        for (const QString& cTabla : aTablas) {
            if (!lOk)
                break;
            lOk = TablaImp(cTabla, nOpcion);
        }
        try {
            if (lOk && lAsientos)
                moverContadores();
            if (lOk)
                paso(QStringLiteral("confirmacion"));
        } catch (const vsql::SqlError& e) {
            ToLog(e.message());
            lOk = false;
        }
        if (lOk && !oLote.Confirma()) {
            ToLog(QStringLiteral("No se pudo completar la importación: ") + oLote.cError);
            lOk = false;
        }
        if (lOk)
            paso(QStringLiteral("confirmado"));
        if (!lOk)
            ToLog(QStringLiteral("No se ha importado nada: la empresa queda como estaba."));
    }
    if (uCache.isValid())
        m_oEmp.tryRun(QStringLiteral("PRAGMA cache_size = ") + QString::number(uCache.toLongLong()));
    if (lOk && lAsientos && m_oConfig) {
        const QVariantList r = m_oEmp.queryRow(QStringLiteral("SELECT AsientoID, AsientoIDNeg FROM Config LIMIT 1"));
        if (r.size() == 2) {
            m_oConfig->setCachedValue(QStringLiteral("AsientoID"), r[0]);
            m_oConfig->setCachedValue(QStringLiteral("AsientoIDNeg"), r[1]);
        }
    }
    return lOk;
}

void TImpExp::moverContadores()
{
    // The counters are not imported: the next entry must not take a number
    // the merge brought. Inside the merge's transaction, so the counter is
    // never behind the entries the books hold.
    paso(QStringLiteral("contadores"));
    m_oEmp.run(QStringLiteral(
        "UPDATE Config SET "
        "AsientoID = max(ifnull(AsientoID, 0), (SELECT ifnull(max(Asiento), 0) FROM Apuntes), (SELECT ifnull(max(Asiento), 0) FROM Facturas)), "
        "AsientoIDNeg = min(ifnull(AsientoIDNeg, 0), (SELECT ifnull(min(Asiento), 0) FROM Apuntes), (SELECT ifnull(min(Asiento), 0) FROM Facturas))"));
}

void TImpExp::paso(const QString& cPaso)
{
    if (bPaso)
        bPaso(cPaso);
}

bool TImpExp::Import(const QStringList& aTablas, TFormato nFormato, TOpcion nOpcion, const QString& cFichero)
{
    if (aTablas.isEmpty()) {
        VLMMSGINFO(QStringLiteral("No hay ninguna tabla seleccionada"));
        return false;
    }
    // Only a regular file: a named pipe would hold the import in open().
    QString cNoNormal;
    if (cFichero.trimmed().isEmpty() || !QFileInfo::exists(cFichero)) {
        VLMMSGINFO(QStringLiteral("No se encontró el fichero de importación"));
        return false;
    }
    if (!ficheros::EsFicheroNormal(cFichero, &cNoNormal)) {
        VLMMSGINFO(cNoNormal);
        return false;
    }
    if (!abreTemporal(aTablas))
        return false;
    lWorking = true;
    lCancel = false;
    ToLog(QStringLiteral("FASE 1/3: Lectura de archivo de importación"));
    bool lOk = nFormato == FormatoXML ? ImportXML(cFichero, aTablas) : ImportTXT(cFichero, aTablas);
    if (lOk) {
        ToLog(QStringLiteral("FASE 2/3: Control de integridad"));
        for (const QString& cTabla : aTablas)
            lOk = CheckTablaImp(cTabla) && lOk;
    }
    cierraTemporal();
    if (lOk) {
        ToLog(QStringLiteral("FASE 3/3: Fusión de archivo de importación"));
        try {
            AdjuntaCifrada(m_oEmp, m_cPathTmp, QStringLiteral("Import"), m_cClave);
        } catch (const vsql::SqlError& e) {
            ToLog(e.message());
            lOk = false;
        }
        if (lOk)
            lOk = fusiona(aTablas, nOpcion);
        m_oEmp.tryRun(QStringLiteral("DETACH DATABASE Import"));
    }
    ToLog(lOk ? QStringLiteral("Proceso terminado con éxito") : QStringLiteral("Proceso terminado con errores"));
    m_oDirTmp.reset();
    m_cPathTmp.clear();
    lWorking = false;
    lExito = lOk;
    return true;
}

// ------------------------------------------------------------ layout
QString TImpExp::CondicionLegible(const QString& cCondicion)
{
    QString c = cCondicion;
    c.replace(QStringLiteral("!Empty("), QStringLiteral("NoVacio("), Qt::CaseInsensitive);
    c.replace(QStringLiteral("$"), QStringLiteral("Incluido en "));
    c.replace(QStringLiteral(".and. "), QStringLiteral(" y "), Qt::CaseInsensitive);
    c.replace(QStringLiteral(".or. "), QStringLiteral(" o "), Qt::CaseInsensitive);
    return c.simplified();
}

QList<TImpExp::TDisenoCampo> TImpExp::Diseno(const QString& cTabla)
{
    QList<TDisenoCampo> a;
    QHash<QString, QPair<QString, QString>> hReglas;
    if (m_oMaster && m_oMaster->IsConnected()) {
        try {
            vsql::Statement q = m_oMaster->prepare(
                QStringLiteral("SELECT Campo, ValidarCampo, ClaveForanea FROM Integridad WHERE Tabla = ? COLLATE NOCASE"));
            q.bind(1, cTabla);
            while (q.next())
                hReglas.insert(q.value(0).toString().trimmed().toUpper(),
                               {CondicionLegible(q.value(1).toString().trimmed()), q.value(2).toString().trimmed()});
        } catch (const vsql::SqlError&) {
        }
    }
    vsql::Statement q = m_oEmp.prepare(QStringLiteral("PRAGMA table_info(") + m_oEmp.CheckedTable(cTabla) + QLatin1Char(')'));
    int nOffset = kAnchoTabla + 1;
    while (q.next()) {
        const TCampoImp o = EstructuraCampos::Campo(cTabla, q.value(1).toString(), q.value(2).toString());
        TDisenoCampo d;
        d.cCampo = o.cNombre;
        d.cTipo = o.cTipo == QLatin1Char('M') ? QStringLiteral("B") : QString(o.cTipo);
        d.nLong = o.Ancho();
        d.nDec = o.nDec;
        d.nOffset = nOffset;
        nOffset += d.nLong;
        d.lNuleable = q.value(3).toInt() == 0 && q.value(5).toInt() == 0;
        d.lPrimaria = q.value(5).toInt() > 0;
        const auto r = hReglas.value(o.cNombre.toUpper());
        d.cIntegridad = r.first;
        d.cClaveForanea = r.second;
        a << d;
    }
    return a;
}
