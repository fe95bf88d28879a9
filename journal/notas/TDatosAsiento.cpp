#include "journal/notas/TDatosAsiento.h"

#include "journal/TAsientoContable.h"
#include "platform/sql/SqlDatabase.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"

TDatosAsiento::TGrabaEtiquetas TDatosAsiento::bEtiquetasFactura;

bool TDatosAsiento::Carga(qint64 nNumero, bool lEsFactura)
{
    if (!OSRV)
        return false;
    nAsiento = nNumero;
    lFactura = lEsFactura;
    const TCiHash h = OSRV->RecuperaNota(nNumero);
    cNota = h.value(QStringLiteral("Nota")).toString();
    for (int i = 0; i < 3; ++i)
        aUrl[i] = h.value(QStringLiteral("Url%1").arg(i + 1)).toString();
    // The entry's tags are kept by entry number for plain entries and
    // invoices alike; only writing them differs. An invoice's entry is not
    // loaded as a plain entry (that refuses it), its tags are read as kept.
    if (lEsFactura) {
        aEtiquet.clear();
        try {
            for (const QVariantList& e : OSRV->GetDSEmpresa()->queryArray(
                     QStringLiteral("SELECT Etiqueta FROM ApuntesEtiquetas WHERE Asiento = ? ORDER BY rowid"), {nNumero}))
                aEtiquet << e.value(0).toString();
        } catch (const vsql::SqlError&) {
            return false;
        }
    } else {
        const TAsientoContable oAsi(nNumero);
        if (oAsi.lError)
            return false;
        aEtiquet = oAsi.aEtiquet;
    }
    nColor = OSRV->RecuperaColor(nNumero);
    return true;
}

bool TDatosAsiento::lTieneNota() const
{
    return !(cNota + aUrl[0] + aUrl[1] + aUrl[2]).trimmed().isEmpty();
}

bool TDatosAsiento::Guarda(bool lEtiquetas, bool lColor)
{
    if (!OSRV)
        return false;
    return OSRV->EnTransaccion(QStringLiteral("Establecimiento de nota en apunte"), true, [&](TMyDataSource&) {
        // The inner writers stay silent: the outer one tells the refusal once.
        struct TCallado {
            bool lAntes = OSRV->lShowErrors;
            TCallado() { OSRV->lShowErrors = false; }
            ~TCallado() { OSRV->lShowErrors = lAntes; }
        };
        bool lOk = true;
        {
            const TCallado oCallado;
            lOk = OSRV->GuardaNota(nAsiento, cNota, aUrl[0], aUrl[1], aUrl[2], false);
            if (lOk && lEtiquetas) {
                if (lFactura && bEtiquetasFactura) {
                    lOk = bEtiquetasFactura(nAsiento, aEtiquet);
                } else {
                    TAsientoContable oAsi;
                    oAsi.nAsiento = nAsiento;
                    oAsi.aEtiquet = aEtiquet;
                    lOk = oAsi.GrabaEtiquetas(false);
                }
            }
            if (lOk && lColor)
                lOk = OSRV->CambiaEstadoColor(nAsiento, nColor, false);
        }
        if (!lOk)
            throw vsql::SqlError(OSRV->cErrorMsg.section(QStringLiteral("\r\n\r\n"), 1));
    });
}

void TDatosAsiento::AplicaAFilas(vsql::MemDataset& oDs) const
{
    const int nAsi = oDs.fieldIndex(QStringLiteral("ASIENTO"));
    if (nAsi < 0)
        return;
    const int nNota = oDs.fieldIndex(QStringLiteral("NOTA")), nEtiq = oDs.fieldIndex(QStringLiteral("ETIQUETAS")),
              nCol = oDs.fieldIndex(QStringLiteral("COLOR"));
    for (int r = 0; r < oDs.rowCount(); ++r) {
        if (oDs.value(r, nAsi).toLongLong() != nAsiento)
            continue;
        if (nNota >= 0)
            oDs.setValue(r, nNota, lTieneNota());
        if (nEtiq >= 0)
            oDs.setValue(r, nEtiq, static_cast<int>(aEtiquet.size()));
        if (nCol >= 0)
            oDs.setValue(r, nCol, qMax(0, nColor));
    }
}
