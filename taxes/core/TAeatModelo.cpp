/*
 * Turns a stored return model into a calculated, fixed-width file text. The constructor loads the
 * fields and header. LoadData fixes the period, its dates, the period's VAT or withholding summary
 * and the previous period's history. Calculate runs the pre-calculation event, then every field
 * script level by level from 0 to 4, then the post-calculation event; TextoFichero and Export then
 * lay the values out page by page. Scripts reach the model as the public Modelo, an object of the
 * TAEATMODELO host class that holds the shared m_pVivo pointer; the destructor sets that pointer
 * to null, so a kept object raises an error instead of touching a destroyed model.
 */
#include "taxes/core/TAeatModelo.h"

#include "platform/script/ScriptClass.h"
#include "platform/script/ScriptRuntime.h"
#include "platform/sql/MemDataset.h"
#include "platform/ui/VlmMsg.h"
#include "services/Importes.h"
#include "services/Periodos.h"
#include "services/TContaServicios.h"
#include "taxes/core/TAeatRecord.h"

#include <algorithm>
#include <cmath>

using namespace vscript;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// A number as the script language reads a text: Val().
double valDe(const Value& v)
{
    // As with Val(), a text counts only up to the first character that is not a digit or dot, with
    // a sign allowed first: " 12.5 kg" gives 12.5 and "abc" gives 0. A prefix Qt cannot read, such
    // as "1.2.3", also gives 0, as do values that are neither number nor text.
    const Value& d = v.deref();
    if (d.isNumber())
        return d.toNumber();
    if (d.isString()) {
        const QString c = d.toString().trimmed();
        int n = 0;
        while (n < c.size() && (c.at(n).isDigit() || c.at(n) == QLatin1Char('.') || (n == 0 && (c.at(0) == QLatin1Char('-') || c.at(0) == QLatin1Char('+')))))
            ++n;
        return c.left(n).toDouble();
    }
    return 0.0;
}

// The box value a field keeps: a text for type 1, a number for the others.
Value valorDeTipo(int nTipo, const Value& v)
{
    // Types 0 and 1 keep the value as the script gave it; any other type stores a number, reading
    // a text through valDe.
    const Value& d = v.deref();
    if (nTipo <= 1)
        return d;
    return d.isNumber() ? d : Value(valDe(d));
}

QString textoValor(const Value& v)
{
    const Value& d = v.deref();
    if (d.isString())
        return d.toString();
    // Numbers show at least two decimals, more when the value carries more.
    if (d.isNumber())
        return Importes::Texto(d.toNumber(), d.decimals() > 2 ? d.decimals() : 2);
    if (d.isLogical())
        return d.toBool() ? QStringLiteral(".T.") : QStringLiteral(".F.");
    if (d.isDate())
        return d.isEmptyDate() ? QString() : d.toDate().toString(QStringLiteral("dd-MM-yyyy"));
    return d.isNil() ? QStringLiteral("NIL") : QString();
}

// The first blank-separated word of the first line, without its comment.
QString primeraPalabra(const QString& cValores)
{
    // Example: "B Segundo // nota" followed by a second line gives "B": the first line is kept,
    // its carriage return and comment dropped, blanks trimmed, then the text before the first
    // blank, cut to 255 characters.
    QString c = cValores.section(QLatin1Char('\n'), 0, 0);
    c.remove(QLatin1Char('\r'));
    const int nComentario = c.indexOf(QStringLiteral("//"));
    if (nComentario >= 0)
        c = c.left(nComentario);
    return c.trimmed().section(QLatin1Char(' '), 0, 0).left(255);
}

// Month names for the MES method, indexed by month minus one.
const char* const kMeses[] = {"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio",
                              "Julio", "Agosto", "Septiembre", "Octubre", "Noviembre", "Diciembre"};


} // namespace

// "A" goes back to the previous year's "A"; "1T" goes to the previous year's "4T", and "2T" to
// "4T" to the quarter before in the same year. A month "01" to "12" returns true but gets no
// previous period, so nEjeAnt stays 0 and cPerAnt empty; any other text returns false with the
// same empty result.
bool AeatPeriodoAnterior(int nEjercicio, const QString& cPeriodo, int& nEjeAnt, QString& cPerAnt)
{
    const QString c = cPeriodo.trimmed().toUpper();
    nEjeAnt = 0;
    cPerAnt.clear();
    if (c == QLatin1String("A")) {
        nEjeAnt = nEjercicio - 1;
        cPerAnt = c;
        return true;
    }
    if (c.size() == 2 && c.at(1) == QLatin1Char('T') && c.at(0) >= QLatin1Char('1') && c.at(0) <= QLatin1Char('4')) {
        const int nTri = c.at(0).digitValue();
        nEjeAnt = nTri == 1 ? nEjercicio - 1 : nEjercicio;
        cPerAnt = QString::number(nTri == 1 ? 4 : nTri - 1) + QLatin1Char('T');
        return true;
    }
    bool lOk = false;
    const int nMes = c.toInt(&lOk);
    return c.size() == 2 && lOk && nMes >= 1 && nMes <= 12;
}

