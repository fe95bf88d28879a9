/*
 * Provides the asset type master page and its edit dialog. The page lists the "ActivosTipo" table
 * keyed by "ActivoID", refuses to delete a type that any asset still uses, and prints a listing
 * built from the rows it has loaded. TFrmActivosTipo binds code, name, family, maximum coefficient
 * and years and the two ledger accounts to their columns, and its family combo switches the limits
 * and accounts on or off. Before saving, Comprueba hands every typed value to
 * Amortizacion::CompruebaTipo, and PreSave writes the code only for a new type.
 */
#include "assets/TFldActivosTipo.h"

#include "assets/core/Amortizacion.h"
#include "assets/ControlesActivos.h"
#include "components/TVlmControls.h"
#include "platform/ui/VlmMsg.h"
#include "services/Importes.h"
#include "services/TContaServicios.h"
#include "shell/TFormDataset.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QToolButton>

namespace {

// The coefficient is shown like an amount, with two decimals and a decimal comma.
QString coeficiente(const QVariant& u)
{
    return Importes::Formato(u.toDouble());
}

QString entero(const QVariant& u)
{
    return QString::number(u.toInt());
}

}  // namespace

TFldActivosTipo::TFldActivosTipo(TVlmTabsFolder* oFolder, TFormFolder* oFromPage)
    : TFldMaestro(oFolder, oFromPage, QStringLiteral("Tipos de activos"), QStringLiteral("ActivosTipo"), 104040,
                  QStringLiteral("ActivosTipo"), QStringLiteral("ActivoID"), QStringLiteral("ActivoID"))
{
    lConRefresco = false;
    // Each entry is title, column, optional formatter and alignment; aAnchos gives the widths in
    // the same order.
    aColumnas = {{QStringLiteral("Código"), QStringLiteral("ActivoID"), {}, Qt::AlignCenter},
                 {QStringLiteral("Nombre"), QStringLiteral("Nombre")},
                 {QStringLiteral("Coef. Máx."), QStringLiteral("CoefMax"), coeficiente, Qt::AlignCenter},
                 {QStringLiteral("Per. Máx."), QStringLiteral("PerMax"), entero, Qt::AlignCenter}};
    aAnchos = {8, 24, 10, 10};
    cPreguntaBorrar = QStringLiteral("¿Desea suprimir el tipo de activo seleccionado?");
    cFraseDefecto = QStringLiteral("A través de esta opción se establecen los actuales tipos de activo como activos por "
                                   "defecto para nuevas empresas");
}

std::unique_ptr<TFormInput> TFldActivosTipo::NuevoDialogo()
{
    return std::make_unique<TFrmActivosTipo>(window(), oRSMain);
}

bool TFldActivosTipo::PuedeBorrar()
{
    // Asks the services object whether any asset still uses the current key; with no services
    // object the deletion goes ahead.
    if (OSRV && OSRV->HayActivosConTipo(Actual(cClave))) {
        VLMMSGINFO(QStringLiteral("Existen activos que utilizan este tipo. Imposible de borrar."));
        return false;
    }
    return true;
}

