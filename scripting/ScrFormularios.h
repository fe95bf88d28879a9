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

namespace vscript {
class Runtime;
}

struct TCampoFormulario
{
    enum Tipo { Etiqueta, Texto, Numero, Fecha, Combo, Check, Cuenta };
    Tipo nTipo = Texto;
    QString cNombre;      // upper case: how the process reads it back
    QString cEtiqueta;
    QVariant uValor;      // QString, double, QDate or bool by the kind
    QString cPicture;     // texts "@!"; numbers "@E 999,999.99"
    QStringList aItems;   // the combo's choices
    int nLongitud = 0;    // texts: at most this many characters (0: any)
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

// Registers TFrmProceso (once; ScrRegisterProgramFunctions calls it).
void ScrRegistraFormularios(vscript::Runtime& rt);
