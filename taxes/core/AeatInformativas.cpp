#include "taxes/core/AeatInformativas.h"

#include "platform/sql/MemDataset.h"
#include "platform/ui/VlmMsg.h"
#include "services/Importes.h"
#include "services/TContaServicios.h"

#include <QDate>
#include <cmath>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kNoCrear = QStringLiteral("No se pudo crear el fichero de exportación. Proceso abortado");
const QString kErrorGrabar = QStringLiteral("Error en grabación del fichero de exportación");
const QString kExito = QStringLiteral("Proceso de grabación de fichero de exportación realizado con éxito");
const QString kNoRegistros = QStringLiteral("No hay ningún registro a exportar");
const QString kTituloConsistencia = QStringLiteral("Errores de consistencia en registro AEAT");

// One row of a dataset by column name.
class TFila {
public:
    TFila(const vsql::MemDataset& oDs, int nFila) : m_oDs(oDs), m_nFila(nFila) {}
    QVariant operator[](const char* cCampo) const { return m_oDs.recordValue(m_nFila, m_oDs.fieldIndex(QLatin1String(cCampo))); }
    QString Texto(const char* cCampo) const { return (*this)[cCampo].toString().trimmed(); }
    double Importe(const char* cCampo) const { return Importes::Redondea((*this)[cCampo].toDouble()); }
    qint64 Centimos(const char* cCampo) const { return Importes::Centimos((*this)[cCampo].toDouble()); }

private:
    const vsql::MemDataset& m_oDs;
    int m_nFila;
};

// The record's text, or "" with the reason naming the party in cError.
QString Registro(const TAeatRecord& oRec, const QString& cQuien, QString& cError)
{
    const QString cCheck = oRec.Check();
    if (!cCheck.isEmpty()) {
        cError = QStringLiteral("No se puede generar el registro de ") + cQuien + QLatin1Char(':') + kCrLf + cCheck;
        return QString();
    }
    return oRec.Export();
}

QString Quien(const TFila& f)
{
    return f.Texto("NOMBRE") + QStringLiteral(" (") + f.Texto("CIF") + QLatin1Char(')');
}

// The first two characters of a postcode as a number (a province).
int Provincia(const QString& cCodPostal)
{
    return cCodPostal.trimmed().left(2).toInt();
}

bool EsEspana(const QString& cPais)
{
    const QString c = cPais.trimmed().toUpper();
    return c.isEmpty() || c == QLatin1String("ES");
}

void Cabecera(TAeatRecord& r, int nAnio, const TAeatDeclarante& o)
{
    r.SetValue(QStringLiteral("Ejercicio"), nAnio);
    r.SetValue(QStringLiteral("Nif"), o.cNif);
    r.SetValue(QStringLiteral("Nombre"), o.cNombre);
    r.SetValue(QStringLiteral("Telefono"), o.cTelefono);
    r.SetValue(QStringLiteral("Contacto"), o.cContacto);
}

// A detail record of the 340 by its group, without the tiling check (the
// groups overlap by design). A missing date is eight zeros, as the design
// wants empty numeric fields; a figure too big for its zone stops it.
QString Registro340(const TAeatRecord& r, const QString& cGrupo, const QString& cQuien, QString& cError)
{
    QString cTexto(r.nLen, QLatin1Char(' '));
    QString cMal;
    for (int nPasada = 0; nPasada < 2; ++nPasada) {
        for (const TAeatRecord::TMember& m : r.aMembers) {
            const QString cGrupoMiembro = m.uGroup.toString();
            if (nPasada == 0 ? !cGrupoMiembro.isEmpty() : cGrupoMiembro != cGrupo)
                continue;
            QString c;
            if (m.cType == QLatin1String("F") && !m.uValue.toDate().isValid())
                c = QString(m.nLen, QLatin1Char('0'));
            else
                c = r.ExportValue(m);
            if (c.size() > m.nLen || m.nFrom + m.nLen - 1 > r.nLen) {
                cMal += QStringLiteral("Valor demasiado grande para su zona: ") + m.cName + QStringLiteral(" (")
                        + m.uValue.toString() + QStringLiteral(", ") + QString::number(m.nLen) + QStringLiteral(" posiciones)") + kCrLf;
                continue;
            }
            cTexto.replace(m.nFrom - 1, m.nLen, c);
        }
    }
    if (!cMal.isEmpty()) {
        cError = QStringLiteral("No se puede generar el registro de ") + cQuien + QLatin1Char(':') + kCrLf + cMal;
        return QString();
    }
    return cTexto;
}

// Writes the text and tells the user how it went.
bool Graba(const QString& cFichero, const QString& cTexto, const QString& cNoCrear = kNoCrear)
{
    bool lCreado = false;
    if (AeatGrabaFichero(cFichero, cTexto, nullptr, &lCreado)) {
        VLMMSGINFO(kExito);
        return true;
    }
    VLMMSGSTOP(lCreado ? kErrorGrabar : cNoCrear);
    return false;
}

// The member states accepted in the 349: the tax id's characters (digits
// only or any) and its accepted lengths (a range, or a list).
struct TPais349 {
    const char* cCodigo;
    bool lNumerico;
    QList<int> aLongitudes;  // {from, to} when lLista is false
    bool lLista;
};

const QList<TPais349>& Paises349()
{
    static const QList<TPais349> a = {
        {"DE", true, {9, 9}, false},   {"AT", false, {9, 9}, false},   {"BE", true, {9, 10}, false},
        {"BG", true, {9, 10}, false},  {"CY", false, {9, 9}, false},   {"DK", true, {8, 8}, false},
        {"SI", true, {8, 8}, false},   {"EE", true, {9, 9}, false},    {"FI", true, {8, 8}, false},
        {"FR", false, {11, 11}, false}, {"EL", true, {9, 9}, false},   {"GB", false, {5, 9, 12}, true},
        {"XI", false, {5, 9, 12}, true}, {"NL", false, {12, 12}, false}, {"HU", true, {8, 8}, false},
        {"IT", true, {11, 11}, false}, {"IE", false, {8, 9}, false},   {"LV", true, {11, 11}, false},
        {"LT", true, {9, 12}, true},   {"LU", true, {8, 8}, false},    {"MT", true, {8, 8}, false},
        {"PL", true, {10, 10}, false}, {"PT", true, {9, 9}, false},    {"CZ", true, {8, 9, 10}, true},
        {"SK", true, {9, 10}, false},  {"RO", true, {2, 10}, false},   {"SE", true, {12, 12}, false},
        {"HR", true, {11, 11}, false}};
    return a;
}

