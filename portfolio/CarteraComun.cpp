#include "portfolio/CarteraComun.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"

namespace cartera {

TMyDataSource* Conexion()
{
    return OSRV ? OSRV->GetDSEmpresa() : nullptr;
}

QString UltimoError()
{
    TMyDataSource* oDs = Conexion();
    if (oDs && !oDs->errors().isEmpty())
        return oDs->errors().constLast().cMessage;
    return OSRV ? OSRV->cErrorMsg : QString();
}

void Deshace(TMyDataSource* oDs, bool lTrans)
{
    if (lTrans && oDs && oDs->inTransaction())
        oDs->Rollback();
}

} // namespace cartera
