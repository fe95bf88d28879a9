#include "banks/core/ReglasBancos.h"

#include "services/Importes.h"
#include "services/TContaServicios.h"

namespace {

QString norm(const QString& c) { return c.trimmed().toUpper(); }

int entero(const TCiHash& h, const char* cCampo, int nDefecto)
{
    bool lOk = false;
    const int n = h.value(QLatin1String(cCampo)).toString().trimmed().toInt(&lOk);
    return lOk ? n : nDefecto;
}

// Operators stored as their number; an empty or unknown one is "--".
int operador(const TCiHash& h, const char* cCampo)
{
    const int n = entero(h, cCampo, 1);
    return n >= 1 && n <= 4 ? n : 1;
}

qint64 numero(const TCiHash& h, const char* cCampo)
{
    QString t = h.value(QLatin1String(cCampo)).toString().trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return qint64(t.toDouble());
}

bool compara(int nOp, qint64 nMov, qint64 nRegla)
{
    switch (nOp) {
    case 2: return nMov > nRegla;
    case 3: return nMov < nRegla;
    case 4: return nMov == nRegla;
    default: return true;
    }
}

bool comparaTexto(int nOp, const QString& cMov, const QString& cMovNorm, const QString& cRegla, const QString& cReglaNorm)
{
    switch (nOp) {
    case 2: return cMov == cRegla;
    case 3: return cMovNorm.startsWith(cReglaNorm);
    case 4: return cMovNorm.contains(cReglaNorm);
    default: return true;
    }
}

// An empty criterion takes anything; a given one must begin with the movement's value.
inline bool igual(const QString& cRegla, const QString& cMov) { return cRegla.isEmpty() || cRegla.startsWith(cMov); }

} // namespace

TReglaBanco TReglaBanco::DeRegistro(const TCiHash& h)
{
    auto t = [&](const char* c) { return h.value(QLatin1String(c)).toString(); };
    TReglaBanco r;
    r.cAlias = t("Alias");
    r.cNombre = t("Nombre");
    r.nTipo = entero(h, "Tipo", 1);
    r.nPrioridad = entero(h, "Prioridad", 0);
    r.cCptoComun = t("CptoComun").trimmed();
    r.cCptoPropio = t("CptoPropio").trimmed();
    r.cEntidad = t("Entidad").trimmed();
    r.cOficina = t("Oficina").trimmed();
    r.cCuenta = t("Cuenta").trimmed();
    r.nOperacion = entero(h, "Operacion", 1);
    r.nImporteOp = operador(h, "ImporteOp");
    {
        QString c = t("Importe").trimmed();
        c.replace(QLatin1Char(','), QLatin1Char('.'));
        r.nImporte = Importes::Centimos(c.toDouble());
    }
    r.nDocumentoOp = operador(h, "DocumentoOp");
    r.nDocumento = numero(h, "Documento");
    r.nReferencia1Op = operador(h, "Referencia1Op");
    r.nReferencia1 = numero(h, "Referencia1");
    r.nReferencia2Op = operador(h, "Referencia2Op");
    r.cReferencia2 = t("Referencia2");
    r.nComentario1Op = operador(h, "Comentario1Op");
    r.cComentario1 = t("Comentario1");
    r.nComentario2Op = operador(h, "Comentario2Op");
    r.cComentario2 = t("Comentario2");
    r.cContraDebe = t("ContraDebe").trimmed();
    r.cContraHaber = t("ContraHaber").trimmed();
    r.cDescripDebe = t("DescripDebe");
    r.cDescripHaber = t("DescripHaber");
    r.cScript = t("Script");
    r.cRef2Norm = norm(r.cReferencia2);
    r.cCom1Norm = norm(r.cComentario1);
    r.cCom2Norm = norm(r.cComentario2);
    return r;
}