// The entry of a country in the year's table: the United Kingdom left the
// Union on 1 January 2021 and only Northern Ireland's goods stay (XI).
const TPais349* Pais349(const QString& cPais, int nAnio)
{
    const QString c = Aeat349Pais(cPais);
    if ((c == QLatin1String("GB") && nAnio >= 2021) || (c == QLatin1String("XI") && nAnio < 2021))
        return nullptr;
    for (const TPais349& p : Paises349())
        if (c == QLatin1String(p.cCodigo))
            return &p;
    return nullptr;
}

QString Numeros(const QList<int>& a)
{
    QStringList c;
    for (int n : a)
        c << QString::number(n);
    return c.join(QLatin1Char(','));
}

// Positions 1 to 135 of every header: the same in the four designs, but
// for the 349, whose support has no default.
void DeclaraCabecera(TAeatRecord& r, int nModelo, bool lSoporte)
{
    r.AddMember(QStringLiteral("Tipo"), QStringLiteral("N"), 1, 1, 1);
    r.AddMember(QStringLiteral("Modelo"), QStringLiteral("N"), 2, 4, nModelo);
    r.AddMember(QStringLiteral("Ejercicio"), QStringLiteral("N"), 5, 8, 0);
    r.AddMember(QStringLiteral("Nif"), QStringLiteral("C"), 9, 17);
    r.AddMember(QStringLiteral("Nombre"), QStringLiteral("C"), 18, 57);
    r.AddMember(QStringLiteral("Soporte"), QStringLiteral("C"), 58, 58, lSoporte ? QVariant(QStringLiteral("T")) : QVariant());
    r.AddMember(QStringLiteral("Telefono"), QStringLiteral("C"), 59, 67);
    r.AddMember(QStringLiteral("Contacto"), QStringLiteral("C"), 68, 107);
    r.AddMember(QStringLiteral("Identificador"), QStringLiteral("N"), 108, 120, 0);
    r.AddMember(QStringLiteral("Complementaria"), QStringLiteral("C"), 121, 121);
    r.AddMember(QStringLiteral("Sustitutiva"), QStringLiteral("C"), 122, 122);
    r.AddMember(QStringLiteral("IndentificadorAnterior"), QStringLiteral("N"), 123, 135, 0);
}

// Positions 1 to 17 of every detail record; the 190 calls the declarant's
// tax id "Nif".
void DeclaraDetalle(TAeatRecord& r, int nModelo, const QString& cNif)
{
    r.AddMember(QStringLiteral("Tipo"), QStringLiteral("N"), 1, 1, 2);
    r.AddMember(QStringLiteral("Modelo"), QStringLiteral("N"), 2, 4, nModelo);
    r.AddMember(QStringLiteral("Ejercicio"), QStringLiteral("N"), 5, 8, 0);
    r.AddMember(cNif, QStringLiteral("C"), 9, 17);
}

} // namespace

// ---------------------------------------------------------------- declarant and periods

TAeatDeclarante TAeatDeclarante::DeLaEmpresa()
{
    TAeatDeclarante o;
    if (OSRV) {
        o.cNif = OSRV->Nif();
        o.cNombre = OSRV->Empresa();
        o.cTelefono = OSRV->TfFijo();
        o.cContacto = OSRV->Contacto();
        o.cEmail = OSRV->Email();
    }
    return o;
}

const QStringList& AeatPeriodos()
{
    static const QStringList a = AeatMeses()
                                 + QStringList{QStringLiteral("1T - Primer trimestre"), QStringLiteral("2T - Segundo trimestre"),
                                               QStringLiteral("3T - Tercer trimestre"), QStringLiteral("4T - Cuarto trimestre"),
                                               QStringLiteral("0A - Periodicidad anual")};
    return a;
}

QStringList AeatMeses()
{
    return {QStringLiteral("01 - Enero"),     QStringLiteral("02 - Febrero"),   QStringLiteral("03 - Marzo"),
            QStringLiteral("04 - Abril"),     QStringLiteral("05 - Mayo"),      QStringLiteral("06 - Junio"),
            QStringLiteral("07 - Julio"),     QStringLiteral("08 - Agosto"),    QStringLiteral("09 - Septiembre"),
            QStringLiteral("10 - Octubre"),   QStringLiteral("11 - Noviembre"), QStringLiteral("12 - Diciembre")};
}

int AeatPosicionPeriodo(const QString& cCodigo)
{
    const QStringList& a = AeatPeriodos();
    for (int n = 0; n < a.size(); ++n)
        if (a.at(n).left(2) == cCodigo.trimmed().toUpper())
            return n + 1;
    return 0;
}

QString AeatPeriodoCerrado(const QDate& dHoy, int nAnio)
{
    if (nAnio < dHoy.year())
        return QStringLiteral("4T");
    const int nTrimestre = (dHoy.month() - 1) / 3;  // the ones closed this year
    if (nAnio > dHoy.year() || nTrimestre == 0)
        return QStringLiteral("1T");
    return QString::number(nTrimestre) + QLatin1Char('T');
}

QString AeatSoporte(const QString& cTexto)
{
    return cTexto.trimmed().startsWith(QLatin1String("DVD"), Qt::CaseInsensitive) || cTexto.trimmed() == QLatin1String("C")
               ? QStringLiteral("C")
               : QStringLiteral("T");
}

// ---------------------------------------------------------------- record types

TAeatRec347_1::TAeatRec347_1() : TAeatRecord(500)
{
    DeclaraCabecera(*this, 347, true);
    AddMember(QStringLiteral("TotalPersonas"), QStringLiteral("N"), 136, 144, 0);
    AddMember(QStringLiteral("TotalImportePersonas"), QStringLiteral("D"), 145, 160, 0);
    AddMember(QStringLiteral("TotalInmuebles"), QStringLiteral("N"), 161, 169, 0);
    AddMember(QStringLiteral("TotalImporteInmuebles"), QStringLiteral("D"), 170, 185, 0);
    AddMember(QStringLiteral("Blancos1"), QStringLiteral("C"), 186, 390);
    AddMember(QStringLiteral("Representante"), QStringLiteral("C"), 391, 399);
    AddMember(QStringLiteral("Blancos2"), QStringLiteral("C"), 400, 487);
    AddMember(QStringLiteral("SelloElectronico"), QStringLiteral("C"), 488, 500);
}

