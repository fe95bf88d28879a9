#pragma once
// The preferences dialog "Configuración": scale, colour theme, printer and
// a few grid and keyboard options of the main window. A theme chosen in the
// list is applied at once and stays on screen even when the dialog is
// cancelled; the stored choice changes only on "&Aceptar".

#include "shell/TForm.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class TFrmMain;

// The seven preferences the dialog edits.
struct TConfigValores {
    int nAutoScale = 100;
    bool lAutoScale = false;
    QString cPrinter;
    bool lReportPijama = false;
    bool lAutoRefresh = false;
    bool lIntroNav = false;
    QString cColorTheme;

    static TConfigValores De(const TFrmMain& o);
    void Aplica(TFrmMain& o) const;
    // The printer kept: the chosen one when installed, else the first one.
    static QString Impresora(const QString& cElegida, const QStringList& aInstaladas);
};

class TFrmConfig : public TForm {
    Q_OBJECT
public:
    explicit TFrmConfig(TFrmMain* oMain);

    static constexpr int HelpId = 1050;
    inline static const QString kAviso =
        QStringLiteral("Deberá salir y volver a entrar al programa para que los cambios de 'Auto escalado' surtan efecto");

    QSlider* oTrkEscala = nullptr;
    QLabel* oLblEscala = nullptr;
    QCheckBox* oChkAuto = nullptr;
    QComboBox* oCboTema = nullptr;
    QComboBox* oCboImpresora = nullptr;
    QCheckBox* oChkPijama = nullptr;
    QCheckBox* oChkRefresco = nullptr;
    QCheckBox* oChkIntro = nullptr;
    QPushButton* oBtnOk = nullptr;
    QPushButton* oBtnCancel = nullptr;

    TConfigValores Valores() const;
    void BtnOkClick();

    // Runs the dialog over the main window (the "Config" action).
    static void Ejecuta(QWidget* oMain);

private:
    TFrmMain* m_oMain;
    TConfigValores m_oInicial;  // as the dialog opened: the scaling note only when it changed
};
