/*
 * Keeps the in-memory lists behind both pickers and turns a typed key into a lookup or a picker
 * request. Each list loads through OSRV and reloads only when its force flag is raised or
 * TContaServicios::nRefrescoSelectores differs from the value seen at load. Range or mode and the
 * column filters become a single row predicate on the MemDataset, built in aplica, which the
 * range, filter and add methods call. ResuelveCuenta and ResuelveTercero parse the key and try a
 * direct lookup. When that fails, or is skipped, the request they fill is later applied to the
 * list by Prepara before the picker opens.
 */
#include "masters/TSelectores.h"
#include "services/Cuentas.h"
#include "services/Importes.h"
#include "services/TContaServicios.h"

namespace {

// Raised by CUENTASFORZARREFRESCO / TERCEROSFORZARREFRESCO. The third
// parties' flag starts raised: its second use reloads once more.
bool g_lRefrescoCuentas = false;
bool g_lRefrescoTerceros = true;

// The number at the start of a text, as the key's "numeric value" is read:
// "4300" 4300, "43.5" 43.5, ".15" 0.15, "abc" 0, "4a" 4.
double ValorNumerico(const QString& cTexto)
{
    // Beyond the examples above: "-12.5x" reads -12.5, only the first dot is taken ("1.2.3" reads
    // 1.2), and a bare sign reads 0.
    const QString c = cTexto.trimmed();
    int i = 0;
    if (i < c.size() && (c[i] == QLatin1Char('+') || c[i] == QLatin1Char('-')))
        ++i;
    bool lPunto = false;
    while (i < c.size() && (c[i].isDigit() || (c[i] == QLatin1Char('.') && !lPunto))) {
        if (c[i] == QLatin1Char('.'))
            lPunto = true;
        ++i;
    }
    QString cNum = c.left(i);
    if (cNum.endsWith(QLatin1Char('.')))
        cNum.chop(1);
    if (cNum.startsWith(QLatin1Char('.')))
        cNum.prepend(QLatin1Char('0'));
    return cNum.toDouble();
}

bool EmpiezaPorAlguno(const QString& c, std::initializer_list<const char*> aPrefijos)
{
    for (const char* p : aPrefijos)
        if (c.startsWith(QLatin1String(p)))
            return true;
    return false;
}

QString TextoCampo(const QVariant& u)
{
    // A whole double prints without decimals (4300.0 gives "4300"), so filters and code matches
    // compare the same text as for an integer; 4300.5 falls through to toString.
    if (u.typeId() == QMetaType::Double) {
        const double n = u.toDouble();
        if (n == static_cast<double>(static_cast<qint64>(n)))
            return QString::number(static_cast<qint64>(n));
    }
    return u.toString();
}

} // namespace

QString PliegaTexto(const QString& cTexto)
{
    // NFD splits accented letters into a base letter plus nonspacing marks, which are dropped.
    // With lowercasing, "Núñez" folds to "nunez".
    const QString cNfd = cTexto.normalized(QString::NormalizationForm_D);
    QString c;
    c.reserve(cNfd.size());
    for (const QChar ch : cNfd)
        if (ch.category() != QChar::Mark_NonSpacing)
            c.append(ch.toLower());
    return c;
}

bool FiltroColumnaCoincide(const QString& cValor, const QString& cFiltro)
{
    // An empty filter lets every row through.
    if (cFiltro.isEmpty())
        return true;
    const QString cV = PliegaTexto(cValor);
    // A trailing "%" means prefix: "43%" matches "4300001" but not "1430". Without it the filter
    // may match anywhere. Both sides are folded, so accents and case never matter.
    if (cFiltro.endsWith(QLatin1Char('%')))
        return cV.startsWith(PliegaTexto(cFiltro.left(cFiltro.size() - 1)));
    return cV.contains(PliegaTexto(cFiltro));
}

bool CUENTASFORZARREFRESCO()
{
    // Only raises the flag; the next CargaSiHaceFalta reloads and lowers it.
    g_lRefrescoCuentas = true;
    return true;
}

bool TERCEROSFORZARREFRESCO()
{
    g_lRefrescoTerceros = true;
    return true;
}

// ================================================================ accounts

QStringList TListaCuentas::Rangos()
{
    return {QStringLiteral("Todos"), QStringLiteral("Clientes"), QStringLiteral("Proveedores y deudores"),
            QStringLiteral("Gastos"), QStringLiteral("Ingresos")};
}

TListaCuentas::TListaCuentas()
    : m_oDs(std::make_shared<vsql::MemDataset>(QList<vsql::MemField>{
          {QStringLiteral("CODIGO"), 'C', 10, 0}, {QStringLiteral("NOMBRE"), 'C', 60, 0}, {QStringLiteral("TIPO"), 'C', 1, 0}}))
{
}

