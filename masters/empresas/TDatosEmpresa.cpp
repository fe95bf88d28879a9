/*
 * Models the company-data form: a fixed table of fields grouped by page and section, the values
 * loaded from and saved to the configuration row, and the file name of the company's database.
 * Campos builds the table once and Campo looks a column up in it; Carga fills the values from a
 * row, PresetsAlta adds a new company's defaults, Valida checks them and Graba writes them back in
 * a transaction. ValidDbName turns a company name into a path under the data folder, and
 * NombreLibre and DestinoEdicion use it to choose the path of a new or renamed company.
 */
#include "masters/empresas/TDatosEmpresa.h"

#include "services/Cuentas.h"
#include "services/TConfigRow.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"
#include "shell/CommonFunctions.h"

#include <QDate>
#include <QFileInfo>

namespace {

// The title given to the save's transaction in Graba.
const QString kTitulo = QStringLiteral("Empresas");
// The input VAT type of exempt or not subject operations every company
// starts with (services/sql/08_tipos_iva.sql).
constexpr int kTipoIvaExento = 5;

// Each entry gives page, section, column, label, type and width, then the options of an Opcion
// field and the default of a Cuenta field; the first three have no page, and the four bank edits
// after BANCOIBAN have no label of their own.
QList<TCampoEmpresa> construyeCampos()
{
    using T = TTipoCampo;
    const QString b = QStringLiteral("Básico"), f = QStringLiteral("Fiscal"), r = QStringLiteral("Representantes"),
                  fa = QStringLiteral("Facturas"), in = QStringLiteral("Informes"), cu = QStringLiteral("Cuentas"),
                  ca = QStringLiteral("Cartera"), re = QStringLiteral("Registro"), nu = QStringLiteral("Nube");
    const QString pf = QStringLiteral("Personas físicas"), pj = QStringLiteral("Personas jurídicas");
    const QStringList aTiposInforme{QStringLiteral("Normal"), QStringLiteral("Abreviado"), QStringLiteral("PYME")};
    QList<TCampoEmpresa> a{
        {"", "", "NOMBRE", "Nombre:", T::Texto, 50},
        {"", "", "PERIODO", "Periodo activo:", T::Digitos, 4},
        {"", "", "NIF", "CIF:", T::Texto, 20},
        {b, "", "DOMICILIO", "Domicilio:", T::Texto, 40},
        {b, "", "POBLACION", "Población:", T::Texto, 40},
        {b, "", "PROVINCIA", "Provincia:", T::Texto, 20},
        {b, "", "CPOSTAL", "C.Postal:", T::Digitos, 5},
        {b, "", "TFFIJO", "Teléfono fijo:", T::Texto, 10},
        {b, "", "TFMOVIL", "Teléfono móvil:", T::Texto, 10},
        {b, "", "EMAIL", "Email:", T::Texto, 40},
        {b, "", "CONTACTO", "Contacto:", T::Texto, 40},
        {b, "", "BANCOIBAN", "Cuenta banco:", T::Iban, 4},
        {b, "", "BANCOCOD", "", T::Digitos, 4},
        {b, "", "BANCOSUC", "", T::Digitos, 4},
        {b, "", "BANCODC", "", T::Digitos, 2},
        {b, "", "BANCOCUENTA", "", T::Digitos, 10},
        {f, "", "HPREGDEVIVA", "Registro de devolución mensual del IVA", T::Logico},
        {f, "", "CRITERIOCAJA", "Sujeto a criterio de caja para el devengo de IVA", T::Logico},
        {f, "Actividad principal", "HPACTDESCRIP", "Descripción:", T::Texto, 60},
        {f, "Actividad principal", "HPACTCLAVE", "Clave:", T::Texto, 10},
        {f, "Actividad principal", "HPACTEPIGRAFE", "Epígrafe:", T::Texto, 10},
        {r, pf, "RFNIF", "NIF", T::Texto, 20},
        {r, pf, "RFNOMBRE", "Apellidos y nombre o Razón social o denominación", T::Texto, 20},
        {r, pf, "RFDIRVIATIPO", "Calle, Pza ...", T::Texto, 20},
        {r, pf, "RFDIRVIANOM", "Nombre de la vía pública", T::Texto, 20},
        {r, pf, "RFDIRVIANUM", "Número", T::Texto, 20},
        {r, pf, "RFDIRVIAESC", "Esc.", T::Texto, 20},
        {r, pf, "RFDIRVIAPISO", "Piso", T::Texto, 20},
        {r, pf, "RFDIRVIAPTA", "Prta.", T::Texto, 20},
        {r, pf, "RFTELEFONO", "Teléfono", T::Texto, 20},
        {r, pf, "RFMUNICIPIO", "Municipio", T::Texto, 20},
        {r, pf, "RFPROVINCIA", "Provincia", T::Texto, 20},
        {r, pf, "RFCODPOSTAL", "Cód. Postal", T::Texto, 20},
        {r, pj, "RJNIF1", "NIF", T::Texto, 20},
        {r, pj, "RJNOMBRE1", "Nombre y apellidos", T::Texto, 20},
        {r, pj, "RJFECPODER1", "Fecha poder", T::Fecha},
        {r, pj, "RFNOTARIA1", "Notaría", T::Texto, 20},
        {r, pj, "RJNIF2", "NIF", T::Texto, 20},
        {r, pj, "RJNOMBRE2", "Nombre y apellidos", T::Texto, 20},
        {r, pj, "RJFECPODER2", "Fecha poder", T::Fecha},
        {r, pj, "RJNOTARIA2", "Notaría", T::Texto, 20},
        {fa, "", "DIARIOFACEMI", "Diario para facturas emitidas:", T::Diario},
        {fa, "", "DIARIOFACREC", "Diario para facturas recibidas:", T::Diario},
        {fa, "", "TIPIVAEMI", "Código tipo de IVA para fras. emitidas:", T::Digitos, 2},
        {fa, "", "TIPIVAREC", "Código tipo de IVA para fras. recibidas:", T::Digitos, 2},
        {in, "Balance de situación", "TIPBALSIT", "", T::Opcion, 0, aTiposInforme},
        {in, "Pérdidas y ganancias", "TIPPYG", "", T::Opcion, 0, aTiposInforme},
        {cu, "", "CTARETENREC", "H.P. acree. por retenciones practicadas:", T::Cuenta, 10, {}, "4751"},
        {cu, "", "CTARETENEMI", "H.P. retenciones y pagos a cuenta", T::Cuenta, 10, {}, "4730"},
        {cu, "", "CTAPYG", "De pérdidas y ganancias:", T::Cuenta, 10, {}, "1290"},
        {cu, "", "CTACOBPAG", "De Bancos para cobros y pagos:", T::Cuenta, 10, {}, "5720"},
        {cu, "", "CTADIRECTO", "Para cobros y pagos directos en factura:", T::Cuenta, 10, {}, "5720"},
        {cu, "", "CTAINGEXTDEVEFE", "Ingresos extras por devolución de efectos:", T::Cuenta, 10, {}, "7620"},
        {cu, "", "CTAINTDTOEFE", "Intereses por descuento de efectos:", T::Cuenta, 10, {}, "6653"},
        {cu, "", "CTASERBCOSIM", "Servicios bancarios y similares:", T::Cuenta, 10, {}, "6260"},
        {cu, "", "CTADEUEFEDES", "Deudas por efectos descontados:", T::Cuenta, 10, {}, "5208"},
        {ca, "", "DIARIOEFECOMCOB", "Diario para operaciones con Efectos a cobrar:", T::Diario},
        {ca, "", "DIARIOEFECOMPAG", "Diario para operaciones con Efectos a pagar:", T::Diario},
        {ca, "", "TIPIVABCO", "Código IVA para facturas bancarias recibidas:", T::Digitos, 2},
        {ca, "", "CARTERACONDETALLE", "Individualizar por cliente/proveedor los apuntes automáticos de cartera", T::Logico},
        {re, "", "REGISTROCODIGO", "Código registro mercantil:", T::Digitos, 5},
        {re, "Solicitante", "REGISTROSOLICITANTE", "", T::Opcion, 0,
         {QStringLiteral("Ella misma"), QStringLiteral("Persona física representante")}},
        {re, "Datos registrales", "REGISTROTOMO", "Tomo:", T::Mayus, 6},
        {re, "Datos registrales", "REGISTROLIBRO", "Libro:", T::Mayus, 6},
        {re, "Datos registrales", "REGISTROSECCION", "Sección:", T::Mayus, 6},
        {re, "Datos registrales", "REGISTROFOLIO", "Folio:", T::Mayus, 6},
        {re, "Datos registrales", "REGISTROHOJA", "Hoja:", T::Mayus, 6},
        {re, "Datos registrales", "REGISTROTIPO", "Tipo:", T::Texto, 32},
        {re, "Datos registrales", "REGISTROOTROS", "Otros:", T::Mayus, 6},
        {nu, "Conexión FTP para subida de gestión documental y copia de seguridad", "FTPSERVER", "Servidor:", T::Texto, 100},
        {nu, "Conexión FTP para subida de gestión documental y copia de seguridad", "FTPUSER", "Usuario:", T::Texto, 100},
        {nu, "Conexión FTP para subida de gestión documental y copia de seguridad", "FTPPASSWORD", "Clave:", T::Clave, 100},
        {nu, "Conexión FTP para subida de gestión documental y copia de seguridad", "FTPFOLDER", "Carpeta:", T::Texto, 100},
        {nu, "Raíz WEB para realizar descarga anónima", "WEBROOT", "URL:", T::Texto, 200},
    };
    // Built only through Campos, which keeps one copy for the program's life.
    return a;
}

}  // namespace

