// The models' page, the model form and the field form on the offscreen
// platform; the agency records in a user process after start-up.
#include <gtest/gtest.h>

#include "platform/script/ScriptRuntime.h"
#include "platform/ui/VlmMsg.h"
#include "scripting/ProcesosUsuario.h"
#include "services/TContaServicios.h"
#include "shell/TPageRegistry.h"
#include "shell/TReport.h"
#include "taxes/TFldAeatLiquid.h"
#include "taxes/TFrmAeatLiqCampos.h"
#include "taxes/TFrmAeatLiquid.h"
#include "taxes/TFrmRunAeatLiquid.h"
#include "tests/support/PaginaPrueba.h"
#include "tests/support/TTestCompany.h"
#include "tests/taxes/ModeloFixture.h"

#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>

using namespace modelos;

namespace {

// Collects the shown text of one column over every row of the model.
QStringList columna(QAbstractItemModel* m, int nCol)
{
    QStringList a;
    for (int r = 0; r < m->rowCount(); ++r)
        a << m->index(r, nCol).data().toString();
    return a;
}

} // namespace

// What the program registers at start-up lets a user process build agency
// records: oRec:Nif := ... sets the member.
TEST(AeatMantenimientoVentanas, RegistroYProcesoDeUsuario)
{
    // Without these two functions the script below must fail; this proves that RegistraModelosAeat
    // is what provides them.
    vscript::Runtime::instance().unregisterFunction("TAEATRECORD");
    vscript::Runtime::instance().unregisterFunction("AEATFORMAT");
    QObject oDueno;
    QString cSalida;
    // Console output of the process goes to cSalida, and the second callback empties it.
    TConsolaScript::SetTarget(&oDueno, [&](const QString& c) { cSalida += c; }, [&] { cSalida.clear(); });
    QString t = "FUNCTION Main()\r\n"
                "LOCAL oRec := TAeatRecord():New( 12 )\r\n"
                "oRec:AddMember( 'NIF', 'C', 1, 9 )\r\n"
                "oRec:AddMember( 'NUM', 'N', 10, 12 )\r\n"
                "oRec:Nif := 'b1234 Peña'\r\n"
                "oRec:Num := 7\r\n"
                "? oRec:Export(), oRec:Nif\r\n"
                "? AEATFORMAT( 'Ibáñez' )\r\n"
                "RETURN NIL";
    {
        TScopedRecordingPresenter oRec;
        TEjecucionProceso oRun;
        EXPECT_NE(oRun.Ejecuta(t, false), TEjecucionProceso::Terminado);
    }
    RegistraModelosAeat();
    EXPECT_TRUE(TPageRegistry::HasPage("AeatLiquid"));
    EXPECT_TRUE(TPageRegistry::HasAction("AeatLiquidFacturas"));
    cSalida.clear();
    TEjecucionProceso oRun;
    ASSERT_EQ(oRun.Ejecuta(t, false), TEjecucionProceso::Terminado) << oRun.oScript.cError.toStdString();
    // Traced: 'b1234 Peña' becomes "B1234 PEÑA", cut to 9 positions as "B1234 PEÑ", and 7 is
    // written in three positions as 007. The values printed by ? are joined by a space, and
    // oRec:Nif reads back the raw value.
    EXPECT_EQ(cSalida, "B1234 PEÑ007 b1234 Peña\r\nIBAÑEZ\r\n");
    TConsolaScript::SetTarget(nullptr, nullptr, nullptr);
}

