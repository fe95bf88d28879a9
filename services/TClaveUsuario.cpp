#include "services/TClaveUsuario.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace ClaveUsuario {

namespace {

const QString kPrefijo = QStringLiteral("pbkdf2_sha256");

QByteArray deriva(const QString& cPassword, const QByteArray& aSalt, int nRondas)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, cPassword.toUtf8(), aSalt, nRondas, 32);
}

// Compares without stopping at the first difference, so the time taken says
// nothing about how much of a guess was right.
bool iguales(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char n = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        n |= static_cast<unsigned char>(a[i] ^ b[i]);
    return n == 0;
}

} // namespace

bool EsAntigua(const QString& cGuardada)
{
    if (cGuardada.size() != 32)
        return false;
    for (QChar ch : cGuardada)
        if (!((ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) || (ch >= QLatin1Char('a') && ch <= QLatin1Char('f'))))
            return false;
    return true;
}

QString Cifra(const QString& cPassword)
{
    QByteArray aSalt(16, Qt::Uninitialized);
    QRandomGenerator::system()->generate(reinterpret_cast<quint32*>(aSalt.data()),
                                         reinterpret_cast<quint32*>(aSalt.data() + aSalt.size()));
    return kPrefijo + QLatin1Char('$') + QString::number(kRondas) + QLatin1Char('$')
        + QString::fromLatin1(aSalt.toBase64()) + QLatin1Char('$')
        + QString::fromLatin1(deriva(cPassword, aSalt, kRondas).toBase64());
}

bool Comprueba(const QString& cGuardada, const QString& cNombre, const QString& cPassword, bool* pAntigua)
{
    if (pAntigua)
        *pAntigua = false;
    if (EsAntigua(cGuardada)) {
        if (pAntigua)
            *pAntigua = true;
        const QByteArray aMd5 =
            QCryptographicHash::hash((cNombre + QLatin1Char(';') + cPassword).toUtf8(), QCryptographicHash::Md5).toHex();
        return iguales(aMd5, cGuardada.toLatin1());
    }
    const QStringList a = cGuardada.split(QLatin1Char('$'));
    if (a.size() != 4 || a[0] != kPrefijo)
        return false;
    bool lOk = false;
    const int nRondas = a[1].toInt(&lOk);
    if (!lOk || nRondas < 1 || nRondas > 10000000)
        return false;
    const QByteArray aSalt = QByteArray::fromBase64(a[2].toLatin1());
    const QByteArray aDigest = QByteArray::fromBase64(a[3].toLatin1());
    if (aSalt.isEmpty() || aDigest.size() != 32)
        return false;
    return iguales(deriva(cPassword, aSalt, nRondas), aDigest);
}

} // namespace ClaveUsuario
