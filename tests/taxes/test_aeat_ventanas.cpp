// The run dialog and the box editor on the offscreen platform.
#include <gtest/gtest.h>

#include "components/TVlmControls.h"
#include "platform/script/ScriptRuntime.h"
#include "platform/ui/VlmMsg.h"
#include "services/TConfigRow.h"
#include "services/TContaServicios.h"
#include "shell/TReport.h"
#include "taxes/TFrmAeatModelo.h"
#include "taxes/TFrmRunAeatLiquid.h"
#include "taxes/core/TAeatModelo.h"
#include "tests/support/TTestCompany.h"
#include "tests/taxes/DisenoAeat.h"
#include "tests/taxes/ModeloFixture.h"

#include <QComboBox>
#include <QFile>
#include <QMap>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace modelos;

// The two invoices at 21%, with bases 10000 in May and 1000 in November, both fall in the
// whole-year period chosen below.
TEST(AeatVentanas, DialogoDeEjecucion)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    factura(oCo.db(), 1, "R", QDate(2024, 5, 15), {{21, 10000, 2100}});
    factura(oCo.db(), 2, "R", QDate(2024, 11, 15), {{21, 1000, 210}});
    TFrmRunAeatLiquid oDlg;
    // Type 1 lists the VAT models; type 2 lists a different set of three.
    oDlg.SetType(1);
    // OK stays disabled until a model is chosen.
    EXPECT_FALSE(oDlg.oBtnOk->isEnabled());
    QStringList aModelos;
    for (int i = 0; i < oDlg.oCbModelo->count(); ++i)
        aModelos << oDlg.oCbModelo->itemText(i);
    EXPECT_EQ(aModelos, QStringList({"303#2022.00: IVA. Autoliquidación", "303#2023.00: IVA. Autoliquidación",
                                     "303#2024.40: IVA. Autoliquidación", "390#2022.00: IVA. Declaración resumen anual"}));
    oDlg.SetType(2);
    EXPECT_EQ(oDlg.oCbModelo->count(), 3);
    oDlg.SetType(1);
    // Choosing a model enables OK and starts the period on the first quarter.
    oDlg.oCbModelo->setCurrentIndex(0);
    EXPECT_TRUE(oDlg.oBtnOk->isEnabled());
    EXPECT_EQ(oDlg.oCbPeriodo->currentText(), "1T - Primer trimestre");
    oDlg.oSpEjercicio->setValue(2024);
    oDlg.oCbPeriodo->setCurrentText("A - Año completo");
    QString cPeriodo, cCasilla7, cTitulo;
    // bEditor receives the editor instead of the dialog showing it, so the test can read the
    // model's period, the window title and the label of box 7.
    oDlg.bEditor = [&](TFrmAeatModelo& e) {
        cPeriodo = e.oModelo->cPeriodo;
        cTitulo = e.windowTitle();
        for (int i = 0; i < e.oModelo->aCampos.size(); ++i)
            if (e.oModelo->aCampos.at(i).nCasilla == 7)
                cCasilla7 = qobject_cast<QLabel*>(e.aControles.at(i))->text();
    };
    oDlg.oBtnOk->click();
    EXPECT_EQ(cPeriodo, "A");
    // Box 7 adds both bases, 10000 + 1000, and shows them with a dot for thousands and a comma for
    // decimals.
    EXPECT_EQ(cCasilla7, "11.000,00");
    EXPECT_EQ(cTitulo, "Edición modelo AEAT: Modelo 303 - IVA. Autoliquidación - Ejercicio: 2024 - Periodo: A");
}

