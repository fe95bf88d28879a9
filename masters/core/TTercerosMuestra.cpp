/*
 * Builds the sample company's third parties and saves them with their role accounts. nombrados
 * assembles the fixed entries and Crea appends the generated ones, each a TMuestra whose hash
 * carries the column values and whose TCreaCuentas says which role accounts to make; parte fills
 * the common columns, and banco, rol and retencion add to them. Crea then numbers repeated names,
 * picks a payment method for each entry and, in one transaction, gets the accounts from
 * TTerceroLogica::CreaCuentas before handing each hash to OSRV->NuevoTercero. Every value comes
 * from the entry's index and the fixed tables, with no random source.
 */
#include "masters/core/TTercerosMuestra.h"

#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"

#include <QRegularExpression>
#include <QSet>

namespace {

// One town of the address tables; parte picks one by its population index modulo the table size.
struct TPoblacion {
    const char* cPoblacion;
    const char* cProvincia;
    const char* cCodPostal;
    const char* cPrefijo;  // telephone
};

// The towns of the sample addresses; each row keeps its own province, postal code and telephone
// prefix together.
const TPoblacion kPoblaciones[] = {
    {"Valencia", "Valencia", "46002", "96"},   {"Madrid", "Madrid", "28014", "91"},
    {"Sevilla", "Sevilla", "41004", "95"},     {"Zaragoza", "Zaragoza", "50003", "976"},
    {"Albacete", "Albacete", "02001", "967"},  {"Bilbao", "Bizkaia", "48008", "94"},
    {"Murcia", "Murcia", "30004", "968"},      {"Alicante", "Alicante", "03002", "965"},
    {"Valladolid", "Valladolid", "47001", "983"}, {"Málaga", "Málaga", "29005", "952"},
    {"Almansa", "Albacete", "02640", "967"},   {"Gandia", "Valencia", "46701", "96"},
};

// Street names; parte appends ", " and a house number from 1 to 97.
const char* const kCalles[] = {"Calle Mayor", "Avenida de la Constitución", "Calle San Vicente", "Plaza de España",
                               "Calle Colón", "Pol. Ind. El Oliveral, parcela", "Calle Real",
                               "Avenida del Puerto", "Calle de la Paz", "Camino Viejo"};

// Activities that open a generated company name; Crea indexes it with % 20, so it must keep twenty
// entries.
const char* const kActividades[] = {"Distribuciones", "Comercial", "Construcciones", "Talleres", "Transportes",
                                    "Suministros", "Instalaciones", "Asesoría", "Panadería", "Ferretería",
                                    "Hostelería", "Gráficas", "Maderas", "Frutas", "Electricidad", "Climatización",
                                    "Carpintería", "Reformas", "Informática", "Limpiezas"};
// The second word of a generated company name, also indexed with % 20 and so kept at twenty
// entries.
const char* const kLugares[] = {"Almansa", "del Sur", "Levante", "Ibérica", "Norte", "Mediterráneo", "Castilla",
                                "Aragón", "Guadalquivir", "del Ebro", "Atlántico", "Pirineo", "Montes",
                                "Hermanos García", "Martínez e Hijos", "Ruiz", "La Mancha", "Sierra Nevada",
                                "Cantábrico", "Duero"};
// Legal forms appended to a generated company name, chosen with i % 4, so there must be four.
const char* const kFormas[] = {", S.L.", ", S.A.", ", S.L.U.", ", S.Coop."};
// Surnames of generated natural persons, indexed with % 20: twenty entries are needed.
const char* const kApellidos[] = {"García", "Martínez", "López", "Sánchez", "Pérez", "Gómez", "Martín", "Jiménez",
                                  "Ruiz", "Hernández", "Díaz", "Moreno", "Muñoz", "Álvarez", "Romero", "Navarro",
                                  "Torres", "Domínguez", "Gil", "Vázquez"};
// First names of generated natural persons, indexed with % 20 as well.
const char* const kNombres[] = {"Antonio", "María", "José", "Carmen", "Francisco", "Ana", "Javier", "Laura",
                                "Manuel", "Isabel", "David", "Pilar", "Juan", "Elena", "Pedro", "Lucía", "Carlos",
                                "Rosa", "Miguel", "Cristina"};

// Valid accounts (IBAN, bank, branch, control, account).
const char* const kBancos[][5] = {
    {"ES91", "2100", "0418", "45", "0200051332"}, {"ES70", "0049", "1500", "01", "0512345678"},
    {"ES43", "0182", "2370", "40", "0201543210"}, {"ES36", "2038", "9601", "16", "6000123456"},
    {"ES08", "0081", "0216", "76", "7300012345"}, {"ES08", "3058", "2100", "16", "2712345678"},
    {"ES81", "0128", "9401", "76", "0100012345"}, {"ES98", "2080", "5801", "17", "1040000123"},
};

// The element count of a built-in array as an int, worked out at compile time, so the modulo picks
// follow the tables as they grow.
template <class T, size_t N>
constexpr int cuantos(const T (&)[N])
{
    return static_cast<int>(N);
}

// The tax id the checks accept: the number with its control character.
QString nif(int n, const TChequeosTercero& ch)
{
    // The eight-digit body: 48123456 stays as it is, 123 becomes "00000123".
    const QString cNumero = QString::number(n).rightJustified(8, QLatin1Char('0'));
    // Tries each letter in the order of this string and keeps the first one bNif accepts.
    for (QChar c : QStringLiteral("TRWAGMYFPDXBNJZSQVHLCKE"))
        if (ch.bNif && ch.bNif(cNumero + c, nullptr, false))
            return cNumero + c;
    // With no bNif, or when no letter passes, the digits go back without a control character.
    return cNumero;
}

// Replaces each character of cDe with the one at the same position in cA; the two strings must
// stay of the same length and in step.
QString sinAcentos(QString c)
{
    const QString cDe = QStringLiteral("áéíóúñüÁÉÍÓÚÑÜ");
    const QString cA = QStringLiteral("aeiounuAEIOUNU");
    for (int i = 0; i < cDe.size(); ++i)
        c.replace(cDe.at(i), cA.at(i));
    return c;
}

// One party to save: h holds its column values for NuevoTercero and oCrea the role accounts
// CreaCuentas is to give it.
struct TMuestra {
    TCiHash h;
    TCreaCuentas oCrea;
};

// The columns every party gets: a Spanish identifier of type 1, VAT on, no payment method, and an
// address, telephone and email derived from nPoblacion and nCalle. Callers overwrite any of them
// afterwards.
TMuestra parte(const QString& cNombre, const QString& cCif, bool lPersona, int nPoblacion, int nCalle)
{
    TMuestra m;
    // Both indexes wrap, so any non-negative number picks a row.
    const TPoblacion& p = kPoblaciones[nPoblacion % cuantos(kPoblaciones)];
    m.h.insert(QStringLiteral("Nombre"), cNombre);
    m.h.insert(QStringLiteral("Cif"), cCif);
    m.h.insert(QStringLiteral("CifTipo"), 1);
    m.h.insert(QStringLiteral("CifPais"), QStringLiteral("ES"));
    m.h.insert(QStringLiteral("PersonaFisica"), lPersona ? 1 : 0);
    m.h.insert(QStringLiteral("Iva"), 1);
    m.h.insert(QStringLiteral("Direccion"),
               QString::fromUtf8(kCalles[nCalle % cuantos(kCalles)]) + QStringLiteral(", ") + QString::number(nCalle % 97 + 1));
    m.h.insert(QStringLiteral("Poblacion"), QString::fromUtf8(p.cPoblacion));
    m.h.insert(QStringLiteral("Provincia"), QString::fromUtf8(p.cProvincia));
    m.h.insert(QStringLiteral("CodPostal"), QString::fromLatin1(p.cCodPostal));
    m.h.insert(QStringLiteral("Pais"), QStringLiteral("España"));
    const QString cPref = QString::fromLatin1(p.cPrefijo);
    // Seven digits from 1000000 on, cut so that prefix and number make nine: with both indexes 0
    // and prefix "96" this gives "961000000", with prefix "976" "976100000".
    m.h.insert(QStringLiteral("Telefono"),
               cPref + QString::number(1000000 + (nCalle * 7919 + nPoblacion * 104729) % 8999999).left(9 - cPref.size()));
    // The email is built from the name without accents, in lower case and reduced to letters: a
    // name of "Navarro Gil, ..." starts the address with "navarrogil"; persons keep 12 letters
    // before "@correo.es", companies 16 after "administracion@".
    QString cCorreo = sinAcentos(cNombre).toLower();
    cCorreo.remove(QRegularExpression(QStringLiteral("[^a-z]")));
    m.h.insert(QStringLiteral("Email"), (lPersona ? cCorreo.left(12) + QStringLiteral("@correo.es")
                                                  : QStringLiteral("administracion@") + cCorreo.left(16) + QStringLiteral(".es")));
    // 0 until Crea finds a payment method the company has.
    m.h.insert(QStringLiteral("FPagoID"), 0);
    return m;
}

void banco(TMuestra& m, int n)
{
    // Wraps n over the rows, so any non-negative index gives a full set of the five bank columns.
    const auto& b = kBancos[n % cuantos(kBancos)];
    m.h.insert(QStringLiteral("BcoIban"), QString::fromLatin1(b[0]));
    m.h.insert(QStringLiteral("BcoCod"), QString::fromLatin1(b[1]));
    m.h.insert(QStringLiteral("BcoSuc"), QString::fromLatin1(b[2]));
    m.h.insert(QStringLiteral("BcoDC"), QString::fromLatin1(b[3]));
    m.h.insert(QStringLiteral("BcoCta"), QString::fromLatin1(b[4]));
}

// C and D both mark the party as a customer and P and A as a supplier; the letter only decides
// which role account oCrea asks for. Any other letter leaves the party unchanged.
void rol(TMuestra& m, char cRol)
{
    switch (cRol) {
    case 'C': m.h.insert(QStringLiteral("Cliente"), 1); m.oCrea.lCreaCliente = true; break;
    case 'D': m.h.insert(QStringLiteral("Cliente"), 1); m.oCrea.lCreaDeudor = true; break;
    case 'P': m.h.insert(QStringLiteral("Proveedor"), 1); m.oCrea.lCreaProveedor = true; break;
    case 'A': m.h.insert(QStringLiteral("Proveedor"), 1); m.oCrea.lCreaAcreedor = true; break;
    case 'T': m.h.insert(QStringLiteral("Trabajador"), 1); m.oCrea.lCreaTrabajador = true; break;
    case 'S': m.h.insert(QStringLiteral("Socio"), 1); m.oCrea.lCreaSocio = true; break;
    default: break;
    }
}

// Turns withholding on with its key, subkey and percentage; an empty subkey is stored as an empty
// string.
void retencion(TMuestra& m, const char* cClave, const char* cSubclave, double nPorcentaje)
{
    m.h.insert(QStringLiteral("Irpf"), 1);
    m.h.insert(QStringLiteral("ClaveIrpf"), QString::fromLatin1(cClave));
    m.h.insert(QStringLiteral("SubClaveIrpf"), QString::fromLatin1(cSubclave));
    m.h.insert(QStringLiteral("PorcentIrpf"), nPorcentaje);
}

// The named ones: the sample entries' customers, suppliers and creditors
// (their accounts are in the chart by these names) and one of each other kind.
QList<TMuestra> nombrados(const TChequeosTercero& ch)
{
    // empresa returns a pointer into a, valid only until the next element is appended, so each
    // caller finishes with it before the next call.
    QList<TMuestra> a;
    // cLetra and n make the company's tax id, n also the street index; cRoles lists rol letters,
    // applied in order.
    auto empresa = [&](const char* cNombre, QChar cLetra, int n, const QString& cRoles, int nPob) {
        TMuestra m = parte(QString::fromUtf8(cNombre), TTercerosMuestra::Cif(cLetra, n, ch), false, nPob, n);
        for (QChar c : cRoles)
            rol(m, c.toLatin1());
        a << m;
        return &a.last();
    };
    empresa("Distribuciones Norte, S.A.", QLatin1Char('A'), 4812345, QStringLiteral("C"), 5);
    banco(*empresa("Hostelería del Sur, S.L.", QLatin1Char('B'), 4123456, QStringLiteral("C"), 2), 1);
    banco(*empresa("Comercial Almansa, S.L.", QLatin1Char('B'), 2345678, QStringLiteral("C"), 10), 2);
    empresa("Papelería Ibérica, S.L.", QLatin1Char('B'), 4611223, QStringLiteral("P"), 0);
    // This supplier is under the cash-accounting VAT scheme.
    TMuestra* o = empresa("Suministros Levante, S.A.", QLatin1Char('A'), 3098765, QStringLiteral("P"), 7);
    o->h.insert(QStringLiteral("CriterioCaja"), 1);
    // A creditor with withholding key "Z" at 19% and the rental fields of the immediate supply of
    // information.
    o = empresa("Inmobiliaria Centro, S.L.", QLatin1Char('B'), 2876543, QStringLiteral("A"), 1);
    retencion(*o, "Z", "", 19);
    o->h.insert(QStringLiteral("SiiArrenClaveRegimen"), QStringLiteral("11"));
    o->h.insert(QStringLiteral("SiiArrenSituaInm"), QStringLiteral("1"));
    o->h.insert(QStringLiteral("SiiArrenRefCatastro"), QStringLiteral("9872023VH5797S0001WX"));
    empresa("Eléctrica del Mediterráneo, S.A.", QLatin1Char('A'), 4600123, QStringLiteral("A"), 0);

    // The natural persons take a nif; the creditor among them also gets withholding, a bank
    // account and a contact.
    TMuestra m = parte(QStringLiteral("Navarro Gil, Lucía"), nif(48123456, ch), true, 0, 14);
    rol(m, 'A');
    retencion(m, "G", "01", 15);
    banco(m, 0);
    m.h.insert(QStringLiteral("Contacto"), QStringLiteral("Lucía Navarro (asesora fiscal)"));
    a << m;
    m = parte(QStringLiteral("Romero Díaz, Javier"), nif(20456789, ch), true, 4, 3);
    rol(m, 'T');
    retencion(m, "A", "", 12);  // the payroll's withholding, work income
    banco(m, 3);
    a << m;
    m = parte(QStringLiteral("Torres Muñoz, Elena"), nif(44987654, ch), true, 10, 8);
    rol(m, 'S');
    a << m;
    // The EU customer replaces the Spanish defaults of parte: identifier type 2, country FR and a
    // French address, telephone and SWIFT code.
    m = parte(QStringLiteral("Vins du Languedoc SARL"), QStringLiteral("FR40123456824"), false, 0, 0);
    m.h.insert(QStringLiteral("CifTipo"), 2);
    m.h.insert(QStringLiteral("CifPais"), QStringLiteral("FR"));
    m.h.insert(QStringLiteral("Direccion"), QStringLiteral("12 rue des Vignes"));
    m.h.insert(QStringLiteral("Poblacion"), QStringLiteral("Montpellier"));
    m.h.insert(QStringLiteral("Provincia"), QStringLiteral("Hérault"));
    m.h.insert(QStringLiteral("CodPostal"), QStringLiteral("34000"));
    m.h.insert(QStringLiteral("Pais"), QStringLiteral("Francia"));
    m.h.insert(QStringLiteral("Telefono"), QStringLiteral("+33467000000"));
    m.h.insert(QStringLiteral("Swift"), QStringLiteral("AGRIFRPP"));
    rol(m, 'C');
    a << m;
    return a;
}

}  // namespace

