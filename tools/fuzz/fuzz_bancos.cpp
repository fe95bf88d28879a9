// libFuzzer target of the statement readers: every input is read as a
// Norma 43 file and as a camt.053 file, and each movement of what either
// accepts is turned into its row, so a reader that accepts a file must also
// hand back every movement of it whole.
#include "banks/core/LectorBancos.h"
#include <cstdint>

namespace {

void recorre(const QList<TCuentaExtracto>& aCuentas)
{
    for (const TCuentaExtracto& c : aCuentas)
        for (const TMovBanco& m : c.aMov)
            (void)(m.SaldoDespues() + m.cConcepto1.size() + m.cConcepto2.size() + m.Referencia1().size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    const QByteArray d(reinterpret_cast<const char*>(pData), qsizetype(nSize));
    (void)bancos::EsXml(d);
    QList<TCuentaExtracto> a;
    QString cError;
    if (bancos::LeeNorma43(d, 2024, a, cError))
        recorre(a);
    if (bancos::LeeCamt053(d, a, cError))
        recorre(a);
    return 0;
}