// Choosing a model, a year or a period moves the choice to the version that
// serves it; a period no version serves keeps the user's choice.
TEST(AeatVentanas, VersionSegunPeriodo)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    TFrmRunAeatLiquid oDlg;
    oDlg.SetType(1);
    oDlg.oSpEjercicio->setValue(2024);
    oDlg.oCbPeriodo->setCurrentText("2T - Segundo trimestre");
    oDlg.oCbModelo->setCurrentIndex(0);
    // setCurrentIndex alone does not emit activated, so the signal is emitted here to act as the
    // user's choice, which is what moves to the version serving 2T 2024.
    emit oDlg.oCbModelo->activated(0);
    EXPECT_EQ(oDlg.oCbModelo->currentText(), "303#2023.00: IVA. Autoliquidación");
    // The note names the menu where the models are kept.
    EXPECT_TRUE(oDlg.oLbNota->text().contains("Fichero-&gt;Tablas principales-&gt;Liquidaciones AEAT")) << oDlg.oLbNota->text().toStdString();
    const struct {
        int nEjercicio;
        const char* cPeriodo;
        const char* cModelo;
    } aCasos[] = {{2024, "4T - Cuarto trimestre", "303#2024.40"}, {2024, "09 - Septiembre", "303#2023.00"},
                  {2022, "1T - Primer trimestre", "303#2022.00"}, {2026, "01 - Enero", "303#2024.40"},
                  {2021, "1T - Primer trimestre", "303#2024.40"}};
    for (const auto& c : aCasos) {
        oDlg.oSpEjercicio->setValue(c.nEjercicio);
        oDlg.oCbPeriodo->setCurrentText(c.cPeriodo);
        EXPECT_TRUE(oDlg.oCbModelo->currentText().startsWith(c.cModelo)) << c.nEjercicio << " " << c.cPeriodo;
    }
    // The 390 has one version: choosing it stays on it.
    oDlg.oCbModelo->setCurrentIndex(3);
    emit oDlg.oCbModelo->activated(3);
    EXPECT_TRUE(oDlg.oCbModelo->currentText().startsWith("390#2022.00"));
}

// The 303 in the editor: each box with its number in front of its name, the
// year as its four digits.
TEST(AeatVentanas, EditorConNumerosDeCasilla)
{
    // The company's period is 2026 so that the 2026 invoice and run fall inside it.
    TTestCompany oCo(TTestCompany::TOptions{.nPeriodo = 2026});
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    factura(oCo.db(), 1, "R", QDate(2026, 5, 15), {{21, 10000, 2100}});
    TAeatModelo o(303, 2024.40);
    o.LoadData(2026, "2T");
    o.Calculate();
    TFrmAeatModelo e;
    e.Run(&o, false);
    QMap<QString, QString> aFilas;
    // Fields without a control are skipped. Each row is keyed by the name as NombreCasilla builds
    // it, "[nn] name", and editable fields are marked instead of read.
    for (int i = 0; i < o.aCampos.size(); ++i) {
        if (!e.aControles.at(i))
            continue;
        const auto* lb = qobject_cast<QLabel*>(e.aControles.at(i));
        aFilas[TFrmAeatModelo::NombreCasilla(o.aCampos.at(i))] = lb ? lb->text() : QStringLiteral("(editable)");
    }
    // The year shows as 2026, while the amounts show with a thousands dot and decimal comma.
    const QList<QPair<QString, QString>> aCasos = {{"Ejercicio", "2026"},
                                                   {"[07] IVA devengado. Régimen general 21% - Base imponible", "10.000,00"},
                                                   {"[09] IVA devengado. Régimen general 21% - Cuota", "2.100,00"},
                                                   {"[27] Total cuota devengada", "2.100,00"},
                                                   {"[71] Resultado de la liquidación", "2.100,00"}};
    for (const auto& c : aCasos)
        EXPECT_EQ(aFilas.value(c.first, "(no está)"), c.second) << c.first.toStdString();
    QStringList aEtiquetas;
    // Every label in the editor is searched, to prove the numbered caption is shown and that the
    // year is never formatted as "2.026".
    for (const QLabel* l : e.findChildren<QLabel*>())
        aEtiquetas << l->text().trimmed();
    EXPECT_TRUE(aEtiquetas.contains("[27] Total cuota devengada"));
    EXPECT_FALSE(aEtiquetas.contains("2.026"));
}

