#include "portfolio/TBancoExport.h"

#include "platform/fichero/Ficheros.h"
#include <QRegularExpression>
#include "services/Importes.h"
#include <QSaveFile>

namespace {

constexpr int kLargo = 600;

// Windows-1252 bytes of a character; what the code page lacks becomes "?".
char cp1252(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return char(u);
    static const char16_t aAltos[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                        0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    for (int i = 0; i < 32; ++i)
        if (aAltos[i] == u && u != 0)
            return char(0x80 + i);
    return '?';
}

} // namespace

QString CTOB(const QString& cTexto)
{
    static const QString cDe = QStringLiteral("ÁÉÍÓÚÑÇáéíóúñç");
    static const QString cA = QStringLiteral("AEIOUNCaeiounc");
    QString c;
    c.reserve(cTexto.size());
    for (const QChar ch : cTexto) {
        if (ch.unicode() == 0)
            break;
        const int n = cDe.indexOf(ch);
        c += n >= 0 ? cA.at(n) : ch;
    }
    return c;
}

// ---------------------------------------------------------------- fields

QByteArray TBancoExport::Texto(const QString& c, int nAncho)
{
    QByteArray a;
    a.reserve(nAncho);
    for (int i = 0; i < c.size() && a.size() < nAncho; ++i)
        a += cp1252(c.at(i));
    return a.leftJustified(nAncho, ' ', true);
}

QByteArray TBancoExport::Numero(qint64 n, int nAncho)
{
    return QByteArray::number(n).rightJustified(nAncho, '0', true);
}

QByteArray TBancoExport::Fecha(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")).toLatin1() : QByteArray(8, ' ');
}

QString TBancoExport::Cif(const QString& c)
{
    QString r = c.toUpper();
    r.remove(QLatin1Char(' '));
    return r;
}

// ---------------------------------------------------------------- item

void TBancoExportItem::Reset()
{
    cIban.clear(); cBanco.clear(); cOficina.clear(); cDC.clear(); cCuenta.clear(); cBic.clear();
    cNombre.clear(); cDomicilio.clear(); cPoblacion.clear(); cProvincia.clear(); cConcepto.clear();
    cCif.clear(); cPostal.clear(); cEfecto.clear();
    nImporte = 0;
}

bool TBancoExportItem::Export(const QByteArray& cRecord)
{
    return oParent && oParent->Export(cRecord);
}

void TBancoExportItem::AddImporte()
{
    if (oParent)
        oParent->AddImporte(nImporte);
}

QString TBancoExportItem::CuentaBancaria() const
{
    return (cIban + cBanco + cOficina + cDC + cCuenta).left(34);
}

QString TBancoExportItem::cPlaza() const
{
    return cPostal + (cPostal.isEmpty() ? QString() : QStringLiteral(" ")) + CTOB(cPoblacion);
}

bool TBancoExportItem::Norma34()
{
    if (!oParent)
        return false;
    QByteArray r;
    r.reserve(kLargo);
    r += "03SCT34145002";
    r += TBancoExport::Texto(oParent->cReferencia, 35);
    r += 'A';
    r += TBancoExport::Texto(CuentaBancaria(), 34);
    r += TBancoExport::Numero(Importes::Centimos(nImporte), 11);
    r += '3';
    r += TBancoExport::Texto(cBic, 11);
    r += TBancoExport::Texto(CTOB(cNombre), 70);
    r += TBancoExport::Texto(CTOB(cDomicilio), 50);
    r += TBancoExport::Texto(cPlaza(), 50);
    r += TBancoExport::Texto(CTOB(cProvincia), 40);
    r += TBancoExport::Texto(cPais(), 2);
    r += TBancoExport::Texto(CTOB(cConcepto), 140);
    r += QByteArray(kLargo - r.size(), ' ');
    AddImporte();
    return Export(r);
}

// ---------------------------------------------------------------- file

TBancoExport::TBancoExport()
{
    Reset();
}

TBancoExport::~TBancoExport()
{
    Reset();
}

void TBancoExport::Reset()
{
    m_hFile.reset();  // an unfinished file is discarded, never left half written
    for (const auto& o : std::as_const(aItems))
        o->End();
    aItems.clear();
    cCif.clear(); cNombre.clear(); cDomicilio.clear(); cPoblacion.clear(); cProvincia.clear();
    cPostal.clear(); cIban.clear(); cBanco.clear(); cOficina.clear(); cDC.clear(); cCuenta.clear();
    cReferencia.clear(); cError.clear(); cFile.clear();
    cSufijo = QStringLiteral("001");
    dFecGen = dFecEmi = QDate();
    nRecs = nOpers = 0;
    nTotal = 0;
    m_lFallo = false;
}

TBancoExportItem& TBancoExport::AddItem()
{
    aItems << std::make_shared<TBancoExportItem>(this);
    return *aItems.constLast();
}

void TBancoExport::AddImporte(double nImporte)
{
    ++nOpers;
    nTotal += Importes::Centimos(nImporte);
}

QString TBancoExport::CuentaBancaria() const
{
    return (cIban + cBanco + cOficina + cDC + cCuenta).left(34);
}

QString TBancoExport::cPlaza() const
{
    return cPostal + (cPostal.isEmpty() ? QString() : QStringLiteral(" ")) + CTOB(cPoblacion);
}

QByteArray TBancoExport::registro(const QByteArray& cTipo, const QByteArray& cOper) const
{
    return cTipo + cOper + "34145" + Texto(Cif(cCif), 9) + Texto(cSufijo, 3);
}

bool TBancoExport::Export(const QByteArray& cRecord)
{
    if (cFile.isEmpty()) {
        cError = QStringLiteral("No ha indicado el nombre del fichero de exportación");
        return false;
    }
    if (!m_hFile) {
        m_hFile = std::make_unique<ficheros::TSalidaSegura>(cFile);
        if (!m_hFile->open(QIODevice::WriteOnly)) {
            cError = QStringLiteral("Error de creación del fichero de exportación ") + cFile;
            m_hFile.reset();
            m_lFallo = true;
            return false;
        }
    }
    if (cRecord.isEmpty()) {
        // Closing: the complete file takes the target's place now, or not at all.
        const bool lOk = !m_lFallo && m_hFile->commit();
        if (!lOk && cError.isEmpty())
            cError = QStringLiteral("Error en grabación de datos en fichero de exportación");
        m_hFile.reset();
        nRecs = 0;
        return lOk;
    }
    const QByteArray r = cRecord + "\r\n";
    if (m_hFile->write(r) != r.size()) {
        cError = QStringLiteral("Error en grabación de datos en fichero de exportación");
        m_lFallo = true;
        return false;
    }
    ++nRecs;
    return true;
}

bool IbanValido(const QString& cTexto)
{
    QString c = cTexto.toUpper();
    c.remove(QLatin1Char(' '));
    static const QRegularExpression oForma(QStringLiteral("^[A-Z]{2}\\d{2}[A-Z0-9]{11,30}$"));
    if (!oForma.match(c).hasMatch())
        return false;
    // ISO 13616: the first four characters moved to the end, letters as
    // 10 to 35, and the whole number taken modulo 97 must leave 1.
    const QString cGirado = c.mid(4) + c.left(4);
    int nResto = 0;
    for (QChar ch : cGirado) {
        const int n = ch.isDigit() ? ch.unicode() - '0' : ch.unicode() - 'A' + 10;
        nResto = (n < 10 ? nResto * 10 + n : nResto * 100 + n) % 97;
    }
    return nResto == 1;
}

QStringList TBancoExport::Comprueba() const
{
    QStringList a;
    for (const auto& it : std::as_const(aItems)) {
        if (Importes::Centimos(it->nImporte) > 99999999999LL || Importes::Centimos(it->nImporte) <= 0)
            a << QStringLiteral("El importe de la transferencia ") + it->cEfecto
                     + QStringLiteral(" no cabe en el fichero (de 0,01 a 999.999.999,99): ") + Importes::Formato(it->nImporte);
        const QString cCuenta = it->cIban + it->cBanco + it->cOficina + it->cDC + it->cCuenta;
        if (it->cIban.trimmed().isEmpty() || cCuenta.trimmed().size() <= 4)
            a << QStringLiteral("El beneficiario de la transferencia ") + it->cEfecto
                     + QStringLiteral(" no tiene su cuenta IBAN completa");
        else if (!IbanValido(cCuenta))
            a << QStringLiteral("La cuenta IBAN del beneficiario de la transferencia ") + it->cEfecto
                     + QStringLiteral(" no es válida: ") + cCuenta.simplified();
    }
    return a;
}

bool TBancoExport::Norma34(const QString& cFichero, bool lDetalle)
{
    cError.clear();
    if (cSufijo.trimmed().isEmpty())
        cSufijo = QStringLiteral("001");
    // What the layout cannot carry is refused before anything is written.
    if (const QStringList a = Comprueba(); !a.isEmpty()) {
        cError = a.join(QStringLiteral("\r\n"));
        return false;
    }
    m_hFile.reset();
    m_lFallo = false;
    cFile = cFichero;
    nRecs = 0;
    nOpers = 0;
    nTotal = 0;

    QByteArray r = "01ORD34145001" + Texto(Cif(cCif), 9) + Texto(cSufijo, 3) + Fecha(dFecGen) + Fecha(dFecEmi) + 'A'
                   + Texto(CuentaBancaria(), 34) + (lDetalle ? '1' : '0') + Texto(CTOB(cNombre), 70)
                   + Texto(CTOB(cDomicilio), 50) + Texto(cPlaza(), 50) + Texto(CTOB(cProvincia), 40) + Texto(cPais(), 2);
    Export(r.leftJustified(kLargo, ' '));
    Export(registro("02", "SCT").leftJustified(kLargo, ' '));
    for (const auto& it : std::as_const(aItems))
        it->Norma34();
    Export(("04SCT" + Numero(nTotal, 17) + Numero(nOpers, 8) + Numero(nRecs, 10)).leftJustified(kLargo, ' '));
    for (const char* cOper : {"OTR", "CHQ"}) {
        Export(registro("02", cOper).leftJustified(kLargo, ' '));
        Export(("04" + QByteArray(cOper) + Numero(0, 17) + Numero(0, 8) + Numero(2, 10)).leftJustified(kLargo, ' '));
    }
    Export(("99ORD" + Numero(nTotal, 17) + Numero(nOpers, 8) + Numero(nRecs + 1, 10)).leftJustified(kLargo, ' '));
    return Export();
}
