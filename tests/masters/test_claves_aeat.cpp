// The tax-key windows over the master's lists: the SII key lists by origin
// and kind, the description of an extra value, the recipient keys with
// their subkeys, and the extra values edited and cancelled.
#include <gtest/gtest.h>
#include <QAbstractItemModel>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "ModalHelper.h"
#include "components/TVlmControls.h"
#include "masters/claves/TFrmAeatExtra.h"
#include "masters/claves/TFrmClaveOpInfo.h"
#include "masters/claves/TFrmPercepInfo.h"
#include "masters/core/TClavesAeat.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"
#include "tests/support/TTestCompany.h"

namespace {

class ClavesAeat : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString(); }
    TTestCompany oCo;
};

TEST_F(ClavesAeat, KeyWindowListsOnlyItsOriginAndKindByKey)
{
    const struct {
        const char* cOrigen;
        int nTipo;
        const char* cTipo;
        const char* cFin;
    } aCasos[] = {
        {"SR", 2, "R", " -- Clave: Régimen - Tipo: Facturas Emitidas"},
        {"SR", 1, "S", " -- Clave: Régimen - Tipo: Facturas Recibidas"},
        {"SF", 2, "R", " -- Clave: Factura - Tipo: Facturas Emitidas"},
        {"SF", 1, "S", " -- Clave: Factura - Tipo: Facturas Recibidas"},
    };
    auto* oMaster = OSRV->oDSGeneral();
    ASSERT_NE(oMaster, nullptr);
    for (const auto& c : aCasos) {
        TFrmClaveOpInfo oFrm;
        oFrm.Prepara(QString::fromLatin1(c.cOrigen), c.nTipo);
        EXPECT_EQ(oFrm.windowTitle(), QStringLiteral("Información sobre claves opcionales de operación de facturas")
                                          + QString::fromUtf8(c.cFin));
        const vsql::Dataset oEsperado = oMaster->query(
            QStringLiteral("SELECT Clave, Descrip FROM FacturasClaveOperacion WHERE Origen = ? AND Tipo = ? ORDER BY Clave"),
            {QString::fromLatin1(c.cOrigen), QString::fromLatin1(c.cTipo)});
        ASSERT_GT(oEsperado.rowCount(), 3) << c.cFin;
        QAbstractItemModel* m = oFrm.oBrowse->model();
        ASSERT_EQ(m->rowCount(), oEsperado.rowCount()) << c.cFin;
        ASSERT_EQ(m->columnCount(), 2);
        EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Clave"));
        EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Descripción"));
        for (int r = 0; r < oEsperado.rowCount(); ++r) {
            EXPECT_EQ(m->index(r, 0).data().toString(), oEsperado.value(r, 0).toString());
            EXPECT_EQ(m->index(r, 1).data().toString(), oEsperado.value(r, 1).toString());
        }
    }
}

TEST(ClavesAeatTexto, DescriptionOfAnExtraValue)
{
    EXPECT_EQ(TClavesAeat::DescripcionExtra(QStringLiteral("Referencia catastral"), QString()),
              QStringLiteral("Referencia catastral"));
    EXPECT_EQ(TClavesAeat::DescripcionExtra(QStringLiteral("Tipo de comunicación"), QStringLiteral("A0 Alta\r\nA1 Modificación")),
              QStringLiteral("Tipo de comunicación\r\n\r\nValores posibles:\r\nA0 Alta\r\nA1 Modificación"));
}

