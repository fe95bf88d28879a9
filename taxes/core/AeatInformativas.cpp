/*
 * Builds the fixed-width export files of the informative returns 347, 349, 190 and 340 and writes
 * them to disk. Each record type declares its zones once with AddMember. A text function fills one
 * header and the detail records from a MemDataset read through TFila, turns each record into text
 * with Registro or Registro340, and ends with an empty string and the reason in cError at the
 * first record that fails. Header totals are summed in whole cents from the same rows. The 349
 * also writes rectifications that Aeat349Rectificaciones derives from credit notes and earlier
 * returns, and each Fichero function fetches from OSRV, builds the text, then shows the error or
 * writes through Graba.
 */
#include "taxes/core/AeatInformativas.h"

#include "platform/sql/MemDataset.h"
#include "platform/ui/VlmMsg.h"
#include "services/Importes.h"
#include "services/Periodos.h"
#include "services/TContaServicios.h"

#include <QDate>
#include <cmath>

namespace {

// Line break used to join the lines of the messages shown to the user.
const QString kCrLf = QStringLiteral("\r\n");
// The texts Graba and the Fichero functions show: the file could not be created, writing failed
// after it was created, success, and an empty selection for the 349.
const QString kNoCrear = QStringLiteral("No se pudo crear el fichero de exportación. Proceso abortado");
const QString kErrorGrabar = QStringLiteral("Error en grabación del fichero de exportación");
const QString kExito = QStringLiteral("Proceso de grabación de fichero de exportación realizado con éxito");
const QString kNoRegistros = QStringLiteral("No hay ningún registro a exportar");
// Title of the stop dialog each Fichero function shows with cError when its text function returns
// an empty string.
const QString kTituloConsistencia = QStringLiteral("Errores de consistencia en registro AEAT");

// One row of a dataset by column name.
class TFila {
public:
    // Holds only a reference to the dataset and a row index, so the dataset must outlive every
    // TFila; each one is built on the spot for the row being read.
    TFila(const vsql::MemDataset& oDs, int nFila) : m_oDs(oDs), m_nFila(nFila) {}
    // Looks the column up by name through fieldIndex on every access and returns that row's raw
    // value.
    QVariant operator[](const char* cCampo) const { return m_oDs.recordValue(m_nFila, m_oDs.fieldIndex(QLatin1String(cCampo))); }
    // Text values are trimmed, so a field of spaces reads as empty and comparisons such as TIPO ==
    // "S" ignore padding.
    QString Texto(const char* cCampo) const { return (*this)[cCampo].toString().trimmed(); }
    // An amount rounded by Importes::Redondea, used where a single value goes straight into a
    // record.
    double Importe(const char* cCampo) const { return Importes::Redondea((*this)[cCampo].toDouble()); }
    // The amount as a whole number of cents: totals are added in this form and turned back with
    // Importes::DeCentimos, so a header equals the sum of its details to the cent.
    qint64 Centimos(const char* cCampo) const { return Importes::Centimos((*this)[cCampo].toDouble()); }

private:
    const vsql::MemDataset& m_oDs;
    int m_nFila;
};

// The record's text, or "" with the reason naming the party in cError.
QString Registro(const TAeatRecord& oRec, const QString& cQuien, QString& cError)
{
    // Check gives an empty text when the record can be exported; any other text lists the
    // problems, which go to cError after a line naming the party. The record's text is then empty,
    // the signal every caller tests.
    const QString cCheck = oRec.Check();
    if (!cCheck.isEmpty()) {
        cError = QStringLiteral("No se puede generar el registro de ") + cQuien + QLatin1Char(':') + kCrLf + cCheck;
        return QString();
    }
    return oRec.Export();
}

// Names a party in messages as its trimmed name followed by its tax id in parentheses, e.g.
// "NOMBRE (B12345678)".
QString Quien(const TFila& f)
{
    return f.Texto("NOMBRE") + QStringLiteral(" (") + f.Texto("CIF") + QLatin1Char(')');
}

// The provinces by name, as the party's address may give them (the
// agency's list and the usual other spellings), in upper case without
// accents.
int ProvinciaPorNombre(const QString& cNombre)
{
    // Built once, on the first call, from the pairs below; several spellings of a province share
    // its code, e.g. "ALICANTE", "ALACANT" and "ALICANTE/ALACANT" all give 3.
    static const QHash<QString, int> h = [] {
        const QList<QPair<const char*, int>> a = {
            {"ALAVA", 1}, {"ARABA", 1}, {"ARABA/ALAVA", 1}, {"ALBACETE", 2}, {"ALICANTE", 3}, {"ALACANT", 3},
            {"ALICANTE/ALACANT", 3}, {"ALMERIA", 4}, {"AVILA", 5}, {"BADAJOZ", 6}, {"BALEARES", 7}, {"ILLES BALEARS", 7},
            {"ISLAS BALEARES", 7}, {"BARCELONA", 8}, {"BURGOS", 9}, {"CACERES", 10}, {"CADIZ", 11}, {"CASTELLON", 12},
            {"CASTELLO", 12}, {"CASTELLON/CASTELLO", 12}, {"CIUDAD REAL", 13}, {"CORDOBA", 14}, {"A CORUÑA", 15},
            {"LA CORUÑA", 15}, {"CORUÑA", 15}, {"CORUÑA, A", 15}, {"CUENCA", 16}, {"GIRONA", 17}, {"GERONA", 17},
            {"GRANADA", 18}, {"GUADALAJARA", 19}, {"GIPUZKOA", 20}, {"GUIPUZCOA", 20}, {"HUELVA", 21}, {"HUESCA", 22},
            {"JAEN", 23}, {"LEON", 24}, {"LLEIDA", 25}, {"LERIDA", 25}, {"LA RIOJA", 26}, {"RIOJA", 26}, {"RIOJA, LA", 26},
            {"LUGO", 27}, {"MADRID", 28}, {"MALAGA", 29}, {"MURCIA", 30}, {"NAVARRA", 31}, {"OURENSE", 32}, {"ORENSE", 32},
            {"ASTURIAS", 33}, {"PALENCIA", 34}, {"LAS PALMAS", 35}, {"PALMAS, LAS", 35}, {"PONTEVEDRA", 36},
            {"SALAMANCA", 37}, {"SANTA CRUZ DE TENERIFE", 38}, {"S.C.TENERIFE", 38}, {"TENERIFE", 38}, {"CANTABRIA", 39},
            {"SEGOVIA", 40}, {"SEVILLA", 41}, {"SORIA", 42}, {"TARRAGONA", 43}, {"TERUEL", 44}, {"TOLEDO", 45},
            {"VALENCIA", 46}, {"VALENCIA/VALENCIA", 46}, {"VALLADOLID", 47}, {"BIZKAIA", 48}, {"VIZCAYA", 48},
            {"ZAMORA", 49}, {"ZARAGOZA", 50}, {"CEUTA", 51}, {"MELILLA", 52}};
        QHash<QString, int> o;
        for (const auto& p : a)
            o.insert(QString::fromUtf8(p.first), p.second);
        return o;
    }();
    // The name is simplified (outer white space dropped, inner runs made one space) and passed
    // through AEATFORMAT before the lookup; a name not in the table gives 0.
    return h.value(AEATFORMAT(cNombre.simplified()), 0);
}

// A Spanish party's province as the returns code it: the postcode's first
// two digits, else the province the party's address gives (a code or a
// name); 0 when neither is one of the agency's (01 to 52, and 98 for a
// resident abroad where the return has it, l98).
int ProvinciaAeat(const QString& cCodPostal, const QString& cProvincia, bool l98)
{
    // Accepts 1 to 52, and 98 only when l98 is set, so the 347 (which passes false) never takes 98
    // while the 190 (which passes true) does.
    auto valida = [l98](int n) { return (n >= 1 && n <= 52) || (l98 && n == 98); };
    const QString cCp = cCodPostal.trimmed();
    bool lOk = false;
    // The postcode wins when its first two characters are digits naming a valid code: "03690"
    // gives 3, while "00123" or a one-character "3" fall through to the province.
    const int nCp = cCp.left(2).toInt(&lOk);
    if (lOk && cCp.size() >= 2 && valida(nCp))
        return nCp;
    const QString cProv = cProvincia.trimmed();
    // A numeric province is taken as a code and never looked up by name: "28" gives 28, "60" gives
    // 0.
    const int nProv = cProv.toInt(&lOk);
    if (lOk)
        return valida(nProv) ? nProv : 0;
    // Otherwise the province is read as a name, e.g. one that normalises to "VIZCAYA" gives 48.
    return ProvinciaPorNombre(cProv);
}


// The province of the party of a row (CODPOSTAL, PROVINCIA), or 0 with the
// reason naming the party in cError.
int ProvinciaDe(const TFila& f, bool l98, QString& cError)
{
    // Wraps ProvinciaAeat for a row; on 0 it writes the user-facing reason into cError, and both
    // callers stop their whole text on that 0.
    const int n = ProvinciaAeat(f.Texto("CODPOSTAL"), f.Texto("PROVINCIA"), l98);
    if (n == 0)
        cError = QStringLiteral("No consta la provincia de ") + Quien(f)
                 + QStringLiteral(": indique su código postal o su provincia en la ficha del tercero.");
    return n;
}

// A Spanish tax id as the designs want it: right-aligned, zero-filled on
// the left, the check character last.
QString AeatNif(const QString& cNif)
{
    // Upper-cases and drops hyphens, spaces and dots; an id then shorter than nine characters is
    // padded with zeros on the left, so "1234567-l" becomes "01234567L". Longer or empty ids come
    // back unpadded.
    QString c = cNif.toUpper();
    c.remove(QLatin1Char('-')).remove(QLatin1Char(' ')).remove(QLatin1Char('.'));
    return c.size() < 9 && !c.isEmpty() ? c.rightJustified(9, QLatin1Char('0')) : c;
}

bool EsEspana(const QString& cPais)
{
    // An empty country counts as Spain just as "ES" does, so a party without a country is treated
    // as Spanish.
    const QString c = cPais.trimmed().toUpper();
    return c.isEmpty() || c == QLatin1String("ES");
}

// Fills the header members every return shares from the declarant; the e-mail is not among them
// and only the 190 sets it, in its own header.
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
    // Starts as nLen spaces, so any zone no member writes stays blank.
    QString cTexto(r.nLen, QLatin1Char(' '));
    QString cMal;
    // Pass 0 writes the members without a group, pass 1 only those of cGrupo; the other group's
    // members are never written, which is how the E and R zones sharing positions 236 to 500 keep
    // from overwriting each other.
    for (int nPasada = 0; nPasada < 2; ++nPasada) {
        for (const TAeatRecord::TMember& m : r.aMembers) {
            const QString cGrupoMiembro = m.uGroup.toString();
            if (nPasada == 0 ? !cGrupoMiembro.isEmpty() : cGrupoMiembro != cGrupo)
                continue;
            QString c;
            // A date member whose value is not a valid date is written as nLen zeros rather than
            // through ExportValue, e.g. an empty FechaExp at 101 to 108 becomes "00000000".
            if (m.cType == QLatin1String("F") && !m.uValue.toDate().isValid())
                c = QString(m.nLen, QLatin1Char('0'));
            else
                c = r.ExportValue(m);
            // A value too long for its zone, or a zone reaching past the record's end, is listed
            // and skipped rather than stopping, so one message names every such member of the
            // record.
            if (c.size() > m.nLen || m.nFrom + m.nLen - 1 > r.nLen) {
                cMal += QStringLiteral("Valor demasiado grande para su zona: ") + m.cName + QStringLiteral(" (")
                        + m.uValue.toString() + QStringLiteral(", ") + QString::number(m.nLen) + QStringLiteral(" posiciones)") + kCrLf;
                continue;
            }
            // nFrom counts from 1, so the zone starts at index nFrom - 1 of the text.
            cTexto.replace(m.nFrom - 1, m.nLen, c);
        }
    }
    // Any listed member fails the whole record, with the party named as in Registro.
    if (!cMal.isEmpty()) {
        cError = QStringLiteral("No se puede generar el registro de ") + cQuien + QLatin1Char(':') + kCrLf + cMal;
        return QString();
    }
    return cTexto;
}

