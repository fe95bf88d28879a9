#pragma once
// The row of accept and cancel buttons at the foot of a dialog: themed
// buttons with their icons, accept the default one, right-aligned.
// Accept ends the dialog with 1 unless bAceptar is given; cancel with 2.

#include <QString>
#include <functional>

class QBoxLayout;
class QDialog;
class QHBoxLayout;
class QPushButton;

struct TBotonesDialogo {
    QHBoxLayout* oFila = nullptr;
    QPushButton* oOk = nullptr;
    QPushButton* oCancel = nullptr;
};

TBotonesDialogo BotonesDialogo(QDialog* oDlg, const QString& cOk = QStringLiteral("&Aceptar"),
                               const QString& cCancel = QStringLiteral("Cancelar"),
                               std::function<void()> bAceptar = {});