TEST(AeatVentanas, EditorDeCasillas)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    // Fixture rows give the page, name, box, type, from-position and length, then optional
    // calculation, default, obligatory flag and pick list. The pick lists are lines of text, some
    // with a "//" comment.
    modelo(oCo.db(), {{1, "Opción", 1, 2, 1, 1, "", 0, "1", false, "1 // uno\r\n2 // dos"},
                      {1, "Clave", 2, 1, 2, 2, "", 0, "AB", false, "ABC larga\r\nXY otra"},
                      {1, "Importe", 3, 5, 4, 17, "RETURN 1234.5"},
                      {1, "Eco", 4, 1, 21, 2, "? 'hola'\r\nRETURN 'x'"}});
    // Only editable boxes with a pick list become drop-downs, so boxes 1 and 2 are made editable.
    oCo.db().run("UPDATE ModelosCampos SET Editable = 1 WHERE Casilla IN ('1', '2')");
    std::vector<QString> aConsola;
    // The console callback records script output, so the test can show that output made while the
    // editor runs goes to the editor's log instead.
    vscript::Runtime::instance().setConsole([&](const QString& c) { aConsola.push_back(c); });
    TScopedRecordingPresenter oRec;
    {
        TAeatModelo o(990, 1);
        TFrmAeatModelo e;
        o.LoadData(2024, "2T");
        o.Calculate();
        e.Run(&o, false);
        auto* cb = qobject_cast<QComboBox*>(e.aControles.at(0));
        ASSERT_TRUE(cb);
        EXPECT_EQ(cb->count(), 2);
        // The item keeps the text before "//", trailing space included.
        EXPECT_EQ(cb->itemText(0), "1 ");
        EXPECT_EQ(cb->currentIndex(), 0);
        EXPECT_EQ(qobject_cast<QLabel*>(e.aControles.at(2))->text(), "1.234,50");
        EXPECT_TRUE(e.oMemLog->toPlainText().contains("hola"));
        EXPECT_TRUE(aConsola.empty());

        // A drop-down text longer than the field is cut to its length.
        auto* cb2 = qobject_cast<QComboBox*>(e.aControles.at(1));
        cb2->setCurrentIndex(0);
        // ActModelo copies the controls' current values back into the model.
        e.ActModelo();
        // "ABC larga" is cut to the two positions of the Clave field.
        EXPECT_EQ(o.Casilla(2).toString(), "AB");
        EXPECT_EQ(o.Casilla(1).toNumber(), 1.0);

        // The preset yes answers any question Check asks before it reports.
        oRec->answer(VLM_SI);
        e.Check();
        EXPECT_EQ(oRec->aShown.last().cText, "Modelo correcto");

        // The listing: the visible boxes with their values as shown.
        QStringList aValores;
        // bImprime replaces real printing; LineasImpresion gives a name and shown value for each
        // visible box.
        e.bImprime = [&](TReport& r) {
            r.Create();
            for (const auto& l : o.LineasImpresion())
                aValores << l.first + "=" + l.second;
            return true;
        };
        EXPECT_TRUE(e.Imprimir());
        // Clave prints the drop-down's full text even though its stored value is "AB".
        EXPECT_EQ(aValores, QStringList({"Opción=1", "Clave=ABC larga", "Importe=1.234,50", "Eco=x"}));
        e.close();
    }
    // Once the editor is gone, console output reaches the callback again.
    vscript::Runtime::instance().consoleWrite("fuera");
    ASSERT_EQ(aConsola.size(), 1u);
    EXPECT_EQ(aConsola.front(), "fuera");
    vscript::Runtime::instance().setConsole({});
}