// The list of models, deleting one with its fields, its definition file and a
// new model added through the form.
TEST(AeatMantenimientoVentanas, PaginaDeModelos)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    modelo(oCo.db(), {{1, "Base", 1, 5, 1, 17}});
    // In FormularioDeModelo the user is read-only before this call, and the adding and deleting
    // below rely on it.
    OSRV->SetUserRights(false, false, false);
    TPagina<TFldAeatLiquid> oPag;
    QAbstractItemModel* m = oPag->oBrowse->model();
    const QStringList aModelos = columna(m, 0);
    ASSERT_TRUE(aModelos.contains("303"));
    EXPECT_EQ(aModelos.last(), "990");
    const int n990 = int(aModelos.size()) - 1;
    EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), "Versión");
    // The browse shows the version with a decimal point and two decimals.
    EXPECT_EQ(m->index(n990, 2).data().toString(), "1.00");
    EXPECT_EQ(m->index(aModelos.indexOf("303"), 3).data().toString(), "Facturas");
    EXPECT_EQ(m->index(aModelos.indexOf("111"), 3).data().toString(), "Retenciones");

    // The definition file of the current model.
    QTemporaryDir oDir;
    TScopedRecordingPresenter oRec;
    oPag->oBrowse->setCurrentIndex(m->index(n990, 0));
    QString cPropuesto;
    // The hook gets the proposed name, the model code plus ".xml", and returns where to write.
    oPag->bFichero = [&](const QString& c) {
        cPropuesto = c;
        return oDir.filePath("salida.xml");
    };
    oPag->ExportarModelo();
    EXPECT_EQ(cPropuesto, "990.xml");
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(oRec->aShown.at(0).cText, "Exportación realizada con éxito");
    QFile f(oDir.filePath("salida.xml"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("<Nombre Tipo=\"C\">Base</Nombre>"));

    // A new model through the form.
    oPag->bFormulario = [](TFrmAeatLiquid& o) {
        o.oEdCodigo->setText("996");
        o.oEdNombre->setText("Nuevo");
        o.oCbOrigen->setCurrentIndex(1);
        o.bCampo = [](TAeatModelo::TCampo& c) {
            c.cNombre = "Casilla uno";
            c.nImpLong = 4;
            return true;
        };
        o.oBtnAnadir->click();
        o.oBtnAceptar->click();
        return o.result() == QDialog::Accepted;
    };
    oPag->AddRecord();
    EXPECT_EQ(oCo.db().scalar("SELECT Nombre || '|' || OrigenDatos || '|' || Version FROM Modelos WHERE Modelo = '996'").toString(),
              QStringLiteral("Nuevo|2|%1.00").arg(OSRV->Periodo()));
    EXPECT_EQ(oCo.db().scalar("SELECT Nombre FROM ModelosCampos WHERE Modelo = '996'").toString(), "Casilla uno");
    // The new model becomes the page's current model.
    EXPECT_EQ(oPag->nModeloActual(), 996);

    // Deleting takes the fields with it.
    oRec->aShown.clear();
    // The preset yes confirms the delete question.
    oRec->answer(VLM_SI);
    oPag->DeleteRecord();
    ASSERT_FALSE(oRec->aShown.isEmpty());
    EXPECT_EQ(oRec->aShown.at(0).cText, "¿Desea suprimir el modelo seleccionado?");
    EXPECT_EQ(oCo.db().scalar("SELECT count(*) FROM Modelos WHERE Modelo = '996'").toInt(), 0);
    EXPECT_EQ(oCo.db().scalar("SELECT count(*) FROM ModelosCampos WHERE Modelo = '996'").toInt(), 0);
    EXPECT_FALSE(columna(m, 0).contains("996"));

    // Its listing.
    const std::unique_ptr<TReport> r = oPag->Report();
    // The listing has one line per browse row; its version is printed with a decimal comma.
    ASSERT_EQ(r->aLineas().size(), m->rowCount());
    EXPECT_EQ(r->aLineas().last().aTextos.at(2), "1,00");
}