// The version is rounded to two decimals before the lookup; m_pVivo points at this object for
// every script object AsValue makes.
TAeatModelo::TAeatModelo(int nMod, double nVer)
    : nModelo(nMod), nVersion(Importes::Redondea(nVer, 2)), m_pVivo(std::make_shared<TAeatModelo*>(this))
{
    RegistraAeatScripts();
    vsql::MemDataset oDs;
    TContaServicios::TModeloAeatCab oCab;
    // Without the services object, or when the model is not stored, the model has no fields and
    // keeps its default header.
    if (OSRV && OSRV->DatasetModeloAeat(oDs, nModelo, nVersion, &oCab)) {
        // Columns are found by name once, so the dataset's column order does not matter.
        const auto col = [&](const char* c) { return oDs.fieldIndex(QString::fromLatin1(c)); };
        const int cPag = col("Pagina"), cOrd = col("Orden"), cNom = col("Nombre"), cCas = col("Casilla"), cTip = col("Tipo"),
                  cVis = col("Visible"), cEdi = col("Editable"), cObl = col("Obligatorio"), cOff = col("ImpOffset"),
                  cLon = col("ImpLong"), cFij = col("ValorFijo"), cPos = col("ValoresPosibles"), cCal = col("Calculo"),
                  cCor = col("CalcOrden");
        for (int r = 0; r < oDs.recordCount(); ++r) {
            TCampo c;
            c.nPagina = oDs.recordValue(r, cPag).toInt();
            c.nOrden = oDs.recordValue(r, cOrd).toInt();
            c.cNombre = oDs.recordValue(r, cNom).toString();
            c.nCasilla = oDs.recordValue(r, cCas).toString().trimmed().toInt();
            c.nTipo = oDs.recordValue(r, cTip).toInt();
            c.lVisible = oDs.recordValue(r, cVis).toInt() != 0;
            c.lEditable = oDs.recordValue(r, cEdi).toInt() != 0;
            c.lObligatorio = oDs.recordValue(r, cObl).toInt() != 0;
            c.nImpOffset = oDs.recordValue(r, cOff).toInt();
            c.nImpLong = oDs.recordValue(r, cLon).toInt();
            c.cValorFijo = oDs.recordValue(r, cFij).toString();
            c.cValoresPosibles = oDs.recordValue(r, cPos).toString();
            c.cCalculo = oDs.recordValue(r, cCal).toString();
            c.nCalcOrden = oDs.recordValue(r, cCor).toInt();
            // Each value starts as its type's default until Calculate runs.
            c.uValor = Defecto(c.nTipo);
            aCampos.append(c);
        }
        cNombre = oCab.cNombre;
        nOrigenDatos = oCab.nOrigenDatos;
        cPreCalc = oCab.cPreCalc;
        cPostCalc = oCab.cPostCalc;
        lExportable = oCab.lExportable;
    }
    oScript.SetDefaults();
}

TAeatModelo::~TAeatModelo()
{
    *m_pVivo = nullptr;
    End();
}

void TAeatModelo::End()
{
    oRsData.reset();
    oRsAnt.reset();
    oScript.End();
}

bool TAeatModelo::LoadData(int nEje, const QString& cPer)
{
    nEjercicio = nEje;
    cPeriodo = cPer.trimmed().toUpper();
    AeatPeriodoAnterior(nEjercicio, cPeriodo, nEjeAnt, cPerAnt);
    const TRangoFechas r = RangoPeriodo(nEjercicio, cPeriodo);
    dFecIni = r.dDesde;
    dFecFin = r.dHasta;
    oRsData.reset();
    // Origin 2 reads the withholding summary and any other origin the VAT summary; an invalid date
    // range leaves no data.
    if (OSRV && r.isValid())
        oRsData = nOrigenDatos == 2 ? OSRV->ResumenRetenAeat(dFecIni, dFecFin) : OSRV->ResumenIvaAeat(dFecIni, dFecFin);
    // Monthly periods have no previous period, so CasillaAnt gives defaults for them.
    oRsAnt = OSRV && !cPerAnt.isEmpty() ? OSRV->DatasetModelosHistorico(nModelo, nEjeAnt, cPerAnt) : nullptr;
    // True only when the summary exists and has at least one row; the model can still be
    // calculated when this is false.
    return oRsData && oRsData->recordCount() > 0;
}

// A script stop thrown during the run is reported as "Proceso abortado"; the result follows the
// engine's error state, and cError carries its text.
bool TAeatModelo::corre(const QString& cFuncion, QString& cError)
{
    try {
        oScript.Run(cFuncion);
    } catch (const TScriptStop&) {
        oScript.cError = QStringLiteral("Proceso abortado");
    }
    cError = oScript.cError;
    return !oScript.IsError();
}

bool TAeatModelo::Calculate(bool lRecalc)
{
    // Each event text is wrapped in a named function so it can be compiled and run by name; RETURN
    // nil closes a body that lacks one.
    const QString cPre = QStringLiteral("FUNCTION ScriptIni()") + kCrLf + cPreCalc + kCrLf + QStringLiteral("RETURN nil");
    const QString cPost = QStringLiteral("FUNCTION ScriptEnd()") + kCrLf + cPostCalc + kCrLf + QStringLiteral("RETURN nil");
    const QString cAlertaPre = QStringLiteral("Error de ejecución en evento de pre-cálculo ") + kCrLf + kCrLf + QStringLiteral("Error: ");
    const QString cAlertaPost = QStringLiteral("Error de ejecución en evento de post-cálculo ") + kCrLf + kCrLf + QStringLiteral("Error: ");
    oScript.Reset();
    bool lOk = true;
    QString cError;
    // A failing pre-calculation stops everything: no level is calculated and the post event is not
    // run.
    if (!cPreCalc.trimmed().isEmpty()) {
        if (!oScript.Compile(cPre) || !corre(QStringLiteral("ScriptIni"), cError)) {
            VLMMSGALERT(cAlertaPre + oScript.cError);
            lOk = false;
        }
    }
    const bool lPost = !cPostCalc.trimmed().isEmpty();
    // The post event is compiled before the levels, so its syntax error shows before any field
    // changes; it runs only after all five levels succeed.
    if (lPost && !oScript.Compile(cPost)) {
        VLMMSGALERT(cAlertaPost + oScript.cError);
        lOk = false;
    }
    // Levels 0 to 4 run in turn and stop at the first failure; a field whose calculation order
    // lies outside 0 to 4 is never calculated.
    for (int nLevel = 0; lOk && nLevel <= 4; ++nLevel)
        lOk = CalcLevel(nLevel, lRecalc);
    if (lOk && lPost && !corre(QStringLiteral("ScriptEnd"), cError)) {
        VLMMSGALERT(cAlertaPost + cError);
        lOk = false;
    }
    return lOk;
}

bool TAeatModelo::calculaCampo(TCampo& c)
{
    // A body that ends without RETURN falls through to the final RETURN, whose text "Sin <RETURN>
    // en cálculo de ordinal n" a type-1 box keeps as its value, while a number box reads it as 0.
    const QString cTexto = QStringLiteral("FUNCTION ScriptCampo()") + kCrLf + c.cCalculo + kCrLf
                           + QStringLiteral("RETURN 'Sin <RETURN> en cálculo de ordinal ") + QString::number(c.nOrden) + QLatin1Char('\'');
    bool lBien = oScript.Compile(cTexto);
    Value v;
    if (lBien) {
        try {
            v = oScript.Run(QStringLiteral("ScriptCampo"));
        } catch (const TScriptStop&) {
            oScript.cError = QStringLiteral("Proceso abortado");
        }
        lBien = !oScript.IsError();
    }
    // On failure the field keeps its previous value.
    if (lBien)
        c.uValor = valorDeTipo(c.nTipo, v);
    return lBien;
}

