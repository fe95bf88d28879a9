#pragma once
// The statement import dialog: which bank, which journal, which file. Run()
// reads the file for the bank and hands back the movements not yet posted.

#include "shell/TForm.h"

#include <QList>
#include <QVariantList>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;

class TFrmBancosImport : public TForm {
    Q_OBJECT
public:
    explicit TFrmBancosImport(QWidget* oParent = nullptr);

    int HelpId = 9101;
    QComboBox* oCbBanco = nullptr;
    QComboBox* oCbDiario = nullptr;
    QLineEdit* oEdFichero = nullptr;
    QPushButton* oBtnFichero = nullptr;
    QPushButton* oBtnOk = nullptr;
    QPushButton* oBtnCancel = nullptr;
    QPushButton* oBtnInfo = nullptr;
    // The file dialog's filters, all statements first, and its first folder.
    static QStringList Filtros();
    static QString CarpetaInicial();
    // Asks for the file (default: the file dialog on the desktop); empty cancels.
    std::function<QString()> bPideFichero;

    // Shows the dialog; on success aFilas holds the movements (21 values
    // each) and cBanco, nSaldo, cDiario, cCuenta the bank's name, the
    // ledger account's balance, the journal and the ledger account.
    bool Run(QList<QVariantList>& aFilas, QString& cBanco, double& nSaldo, QString& cDiario, QString& cCuenta);
    // Chooses the file as the button does.
    void PonFichero(const QString& cFichero);
    // The file's summary ("Info").
    void Info();

private:
    void eligeFichero();
    QList<QVariantList> m_aBancos;   // rows of "SELECT * FROM Bancos ORDER BY Codigo"
    QStringList m_aColumnas;
};