// Writes the text and tells the user how it went.
bool Graba(const QString& cFichero, const QString& cTexto, const QString& cNoCrear = kNoCrear)
{
    // lCreado, filled by AeatGrabaFichero, picks the failure message: set gives kErrorGrabar,
    // unset gives cNoCrear, which the 190 replaces with its own text.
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
    // The code as the 349 writes it, e.g. "EL" for Greece, which Aeat349Pais produces from "GR".
    const char* cCodigo;
    // True when the tax id may hold only the digits 0 to 9.
    bool lNumerico;
    QList<int> aLongitudes;  // {from, to} when lLista is false
    // Decides how aLongitudes is read: false means an inclusive range of its two numbers, true
    // means exactly the lengths listed.
    bool lLista;
};

const QList<TPais349>& Paises349()
{
    // Built once; e.g. "BE" takes 9 or 10 digits as a range, "LT" takes exactly 9 or 12 digits as
    // a list, and "FR" takes 11 characters of any kind.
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
    // The country goes through Aeat349Pais first, so "GR" finds the "EL" entry.
    const QString c = Aeat349Pais(cPais);
    // From 2021 "GB" has no entry and "XI" has one; before 2021 the reverse holds, so a party in
    // "GB" for 2022 gets nullptr.
    if ((c == QLatin1String("GB") && nAnio >= 2021) || (c == QLatin1String("XI") && nAnio < 2021))
        return nullptr;
    // The pointer returned points into the static table, so it stays valid after the call.
    for (const TPais349& p : Paises349())
        if (c == QLatin1String(p.cCodigo))
            return &p;
    return nullptr;
}

// Joins the lengths with commas for messages: {5, 9, 12} gives "5,9,12".
QString Numeros(const QList<int>& a)
{
    QStringList c;
    for (int n : a)
        c << QString::number(n);
    return c.join(QLatin1Char(','));
}