std::unique_ptr<TReport> TFldActivosTipo::Report()
{
    const QString cTitulo = QStringLiteral("Listado de tipos de Activos");
    auto r = std::make_unique<TReport>(cTitulo);
    r->aTitle = {cTitulo};
    r->oHeader = {};
    r->oFooter = {};
    const QStringList aFamilias = OSRV ? OSRV->ArrayActivosFamilias() : QStringList();
    // Family entries read "code:name"; the value matches the trimmed part before the first colon.
    // For an entry "3:X" a value of 3 prints "3:X", and an unmatched value prints as it is.
    auto familia = [&](const QVariant& u) {
        for (const QString& c : aFamilias)
            if (c.section(QLatin1Char(':'), 0, 0).trimmed() == u.toString().trimmed())
                return c;
        return u.toString();
    };
    // Two lines a type: the name over its family, the coefficient over the years.
    for (int i = 0; i < oRSMain->rowCount(); ++i) {
        auto v = [&](const char* c) { return oRSMain->value(i, QString::fromLatin1(c)); };
        r->AddLine({v("ActivoID"), v("Nombre"), v("CoefMax").toDouble(), v("CuentaDot"), v("CuentaAcum")});
        // The second line of each type puts the family under the name and the years under the
        // coefficient, which is why both values share the numeric column.
        r->AddLine({QString(), familia(v("Familia")), v("PerMax").toDouble(), QString(), QString()});
    }
    r->AddColumn(Columna(QStringLiteral("Código"), TReport::Col(0), 6, Qt::AlignCenter));
    r->AddColumn(Columna(QStringLiteral("Nombre\nFamilia"), TReport::Col(1), 40));
    TRptColumn c = Columna(QStringLiteral("Coef. Máx.\nPer. Máx."), TReport::Col(2), 10, Qt::AlignRight | Qt::AlignVCenter);
    // The coefficient and the years share this column, so both lines are printed with the same
    // picture.
    c.cPicture = QStringLiteral("@E 99.99");
    r->AddColumn(c);
    r->AddColumn(Columna(QStringLiteral("Cta. Dotación"), TReport::Col(3), 12));
    r->AddColumn(Columna(QStringLiteral("Cta. Acumulado"), TReport::Col(4), 12));
    return r;
}

// ---------------------------------------------------------------- dialog

TFrmActivosTipo::TFrmActivosTipo(QWidget* oParent, std::shared_ptr<TFormDataset> oDs)
    : TFrmMaestro(oParent, std::move(oDs), QStringLiteral("Tipos de activos"), 104040)
{
    setSizeGripEnabled(false);
    oEdCodigo = CampoTexto(QStringLiteral("Código:"), QStringLiteral("ActivoID"), 3, 4);
    // The code accepts up to three digits and nothing else; an empty code passes here and is left
    // to Comprueba.
    oEdCodigo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), oEdCodigo));
    oEdNombre = CampoTexto(QStringLiteral("Nombre:"), QStringLiteral("Nombre"), 20, 22);
    oCboFamilia = new TVlmDbComboBox(this);
    oCboFamilia->cDataField = QStringLiteral("Familia");
    oCboFamilia->setObjectName(QStringLiteral("CboFamilia"));
    oCboFamilia->setMinimumWidth(fontMetrics().averageCharWidth() * 30);
    Fila(QStringLiteral("Familia:"), oCboFamilia);
    // Each family item shows its whole text and keeps the trimmed code before the colon as its
    // data, which is what nFamilia reads and what the bound column stores.
    if (OSRV)
        for (const QString& c : OSRV->ArrayActivosFamilias())
            oCboFamilia->addItem(c, c.section(QLatin1Char(':'), 0, 0).trimmed());

    auto* oGrupos = new QHBoxLayout;
    oGrpValores = new TVlmGroupBox(QStringLiteral("Valores máximos de amortización"), this);
    auto* gv = new QGridLayout(oGrpValores);
    // The coefficient reuses the amount edit, capped at 99.99 either way.
    oEdCoef = ControlesActivos::EditImporte(oGrpValores, QStringLiteral("CoefMax"), 99.99);
    oEdPer = TFrmMaestro::EditNumero(oGrpValores, QStringLiteral("PerMax"), 3);
    gv->addWidget(new TVlmLabel(QStringLiteral("Coeficiente:"), oGrpValores), 0, 0, Qt::AlignRight);
    gv->addWidget(oEdCoef, 0, 1, Qt::AlignLeft);
    gv->addWidget(new TVlmLabel(QStringLiteral("Años:"), oGrpValores), 1, 0, Qt::AlignRight);
    gv->addWidget(oEdPer, 1, 1, Qt::AlignLeft);
    gv->setColumnStretch(2, 1);
    oGrpCuentas = new TVlmGroupBox(QStringLiteral("Cuentas contables"), this);
    auto* gc = new QGridLayout(oGrpCuentas);
    oEdCtaDot = ControlesActivos::EditCuenta(oGrpCuentas, QStringLiteral("CuentaDot"), oBtnCtaDot);
    oEdCtaAcum = ControlesActivos::EditCuenta(oGrpCuentas, QStringLiteral("CuentaAcum"), oBtnCtaAcum);
    gc->addWidget(new TVlmLabel(QStringLiteral("Dotación:"), oGrpCuentas), 0, 0, Qt::AlignRight);
    gc->addWidget(oEdCtaDot, 0, 1);
    gc->addWidget(oBtnCtaDot, 0, 2, Qt::AlignLeft);
    gc->addWidget(new TVlmLabel(QStringLiteral("Acumulado:"), oGrpCuentas), 1, 0, Qt::AlignRight);
    gc->addWidget(oEdCtaAcum, 1, 1);
    gc->addWidget(oBtnCtaAcum, 1, 2, Qt::AlignLeft);
    gc->setColumnStretch(3, 1);
    // Each group is at least as wide as its title plus a margin, so the title is never clipped.
    for (TVlmGroupBox* g : {oGrpValores, oGrpCuentas})
        g->setMinimumWidth(fontMetrics().horizontalAdvance(g->title()) + 40);
    oGrupos->addWidget(oGrpValores);
    oGrupos->addWidget(oGrpCuentas, 1);
    oCuerpo->addLayout(oGrupos);
    Botones();
    // Changing the family at once enables or disables the limits and accounts.
    connect(oCboFamilia, &QComboBox::currentIndexChanged, this, [this] { CambiaFamilia(); });
}

