#include "ShotComun.h"

#include "components/TVlmPreview.h"
#include "components/VlmLook.h"
#include "platform/ui/VlmMsg.h"
#include "muestra/TEmpresaPrueba.h"
#include "services/DbKey.h"
#include "services/TSqliteContaServicios.h"
#include "services/TemplateDb.h"
#include "shell/StartUp.h"
#include "shell/TReport.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace shot {

void inicia(const QString& cTema)
{
    RUNONINIT();
    setVlmAppTitle(QStringLiteral("Tabulon Local"));
    vlmInstallComponents(cTema);
}

QString carpetaSalida(int argc, char** argv)
{
    const QString cOut = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(cOut);
    return cOut;
}

bool creaRaiz(const QTemporaryDir& oRoot)
{
    QDir().mkpath(oRoot.filePath(QStringLiteral("Data")));
    QString cError;
    if (!TemplateDb::create(oRoot.filePath(QStringLiteral("Data/General.db")), DbKey::value(), &cError)) {
        std::fprintf(stderr, "%s\n", qPrintable(cError));
        return false;
    }
    OSRV = new TSqliteContaServicios({QStringLiteral("tabulon"), QStringLiteral("/D"), oRoot.path()});
    OSRV->Conectar();
    if (!TEmpresaPrueba::Crea(2024, &cError)) {
        std::fprintf(stderr, "no se pudo crear la empresa de prueba: %s\n", qPrintable(cError));
        return false;
    }
    return true;
}

bool rellenaEmpresa(const QStringList& aFilas, bool lDiario)
{
    if (!OSRV->AbrirEmpresa(TEmpresaPrueba::Fichero())) {
        std::fprintf(stderr, "no se pudo abrir la empresa\n");
        return false;
    }
    auto* ds = OSRV->GetDSEmpresa();
    for (const QString& cSql : aFilas)
        ds->run(cSql);
    if (lDiario)
        OSRV->SetUserRights(false, false, false);
    OSRV->CerrarEmpresa(false);
    OSRV->AbrirEmpresa(TEmpresaPrueba::Fichero());
    if (lDiario)
        OSRV->SetUserRights(false, false, false);
    return true;
}

TFormFolder* abrePestana(TFrmMain& oMain, const QString& cKey, const QString& cFile, int& nFallos)
{
    TFormFolder* p = oMain.OpenFolderPage(cKey, true, true);
    if (!p) {
        std::fprintf(stderr, "no se abrió la pestaña %s\n", qPrintable(cKey));
        ++nFallos;
        return nullptr;
    }
    espera(300);
    guarda(&oMain, cFile);
    return p;
}

void dialogoModal(const std::function<void()>& bAbre, const std::function<void(QWidget*)>& bHaz, const QString& cNombre,
                  int& nFallos)
{
    QTimer::singleShot(400, [bHaz, cNombre, &nFallos] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) {
            std::fprintf(stderr, "no se abrió el diálogo de %s\n", qPrintable(cNombre));
            ++nFallos;
            return;
        }
        bHaz(w);
        static_cast<QDialog*>(w)->done(2);
    });
    bAbre();
}

bool guarda(QWidget* w, const QString& cFile)
{
    const bool lOk = w->grab().save(cFile);
    std::printf("%s %s\n", lOk ? "escrita" : "ERROR", qPrintable(cFile));
    return lOk;
}

void vistaPrevia(QWidget* oParent, TReport& oRep, const QString& cFile)
{
    QDialog* d = vlmShowPreview(oRep.Build(), oParent, false);
    if (!d)
        return;
    d->resize(1100, 800);
    espera(400);
    guarda(d, cFile);
    d->close();
    d->deleteLater();
    espera(100);
}

void dialogo(QWidget& o, const QString& cFile)
{
    o.show();
    o.adjustSize();
    espera(300);
    guarda(&o, cFile);
    o.close();
}

void espera(int nMs)
{
    QTest::qWait(nMs);
}

void teclea(const QString& c)
{
    if (!c.isEmpty())
        QTest::keyClicks(QApplication::focusWidget(), c, Qt::NoModifier, 15);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    espera();
    if (qEnvironmentVariableIsSet("SHOT_TRAZA"))
        std::printf("tras '%s': foco %s modal %s\n", qPrintable(c),
                    QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "-",
                    QApplication::activeModalWidget() ? QApplication::activeModalWidget()->metaObject()->className() : "-");
}

bool Escena::prepara()
{
    if (!creaRaiz(oRoot))
        return false;
    oMain = std::make_unique<TFrmMain>(false);
    oMain->resize(1280, 800);
    oMain->show();
    return true;
}

} // namespace shot