TEST(AeatVentanas, ExportacionDesdeElEditor)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    // The single field is obligatory and has no value, so the model fails its check.
    modelo(oCo.db(), {{1, "Obligatorio", 1, 5, 1, 17, "", 0, "", true}});
    QTemporaryDir oDir;
    TScopedRecordingPresenter oRec;
    TAeatModelo o(990, 1);
    TFrmAeatModelo e;
    o.LoadData(2024, "2T");
    o.Calculate();
    e.Run(&o, false);
    int nDialogos = 0;
    QString cCarpetaVista;
    // The hook stands in for the save dialog: it counts the calls, records the folder offered and
    // returns a path in the temporary folder. The extension offered is the model number.
    e.bFichero = [&](const QString& cCarpeta, const QString& cNombre, const QString& cExt) {
        ++nDialogos;
        cCarpetaVista = cCarpeta;
        EXPECT_EQ(cExt, "990");
        return oDir.filePath(cNombre);
    };
    e.Exportar();
    // Export stops before the save dialog when the model has errors.
    EXPECT_EQ(nDialogos, 0);
    EXPECT_EQ(oRec->aShown.last().cText, "Se han encontrado errores en el modelo. Imposible continuar");

    oCo.db().run("UPDATE ModelosCampos SET Obligatorio = 0");
    TAeatModelo o2(990, 1);
    TFrmAeatModelo e2;
    o2.LoadData(2024, "2T");
    o2.Calculate();
    e2.Run(&o2, false);
    // The same counting hook is reused so that nDialogos counts across both editors.
    e2.bFichero = e.bFichero;
    e2.Exportar();
    EXPECT_EQ(nDialogos, 1);
    EXPECT_EQ(oRec->aShown.last().cText, "Exportación realizada con éxito");
    // The preset yes answers any question the second export asks.
    oRec->answer(VLM_SI);
    e2.Exportar();
    // By this export, the folder offered is the one the previous file was written to.
    EXPECT_EQ(cCarpetaVista, QFileInfo(oDir.filePath("x")).absolutePath());
}