void TListaCuentas::Carga()
{
    // The predicate is cleared before the load and rebuilt afterwards by aplica, so the current
    // range and filters survive a reload.
    m_oDs->clearFilter();
    if (OSRV)
        OSRV->DatasetCuentas(*m_oDs);
    m_lCargada = true;
    // The counter value is remembered; when the counter later changes, CargaSiHaceFalta loads
    // again.
    m_nEmpresa = TContaServicios::nRefrescoSelectores;
    aplica();
}

void TListaCuentas::CargaSiHaceFalta()
{
    if (!m_lCargada || g_lRefrescoCuentas || m_nEmpresa != TContaServicios::nRefrescoSelectores) {
        g_lRefrescoCuentas = false;
        Carga();
    }
}

void TListaCuentas::SetRango(int nRango)
{
    m_nRango = (nRango >= 1 && nRango <= 5) ? nRango : 1;
    aplica();
}

void TListaCuentas::SetFiltroCodigo(const QString& cFiltro)
{
    m_cFiltroCodigo = cFiltro;
    aplica();
}

void TListaCuentas::SetFiltroNombre(const QString& cFiltro)
{
    m_cFiltroNombre = cFiltro;
    aplica();
}

void TListaCuentas::Reset()
{
    m_nRango = 1;  // the range combo shows "Todos"; the list keeps its range until applied
    m_cFiltroCodigo.clear();
    m_cFiltroNombre.clear();
}

void TListaCuentas::QuitaFiltros()
{
    m_nRango = 1;
    m_cFiltroCodigo.clear();
    m_cFiltroNombre.clear();
    // Unlike Reset, this also drops the dataset's predicate at once.
    m_oDs->clearFilter();
}

QString TListaCuentas::cCodigo(int nFila) const
{
    return m_oDs->value(nFila, 0).toString();
}

QString TListaCuentas::cNombre(int nFila) const
{
    return m_oDs->value(nFila, 1).toString();
}

int TListaCuentas::Localiza(const QString& cPrefijo) const
{
    // Linear scan in row order: the first row whose code starts with the prefix, e.g. "4300" stops
    // at the first code beginning with 4300, or -1 when no such row is there.
    for (int i = 0; i < m_oDs->rowCount(); ++i)
        if (cCodigo(i).startsWith(cPrefijo))
            return i;
    return -1;
}

int TListaCuentas::Anade(const QString& cCodigo, const QString& cNombre, const QString& cTipo)
{
    m_oDs->appendRow({cCodigo, cNombre, cTipo});
    aplica();
    // Can be -1 when the current range and filters leave the new code out.
    return Localiza(cCodigo);
}

void TListaCuentas::aplica()
{
    // Indexed by range: 3 keeps codes starting 40 or 41, 4 keeps 6, 5 keeps 7. Rows 0 and 1 are
    // never read, since the predicate checks prefixes only above range 1.
    static const char* const aPrefijos[6][2] = {{nullptr, nullptr}, {nullptr, nullptr}, {"43", "44"},
                                               {"40", "41"},       {"6", nullptr},      {"7", nullptr}};
    const int nRango = m_nRango;
    const QString cCod = m_cFiltroCodigo;
    const QString cNom = m_cFiltroNombre;
    // Range 1 with no filters needs no predicate at all.
    if (nRango == 1 && cCod.isEmpty() && cNom.isEmpty()) {
        m_oDs->clearFilter();
        return;
    }
    // Range and filters are copied into the predicate, so a later change needs another aplica.
    m_oDs->setFilter([nRango, cCod, cNom](const QVariantList& r) {
        const QString cCodigo = r.value(0).toString();
        if (nRango > 1) {
            const char* p1 = aPrefijos[nRango][0];
            const char* p2 = aPrefijos[nRango][1];
            // The first prefix is set for every range from 2 to 5; the second is optional.
            if (!cCodigo.startsWith(QLatin1String(p1)) && !(p2 && cCodigo.startsWith(QLatin1String(p2))))
                return false;
        }
        return FiltroColumnaCoincide(cCodigo, cCod) && FiltroColumnaCoincide(r.value(1).toString(), cNom);
    });
}