TMovNorm::TMovNorm(const TMovBanco& oMov)
    : m(&oMov), cRef2Norm(norm(oMov.cRefer2)), cCon1Norm(norm(oMov.cConcepto1)), cCon2Norm(norm(oMov.cConcepto2))
{
}

namespace bancos {

QList<TReglaBanco> LeeReglas()
{
    QList<TReglaBanco> a;
    TMyDataSource* oDs = OSRV ? OSRV->GetDSEmpresa() : nullptr;
    if (!oDs)
        return a;
    try {
        const vsql::Dataset d = oDs->query(QStringLiteral("SELECT * FROM BancosAuto ORDER BY Prioridad DESC"));
        a.reserve(d.rowCount());
        for (int i = 0; i < d.rowCount(); ++i) {
            TCiHash h;
            for (int c = 0; c < d.columnCount(); ++c)
                h.insert(d.columnName(c), d.value(i, c));
            a.append(TReglaBanco::DeRegistro(h));
        }
    } catch (const std::exception&) {
        OSRV->ShowError(QStringLiteral("Automatismos bancarios"));
        a.clear();
    }
    return a;
}

bool ReglaCoincide(const TReglaBanco& r, const TMovNorm& n)
{
    const TMovBanco& m = *n.m;
    // The common concept is always compared.
    if (!r.cCptoComun.startsWith(m.cCptoComun))
        return false;
    if (!igual(r.cCptoPropio, m.cCptoPropio) || !igual(r.cEntidad, m.cEntidad) || !igual(r.cOficina, m.cOficina)
        || !igual(r.cCuenta, m.cCuenta))
        return false;
    if ((r.nOperacion == 2 && m.cEntSal != QLatin1String("E")) || (r.nOperacion == 3 && m.cEntSal != QLatin1String("S")))
        return false;
    if (!compara(r.nImporteOp, m.nImporte, r.nImporte) || !compara(r.nDocumentoOp, m.nDocum, r.nDocumento)
        || !compara(r.nReferencia1Op, m.nRefer1, r.nReferencia1))
        return false;
    return comparaTexto(r.nReferencia2Op, m.cRefer2, n.cRef2Norm, r.cReferencia2, r.cRef2Norm)
           && comparaTexto(r.nComentario1Op, m.cConcepto1, n.cCon1Norm, r.cComentario1, r.cCom1Norm)
           && comparaTexto(r.nComentario2Op, m.cConcepto2, n.cCon2Norm, r.cComentario2, r.cCom2Norm);
}

int FiltroAuto(const TMovBanco& oMov, const QList<TReglaBanco>& aReglas)
{
    const TMovNorm n(oMov);
    for (int i = 0; i < aReglas.size(); ++i)
        if (ReglaCoincide(aReglas.at(i), n))
            return i;
    return -1;
}

QString BCOCOMBINA(const QString& cPattern, const TMovBanco& oMov)
{
    if (!cPattern.contains(QLatin1Char('<')))
        return cPattern;
    // Lines of a concept: broken at its line ends, wrapped at 80 characters.
    auto lineas = [](const QString& cTexto) {
        QStringList a;
        for (const QString& l : cTexto.split(QStringLiteral("\r\n"))) {
            QString x = l;
            x.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
            do {
                a << x.left(80);
                x = x.mid(80);
            } while (!x.isEmpty());
        }
        for (QString& l : a) {
            int k = l.size();
            while (k > 0 && l.at(k - 1).isSpace())
                --k;
            l.truncate(k);
        }
        return a;
    };
    QString c = cPattern;
    c.replace(QLatin1String("<CPTO_COMUN>"), oMov.cCptoComun);
    c.replace(QLatin1String("<CPTO_BANCO>"), oMov.cCptoPropio);
    c.replace(QLatin1String("<ENTIDAD>"), oMov.cEntidad);
    c.replace(QLatin1String("<OFICINA>"), oMov.cOficina);
    c.replace(QLatin1String("<CUENTA>"), oMov.cCuenta);
    c.replace(QLatin1String("<DOCUMENTO>"), QString::number(oMov.nDocum));
    c.replace(QLatin1String("<REFERENCIA1>"), oMov.Referencia1());
    c.replace(QLatin1String("<REFERENCIA2>"), oMov.cRefer2);
    const QStringList a1 = lineas(oMov.cConcepto1);
    const QStringList a2 = lineas(oMov.cConcepto2);
    for (int i = 1; i <= 5; ++i) {
        c.replace(QStringLiteral("<CONCEPTO1[%1]>").arg(i), a1.value(i - 1));
        c.replace(QStringLiteral("<CONCEPTO2[%1]>").arg(i), a2.value(i - 1));
    }
    return c;
}

} // namespace bancos