bool TAeatModelo::EsCondicionPagina(const TCampo& c)
{
    // A type-0 field on pages 1 to 9 is that page's condition; a type-0 field on page 0 is not.
    return c.nPagina >= 1 && c.nTipo == 0;
}

void TAeatModelo::CalculaCondiciones()
{
    // Nothing runs, and Modelo is not published, unless at least one condition has a script.
    bool lHay = false;
    for (const TCampo& c : aCampos)
        lHay = lHay || (EsCondicionPagina(c) && !c.cCalculo.trimmed().isEmpty());
    if (!lHay)
        return;
    Runtime& rt = Runtime::instance();
    rt.createPublic(QStringLiteral("Modelo"), AsValue());
    // A condition that fails keeps what it said at the last calculation,
    // whose alert the user has already seen.
    for (TCampo& c : aCampos)
        if (EsCondicionPagina(c) && !c.cCalculo.trimmed().isEmpty())
            calculaCampo(c);
    rt.releasePublic(QStringLiteral("Modelo"));
}

bool TAeatModelo::PaginaConContenido(int nPage) const
{
    // Every condition of the page must hold: true, a non-zero number or a non-blank text. Nil,
    // dates and other values fail, and a page with no conditions always has content.
    for (const TCampo& c : aCampos) {
        if (c.nPagina != nPage || !EsCondicionPagina(c))
            continue;
        const Value& v = c.uValor.deref();
        const bool lSi = v.isLogical() ? v.toBool()
                         : v.isNumber() ? v.toNumber() != 0
                         : v.isString() ? !v.toString().trimmed().isEmpty()
                                        : false;
        if (!lSi)
            return false;
    }
    return true;
}

// Decimal places a numeric type keeps in the file; type 2 and any other type keep none.
int TAeatModelo::Decimales(int nTipo)
{
    switch (nTipo) {
    case 3: case 4: case 5: return 2;
    case 6: return 6;
    case 7: return 5;
    default: return 0;
    }
}

bool TAeatModelo::CalcLevel(int nLevel, bool lRecalc)
{
    Runtime& rt = Runtime::instance();
    // Modelo lives for this level only; a script that keeps it finds it ended.
    rt.createPublic(QStringLiteral("Modelo"), AsValue());
    bool lOk = true;
    for (TCampo& c : aCampos) {
        // With lRecalc, editable fields keep what the user typed and are neither reset nor
        // calculated.
        if (lRecalc && c.lEditable)
            continue;
        // At level 0 every other field is set: a fixed value wins, then a calculation of order 0,
        // then the first word of its choices, then its type's default. A field whose calculation
        // has a later order is reset here and calculated at its own level, which also overwrites a
        // fixed value.
        if (nLevel == 0 && !c.cValorFijo.isEmpty()) {
            // Type 1 keeps the text; every other type, type 0 included, reads it as a number.
            c.uValor = c.nTipo == 1 ? Value(c.cValorFijo) : Value(valDe(Value(c.cValorFijo)));
        } else if (c.nCalcOrden == nLevel && !c.cCalculo.trimmed().isEmpty()) {
            // The first failing script is shown with its page, ordinal and code and ends the
            // level; fields after it are not touched.
            if (!calculaCampo(c)) {
                VLMMSGALERT(QStringLiteral("Error de ejecución en página ") + QString::number(c.nPagina) + QStringLiteral(", ordinal ")
                            + QString::number(c.nOrden) + QStringLiteral(" :") + kCrLf + kCrLf + c.cCalculo + kCrLf + kCrLf
                            + QStringLiteral("Error: ") + oScript.cError);
                lOk = false;
                break;
            }
        } else if (nLevel == 0 && !c.cValoresPosibles.trimmed().isEmpty()) {
            const QString cPrimera = primeraPalabra(c.cValoresPosibles);
            c.uValor = c.nTipo == 1 ? Value(cPrimera) : Value(valDe(Value(cPrimera)));
        } else if (nLevel == 0) {
            c.uValor = Defecto(c.nTipo);
        }
    }
    // Modelo is released even when a field failed.
    rt.releasePublic(QStringLiteral("Modelo"));
    return lOk;
}

// Each problem goes on its own CRLF-ended line; an empty result means none was found.
QString TAeatModelo::Check() const
{
    QString cMsg;
    for (const TCampo& c : aCampos) {
        if (!c.lObligatorio)
            continue;
        const Value& v = c.uValor;
        const bool lVacio = v.isNil() || (v.isString() && v.toString().trimmed().isEmpty()) || (v.isNumber() && v.toNumber() == 0);
        if (!lVacio)
            continue;
        const QString cValor = v.isString() ? v.toString().trimmed() : v.isNumber() ? QString::number(v.toNumber()) : QString();
        bool lPosible = false;
        for (const QString& cLinea : c.cValoresPosibles.split(QLatin1Char('\n'))) {
            QString l = cLinea;
            l.remove(QLatin1Char('\r'));
            // An empty required field still passes when a line of its choices starts with its
            // value text. A blank or nil value gives "", which matches any line, so it fails only
            // when there are no choices; a zero needs a line starting with "0".
            if (!c.cValoresPosibles.isEmpty() && l.startsWith(cValor)) {
                lPosible = true;
                break;
            }
        }
        if (!lPosible)
            cMsg += QStringLiteral("Campo obligatorio sin valor: Nombre: '") + c.cNombre + QStringLiteral("' ( Página: ")
                    + QString::number(c.nPagina) + QStringLiteral(", Orden: ") + QString::number(c.nOrden) + QLatin1Char(')') + kCrLf;
    }
    // Boxes above 0 must be unique; each repeat after the first is listed with page, order and
    // box.
    QList<int> aVistas;
    for (const TCampo& c : aCampos) {
        if (c.nCasilla <= 0)
            continue;
        if (aVistas.contains(c.nCasilla))
            cMsg += QStringLiteral("Campo con casilla duplicada: ") + c.cNombre + QStringLiteral(" (") + QString::number(c.nPagina)
                    + QStringLiteral(", ") + QString::number(c.nOrden) + QLatin1Char(',') + QString::number(c.nCasilla) + QLatin1Char(')')
                    + kCrLf;
        else
            aVistas << c.nCasilla;
    }
    return cMsg;
}

