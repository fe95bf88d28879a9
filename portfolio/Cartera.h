#pragma once
// The portfolio as the rest of the program reaches it: the services' bill
// and remittance factories and the merge of bills. RegistraCartera installs
// the merge into the services object (which never includes these headers);
// the program and the tests call it once at start.

#include <QDate>
#include <QList>
#include <memory>

class TEfecto;
class TEfectoOper;
class TRemesa;

void RegistraCartera();

std::unique_ptr<TEfectoOper> NuevoEfectoOper();
std::unique_ptr<TEfecto> CargaEfecto(qint64 nApunte);
std::unique_ptr<TRemesa> CargaRemesa(qint64 nRemesaID);

// The merge itself (TContaServicios::CarteraFusion calls it).
bool CarteraFusion(qint64 nTercero, const QList<qint64>& aIds, const QDate& dFecha, double nIngresos, double nContado,
                   int nFPagoID, const QList<QDate>& aFechas, const QList<double>& aImportes);
