#pragma once
// Copy of chosen rules into another company's file.

#include "shell/TForm.h"

#include <QList>
#include <QVariantList>

class QComboBox;
class QTableWidget;
class QPushButton;

class TFrmBancosAutoExport : public TForm {
    Q_OBJECT
public:
    // aReglas: (alias, name) of the page's rules.
    TFrmBancosAutoExport(QWidget* oParent, const QList<QVariantList>& aReglas);
    int HelpId = 9106;
    QComboBox* oCbEmpresa = nullptr;
    QTableWidget* oLista = nullptr;
    QPushButton* oBtnOk = nullptr;
    // Shows the dialog until the copy is done or cancelled; true when copied.
    bool Run();
    // What "&Aceptar" does: false keeps the dialog open.
    bool Acepta();
};
