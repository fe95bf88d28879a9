#pragma once
// "Datos adicionales de la factura para la AEAT": the extra values of an
// invoice (one editable "Valor" per value) and its two SII keys. The caller
// gives the invoice's list and keys, shows the window and, when it returns
// 1, reads the keys the user typed and hands the list back to the invoice.
//
//   TFrmAeatExtra oFrm(this);
//   oFrm.nTipo = 2;
//   oFrm.SetLista(oFactura.LoadAeatExtra());
//   oFrm.SetClaves(oFactura.cClaveFac, oFactura.cClaveReg);
//   oFrm.BrwChange(true);
//   if (oFrm.ShowModal() == 1) {
//       if (oFrm.lClaveFacturaUsuario()) ... oFrm.ClaveFactura();
//       oFactura.SaveAeatExtra(*oFrm.oLista);
//   }

#include "shell/TForm.h"
#include "platform/sql/MemDataset.h"
#include <memory>

class QPlainTextEdit;
class TVlmDbBrowse;
class TVlmEdit;
class TVlmButton;

class TFrmAeatExtra : public TForm {
    Q_OBJECT
public:
    explicit TFrmAeatExtra(QWidget* oParent = nullptr);

    int nTipo = 1;  // 1 received, 2 issued
    std::shared_ptr<vsql::MemDataset> oLista;
    TVlmDbBrowse* oBrowse = nullptr;
    TVlmEdit* oEdClaveFac = nullptr;
    TVlmEdit* oEdClaveReg = nullptr;
    TVlmButton* oBtnInfoFac = nullptr;
    TVlmButton* oBtnInfoReg = nullptr;
    TVlmButton* oBtnOk = nullptr;
    TVlmButton* oBtnCancel = nullptr;
    QPlainTextEdit* oMemo = nullptr;

    // The list to edit (the window edits it in place and puts the values
    // back when it is cancelled).
    void SetLista(std::shared_ptr<vsql::MemDataset> oNueva);
    // The keys shown; they count as not typed by the user.
    void SetClaves(const QString& cClaveFactura, const QString& cClaveRegimen);
    QString ClaveFactura() const;
    QString ClaveRegimen() const;
    // Set when the user typed in the key field.
    bool lClaveFacturaUsuario() const { return m_lFacUsuario; }
    bool lClaveRegimenUsuario() const { return m_lRegUsuario; }
    // Shows the current row's description (with lShow).
    void BrwChange(bool lShow = true);
    int ShowModal() override;

private:
    void restaura();
    bool m_lFacUsuario = false;
    bool m_lRegUsuario = false;
    QStringList m_aValores;  // the values given, for a cancel
};