bool TAeatModelo::TextoCampo(const TCampo& c, QString& cTexto, QString* pError)
{
    // n is the field's length in the file. On overflow cTexto stays as it was, and the message
    // goes to *pError when one is given.
    const int n = c.nImpLong;
    const Value& v = c.uValor.deref();
    auto grande = [&]() {
        if (pError)
            *pError = QStringLiteral("El valor de la casilla ") + QString::number(c.nCasilla) + QStringLiteral(" (") + c.cNombre
                      + QStringLiteral(") no cabe en ") + QString::number(n) + QStringLiteral(" posiciones: ") + textoValor(v);
        return false;
    };
    switch (c.nTipo) {
    case 1: {
        // The text has "·" turned back into blanks and is padded or cut to n, so a text never
        // overflows.
        QString t = v.isString() ? v.toString() : textoValor(v);
        t.replace(QChar(u'·'), QLatin1Char(' '));
        cTexto = t.leftJustified(n, QLatin1Char(' '), true);
        return true;
    }
    case 2: {
        // Rounded to a whole number and zero-padded to n; a negative number puts "-" in the first
        // place, so -42 in 5 gives "-0042". It is refused when it needs more than n places, or
        // when it is negative and its digits fill all n: -12345 in 5 is refused.
        const qint64 nEntero = qint64(Importes::Redondea(valDe(v), 0));
        QString t = QString::number(std::llabs(nEntero)).rightJustified(n, QLatin1Char('0'));
        if (nEntero < 0)
            t = QLatin1Char('-') + t.mid(1);
        if (t.size() > n || (nEntero < 0 && QString::number(std::llabs(nEntero)).size() >= n))
            return grande();
        cTexto = t;
        return true;
    }
    case 3: case 4: case 5: case 6: case 7: {
        // Whole units of the last decimal, so no binary fraction reaches the file.
        const int nDec = Decimales(c.nTipo);
        // Example: type 3, 12.34 in 6 places is 1234 units, "001234", and -12.34 gives "N01234"; a
        // negative value needs the first place free for the N.
        const double nValor = valDe(v);
        const double nUnidades = std::fabs(Importes::Redondea(nValor, nDec)) * std::pow(10.0, nDec);
        const qint64 nEnteros = qint64(std::llround(nUnidades));
        QString t = QString::number(nEnteros).rightJustified(n, QLatin1Char('0'));
        if (t.size() > n || (nValor < 0 && nEnteros > 0 && QString::number(nEnteros).size() >= n))
            return grande();
        // Only a value still negative after rounding gets the N, so -0.001 at two decimals writes
        // zeros.
        if (Importes::Redondea(nValor, nDec) < 0)
            t[0] = QLatin1Char('N');
        cTexto = t;
        return true;
    }
    // Type 0 and unknown types write nothing and never fail.
    default:
        cTexto.clear();
        return true;
    }
}

QString TAeatModelo::ExportPage(int nPage, int& nInsert)
{
    // The page's starting length comes from its last field in list order, and it grows when a
    // field reaches further.
    int nUltimo = -1;
    for (int i = 0; i < aCampos.size(); ++i)
        if (aCampos.at(i).nPagina == nPage)
            nUltimo = i;
    // A page the design leaves out when it has nothing to say (its
    // condition is not met) is no part of the file.
    if (nUltimo < 0 || !PaginaConContenido(nPage))
        return QString();
    const TCampo& u = aCampos.at(nUltimo);
    QString cPagina(std::max(u.nImpOffset + u.nImpLong - 1, 0), QLatin1Char(' '));
    for (const TCampo& c : aCampos) {
        if (c.nPagina != nPage)
            continue;
        if (c.nImpLong > 0 && c.nTipo > 0) {
            QString t;
            // A value that does not fit is written as asterisks of the field's length;
            // TextoFichero refuses such values first, so asterisks appear only in ExportToArray's
            // own result.
            if (!TextoCampo(c, t))
                t = QString(c.nImpLong, QLatin1Char('*'));
            // A field with an offset below 1 is formatted but not placed.
            if (c.nImpOffset >= 1) {
                if (cPagina.size() < c.nImpOffset - 1 + c.nImpLong)
                    cPagina = cPagina.leftJustified(c.nImpOffset - 1 + c.nImpLong, QLatin1Char(' '));
                cPagina.replace(c.nImpOffset - 1, c.nImpLong, t);
            }
        } else if (!EsCondicionPagina(c)) {
            // Any field that is neither written nor a page condition, the page-0 marker among
            // them, sets the insertion point to its offset. The last such field wins, and
            // nInsertZone keeps it for TextoFichero.
            nInsert = c.nImpOffset;
            nInsertZone = c.nImpOffset;
        }
    }
    return cPagina;
}

QStringList TAeatModelo::ExportToArray()
{
    // The conditions read the boxes as they stand now: a box the user has
    // just changed in the editor decides its page.
    CalculaCondiciones();
    // Always ten texts, pages 0 to 9, with an empty one for each page left out.
    QStringList a;
    int nInsert = 0;
    for (int p = 0; p <= 9; ++p)
        a << ExportPage(p, nInsert);
    return a;
}

bool TAeatModelo::TextoFichero(QString& cTexto, QString* pError)
{
    // Every writable field is formatted first, so the first value that does not fit stops the file
    // with its message before any page is built.
    for (const TCampo& c : aCampos) {
        QString t;
        if (c.nImpLong > 0 && c.nTipo > 0 && !TextoCampo(c, t, pError))
            return false;
    }
    // Reset so that a marker from an earlier export cannot place the pages.
    nInsertZone = 0;
    const QStringList a = ExportToArray();
    cTexto = a.at(0);
    // Pages 1 to 9 are joined and placed before the marker's 1-based offset in page 0. With the
    // marker at 101, the text is page 0's first 100 characters, then pages 1 to 9, then the rest
    // of page 0. Without a marker only page 0 is returned.
    if (nInsertZone > 0) {
        QString cResto;
        for (int p = 1; p <= 9; ++p)
            cResto += a.at(p);
        cTexto = cTexto.left(nInsertZone - 1) + cResto + cTexto.mid(nInsertZone - 1);
    }
    return true;
}

