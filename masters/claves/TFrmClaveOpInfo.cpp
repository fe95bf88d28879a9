/*
 * Read-only window listing the optional operation keys of one origin, invoice type or regime, for
 * received or issued invoices. The constructor builds the grid over an empty dataset; Prepara
 * replaces it with the caption and list from TClavesAeat, and ShowClave prepares and then shows
 * modally. The two Show methods only choose the origin.
 */
#include "masters/claves/TFrmClaveOpInfo.h"

#include "masters/claves/TRejillaClaves.h"
#include "masters/core/TClavesAeat.h"

#include <QVBoxLayout>

TFrmClaveOpInfo::TFrmClaveOpInfo(QWidget* oParent) : TForm(oParent)
{
    lCentered = true;
    setWindowTitle(QStringLiteral("Información sobre claves opcionales de operación de facturas"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // An empty dataset gives the grid a model before Prepara supplies the keys.
    oLista = std::make_shared<vsql::Dataset>();
    auto* v = new QVBoxLayout(this);
    oBrowse = CreaRejillaClaves(this, oLista,
                                {{QStringLiteral("Clave"), QStringLiteral("CLAVE"), 60},
                                 {QStringLiteral("Descripción"), QStringLiteral("DESCRIP"), 0}},
                                25);
    oBrowse->setObjectName(QStringLiteral("BrwClaves"));
    v->addWidget(oBrowse);
    setFixedSize(1040, 440);
}

void TFrmClaveOpInfo::Prepara(const QString& cOrigen, int nTipo)
{
    setWindowTitle(TClavesAeat::CaptionClaveOp(cOrigen, nTipo));
    oLista = std::make_shared<vsql::Dataset>(TClavesAeat::ClavesOp(cOrigen, nTipo));
    // The grid is given the new dataset, since the member now points at another object; the first
    // key becomes current when there is any.
    oBrowse->setDataset(oLista);
    if (oBrowse->model()->rowCount() > 0)
        oBrowse->setCurrentIndex(oBrowse->model()->index(0, 0));
}

void TFrmClaveOpInfo::ShowClave(const QString& cOrigen, int nTipo)
{
    Prepara(cOrigen, nTipo);
    ShowModal();
}

void TFrmClaveOpInfo::ShowClaveFactura(int nTipo)
{
    ShowClave(TClavesAeat::OrigenFactura(), nTipo);
}

void TFrmClaveOpInfo::ShowClaveRegimen(int nTipo)
{
    ShowClave(TClavesAeat::OrigenRegimen(), nTipo);
}