namespace bancos {

QString ValidaRegla(const TCiHash& h, bool lAlta, const QStringList& aAliasUsados, QString& cCampo)
{
    auto t = [&](const char* c) { return h.value(QLatin1String(c)).toString().trimmed(); };
    auto op = [&](const char* c) { return operador(h, c); };
    struct TPrueba {
        const char* cCampo;
        bool lFalla;
        const char* cMsg;
    };
    const QString cAlias = t("Alias");
    const int nOperacion = entero(h, "Operacion", 1);
    const bool lDirecto = entero(h, "Tipo", 1) == 1;
    const bool lSalidas = lDirecto && (nOperacion == 1 || nOperacion == 3);
    const bool lEntradas = lDirecto && (nOperacion == 1 || nOperacion == 2);
    const TPrueba aPruebas[] = {
        {"Alias", cAlias.isEmpty(), "Alias en blanco"},
        {"Alias", lAlta && aAliasUsados.contains(cAlias, Qt::CaseInsensitive), "Alias existente, seleccione otro"},
        {"Nombre", t("Nombre").isEmpty(), "Nombre en blanco"},
        {"Prioridad", entero(h, "Prioridad", 0) <= 0, "prioridad no válida"},
        {"Importe", op("ImporteOp") != 1 && t("Importe").isEmpty(), "Importe inválido"},
        {"Documento", op("DocumentoOp") != 1 && t("Documento").isEmpty(), "Documento en blanco inválido"},
        {"Referencia1", op("Referencia1Op") != 1 && t("Referencia1").isEmpty(), "Referencia 1 inválida"},
        {"Comentario1", op("Comentario1Op") != 1 && t("Comentario1").isEmpty(), "Comentario 1 inválido"},
        {"Comentario2", op("Comentario2Op") != 1 && t("Comentario2").isEmpty(), "Comentario 2 inválido"},
        {"ContraDebe", lSalidas && t("ContraDebe").isEmpty(), "Debe asignar la cuenta contable cuando el tipo es directo"},
        {"DescripDebe", lSalidas && t("DescripDebe").isEmpty(), "Debe asignar la descripción del apunte cuando es directo"},
        {"ContraHaber", lEntradas && t("ContraHaber").isEmpty(), "Debe asignar la cuenta contable cuando el tipo es directo"},
        {"DescripHaber", lEntradas && t("DescripHaber").isEmpty(), "Debe asignar la descripción del apunte cuando es directo"},
    };
    for (const TPrueba& p : aPruebas)
        if (p.lFalla) {
            cCampo = QString::fromLatin1(p.cCampo);
            return QString::fromUtf8(p.cMsg);
        }
    cCampo.clear();
    return QString();
}

QString ScriptNuevo()
{
    const QString n = QStringLiteral("\r\n");
    return QStringLiteral("/*") + n
           + QStringLiteral("El objeto oRegistro incluye información completa sobre el actual registro bancario.") + n
           + QStringLiteral("Deberá retornar un objeto Apunte o un objeto Factura, si retorna un valor nulo ") + n
           + QStringLiteral("indicará que no ha conseguido procesar el registro.") + n + QStringLiteral("*/") + n + n;
}

} // namespace bancos