int TFrmActivosTipo::nFamilia() const
{
    // The stored code is read as a number; a code that is not numeric gives 0, which CambiaFamilia
    // treats as outside families 1 to 3.
    return oCboFamilia->currentData().toString().toInt();
}

void TFrmActivosTipo::CambiaFamilia()
{
    // For example family 2 enables both groups, family 4 or 0 disables them.
    const bool lCon = nFamilia() >= 1 && nFamilia() <= 3;
    oGrpValores->setEnabled(lCon);
    oGrpCuentas->setEnabled(lCon);
}

bool TFrmActivosTipo::PreAppend()
{
    // A new type starts on the second family when there are at least two, otherwise on the first,
    // with an empty code and the groups enabled or disabled to match.
    oCboFamilia->setCurrentIndex(oCboFamilia->count() > 1 ? 1 : 0);
    oEdCodigo->clear();
    CambiaFamilia();
    return true;
}

bool TFrmActivosTipo::PreEdit()
{
    CambiaFamilia();
    return true;
}

TAviso TFrmActivosTipo::Comprueba()
{
    // The existence check runs only when adding; an existing type keeps its code, so it cannot
    // clash with itself.
    const bool lExiste = lAppend && OSRV && OSRV->ExisteActivoTipo(oEdCodigo->text().toInt());
    // A zero coefficient or zero years is passed as an empty string, so the check treats it as not
    // given rather than as a value of zero.
    return Amortizacion::CompruebaTipo(lAppend, oEdCodigo->text(), lExiste, oEdNombre->text(), nFamilia(),
                                       oEdCoef->value() > 0 ? QString::number(oEdCoef->value()) : QString(),
                                       oEdPer->value() > 0 ? QString::number(oEdPer->value()) : QString(),
                                       oEdCtaDot->text(), oEdCtaAcum->text());
}

bool TFrmActivosTipo::PreSave(bool lAppendArg)
{
    // The key is written only for a new row and as a number, so "007" is stored as 7.
    if (lAppendArg)
        oRS->FieldPut(QStringLiteral("ActivoID"), oEdCodigo->text().toLongLong());
    return true;
}
