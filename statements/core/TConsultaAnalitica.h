#pragma once
// The analytic search: its criteria, the totals of what it found, and the
// named searches kept in the company's ConsultasAnaliticas table.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace vsql {
class MemDataset;
}

struct TConsultaAnalitica {
    QString cNombre;
    QString cCtaIni, cCtaFin;
    QDate dFecIni, dFecFin;
    double nImpIni = 0, nImpFin = 0;
    int nTipo = 1;      // position of "Todos", "Debe", "Haber" (1 to 3)
    int nDiario = 1;    // position of "Todos", "1" ... "9", "A", "C", "M", "R" (1 to 14)
    QString cDescrip;   // text in the line description
    int nColor = 1;     // position of the colour "0" ... "6" (the code + 1)
    QStringList aEtiquetas;

    // Runs the search into oDs; true when it found lines.
    bool Busca(vsql::MemDataset& oDs) const;
};

struct TTotalesAnalitica {
    qint64 nDebe = 0;   // cents
    qint64 nHaber = 0;
    qint64 nDiferencia() const { return nDebe - nHaber; }
};
TTotalesAnalitica TotalesAnalitica(const vsql::MemDataset& oDs);

// The saved searches, by name.
QList<TConsultaAnalitica> ConsultasGuardadas();
bool ExisteConsulta(const QString& cNombre);
// Stores the search under its name, replacing a search of that name; one
// transaction. False (nothing changed) on failure.
bool GuardaConsulta(const TConsultaAnalitica& o);
bool BorraConsulta(const QString& cNombre);