int TPeticionCuenta::Prepara(TListaCuentas& oLista) const
{
    oLista.Reset();
    int nFila = -1;
    switch (nClave) {
    case Codigo:
        // Outside locate mode the key is a code prefix ("4300" filters "4300%"). Locate mode
        // filters nothing and stands on the first match later.
        if (!lLocalizar)
            oLista.SetFiltroCodigo(cClave + QLatin1Char('%'));
        else
            oLista.SetFiltroCodigo(QString());
        break;
    case Nombre:
        oLista.SetFiltroNombre(cClave);
        break;
    case Vacia:
        oLista.QuitaFiltros();
        break;
    }
    // 0 asks for no range and ends as range 1. Both branches run aplica, so the cleared Reset
    // state takes effect here.
    if (nRango != 0)
        oLista.SetRango(nRango);
    else
        oLista.SetRango(1);
    // Located only after the range is applied, so the row number matches the list the picker
    // shows.
    if (nClave == Codigo && lLocalizar)
        nFila = oLista.Localiza(cClave);
    return nFila;
}

bool ResuelveCuenta(QString& cCodigo, QString& cNombre, double& nSaldo, bool lForce, int nRango,
                    TPeticionCuenta& oPeticion)
{
    // A fresh request each call, so nothing carries over from the previous key.
    oPeticion = TPeticionCuenta();
    oPeticion.nRango = nRango;
    QString cClave = cCodigo.trimmed();
    // A leading ">" turns on locate mode, e.g. "> 4300" becomes key "4300" with lLocalizar.
    if (cClave.startsWith(QLatin1Char('>'))) {
        cClave.remove(0, 1);
        cClave = cClave.trimmed();
        oPeticion.lLocalizar = true;
    }
    // The "." shorthand is a whole code ("472.5" is 4720000005), in every
    // field that asks for an account, before it is looked up or filtered on.
    if (cClave.contains(QLatin1Char('.')) && ValorNumerico(cClave) > 0)
        cClave = FORMATCUENTA(cClave);
    oPeticion.cClave = cClave;
    cCodigo = cClave;

    double nDebe = 0, nHaber = 0;
    // A key with a positive number at its start is a code; otherwise it is a name, e.g. "Garcia".
    // Keys such as "0" or "abc" read 0, so they count as names.
    if (ValorNumerico(cClave) > 0) {
        oPeticion.nClave = TPeticionCuenta::Codigo;
        cNombre.clear();
        // Locate mode always shows the list, positioned on the code.
        if (!lForce && !oPeticion.lLocalizar && OSRV) {
            QString cCod = cClave, cNom;
            if (OSRV->GetCuentaInfo(cCod, cNom, nDebe, nHaber)) {
                cCodigo = cCod;
                cNombre = cNom;
                // The balance is debit minus credit, e.g. 150.25 and 100.10 give 50.15.
                nSaldo = Importes::DeCentimos(Importes::Centimos(nDebe) - Importes::Centimos(nHaber));
                return true;
            }
        }
        // False sends the caller to the picker with the request filled in.
        return false;
    }
    if (!cClave.isEmpty()) {
        oPeticion.nClave = TPeticionCuenta::Nombre;
        QString cCod, cNom = cClave;
        // A name lookup sends an empty code with the key as the name. On a hit the server's code
        // and name replace the key. On a miss cCodigo keeps the typed text, and the picker filters
        // on it as a name.
        if (OSRV && OSRV->GetCuentaInfo(cCod, cNom, nDebe, nHaber)) {
            cCodigo = cCod;
            cNombre = cNom;
            nSaldo = Importes::DeCentimos(Importes::Centimos(nDebe) - Importes::Centimos(nHaber));
            return true;
        }
        cCodigo = cClave;
    }
    return false;
}

// ================================================================ third parties

QStringList TListaTerceros::Modos()
{
    return {QStringLiteral("Todos"), QStringLiteral("Clientes y deudores"), QStringLiteral("Proveedores y acreedores"),
            QStringLiteral("Trabajadores"), QStringLiteral("Socios")};
}

QString TListaTerceros::CampoRol(int nModo)
{
    switch (nModo) {
    // Each role mode maps to the field that flags the role; mode 1 and anything else give empty
    // text.
    case 2: return QStringLiteral("Cliente");
    case 3: return QStringLiteral("Proveedor");
    case 4: return QStringLiteral("Trabajador");
    case 5: return QStringLiteral("Socio");
    default: return QString();
    }
}

QString TListaTerceros::CampoCuenta(int nModo)
{
    const QString c = CampoRol(nModo);
    // E.g. mode 3 gives "CuentaProveedor", and mode 1 gives empty text.
    return c.isEmpty() ? QString() : QStringLiteral("Cuenta") + c;
}

TListaTerceros::TListaTerceros() : m_oDs(std::make_shared<vsql::MemDataset>()), m_cCampoCuenta(QStringLiteral("CuentaCliente"))
{
}