TAeatRec347_2::TAeatRec347_2() : TAeatRecord(500)
{
    DeclaraDetalle(*this, 347, QStringLiteral("NifDeclarante"));
    AddMember(QStringLiteral("NifDeclarado"), QStringLiteral("C"), 18, 26);
    AddMember(QStringLiteral("NifRepresentante"), QStringLiteral("C"), 27, 35);
    AddMember(QStringLiteral("Nombre"), QStringLiteral("C"), 36, 75);
    AddMember(QStringLiteral("TipoHoja"), QStringLiteral("C"), 76, 76, QStringLiteral("D"));
    AddMember(QStringLiteral("CodigoProvincia"), QStringLiteral("N"), 77, 78, 0);
    AddMember(QStringLiteral("CodigoPais"), QStringLiteral("C"), 79, 80);
    AddMember(QStringLiteral("Blancos1"), QStringLiteral("C"), 81, 81);
    AddMember(QStringLiteral("ClaveOperacion"), QStringLiteral("C"), 82, 82);
    AddMember(QStringLiteral("ImporteAnualOperaciones"), QStringLiteral("D"), 83, 98, 0);
    AddMember(QStringLiteral("OperacionSeguro"), QStringLiteral("C"), 99, 99);
    AddMember(QStringLiteral("Arrendamiento"), QStringLiteral("C"), 100, 100);
    AddMember(QStringLiteral("ImporteMetalico"), QStringLiteral("A"), 101, 115, 0);
    AddMember(QStringLiteral("ImporteAnualInmuebles"), QStringLiteral("D"), 116, 131, 0);
    AddMember(QStringLiteral("EjercicioOperCobroMetalico"), QStringLiteral("N"), 132, 135, 0);
    AddMember(QStringLiteral("ImporteTrim1Operaciones"), QStringLiteral("D"), 136, 151, 0);
    AddMember(QStringLiteral("ImporteTrim1Inmuebles"), QStringLiteral("D"), 152, 167, 0);
    AddMember(QStringLiteral("ImporteTrim2Operaciones"), QStringLiteral("D"), 168, 183, 0);
    AddMember(QStringLiteral("ImporteTrim2Inmuebles"), QStringLiteral("D"), 184, 199, 0);
    AddMember(QStringLiteral("ImporteTrim3Operaciones"), QStringLiteral("D"), 200, 215, 0);
    AddMember(QStringLiteral("ImporteTrim3Inmuebles"), QStringLiteral("D"), 216, 231, 0);
    AddMember(QStringLiteral("ImporteTrim4Operaciones"), QStringLiteral("D"), 232, 247, 0);
    AddMember(QStringLiteral("ImporteTrim4Inmuebles"), QStringLiteral("D"), 248, 263, 0);
    AddMember(QStringLiteral("OpComunitarioPais"), QStringLiteral("C"), 264, 265);
    AddMember(QStringLiteral("OpComunitarioNumero"), QStringLiteral("C"), 266, 280);
    AddMember(QStringLiteral("OpConCriterioCaja"), QStringLiteral("C"), 281, 281);
    AddMember(QStringLiteral("OpConInvSujPasivo"), QStringLiteral("C"), 282, 282);
    AddMember(QStringLiteral("OpVincRegDistAduanero"), QStringLiteral("C"), 283, 283);
    AddMember(QStringLiteral("ImporteOpCriterioCaja"), QStringLiteral("D"), 284, 299, 0);
    AddMember(QStringLiteral("Blancos2"), QStringLiteral("C"), 300, 500);
}

TAeatRec349_1::TAeatRec349_1() : TAeatRecord(500)
{
    DeclaraCabecera(*this, 349, false);
    AddMember(QStringLiteral("Periodo"), QStringLiteral("C"), 136, 137);
    AddMember(QStringLiteral("TotalRegistros"), QStringLiteral("N"), 138, 146, 0);
    AddMember(QStringLiteral("TotalBases"), QStringLiteral("A"), 147, 161, 0);
    AddMember(QStringLiteral("TotalRegRect"), QStringLiteral("N"), 162, 170, 0);
    AddMember(QStringLiteral("TotalBasRect"), QStringLiteral("A"), 171, 185, 0);
    AddMember(QStringLiteral("CambioPeriodo"), QStringLiteral("C"), 186, 186);
    AddMember(QStringLiteral("Blancos1"), QStringLiteral("C"), 187, 390);
    AddMember(QStringLiteral("Representante"), QStringLiteral("C"), 391, 399);
    AddMember(QStringLiteral("Blancos2"), QStringLiteral("C"), 400, 487);
    AddMember(QStringLiteral("SelloElectronico"), QStringLiteral("C"), 488, 500);
}

TAeatRec349_2::TAeatRec349_2() : TAeatRecord(500)
{
    DeclaraDetalle(*this, 349, QStringLiteral("NifDeclarante"));
    AddMember(QStringLiteral("Blancos1"), QStringLiteral("C"), 18, 75);
    AddMember(QStringLiteral("NifPais"), QStringLiteral("C"), 76, 77);
    AddMember(QStringLiteral("NifCodigo"), QStringLiteral("C"), 78, 92);
    AddMember(QStringLiteral("Nombre"), QStringLiteral("C"), 93, 132);
    AddMember(QStringLiteral("ClaveOp"), QStringLiteral("C"), 133, 133);
    AddMember(QStringLiteral("BaseImponible"), QStringLiteral("A"), 134, 146, 0);
    AddMember(QStringLiteral("Blancos2"), QStringLiteral("C"), 147, 500);
}

TAeatRec190_1::TAeatRec190_1() : TAeatRecord(500)
{
    DeclaraCabecera(*this, 190, true);
    AddMember(QStringLiteral("TotalPerceptores"), QStringLiteral("N"), 136, 144, 0);
    AddMember(QStringLiteral("TotalPercepciones"), QStringLiteral("D"), 145, 160, 0);
    AddMember(QStringLiteral("TotalRetenciones"), QStringLiteral("A"), 161, 175, 0);
    AddMember(QStringLiteral("CorreoElectronico"), QStringLiteral("C"), 176, 225);
}

