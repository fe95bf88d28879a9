#pragma once
// The calculator of F7: a pocket calculator with two decimals whose result
// goes into the control that had the focus when it was opened.

#include <QDialog>
#include <QPointer>
#include <QString>

class QLabel;

// The arithmetic, apart from the window: keys in, display out.
class TCalculadora {
public:
    // One key: "0".."9", "," (or "."), "+", "-", "*", "/", "=", "C" (clear),
    // "<" (delete the last digit), "%" (the entry as a percentage of the
    // pending operand), "±".
    void Tecla(const QString& c);
    // The number shown, with a decimal comma.
    QString cDisplay() const;
    double nValor() const;
    // The value rounded to two decimals, as it is pasted ("1234,50").
    QString cResultado() const;
    bool lError() const { return m_lError; }

private:
    void opera();
    QString m_cEntrada = QStringLiteral("0");
    double m_nAcum = 0;
    QChar m_cOp;
    bool m_lNueva = true;
    bool m_lError = false;
};

class TFrmCalculadora : public QDialog {
    Q_OBJECT
public:
    // oDestino: the control that receives the result on "Aceptar".
    explicit TFrmCalculadora(QWidget* oDestino, QWidget* oParent = nullptr);
    TCalculadora oCalc;
    // Puts the result into the destination control; false when it takes none.
    bool Pega();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void pulsa(const QString& c);
    QPointer<QWidget> m_oDestino;
    QLabel* m_oDisplay = nullptr;
};

// Opens the calculator over the window that has the focus.
void CALCULADORA();
