#pragma once
// The depreciation schedule of one fixed asset, by one of four methods, as
// plain logic: purchase date, cost, residual value, method, years, hours of
// daily use and the type's limits in; yearly quotas out. Quotas are whole
// cents through the program's one rounding, and every schedule computed
// here adds up to cost - residual exactly.
//
// Also the checks of the asset dialog and the texts of its type, so that
// the window only collects input and shows what these say.

#include "masters/core/ReglasMaestros.h"

#include <QDate>
#include <QList>
#include <QString>

namespace Amortizacion {

enum Metodo { Lineal = 1, Degresivo = 2, DigitosCreciente = 3, DigitosDecreciente = 4 };

// The family of a financial lease: no limits, accounts or schedule.
inline constexpr int kFamiliaArrendamiento = 4;
// A schedule never has more rows than this.
inline constexpr int kMaxFilas = 1000;

// One yearly quota (an ActivosApuntes row).
struct TCuota {
    int nPeriodo = 0;
    double nImporte = 0;
    int nDias = 0;
    bool operator==(const TCuota&) const = default;
};

// The limits of an asset type (an ActivosTipo row).
struct TTipo {
    int nActivoID = 0;
    QString cNombre;
    int nFamilia = 0;
    double nCoefMax = 0;
    double nPerMax = 0;
    QString cCuentaDot;
    QString cCuentaAcum;
    bool lArrendamiento() const { return nFamilia == kFamiliaArrendamiento; }
};

struct TDatos {
    QDate dCompra;
    double nCompra = 0;
    double nResidual = 0;
    int nMetodo = Lineal;
    int nAnios = 0;
    int nHorasDia = 0;
    double nCoefMax = 0;  // of the type
    double nPerMax = 0;
};

struct TResultado {
    bool lOk = false;
    QString cError;        // why there is no schedule
    double nCoef = 0;      // straight line: the coefficient used, for "Coef. resultante:"
    QList<TCuota> aCuotas;
};

// Days depreciated in the year of purchase: to 31 December inclusive, at most 365.
int DiasPrimerAnio(const QDate& dCompra);
// The shortest life the type allows: 100 / CoefMax + 0.49 rounded (0 without a coefficient).
int AniosMinimos(double nCoefMax);
// The straight-line coefficient: from the hours of daily use above 8, else 100 / years.
double CoeficienteLineal(const TDatos& o);
// Declining balance with no residual value: the constant percentage of the
// tax law (100 / n times 1.5, 2 or 2.5 by the life, at least 11).
double PorcentajeDegresivo(int nAnios);

// The schedule of the method. Refused (lOk false, cError said) only for a
// coefficient or rate that is not above zero.
TResultado Calcula(const TDatos& o);

// The type's texts in the dialog: limits and range of years.
QString TextoLimites(const TTipo& o);
QString TextoRango(const TTipo& o);

// Each check gives the message and the column to focus (TAviso), or
// nothing when all is well.
// The checks of "Cálcular", in order; oTipo nullptr when the type is missing.
TAviso CompruebaCalculo(const TDatos& o, const TTipo* oTipo, bool lDeBaja, bool lHayPosteadas);
// The amounts' checks of accepting the dialog.
TAviso CompruebaImportes(double nCompra, double nResidual);
// Cost - every quota - residual, in cents: 0 when the schedule balances.
qint64 DescuadreCentimos(double nCompra, double nResidual, const QList<TCuota>& aCuotas);
// A row the schedule may store: quota not zero, year and days above 0.
bool CuotaValida(const TCuota& o);

// The checks of the type dialog, in order.
TAviso CompruebaTipo(bool lAppend, const QString& cCodigo, bool lExiste, const QString& cNombre, int nFamilia,
                     const QString& cCoef, const QString& cPer, const QString& cCtaDot, const QString& cCtaAcum);

}  // namespace Amortizacion
