#pragma once
// The base of the tests that post to the books of a fresh company: the
// company open (errors recorded, not shown), and the reads every such test
// makes — the lines of an entry in the order written, and one number asked
// of the company's file. Fixtures for invoices, bills and closings add their
// own accounts and settings on top.
#include "services/Importes.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"
#include "tests/support/TTestCompany.h"
#include <QList>
#include <gtest/gtest.h>
#include <ostream>

namespace libros {

// One stored journal line, as the tests compare it (amounts to the cent).
struct Linea {
    QString cCuenta;
    QString cTipo;
    double nImporte = 0;
    bool operator==(const Linea& o) const
    {
        return cCuenta == o.cCuenta && cTipo == o.cTipo && Importes::Centimos(nImporte) == Importes::Centimos(o.nImporte);
    }
};

inline std::ostream& operator<<(std::ostream& os, const Linea& l)
{
    return os << l.cTipo.toStdString() << ' ' << l.cCuenta.toStdString() << ' ' << l.nImporte;
}

class LibrosTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
        OSRV->lShowErrors = false;
    }

    TMyDataSource& db() { return oCo.db(); }

    QList<Linea> lineas(qint64 nAsiento)
    {
        QList<Linea> a;
        for (const QVariantList& r :
             db().queryArray("SELECT Cuenta, Tipo, Importe FROM Apuntes WHERE Asiento = ? ORDER BY ID", {nAsiento}))
            a << Linea{r.value(0).toString(), r.value(1).toString(), r.value(2).toDouble()};
        return a;
    }

    qint64 cuenta(const QString& cSql, const QVariantList& aArgs = {}) { return db().scalar(cSql, aArgs).toLongLong(); }

    TTestCompany oCo;
};

} // namespace libros
