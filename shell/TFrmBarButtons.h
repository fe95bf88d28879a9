#pragma once
// The chooser "Botones de la barra principal": one ticked item per button of
// the main window's bar, with its caption and icon. Closing it in any way
// builds the mask (one "1" or "0" per button); the main window applies it
// only after "Aceptar".

#include "shell/TForm.h"

#include <QIcon>

class QListWidget;
class QPushButton;

class TFrmBarButtons : public TForm {
    Q_OBJECT
public:
    struct TBoton {
        QString cCaption;
        QIcon oIcon;
    };
    TFrmBarButtons(QWidget* oParent, const QList<TBoton>& aBotones, const QString& cMascara);

    QString cButtonsBar;
    QListWidget* oLista = nullptr;
    QPushButton* oBtnOk = nullptr;
    QPushButton* oBtnCancel = nullptr;

    // Ticked for position i of a mask: an empty or short mask shows the button.
    static bool Visible(const QString& cMascara, int i);
    QString Mascara() const;

    // Runs the chooser over the main window (the "BarButtons" action).
    static void Ejecuta(QWidget* oMain);

protected:
    void done(int r) override;
};
