// Pictures of the invoice editor for a look by eye, on the sample company
// at 1366 x 768: a received invoice of a professional with three VAT lines
// (21, 10 and 4 %), 15 % withholding and the 30-60-90 method, typed with the
// keyboard (Enter moving on, as the user's preference allows); an issued
// invoice; the key windows over it; and the same received invoice on a dark
// theme.
// Usage: tabulon_shot_factura <output folder> [theme]

#include "ShotComun.h"

#include "components/TVlmControls.h"
#include "invoices/editor/TFldFactura.h"
#include "masters/Buscadores.h"
#include "services/TContaServicios.h"
#include "shell/TFrmMain.h"

#include <QApplication>
#include <QTest>
#include <cstdio>

using shot::espera;
using shot::guarda;

namespace {

QWidget* foco()
{
    return QApplication::focusWidget();
}

// Types over the field with the focus, then Enter (on to the next one).
void escribe(const QString& c)
{
    if (auto* e = qobject_cast<QLineEdit*>(foco()))
        e->selectAll();
    shot::teclea(c);
}

void hasta(QWidget* w)
{
    for (int i = 0; i < 60 && foco() != w; ++i) {
        QTest::keyClick(foco(), Qt::Key_Tab);
        espera(20);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString cTema = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    shot::inicia(cTema);
    RegistraSelectores();
    RegistraPaginasFacturas();
    const QString cOut = shot::carpetaSalida(argc, argv);
    const QString cSufijo = cTema.isEmpty() ? QString() : QStringLiteral("_") + cTema.toLower();
    shot::Escena oEscena;
    if (!oEscena.prepara())
        return 1;
    TFrmMain& oMain = *oEscena.oMain;
    oMain.resize(1366, 768);
    if (!shot::rellenaEmpresa(
            {QStringLiteral("INSERT OR IGNORE INTO Cuentas (Codigo, Nombre, Tipo) VALUES "
                            "('4100000009', 'Asesores Reunidos, S.L.P.', 'H'), "
                            "('6230000000', 'Servicios de profesionales independientes', 'D')"),
             QStringLiteral("INSERT INTO Terceros (Codigo, Nombre, Cif, Pais, Proveedor, CuentaProveedor, CuentaContra, "
                            "FPagoID, IvaDefecto, Irpf, PorcentIrpf) VALUES (9001, 'ASESORES REUNIDOS, S.L.P.', "
                            "'B46000019', 'ES', 1, '4100000009', '6230000000', 11, 1, 1, 15)"),
             QStringLiteral("UPDATE Config SET TipIvaRec = 1, TipIvaEmi = 21, CtaDirecto = '5720000000'")},
            true))
        return 1;
    qApp->setProperty("lIntroNav", true);
    QApplication::setActiveWindow(&oMain);

    // ---- received: three VAT lines, withholding, 30-60-90
    auto* p = qobject_cast<TFldFactura*>(oMain.OpenFolderPage(QStringLiteral("Factura"), false));
    if (!p)
        return 1;
    p->setProperty("dFecha", QDate(2024, 4, 10));
    p->Alta();
    espera(300);
    QApplication::setActiveWindow(&oMain);
    escribe(QString());                          // the issue date as it is
    escribe(QStringLiteral("2024/118"));         // document (the party comes next)
    escribe(QStringLiteral("9001"));             // the supplier, found by code
    espera(200);
    hasta(p->oEdBase[0]);
    escribe(QStringLiteral("1250"));
    QTest::keyClicks(foco(), QStringLiteral("2"));  // 10 %
    escribe(QString());
    escribe(QStringLiteral("320,5"));
    QTest::keyClicks(foco(), QStringLiteral("3"));  // 4 %
    escribe(QString());
    escribe(QStringLiteral("86,4"));
    hasta(p->oEdConcep);
    espera(200);
    std::printf("recibida: total %s, pagos %s, retención %s, aceptar %d\n",
                qPrintable(p->oEdTotalFra->Value().toString()), qPrintable(p->oEdTotalPagos->Value().toString()),
                qPrintable(p->oEdCuotaRet->text()), p->oBtnOk->isEnabled());
    guarda(&oMain, cOut + QStringLiteral("/factura_recibida") + cSufijo + QStringLiteral(".png"));
    if (!cSufijo.isEmpty())
        return 0;

    // ---- the key windows over it
    int nFallos = 0;
    const auto modal = [&](TVlmButton* oBtn, const QString& cFichero) {
        shot::dialogoModal([oBtn] { oBtn->click(); },
                           [&](QWidget* w) { guarda(w->window(), cOut + cFichero); }, cFichero, nFallos);
    };
    modal(p->oBtnClaveReg, QStringLiteral("/factura_clave_regimen.png"));
    modal(p->oBtnAeatInfo, QStringLiteral("/factura_info_adicional.png"));

    // ---- issued
    auto* q = qobject_cast<TFldFactura*>(oMain.OpenFolderPage(QStringLiteral("Factura"), false));
    if (!q)
        return 1;
    q->setProperty("dFecha", QDate(2024, 4, 12));
    q->Alta(QStringLiteral("R"));
    espera(300);
    QApplication::setActiveWindow(&oMain);
    escribe(QString());
    escribe(QStringLiteral("A-2024/041"));
    escribe(QString());
    escribe(QStringLiteral(".1"));               // the first customer's account
    espera(200);
    hasta(q->oEdBase[0]);
    escribe(QStringLiteral("3480,75"));
    hasta(q->oEdTrasCta[0]);
    escribe(QStringLiteral("7000000000"));
    espera(200);
    hasta(q->oEdConcep);
    espera(200);
    std::printf("emitida: total %s, aceptar %d\n", qPrintable(q->oEdTotalFra->Value().toString()), q->oBtnOk->isEnabled());
    guarda(&oMain, cOut + QStringLiteral("/factura_emitida.png"));
    return nFallos == 0 ? 0 : 1;
}
