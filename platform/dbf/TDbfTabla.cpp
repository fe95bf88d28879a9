#include "platform/dbf/TDbfTabla.h"
#include "platform/sql/Redondeo.h"
#include <QFileInfo>
#include <QDir>
#include <cmath>
#include <cstring>
#include <sys/file.h>

namespace {

// The upper halves of the two code pages (0x80..0xFF). Windows-1252's five
// unassigned bytes map to the C1 controls, as Windows itself does.
const char16_t kCp850[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC,
    0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00F8,
    0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x00AE,
    0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C,
    0x00E3, 0x00C3, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB,
    0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, 0x00D3, 0x00DF,
    0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, 0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2,
    0x25A0, 0x00A0};
const char16_t kCp1252[128] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D,
    0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A,
    0x0153, 0x009D, 0x017E, 0x0178, 0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7, 0x00A8, 0x00A9,
    0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF, 0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF, 0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5,
    0x00C6, 0x00C7, 0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF, 0x00D0, 0x00D1, 0x00D2, 0x00D3,
    0x00D4, 0x00D5, 0x00D6, 0x00D7, 0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF, 0x00E0, 0x00E1,
    0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7, 0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7, 0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD,
    0x00FE, 0x00FF};

const char16_t* tabla(TDbfTabla::Codificacion e)
{
    return e == TDbfTabla::Codificacion::Cp850 ? kCp850 : kCp1252;
}

quint32 le32(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return quint32(u[0]) | (quint32(u[1]) << 8) | (quint32(u[2]) << 16) | (quint32(u[3]) << 24);
}
quint16 le16(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return quint16(u[0] | (u[1] << 8));
}
quint32 be32(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return (quint32(u[0]) << 24) | (quint32(u[1]) << 16) | (quint32(u[2]) << 8) | quint32(u[3]);
}

QByteArray recorta(QByteArray a)
{
    int n = a.size();
    while (n > 0 && (a[n - 1] == ' ' || a[n - 1] == '\0'))
        --n;
    int i = 0;
    while (i < n && (a[i] == ' ' || a[i] == '\0'))
        ++i;
    return a.mid(i, n - i);
}

// A stored number no book can hold (beyond a thousand billion, or not
// finite) is no amount: it would not fit in whole cents.
constexpr double kMaximo = 1e15;

qint64 centimosSeguros(double n, bool* pOk)
{
    if (!(std::fabs(n) < kMaximo)) {
        if (pOk)
            *pOk = false;
        return 0;
    }
    return vsql::Centimos(n);
}

// The decimal text of an N or F field in whole cents; beyond two decimals
// the shared rounding decides.
qint64 centimosDeTexto(const QByteArray& aTexto, bool* pOk)
{
    const QByteArray t = recorta(aTexto);
    if (pOk)
        *pOk = true;
    if (t.isEmpty())
        return 0;
    int i = 0;
    bool lNeg = false;
    if (t[0] == '-' || t[0] == '+') {
        lNeg = t[0] == '-';
        ++i;
    }
    qint64 nEntero = 0;
    int nDigitos = 0, nDec = 0;
    qint64 nFrac = 0;
    bool lPunto = false, lValido = i < t.size();
    for (; i < t.size() && lValido; ++i) {
        const char c = t[i];
        if (c == '.' && !lPunto) {
            lPunto = true;
        } else if (c >= '0' && c <= '9') {
            if (!lPunto) {
                if (++nDigitos > 16)
                    lValido = false;
                nEntero = nEntero * 10 + (c - '0');
            } else if (nDec < 2) {
                nFrac = nFrac * 10 + (c - '0');
                ++nDec;
            } else {
                ++nDec;
            }
        } else {
            lValido = false;
        }
    }
    if (!lValido) {
        if (pOk)
            *pOk = false;
        return 0;
    }
    if (nDec > 2) {
        bool lOk = false;
        const double n = t.toDouble(&lOk);
        if (!lOk) {
            if (pOk)
                *pOk = false;
            return 0;
        }
        return centimosSeguros(n, pOk);
    }
    while (nDec < 2) {
        nFrac *= 10;
        ++nDec;
    }
    const qint64 n = nEntero * 100 + nFrac;
    return lNeg ? -n : n;
}