// Positions 1 to 135 of every header: the same in the four designs.
void DeclaraCabecera(TAeatRecord& r, int nModelo, bool lSoporte)
{
    // Tipo 1 marks a header; each AddMember call takes the name, type, first and last position,
    // and a default value where one is given.
    r.AddMember(QStringLiteral("Tipo"), QStringLiteral("N"), 1, 1, 1);
    r.AddMember(QStringLiteral("Modelo"), QStringLiteral("N"), 2, 4, nModelo);
    r.AddMember(QStringLiteral("Ejercicio"), QStringLiteral("N"), 5, 8, 0);
    r.AddMember(QStringLiteral("Nif"), QStringLiteral("C"), 9, 17);
    r.AddMember(QStringLiteral("Nombre"), QStringLiteral("C"), 18, 57);
    // Every caller passes true, so Soporte starts as "T"; the text functions then set it from
    // AeatSoporte.
    r.AddMember(QStringLiteral("Soporte"), QStringLiteral("C"), 58, 58, lSoporte ? QVariant(QStringLiteral("T")) : QVariant());
    r.AddMember(QStringLiteral("Telefono"), QStringLiteral("C"), 59, 67);
    r.AddMember(QStringLiteral("Contacto"), QStringLiteral("C"), 68, 107);
    // Identificador, positions 108 to 120, is the 13-digit zone each text function fills with its
    // own number.
    r.AddMember(QStringLiteral("Identificador"), QStringLiteral("N"), 108, 120, 0);
    r.AddMember(QStringLiteral("Complementaria"), QStringLiteral("C"), 121, 121);
    r.AddMember(QStringLiteral("Sustitutiva"), QStringLiteral("C"), 122, 122);
    r.AddMember(QStringLiteral("IndentificadorAnterior"), QStringLiteral("N"), 123, 135, 0);
}

// Positions 1 to 17 of every detail record; the 190 calls the declarant's
// tax id "Nif".
void DeclaraDetalle(TAeatRecord& r, int nModelo, const QString& cNif)
{
    // Tipo 2 marks a detail record; cNif is the member name the declarant's tax id goes under, and
    // the text functions must use the same name in SetValue.
    r.AddMember(QStringLiteral("Tipo"), QStringLiteral("N"), 1, 1, 2);
    r.AddMember(QStringLiteral("Modelo"), QStringLiteral("N"), 2, 4, nModelo);
    r.AddMember(QStringLiteral("Ejercicio"), QStringLiteral("N"), 5, 8, 0);
    r.AddMember(cNif, QStringLiteral("C"), 9, 17);
}

// Positions 1 to 133 of a 349 operator, the same in its ordinary and its
// rectification records.
void DeclaraOperador349(TAeatRecord& r)
{
    // Shared so that ordinary and rectification records of one operator agree in every position up
    // to the operation key.
    DeclaraDetalle(r, 349, QStringLiteral("NifDeclarante"));
    r.AddMember(QStringLiteral("Blancos1"), QStringLiteral("C"), 18, 75);
    r.AddMember(QStringLiteral("NifPais"), QStringLiteral("C"), 76, 77);
    r.AddMember(QStringLiteral("NifCodigo"), QStringLiteral("C"), 78, 92);
    r.AddMember(QStringLiteral("Nombre"), QStringLiteral("C"), 93, 132);
    r.AddMember(QStringLiteral("ClaveOp"), QStringLiteral("C"), 133, 133);
}

} // namespace

// ---------------------------------------------------------------- declarant and periods