TEST_F(ClavesAeat, RecipientKeysShowOnlyTheSubkeysOfTheCurrentKey)
{
    TFrmPercepInfo oFrm;
    ASSERT_GT(oFrm.oClaves->rowCount(), 10);
    QAbstractItemModel* mc = oFrm.oBrwClaves->model();
    QAbstractItemModel* ms = oFrm.oBrwSubclaves->model();
    auto fila = [&](const QString& cClave) {
        for (int r = 0; r < mc->rowCount(); ++r)
            if (mc->index(r, 0).data().toString() == cClave)
                return r;
        return -1;
    };
    // Key "A" (first, current at the start) has no subkeys; "G" has two.
    EXPECT_EQ(mc->index(0, 0).data().toString(), QStringLiteral("A"));
    EXPECT_EQ(ms->rowCount(), 0);
    oFrm.oBrwClaves->setCurrentIndex(mc->index(fila(QStringLiteral("G")), 0));
    ASSERT_EQ(ms->rowCount(), 2);
    EXPECT_EQ(ms->index(0, 0).data().toString(), QStringLiteral("01"));
    EXPECT_EQ(ms->index(1, 0).data().toString(), QStringLiteral("02"));
    EXPECT_EQ(ms->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Subclave"));
    EXPECT_TRUE(ms->index(0, 1).data().toString().startsWith(QStringLiteral("Actividades profesionales")));
    oFrm.oBrwClaves->setCurrentIndex(mc->index(fila(QStringLiteral("Z")), 0));
    EXPECT_EQ(ms->rowCount(), 0);
}

// The list as an invoice gives it: every extra value with its Valor.
std::shared_ptr<vsql::MemDataset> listaExtra()
{
    auto o = std::make_shared<vsql::MemDataset>();
    o->loadFrom(OSRV->DatasetAeatIva(QStringLiteral("EX")));
    return o;
}

TEST_F(ClavesAeat, ExtraValuesEditedInPlaceAndKeysTypedByTheUser)
{
    auto oLista = listaExtra();
    ASSERT_GT(oLista->rowCount(), 2);
    const int nSinValores = [&] {
        for (int r = 0; r < oLista->rowCount(); ++r)
            if (oLista->value(r, QStringLiteral("Valores")).toString().isEmpty())
                return r;
        return -1;
    }();
    const int nConValores = [&] {
        for (int r = 0; r < oLista->rowCount(); ++r)
            if (!oLista->value(r, QStringLiteral("Valores")).toString().isEmpty())
                return r;
        return -1;
    }();
    ASSERT_GE(nSinValores, 0);
    ASSERT_GE(nConValores, 0);

    for (int nResultado : {2, 1}) {
        TFrmAeatExtra oFrm;
        oFrm.nTipo = 2;
        oFrm.SetLista(oLista);
        oFrm.SetClaves(QStringLiteral("F1"), QStringLiteral("01"));
        oFrm.BrwChange(true);
        TModalHelper oModal;
        oModal.Paso([&](QWidget* w) {
            auto* f = qobject_cast<TFrmAeatExtra*>(w);
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->windowTitle(), QStringLiteral("Datos adicionales de la factura para la AEAT"));
            QAbstractItemModel* m = f->oBrowse->model();
            EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Descripción"));
            EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Valor"));
            EXPECT_EQ(m->index(0, 0).data().toString(), oLista->value(0, QStringLiteral("Clave")).toString() + QLatin1Char(' ')
                                                            + oLista->value(0, QStringLiteral("Tag")).toString());
            f->oBrowse->setCurrentIndex(m->index(nSinValores, 1));
            EXPECT_EQ(f->oMemo->toPlainText(), oLista->value(nSinValores, QStringLiteral("Descrip")).toString());
            f->oBrowse->setCurrentIndex(m->index(nConValores, 1));
            EXPECT_TRUE(f->oMemo->toPlainText().contains(QStringLiteral("Valores posibles:")));
            // Typed in the cell, cut at 100 characters.
            f->oBrowse->edit(m->index(nConValores, 1));
            auto* e = f->oBrowse->viewport()->findChild<QLineEdit*>();
            ASSERT_NE(e, nullptr);
            QTest::keyClicks(e, QString(120, QLatin1Char('x')));
            QTest::keyClick(e, Qt::Key_Return);
            // The grid commits the cell once back in the event loop.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return oLista->value(nConValores, QStringLiteral("Valor")).toString() == QString(100, QLatin1Char('x')); },
                10000));
            EXPECT_FALSE(f->lClaveRegimenUsuario());
            f->oEdClaveReg->clear();
            QTest::keyClicks(f->oEdClaveReg, QStringLiteral("02"));
            EXPECT_TRUE(f->lClaveRegimenUsuario());
            EXPECT_FALSE(f->lClaveFacturaUsuario());
            f->done(nResultado);
        });
        EXPECT_EQ(oFrm.ShowModal(), nResultado);
        if (nResultado == 2) {
            EXPECT_TRUE(oLista->value(nConValores, QStringLiteral("Valor")).toString().isEmpty());
        } else {
            EXPECT_EQ(oLista->value(nConValores, QStringLiteral("Valor")).toString(), QString(100, QLatin1Char('x')));
            EXPECT_EQ(oFrm.ClaveRegimen(), QStringLiteral("02"));
            EXPECT_EQ(oFrm.ClaveFactura(), QStringLiteral("F1"));
        }
    }
}

}  // namespace