// Strips the name, maps accented vowels and ñ to plain letters and appends ".db" to cDataDir,
// which must end in a separator. "General Sur, S.L." becomes "Empresa General Sur SL.db"; only
// trailing blanks are cut.
QString TDatosEmpresa::ValidDbName(const QString& cDataDir, const QString& cNombre)
{
    // Besides the characters a file name cannot carry on the old systems,
    // the path separators go too: a name never leaves the data folder.
    static const QString kFuera = QStringLiteral("ºª!·|@#$%&()=?¿'¡*][Ç{}<>,;.:/\\\"");
    static const QString kAcento = QStringLiteral("áéíóúñÁÉÍÓÚÑ"), kPlano = QStringLiteral("aeiounAEIOUN");
    QString c = cNombre;
    while (!c.isEmpty() && c.back().isSpace())
        c.chop(1);
    QString cLimpio;
    for (const QChar ch : c) {
        // The case-insensitive test drops lower-case ç along with Ç; control characters go too.
        if (kFuera.contains(ch, Qt::CaseInsensitive) || ch.category() == QChar::Other_Control)
            continue;
        const qsizetype n = kAcento.indexOf(ch);
        cLimpio += n >= 0 ? kPlano.at(n) : ch;
    }
    // The company list leaves out every file whose name begins with
    // "General" (the master and its copies) and the update template
    // "Defecto.db": a company so named would vanish from the list, or take
    // the place of one of them.
    const QString cUp = cLimpio.toUpper();
    // The test runs on the cleaned name, so "Defecto." is also caught once its dot is dropped.
    if (cUp.startsWith(QStringLiteral("GENERAL")) || cUp == QStringLiteral("DEFECTO"))
        cLimpio.prepend(QStringLiteral("Empresa "));
    return cDataDir + cLimpio + QStringLiteral(".db");
}

