// Pictures of the maintenance dialogs on the sample company: verification
// and repair (idle, running, finished with "Errores"), backups (idle and
// during a backup to a folder) and the server-edition updater's pages
// (success and failure).
// Usage: tabulon_shot_mantenimiento <output folder>

#include "ShotComun.h"

#include "components/TVlmControls.h"
#include "maintenance/TFrmActualizaMariaDB.h"
#include "maintenance/TFrmCopiasSeg.h"
#include "maintenance/TFrmRepara.h"
#include "platform/sql/SqlDatabase.h"
#include "services/TContaServicios.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cstdio>

namespace {

void repara(TFrmMain& oMain, const QString& cOut)
{
    TFrmRepara f(&oMain);
    TFrmRepara::AbreFichero() = [](const QString& c) { std::printf("Repara.log: %s\n", qPrintable(c)); };
    f.show();
    shot::espera(300);
    shot::guarda(&f, cOut + QStringLiteral("/repara_inicio.png"));
    f.OnPaso = [&](int n) {
        if (n == 2) {
            shot::espera(100);
            shot::guarda(&f, cOut + QStringLiteral("/repara_en_curso.png"));
        }
    };
    f.BtnMainClick();
    shot::espera(200);
    shot::guarda(&f, cOut + QStringLiteral("/repara_fin.png"));
    f.BtnErroresClick();
    f.close();
}

void copias(TFrmMain& oMain, const QString& cOut)
{
    QTemporaryDir oDestino;
    TFrmCopiasSeg f(&oMain);
    f.show();
    shot::espera(300);
    shot::guarda(&f, cOut + QStringLiteral("/copias_inicio.png"));
    f.oEdLocal->setText(oDestino.path());
    auto bAntes = f.oCopias.OnProgreso;
    bool lHecha = false;
    f.oCopias.OnProgreso = [&](qint64 n, qint64 nMax) {
        bAntes(n, nMax);
        if (!lHecha && nMax > 0 && n == nMax / 2) {
            lHecha = true;
            shot::guarda(&f, cOut + QStringLiteral("/copias_en_curso.png"));
        }
    };
    f.BtnLocalSaveClick();
}

void actualiza(TFrmMain& oMain, const QString& cOut, const QString& cSentencia, const QString& cNombre)
{
    const QString cDefecto = OSRV->cDataDir() + QStringLiteral("Defecto.db");
    QFile::remove(cDefecto);
    QFile::copy(OSRV->cDataDir() + QStringLiteral("General.db"), cDefecto);
    {
        vsql::Database d;
        d.open(cDefecto, OSRV->DbPassword());
        d.run(QStringLiteral("DELETE FROM Actualizaciones"));
        d.run(QStringLiteral("INSERT INTO Actualizaciones (Version, SQLMariaDB) VALUES (22, ''), (23, ?)"), {cSentencia});
    }
    OSRV->GetDSEmpresa()->run(QStringLiteral("UPDATE Config SET Version = 22"));
    TFrmActualizaMariaDB f(QString(), &oMain);
    f.show();
    shot::espera(300);
    if (cNombre == QLatin1String("exito"))
        shot::guarda(&f, cOut + QStringLiteral("/actualiza_mariadb_1.png"));
    f.BtnRightClick();
    shot::espera(200);
    shot::guarda(&f, cOut + QStringLiteral("/actualiza_mariadb_2_") + cNombre + QStringLiteral(".png"));
    f.BtnRightClick();
    shot::espera(200);
    shot::guarda(&f, cOut + QStringLiteral("/actualiza_mariadb_3_") + cNombre + QStringLiteral(".png"));
    f.BtnRightClick();
    OSRV->GetDSEmpresa()->run(QStringLiteral("UPDATE Config SET Version = 23"));
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    shot::inicia();
    const QString cOut = shot::carpetaSalida(argc, argv);
    shot::Escena oEscena;
    if (!oEscena.prepara())
        return 1;
    TFrmMain& oMain = *oEscena.oMain;
    // A balance row lost and an entry that does not balance, for the checks to find.
    if (!shot::rellenaEmpresa(
            {QStringLiteral("DELETE FROM Saldos WHERE rowid IN (SELECT rowid FROM Saldos WHERE Periodo = 2024 LIMIT 2)"),
             QStringLiteral("INSERT INTO Apuntes (Asiento, Diario, Fecha, Cuenta, Concepto, Tipo, Importe) VALUES "
                            "(9001, '1', '2024-06-30', '5720000001', 'Ajuste de caja', 'D', 100), "
                            "(9001, '1', '2024-06-30', '7000000000', 'Ajuste de caja', 'H', 99.99)")},
            false))
        return 1;
    repara(oMain, cOut);
    copias(oMain, cOut);
    actualiza(oMain, cOut, QString(), QStringLiteral("exito"));
    actualiza(oMain, cOut, QStringLiteral("INSERT INTO NoExiste VALUES (1);"), QStringLiteral("fallo"));
    return 0;
}
