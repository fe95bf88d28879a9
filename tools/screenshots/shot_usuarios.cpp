// Pictures of the users' windows and the small shared dialogs for a look by
// eye: the login dialog with a long company name, the "Usuarios" tab with a
// few users and their rights, the user dialog editing one of them, the
// preferences on the light and a dark theme, the bar chooser, the suggestion
// form, MSGARRAY over accounts, the multiple choice list and the progress window.
// Usage: tabulon_shot_usuarios <output folder>

#include "ShotComun.h"

#include "services/TClaveUsuario.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"
#include "shell/TFldUsuarios.h"
#include "shell/TFrmLogin.h"
#include "shell/TFrmMain.h"
#include "shell/TFrmUsuarios.h"
#include "components/TVlmThemeManager.h"
#include "shell/TFrmBarButtons.h"
#include "shell/TFrmBrwSelect.h"
#include "shell/TFrmConfig.h"
#include "shell/TFrmListMultiSelect.h"
#include "shell/TFrmProgress.h"
#include "shell/TFrmSugerencia.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QToolButton>

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    shot::inicia();
    RegistraPaginasUsuarios();
    const QString cOut = shot::carpetaSalida(argc, argv);
    shot::Escena oEscena;
    if (!oEscena.prepara())
        return 1;
    TFrmMain& oMain = *oEscena.oMain;
    if (!shot::rellenaEmpresa({}, false))
        return 1;
    // Added with the company open, so that the picture tool is not asked to log in.
    struct U {
        const char* c;
        int a, s, e;
    };
    const U aUsuarios[] = {{"Administración", 1, 0, 0}, {"Marta Ruiz", 1, 0, 1},
                           {"Asesoría Gestiona", 0, 1, 0}, {"Becario", 0, 1, 1}};
    for (const U& u : aUsuarios)
        OSRV->GetDSEmpresa()->run(
            QStringLiteral("INSERT INTO Usuarios (Nombre, Clave, EsAdmin, SoloLectura, Exportacion) VALUES (?, ?, ?, ?, ?)"),
            {QString::fromUtf8(u.c), ClaveUsuario::Cifra(QStringLiteral("clave")), u.a, u.s, u.e});
    OSRV->SetUserRights(true, false, false);

    TFrmLogin oLogin(&oMain);
    oLogin.SetEmpresa(QStringLiteral("Construcciones y Reformas Integrales del Mediterráneo Hermanos García, S.L. "
                                     "(ejercicio 2024)"));
    oLogin.SetNombre(QStringLiteral("Marta Ruiz"));
    oLogin.oEdClave->setText(QStringLiteral("secreta"));
    oLogin.show();
    shot::espera(300);
    shot::guarda(&oLogin, cOut + QStringLiteral("/login.png"));
    oLogin.hide();

    auto* p = qobject_cast<TFldUsuarios*>(oMain.OpenFolderPage(QStringLiteral("Usuarios"), true, false));
    if (!p) {
        std::fprintf(stderr, "no se abrió la pestaña Usuarios\n");
        return 1;
    }
    shot::espera(300);
    shot::guarda(&oMain, cOut + QStringLiteral("/usuarios_lista.png"));

    p->SeleccionaCodigo(2);
    QTimer::singleShot(400, [&] {
        auto* f = qobject_cast<TFrmUsuarios*>(QApplication::activeModalWidget());
        if (!f) {
            std::fprintf(stderr, "no se abrió el diálogo\n");
            return;
        }
        shot::espera(150);
        shot::guarda(f, cOut + QStringLiteral("/usuarios_dialogo.png"));
        f->done(2);
    });
    p->EditRecord();

    // Preferences, on the light theme and on a dark one.
    for (const QString& cTema : {QStringLiteral("Defecto"), QStringLiteral("NegroAzul")}) {
        VLMTHEMEMANAGER()->SetTheme(cTema);
        TFrmConfig oCfg(&oMain);
        oCfg.show();
        shot::espera(250);
        shot::guarda(&oCfg, cOut + QStringLiteral("/config_") + cTema.toLower() + QStringLiteral(".png"));
    }
    VLMTHEMEMANAGER()->SetTheme(QStringLiteral("Defecto"));

    QList<TFrmBarButtons::TBoton> aBotones;
    for (QToolButton* b : oMain.aButtons())
        aBotones << TFrmBarButtons::TBoton{b->text(), b->icon()};
    TFrmBarButtons oBar(&oMain, aBotones, QStringLiteral("1111011111101111"));
    oBar.show();
    shot::espera(200);
    shot::guarda(&oBar, cOut + QStringLiteral("/barra_botones.png"));
    oBar.hide();

    TFrmSugerencia oSug(&oMain);
    oSug.oEdEmail->setText(QStringLiteral("marta.ruiz@example.es"));
    oSug.oEdContacto->setText(QStringLiteral("Marta Ruiz"));
    oSug.oMemo->setPlainText(QStringLiteral("Sería útil poder filtrar el diario por el concepto de los asientos."));
    oSug.show();
    shot::espera(200);
    shot::guarda(&oSug, cOut + QStringLiteral("/sugerencia.png"));
    oSug.hide();

    QVariantList aCuentas;
    for (const QVariantList& r : OSRV->GetDSEmpresa()->queryArray(
             QStringLiteral("SELECT Codigo, Nombre FROM Cuentas ORDER BY Codigo LIMIT 40")))
        aCuentas << QVariant(r);
    QTimer::singleShot(400, [&] {
        if (auto* f = qobject_cast<TFrmBrwSelect*>(QApplication::activeModalWidget())) {
            f->resize(560, 400);
            shot::espera(200);
            shot::guarda(f, cOut + QStringLiteral("/msgarray.png"));
            f->done(2);
        }
    });
    MSGARRAY(aCuentas, {QStringLiteral("Cuenta"), QStringLiteral("Nombre")}, QStringLiteral("Cuentas de la empresa"));

    TFrmListMultiSelect oMulti(&oMain);
    oMulti.setWindowTitle(QStringLiteral("Meses a listar"));
    const QStringList aMeses = {QStringLiteral("Enero"), QStringLiteral("Febrero"), QStringLiteral("Marzo"),
                                QStringLiteral("Abril"), QStringLiteral("Mayo"), QStringLiteral("Junio")};
    for (int i = 0; i < aMeses.size(); ++i)
        oMulti.AddItem(aMeses.at(i), i < 3);
    oMulti.show();
    shot::espera(200);
    shot::guarda(&oMulti, cOut + QStringLiteral("/lista_multiple.png"));
    oMulti.hide();

    TFrmProgress oProg(&oMain);
    oProg.oProgress->setValue(42);
    oProg.show();
    shot::espera(200);
    shot::guarda(&oProg, cOut + QStringLiteral("/progreso.png"));
    return 0;
}