TAeatRec190_2::TAeatRec190_2() : TAeatRecord(500)
{
    DeclaraDetalle(*this, 190, QStringLiteral("Nif"));
    AddMember(QStringLiteral("NifPerceptor"), QStringLiteral("C"), 18, 26);
    AddMember(QStringLiteral("NifRpteLegal"), QStringLiteral("C"), 27, 35);
    AddMember(QStringLiteral("Nombre"), QStringLiteral("C"), 36, 75);
    AddMember(QStringLiteral("CodigoProvincia"), QStringLiteral("N"), 76, 77, 0);
    AddMember(QStringLiteral("ClavePercepcion"), QStringLiteral("C"), 78, 78);
    AddMember(QStringLiteral("SubClavePercepcion"), QStringLiteral("N"), 79, 80, 0);
    AddMember(QStringLiteral("DinerariasPercepciones"), QStringLiteral("D"), 81, 94, 0);
    AddMember(QStringLiteral("DinerariasRetenciones"), QStringLiteral("A"), 95, 107, 0);
    AddMember(QStringLiteral("EnEspeciePercepciones"), QStringLiteral("D"), 108, 121, 0);
    AddMember(QStringLiteral("EnEspecieACuentaEfectuados"), QStringLiteral("A"), 122, 134, 0);
    AddMember(QStringLiteral("EnEspecieACuentaRepercutidos"), QStringLiteral("A"), 135, 147, 0);
    AddMember(QStringLiteral("EjercicioDevengo"), QStringLiteral("N"), 148, 151, 0);
    AddMember(QStringLiteral("CeutaMelilla"), QStringLiteral("N"), 152, 152, 0);
    AddMember(QStringLiteral("AnoNacimiento"), QStringLiteral("N"), 153, 156, 0);
    AddMember(QStringLiteral("SituacionFamiliar"), QStringLiteral("N"), 157, 157, 0);
    AddMember(QStringLiteral("NifConyuge"), QStringLiteral("C"), 158, 166);
    AddMember(QStringLiteral("Discapacidad"), QStringLiteral("N"), 167, 167, 0);
    AddMember(QStringLiteral("Contrato"), QStringLiteral("N"), 168, 168, 0);
    AddMember(QStringLiteral("TitularUnidadConvivencia"), QStringLiteral("N"), 169, 169, 0);
    AddMember(QStringLiteral("MovilidadGeografica"), QStringLiteral("N"), 170, 170, 0);
    AddMember(QStringLiteral("ReduccionesAplicables"), QStringLiteral("A"), 171, 183, 0);
    AddMember(QStringLiteral("GastosDeducibles"), QStringLiteral("A"), 184, 196, 0);
    AddMember(QStringLiteral("PensionesCompensatorias"), QStringLiteral("A"), 197, 209, 0);
    AddMember(QStringLiteral("AnualidadAlimentos"), QStringLiteral("A"), 210, 222, 0);
    AddMember(QStringLiteral("Hijos"), QStringLiteral("N"), 223, 228, 0);
    AddMember(QStringLiteral("HijosDiscapacidad"), QStringLiteral("N"), 229, 240, 0);
    AddMember(QStringLiteral("Ascendientes"), QStringLiteral("N"), 241, 244, 0);
    AddMember(QStringLiteral("AscendientesDiscapacidad"), QStringLiteral("N"), 245, 250, 0);
    AddMember(QStringLiteral("Computo3Hijos"), QStringLiteral("N"), 251, 253, 0);
    AddMember(QStringLiteral("PrestamoVivienda"), QStringLiteral("N"), 254, 254, 0);
    AddMember(QStringLiteral("PercepPorIncLaboral"), QStringLiteral("D"), 255, 268, 0);
    AddMember(QStringLiteral("RetenPercepPorIncLaboral"), QStringLiteral("A"), 269, 281, 0);
    AddMember(QStringLiteral("AcuentaPercepPorIncLaboral"), QStringLiteral("D"), 282, 295, 0);
    AddMember(QStringLiteral("AcuentaIngresosPorIncLaboral"), QStringLiteral("A"), 296, 308, 0);
    AddMember(QStringLiteral("AcuentaIngresosRepPorIncLaboral"), QStringLiteral("A"), 309, 321, 0);
    AddMember(QStringLiteral("ComplementoAyudaInfancia"), QStringLiteral("N"), 322, 322, 0);
    AddMember(QStringLiteral("RetenIngAcuentaEstado"), QStringLiteral("A"), 323, 335, 0);
    AddMember(QStringLiteral("RetenIngAcuentaNavarra"), QStringLiteral("A"), 336, 348, 0);
    AddMember(QStringLiteral("RetenIngAcuentaAlava"), QStringLiteral("A"), 349, 361, 0);
    AddMember(QStringLiteral("RetenIngAcuentaGuipuzcoa"), QStringLiteral("A"), 362, 374, 0);
    AddMember(QStringLiteral("RetenIngAcuentaVizcaya"), QStringLiteral("A"), 375, 387, 0);
    AddMember(QStringLiteral("ExcesosEntregaAccEmpEmergentes"), QStringLiteral("N"), 388, 388, 0);
}

TAeatRec340_1::TAeatRec340_1() : TAeatRecord(500)
{
    DeclaraCabecera(*this, 340, true);
    AddMember(QStringLiteral("Periodo"), QStringLiteral("C"), 136, 137);
    AddMember(QStringLiteral("TotalRegistros"), QStringLiteral("N"), 138, 146, 0);
    AddMember(QStringLiteral("TotalBaseImponible"), QStringLiteral("D"), 147, 164, 0);
    AddMember(QStringLiteral("TotalCuota"), QStringLiteral("D"), 165, 182, 0);
    AddMember(QStringLiteral("TotalTotal"), QStringLiteral("D"), 183, 200, 0);
    AddMember(QStringLiteral("Blancos1"), QStringLiteral("C"), 201, 390);
    AddMember(QStringLiteral("Representante"), QStringLiteral("C"), 391, 399);
    AddMember(QStringLiteral("SelloElectronico"), QStringLiteral("C"), 400, 415);
    AddMember(QStringLiteral("Blancos2"), QStringLiteral("C"), 416, 500);
}