bool longitudValida(char cTipo, int nLong, quint8 nVersion)
{
    switch (cTipo) {
    case 'C': return nLong >= 1 && nLong <= 255;
    case 'N':
    case 'F': return nLong >= 1 && nLong <= 32;
    case 'D': return nLong == 8;
    case 'L': return nLong == 1;
    case 'I': return nLong == 4;
    case 'Y':
    case 'T': return nLong == 8;
    case 'B': return nLong == 8 || nLong == 10;
    case 'M':
    case 'G':
    case 'P': return nLong == 4 || nLong == 10;
    case '0': return nLong >= 1 && nLong <= 255;
    default: return false;
    }
}

} // namespace

TDbfTabla::TDbfTabla() = default;

TDbfTabla::~TDbfTabla()
{
    Cierra();
}

void TDbfTabla::Cierra()
{
    if (m_nFd >= 0)
        ::flock(m_nFd, LOCK_UN);
    m_nFd = -1;
    if (m_oFile.isOpen())
        m_oFile.close();
    m_lAbierta = false;
    m_lEscritura = false;
    m_aDatos.clear();
    m_aMemo.clear();
    m_eMemo = Memo::Ninguno;
    m_aCampos.clear();
    m_hCampos.clear();
    m_nRegistros = 0;
}