// A 4T 303 whose user sets "Exonerado de la declaración-resumen anual (390)"
// to "1 Sí" gets the page 04 the design then asks for, with what was typed
// on it at the design's positions, right after page 03; set back to "2 No"
// the file has no page 04.
TEST(AeatVentanas, ExoneradoDel390EscribeLaPagina04)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    factura(oCo.db(), 1, "R", QDate(2024, 11, 15), {{21, 1000, 210}});
    // The company NIF is set and the config reloaded because the exported file is named after it
    // (NIF plus ".303").
    oCo.db().run("UPDATE Config SET Nif = 'B12345674'");
    OSRV->oRSConfig()->Load();
    // The design's positions of page 04, by box and by description.
    QMap<int, QPair<int, int>> aCasillas;
    QPair<int, int> oActividad, oFin;
    // Each design row's 1-based position and length are recorded by box number (casillaDe gives 0
    // when there is none), plus the activity code and the end-of-record marker.
    for (const disenos::TCampoDiseno& r :
         disenos::leeHoja(QStringLiteral(TABULON_SOURCE_DIR "/tests/fixtures/aeat/DR303e24v200_DP30304.csv"))) {
        const QPair<int, int> p{r.cPos.toInt(), r.cLon.toInt()};
        if (const int n = disenos::casillaDe(r.cDescripcion))
            aCasillas[n] = p;
        if (r.cDescripcion.endsWith(QStringLiteral("B - Código de actividad - Principal")))
            oActividad = p;
        if (r.cDescripcion.startsWith(QStringLiteral("Indicador de fin de registro")))
            oFin = p;
    }
    ASSERT_TRUE(aCasillas.contains(80) && aCasillas.contains(107) && aCasillas.contains(88) && oActividad.first > 0);

    TAeatModelo o(303, 2024.40);
    o.LoadData(2024, "4T");
    ASSERT_TRUE(o.Calculate());
    TFrmAeatModelo e;
    e.Run(&o, false);
    QComboBox* cbExonerado = nullptr;
    QLineEdit *edActividad = nullptr, *ed80 = nullptr;
    for (int i = 0; i < o.aCampos.size(); ++i) {
        const TAeatModelo::TCampo& c = o.aCampos.at(i);
        if (c.cNombre.startsWith("Exonerado de la declaración-resumen anual"))
            cbExonerado = qobject_cast<QComboBox*>(e.aControles.at(i));
        if (c.nPagina == 4 && c.cNombre.endsWith("B - Código de actividad - Principal"))
            edActividad = qobject_cast<QLineEdit*>(e.aControles.at(i));
        if (c.nPagina == 4 && c.nCasilla == 80)
            ed80 = qobject_cast<QLineEdit*>(e.aControles.at(i));
    }
    ASSERT_TRUE(cbExonerado && edActividad && ed80);
    EXPECT_EQ(o.Check().toStdString(), "");
    // The option starts on "2" (No), so page 04 is not there until it is changed.
    EXPECT_TRUE(cbExonerado->currentText().startsWith("2")) << cbExonerado->currentText().toStdString();
    cbExonerado->setCurrentIndex(cbExonerado->findText("1 Sí"));
    ASSERT_EQ(cbExonerado->currentText(), "1 Sí");
    edActividad->setText("A01");
    ed80->setText("12.345,67");
    // The total [88] follows the figures typed once recalculated.
    TScopedRecordingPresenter oRec;
    oRec->answer(VLM_SI);
    // Calcular asks a question before recalculating, answered yes here, and box 88 takes the
    // 12.345,67 typed in box 80.
    e.Calcular();

    QTemporaryDir oDir;
    e.bFichero = [&](const QString&, const QString& cNombre, const QString&) { return oDir.filePath(cNombre); };
    const auto exporta = [&]() {
        e.Exportar();
        EXPECT_EQ(oRec->aShown.last().cText, "Exportación realizada con éxito");
        QFile f(oDir.filePath(OSRV->Nif() + ".303"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        // The file has one byte per position, so it is read back as Latin-1.
        return QString::fromLatin1(f.readAll());
    };
    const QString cFichero = exporta();
    const qsizetype n04 = cFichero.indexOf("<T30304000>");
    ASSERT_GE(n04, 0);
    // Page 04 starts right after the 12 characters of page 03's closing tag.
    EXPECT_EQ(n04, cFichero.indexOf("</T30303000>") + 12);
    // The page runs up to the last position of its end marker: position plus length minus one.
    const QString cPagina = cFichero.mid(n04, oFin.first + oFin.second - 1);
    // en turns a 1-based design position into a 0-based offset within the page.
    const auto en = [&](QPair<int, int> p) { return cPagina.mid(p.first - 1, p.second); };
    EXPECT_EQ(en(oActividad), "A01");
    // 12.345,67 is written in hundredths over 17 positions.
    EXPECT_EQ(en(aCasillas.value(80)), "00000000001234567");
    EXPECT_EQ(en(aCasillas.value(107)), "10000");
    EXPECT_EQ(en(aCasillas.value(88)), "00000000001234567");
    EXPECT_EQ(en(oFin), "</T30304000>");
    // Page 01 says it too: position 128 of the design.
    const qsizetype n01 = cFichero.indexOf("<T30301000>");
    // n01 + 127 is position 128 of page 01, which carries the exemption as 1.
    EXPECT_EQ(cFichero.mid(n01 + 127, 1), "1");

    cbExonerado->setCurrentIndex(cbExonerado->findText("2 No"));
    oRec->answer(VLM_SI);
    const QString cSin = exporta();
    EXPECT_FALSE(cSin.contains("<T30304000>"));
    // Only page 04 goes away: the file shrinks by exactly its length.
    EXPECT_EQ(cSin.size(), cFichero.size() - cPagina.size());
}

// The 390's "Índice cuota" boxes show and take their five decimals: typed
// as 0,95000, written as 095000 at the design's position of page 05.
TEST(AeatVentanas, IndiceCuotaConCincoDecimales)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    // Version 2022.00 of the 390 is run for 2024's whole year.
    TAeatModelo o(390, 2022.00);
    o.LoadData(2024, "A");
    ASSERT_TRUE(o.Calculate());
    TFrmAeatModelo e;
    e.Run(&o, false);
    int nIndices = 0;
    for (int i = 0; i < o.aCampos.size(); ++i) {
        if (!o.aCampos.at(i).cNombre.endsWith("Actividad 1 - Indice cuota"))
            continue;
        ++nIndices;
        auto* ed = qobject_cast<QLineEdit*>(e.aControles.at(i));
        ASSERT_TRUE(ed);
        EXPECT_EQ(ed->text(), "0,00000");
        // The box starts at "0,00000". The 0,95000 typed is read back as 0.95.
        ed->setText("0,95000");
        e.ActModelo();
        EXPECT_DOUBLE_EQ(o.aCampos.at(i).uValor.toNumber(), 0.95);
        // Page 05 is element 5 of the array. nImpOffset is 1-based, and 0.95 with five decimals is
        // 95000, padded to 6 positions as 095000.
        EXPECT_EQ(o.ExportToArray().at(5).mid(o.aCampos.at(i).nImpOffset - 1, 6), "095000");
        EXPECT_EQ(o.aCampos.at(i).nImpOffset, 672);
    }
    // Exactly one field matches the name.
    EXPECT_EQ(nIndices, 1);
}