TAeatRec340_2::TAeatRec340_2() : TAeatRecord(500)
{
    const QString E = QStringLiteral("E"), R = QStringLiteral("R");
    DeclaraDetalle(*this, 340, QStringLiteral("NifDeclarante"));
    AddMember(QStringLiteral("NifDeclarado"), QStringLiteral("C"), 18, 26);
    AddMember(QStringLiteral("NifRepresentante"), QStringLiteral("C"), 27, 35);
    AddMember(QStringLiteral("Nombre"), QStringLiteral("C"), 36, 75);
    AddMember(QStringLiteral("CodigoPais"), QStringLiteral("C"), 76, 77, QStringLiteral("ES"));
    AddMember(QStringLiteral("ClaveNif"), QStringLiteral("N"), 78, 78, 1);
    AddMember(QStringLiteral("NifEnSuPais"), QStringLiteral("C"), 79, 98);
    AddMember(QStringLiteral("ClaveLibro"), QStringLiteral("C"), 99, 99);
    AddMember(QStringLiteral("ClaveOperacion"), QStringLiteral("C"), 100, 100);
    AddMember(QStringLiteral("FechaExp"), QStringLiteral("F"), 101, 108);
    AddMember(QStringLiteral("FechaOp"), QStringLiteral("F"), 109, 116);
    AddMember(QStringLiteral("TipoImpositivo"), QStringLiteral("A"), 117, 121, 0);
    AddMember(QStringLiteral("BaseImponible"), QStringLiteral("D"), 122, 135, 0);
    AddMember(QStringLiteral("CuotaIva"), QStringLiteral("D"), 136, 149, 0);
    AddMember(QStringLiteral("TotalFactura"), QStringLiteral("D"), 150, 163, 0);
    AddMember(QStringLiteral("BaseImponibleACoste"), QStringLiteral("D"), 164, 177, 0);
    AddMember(QStringLiteral("IdentificadorFactura"), QStringLiteral("C"), 178, 217);
    AddMember(QStringLiteral("NumeroRegistro"), QStringLiteral("C"), 218, 235);
    AddMember(QStringLiteral("ExpNumeroFacturas"), QStringLiteral("N"), 236, 243, 0, E);
    AddMember(QStringLiteral("ExpNumeroDesglose"), QStringLiteral("N"), 244, 245, 1, E);
    AddMember(QStringLiteral("ExpTiquesIni"), QStringLiteral("C"), 246, 285, QString(), E);
    AddMember(QStringLiteral("ExpTiquesFin"), QStringLiteral("C"), 286, 325, QString(), E);
    AddMember(QStringLiteral("ExpIdFacturaRectificada"), QStringLiteral("C"), 326, 365, QString(), E);
    AddMember(QStringLiteral("ExpTipoRecargo"), QStringLiteral("A"), 366, 370, 0, E);
    AddMember(QStringLiteral("ExpCuotaRecargo"), QStringLiteral("D"), 371, 384, 0, E);
    AddMember(QStringLiteral("ExpSitInmueble"), QStringLiteral("N"), 385, 385, 0, E);
    AddMember(QStringLiteral("ExpRefCatastral"), QStringLiteral("C"), 386, 410, QString(), E);
    AddMember(QStringLiteral("ExpImpMetalico"), QStringLiteral("A"), 411, 425, 0, E);
    AddMember(QStringLiteral("ExpPeriodoMetalico"), QStringLiteral("N"), 426, 429, 0, E);
    AddMember(QStringLiteral("ExpImpInmuebles"), QStringLiteral("A"), 430, 444, 0, E);
    AddMember(QStringLiteral("ExpFechaCobro"), QStringLiteral("F"), 445, 452, QVariant(), E);
    AddMember(QStringLiteral("ExpImporteCobro"), QStringLiteral("A"), 453, 465, 0, E);
    AddMember(QStringLiteral("ExpMedioCobro"), QStringLiteral("C"), 466, 466, QString(), E);
    AddMember(QStringLiteral("ExpInfoCobro"), QStringLiteral("C"), 467, 500, QString(), E);
    AddMember(QStringLiteral("RecNumeroFacturas"), QStringLiteral("N"), 236, 253, 1, R);
    AddMember(QStringLiteral("RecNumeroDesglose"), QStringLiteral("N"), 254, 255, 1, R);
    AddMember(QStringLiteral("RecTiquesIni"), QStringLiteral("C"), 256, 295, QString(), R);
    AddMember(QStringLiteral("RecTiquesFin"), QStringLiteral("C"), 296, 335, QString(), R);
    AddMember(QStringLiteral("RecCuotaDeducible"), QStringLiteral("D"), 336, 349, 0, R);
    AddMember(QStringLiteral("RecFechaPago"), QStringLiteral("F"), 350, 357, QVariant(), R);
    AddMember(QStringLiteral("RecImportePago"), QStringLiteral("A"), 358, 370, 0, R);
    AddMember(QStringLiteral("RecMedioPago"), QStringLiteral("C"), 371, 371, QString(), R);
    AddMember(QStringLiteral("RecInfoPago"), QStringLiteral("C"), 372, 405, QString(), R);
    AddMember(QStringLiteral("RecBlancos"), QStringLiteral("C"), 406, 500, QString(), R);
}

// ---------------------------------------------------------------- 347

QString Aeat347Texto(const vsql::MemDataset& oDs, int nAnio, const QString& cSoporte, const TAeatDeclarante& oDecl,
                     QString& cError)
{
    cError.clear();
    // The header's total is the sum of the detail records, to the cent.
    qint64 nTotal = 0;
    for (int i = 0; i < oDs.recordCount(); ++i)
        nTotal += TFila(oDs, i).Centimos("TOTAL347");
    // The details first: a party that cannot be declared is named before
    // the header's totals are judged.
    QString cDetalles;
    cDetalles.reserve(500 * oDs.recordCount());
    TAeatRec347_2 oDet;
    for (int i = 0; i < oDs.recordCount(); ++i) {
        const TFila f(oDs, i);
        oDet.Reset();
        oDet.SetValue(QStringLiteral("Ejercicio"), nAnio);
        oDet.SetValue(QStringLiteral("NifDeclarante"), oDecl.cNif);
        const QString cPais = f.Texto("CIFPAIS").toUpper();
        if (EsEspana(cPais)) {
            oDet.SetValue(QStringLiteral("NifDeclarado"), f.Texto("CIF"));
            oDet.SetValue(QStringLiteral("CodigoProvincia"), Provincia(f.Texto("CODPOSTAL")));
        } else {
            // A party outside Spain: province 99 and its country, and its
            // tax id in the intra-community fields.
            oDet.SetValue(QStringLiteral("CodigoProvincia"), 99);
            oDet.SetValue(QStringLiteral("CodigoPais"), cPais);
            oDet.SetValue(QStringLiteral("OpComunitarioPais"), cPais);
            oDet.SetValue(QStringLiteral("OpComunitarioNumero"), f.Texto("CIF"));
        }
        oDet.SetValue(QStringLiteral("Nombre"), f.Texto("NOMBRE"));
        oDet.SetValue(QStringLiteral("ClaveOperacion"), f.Texto("TIPO") == QLatin1String("S") ? QStringLiteral("A") : QStringLiteral("B"));
        oDet.SetValue(QStringLiteral("ImporteAnualOperaciones"), f.Importe("TOTAL347"));
        oDet.SetValue(QStringLiteral("ImporteTrim1Operaciones"), f.Importe("TOTAL347_1"));
        oDet.SetValue(QStringLiteral("ImporteTrim2Operaciones"), f.Importe("TOTAL347_2"));
        oDet.SetValue(QStringLiteral("ImporteTrim3Operaciones"), f.Importe("TOTAL347_3"));
        oDet.SetValue(QStringLiteral("ImporteTrim4Operaciones"), f.Importe("TOTAL347_4"));
        if (f.Centimos("TOTALCRITCAJA") > 0) {
            oDet.SetValue(QStringLiteral("OpConCriterioCaja"), QStringLiteral("X"));
            oDet.SetValue(QStringLiteral("ImporteOpCriterioCaja"), f.Importe("TOTALCRITCAJA"));
        }
        const QString c = Registro(oDet, Quien(f), cError);
        if (c.isEmpty())
            return QString();
        cDetalles += c;
    }
    TAeatRec347_1 oCab;
    Cabecera(oCab, nAnio, oDecl);
    oCab.SetValue(QStringLiteral("Soporte"), AeatSoporte(cSoporte));
    oCab.SetValue(QStringLiteral("Identificador"), 3470000000001.0);
    oCab.SetValue(QStringLiteral("TotalPersonas"), oDs.recordCount());
    oCab.SetValue(QStringLiteral("TotalImportePersonas"), Importes::DeCentimos(nTotal));
    const QString cCabecera = Registro(oCab, oDecl.cNombre, cError);
    return cCabecera.isEmpty() ? QString() : cCabecera + cDetalles;
}