QString TDatosEmpresa::NombreLibre(const QString& cDataDir, const QString& cNombre)
{
    // Appends " (2)", " (3)" and so on to the name until no file of that path exists: with
    // "Norte.db" and "Norte (2).db" present, "Norte (3).db" is returned.
    QString cPath = ValidDbName(cDataDir, cNombre);
    for (int n = 2; QFileInfo::exists(cPath); ++n)
        cPath = ValidDbName(cDataDir, cNombre + QStringLiteral(" (") + QString::number(n) + QLatin1Char(')'));
    return cPath;
}

QString TDatosEmpresa::DestinoEdicion(const QString& cDataDir, const QString& cNombre, const QString& cActual)
{
    // A rename keeps the current file when the new name maps to the same one or to a file already
    // there, so it never lands on another company.
    const QString cNuevo = ValidDbName(cDataDir, cNombre);
    if (QFileInfo(cNuevo) == QFileInfo(cActual) || QFileInfo::exists(cNuevo))
        return cActual;
    return cNuevo;
}

// These strings match the page names the field table uses, so every field's page is among them.
QStringList TDatosEmpresa::Paginas()
{
    return {QStringLiteral("Básico"),   QStringLiteral("Fiscal"),  QStringLiteral("Representantes"),
            QStringLiteral("Facturas"), QStringLiteral("Informes"), QStringLiteral("Cuentas"),
            QStringLiteral("Cartera"),  QStringLiteral("Registro"), QStringLiteral("Nube")};
}

// A function-local static, built on the first call; the references and the pointers Campo hands
// out stay valid from then on.
const QList<TCampoEmpresa>& TDatosEmpresa::Campos()
{
    static const QList<TCampoEmpresa> a = construyeCampos();
    return a;
}

// Column names compare without case; the first match wins, and an unknown column gives nullptr.
const TCampoEmpresa* TDatosEmpresa::Campo(const QString& cColumna)
{
    for (const TCampoEmpresa& o : Campos())
        if (o.cColumna.compare(cColumna, Qt::CaseInsensitive) == 0)
            return &o;
    return nullptr;
}

void TDatosEmpresa::Carga(const TConfigRow& oRow)
{
    // nAnioRango goes back to 0 so that a later Graba leaves the stored date range alone unless
    // PresetsAlta sets a year.
    hValores.clear();
    nAnioRango = 0;
    for (const TCampoEmpresa& o : Campos()) {
        QVariant u = oRow.value(o.cColumna);
        // A date keeps only its first ten characters, the date part of a stored date and time; a
        // null date stays empty.
        if (o.nTipo == TTipoCampo::Fecha)
            u = u.isNull() ? QVariant() : QVariant(u.toString().left(10));
        // Any value the row lacks is kept as an empty string, never as an invalid variant.
        SetValor(o.cColumna, u.isValid() ? u : QVariant(QString()));
    }
}