bool TAeatModelo::Export(const QString& cFile, bool lAsk)
{
    // With lAsk, an export the history already holds for this model, year and period must be
    // confirmed; declining returns false.
    if (lAsk && OSRV && OSRV->HayDatosEnModelo(QString::number(nModelo), nEjercicio, cPeriodo)
        && !VLMMSGYESNO(QStringLiteral("Ya se ha realizado la exportación de este modelo. ¿Desea continuar?")))
        return false;
    QString cTexto, cError;
    if (!TextoFichero(cTexto, &cError)) {
        VLMMSGALERT(cError);
        return false;
    }
    // A write failure returns false with no message here.
    if (!AeatGrabaFichero(cFile, cTexto, &cError))
        return false;
    // Without lAsk only the file is written; with it, the fields and their values are also saved
    // in the history.
    if (!lAsk)
        return true;
    const std::unique_ptr<vsql::MemDataset> oDs = DatasetCampos();
    return OSRV && OSRV->GuardaDatosModelo(*oDs, nModelo, nEjercicio, cPeriodo);
}

std::unique_ptr<vsql::MemDataset> TAeatModelo::DatasetCampos() const
{
    return DatasetDe(aCampos);
}

std::unique_ptr<vsql::MemDataset> TAeatModelo::DatasetDe(const QList<TCampo>& aCampos)
{
    // VALOR holds each value as textoValor shows it, and CASILLA holds the box number as text.
    auto oDs = std::make_unique<vsql::MemDataset>(QList<vsql::MemField>{
        {"PAGINA", 'N', 2, 0}, {"ORDEN", 'N', 4, 0}, {"NOMBRE", 'C', 250, 0}, {"CASILLA", 'C', 10, 0}, {"TIPO", 'N', 2, 0},
        {"VISIBLE", 'N', 1, 0}, {"EDITABLE", 'N', 1, 0}, {"OBLIGATORIO", 'N', 1, 0}, {"IMPOFFSET", 'N', 6, 0},
        {"IMPLONG", 'N', 6, 0}, {"VALORFIJO", 'C', 250, 0}, {"VALORESPOSIBLES", 'M', 10, 0}, {"CALCULO", 'M', 10, 0},
        {"CALCORDEN", 'N', 2, 0}, {"VALOR", 'C', 250, 0}});
    for (const TCampo& c : aCampos)
        oDs->appendRow({c.nPagina, c.nOrden, c.cNombre, QString::number(c.nCasilla), c.nTipo, int(c.lVisible), int(c.lEditable),
                        int(c.lObligatorio), c.nImpOffset, c.nImpLong, c.cValorFijo, c.cValoresPosibles, c.cCalculo, c.nCalcOrden,
                        textoValor(c.uValor)});
    return oDs;
}

QString TAeatModelo::Titulo() const
{
    // The year is zero-padded to four digits.
    return QStringLiteral("Modelo ") + QString::number(nModelo) + QStringLiteral(" - ") + cNombre + QStringLiteral(" - Ejercicio: ")
           + QString::number(nEjercicio).rightJustified(4, QLatin1Char('0')) + QStringLiteral(" - Periodo: ") + cPeriodo;
}

int TAeatModelo::campoDeCasilla(int nCasilla) const
{
    // The first field with the box wins; box 0 matches the first field whose box is 0.
    for (int i = 0; i < aCampos.size(); ++i)
        if (aCampos.at(i).nCasilla == nCasilla)
            return i;
    return -1;
}

Value TAeatModelo::Casilla(int nCasilla) const
{
    const int i = campoDeCasilla(nCasilla);
    // An unknown box reads as the number 0, whatever its expected type.
    return i < 0 ? Value(0) : aCampos.at(i).uValor;
}

int TAeatModelo::CasillaTipo(int nCasilla) const
{
    const int i = campoDeCasilla(nCasilla);
    return i < 0 ? 0 : aCampos.at(i).nTipo;
}

Value TAeatModelo::Defecto(int nTipo)
{
    // Type 1 starts as an empty text; every other type, type 0 included, starts as 0.
    return nTipo == 1 ? Value(QString()) : Value(0);
}

Value TAeatModelo::CasillaAnt(int nCasilla) const
{
    // The type comes from the current model: the previous value stays a text only for a type-1
    // box, and others become a number with two decimals. A box missing from the history, a box up
    // to 0, or no history at all gives the type's default.
    const int nTipo = CasillaTipo(nCasilla);
    if (oRsAnt) {
        const int nCol = oRsAnt->fieldIndex(QStringLiteral("CASILLA")), nVal = oRsAnt->fieldIndex(QStringLiteral("VALOR"));
        for (int r = 0; r < oRsAnt->recordCount(); ++r)
            if (oRsAnt->recordValue(r, nCol).toString().trimmed().toInt() == nCasilla && nCasilla > 0) {
                const QString c = oRsAnt->recordValue(r, nVal).toString();
                return nTipo == 1 ? Value(c) : Value::number(c.trimmed().toDouble(), 2);
            }
    }
    return Defecto(nTipo);
}

QPair<double, double> TAeatModelo::GetFactData(const QString& cTipo, double nPorcen, int nClave, bool lRecargo,
                                               const Value& uDeduc, const Value& uAutoRep) const
{
    // Bases and taxes are summed in whole cents, so binary fractions do not build up over many
    // rows.
    qint64 nBase = 0, nCuota = 0;
    if (!oRsData)
        return {0.0, 0.0};
    const vsql::MemDataset& d = *oRsData;
    const int cTip = d.fieldIndex(QStringLiteral("TIPO")), cCla = d.fieldIndex(QStringLiteral("CLAVE")),
              cPor = d.fieldIndex(QStringLiteral("PORCEN")), cBas = d.fieldIndex(QStringLiteral("BASE")),
              cCuo = d.fieldIndex(QStringLiteral("CUOTA")), cRec = d.fieldIndex(QStringLiteral("RECARGO")),
              cDed = d.fieldIndex(QStringLiteral("DEDUC")), cAut = d.fieldIndex(QStringLiteral("AUTOREP"));
    // Rates are compared in cents too, so 21 matches rows of 21.00.
    const qint64 nPor = Importes::Centimos(nPorcen);
    // Received VAT ("S") asked for at rate 0 takes every rate; issued VAT at rate 0 takes only
    // rows of rate 0.
    const bool lTodos = cTipo == QLatin1String("S") && nPor == 0;
    for (int r = 0; r < d.recordCount(); ++r) {
        if (d.recordValue(r, cTip).toString() != cTipo || d.recordValue(r, cRec).toBool() != lRecargo)
            continue;
        if (!lTodos && Importes::Centimos(d.recordValue(r, cPor).toDouble()) != nPor)
            continue;
        // A negative key takes every key.
        if (nClave >= 0 && d.recordValue(r, cCla).toInt() != nClave)
            continue;
        // Deductible and self-charged filter only when the caller passes a logical; nil or any
        // other value leaves them open.
        if (uDeduc.deref().isLogical() && d.recordValue(r, cDed).toBool() != uDeduc.deref().toBool())
            continue;
        if (uAutoRep.deref().isLogical() && d.recordValue(r, cAut).toBool() != uAutoRep.deref().toBool())
            continue;
        nBase += Importes::Centimos(d.recordValue(r, cBas).toDouble());
        nCuota += Importes::Centimos(d.recordValue(r, cCuo).toDouble());
    }
    return {Importes::DeCentimos(nBase), Importes::DeCentimos(nCuota)};
}

