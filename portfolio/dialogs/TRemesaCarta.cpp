// The transfer order letter of a remittance: a listing of the transfers
// under a letter to the bank, previewed (or saved as PDF).
#include "portfolio/TRemesa.h"
#include "services/TContaServicios.h"
#include "components/VlmTheme.h"
#include "shell/TReport.h"

bool TRemesa::PrintTransfer(const QDate& dFec, const QString& cPdf)
{
    const QDate d = dFec.isValid() ? dFec : QDate::currentDate();
    const QString cCuenta = CuentaBanco();
    TReport oRep(QStringLiteral("Remesas"));
    oRep.lCarta = true;
    // The bank's name is the one bold title line; the empty lines above it
    // close the company block of the page header.
    oRep.aTitle = {m_oRecBco ? m_oRecBco->value(QStringLiteral("Nombre")).toString() : QString(),
                   m_oRecBco ? m_oRecBco->value(QStringLiteral("Plaza")).toString() : QString(),
                   cCuenta,
                   QString(),
                   QStringLiteral("Remesa: ") + numero(),
                   QStringLiteral("Fecha: ") + d.toString(QStringLiteral("dd-MM-yyyy")),
                   QString(),
                   QString(),
                   QStringLiteral("Muy Sres. nuestros,"),
                   QString(),
                   // The sentence is wider than the page at the title's size: broken
                   // after the account, as a letter would.
                   QStringLiteral("Rogamos a Vds. se sirvan ordenar con cargo a nuestra cuenta ") + cCuenta,
                   QStringLiteral("las siguientes transferencias:")};
    const QString cPostal = (OSRV->CPostal() + QLatin1Char(' ') + OSRV->Provincia()).trimmed();
    const QStringList aEmpresa = {QString(), QString(), QString(), QStringLiteral("  ") + OSRV->Empresa(),
                                  QStringLiteral("  ") + OSRV->Domicilio(), QStringLiteral("  ") + OSRV->Poblacion(),
                                  QStringLiteral("  ") + cPostal, QString(), QString(), QString()};
    oRep.oHeader.clear();
    for (const QString& c : aEmpresa)
        oRep.oHeader << TRptLine{[c](int) { return c; }};
    oRep.oDataset = GetEfectos();
    oRep.AddColumn({{QStringLiteral("Importe")}, TReport::Field(QStringLiteral("IMPORTE")), 16, Qt::AlignRight,
                    QStringLiteral("@E 999,999,999.99"), true});
    oRep.AddColumn({{QStringLiteral("Beneficiario")}, TReport::Field(QStringLiteral("TerNombre")), 50});
    oRep.AddColumn({{QStringLiteral("Cuenta corriente")},
                    [](const TRptRow& r) {
                        return QVariant(QStringList{r.Field(QStringLiteral("TerBcoCod")).toString(),
                                                    r.Field(QStringLiteral("TerBcoSuc")).toString(),
                                                    r.Field(QStringLiteral("TerBcoDC")).toString(),
                                                    r.Field(QStringLiteral("TerBcoCta")).toString()}
                                            .join(QLatin1Char(' ')));
                    },
                    26, Qt::AlignRight});
    oRep.aCierre = {QStringLiteral("Atentamente,")};
    oRep.Create();
    // A letter: no shading, no page footer.
    oRep.nClrLined = oRep.nDefClrLined = VLM_WHITE;
    oRep.oFooter.clear();
    if (!cPdf.isEmpty()) {
        const bool lOk = oRep.GenPDF(cPdf);
        if (!lOk)
            cError = oRep.cError();
        return lOk;
    }
    return oRep.Preview();
}
