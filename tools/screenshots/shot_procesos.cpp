// Pictures of the user processes on the sample company: the process page
// with a real process and its output, the page during a run ("Parar
// proceso"), the step debugger with several variables, the menu editor with
// pinned entries, the entry dialog, the "Procesos" drop-down of the button
// bar, a printed process's preview, the shipped MemoriaActivos.prg run and a
// form a process builds.
// Usage: tabulon_shot_procesos <output folder>

#include "ShotComun.h"

#include "platform/ui/VlmMsg.h"
#include "scripting/ventanas/MenuProcesos.h"
#include "scripting/ventanas/ScrVentanas.h"
#include "scripting/ventanas/TFldScript.h"
#include "scripting/ventanas/TFrmDebug.h"
#include "services/TContaServicios.h"
#include "shell/TIniFile.h"
#include "shell/TPageRegistry.h"
#include "shell/TReport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>
#include <cstdio>

namespace {

QString g_cOut;
int g_nFallos = 0;

QString fichero(const QString& c) { return g_cOut + QLatin1Char('/') + c; }

const char* const kSaldos =
    "// Saldos mensuales de la cuenta del banco en el ejercicio activo\r\n"
    "FUNCTION ProcMain()\r\n"
    "   LOCAL cCuenta := '5720000001', nAnio := oConta:Periodo, nMes, nDebe := 0, nHaber := 0, nSaldo\r\n"
    "   LOCAL aMeses := { 'Enero', 'Febrero', 'Marzo', 'Abril', 'Mayo', 'Junio', 'Julio', 'Agosto', ;\r\n"
    "                     'Septiembre', 'Octubre', 'Noviembre', 'Diciembre' }\r\n"
    "   SCROLL()\r\n"
    "   ? 'SALDOS DE LA CUENTA', cCuenta, 'EN EL EJERCICIO', nAnio\r\n"
    "   ? Replicate( '-', 64 )\r\n"
    "   ? PadR( 'Mes', 12 ), PadL( 'Debe', 16 ), PadL( 'Haber', 16 ), PadL( 'Saldo', 16 )\r\n"
    "   FOR nMes := 1 TO 12\r\n"
    "      nSaldo := oConta:GetSaldoCuenta( cCuenta, nAnio, nMes, @nDebe, @nHaber )\r\n"
    "      ? PadR( aMeses[ nMes ], 12 ), Transform( nDebe, '@E 9,999,999.99' ), ;\r\n"
    "        Transform( nHaber, '@E 9,999,999.99' ), Transform( nSaldo, '@E 9,999,999.99' )\r\n"
    "   NEXT\r\n"
    "   ? Replicate( '-', 64 )\r\n"
    "RETURN NIL\r\n";

const char* const kLargo =
    "FUNCTION ProcMain()\r\n"
    "   LOCAL i, n := 0\r\n"
    "   FOR i := 1 TO 20000000\r\n"
    "      n := n + i\r\n"
    "   NEXT\r\n"
    "   ? 'Suma', n\r\n"
    "RETURN NIL\r\n";

const char* const kPaso =
    "FUNCTION ProcMain()\r\n"
    "   LOCAL cCuenta := '5720000001', nAnio := oConta:Periodo, nDebe := 0, nHaber := 0\r\n"
    "   LOCAL aTotales := { 0, 0 }, lCuadra := .F.\r\n"
    "   oConta:GetSaldoCuenta( cCuenta, nAnio, 12, @nDebe, @nHaber )\r\n"
    "   aTotales[ 1 ] := nDebe\r\n"
    "   aTotales[ 2 ] := nHaber\r\n"
    "   lCuadra := aTotales[ 1 ] >= aTotales[ 2 ]\r\n"
    "   ? cCuenta, aTotales[ 1 ], aTotales[ 2 ], lCuadra\r\n"
    "RETURN NIL\r\n";

QString escribe(const QString& cNombre, const char* cTexto)
{
    const QString c = QDir(OSRV->cScriptDir()).filePath(cNombre);
    QDir().mkpath(OSRV->cScriptDir());
    QFile f(c);
    if (f.open(QIODevice::WriteOnly))
        f.write(cTexto);
    return c;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    shot::inicia();
    RegistraProcesos();
    g_cOut = shot::carpetaSalida(argc, argv);
    shot::Escena oEscena;
    if (!oEscena.prepara())
        return 1;
    TFrmMain& oMain = *oEscena.oMain;
    if (!shot::rellenaEmpresa({}, true))
        return 1;
    const QString cSaldos = escribe(QStringLiteral("SaldosTesoreria.prg"), kSaldos);
    const QString cLargo = escribe(QStringLiteral("SumaLarga.prg"), kLargo);
    const QString cPaso = escribe(QStringLiteral("RevisaBanco.prg"), kPaso);
    {
        TIniFile oIni(OSRV->cUserFile());
        AtajosScript::Guarda(oIni, {{QStringLiteral("Saldos de tesorería"), cSaldos, true},
                                    {QStringLiteral("Revisión del banco"), cPaso, false},
                                    {QStringLiteral("Cierre mensual (externo)"),
                                     QDir(OSRV->cScriptDir()).filePath(QStringLiteral("CierreMensual.qcm")), false}});
    }
    InitUserProcs(&oMain);

    auto* p = qobject_cast<TFldScript*>(oMain.OpenFolderPage(QStringLiteral("Script"), false));
    if (!p) {
        std::fprintf(stderr, "no se abrió la pestaña de procesos\n");
        return 1;
    }
    p->CargaScript(false, cSaldos);
    p->RunScript();
    shot::espera(300);
    shot::guarda(&oMain, fichero(QStringLiteral("procesos_pagina.png")));

    // The shipped annual-report process of the asset register, run.
    auto* p4 = qobject_cast<TFldScript*>(oMain.OpenFolderPage(QStringLiteral("Script"), false));
    p4->CargaScript(false, QStringLiteral(TABULON_SOURCE_DIR "/procesos/Informes/MemoriaActivos.prg"));
    p4->RunScript();
    shot::espera(300);
    shot::guarda(&oMain, fichero(QStringLiteral("procesos_memoria_activos.png")));

    // During a run.
    auto* p2 = qobject_cast<TFldScript*>(oMain.OpenFolderPage(QStringLiteral("Script"), false));
    p2->CargaScript(false, cLargo);
    QTimer::singleShot(600, [&] {
        shot::guarda(&oMain, fichero(QStringLiteral("procesos_ejecutando.png")));
        p2->oRun.lStop = true;
    });
    p2->RunScript();
    shot::espera(100);

    // The step debugger, a few statements in.
    auto* p3 = qobject_cast<TFldScript*>(oMain.OpenFolderPage(QStringLiteral("Script"), false));
    p3->CargaScript(false, cPaso);
    int nPasos = 0;
    std::function<void()> bPaso = [&] {
        auto* d = qobject_cast<TFrmDebug*>(QApplication::activeModalWidget());
        if (!d) {
            QTimer::singleShot(100, bPaso);
            return;
        }
        if (++nPasos == 6) {
            shot::espera(200);
            shot::guarda(d, fichero(QStringLiteral("procesos_paso_a_paso.png")));
        }
        QTimer::singleShot(50, bPaso);
        d->oBtnSiguiente->click();
    };
    QTimer::singleShot(300, bPaso);
    p3->RunScript(true);
    shot::espera(100);

    // The menu editor and the entry dialog.
    shot::dialogoModal([&] { TPageRegistry::RunAction(QStringLiteral("EditarMenuProcesos"), &oMain); },
                       [](QWidget* w) {
                           auto* f = static_cast<TFrmProcMenu*>(w);
                           f->oList->setCurrentRow(1);
                           shot::espera(200);
                           shot::guarda(w, fichero(QStringLiteral("procesos_menu_editor.png")));
                       },
                       QStringLiteral("editor del menú"), g_nFallos);
    {
        TFrmUserProcEdit oEd(&oMain, {QStringLiteral("Saldos de tesorería"), cSaldos, true});
        shot::dialogo(oEd, fichero(QStringLiteral("procesos_entrada.png")));
    }

    // A form a process builds to ask for its parameters.
    {
        TFormularioProceso oForm;
        oForm.cTitulo = QStringLiteral("Parámetros del listado");
        using C = TCampoFormulario;
        oForm.aCampos = {
            {C::Etiqueta, {}, QStringLiteral("Elija el periodo y la cuenta del listado"), {}, {}, {}, {}, {}, 0},
            {C::Texto, QStringLiteral("CTITULO"), QStringLiteral("Título:"), QStringLiteral("SALDOS DE TESORERÍA"), QStringLiteral("@!"), {}, {}, {}, 30},
            {C::Numero, QStringLiteral("NMINIMO"), QStringLiteral("Importe mínimo:"), 100.0, QStringLiteral("@E 999,999.99"), {}, {}, {}, 0},
            {C::Fecha, QStringLiteral("DDESDE"), QStringLiteral("Desde:"), QDate(OSRV->Periodo(), 1, 1), {}, {}, {}, {}, 0},
            {C::Combo, QStringLiteral("CORDEN"), QStringLiteral("Orden:"), QStringLiteral("Código"), {},
             {QStringLiteral("Código"), QStringLiteral("Nombre")}, {}, {}, 0},
            {C::Check, QStringLiteral("LCERO"), QStringLiteral("Incluir saldos cero"), false, {}, {}, {}, {}, 0},
            {C::Cuenta, QStringLiteral("CCUENTA"), QStringLiteral("Cuenta:"), QStringLiteral("5720000001"), {}, {}, {}, {}, 0}};
        TFrmProceso oFrm(oForm, &oMain);
        shot::dialogo(oFrm, fichero(QStringLiteral("procesos_formulario.png")));
    }

    // The drop-down of the "Procesos" button.
    QTimer::singleShot(400, [&] {
        shot::guarda(oMain.oProcMenu, fichero(QStringLiteral("procesos_desplegable.png")));
        oMain.oProcMenu->close();
    });
    oMain.oProcMenu->exec(oMain.mapToGlobal(QPoint(700, 90)));

    // A printed process.
    p->Select();
    auto oRep = p->Informe(1);
    shot::vistaPrevia(&oMain, *oRep, fichero(QStringLiteral("procesos_impresion.png")));
    return g_nFallos == 0 ? 0 : 1;
}