QString TTercerosMuestra::Cif(QChar cLetra, int n, const TChequeosTercero& ch)
{
    // The letter and seven digits: Cif('B', 4123456) gives the body "B4123456", then the control
    // digit is appended.
    const QString cCuerpo = cLetra + QString::number(n).rightJustified(7, QLatin1Char('0'));
    // Takes the first digit from 0 up that bCif accepts.
    for (int d = 0; d <= 9; ++d)
        if (ch.bCif && ch.bCif(cCuerpo + QString::number(d), nullptr, false))
            return cCuerpo + QString::number(d);
    // With no bCif, or no digit accepted, the body ends in '0'.
    return cCuerpo + QLatin1Char('0');
}

bool TTercerosMuestra::Crea(int nGenerados, const TChequeosTercero& ch)
{
    // Without a service or a connected company database nothing is attempted.
    TMyDataSource* oDs = OSRV ? OSRV->GetDSEmpresa() : nullptr;
    if (!oDs || !oDs->IsConnected())
        return false;
    // The fixed entries come first, so among repeated names they keep theirs and the generated
    // ones get the number.
    QList<TMuestra> a = nombrados(ch);
    // 20 activities by 20 places: 400 company names before k repeats.
    const int nEmpresas = cuantos(kActividades) * cuantos(kLugares);
    for (int i = 0; i < nGenerados; ++i) {
        // Three companies to every natural person; customers most, then
        // suppliers, creditors, debtors and some that are both.
        const bool lPersona = i % 4 == 3;
        QString cNombre;
        QString cCif;
        if (lPersona) {
            // Surname, surname and first name from k = i * 37: for i = 3, k = 111 picks surnames
            // 11 and (5 + 7) % 20 = 12 and first name (0 + 3) % 20 = 3.
            const int k = i * 37;
            cNombre = QString::fromUtf8(kApellidos[k % 20]) + QLatin1Char(' ') + QString::fromUtf8(kApellidos[(k / 20 + 7) % 20])
                + QStringLiteral(", ") + QString::fromUtf8(kNombres[(k / 400 + i) % 20]);
            cCif = nif(10000000 + i * 98765, ch);
        } else {
            // For i = 1, k = 7 picks activity 7, place (0 + 7) % 20 = 7 and form 1.
            const int k = (i * 7) % nEmpresas;
            cNombre = QString::fromUtf8(kActividades[k % 20]) + QLatin1Char(' ') + QString::fromUtf8(kLugares[(k / 20 + k) % 20])
                + QString::fromUtf8(kFormas[i % 4]);
            // Every third company takes 'A', the rest 'B'; the number grows by 13579 an entry.
            cCif = Cif(QLatin1Char(i % 3 == 0 ? 'A' : 'B'), 1000000 + i * 13579, ch);
        }
        // The town follows i and the street i * 3, both wrapping in parte.
        TMuestra m = parte(cNombre, cCif, lPersona, i, i * 3);
        // The roles cycle every ten entries; 'S' here stands for customer plus supplier, not for a
        // partner.
        static const char kRoles[] = "CCPCACDCPS";
        // 'S' is mapped to 'C' so that rol does not make the party a partner.
        const char cRol = kRoles[i % 10] == 'S' ? 'C' : kRoles[i % 10];
        rol(m, cRol);
        if (kRoles[i % 10] == 'S')
            rol(m, 'P');  // customer and supplier at once
        if (lPersona && cRol == 'A')
            retencion(m, "G", "01", 15);
        // One entry in five gets a bank account, which also decides the customer's payment method
        // below.
        if (i % 5 == 0)
            banco(m, i);
        a << m;
    }
    // Repeated generated names get a number, as a user would tell them apart;
    // like every name and address here they fit the dialog's 40 characters.
    QHash<QString, int> hNombres;
    // Counts each name as it comes: the first keeps it, the second becomes "name (2)", cut to 34
    // characters first so that the suffix still fits.
    for (TMuestra& m : a) {
        const QString c = m.h.value(QStringLiteral("Nombre")).toString();
        const int n = ++hNombres[c];
        if (n > 1)
            m.h.insert(QStringLiteral("Nombre"), c.left(34) + QStringLiteral(" (") + QString::number(n) + QLatin1Char(')'));
    }

    // The usual way each pays or is paid, among the company's payment
    // methods: customers with a bank account by direct debit at 30 days,
    // the rest and suppliers by transfer at 30 days, creditors by direct
    // debit, workers by transfer.
    QSet<int> aFPagos;
    // Each entry of ArrayFormasDePago begins with the method's id before a ':'; these are the ids
    // the company has.
    for (const QString& c : OSRV->ArrayFormasDePago())
        aFPagos << c.section(QLatin1Char(':'), 0, 0).toInt();
    for (TMuestra& m : a) {
        const bool lBanco = !m.h.value(QStringLiteral("BcoCta")).toString().isEmpty();
        const int nFPago = m.h.value(QStringLiteral("Cliente")).toInt() ? (lBanco ? 7 : 3)
            : m.oCrea.lCreaAcreedor                                    ? 6
            : m.h.value(QStringLiteral("Proveedor")).toInt()            ? 3
            : m.h.value(QStringLiteral("Trabajador")).toInt()           ? 2
                                                                        : 0;
        // A method the company does not have leaves FPagoID at the 0 parte set.
        if (aFPagos.contains(nFPago))
            m.h.insert(QStringLiteral("FPagoID"), nFPago);
    }

    // Begins, commits or rolls back only when no transaction is open; inside the caller's one
    // those steps are left to the caller.
    const bool lTrans = !oDs->inTransaction();
    try {
        if (lTrans)
            oDs->Begin();
        for (TMuestra& m : a) {
            TCiHash hCuentas;
            // A failed account creation is thrown as an SqlError so that it reaches the same
            // rollback as a failed insert.
            if (!TTerceroLogica::CreaCuentas(m.h.value(QStringLiteral("Nombre")).toString(), m.oCrea, hCuentas))
                throw vsql::SqlError(QStringLiteral("Cuentas de los terceros de muestra"));
            for (const QString& c : hCuentas.keys())
                m.h.insert(c, hCuentas.value(c));
            // The account columns CreaCuentas returned were merged into the hash just above, so
            // the party is saved with its accounts.
            std::optional<TCiHash> o = m.h;
            if (!OSRV->NuevoTercero(o, false))
                throw vsql::SqlError(QStringLiteral("Terceros de muestra"));
        }
        if (lTrans)
            oDs->Commit();
    } catch (const vsql::SqlError&) {
        // Any SqlError from the loop undoes every party and account written here.
        if (lTrans)
            oDs->Rollback();
        return false;
    }
    return true;
}
