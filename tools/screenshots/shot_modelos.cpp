// Pictures of the return models on the sample company with a second quarter
// of 2024 of invoices and withholdings: the run dialog, the 303's box editor
// after its calculation in the version that serves the quarter, its listing
// (preview and PDF), the 111's editor, and the 390 of the sample's year at
// its pages of accrued VAT, deductible VAT and results.
// Usage: tabulon_shot_modelos <output folder>

#include "ShotComun.h"

#include "components/TVlmControls.h"

#include "services/TContaServicios.h"
#include "shell/TReport.h"
#include "taxes/TFrmAeatModelo.h"
#include "taxes/TFrmRunAeatLiquid.h"
#include "taxes/core/TAeatModelo.h"

#include <QApplication>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <cstdio>

namespace {

QString g_cOut;
int g_nFallos = 0;

QString fichero(const QString& c) { return g_cOut + QLatin1Char('/') + c; }

QStringList filasTrimestre()
{
    QStringList a;
    auto fac = [&a](int n, const char* cTipo, int nCod, double nBase, double nIva, double nRec = 0) {
        a << QStringLiteral("INSERT INTO Facturas (Asiento, Tipo, Fecha, NumDoc, CodIva1, Base1, Iva1, Rec1) VALUES "
                            "(%1, '%2', '2024-05-15', 'T2-%1', %3, %4, %5, %6)")
                 .arg(900000 + n).arg(QString::fromLatin1(cTipo)).arg(nCod).arg(nBase).arg(nIva).arg(nRec);
    };
    fac(1, "R", 21, 10000, 2100);
    fac(2, "R", 22, 2500, 250);
    fac(3, "R", 23, 800, 32);
    fac(4, "R", 21, 1000, 210, 52);
    fac(5, "R", 21, -500, -105);
    fac(6, "R", 28, 3000, 0);
    fac(7, "R", 27, 1200, 0);
    fac(8, "S", 1, 4000, 840);
    fac(9, "S", 1, 1000, 210);
    fac(10, "S", 6, 1500, 315);
    fac(11, "S", 10, 2000, 420);
    fac(12, "S", 14, 600, 126);
    fac(13, "S", 19, 100, 10);
    fac(14, "S", 1, 1000, 210);
    a << "INSERT OR IGNORE INTO Terceros (Codigo, Nombre, ClaveIrpf) VALUES (990001, 'ASESORES JURIDICOS SL', 'G')"
      << "INSERT OR IGNORE INTO Terceros (Codigo, Nombre, ClaveIrpf) VALUES (990002, 'PLANTILLA', 'A')"
      << "INSERT INTO Retenciones (Asiento, Tipo, Fecha, Sujeto, BaseIrpf, PorIrpf, CuotaIrpf) VALUES "
         "(900014, 1, '2024-05-15', 990001, 1000, 15, 150)"
      << "INSERT INTO Retenciones (Asiento, Tipo, Fecha, Sujeto, BaseIrpf, PorIrpf, CuotaIrpf) VALUES "
         "(900020, 1, '2024-06-30', 990002, 6000, 15, 900)";
    return a;
}

void editor(QWidget* oMain, int nModelo, double nVersion, const QString& cPeriodo, const QString& cNombre)
{
    TAeatModelo o(nModelo, nVersion);
    TFrmAeatModelo e(oMain);
    o.LoadData(2024, cPeriodo);
    o.Calculate();
    e.Run(&o, false);
    e.resize(820, 700);
    e.show();
    shot::espera(300);
    shot::guarda(&e, fichero(cNombre + QStringLiteral(".png")));
    // Further down, where the totals are.
    e.oScroll->verticalScrollBar()->setValue(e.oScroll->verticalScrollBar()->maximum() / 2);
    shot::espera(200);
    shot::guarda(&e, fichero(cNombre + QStringLiteral("_totales.png")));
    if (nModelo == 390) {
        // The 390 is long: its deductible VAT and its results further down.
        for (int n : {2, 3, 4}) {
            e.oScroll->verticalScrollBar()->setValue(e.oScroll->verticalScrollBar()->maximum() * n / 8);
            shot::espera(150);
            shot::guarda(&e, fichero(cNombre + QStringLiteral("_%1.png").arg(n)));
        }
        // The farming index of page 05, with its five decimals.
        for (int i = 0; i < o.aCampos.size(); ++i)
            if (o.aCampos.at(i).nTipo == 7 && e.aControles.value(i)) {
                e.oScroll->ensureWidgetVisible(e.aControles.at(i));
                shot::espera(150);
                shot::guarda(&e, fichero(cNombre + QStringLiteral("_indice.png")));
                break;
            }
        for (int i = 0; i < o.aCampos.size(); ++i)
            if (o.aCampos.at(i).nCasilla == 95 && e.aControles.value(i)) {
                e.oScroll->ensureWidgetVisible(e.aControles.at(i));
                shot::espera(150);
                shot::guarda(&e, fichero(cNombre + QStringLiteral("_resultados.png")));
            }
    }
    if (nModelo == 303) {
        // Page 04, for those exempt from the 390.
        for (int i = 0; i < o.aCampos.size(); ++i)
            if (o.aCampos.at(i).nPagina == 4 && e.aControles.value(i)) {
                e.oScroll->ensureWidgetVisible(e.aControles.at(i));
                shot::espera(150);
                shot::guarda(&e, fichero(cNombre + QStringLiteral("_pagina04.png")));
                break;
            }
        std::unique_ptr<TReport> r = InformeModelo(o);
        shot::vistaPrevia(&e, *r, fichero(QStringLiteral("modelo303_listado.png")));
        std::unique_ptr<TReport> r2 = InformeModelo(o);
        if (!r2->GenPDF(fichero(QStringLiteral("modelo303_listado.pdf")))) {
            std::fprintf(stderr, "no se generó el PDF: %s\n", qPrintable(r2->cError()));
            ++g_nFallos;
        }
    }
    e.close();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    shot::inicia();
    g_cOut = shot::carpetaSalida(argc, argv);
    shot::Escena oEscena;
    if (!oEscena.prepara())
        return 1;
    TFrmMain& oMain = *oEscena.oMain;
    if (!shot::rellenaEmpresa(filasTrimestre(), true))
        return 1;

    shot::dialogoModal(
        [&] {
            TFrmRunAeatLiquid d(&oMain);
            d.SetType(1);
            d.oSpEjercicio->setValue(2024);
            d.ShowModal();
        },
        [](QWidget* w) {
            auto* d = static_cast<TFrmRunAeatLiquid*>(w);
            d->oCbModelo->setCurrentIndex(0);
            emit d->oCbModelo->activated(0);
            d->oCbPeriodo->setCurrentIndex(1);
            shot::espera(250);
            shot::guarda(w, fichero(QStringLiteral("modelos_ejecucion.png")));
        },
        QStringLiteral("ejecución"), g_nFallos);
    // An annual model offers the whole year only.
    shot::dialogoModal(
        [&] {
            TFrmRunAeatLiquid d(&oMain);
            d.SetType(1);
            d.oSpEjercicio->setValue(2024);
            d.ShowModal();
        },
        [](QWidget* w) {
            auto* d = static_cast<TFrmRunAeatLiquid*>(w);
            d->oCbModelo->setCurrentIndex(d->oCbModelo->count() - 1);
            shot::espera(250);
            shot::guarda(w, fichero(QStringLiteral("modelos_ejecucion_anual.png")));
        },
        QStringLiteral("ejecución anual"), g_nFallos);

    editor(&oMain, 303, 2023, QStringLiteral("2T"), QStringLiteral("modelo303_editor"));
    editor(&oMain, 390, 2022, QStringLiteral("A"), QStringLiteral("modelo390_editor"));
    editor(&oMain, 111, 2016, QStringLiteral("2T"), QStringLiteral("modelo111_editor"));
    return g_nFallos == 0 ? 0 : 1;
}