QList<double> TAeatModelo::GetRetenData(int nTipo, const QString& cClave, const QString& cSubClave) const
{
    qint64 nNum = 0, nBase = 0, nCuota = 0;
    if (oRsData) {
        const vsql::MemDataset& d = *oRsData;
        const int cTip = d.fieldIndex(QStringLiteral("TIPO")), cCla = d.fieldIndex(QStringLiteral("CLAVE")),
                  cSub = d.fieldIndex(QStringLiteral("SUBCLAVE")), cBas = d.fieldIndex(QStringLiteral("BASE")),
                  cCuo = d.fieldIndex(QStringLiteral("CUOTA"));
        for (int r = 0; r < d.recordCount(); ++r) {
            // Key and subkey match by prefix, so an empty key takes every key and an empty subkey
            // is not checked.
            if (d.recordValue(r, cTip).toInt() != nTipo || !d.recordValue(r, cCla).toString().startsWith(cClave))
                continue;
            if (!cSubClave.isEmpty() && !d.recordValue(r, cSub).toString().startsWith(cSubClave))
                continue;
            ++nNum;
            nBase += Importes::Centimos(d.recordValue(r, cBas).toDouble());
            nCuota += Importes::Centimos(d.recordValue(r, cCuo).toDouble());
        }
    }
    // Count, base and tax, in that order.
    return {double(nNum), Importes::DeCentimos(nBase), Importes::DeCentimos(nCuota)};
}

QList<QPair<QString, QString>> TAeatModelo::LineasImpresion() const
{
    QList<QPair<QString, QString>> a;
    const QLocale es(QLocale::Spanish, QLocale::Spain);
    for (const TCampo& c : aCampos) {
        if (!c.lVisible)
            continue;
        const Value& v = c.uValor.deref();
        QString t;
        if (v.isNumber()) {
            // Whole numbers for type 2, at least two decimals for the rest.
            t = Importes::Formato(v.toNumber(), c.nTipo == 2 ? 0 : std::max(2, Decimales(c.nTipo)));
        } else if (v.isDate()) {
            t = v.isEmptyDate() ? QString() : v.toDate().toString(QStringLiteral("dd-MM-yyyy"));
        } else {
            t = v.toString();
            // A text shows as the first choice line starting with it, trimmed: value "1" with a
            // line "1 Sí" shows "1 Sí", and an empty value shows the first line.
            if (!c.cValoresPosibles.isEmpty()) {
                for (const QString& l : c.cValoresPosibles.split(QLatin1Char('\n')))
                    if (l.startsWith(t)) {
                        t = QString(l).remove(QLatin1Char('\r')).trimmed();
                        break;
                    }
            }
            // Only texts are cut, to 25 characters followed by " ...".
            if (t.size() > 25)
                t = t.left(25) + QStringLiteral(" ...");
        }
        a.append({c.cNombre, t});
    }
    return a;
}

// ---------------------------------------------------------------- Modelo for scripts

