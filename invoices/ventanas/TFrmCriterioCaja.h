#pragma once
// The cash-basis payments of one invoice ("Pagos" in the invoice editor):
// the window lists them and adds, edits and deletes them in memory; its
// "Aceptar" replaces the invoice's stored payments in one go, "Cancelar"
// drops every change. TFrmEdiCriterioCaja edits one payment.

#include "invoices/caja/TCriterioCajaPagos.h"
#include "shell/TForm.h"

class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TFrmEdiCriterioCaja : public TForm {
    Q_OBJECT
public:
    TFrmEdiCriterioCaja(QWidget* oParent, const TCriterioCajaPagos& oPagos, const TCriterioCajaPagos::TPago& oPago,
                        bool lAppend);
    // The payment as the controls hold it.
    TCriterioCajaPagos::TPago Pago() const;

    QLineEdit* oEdAsientoFac = nullptr;
    QLineEdit* oEdAsientoPag = nullptr;
    QDateEdit* oEdFecha = nullptr;
    QComboBox* oCboTipo = nullptr;
    QComboBox* oCboForma = nullptr;
    QDoubleSpinBox* oEdBase = nullptr;
    QDoubleSpinBox* oEdIva = nullptr;
    QLabel* oLblTotal = nullptr;
    QLineEdit* oEdCuenta = nullptr;
    QLineEdit* oEdCheque = nullptr;
    QPushButton* oBtnOk = nullptr;

private:
    void recalculaCuota();
    void recalculaTotal();
    const TCriterioCajaPagos& m_oPagos;
    TCriterioCajaPagos::TPago m_oPago;
};

class TFrmCriterioCaja : public TForm {
    Q_OBJECT
public:
    explicit TFrmCriterioCaja(QWidget* oParent = nullptr);

    // Loads the payments of the invoice (entry, kind "S"/"R"); false when
    // they cannot be read.
    bool Carga(qint64 nAsientoFac, const QString& cIvaTipo);
    // Carga and the modal run.
    static int Abre(QWidget* oParent, qint64 nAsientoFac, const QString& cIvaTipo);

    // True when something changed.
    bool Append();
    bool Edit();
    bool Delete();
    void BtnOkClick();

    TCriterioCajaPagos oPagos;
    QTableWidget* oBrowse = nullptr;
    QPushButton* oBtnAnadir = nullptr;
    QPushButton* oBtnSuprimir = nullptr;
    QPushButton* oBtnEditar = nullptr;
    QPushButton* oBtnOk = nullptr;
    QPushButton* oBtnCancel = nullptr;
    // The dialog of the payment being added or edited, while it is open.
    TFrmEdiCriterioCaja* oDlgPago = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool editaPago(TCriterioCajaPagos::TPago& oPago, bool lAppend);
    void muestra(int nFila = -1);
};

// Registers the page key "CriterioCaja" the invoice editor's "Pagos" opens.
void RegistraCriterioCaja();