bool TDbfTabla::Abre(const QString& cPath, bool lEscritura)
{
    Cierra();
    cError.clear();
    m_cPath = cPath;
    // Opening a pipe or a device would wait for ever, or never end reading.
    if (QFileInfo::exists(cPath) && !QFileInfo(cPath).isFile()) {
        cError = QStringLiteral("No se pudo abrir el fichero ") + cPath + QStringLiteral(": no es un fichero de datos");
        return false;
    }
    m_oFile.setFileName(cPath);
    if (!m_oFile.open(lEscritura ? QIODevice::ReadWrite : QIODevice::ReadOnly)) {
        cError = QStringLiteral("No se pudo abrir el fichero ") + cPath + QStringLiteral(": ") + m_oFile.errorString();
        return false;
    }
    m_nFd = m_oFile.handle();
    if (::flock(m_nFd, (lEscritura ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        m_nFd = -1;
        m_oFile.close();
        cError = QStringLiteral("El fichero ") + cPath +
                 QStringLiteral(" está siendo utilizado por otro programa. Ciérrelo y vuelva a intentarlo.");
        return false;
    }
    m_aDatos = m_oFile.readAll();
    m_lEscritura = lEscritura;
    if (!leeCabecera() || !abreMemo()) {
        const QString cMotivo = cError;
        Cierra();
        cError = cMotivo;
        return false;
    }
    m_lAbierta = true;
    return true;
}

bool TDbfTabla::leeCabecera()
{
    const QString cInvalido = QStringLiteral("El fichero ") + m_cPath + QStringLiteral(" no es una tabla dBase válida: ");
    const qint64 nTam = m_aDatos.size();
    if (nTam < 32 + 32 + 1) {
        cError = cInvalido + QStringLiteral("cabecera incompleta.");
        return false;
    }
    const char* d = m_aDatos.constData();
    m_nVersion = quint8(d[0]);
    const qint64 nCuenta = le32(d + 4);
    m_nCabecera = le16(d + 8);
    m_nLongReg = le16(d + 10);
    if (m_nCabecera < 32 + 32 + 1 || m_nCabecera > nTam) {
        cError = cInvalido + QStringLiteral("longitud de cabecera incorrecta.");
        return false;
    }
    int nDesplaza = 1;
    for (int nPos = 32; nPos + 32 <= m_nCabecera && d[nPos] != '\x0D'; nPos += 32) {
        TCampo oCampo;
        const char* f = d + nPos;
        int nLong = 0;
        while (nLong < 11 && f[nLong] != '\0')
            ++nLong;
        oCampo.cNombre = QString::fromLatin1(f, nLong).trimmed().toUpper();
        oCampo.cTipo = char(QChar::fromLatin1(f[11]).toUpper().toLatin1());
        oCampo.nLongitud = quint8(f[16]);
        oCampo.nDecimales = quint8(f[17]);
        oCampo.nDesplaza = nDesplaza;
        if (oCampo.cNombre.isEmpty() || !longitudValida(oCampo.cTipo, oCampo.nLongitud, m_nVersion)) {
            cError = cInvalido + QStringLiteral("campo ") + QString::number(m_aCampos.size() + 1) +
                     QStringLiteral(" con tipo o longitud desconocidos.");
            return false;
        }
        nDesplaza += oCampo.nLongitud;
        m_hCampos.insert(oCampo.cNombre, int(m_aCampos.size()));
        m_aCampos.append(oCampo);
    }
    if (m_aCampos.isEmpty() || 32 + 32 * qint64(m_aCampos.size()) + 1 > m_nCabecera) {
        cError = cInvalido + QStringLiteral("sin campos.");
        return false;
    }
    // The field list ends with its mark; without it the list ran into the
    // records (or the header is not one), and every value read would be
    // taken from the wrong place.
    if (d[32 + 32 * m_aCampos.size()] != '\x0D') {
        cError = cInvalido + QStringLiteral("la lista de campos de la cabecera no termina con su marca de fin (0x0D).");
        return false;
    }
    if (nDesplaza != m_nLongReg) {
        cError = cInvalido + QStringLiteral("la longitud de registro no coincide con sus campos.");
        return false;
    }
    const qint64 nCaben = (nTam - m_nCabecera) / m_nLongReg;
    // A table cut short (a copy that stopped, a disk that filled) would be
    // read as whole with the records it lost: its books would come in
    // with entries missing and nobody told.
    if (nCuenta > nCaben) {
        cError = QStringLiteral("El fichero %1 está incompleto: su cabecera declara %2 registros y sólo contiene %3.")
                     .arg(QFileInfo(m_cPath).fileName())
                     .arg(nCuenta)
                     .arg(nCaben);
        return false;
    }
    m_nRegistros = int(nCuenta);
    return true;
}

bool TDbfTabla::abreMemo()
{
    bool lConMemo = false;
    for (const TCampo& o : m_aCampos)
        lConMemo = lConMemo || o.cTipo == 'M' || o.cTipo == 'G' || o.cTipo == 'P' ||
                   (o.cTipo == 'B' && o.nLongitud == 10);
    if (!lConMemo)
        return true;
    // The memo file sits beside the table, with any case of its extension.
    const QFileInfo oInfo(m_cPath);
    const QDir oDir = oInfo.absoluteDir();
    QString cFpt, cDbt;
    for (const QString& c : oDir.entryList(QDir::Files)) {
        const QFileInfo oOtro(c);
        if (oOtro.completeBaseName().compare(oInfo.completeBaseName(), Qt::CaseInsensitive) != 0)
            continue;
        if (oOtro.suffix().compare(QStringLiteral("fpt"), Qt::CaseInsensitive) == 0)
            cFpt = oDir.filePath(c);
        else if (oOtro.suffix().compare(QStringLiteral("dbt"), Qt::CaseInsensitive) == 0)
            cDbt = oDir.filePath(c);
    }
    // Without its memo file the table still reads; its memos are empty.
    const QString cMemo = !cFpt.isEmpty() ? cFpt : cDbt;
    if (cMemo.isEmpty())
        return true;
    QFile oMemo(cMemo);
    if (!oMemo.open(QIODevice::ReadOnly)) {
        cError = QStringLiteral("No se pudo abrir el fichero ") + cMemo + QStringLiteral(": ") + oMemo.errorString();
        return false;
    }
    m_aMemo = oMemo.readAll();
    if (m_aMemo.size() < 512 && cMemo == cDbt) {
        m_aMemo.clear();
        return true;
    }
    if (cMemo == cFpt) {
        m_eMemo = Memo::Fpt;
        m_nBloqueMemo = m_aMemo.size() >= 8 ? ((quint8(m_aMemo[6]) << 8) | quint8(m_aMemo[7])) : 0;
        if (m_nBloqueMemo == 0)
            m_nBloqueMemo = 64;
    } else if (m_nVersion == 0x8B || m_nVersion == 0x8E) {
        m_eMemo = Memo::Dbt4;
        m_nBloqueMemo = le16(m_aMemo.constData() + 20);
        if (m_nBloqueMemo == 0)
            m_nBloqueMemo = 512;
    } else {
        m_eMemo = Memo::Dbt3;
        m_nBloqueMemo = 512;
    }
    return true;
}

int TDbfTabla::IndiceCampo(const QString& cNombre) const
{
    return m_hCampos.value(cNombre.toUpper(), -1);
}

const char* TDbfTabla::registro(int nRec) const
{
    if (!m_lAbierta || nRec < 0 || nRec >= m_nRegistros)
        return nullptr;
    return m_aDatos.constData() + m_nCabecera + qint64(nRec) * m_nLongReg;
}

bool TDbfTabla::Borrado(int nRec) const
{
    const char* r = registro(nRec);
    return r && r[0] == '*';
}

QByteArray TDbfTabla::Bruto(int nRec, int nCampo) const
{
    const char* r = registro(nRec);
    if (!r || nCampo < 0 || nCampo >= m_aCampos.size())
        return QByteArray();
    const TCampo& o = m_aCampos[nCampo];
    return QByteArray(r + o.nDesplaza, o.nLongitud);
}

QString TDbfTabla::Decodifica(const QByteArray& aBytes, Codificacion e)
{
    const char16_t* t = tabla(e);
    QString c;
    c.reserve(aBytes.size());
    for (const char ch : aBytes) {
        const auto u = static_cast<unsigned char>(ch);
        c.append(u < 0x80 ? QChar(u) : QChar(t[u - 0x80]));
    }
    return c;
}

QByteArray TDbfTabla::Codifica(const QString& cTexto, Codificacion e)
{
    const char16_t* t = tabla(e);
    QByteArray a;
    a.reserve(cTexto.size());
    for (const QChar ch : cTexto) {
        const char16_t u = ch.unicode();
        if (u < 0x80) {
            a.append(char(u));
            continue;
        }
        char cOut = '?';
        for (int i = 0; i < 128; ++i)
            if (t[i] == u) {
                cOut = char(0x80 + i);
                break;
            }
        a.append(cOut);
    }
    return a;
}

QString TDbfTabla::Texto(int nRec, int nCampo) const
{
    if (nCampo < 0 || nCampo >= m_aCampos.size())
        return QString();
    const char cTipo = m_aCampos[nCampo].cTipo;
    if (cTipo == 'M')
        return Decodifica(MemoBruto(nRec, nCampo), m_eCodif);
    QByteArray a = Bruto(nRec, nCampo);
    if (cTipo != 'C')
        return QString::fromLatin1(recorta(a));
    int n = a.size();
    while (n > 0 && (a[n - 1] == ' ' || a[n - 1] == '\0'))
        --n;
    a.truncate(n);
    return Decodifica(a, m_eCodif);
}

qint64 TDbfTabla::Centimos(int nRec, int nCampo, bool* pOk) const
{
    if (pOk)
        *pOk = true;
    const QByteArray a = Bruto(nRec, nCampo);
    if (a.isEmpty()) {
        if (pOk)
            *pOk = false;
        return 0;
    }
    const TCampo& o = m_aCampos[nCampo];
    switch (o.cTipo) {
    case 'N':
    case 'F': return centimosDeTexto(a, pOk);
    case 'I': return qint64(qint32(le32(a.constData()))) * 100;
    case 'Y': {
        const qint64 n = qint64(le32(a.constData())) | (qint64(le32(a.constData() + 4)) << 32);
        return centimosSeguros(double(n) / 10000.0, pOk);
    }
    case 'B':
        if (o.nLongitud == 8) {
            double d = 0;
            std::memcpy(&d, a.constData(), 8);
            return centimosSeguros(d, pOk);
        }
        [[fallthrough]];
    default:
        if (pOk)
            *pOk = false;
        return 0;
    }
}

double TDbfTabla::Numero(int nRec, int nCampo, bool* pOk) const
{
    const QByteArray a = Bruto(nRec, nCampo);
    if (pOk)
        *pOk = !a.isEmpty();
    if (a.isEmpty())
        return 0;
    const TCampo& o = m_aCampos[nCampo];
    switch (o.cTipo) {
    case 'N':
    case 'F': {
        const QByteArray t = recorta(a);
        if (t.isEmpty())
            return 0;
        bool lOk = false;
        const double n = t.toDouble(&lOk);
        if (pOk)
            *pOk = lOk;
        return lOk ? n : 0;
    }
    case 'I': return double(qint32(le32(a.constData())));
    case 'Y': return double(qint64(le32(a.constData())) | (qint64(le32(a.constData() + 4)) << 32)) / 10000.0;
    case 'B':
        if (o.nLongitud == 8) {
            double d = 0;
            std::memcpy(&d, a.constData(), 8);
            return d;
        }
        [[fallthrough]];
    default:
        if (pOk)
            *pOk = false;
        return 0;
    }
}

QDate TDbfTabla::Fecha(int nRec, int nCampo) const
{
    if (nCampo < 0 || nCampo >= m_aCampos.size())
        return QDate();
    if (m_aCampos[nCampo].cTipo == 'T')
        return FechaHora(nRec, nCampo).date();
    const QByteArray a = recorta(Bruto(nRec, nCampo));
    if (a.size() != 8)
        return QDate();
    return QDate::fromString(QString::fromLatin1(a), QStringLiteral("yyyyMMdd"));
}

QDateTime TDbfTabla::FechaHora(int nRec, int nCampo) const
{
    const QByteArray a = Bruto(nRec, nCampo);
    if (a.size() != 8 || m_aCampos[nCampo].cTipo != 'T')
        return QDateTime();
    const qint32 nDia = qint32(le32(a.constData()));
    const quint32 nMs = le32(a.constData() + 4);
    if (nDia <= 0 || nMs >= 86400000u)
        return QDateTime();
    return QDateTime(QDate::fromJulianDay(nDia), QTime::fromMSecsSinceStartOfDay(int(nMs)));
}

bool TDbfTabla::Logico(int nRec, int nCampo) const
{
    const QByteArray a = Bruto(nRec, nCampo);
    return !a.isEmpty() && (a[0] == 'T' || a[0] == 't' || a[0] == 'Y' || a[0] == 'y');
}

QByteArray TDbfTabla::memoBloque(qint64 nBloque) const
{
    if (nBloque <= 0 || m_aMemo.isEmpty())
        return QByteArray();
    const qint64 nInicio = nBloque * m_nBloqueMemo;
    const qint64 nTam = m_aMemo.size();
    if (nInicio >= nTam)
        return QByteArray();
    const char* p = m_aMemo.constData() + nInicio;
    const qint64 nResto = nTam - nInicio;
    if (m_eMemo == Memo::Fpt) {
        if (nResto < 8)
            return QByteArray();
        const qint64 nLong = be32(p + 4);
        return nLong <= nResto - 8 ? QByteArray(p + 8, int(nLong)) : QByteArray();
    }
    if (m_eMemo == Memo::Dbt4 && nResto >= 8 && quint8(p[0]) == 0xFF && quint8(p[1]) == 0xFF) {
        const qint64 nLong = le32(p + 4);
        return nLong >= 8 && nLong - 8 <= nResto - 8 ? QByteArray(p + 8, int(nLong - 8)) : QByteArray();
    }
    // dBase III: the text runs to the first end-of-file mark.
    const void* pFin = std::memchr(p, 0x1A, size_t(nResto));
    return QByteArray(p, pFin ? int(static_cast<const char*>(pFin) - p) : int(nResto));
}

QByteArray TDbfTabla::MemoBruto(int nRec, int nCampo) const
{
    const QByteArray a = Bruto(nRec, nCampo);
    if (a.isEmpty())
        return QByteArray();
    qint64 nBloque = 0;
    if (a.size() == 4) {
        nBloque = le32(a.constData());
    } else {
        const QByteArray t = recorta(a);
        bool lOk = false;
        nBloque = t.isEmpty() ? 0 : t.toLongLong(&lOk);
        if (!lOk)
            return QByteArray();
    }
    return memoBloque(nBloque);
}

QVariant TDbfTabla::Valor(int nRec, int nCampo) const
{
    if (nCampo < 0 || nCampo >= m_aCampos.size() || !registro(nRec))
        return QVariant();
    switch (m_aCampos[nCampo].cTipo) {
    case 'C':
    case 'M': return Texto(nRec, nCampo);
    case 'N':
    case 'F':
    case 'I':
    case 'Y': return Numero(nRec, nCampo);
    case 'B': return m_aCampos[nCampo].nLongitud == 8 ? QVariant(Numero(nRec, nCampo)) : QVariant(MemoBruto(nRec, nCampo));
    case 'D': return Fecha(nRec, nCampo);
    case 'T': return FechaHora(nRec, nCampo);
    case 'L': return Logico(nRec, nCampo);
    default: return Bruto(nRec, nCampo);
    }
}

bool TDbfTabla::EscribeNumero(int nRec, int nCampo, double nValor)
{
    cError.clear();
    if (!m_lEscritura || !registro(nRec) || nCampo < 0 || nCampo >= m_aCampos.size()) {
        cError = QStringLiteral("No se puede escribir en el fichero ") + m_cPath;
        return false;
    }
    const TCampo& o = m_aCampos[nCampo];
    if (o.cTipo != 'N' && o.cTipo != 'F') {
        cError = QStringLiteral("El campo ") + o.cNombre + QStringLiteral(" no es numérico");
        return false;
    }
    if (!(std::fabs(nValor) < kMaximo)) {
        cError = QStringLiteral("El valor no cabe en el campo ") + o.cNombre;
        return false;
    }
    const QByteArray t = QString::number(vsql::Redondea(nValor, o.nDecimales), 'f', o.nDecimales).toLatin1();
    if (t.size() > o.nLongitud) {
        cError = QStringLiteral("El valor ") + QString::fromLatin1(t) + QStringLiteral(" no cabe en el campo ") + o.cNombre;
        return false;
    }
    const QByteArray aCampo = QByteArray(o.nLongitud - t.size(), ' ') + t;
    const qint64 nPos = m_nCabecera + qint64(nRec) * m_nLongReg + o.nDesplaza;
    if (!m_oFile.seek(nPos) || m_oFile.write(aCampo) != aCampo.size() || !m_oFile.flush()) {
        cError = QStringLiteral("No se pudo escribir en el fichero ") + m_cPath + QStringLiteral(": ") +
                 m_oFile.errorString();
        return false;
    }
    std::memcpy(m_aDatos.data() + nPos, aCampo.constData(), size_t(aCampo.size()));
    return true;
}