// The period follows the model: an annual one (the 390, or a model of the
// user's own whose envelope names the period "0A", like a 190) offers the
// whole year only and is run for it; back on a periodic model the period
// chosen before returns.
TEST(AeatVentanas, ModeloAnualSoloAnual)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    // The user's own model 190 (type 2) has an envelope field whose default "0A" marks it as
    // annual.
    modelo(oCo.db(), {{0, "Periodo", 0, 1, 1, 2, "", 0, "0A"}, {1, "Perceptores", 1, 2, 1, 9}}, 2, 190);
    const auto periodos = [](const TFrmRunAeatLiquid& d) {
        QStringList a;
        for (int i = 0; i < d.oCbPeriodo->count(); ++i)
            a << d.oCbPeriodo->itemText(i);
        return a;
    };
    TFrmRunAeatLiquid oDlg;
    oDlg.SetType(1);
    oDlg.oSpEjercicio->setValue(2024);
    oDlg.oCbModelo->setCurrentIndex(1);
    oDlg.oCbPeriodo->setCurrentText("2T - Segundo trimestre");
    // A periodic model offers 17 periods.
    ASSERT_EQ(periodos(oDlg).size(), 17);
    // Index 3 is the 390, which is annual.
    oDlg.oCbModelo->setCurrentIndex(3);
    ASSERT_TRUE(oDlg.oCbModelo->currentText().startsWith("390#"));
    EXPECT_EQ(periodos(oDlg), QStringList({"A - Año completo"}));
    QString cPeriodo;
    int nModelo = 0;
    // The hook records which model and period the OK button ran.
    oDlg.bEditor = [&](TFrmAeatModelo& e) {
        cPeriodo = e.oModelo->cPeriodo;
        nModelo = e.oModelo->nModelo;
    };
    oDlg.oBtnOk->click();
    EXPECT_EQ(nModelo, 390);
    EXPECT_EQ(cPeriodo, "A");

    TFrmRunAeatLiquid oOtro;
    oOtro.SetType(1);
    oOtro.oCbModelo->setCurrentIndex(3);
    // Going from the 390 back to a periodic model restores the list, starting at the first
    // quarter.
    oOtro.oCbModelo->setCurrentIndex(0);
    EXPECT_EQ(periodos(oOtro).size(), 17);
    EXPECT_EQ(oOtro.oCbPeriodo->currentText(), "1T - Primer trimestre");
    oOtro.oCbPeriodo->setCurrentText("3T - Tercer trimestre");
    oOtro.oCbModelo->setCurrentIndex(3);
    oOtro.oCbModelo->setCurrentIndex(2);
    // The 3T chosen before the annual model returns when a periodic model is chosen again.
    EXPECT_EQ(oOtro.oCbPeriodo->currentText(), "3T - Tercer trimestre");

    // Withholding models: the 111 and 115 by quarter, a 190 of the user's own by year.
    oOtro.SetType(2);
    for (int i = 0; i < oOtro.oCbModelo->count(); ++i) {
        oOtro.oCbModelo->setCurrentIndex(i);
        const bool lAnual = oOtro.oCbModelo->currentText().startsWith("190#");
        EXPECT_EQ(periodos(oOtro).size(), lAnual ? 1 : 17) << oOtro.oCbModelo->currentText().toStdString();
    }
}
