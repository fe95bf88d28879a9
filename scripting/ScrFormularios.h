#pragma once
// Forms built by processes to ask for their parameters: a title, labels,
// edits for texts, numbers and dates (with a picture), a combo, a check box
// and an account edit with its search button, with Aceptar and Cancelar.
// A process describes the form (TFrmProceso):
//
//   oFrm := TFrmProceso():New( "Listado de ventas" )
//   oFrm:AddGet( "dDesde", "Desde:", oConta:FechaMin() )
//   oFrm:AddCuenta( "cCuenta", "Cuenta:", "700" )
//   IF oFrm:Run()
//      dDesde := oFrm:Valor( "dDesde" )
//
// and the window layer shows it (ScrMuestraFormulario). Without a screen
// nothing is shown and Run answers false, as a cancelled form.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

#include "platform/script/ScriptRuntime.h"

struct TCampoFormulario
{
    // CheckList: a list of check boxes (the tags of SETETIQUETAS); Arbol: a
    // tree of check boxes (SETETIQINTREE).
    enum Tipo { Etiqueta, Texto, Numero, Fecha, Combo, Check, Cuenta, CheckList, Arbol };
    Tipo nTipo = Texto;
    QString cNombre;      // upper case: how the process reads it back
    QString cEtiqueta;
    QVariant uValor;      // QString, double, QDate or bool by the kind
    QString cPicture;     // texts "@!"; numbers "@E 999,999.99"
    QStringList aItems;   // the combo's choices, the check list's or the tree's items
    QList<int> aNiveles;  // the tree: the depth of each item (0 at the top)
    QStringList aMarcados;  // check list and tree: the texts checked
    int nLongitud = 0;    // texts: at most this many characters (0: any)
    // The colour a process gave its text: 'B' emphasised figure (BOLDCOLOR),
    // 'P' positive, 'N' negative amount, none the theme's. The window applies
    // it with the common function of that name, on its own background.
    QChar cColor;
};

struct TFormularioProceso
{
    QString cTitulo;
    QList<TCampoFormulario> aCampos;
    bool lAceptado = false;
    // The field of that name (upper case), nullptr when there is none.
    TCampoFormulario* Campo(const QString& cNombre);
};

// Shows the form modally; true when accepted, the fields then holding the
// values typed. Installed by the window layer; unset means no screen.
std::function<bool(TFormularioProceso&)>& ScrMuestraFormulario();

// The common functions that work on a control of a process's form
// (oFrm:Control( cNombre )): BOLDCOLOR, POSITIVECOLOR, NEGATIVECOLOR,
// NEUTRALCOLOR, CHANGEBROWSEFILTER, SETETIQUETAS, GETETIQUETAS,
// SETETIQINTREE and GETETIQINTREE. Anything else in place of the control is
// a script error that says what was expected.
vscript::NativeFunction ScrFuncionControl(const QString& cNombre);

// Whether the program's background is dark now, for a colour a process
// takes into a hash (BOLDCOLOR( , hColores )). Installed by the window
// layer; unset means a light background.
std::function<bool()>& ScrFondoOscuro();

// Registers TFrmProceso (once; ScrRegisterProgramFunctions calls it).
void ScrRegistraFormularios(vscript::Runtime& rt);
