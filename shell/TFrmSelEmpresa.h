#pragma once
// The company chooser ("Selección de empresa activa") and the transfer
// package password read from the program's settings.

#include "services/TEmpresaUi.h"
#include "shell/TForm.h"
#include "shell/SettingsFiles.h"

class QTableWidget;

class TFrmSelEmpresa : public TForm {
    Q_OBJECT
public:
    TFrmSelEmpresa(const QList<TEmpresaFichero>& aEmpresas, QWidget* oParent = nullptr);
    QTableWidget* oGrid = nullptr;
    // The file name of the row chosen, empty when none.
    QString cElegida() const;
};

// Shows the chooser over oParent; the file picked, or empty when cancelled.
QString ElegirEmpresaDialogo(const QList<TEmpresaFichero>& aEmpresas, QWidget* oParent = nullptr);

// "Tabulon.ini" [Envio] Clave: the password of the ".dbz" packages; empty
// (the default) keeps the database key.
TIniEntry IniClavePaquete();
void AplicaClavePaquete(const TIniFile& oIni);