TAeatDeclarante TAeatDeclarante::DeLaEmpresa()
{
    // Without OSRV the declarant stays empty and the records are built with blank declarant
    // fields.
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
    // Twelve months, four quarters and the annual period, in this order: AeatPosicionPeriodo
    // numbers a period by its place here.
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

// Compares the first two characters of each entry with the code trimmed and upper-cased: "03"
// gives 3, " 2t" gives 14, "0A" gives 17 and an unknown code 0.
int AeatPosicionPeriodo(const QString& cCodigo)
{
    const QStringList& a = AeatPeriodos();
    for (int n = 0; n < a.size(); ++n)
        if (a.at(n).left(2) == cCodigo.trimmed().toUpper())
            return n + 1;
    return 0;
}

// Names the last quarter already over at dHoy for the year nAnio.
QString AeatPeriodoCerrado(const QDate& dHoy, int nAnio)
{
    // For a year already over, the fourth quarter is.
    if (nAnio < dHoy.year())
        return QStringLiteral("4T");
    // E.g. on a day in May (5 - 1) / 3 = 1, so "1T"; in December (12 - 1) / 3 = 3, so "3T".
    const int nTrimestre = (dHoy.month() - 1) / 3;  // the ones closed this year
    // A future year, or January to March of this year when no quarter has ended, falls back to
    // "1T".
    if (nAnio > dHoy.year() || nTrimestre == 0)
        return QStringLiteral("1T");
    return QString::number(nTrimestre) + QLatin1Char('T');
}

QString AeatSoporte(const QString& cTexto)
{
    // Any text beginning with "DVD" in any case, or exactly "C", gives "C"; everything else, empty
    // included, gives "T".
    return cTexto.trimmed().startsWith(QLatin1String("DVD"), Qt::CaseInsensitive) || cTexto.trimmed() == QLatin1String("C")
               ? QStringLiteral("C")
               : QStringLiteral("T");
}

// ---------------------------------------------------------------- record types

TAeatRec347_1::TAeatRec347_1() : TAeatRecord(500)
{
    // Header of the 347, 500 positions: the common zones up to 135, then the counts and totals of
    // persons and of properties.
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

// Detail of the 347, one party's year and quarter amounts; TipoHoja starts as "D" and every amount
// at 0.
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

// Header of the 349; Periodo at 136 to 137 holds a code such as "1T" or "05".
TAeatRec349_1::TAeatRec349_1() : TAeatRecord(500)
{
    DeclaraCabecera(*this, 349, true);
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

// Ordinary 349 detail: the operator's base at 134 to 146 after the shared zones.
TAeatRec349_2::TAeatRec349_2() : TAeatRecord(500)
{
    DeclaraOperador349(*this);
    AddMember(QStringLiteral("BaseImponible"), QStringLiteral("A"), 134, 146, 0);
    AddMember(QStringLiteral("Blancos2"), QStringLiteral("C"), 147, 500);
}

// Rectification 349 detail: the same operator zones, then the year and period rectified and the
// new and earlier base.
TAeatRec349_2R::TAeatRec349_2R() : TAeatRecord(500)
{
    DeclaraOperador349(*this);
    AddMember(QStringLiteral("Blancos2"), QStringLiteral("C"), 134, 146);
    AddMember(QStringLiteral("EjercicioRect"), QStringLiteral("N"), 147, 150, 0);
    AddMember(QStringLiteral("PeriodoRect"), QStringLiteral("C"), 151, 152);
    AddMember(QStringLiteral("BaseRectificada"), QStringLiteral("A"), 153, 165, 0);
    AddMember(QStringLiteral("BaseAnterior"), QStringLiteral("A"), 166, 178, 0);
    AddMember(QStringLiteral("Blancos3"), QStringLiteral("C"), 179, 500);
}

// Header of the 190; unlike the others it carries the declarant's e-mail, at 176 to 225.
TAeatRec190_1::TAeatRec190_1() : TAeatRecord(500)
{
    DeclaraCabecera(*this, 190, true);
    AddMember(QStringLiteral("TotalPerceptores"), QStringLiteral("N"), 136, 144, 0);
    AddMember(QStringLiteral("TotalPercepciones"), QStringLiteral("D"), 145, 160, 0);
    AddMember(QStringLiteral("TotalRetenciones"), QStringLiteral("A"), 161, 175, 0);
    AddMember(QStringLiteral("CorreoElectronico"), QStringLiteral("C"), 176, 225);
}

// Detail of the 190, one per row with a valid key; the declarant's tax id member is "Nif" here.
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

// Header of the 340; its electronic stamp zone sits at 400 to 415.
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

// Detail of the 340, whose members from position 236 belong to group E (the Exp members) or group
// R (the Rec members), overlapping; Registro340 writes only the group it is given.
TAeatRec340_2::TAeatRec340_2() : TAeatRecord(500)
{
    const QString E = QStringLiteral("E"), R = QStringLiteral("R");
    DeclaraDetalle(*this, 340, QStringLiteral("NifDeclarante"));
    AddMember(QStringLiteral("NifDeclarado"), QStringLiteral("C"), 18, 26);
    AddMember(QStringLiteral("NifRepresentante"), QStringLiteral("C"), 27, 35);
    AddMember(QStringLiteral("Nombre"), QStringLiteral("C"), 36, 75);
    // CodigoPais starts as "ES" and ClaveNif as 1; Aeat340Texto replaces the country only when the
    // row gives one.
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
    // Default counts differ by group: ExpNumeroFacturas starts at 0, RecNumeroFacturas at 1.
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
    // Dates of both groups default to an empty QVariant, which Registro340 writes as eight zeros
    // while no date replaces it.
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
    // Cleared first so a message left from an earlier call never survives a successful one.
    cError.clear();
    // The header's total is the sum of the detail records, to the cent.
    qint64 nTotal = 0;
    // Sums TOTAL347 over every row in cents; it equals the sum of the ordinary and cash-basis
    // amounts written below, since each row is split into exactly those two parts.
    for (int i = 0; i < oDs.recordCount(); ++i)
        nTotal += TFila(oDs, i).Centimos("TOTAL347");
    // The details first: a party that cannot be declared is named before
    // the header's totals are judged.
    QString cDetalles;
    // Reserves 500 characters per row, the length of one detail record, though a row may yield
    // two.
    cDetalles.reserve(500 * oDs.recordCount());
    int nRegistros = 0;
    // One record object is reused for every detail, so each one starts with Reset.
    TAeatRec347_2 oDet;
    // Parallel tables: quarter n's ordinary amount is aTrim[n] less aTrimCaja[n], written to
    // aMiembroTrim[n].
    static const char* const aTrim[] = {"TOTAL347_1", "TOTAL347_2", "TOTAL347_3", "TOTAL347_4"};
    static const char* const aTrimCaja[] = {"CRITCAJA_1", "CRITCAJA_2", "CRITCAJA_3", "CRITCAJA_4"};
    static const char* const aMiembroTrim[] = {"ImporteTrim1Operaciones", "ImporteTrim2Operaciones", "ImporteTrim3Operaciones",
                                               "ImporteTrim4Operaciones"};
    for (int i = 0; i < oDs.recordCount(); ++i) {
        const TFila f(oDs, i);
        // Operations under the cash-basis regime go in a record of their
        // own, marked "X": the year's amount by the general accrual rule,
        // no quarters, and what accrued in the year by the regime's rule
        // (collected or paid, or owed on 31 December of the year after the
        // operation). The rest of the party's operations, if any, go in
        // the ordinary record with their quarters.
        const qint64 nCaja = f.Centimos("TOTALCRITCAJA");
        // E.g. TOTAL347 5000.00 and TOTALCRITCAJA 1200.00 give an ordinary record of 3800.00 and a
        // cash-basis record of 1200.00.
        const qint64 nResto = f.Centimos("TOTAL347") - nCaja;
        for (const bool lCaja : {false, true}) {
            // The cash record exists only with a cash amount; the ordinary one is dropped only
            // when everything is cash basis, so a row with both amounts 0 still yields one
            // ordinary record.
            if (lCaja ? nCaja == 0 : (nResto == 0 && nCaja != 0))
                continue;
            oDet.Reset();
            oDet.SetValue(QStringLiteral("Ejercicio"), nAnio);
            oDet.SetValue(QStringLiteral("NifDeclarante"), oDecl.cNif);
            const QString cPais = f.Texto("CIFPAIS").toUpper();
            // A Spanish party needs a province; its absence stops the whole text with the reason
            // ProvinciaDe put in cError.
            if (EsEspana(cPais)) {
                const int nProvincia = ProvinciaDe(f, false, cError);
                if (nProvincia == 0)
                    return QString();
                // The Spanish tax id is normalised by AeatNif; a foreign id is written only as
                // OpComunitarioNumero, as given, and only for a member state.
                oDet.SetValue(QStringLiteral("NifDeclarado"), AeatNif(f.Texto("CIF")));
                oDet.SetValue(QStringLiteral("CodigoProvincia"), nProvincia);
            } else {
                // A non-resident: province 99 and its country of residence;
                // only a party of a member state has an intra-community id
                // (Greece's prefix is "EL"), the others are named alone.
                oDet.SetValue(QStringLiteral("CodigoProvincia"), 99);
                oDet.SetValue(QStringLiteral("CodigoPais"), cPais);
                // Pais349 decides membership for the year, so a party in "GB" from 2021 is written
                // with its country alone.
                if (Pais349(cPais, nAnio)) {
                    oDet.SetValue(QStringLiteral("OpComunitarioPais"), Aeat349Pais(cPais));
                    oDet.SetValue(QStringLiteral("OpComunitarioNumero"), f.Texto("CIF"));
                }
            }
            oDet.SetValue(QStringLiteral("Nombre"), f.Texto("NOMBRE"));
            // TIPO "S" gives operation key "A", any other value "B".
            oDet.SetValue(QStringLiteral("ClaveOperacion"), f.Texto("TIPO") == QLatin1String("S") ? QStringLiteral("A") : QStringLiteral("B"));
            // DeCentimos turns the chosen part back into an amount, so the two records of a party
            // add up to its TOTAL347 exactly.
            oDet.SetValue(QStringLiteral("ImporteAnualOperaciones"), Importes::DeCentimos(lCaja ? nCaja : nResto));
            if (lCaja) {
                oDet.SetValue(QStringLiteral("OpConCriterioCaja"), QStringLiteral("X"));
                // COBRADOCAJA is written rounded as it stands; the cash record gets no quarters.
                oDet.SetValue(QStringLiteral("ImporteOpCriterioCaja"), f.Importe("COBRADOCAJA"));
            } else {
                for (int n = 0; n < 4; ++n)
                    oDet.SetValue(QLatin1String(aMiembroTrim[n]), Importes::DeCentimos(f.Centimos(aTrim[n]) - f.Centimos(aTrimCaja[n])));
            }
            const QString c = Registro(oDet, Quien(f), cError);
            if (c.isEmpty())
                return QString();
            cDetalles += c;
            // nRegistros counts records, not parties, so a party with both kinds counts twice in
            // TotalPersonas.
            ++nRegistros;
        }
    }
    TAeatRec347_1 oCab;
    Cabecera(oCab, nAnio, oDecl);
    oCab.SetValue(QStringLiteral("Soporte"), AeatSoporte(cSoporte));
    // The same fixed identifier is written for every 347.
    oCab.SetValue(QStringLiteral("Identificador"), 3470000000001.0);
    // TotalPersonas gets the records written; the properties totals keep their default 0.
    oCab.SetValue(QStringLiteral("TotalPersonas"), nRegistros);
    oCab.SetValue(QStringLiteral("TotalImportePersonas"), Importes::DeCentimos(nTotal));
    // The header is judged after the details, so a party's error is reported first; a header error
    // names the declarant.
    const QString cCabecera = Registro(oCab, oDecl.cNombre, cError);
    // Header first, then the details; with no rows the text is the header alone.
    return cCabecera.isEmpty() ? QString() : cCabecera + cDetalles;
}

bool Aeat347Fichero(int nAnio, const QString& cSoporte, const QString& cFichero)
{
    // No service or no dataset returns false without a message.
    if (!OSRV)
        return false;
    const auto oDs = OSRV->Aeat347(nAnio);
    if (!oDs)
        return false;
    QString cError;
    // The declarant is read from the company on each call through DeLaEmpresa.
    const QString cTexto = Aeat347Texto(*oDs, nAnio, cSoporte, TAeatDeclarante::DeLaEmpresa(), cError);
    // An empty text always carries its reason in cError here, shown under the consistency title.
    if (cTexto.isEmpty()) {
        VLMMSGSTOP(cError, kTituloConsistencia);
        return false;
    }
    return Graba(cFichero, cTexto);
}

// ---------------------------------------------------------------- 349

QString Aeat349Pais(const QString& cPais)
{
    // Trims and upper-cases; only "GR" changes, to "EL", and every other code passes unchanged.
    const QString c = cPais.trimmed().toUpper();
    return c == QLatin1String("GR") ? QStringLiteral("EL") : c;
}

QString Aeat349Errores(const vsql::MemDataset& oDs, int nAnio)
{
    // Gathers every problem of every row into one message instead of stopping at the first, so the
    // user can fix them all at once; empty means none.
    QString cMsg;
    for (int i = 0; i < oDs.recordCount(); ++i) {
        const TFila f(oDs, i);
        // Each message ends with the row's book type, name and entry so the user can find the
        // entry.
        const QString cInfo = QStringLiteral("Tipo: ") + f.Texto("TIPO") + QStringLiteral(", Nombre: ") + f.Texto("NOMBRE")
                              + QStringLiteral(", Asiento: ") + f["ASIENTO"].toString();
        const QString cPais = f.Texto("CIFPAIS").toUpper();
        const TPais349* p = Pais349(cPais, nAnio);
        // An unknown country, or "GB" or "XI" in the wrong year, skips the other checks for that
        // row.
        if (!p) {
            cMsg += QStringLiteral("Código de país inválido (") + cPais + QStringLiteral(") en ") + cInfo + kCrLf;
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
        // A list demands one of its lengths exactly; a range accepts both ends, so for "EL" (9 to
        // 9) an 8-character id gets "debería estar entre 9 y 9".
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
                     const TAeatDeclarante& oDecl, QString& cError, const vsql::MemDataset* pRect, const QString& cSoporte)
{
    // Cleared so cError is empty on success.
    cError.clear();
    // pRect may be null, which writes no rectification records and totals 0 for them.
    const int nRect = pRect ? pRect->recordCount() : 0;
    qint64 nTotal = 0, nTotalRect = 0;
    for (int i = 0; i < oDs.recordCount(); ++i)
        nTotal += TFila(oDs, i).Centimos("BASE");
    for (int i = 0; i < nRect; ++i) {
        const TFila f(*pRect, i);
        // A rectified base below zero stops the text before any record is built, with the party,
        // period and year in cError.
        if (f.Centimos("BASERECTIFICADA") < 0) {
            cError = QStringLiteral("La base rectificada de ") + Quien(f) + QStringLiteral(" para el periodo ") + f.Texto("PERIODO")
                     + QStringLiteral(" de ") + f.Texto("EJERCICIO") + QStringLiteral(" es negativa: los abonos superan lo declarado.");
            return QString();
        }
        nTotalRect += f.Centimos("BASERECTIFICADA");
    }
    TAeatRec349_1 oCab;
    Cabecera(oCab, nAnio, oDecl);
    oCab.SetValue(QStringLiteral("Soporte"), AeatSoporte(cSoporte));
    // E.g. year 2024, period "1T" (position 13) and presentation 1 give "3492024130001", written
    // as a 13-digit number.
    const QString cIdentificador = QStringLiteral("349") + QString::number(nAnio).rightJustified(4, QLatin1Char('0'))
                                   + QString::number(AeatPosicionPeriodo(cPeriodo)).rightJustified(2, QLatin1Char('0'))
                                   + QString::number(nPresentacion).rightJustified(4, QLatin1Char('0'));
    oCab.SetValue(QStringLiteral("Identificador"), cIdentificador.toDouble());
    oCab.SetValue(QStringLiteral("Periodo"), cPeriodo.trimmed().toUpper());
    // TotalRegistros counts the ordinary rows only; rectifications have their own count.
    oCab.SetValue(QStringLiteral("TotalRegistros"), oDs.recordCount());
    oCab.SetValue(QStringLiteral("TotalBases"), Importes::DeCentimos(nTotal));
    // The rectifications are counted and added by their new bases.
    oCab.SetValue(QStringLiteral("TotalRegRect"), nRect);
    oCab.SetValue(QStringLiteral("TotalBasRect"), Importes::DeCentimos(nTotalRect));
    // Unlike the 347, the header comes first and is judged before any detail.
    QString cTexto = Registro(oCab, oDecl.cNombre, cError);
    if (cTexto.isEmpty())
        return QString();
    // Resets the record and fills what ordinary and rectification records share from the row f;
    // the caller sets the amounts and periods afterwards.
    auto operador = [&](TAeatRecord& r, const TFila& f) {
        r.Reset();
        r.SetValue(QStringLiteral("Ejercicio"), nAnio);
        r.SetValue(QStringLiteral("NifDeclarante"), oDecl.cNif);
        r.SetValue(QStringLiteral("NifPais"), Aeat349Pais(f.Texto("CIFPAIS")));
        r.SetValue(QStringLiteral("NifCodigo"), f.Texto("CIF"));
        r.SetValue(QStringLiteral("Nombre"), f.Texto("NOMBRE"));
        // The operation key is the data's own (by VAT type); failing it, the book's.
        const QString cClave = f.Texto("CLAVE").toUpper();
        // E.g. an empty CLAVE with TIPO "S" gives "A" and with any other TIPO "E"; a CLAVE present
        // is written upper-cased as it stands.
        r.SetValue(QStringLiteral("ClaveOp"), !cClave.isEmpty()                   ? cClave
                                              : f.Texto("TIPO") == QLatin1String("S") ? QStringLiteral("A")
                                                                                      : QStringLiteral("E"));
    };
    TAeatRec349_2 oDet;
    for (int i = 0; i < oDs.recordCount(); ++i) {
        const TFila f(oDs, i);
        operador(oDet, f);
        // Each ordinary record takes its row's rounded base; the header total was summed in cents
        // from the same rows.
        oDet.SetValue(QStringLiteral("BaseImponible"), f.Importe("BASE"));
        const QString c = Registro(oDet, Quien(f), cError);
        if (c.isEmpty())
            return QString();
        cTexto += c;
    }
    TAeatRec349_2R oRect;
    for (int i = 0; i < nRect; ++i) {
        const TFila f(*pRect, i);
        operador(oRect, f);
        // EJERCICIO and PERIODO name the earlier return being rectified, as Aeat349Rectificaciones
        // built them.
        oRect.SetValue(QStringLiteral("EjercicioRect"), f["EJERCICIO"].toInt());
        oRect.SetValue(QStringLiteral("PeriodoRect"), f.Texto("PERIODO"));
        oRect.SetValue(QStringLiteral("BaseRectificada"), f.Importe("BASERECTIFICADA"));
        oRect.SetValue(QStringLiteral("BaseAnterior"), f.Importe("BASEANTERIOR"));
        const QString c = Registro(oRect, Quien(f), cError);
        if (c.isEmpty())
            return QString();
        cTexto += c;
    }
    // Header, ordinary details, then rectifications, in that order.
    return cTexto;
}

// Gives the period of the same kind as cPeriodo that contains dFecha.
QString Aeat349PeriodoDe(const QDate& dFecha, const QString& cPeriodo)
{
    const QString c = cPeriodo.trimmed().toUpper();
    // A quarter code: e.g. a date in May with "1T" gives "2T".
    if (c.size() == 2 && c.at(1) == QLatin1Char('T'))
        return QString::number((dFecha.month() - 1) / 3 + 1) + QLatin1Char('T');
    // A month code: the date's month with two digits, e.g. "05".
    if (c.size() == 2 && c.at(1).isDigit() && c != QLatin1String("0A"))
        return QString::number(dFecha.month()).rightJustified(2, QLatin1Char('0'));
    // Anything else, "0A" included, is the whole year.
    return QStringLiteral("0A");
}

std::shared_ptr<vsql::MemDataset> Aeat349Rectificaciones(int nAnio, const QString& cPeriodo)
{
    if (!OSRV)
        return nullptr;
    // The current period's dates bound the walk over the periods between each original return and
    // this one.
    const TRangoFechas rActual = RangoPeriodo(nAnio, cPeriodo);
    const auto oAbonos = OSRV->Aeat349Abonos(nAnio, cPeriodo);
    // Any failed read or invalid period range, here or below, gives nullptr, which Aeat349Fichero
    // takes as failure.
    if (!oAbonos || !rActual.isValid())
        return nullptr;
    // Its columns are the ones Aeat349Errores and Aeat349Texto read from a rectification row.
    auto oRect = std::make_shared<vsql::MemDataset>(QList<vsql::MemField>{
        {"TIPO", 'C', 1, 0}, {"SUJETO", 'N', 10, 0}, {"NOMBRE", 'C', 60, 0}, {"CIF", 'C', 15, 0}, {"CIFPAIS", 'C', 2, 0},
        {"ASIENTO", 'N', 10, 0}, {"EJERCICIO", 'N', 4, 0}, {"PERIODO", 'C', 2, 0}, {"BASEANTERIOR", 'N', 15, 2},
        {"BASERECTIFICADA", 'N', 15, 2}, {"CLAVE", 'C', 1, 0}});
    // The returns read so far, by year and period: what each declared and
    // the credit notes each carried.
    QHash<QString, std::shared_ptr<vsql::MemDataset>> hDeclarados, hAbonos;
    // Reads a return, or its credit notes, once per year and period key such as "20241T"; later
    // calls get the cached dataset, a null one included.
    auto lee = [](QHash<QString, std::shared_ptr<vsql::MemDataset>>& h, int nEjercicio, const QString& cPer, bool lAbonos) {
        const QString c = QString::number(nEjercicio) + cPer;
        if (!h.contains(c))
            h.insert(c, lAbonos ? OSRV->Aeat349Abonos(nEjercicio, cPer) : OSRV->Aeat349(nEjercicio, cPer));
        return h.value(c);
    };
    // Two rows concern the same operation when book type, party and key agree.
    auto mismo = [](const TFila& a, const TFila& b) {
        return a.Texto("TIPO") == b.Texto("TIPO") && a.Texto("SUJETO") == b.Texto("SUJETO") && a.Texto("CLAVE") == b.Texto("CLAVE");
    };
    // One rectification per party, book, key and earlier return: the base
    // that return stands at now (what it declared, less the credit notes
    // that earlier returns already took off it) and the new base once this
    // period's credit notes are taken off.
    QHash<QString, int> hFila;
    // hFila gives each group's row in oRect; hAbonado holds that row's running base in cents.
    QHash<int, qint64> hAbonado;
    for (int i = 0; i < oAbonos->recordCount(); ++i) {
        const TFila f(*oAbonos, i);
        // FECHAORIGEN places the credit note in the earlier period it corrects: e.g. 10 February
        // 2024 with "1T" gives 2024 and "1T".
        const QDate dOrigen = f["FECHAORIGEN"].toDate();
        const int nEjercicio = dOrigen.year();
        const QString cPer = Aeat349PeriodoDe(dOrigen, cPeriodo);
        // Group key of book type, party, key, year and period, so each earlier return is rectified
        // once per operation however many credit notes it has.
        const QString cClave = f.Texto("TIPO") + QLatin1Char('|') + f.Texto("SUJETO") + QLatin1Char('|') + f.Texto("CLAVE")
                               + QLatin1Char('|') + QString::number(nEjercicio) + cPer;
        int nFila = hFila.value(cClave, -1);
        if (nFila < 0) {
            const TRangoFechas rOrigen = RangoPeriodo(nEjercicio, cPer);
            const auto oDecl = lee(hDeclarados, nEjercicio, cPer, false);
            if (!oDecl || !rOrigen.isValid())
                return nullptr;
            qint64 nAnterior = 0;
            // Starts from what the earlier return declared for the same operation.
            for (int j = 0; j < oDecl->recordCount(); ++j)
                if (mismo(TFila(*oDecl, j), f))
                    nAnterior += TFila(*oDecl, j).Centimos("BASE");
            // Every return between that one and this one rectified it by
            // its own credit notes of invoices of that period.
            for (QDate d = rOrigen.dHasta.addDays(1); d < rActual.dDesde;) {
                const QString cEntre = Aeat349PeriodoDe(d, cPeriodo);
                const TRangoFechas rEntre = RangoPeriodo(d.year(), cEntre);
                const auto oEntre = lee(hAbonos, d.year(), cEntre, true);
                if (!oEntre || !rEntre.isValid())
                    return nullptr;
                for (int j = 0; j < oEntre->recordCount(); ++j) {
                    const TFila e(*oEntre, j);
                    const QDate dO = e["FECHAORIGEN"].toDate();
                    if (mismo(e, f) && dO >= rOrigen.dDesde && dO <= rOrigen.dHasta)
                        nAnterior += e.Centimos("BASE");
                }
                // Jumps to the day after the period just read, so each period in between is read
                // once.
                d = rEntre.dHasta.addDays(1);
            }
            // The new row starts with both bases at that standing amount; its other fields come
            // from the group's first credit note.
            nFila = oRect->appendRow({f["TIPO"], f["SUJETO"], f["NOMBRE"], f["CIF"], f["CIFPAIS"], f["ASIENTO"], nEjercicio, cPer,
                                      Importes::DeCentimos(nAnterior), Importes::DeCentimos(nAnterior), f["CLAVE"]});
            hFila.insert(cClave, nFila);
            hAbonado.insert(nFila, nAnterior);
        }
        // Each credit note's base is added as it stands, so a negative base lowers it: 1000.00
        // declared in 1T, -200.00 carried by 2T and -300.00 now in 3T give BASEANTERIOR 800.00 and
        // BASERECTIFICADA 500.00.
        hAbonado[nFila] += f.Centimos("BASE");
        // BASERECTIFICADA is rewritten after every credit note, so it ends at the sum of them all.
        oRect->setValue(nFila, "BASERECTIFICADA", Importes::DeCentimos(hAbonado.value(nFila)));
    }
    return oRect;
}

bool Aeat349Fichero(int nAnio, const QString& cPeriodo, int nPresentacion, const QString& cFichero, const QString& cSoporte)
{
    // No service or a failed read returns false without a message.
    if (!OSRV)
        return false;
    const auto oDs = OSRV->Aeat349(nAnio, cPeriodo);
    if (!oDs)
        return false;
    // Credit notes alone are enough to file: the return is refused only when both sets are empty.
    const auto oAbonos = OSRV->Aeat349Abonos(nAnio, cPeriodo);
    if (!oAbonos)
        return false;
    if (oDs->recordCount() == 0 && oAbonos->recordCount() == 0) {
        VLMMSGALERT(kNoRegistros);
        return false;
    }
    // Rectifications are built before the checks so their countries and ids are validated with the
    // ordinary rows'.
    const auto oRect = Aeat349Rectificaciones(nAnio, cPeriodo);
    if (!oRect)
        return false;
    // Both sets' messages together form one alert that stops before any text is built.
    const QString cErrores = Aeat349Errores(*oDs, nAnio) + Aeat349Errores(*oRect, nAnio);
    if (!cErrores.isEmpty()) {
        VLMMSGALERT(cErrores);
        return false;
    }
    QString cError;
    // The period and presentation number reach the header identifier; the rectifications go in by
    // raw pointer while oRect keeps them alive.
    const QString cTexto = Aeat349Texto(*oDs, nAnio, cPeriodo, nPresentacion, TAeatDeclarante::DeLaEmpresa(), cError, oRect.get(), cSoporte);
    if (cTexto.isEmpty()) {
        VLMMSGSTOP(cError, kTituloConsistencia);
        return false;
    }
    return Graba(cFichero, cTexto);
}

// ---------------------------------------------------------------- 190

QString Aeat190Texto(const vsql::MemDataset& oDet, int nAnio, const QString& cSoporte, const TAeatDeclarante& oDecl,
                     QString& cError, QStringList* pSinClave)
{
    // Both outputs are cleared, so pSinClave lists only this call's rows.
    cError.clear();
    if (pSinClave)
        pSinClave->clear();
    // Only the 190's own keys: a withholding without one (a landlord's,
    // say) belongs to another return and is left to the caller to tell.
    static const QString cClaves = QStringLiteral("ABCDEFGHIJKL");
    QString cDetalles;
    int nRegistros = 0;
    qint64 nBase = 0, nCuota = 0;
    TAeatRec190_2 oRec;
    for (int i = 0; i < oDet.recordCount(); ++i) {
        const TFila f(oDet, i);
        // Upper-cased, so a key "a" counts as "A".
        const QString cClave = f.Texto("CLAVE").toUpper();
        // A row without a valid key is listed for the caller with its rounded base and withholding
        // and adds nothing to the totals.
        if (cClave.size() != 1 || !cClaves.contains(cClave)) {
            if (pSinClave)
                *pSinClave << Quien(f) + QStringLiteral(": base ") + QString::number(f.Importe("BASE"), 'f', 2)
                                  + QStringLiteral(", retención ") + QString::number(f.Importe("CUOTA"), 'f', 2);
            continue;
        }
        // l98 is true here, so a perceptor with code 98 is accepted.
        const int nProvincia = ProvinciaDe(f, true, cError);
        if (nProvincia == 0)
            return QString();
        // A SUBCLAVE that is not a number reads as 0, which counts as no subkey.
        const int nSubClave = f.Texto("SUBCLAVE").toInt();
        const qint64 nB = f.Centimos("BASE");
        // A negative amount is a refund of amounts paid in earlier years:
        // withholding 0 and the year they were accrued (the rectified
        // invoice's, else the year before).
        const bool lReintegro = nB < 0;
        // E.g. a base of -150.00 is written with withholding 0 and a year of accrual.
        const qint64 nC = lReintegro ? 0 : f.Centimos("CUOTA");
        const int nDevengo = f["DEVENGO"].toInt();
        oRec.Reset();
        oRec.SetValue(QStringLiteral("Ejercicio"), nAnio);
        oRec.SetValue(QStringLiteral("Nif"), oDecl.cNif);
        oRec.SetValue(QStringLiteral("NifPerceptor"), AeatNif(f.Texto("CIF")));
        oRec.SetValue(QStringLiteral("Nombre"), f.Texto("NOMBRE"));
        oRec.SetValue(QStringLiteral("CodigoProvincia"), nProvincia);
        oRec.SetValue(QStringLiteral("ClavePercepcion"), cClave);
        oRec.SetValue(QStringLiteral("SubClavePercepcion"), nSubClave);
        oRec.SetValue(QStringLiteral("DinerariasPercepciones"), Importes::DeCentimos(nB));
        oRec.SetValue(QStringLiteral("DinerariasRetenciones"), Importes::DeCentimos(nC));
        if (lReintegro)
            oRec.SetValue(QStringLiteral("EjercicioDevengo"), nDevengo > 0 && nDevengo < nAnio ? nDevengo : nAnio - 1);
        const QString cTextoClave
            = cClave + (nSubClave != 0 ? QLatin1Char('.') + QString::number(nSubClave).rightJustified(2, QLatin1Char('0')) : QString());
        static const QStringList aFamiliar{QStringLiteral("A"), QStringLiteral("B.01"), QStringLiteral("B.03"), QStringLiteral("C")};
        // The exact texts A, B.01, B.03 and C get family situation 3; other keys keep the default
        // 0.
        if (aFamiliar.contains(cTextoClave))
            oRec.SetValue(QStringLiteral("SituacionFamiliar"), 3);
        const QString c = Registro(oRec, Quien(f), cError);
        if (c.isEmpty())
            return QString();
        cDetalles += c;
        ++nRegistros;
        // The header adds up the records as they are written.
        nBase += nB;
        nCuota += nC;
    }
    // No row written gives an empty text with cError empty, which the caller reads as nothing to
    // export.
    if (nRegistros == 0)
        return QString();
    TAeatRec190_1 oCab;
    Cabecera(oCab, nAnio, oDecl);
    oCab.SetValue(QStringLiteral("Soporte"), AeatSoporte(cSoporte));
    // The same fixed identifier is written for every 190.
    oCab.SetValue(QStringLiteral("Identificador"), 1900000000001.0);
    oCab.SetValue(QStringLiteral("TotalPerceptores"), nRegistros);
    oCab.SetValue(QStringLiteral("TotalPercepciones"), Importes::DeCentimos(nBase));
    oCab.SetValue(QStringLiteral("TotalRetenciones"), Importes::DeCentimos(nCuota));
    // Only the 190 header carries the declarant's e-mail.
    oCab.SetValue(QStringLiteral("CorreoElectronico"), oDecl.cEmail);
    const QString cCabecera = Registro(oCab, oDecl.cNombre, cError);
    return cCabecera.isEmpty() ? QString() : cCabecera + cDetalles;
}

bool Aeat190Fichero(int nAnio, const QString& cSoporte, const QString& cFichero)
{
    if (!OSRV)
        return false;
    // The calendar year, 1 January to 31 December.
    const QDate dDesde(nAnio, 1, 1), dHasta(nAnio, 12, 31);
    const auto oDet = OSRV->Aeat190Detalle(dDesde, dHasta);
    if (!oDet)
        return false;
    QString cError;
    QStringList aSinClave;
    const QString cTexto = Aeat190Texto(*oDet, nAnio, cSoporte, TAeatDeclarante::DeLaEmpresa(), cError, &aSinClave);
    // The keyless rows are shown before the outcome is judged, so the user sees them even when no
    // file is written.
    if (!aSinClave.isEmpty())
        VLMMSGALERT(QStringLiteral("Retenciones sin clave de percepción del modelo 190, que no se incluyen en el fichero:") + kCrLf
                    + aSinClave.join(kCrLf));
    // Empty text with no reason means every row was skipped or there were none.
    if (cTexto.isEmpty() && cError.isEmpty()) {
        VLMMSGALERT(QStringLiteral("No se encontró ninguna retención en el periodo indicado"));
        return false;
    }
    if (cTexto.isEmpty()) {
        VLMMSGSTOP(cError, kTituloConsistencia);
        return false;
    }
    // The 190 names a creation failure with its own text.
    return Graba(cFichero, cTexto, QStringLiteral("Error en creación de fichero de exportación"));
}

// ---------------------------------------------------------------- 340

QString Aeat340Texto(const vsql::MemDataset& oDs, int nAnio, int nMes, const QString& cSoporte, int nPresentacion,
                     const TAeatDeclarante& oDecl, QString& cError)
{
    // Cleared so cError is empty on success.
    cError.clear();
    auto tieneLinea = [](const TFila& f, int n) {
        return n == 1 || f[n == 2 ? "CODIVA2" : "CODIVA3"].toLongLong() != 0;
    };
    // Column names of the three lines, indexed by n - 1.
    static const char* const aBase[] = {"BASE1", "BASE2", "BASE3"};
    static const char* const aIva[] = {"IVA1", "IVA2", "IVA3"};
    static const char* const aRec[] = {"REC1", "REC2", "REC3"};
    static const char* const aPorIva[] = {"PORIVA1", "PORIVA2", "PORIVA3"};
    static const char* const aPorRec[] = {"PORREC1", "PORREC2", "PORREC3"};
    // Totals count lines, not rows, since each line becomes a detail record; a line's quota is its
    // VAT plus its surcharge.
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
    // Month with two digits, e.g. 3 gives "03", used in the identifier and as the period.
    const QString cMes = QString::number(nMes).rightJustified(2, QLatin1Char('0'));
    TAeatRec340_1 oCab;
    Cabecera(oCab, nAnio, oDecl);
    oCab.SetValue(QStringLiteral("Soporte"), AeatSoporte(cSoporte));
    // E.g. 2024, month 3 and presentation 2 give "3402024030002".
    oCab.SetValue(QStringLiteral("Identificador"),
                  (QStringLiteral("340") + QString::number(nAnio).rightJustified(4, QLatin1Char('0')) + cMes
                   + QString::number(nPresentacion).rightJustified(4, QLatin1Char('0')))
                      .toDouble());
    oCab.SetValue(QStringLiteral("Periodo"), cMes);
    oCab.SetValue(QStringLiteral("TotalRegistros"), double(nLineas));
    oCab.SetValue(QStringLiteral("TotalBaseImponible"), Importes::DeCentimos(nBase));
    oCab.SetValue(QStringLiteral("TotalCuota"), Importes::DeCentimos(nCuota));
    // TotalTotal is base plus quota, matching the sum of the detail records' TotalFactura.
    oCab.SetValue(QStringLiteral("TotalTotal"), Importes::DeCentimos(nBase + nCuota));
    // The header goes through Registro and its Check, the details through Registro340.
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
        // Rows of TIPO "R" fill the Exp group, the others the Rec group.
        const QString cGrupo = lEmitida ? QStringLiteral("E") : QStringLiteral("R");
        const QString cPais = f.Texto("CIFPAIS").toUpper();
        const QString cClave = f.Texto("CLAVEOP").toUpper();
        // Keys A and B carry a ticket range, key Z the payment data.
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
            // A Spanish party goes by its id, a foreign one by country code and id together, e.g.
            // "FR" and "12345678901" give "FR12345678901".
            if (EsEspana(cPais))
                oDet.SetValue(QStringLiteral("NifDeclarado"), f.Texto("CIF"));
            else
                oDet.SetValue(QStringLiteral("NifEnSuPais"), cPais + f.Texto("CIF"));
            oDet.SetValue(QStringLiteral("Nombre"), f.Texto("NOMBRE"));
            // With no country the default "ES" stays.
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
            // E.g. an IVA row of TIPO "R" and NUMREG 123 gives "IVA-R-0000000123".
            oDet.SetValue(QStringLiteral("NumeroRegistro"), (lIgic ? QStringLiteral("IGI-") : QStringLiteral("IVA-")) + f.Texto("TIPO")
                                                                 + QLatin1Char('-')
                                                                 + QString::number(f["NUMREG"].toLongLong()).rightJustified(10, QLatin1Char('0')));
            const QString cPre = lEmitida ? QStringLiteral("Exp") : QStringLiteral("Rec");
            if (lTiques) {
                const QString cIni = f.Texto("TIQINI"), cFin = f.Texto("TIQFIN");
                // The number of tickets counts the range inclusive: TIQINI "100" and TIQFIN "149"
                // give 50; both ends are padded with zeros to 30 characters.
                oDet.SetValue(cPre + QStringLiteral("NumeroFacturas"), double(cFin.toLongLong() - cIni.toLongLong() + 1));
                oDet.SetValue(cPre + QStringLiteral("TiquesIni"), cIni.rightJustified(30, QLatin1Char('0')));
                oDet.SetValue(cPre + QStringLiteral("TiquesFin"), cFin.rightJustified(30, QLatin1Char('0')));
            }
            if (lEmitida) {
                // Surcharge rate and quota go only into Exp records; the Rec group has no such
                // zones.
                oDet.SetValue(QStringLiteral("ExpTipoRecargo"), f.Importe(aPorRec[n - 1]));
                oDet.SetValue(QStringLiteral("ExpCuotaRecargo"), f.Importe(aRec[n - 1]));
            }
            const QString cFecha = lEmitida ? QStringLiteral("ExpFechaCobro") : QStringLiteral("RecFechaPago");
            // The date is the payment date only for key Z; otherwise it is an invalid date, which
            // Registro340 writes as zeros.
            oDet.SetValue(cFecha, lCaja ? f["FECPAGO"].toDate() : QDate());
            if (lCaja) {
                const QString cMedio = f.Texto("FPAGOHACIENDA");
                oDet.SetValue(lEmitida ? QStringLiteral("ExpImporteCobro") : QStringLiteral("RecImportePago"), f.Importe("CCIMPORTE"));
                oDet.SetValue(lEmitida ? QStringLiteral("ExpMedioCobro") : QStringLiteral("RecMedioPago"), cMedio);
                // Medium "T" takes the cheque field, any other the bank account.
                oDet.SetValue(lEmitida ? QStringLiteral("ExpInfoCobro") : QStringLiteral("RecInfoPago"),
                              cMedio == QLatin1String("T") ? f.Texto("CHEQUEBANCARIO") : f.Texto("CUENTABANCARIA"));
            }
            // Each line is its own record; the first that fails stops the text.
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
    // No service or a failed read returns false without a message.
    if (!OSRV)
        return false;
    const auto oDs = OSRV->Aeat340(nAnio, nMes);
    if (!oDs)
        return false;
    QString cError;
    const QString cTexto = Aeat340Texto(*oDs, nAnio, nMes, cSoporte, nPresentacion, TAeatDeclarante::DeLaEmpresa(), cError);
    // An empty text always carries its reason here, since the header is checked even with no rows.
    if (cTexto.isEmpty()) {
        VLMMSGSTOP(cError, kTituloConsistencia);
        return false;
    }
    return Graba(cFichero, cTexto);
}