void TListaTerceros::Carga()
{
    m_oDs->clearFilter();
    if (OSRV)
        OSRV->DatasetTerceros(*m_oDs);
    m_lCargada = true;
    m_nEmpresa = TContaServicios::nRefrescoSelectores;
    aplica();
}

void TListaTerceros::CargaSiHaceFalta()
{
    if (!m_lCargada || g_lRefrescoTerceros || m_nEmpresa != TContaServicios::nRefrescoSelectores) {
        if (m_lCargada)  // the first load does not use up the flag raised at start
            g_lRefrescoTerceros = false;
        Carga();
    }
}

void TListaTerceros::SetRango(int nModo)
{
    m_nModo = (nModo >= 1 && nModo <= 5) ? nModo : 1;
    // Mode 1 hides the account column but keeps the last account field. Other modes switch to
    // their role's account, e.g. mode 2 uses "CuentaCliente".
    if (m_nModo == 1) {
        m_lCuentaVisible = false;
    } else {
        m_cCampoCuenta = CampoCuenta(m_nModo);
        m_lCuentaVisible = true;
    }
    aplica();
}

void TListaTerceros::SetFiltro(int nCol, const QString& cFiltro)
{
    // Column numbers outside the four filter columns are ignored.
    if (nCol < 0 || nCol >= NUM_COLUMNAS)
        return;
    m_aFiltros[nCol] = cFiltro;
    aplica();
}

void TListaTerceros::BorrarFiltros()
{
    for (QString& c : m_aFiltros)
        c.clear();
    aplica();
}

void TListaTerceros::Reset()
{
    m_nModo = 1;
    for (QString& c : m_aFiltros)
        c.clear();
    // The predicate goes at once, but the account field and its visibility stay as the last mode
    // left them.
    m_oDs->clearFilter();
}

QVariant TListaTerceros::Valor(int nFila, const QString& cCampo) const
{
    return m_oDs->value(nFila, cCampo);
}

TCiHash TListaTerceros::Registro(int nFila) const
{
    TCiHash h;
    // Every dataset column goes in under its dataset name, so the record carries whatever fields
    // the server load brought.
    for (int c = 0; c < m_oDs->columnCount(); ++c)
        h.insert(m_oDs->columnName(c), m_oDs->value(nFila, c));
    return h;
}

int TListaTerceros::Anade(const TCiHash& oRegistro)
{
    QVariantList aValores;
    // Values are taken by the dataset's own column names, in column order, so the appended row
    // lines up with the fields.
    for (int c = 0; c < m_oDs->columnCount(); ++c)
        aValores << oRegistro.value(m_oDs->columnName(c));
    m_oDs->appendRow(aValores);
    aplica();
    const QString cCodigo = TextoCampo(oRegistro.value(QStringLiteral("Codigo")));
    // Searched from the end so the newest row with that code wins. Codes are compared as
    // TextoCampo text, so 12 and 12.0 match.
    for (int i = m_oDs->rowCount() - 1; i >= 0; --i)
        if (TextoCampo(Valor(i, QStringLiteral("Codigo"))) == cCodigo)
            return i;
    return -1;
}

void TListaTerceros::aplica()
{
    // Field positions are looked up once per aplica. A missing field gives -1, and campo then
    // yields empty text, which passes only an empty filter (or a bare "%").
    const int nCodigo = m_oDs->fieldIndex(QStringLiteral("Codigo"));
    const int nNombre = m_oDs->fieldIndex(QStringLiteral("Nombre"));
    const int nCif = m_oDs->fieldIndex(QStringLiteral("Cif"));
    const int nCuenta = m_oDs->fieldIndex(m_cCampoCuenta);
    const int nRol = m_nModo > 1 ? m_oDs->fieldIndex(CampoRol(m_nModo)) : -1;
    const QString f0 = m_aFiltros[ColCodigo], f1 = m_aFiltros[ColNombre], f2 = m_aFiltros[ColCuenta],
                  f3 = m_aFiltros[ColCif];
    const bool lRol = m_nModo > 1;
    if (!lRol && f0.isEmpty() && f1.isEmpty() && f2.isEmpty() && f3.isEmpty()) {
        m_oDs->clearFilter();
        return;
    }
    auto campo = [](const QVariantList& r, int n) { return n < 0 ? QString() : TextoCampo(r.value(n)); };
    m_oDs->setFilter([=](const QVariantList& r) {
        // In a role mode a row stays only when its role field is non-zero. A role field missing
        // from the dataset hides every row.
        if (lRol && (nRol < 0 || r.value(nRol).toDouble() == 0))
            return false;
        return FiltroColumnaCoincide(campo(r, nCodigo), f0) && FiltroColumnaCoincide(campo(r, nNombre), f1) &&
               FiltroColumnaCoincide(campo(r, nCuenta), f2) && FiltroColumnaCoincide(campo(r, nCif), f3);
    });
}