void TDatosEmpresa::PresetsAlta(int nAnio)
{
    // Only the account fields carry a default; each is passed through FORMATCUENTA before it is
    // stored.
    for (const TCampoEmpresa& o : Campos())
        if (!o.cDefecto.isEmpty())
            SetValor(o.cColumna, FORMATCUENTA(o.cDefecto));
    // Bank services are exempt from VAT: the bank invoices of the
    // portfolio take the shipped "Operaciones exentas o no sujetas" input
    // type, so the portfolio has nothing to ask at its first opening.
    SetValor(QStringLiteral("TIPIVABCO"), kTipoIvaExento);
    // The year is both the active period and, through nAnioRango, the range Graba writes from the
    // first to the last day of that year.
    SetValor(QStringLiteral("PERIODO"), nAnio);
    nAnioRango = nAnio;
}

QString TDatosEmpresa::Valida(QString* pFoco) const
{
    // Records the column to focus when pFoco is given and returns the message; an empty result
    // means the values pass.
    auto falla = [&](const QString& cCol, const QString& cMsg) {
        if (pFoco)
            *pFoco = cCol;
        return cMsg;
    };
    // A name made only of characters a file cannot carry would leave the
    // company without a file name: it counts as blank.
    if (Texto("NOMBRE").trimmed().isEmpty()
        || QFileInfo(ValidDbName(QString(), Texto("NOMBRE"))).completeBaseName().trimmed().isEmpty())
        return falla(QStringLiteral("NOMBRE"), QStringLiteral("No puede dejar el nombre de la empresa en blanco"));
    // The bank account is checked only when at least one of its five edits has text.
    const QString cIban = Texto("BANCOIBAN").trimmed(), cBco = Texto("BANCOCOD").trimmed(),
                  cSuc = Texto("BANCOSUC").trimmed(), cDc = Texto("BANCODC").trimmed(),
                  cCta = Texto("BANCOCUENTA").trimmed();
    if (!(cIban + cBco + cSuc + cDc + cCta).isEmpty()) {
        QString cMsg;
        // A refusal puts the focus on the bank code, with a general message when the check gives
        // none.
        if (!CHKIBAN(cIban, cBco, cSuc, cDc, cCta, &cMsg, false))
            return falla(QStringLiteral("BANCOCOD"), cMsg.isEmpty() ? QStringLiteral("Cuenta bancaria incorrecta") : cMsg);
    }
    return {};
}

bool TDatosEmpresa::Graba(const QDate& dHoy) const
{
    // Without a service or a loaded configuration row nothing is written and the save fails.
    TConfigRow* oRow = OSRV ? OSRV->oRSConfig() : nullptr;
    if (!oRow || !oRow->HasRow())
        return false;
    const QStringList aCols = oRow->fields();
    // Only values whose column the row has are written, compared without case.
    auto tiene = [&](const QString& c) {
        return aCols.contains(c, Qt::CaseInsensitive);
    };
    const bool lOk = OSRV->EnTransaccion(kTitulo, true, [&](TMyDataSource&) {
        for (auto it = hValores.cbegin(); it != hValores.cend(); ++it) {
            if (!tiene(it.key()))
                continue;
            QVariant u = it.value();
            const TCampoEmpresa* o = Campo(it.key());
            // An empty date is stored as null instead of an empty string.
            if (o && o->nTipo == TTipoCampo::Fecha && u.toString().isEmpty())
                u = QVariant();
            oRow->setValue(it.key(), u);
        }
        // Set only after PresetsAlta: a company loaded with Carga keeps its stored range.
        if (nAnioRango > 0) {
            oRow->setValue(QStringLiteral("FecRangoIni"), QDate(nAnioRango, 1, 1).toString(Qt::ISODate));
            oRow->setValue(QStringLiteral("FecRangoFin"), QDate(nAnioRango, 12, 31).toString(Qt::ISODate));
        }
        // The date the company was registered, set on the first accept.
        if (tiene(QStringLiteral("FECHAREG")) && oRow->text(QStringLiteral("FECHAREG")).isEmpty())
            oRow->setValue(QStringLiteral("FECHAREG"), dHoy.toString(Qt::ISODate));
    });
    // A rolled-back save leaves the cached row ahead of the file.
    if (!lOk)
        oRow->Load();
    return lOk;
}

int TDatosEmpresa::AnioPeriodo(const QString& cPeriodo)
{
    // Surrounding blanks are ignored; the period counts only with four digits and a value from
    // 1900 up, else 0: "1900" gives 1900, "0999" and "24" give 0.
    const QString c = cPeriodo.trimmed();
    bool lOk = false;
    const int n = c.toInt(&lOk);
    return lOk && c.size() == 4 && n >= 1900 ? n : 0;
}
