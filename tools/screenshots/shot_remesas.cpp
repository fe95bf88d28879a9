// Pictures of the remittance windows for a look by eye: on the sample
// company's portfolio, the Norma 34 file dialog with a real file chosen,
// and the transfer order letter saved as PDF beside the pictures together
// with the transfer file itself.
// Usage: tabulon_shot_remesas <output folder>

#include "ShotComun.h"

#include "components/TVlmControls.h"
#include "portfolio/TRemesa.h"
#include "portfolio/dialogs/TFrmRemesasNorma34.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    shot::inicia();
    const QString cOut = shot::carpetaSalida(argc, argv);
    shot::Escena oEscena;
    if (!oEscena.prepara())
        return 1;
    if (!shot::rellenaEmpresa({}, false))
        return 1;
    const qint64 nRemesa = OSRV->GetDSEmpresa()->scalar(QStringLiteral("SELECT MAX(RemesaID) FROM Remesas WHERE Operacion = 5")).toLongLong();
    const QString cFichero = cOut + QStringLiteral("/Remesa ") + QString::number(nRemesa) + QStringLiteral(".txt");

    TFrmRemesasNorma34 oFrm(oEscena.oMain.get());
    oFrm.nRemesa = nRemesa;
    oFrm.bPideFichero = [&](QWidget*, const QString&, const QString&, const QString&) { return cFichero; };
    int nFallos = 0;
    QTimer::singleShot(300, &oFrm, [&] {
        shot::guarda(&oFrm, cOut + QStringLiteral("/remesa_norma34_vacio.png")) || ++nFallos;
        oFrm.oBtnFile->click();
        shot::espera(150);
        shot::guarda(&oFrm, cOut + QStringLiteral("/remesa_norma34.png")) || ++nFallos;
        oFrm.oBtnOk->click();
    });
    if (oFrm.ShowModal() != 1)
        ++nFallos;
    TRemesa oRem(nRemesa);
    if (!oRem.ExportTransfer(oFrm.oEdiFile->text(), oFrm.oDatFecha->date(), oFrm.oChkDetalle->isChecked())) {
        std::fprintf(stderr, "fichero: %s\n", qPrintable(oRem.cError));
        ++nFallos;
    } else {
        std::printf("escrita %s\n", qPrintable(cFichero));
    }
    const QString cPdf = cOut + QStringLiteral("/remesa_carta.pdf");
    if (!oRem.PrintTransfer(QDate(2024, 3, 26), cPdf))
        ++nFallos;
    else
        std::printf("escrita %s\n", qPrintable(cPdf));
    return nFallos == 0 ? 0 : 1;
}