namespace {

using TVivo = std::shared_ptr<TAeatModelo*>;
using TModObj = HostObjectOf<TVivo>;

// The model of a script's call; a script that kept Modelo past its
// calculation gets an error instead of a dangling object.
TAeatModelo& mod(Runtime&, HostObject& o)
{
    // The host object holds the shared pointer, which a destroyed model has left null.
    TAeatModelo* p = *static_cast<TModObj&>(o).value;
    if (!p)
        throw ScriptError(ErrorObject::make(0, QStringLiteral("Tabulon"), 0, QStringLiteral("El modelo ya no existe")));
    return *p;
}

// Figures of the other kind of model: a run-time error in the calling
// script (its handler may give a value instead).
bool origenErroneo(Runtime& rt, const TAeatModelo& m, int nOrigen, Value& r)
{
    // A model of the matching origin goes on; otherwise the result of the raised error becomes the
    // method's result, and parte gives 0 for anything that is not a long enough array.
    if (m.nOrigenDatos == nOrigen)
        return false;
    const QString cDesc = nOrigen == 1 ? QStringLiteral("Origen de datos incorrecto, este modelo no contiene datos de facturación.")
                                       : QStringLiteral("Origen de datos incorrecto, este modelo no contiene datos de retenciones.");
    r = rt.raise(ErrorObject::make(0, QStringLiteral("Tabulon"), 0, cDesc));
    return true;
}

// Base and tax as a two-element array, each with two decimals.
Value par(const QPair<double, double>& p) { return Value::newArray({Value::number(p.first, 2), Value::number(p.second, 2)}); }

Value fact(Runtime& rt, TAeatModelo& m, const QString& cTipo, double nPorcen, int nClave, bool lRec, const Value& uDed,
           const Value& uAut)
{
    Value r;
    if (origenErroneo(rt, m, 1, r))
        return r;
    return par(m.GetFactData(cTipo, nPorcen, nClave, lRec, uDed, uAut));
}

Value reten(Runtime& rt, TAeatModelo& m, int nTipo, const Args& a)
{
    Value e;
    if (origenErroneo(rt, m, 2, e))
        return e;
    const QList<double> r = m.GetRetenData(nTipo, a.str(0), a.str(1));
    // The count as an integer, then base and tax with two decimals.
    return Value::newArray({Value(qint64(r.at(0))), Value::number(r.at(1), 2), Value::number(r.at(2), 2)});
}

Value parte(const Value& aPar, int n)
{
    const Array* p = aPar.array();
    return p && p->size() > n ? p->items.at(n) : Value(0);
}

// Sets a box from a script: the value must suit the box's type.
Value poneCampo(TAeatModelo& m, int i, const QString& cDonde, const Value& uNuevo)
{
    TAeatModelo::TCampo& c = m.aCampos[i];
    Value x = uNuevo.deref();
    // Nil sets the type's default.
    if (x.isNil())
        x = TAeatModelo::Defecto(c.nTipo);
    // Type 0 takes any value, type 1 needs a text and higher types a number. A mismatch is
    // alerted, leaves the box as it was and returns the default rather than the previous value.
    if (c.nTipo >= 1 && ((c.nTipo == 1 && !x.isString()) || (c.nTipo > 1 && !x.isNumber()))) {
        VLMMSGALERT(QStringLiteral("Error al establecer valor '") + textoValor(x) + QStringLiteral("' en la casilla ") + cDonde
                    + QStringLiteral(". Debería ser del tipo ") + (c.nTipo == 1 ? QStringLiteral("C") : QStringLiteral("N"))
                    + QLatin1Char('.'));
        return TAeatModelo::Defecto(c.nTipo);
    }
    const Value uAnt = c.uValor;
    c.uValor = x;
    // The previous value is returned, so a script can set a box and read its old value in one
    // call.
    return uAnt;
}

HostClassPtr claseModelo()
{
    // The class is built once, on first use, and every model shares it.
    static HostClassPtr c = [] {
        auto k = std::make_shared<HostClass>(QStringLiteral("TAEATMODELO"));
        auto m = [&k](const char* cName, HostClass::Method f) { k->method(QString::fromLatin1(cName), std::move(f)); };
        // Each company text method still calls mod first, so a destroyed model raises its error
        // even though the answer comes from OSRV alone.
        auto txt = [&m](const char* cName, QString (TContaServicios::*f)() const) {
            m(cName, [f](Runtime& rt, HostObject& o, Args&) -> Value {
                mod(rt, o);
                return OSRV ? Value((OSRV->*f)()) : Value(QString());
            });
        };
        txt("NIF", &TContaServicios::Nif);
        txt("POBLACION", &TContaServicios::Poblacion);
        txt("CONTACTO", &TContaServicios::Contacto);
        txt("TFFIJO", &TContaServicios::TfFijo);
        txt("TFMOVIL", &TContaServicios::TfMovil);
        txt("EMAIL", &TContaServicios::Email);
        txt("BANCOIBAN", &TContaServicios::BancoIban);
        txt("BANCOCOD", &TContaServicios::BancoCod);
        txt("BANCOSUC", &TContaServicios::BancoSuc);
        txt("BANCODC", &TContaServicios::BancoDC);
        txt("BANCOCUENTA", &TContaServicios::BancoCuenta);
        m("RAZONSOCIAL", [](Runtime& rt, HostObject& o, Args&) -> Value {
            mod(rt, o);
            return Value(OSRV ? OSRV->RazonSocial().toUpper() : QString());
        });
        m("BANCOCTATOTAL", [](Runtime& rt, HostObject& o, Args&) -> Value {
            mod(rt, o);
            return Value(OSRV ? OSRV->BancoIban() + OSRV->BancoCod() + OSRV->BancoSuc() + OSRV->BancoDC() + OSRV->BancoCuenta()
                              : QString());
        });
        m("REGDEVIVA", [](Runtime& rt, HostObject& o, Args&) -> Value {
            mod(rt, o);
            // Yes answers "1" and no answers "2"; with no services object the answer is "2".
            return Value(OSRV && OSRV->RegDevIva() ? QStringLiteral("1") : QStringLiteral("2"));
        });
        m("CRITERIOCAJA", [](Runtime& rt, HostObject& o, Args&) -> Value {
            mod(rt, o);
            return Value(OSRV && OSRV->CriterioCaja() ? QStringLiteral("1") : QStringLiteral("2"));
        });
        m("EJERCICIO", [](Runtime& rt, HostObject& o, Args&) -> Value { return Value(mod(rt, o).nEjercicio); });
        m("PERIODO", [](Runtime& rt, HostObject& o, Args&) -> Value { return Value(mod(rt, o).cPeriodo); });
        m("TITULO", [](Runtime& rt, HostObject& o, Args&) -> Value { return Value(mod(rt, o).Titulo()); });
        m("DIA", [](Runtime& rt, HostObject& o, Args&) -> Value {
            return Value(QString::number(mod(rt, o).dFecha.day()).rightJustified(2, QLatin1Char('0')));
        });
        m("MES", [](Runtime& rt, HostObject& o, Args&) -> Value {
            const QDate d = mod(rt, o).dFecha;
            // An invalid date gives an empty month name.
            return Value(d.isValid() ? QString::fromLatin1(kMeses[d.month() - 1]) : QString());
        });
        m("ANO", [](Runtime& rt, HostObject& o, Args&) -> Value {
            return Value(QString::number(mod(rt, o).dFecha.year()).rightJustified(4, QLatin1Char('0')));
        });
        m("CASILLA", [](Runtime& rt, HostObject& o, Args& a) -> Value {
            TAeatModelo& md = mod(rt, o);
            const int n = int(a.integer(0));
            // With one argument the box is read; a second argument sets it and returns the
            // previous value. Setting needs a box above 0 that exists; otherwise 0 is returned and
            // nothing changes.
            if (a.count() < 2)
                return md.Casilla(n);
            int i = -1;
            for (int j = 0; j < md.aCampos.size() && i < 0; ++j)
                if (md.aCampos.at(j).nCasilla == n)
                    i = j;
            if (i < 0 || n <= 0)
                return Value(0);
            return poneCampo(md, i, QString::number(n), a[1]);
        });
        m("CASILLAANT", [](Runtime& rt, HostObject& o, Args& a) -> Value { return mod(rt, o).CasillaAnt(int(a.integer(0))); });
        m("CASILLATIPO", [](Runtime& rt, HostObject& o, Args& a) -> Value { return Value(mod(rt, o).CasillaTipo(int(a.integer(0)))); });
        m("CASILLADEFECTO", [](Runtime& rt, HostObject& o, Args& a) -> Value {
            return TAeatModelo::Defecto(mod(rt, o).CasillaTipo(int(a.integer(0))));
        });
        m("POSICION", [](Runtime& rt, HostObject& o, Args& a) -> Value {
            TAeatModelo& md = mod(rt, o);
            const int n = int(a.integer(0));
            // Positions count fields in list order from 1; a position out of range reads as 0 and
            // sets nothing.
            if (n < 1 || n > md.aCampos.size())
                return Value(0);
            if (a.count() < 2)
                return md.aCampos.at(n - 1).uValor;
            return poneCampo(md, n - 1, QString::number(md.aCampos.at(n - 1).nCasilla), a[1]);
        });
        m("POSICIONTIPO", [](Runtime& rt, HostObject& o, Args& a) -> Value {
            TAeatModelo& md = mod(rt, o);
            const int n = int(a.integer(0));
            return Value(n < 1 || n > md.aCampos.size() ? 0 : md.aCampos.at(n - 1).nTipo);
        });
        m("GETFACTDATA", [](Runtime& rt, HostObject& o, Args& a) -> Value {
            // Arguments: VAT kind, rate, key, surcharge, deductible and self-charged.
            return fact(rt, mod(rt, o), a.str(0), a.num(1), int(a.integer(2)), a.logical(3), a[4], a[5]);
        });
        // Issued ("R") and received ("S") VAT: rate, key (negative: every key), surcharge, deductible.
        for (const char* cNom : {"REPERCUTIDO", "REPBASE", "REPCUOTA", "SOPORTADO", "SOPBASE", "SOPCUOTA"}) {
            const QString c = QString::fromLatin1(cNom);
            const QString cTipo = c.startsWith(QLatin1String("REP")) ? QStringLiteral("R") : QStringLiteral("S");
            // nParte -1 returns the whole [base, tax] pair, 0 the base and 1 the tax.
            const int nParte = c.endsWith(QLatin1String("BASE")) ? 0 : c.endsWith(QLatin1String("CUOTA")) ? 1 : -1;
            m(cNom, [cTipo, nParte](Runtime& rt, HostObject& o, Args& a) -> Value {
                const Value p = fact(rt, mod(rt, o), cTipo, a.num(0), int(a.integer(1)), a.logical(2), a[3], Value());
                return nParte < 0 ? p : parte(p, nParte);
            });
        }
        // These variants always filter for deductible rows and take no deductible argument.
        for (const char* cNom : {"SOPDEDBASE", "SOPDEDCUOTA"}) {
            const int nParte = QString::fromLatin1(cNom).endsWith(QLatin1String("BASE")) ? 0 : 1;
            m(cNom, [nParte](Runtime& rt, HostObject& o, Args& a) -> Value {
                return parte(fact(rt, mod(rt, o), QStringLiteral("S"), a.num(0), int(a.integer(1)), a.logical(2), Value(true), Value()),
                             nParte);
            });
        }
        for (const char* cNom : {"AUTOREPERCUTIDO", "AUTOREPBASE", "AUTOREPCUOTA"}) {
            const QString c = QString::fromLatin1(cNom);
            const int nParte = c.endsWith(QLatin1String("BASE")) ? 0 : c.endsWith(QLatin1String("CUOTA")) ? 1 : -1;
            m(cNom, [nParte](Runtime& rt, HostObject& o, Args& a) -> Value {
                // Self-charged VAT: received rows of every rate (rate 0), without surcharge, both
                // deductible and self-charged; the key is the only argument.
                const Value p = fact(rt, mod(rt, o), QStringLiteral("S"), 0, int(a.integer(0)), false, Value(true), Value(true));
                return nParte < 0 ? p : parte(p, nParte);
            });
        }
        m("DESTINATARIOCRITERIOCAJA", [](Runtime& rt, HostObject& o, Args&) -> Value {
            TAeatModelo& md = mod(rt, o);
            // Answers "1" when the services object reports cash-basis entries between the period's
            // dates, otherwise "2".
            return Value(OSRV && OSRV->ExisteCriterioCajaEnFecha(md.dFecIni, md.dFecFin) ? QStringLiteral("1") : QStringLiteral("2"));
        });
        for (const char* cNom : {"CRITERIOCAJAREP", "CRITERIOCAJAREPBASE", "CRITERIOCAJAREPCUOTA", "CRITERIOCAJASOP",
                                 "CRITERIOCAJASOPBASE", "CRITERIOCAJASOPCUOTA"}) {
            const QString c = QString::fromLatin1(cNom);
            // Cash-basis sums come from the services object for the period's dates, with no
            // data-origin check, unlike the other VAT methods.
            const QString cTipo = c.contains(QLatin1String("REP")) ? QStringLiteral("R") : QStringLiteral("S");
            const int nParte = c.endsWith(QLatin1String("BASE")) ? 0 : c.endsWith(QLatin1String("CUOTA")) ? 1 : -1;
            m(cNom, [cTipo, nParte](Runtime& rt, HostObject& o, Args&) -> Value {
                TAeatModelo& md = mod(rt, o);
                const QPair<double, double> p =
                    OSRV ? OSRV->CriterioCajaSumasEntreFechas(md.dFecIni, md.dFecFin, cTipo) : QPair<double, double>(0, 0);
                const Value v = par(p);
                return nParte < 0 ? v : parte(v, nParte);
            });
        }
        m("GETRETENDATA", [](Runtime& rt, HostObject& o, Args& a) -> Value {
            TAeatModelo& md = mod(rt, o);
            Value e;
            if (origenErroneo(rt, md, 2, e))
                return e;
            // The withholding type is the first argument; the RETPAGAR and RETCOBRAR methods below
            // fix it at 1 and 2.
            const QList<double> r = md.GetRetenData(int(a.integer(0)), a.str(1), a.str(2));
            return Value::newArray({Value(qint64(r.at(0))), Value::number(r.at(1), 2), Value::number(r.at(2), 2)});
        });
        for (const char* cNom : {"RETPAGAR", "RETPAGARNUM", "RETPAGARBASE", "RETPAGARCUOTA", "RETCOBRAR", "RETCOBRARNUM",
                                 "RETCOBRARBASE", "RETCOBRARCUOTA"}) {
            const QString c = QString::fromLatin1(cNom);
            const int nTipo = c.startsWith(QLatin1String("RETPAGAR")) ? 1 : 2;
            // NUM takes element 0, BASE 1 and CUOTA 2; a name with none of these returns all
            // three.
            const int nParte = c.endsWith(QLatin1String("NUM")) ? 0 : c.endsWith(QLatin1String("BASE")) ? 1
                               : c.endsWith(QLatin1String("CUOTA")) ? 2 : -1;
            m(cNom, [nTipo, nParte](Runtime& rt, HostObject& o, Args& a) -> Value {
                const Value r = reten(rt, mod(rt, o), nTipo, a);
                return nParte < 0 ? r : parte(r, nParte);
            });
        }
        return HostClassPtr(k);
    }();
    return c;
}

} // namespace

Value TAeatModelo::AsValue()
{
    // Each call makes a new host object, and all of them share m_pVivo.
    return Value(makeHostObject(claseModelo(), m_pVivo));
}
