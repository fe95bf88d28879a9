#include "masters/RegistraMaestros.h"

#include "masters/TFldCuentas.h"
#include "masters/TFldDiarios.h"
#include "masters/TFldFormasDePago.h"
#include "masters/TFldTiposIva.h"
#include "shell/TPageRegistry.h"

void RegistraPaginasMaestros()
{
    RegisterPage<TFldCtasAgrup>(QStringLiteral("CtasAgrup"));
    RegisterPage<TFldCuentas>(QStringLiteral("Cuentas"));
    RegisterPage<TFldTiposIva>(QStringLiteral("TiposIva"));
    RegisterPage<TFldFormasDePago>(QStringLiteral("FormasDePago"));
    RegisterPage<TFldDiarios>(QStringLiteral("Diarios"));
    RegisterPage<TFldConceptos>(QStringLiteral("Conceptos"));
    RegisterPage<TFldEtiquetas>(QStringLiteral("Etiquetas"));
}