bool Aeat347Fichero(int nAnio, const QString& cSoporte, const QString& cFichero)
{
    if (!OSRV)
        return false;
    const auto oDs = OSRV->Aeat347(nAnio);
    if (!oDs)
        return false;
    QString cError;
    const QString cTexto = Aeat347Texto(*oDs, nAnio, cSoporte, TAeatDeclarante::DeLaEmpresa(), cError);
    if (cTexto.isEmpty()) {
        VLMMSGSTOP(cError, kTituloConsistencia);
        return false;
    }
    return Graba(cFichero, cTexto);
}

// ---------------------------------------------------------------- 349

QString Aeat349Pais(const QString& cPais)
{
    const QString c = cPais.trimmed().toUpper();
    return c == QLatin1String("GR") ? QStringLiteral("EL") : c;
}

QString Aeat349Errores(const vsql::MemDataset& oDs, int nAnio)
{
    QString cMsg;
    for (int i = 0; i < oDs.recordCount(); ++i) {
        const TFila f(oDs, i);
        const QString cInfo = QStringLiteral("Tipo: ") + f.Texto("TIPO") + QStringLiteral(", Nombre: ") + f.Texto("NOMBRE")
                              + QStringLiteral(", Asiento: ") + f["ASIENTO"].toString();
        const QString cPais = f.Texto("CIFPAIS").toUpper();
        const TPais349* p = Pais349(cPais, nAnio);
        if (!p) {
            cMsg += QStringLiteral("Codigo de país inválido (") + cPais + QStringLiteral(") en ") + cInfo + kCrLf;
            continue;
        }
        const QString cCif = f.Texto("CIF");
        if (p->lNumerico) {
            for (const QChar ch : cCif)
                if (!ch.isDigit() || ch.unicode() > 127) {
                    cMsg += QStringLiteral("Carácter no numérico en CIF ( ") + cCif + QStringLiteral(") inválido en ") + cInfo + kCrLf;
                    break;
                }
        }
        const int nLen = int(cCif.size());
        if (p->lLista) {
            if (!p->aLongitudes.contains(nLen))
                cMsg += QStringLiteral("Longítud del CIF inválida (") + cCif + QStringLiteral("), debería estar con alguno de estos valores: ")
                        + Numeros(p->aLongitudes) + QStringLiteral(". En ") + cInfo + kCrLf;
        } else if (nLen < p->aLongitudes.at(0) || nLen > p->aLongitudes.at(1)) {
            cMsg += QStringLiteral("Longítud del CIF inválida (") + cCif + QStringLiteral("), debería estar entre ")
                    + QString::number(p->aLongitudes.at(0)) + QStringLiteral(" y ") + QString::number(p->aLongitudes.at(1))
                    + QStringLiteral(". En ") + cInfo + kCrLf;
        }
    }
    return cMsg;
}

QString Aeat349Texto(const vsql::MemDataset& oDs, int nAnio, const QString& cPeriodo, int nPresentacion,
                     const TAeatDeclarante& oDecl, QString& cError)
{
    cError.clear();
    qint64 nTotal = 0;
    for (int i = 0; i < oDs.recordCount(); ++i)
        nTotal += TFila(oDs, i).Centimos("BASE");
    TAeatRec349_1 oCab;
    Cabecera(oCab, nAnio, oDecl);
    const QString cIdentificador = QStringLiteral("349") + QString::number(nAnio).rightJustified(4, QLatin1Char('0'))
                                   + QString::number(AeatPosicionPeriodo(cPeriodo)).rightJustified(2, QLatin1Char('0'))
                                   + QString::number(nPresentacion).rightJustified(4, QLatin1Char('0'));
    oCab.SetValue(QStringLiteral("Identificador"), cIdentificador.toDouble());
    oCab.SetValue(QStringLiteral("Periodo"), cPeriodo.trimmed().toUpper());
    oCab.SetValue(QStringLiteral("TotalRegistros"), oDs.recordCount());
    oCab.SetValue(QStringLiteral("TotalBases"), Importes::DeCentimos(nTotal));
    QString cTexto = Registro(oCab, oDecl.cNombre, cError);
    if (cTexto.isEmpty())
        return QString();
    TAeatRec349_2 oDet;
    for (int i = 0; i < oDs.recordCount(); ++i) {
        const TFila f(oDs, i);
        oDet.Reset();
        oDet.SetValue(QStringLiteral("Ejercicio"), nAnio);
        oDet.SetValue(QStringLiteral("NifDeclarante"), oDecl.cNif);
        oDet.SetValue(QStringLiteral("NifPais"), Aeat349Pais(f.Texto("CIFPAIS")));
        oDet.SetValue(QStringLiteral("NifCodigo"), f.Texto("CIF"));
        oDet.SetValue(QStringLiteral("Nombre"), f.Texto("NOMBRE"));
        oDet.SetValue(QStringLiteral("ClaveOp"), f.Texto("TIPO") == QLatin1String("S") ? QStringLiteral("A") : QStringLiteral("E"));
        oDet.SetValue(QStringLiteral("BaseImponible"), f.Importe("BASE"));
        const QString c = Registro(oDet, Quien(f), cError);
        if (c.isEmpty())
            return QString();
        cTexto += c;
    }
    return cTexto;
}

bool Aeat349Fichero(int nAnio, const QString& cPeriodo, int nPresentacion, const QString& cFichero)
{
    if (!OSRV)
        return false;
    const auto oDs = OSRV->Aeat349(nAnio, cPeriodo);
    if (!oDs)
        return false;
    if (oDs->recordCount() == 0) {
        VLMMSGALERT(kNoRegistros);
        return false;
    }
    const QString cErrores = Aeat349Errores(*oDs, nAnio);
    if (!cErrores.isEmpty()) {
        VLMMSGALERT(cErrores);
        return false;
    }
    QString cError;
    const QString cTexto = Aeat349Texto(*oDs, nAnio, cPeriodo, nPresentacion, TAeatDeclarante::DeLaEmpresa(), cError);
    if (cTexto.isEmpty()) {
        VLMMSGSTOP(cError, kTituloConsistencia);
        return false;
    }
    return Graba(cFichero, cTexto);
}

