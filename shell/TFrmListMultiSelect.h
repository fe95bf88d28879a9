#pragma once
// A list with a check box per item for choosing several: "Todos" ticks
// every item, "Ninguno" unticks them. The caller fills the items and reads
// the ticked ones after "&Aceptar". Hidden, not destroyed, on close.

#include "shell/TForm.h"

class QListWidget;
class QPushButton;

class TFrmListMultiSelect : public TForm {
    Q_OBJECT
public:
    explicit TFrmListMultiSelect(QWidget* oParent = nullptr);

    QListWidget* oLista = nullptr;
    QPushButton* oBtnTodos = nullptr;
    QPushButton* oBtnNinguno = nullptr;
    QPushButton* oBtnOk = nullptr;
    QPushButton* oBtnCancel = nullptr;

    void AddItem(const QString& cTexto, bool lMarcado = false);
    void MarcaTodos(bool lMarcar);
    // The texts of the ticked items, in list order.
    QStringList aMarcados() const;
};