void TPeticionTercero::Prepara(TListaTerceros& oLista) const
{
    oLista.Reset();
    const QString c = cClave.trimmed();
    if (lNumerica) {
        // An empty or "0" numeric key sets no filter. An account-like key filters the account
        // column and any other number filters the code; text filters the name.
        if (!c.isEmpty() && c != QLatin1String("0"))
            oLista.SetFiltro(lCuenta ? TListaTerceros::ColCuenta : TListaTerceros::ColCodigo, c);
    } else if (!c.isEmpty()) {
        oLista.SetFiltro(TListaTerceros::ColNombre, c);
    }
    // Mode 0 applies no range: the account column stays as it was.
    if (nModo != 0)
        oLista.SetRango(nModo);
}

std::optional<TCiHash> ResuelveTercero(const QVariant& xClave, bool lForce, int nModo, TPeticionTercero& oPeticion)
{
    oPeticion = TPeticionTercero();
    oPeticion.nModo = nModo;
    QString cClave;
    switch (xClave.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        // A whole number drops its decimals (12.0 gives "12"); 12.5 stays a double and gives
        // "12.5".
        cClave = TextoCampo(xClave.toDouble() == static_cast<double>(xClave.toLongLong()) ? QVariant(xClave.toLongLong())
                                                                                          : xClave);
        break;
    default:
        cClave = xClave.toString();
    }

    // "." shorthand: the digits after the dot, as a role account when the
    // mode has one.
    if (cClave.startsWith(QLatin1Char('.'))) {
        QString cDigitos = cClave.mid(1).trimmed();
        // The digits are left-padded to seven. ".15" gives "0000015", so mode 2 tries "4300000015"
        // and then "4400000015".
        if (cDigitos.size() < 7)
            cDigitos = cDigitos.rightJustified(7, QLatin1Char('0'));
        const char* aGrupos[2] = {nullptr, nullptr};
        if (nModo == 2) {
            aGrupos[0] = "430";
            aGrupos[1] = "440";
        } else if (nModo == 3) {
            aGrupos[0] = "400";
            aGrupos[1] = "410";
        }
        if (aGrupos[0] && OSRV) {
            // The first group is set beforehand, so a miss still leaves a full account code to
            // filter on.
            cClave = QLatin1String(aGrupos[0]) + cDigitos;
            for (const char* g : aGrupos) {
                const QString cCta = QLatin1String(g) + cDigitos;
                if (auto r = OSRV->GetTerceroInfo(cCta, nModo)) {
                    cClave = cCta;
                    oPeticion.oEncontrado = r;
                    break;
                }
            }
            // A hit that is not forced returns directly. A forced run keeps the hit in oEncontrado
            // and goes on to fill the request.
            if (oPeticion.oEncontrado && !lForce)
                return oPeticion.oEncontrado;
        } else {
            // Modes without role groups keep just the padded digits.
            cClave = cDigitos;
        }
    }

    const QString cT = cClave.trimmed();
    // A key made only of digits and dots counts as numeric; so does an empty key, and Prepara then
    // sets no filter for it.
    bool lNumerica = cT == QLatin1String("0");
    if (!lNumerica) {
        lNumerica = true;
        for (const QChar ch : cClave)
            if (!ch.isDigit() && ch != QLatin1Char('.')) {
                lNumerica = false;
                break;
            }
    }
    bool lCuenta = false;
    if (lNumerica) {
        // Account-like means it has a dot, starts with one of the role groups, or starts with 551
        // in mode 5. Only such keys go through FORMATCUENTA.
        lCuenta = cClave.contains(QLatin1Char('.')) || EmpiezaPorAlguno(cT, {"430", "440", "400", "410", "465"}) ||
                  (nModo == 5 && cT.startsWith(QLatin1String("551")));
        if (lCuenta)
            cClave = FORMATCUENTA(cClave);
    }
    oPeticion.cClave = cClave;
    oPeticion.lNumerica = lNumerica;
    oPeticion.lCuenta = lCuenta;

    // A direct lookup happens only for a non-empty numeric key without lForce. Name keys always
    // end in the picker.
    if (!lForce && lNumerica && OSRV && !cClave.trimmed().isEmpty())
        if (auto r = OSRV->GetTerceroInfo(cClave.trimmed(), nModo))
            return r;
    return std::nullopt;
}