// ---------------------------------------------------------------- 190

QString Aeat190Texto(const vsql::MemDataset& oDet, int nAnio, const QString& cSoporte, const TAeatDeclarante& oDecl,
                     QString& cError)
{
    cError.clear();
    // The header counts and adds up exactly the records that follow it.
    qint64 nBase = 0, nCuota = 0;
    for (int i = 0; i < oDet.recordCount(); ++i) {
        nBase += TFila(oDet, i).Centimos("BASE");
        nCuota += TFila(oDet, i).Centimos("CUOTA");
    }
    TAeatRec190_1 oCab;
    Cabecera(oCab, nAnio, oDecl);
    oCab.SetValue(QStringLiteral("Soporte"), AeatSoporte(cSoporte));
    oCab.SetValue(QStringLiteral("Identificador"), 1900000000001.0);
    oCab.SetValue(QStringLiteral("TotalPerceptores"), oDet.recordCount());
    oCab.SetValue(QStringLiteral("TotalPercepciones"), Importes::DeCentimos(nBase));
    oCab.SetValue(QStringLiteral("TotalRetenciones"), Importes::DeCentimos(nCuota));
    oCab.SetValue(QStringLiteral("CorreoElectronico"), oDecl.cEmail);
    QString cTexto = Registro(oCab, oDecl.cNombre, cError);
    if (cTexto.isEmpty())
        return QString();
    TAeatRec190_2 oRec;
    for (int i = 0; i < oDet.recordCount(); ++i) {
        const TFila f(oDet, i);
        oRec.Reset();
        const QString cClave = f.Texto("CLAVE").toUpper();
        const int nSubClave = f.Texto("SUBCLAVE").toInt();
        oRec.SetValue(QStringLiteral("Ejercicio"), nAnio);
        oRec.SetValue(QStringLiteral("Nif"), oDecl.cNif);
        oRec.SetValue(QStringLiteral("NifPerceptor"), f.Texto("CIF"));
        oRec.SetValue(QStringLiteral("Nombre"), f.Texto("NOMBRE"));
        oRec.SetValue(QStringLiteral("CodigoProvincia"), Provincia(f.Texto("CODPOSTAL")));
        oRec.SetValue(QStringLiteral("ClavePercepcion"), cClave);
        oRec.SetValue(QStringLiteral("SubClavePercepcion"), nSubClave);
        oRec.SetValue(QStringLiteral("DinerariasPercepciones"), f.Importe("BASE"));
        oRec.SetValue(QStringLiteral("DinerariasRetenciones"), f.Importe("CUOTA"));
        const QString cTextoClave
            = cClave + (nSubClave != 0 ? QLatin1Char('.') + QString::number(nSubClave).rightJustified(2, QLatin1Char('0')) : QString());
        static const QStringList aFamiliar{QStringLiteral("A"), QStringLiteral("B.01"), QStringLiteral("B.03"), QStringLiteral("C")};
        if (aFamiliar.contains(cTextoClave))
            oRec.SetValue(QStringLiteral("SituacionFamiliar"), 3);
        const QString c = Registro(oRec, Quien(f), cError);
        if (c.isEmpty())
            return QString();
        cTexto += c;
    }
    return cTexto;
}

bool Aeat190Fichero(int nAnio, const QString& cSoporte, const QString& cFichero)
{
    if (!OSRV)
        return false;
    const QDate dDesde(nAnio, 1, 1), dHasta(nAnio, 12, 31);
    const auto oTotal = OSRV->Aeat190Total(dDesde, dHasta);
    if (!oTotal)
        return false;
    if (oTotal->recordCount() == 0 || TFila(*oTotal, 0)["PERSONAS"].toInt() == 0) {
        VLMMSGALERT(QStringLiteral("No se encontró ninguna retención en el periodo indicado"));
        return false;
    }
    const auto oDet = OSRV->Aeat190Detalle(dDesde, dHasta);
    if (!oDet)
        return false;
    QString cError;
    const QString cTexto = Aeat190Texto(*oDet, nAnio, cSoporte, TAeatDeclarante::DeLaEmpresa(), cError);
    if (cTexto.isEmpty()) {
        VLMMSGSTOP(cError, kTituloConsistencia);
        return false;
    }
    return Graba(cFichero, cTexto, QStringLiteral("Error en creación de fichero de exportación"));
}

// ---------------------------------------------------------------- 340

