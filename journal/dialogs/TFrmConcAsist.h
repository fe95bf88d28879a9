#pragma once
// "Asistente de conciliación": among several open lines of the same amount
// the user picks the one a bank movement settles, seeing the movement and
// the year's ledger of each candidate's account.

#include "journal/TAsientoContable.h"
#include "shell/TForm.h"

#include <memory>
#include <optional>

class TVlmBrowse;
class TVlmNoEdit;
class TModeloApuntes;
class QPushButton;
namespace vsql { class MemDataset; }

// The fields of a bank movement the assistant shows.
struct TMovConciliar {
    QDate dFechaOp;        // FECHAOP
    QString cDocum;        // DOCUM
    QString cRefer1;       // REFER1
    QString cRefer2;       // REFER2
    QString cEntSal;       // ENTSAL: "E" income, anything else payment
    double nImporte = 0;   // IMPORTE
    QString cConcepto1;    // CONCEPTO1
    QString cConcepto2;    // CONCEPTO2
};

class TFrmConcAsist : public TForm {
    Q_OBJECT
public:
    explicit TFrmConcAsist(QWidget* oParent = nullptr);
    ~TFrmConcAsist() override;

    QString cCuenta;   // the chosen line's account
    qint64 nId = 0;    // the chosen line's id

    std::shared_ptr<vsql::MemDataset> oRsMovim;     // candidates
    std::shared_ptr<vsql::MemDataset> oRsExtracto;  // ledger of the selected one's account
    TVlmBrowse* oBrwMovim = nullptr;
    TVlmBrowse* oBrwExtracto = nullptr;
    TVlmNoEdit* oEdNombre = nullptr;
    TVlmNoEdit* oEdSaldo = nullptr;
    QPushButton* oBtnOk = nullptr;
    QPushButton* oBtnCancel = nullptr;

    // True when the user accepted a candidate (then cCuenta and nId hold
    // it); false at once for an empty list.
    bool Run(const QList<QPair<qint64, QString>>& aCandidatos, const std::optional<TMovConciliar>& oMov = std::nullopt);
    // The choice of a bank posting in assisted mode (TAsientoContable::Puntea).
    static TAsientoContable::TElegirPunteo Elector(QWidget* oParent, const std::optional<TMovConciliar>& oMov = std::nullopt);

private:
    void selecciona(int nFila);
    void muestraMovimiento(const std::optional<TMovConciliar>& oMov);
    TModeloApuntes* m_oModMovim = nullptr;
    TModeloApuntes* m_oModExtracto = nullptr;
    QList<TVlmNoEdit*> m_aMov;      // date, document, references, type, amount
    QList<QWidget*> m_aConceptos;   // the two concept texts
};