// The form over a model: the grid, the buttons' states, the trial run, its
// printout and the comparison, and the question when closing unsaved.
TEST(AeatMantenimientoVentanas, FormularioDeModelo)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    factura(oCo.db(), 1, "R", QDate(2024, 5, 15), {{21, 1000, 210}});
    modelo(oCo.db(), {{0, "Apertura", 0, 1, 1, 6, "RETURN '<T990>'"},
                      {0, "Cierre", 0, 1, 7, 7, "RETURN '</T990>'"},
                      {1, "Inicio", 0, 1, 1, 11, "RETURN '<T99001000>'"},
                      {1, "Base", 1, 5, 12, 17, "RETURN Modelo:RepBase( 21, -1, .F., NIL )"},
                      {1, "Hueco", 2, 1, 29, 3},
                      {1, "Fin", 0, 1, 32, 12, "RETURN '</T99001000>'"}});
    QTemporaryDir oDir;
    TFrmAeatLiquid o;
    o.cCarpeta = oDir.path();
    o.Abre(990, 1);
    EXPECT_FALSE(o.oEdVersion->isEnabled());
    // While read-only, the version is not editable and Aceptar is disabled.
    EXPECT_FALSE(o.oBtnAceptar->isEnabled());   // the test's user may only read
    {
        TScopedRecordingPresenter oRec;
        o.oBtnPrueba->click();
        ASSERT_EQ(oRec->aShown.size(), 1);
        EXPECT_EQ(oRec->aShown.at(0).cText, "No tiene derechos suficientes para realizar esa acción");
        // The refused trial run leaves the definition's lPrueba flag false.
        EXPECT_FALSE(o.oDef.lPrueba);
    }
    OSRV->SetUserRights(false, false, false);
    EXPECT_EQ(o.oEdNombre->text(), "Prueba");
    EXPECT_EQ(o.oGrid->rowCount(), 2);
    // Column 8 holds the trial-run output and stays hidden until a run. Page 0 offers the marker
    // button and no "Desde página" menu, and on the first row only moving down is possible.
    EXPECT_TRUE(o.oGrid->isColumnHidden(8));
    EXPECT_FALSE(o.oBtnMarcador->isHidden());
    EXPECT_TRUE(o.oBtnDesdePagina->isHidden());
    EXPECT_FALSE(o.oBtnSubir->isEnabled());
    EXPECT_TRUE(o.oBtnBajar->isEnabled());

    // The marker goes after the current row and shows as "X" in purple.
    o.InsertaMarcador();
    ASSERT_EQ(o.oGrid->rowCount(), 3);
    EXPECT_EQ(o.oGrid->item(1, 2)->text(), "X");
    // The marker takes position 7, right after Apertura's positions 1–6.
    EXPECT_EQ(o.oGrid->item(1, 6)->text(), "7");
    EXPECT_EQ(o.oGrid->item(1, 0)->foreground().color(), QColor(128, 0, 128));
    TScopedRecordingPresenter oRec;
    o.oGrid->setCurrentCell(1, 0);
    o.Editar();
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(oRec->aShown.at(0).cText, "Campo no editable");

    // On page 1 the menu offers nine earlier pages, starting with page 0. The Inicio row has no
    // box, and Base shows box 1 with type letter N.
    o.oSpPagina->setValue(1);
    EXPECT_TRUE(o.oBtnMarcador->isHidden());
    EXPECT_FALSE(o.oBtnDesdePagina->isHidden());
    EXPECT_EQ(o.oBtnDesdePagina->menu()->actions().size(), 9);
    EXPECT_EQ(o.oBtnDesdePagina->menu()->actions().at(0)->text(), "Desde página 0");
    ASSERT_EQ(o.oGrid->rowCount(), 4);
    EXPECT_EQ(o.oGrid->item(0, 1)->text(), "");
    EXPECT_EQ(o.oGrid->item(1, 1)->text(), "1");
    EXPECT_EQ(o.oGrid->item(1, 2)->text(), "N");

    // The trial run of the whole year.
    EXPECT_FALSE(o.oBtnInforme->isEnabled());
    o.oSpEjercicio->setValue(2024);
    o.oCbPeriodo->setCurrentText("0A - Periodicidad anual");
    o.oBtnPrueba->click();
    // The count stays at the one "Campo no editable" message, so the trial run shows nothing. Its
    // file goes to cCarpeta.
    EXPECT_EQ(oRec->aShown.size(), 1);
    EXPECT_TRUE(QFile::exists(oDir.filePath("Tabulon_test.990")));
    EXPECT_FALSE(o.oGrid->isColumnHidden(8));
    // 1000 at 21% is written in hundredths over 17 positions. Hueco has no calculation and is
    // reported as 3 blanks.
    EXPECT_EQ(o.oGrid->item(1, 8)->text(), "00000000000100000");
    EXPECT_EQ(o.oGrid->item(2, 8)->text(), "BLANCOS (3)");
    EXPECT_TRUE(o.oBtnInforme->isEnabled());

    QStringList aTitulos;
    QList<QStringList> aFilas;
    o.bInforme = [&](TReport& r) {
        for (const TReport::TLinea& l : r.aLineas())
            if (l.nTipo == TReport::TLinea::Datos)
                aFilas << l.aTextos;
        aTitulos = r.aTitle;
    };
    o.oBtnInforme->click();
    ASSERT_EQ(aFilas.size(), 7);
    // In the report each blank position shows as a middle dot.
    EXPECT_EQ(aFilas.at(5), QStringList({"3", "Hueco", "29", "3", QString(3, QChar(0x00B7))}));

    // The agency's file equal to ours, then with one figure changed.
    QFile f(oDir.filePath("Tabulon_test.990"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray aAgencia = f.readAll();
    QFile g(oDir.filePath("aeat.990"));
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write(aAgencia);
    g.close();
    QString cFiltro;
    // The hook stands in for the open dialog; it records the filter, which carries the model's
    // extension.
    o.bFichero = [&](bool, const QString&, const QString& c, const QString&) {
        cFiltro = c;
        return oDir.filePath("aeat.990");
    };
    oRec->aShown.clear();
    o.oBtnComparar->click();
    EXPECT_EQ(cFiltro, "Modelos exportables AEAT (*.990)");
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(oRec->aShown.at(0).cText, "Ficheros idénticos");
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    // One figure is changed in place in the agency's copy to force a difference.
    g.write(aAgencia.replace("00000000000100000", "00000000000100099"));
    g.close();
    o.oBtnComparar->click();
    ASSERT_EQ(oRec->aShown.size(), 2);
    EXPECT_EQ(oRec->aShown.at(1).cText, "El fichero: 'Comparación Tabulon vs Aeat.txt' ha sido grabado en el escritorio con las "
                                        "diferencias encontradas.");
    // The differences file is written into the test's temporary folder.
    EXPECT_TRUE(QFile::exists(oDir.filePath("Comparación Tabulon vs Aeat.txt")));

    // Unsaved changes: "No" keeps the form open, "Sí" closes it.
    o.show();
    o.oEdNombre->setText("Cambiado");
    o.Borrar();
    oRec->aShown.clear();
    oRec->answer(VLM_NO);
    o.oBtnCancelar->click();
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(oRec->aShown.at(0).cText, "No ha grabado los cambios. ¿Desea cancelar?");
    EXPECT_TRUE(o.isVisible());
    oRec->answer(VLM_SI);
    o.oBtnCancelar->click();
    EXPECT_FALSE(o.isVisible());
    // The table still holds page 1's four fields, so neither the name change nor the deletion was
    // saved.
    EXPECT_EQ(oCo.db().scalar("SELECT count(*) FROM ModelosCampos WHERE Modelo = '990' AND Pagina = 1").toInt(), 4);
}

// The field form: lengths proposed by type, the pick list, the length only
// for exportable models, calculation orders up to 3.
TEST(AeatMantenimientoVentanas, FormularioDeCampo)
{
    // Origin 2 sets which functions the pick list offers; true shows the length, which only
    // exportable models have.
    TFrmAeatLiqCampos o(nullptr, 2, true);
    TAeatModelo::TCampo c = TDefModeloAeat::CampoNuevo(3);
    o.Carga(c);
    EXPECT_EQ(o.oCbTipo->currentText(), "Alfanumérico");
    const QList<QPair<int, int>> aLongitudes{{2, 5}, {3, 13}, {4, 17}, {5, 9}};
    for (const auto& [nIndice, nLong] : aLongitudes) {
        // activated is emitted because setCurrentIndex does not, and it is the signal that
        // proposes the length for the type.
        o.oCbTipo->setCurrentIndex(nIndice);
        emit o.oCbTipo->activated(nIndice);
        EXPECT_EQ(o.oEdLongitud->value(), nLong) << nIndice;
    }
    EXPECT_EQ(o.oCbModelo->findText("RetPagarBase( cClave, cSubClave )") >= 0, true);
    EXPECT_EQ(o.oCbModelo->findText("RepBase( nPorcen, nClave, lRec, lDed )"), -1);
    const int nNif = o.oCbModelo->findText("Nif");
    // Choosing a function writes its call as the calculation.
    emit o.oCbModelo->activated(nNif);
    EXPECT_EQ(o.oMmCalculo->toPlainText(), "RETURN Modelo:Nif");
    o.oEdCalcOrden->setValue(7);
    // The calculation order is clamped at 3.
    EXPECT_EQ(o.oEdCalcOrden->value(), 3);
    o.oEdNombre->setText("NIF");
    const TAeatModelo::TCampo r = o.Campo();
    // The last type index chosen, 5, gives nTipo 6 and its proposed length 9.
    EXPECT_EQ(r.nTipo, 6);
    EXPECT_EQ(r.nImpLong, 9);
    EXPECT_EQ(r.nPagina, 3);
    EXPECT_EQ(r.cCalculo, "RETURN Modelo:Nif");

    TFrmAeatLiqCampos n(nullptr, 1, false);
    // A model that is not exportable hides the length and its label.
    EXPECT_TRUE(n.oEdLongitud->isHidden());
    EXPECT_TRUE(n.oLbLongitud->isHidden());
}

// The trial run of an annual model (its envelope names the period "0A") is
// for the whole year only; a periodic model offers every period.
TEST(AeatMantenimientoVentanas, PruebaDeUnModeloAnual)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    const auto periodos = [](const TFrmAeatLiquid& f) {
        QStringList a;
        for (int i = 0; i < f.oCbPeriodo->count(); ++i)
            a << f.oCbPeriodo->itemText(i);
        return a;
    };
    TFrmAeatLiquid o390;
    o390.Abre(390, 2022.00);
    // The 390's envelope marks it as annual, so only 0A is offered.
    EXPECT_EQ(periodos(o390), QStringList({"0A - Periodicidad anual"}));
    TFrmAeatLiquid o303;
    o303.Abre(303, 2024.40);
    EXPECT_EQ(periodos(o303).size(), 17);
    // A periodic model offers all 17 periods and starts on January.
    EXPECT_EQ(o303.oCbPeriodo->currentText(), "01 - Enero");
}