QString Aeat340Texto(const vsql::MemDataset& oDs, int nAnio, int nMes, const QString& cSoporte, int nPresentacion,
                     const TAeatDeclarante& oDecl, QString& cError)
{
    cError.clear();
    auto tieneLinea = [](const TFila& f, int n) {
        return n == 1 || f[n == 2 ? "CODIVA2" : "CODIVA3"].toLongLong() != 0;
    };
    static const char* const aBase[] = {"BASE1", "BASE2", "BASE3"};
    static const char* const aIva[] = {"IVA1", "IVA2", "IVA3"};
    static const char* const aRec[] = {"REC1", "REC2", "REC3"};
    static const char* const aPorIva[] = {"PORIVA1", "PORIVA2", "PORIVA3"};
    static const char* const aPorRec[] = {"PORREC1", "PORREC2", "PORREC3"};
    qint64 nLineas = 0, nBase = 0, nCuota = 0;
    for (int i = 0; i < oDs.recordCount(); ++i) {
        const TFila f(oDs, i);
        for (int n = 1; n <= 3; ++n) {
            if (!tieneLinea(f, n))
                continue;
            ++nLineas;
            nBase += f.Centimos(aBase[n - 1]);
            nCuota += f.Centimos(aIva[n - 1]) + f.Centimos(aRec[n - 1]);
        }
    }
    const QString cMes = QString::number(nMes).rightJustified(2, QLatin1Char('0'));
    TAeatRec340_1 oCab;
    Cabecera(oCab, nAnio, oDecl);
    oCab.SetValue(QStringLiteral("Soporte"), AeatSoporte(cSoporte));
    oCab.SetValue(QStringLiteral("Identificador"),
                  (QStringLiteral("340") + QString::number(nAnio).rightJustified(4, QLatin1Char('0')) + cMes
                   + QString::number(nPresentacion).rightJustified(4, QLatin1Char('0')))
                      .toDouble());
    oCab.SetValue(QStringLiteral("Periodo"), cMes);
    oCab.SetValue(QStringLiteral("TotalRegistros"), double(nLineas));
    oCab.SetValue(QStringLiteral("TotalBaseImponible"), Importes::DeCentimos(nBase));
    oCab.SetValue(QStringLiteral("TotalCuota"), Importes::DeCentimos(nCuota));
    oCab.SetValue(QStringLiteral("TotalTotal"), Importes::DeCentimos(nBase + nCuota));
    QString cTexto = Registro(oCab, oDecl.cNombre, cError);
    if (cTexto.isEmpty())
        return QString();
    TAeatRec340_2 oDet;
    for (int i = 0; i < oDs.recordCount(); ++i) {
        const TFila f(oDs, i);
        const bool lEmitida = f.Texto("TIPO") == QLatin1String("R");
        const bool lIgic = f["ESIGIC"].toBool();
        const QString cLibro = lEmitida ? (lIgic ? QStringLiteral("F") : QStringLiteral("E"))
                               : f["ESBI"].toInt() == 1 ? (lIgic ? QStringLiteral("J") : QStringLiteral("I"))
                                                        : (lIgic ? QStringLiteral("S") : QStringLiteral("R"));
        const QString cGrupo = lEmitida ? QStringLiteral("E") : QStringLiteral("R");
        const QString cPais = f.Texto("CIFPAIS").toUpper();
        const QString cClave = f.Texto("CLAVEOP").toUpper();
        const bool lTiques = cClave == QLatin1String("A") || cClave == QLatin1String("B");
        const bool lCaja = cClave == QLatin1String("Z");
        const QDate dFecha = f["FECHA"].toDate();
        const QDate dFechaOp = f["FECHAOP"].toDate();
        for (int n = 1; n <= 3; ++n) {
            if (!tieneLinea(f, n))
                continue;
            oDet.Reset();
            oDet.SetValue(QStringLiteral("Ejercicio"), nAnio);
            oDet.SetValue(QStringLiteral("NifDeclarante"), oDecl.cNif);
            if (EsEspana(cPais))
                oDet.SetValue(QStringLiteral("NifDeclarado"), f.Texto("CIF"));
            else
                oDet.SetValue(QStringLiteral("NifEnSuPais"), cPais + f.Texto("CIF"));
            oDet.SetValue(QStringLiteral("Nombre"), f.Texto("NOMBRE"));
            if (!cPais.isEmpty())
                oDet.SetValue(QStringLiteral("CodigoPais"), cPais);
            oDet.SetValue(QStringLiteral("ClaveNif"), f["CIFTIPO"].toInt());
            oDet.SetValue(QStringLiteral("ClaveLibro"), cLibro);
            oDet.SetValue(QStringLiteral("ClaveOperacion"), cClave);
            // The books always give the issue date; an operation date not
            // given is the issue date, never the day of the export.
            oDet.SetValue(QStringLiteral("FechaExp"), dFecha);
            oDet.SetValue(QStringLiteral("FechaOp"), dFechaOp.isValid() ? dFechaOp : dFecha);
            const qint64 nB = f.Centimos(aBase[n - 1]);
            const qint64 nC = f.Centimos(aIva[n - 1]) + f.Centimos(aRec[n - 1]);
            oDet.SetValue(QStringLiteral("TipoImpositivo"), f.Importe(aPorIva[n - 1]));
            oDet.SetValue(QStringLiteral("BaseImponible"), Importes::DeCentimos(nB));
            oDet.SetValue(QStringLiteral("CuotaIva"), Importes::DeCentimos(nC));
            oDet.SetValue(QStringLiteral("TotalFactura"), Importes::DeCentimos(nB + nC));
            oDet.SetValue(QStringLiteral("IdentificadorFactura"), f.Texto("NUMDOC"));
            oDet.SetValue(QStringLiteral("NumeroRegistro"), (lIgic ? QStringLiteral("IGI-") : QStringLiteral("IVA-")) + f.Texto("TIPO")
                                                                 + QLatin1Char('-')
                                                                 + QString::number(f["NUMREG"].toLongLong()).rightJustified(10, QLatin1Char('0')));
            const QString cPre = lEmitida ? QStringLiteral("Exp") : QStringLiteral("Rec");
            if (lTiques) {
                const QString cIni = f.Texto("TIQINI"), cFin = f.Texto("TIQFIN");
                oDet.SetValue(cPre + QStringLiteral("NumeroFacturas"), double(cFin.toLongLong() - cIni.toLongLong() + 1));
                oDet.SetValue(cPre + QStringLiteral("TiquesIni"), cIni.rightJustified(30, QLatin1Char('0')));
                oDet.SetValue(cPre + QStringLiteral("TiquesFin"), cFin.rightJustified(30, QLatin1Char('0')));
            }
            if (lEmitida) {
                oDet.SetValue(QStringLiteral("ExpTipoRecargo"), f.Importe(aPorRec[n - 1]));
                oDet.SetValue(QStringLiteral("ExpCuotaRecargo"), f.Importe(aRec[n - 1]));
            }
            const QString cFecha = lEmitida ? QStringLiteral("ExpFechaCobro") : QStringLiteral("RecFechaPago");
            oDet.SetValue(cFecha, lCaja ? f["FECPAGO"].toDate() : QDate());
            if (lCaja) {
                const QString cMedio = f.Texto("FPAGOHACIENDA");
                oDet.SetValue(lEmitida ? QStringLiteral("ExpImporteCobro") : QStringLiteral("RecImportePago"), f.Importe("CCIMPORTE"));
                oDet.SetValue(lEmitida ? QStringLiteral("ExpMedioCobro") : QStringLiteral("RecMedioPago"), cMedio);
                oDet.SetValue(lEmitida ? QStringLiteral("ExpInfoCobro") : QStringLiteral("RecInfoPago"),
                              cMedio == QLatin1String("T") ? f.Texto("CHEQUEBANCARIO") : f.Texto("CUENTABANCARIA"));
            }
            const QString c = Registro340(oDet, cGrupo, Quien(f), cError);
            if (c.isEmpty())
                return QString();
            cTexto += c;
        }
    }
    return cTexto;
}

bool Aeat340Fichero(int nAnio, int nMes, const QString& cSoporte, int nPresentacion, const QString& cFichero)
{
    if (!OSRV)
        return false;
    const auto oDs = OSRV->Aeat340(nAnio, nMes);
    if (!oDs)
        return false;
    QString cError;
    const QString cTexto = Aeat340Texto(*oDs, nAnio, nMes, cSoporte, nPresentacion, TAeatDeclarante::DeLaEmpresa(), cError);
    if (cTexto.isEmpty()) {
        VLMMSGSTOP(cError, kTituloConsistencia);
        return false;
    }
    return Graba(cFichero, cTexto);
}
