#include "banks/core/BancosAutoDatos.h"

#include "banks/core/LectorBancos.h"
#include "platform/fichero/Ficheros.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>

#include <stdexcept>

namespace bancos {

namespace {

const QString kRaiz = QStringLiteral("AutomatismosBancarios");
const QString kNulo = QStringLiteral("#NULL#");

// The long-text column: its line ends, tabs and backslashes travel escaped
// so that the file keeps one value per line.
bool esLargo(const QString& cColumna) { return cColumna.compare(QLatin1String("Script"), Qt::CaseInsensitive) == 0; }

QString escapa(const QString& c)
{
    QString o;
    o.reserve(c.size() + 16);
    for (QChar ch : c) {
        switch (ch.unicode()) {
        case 0: o += QLatin1String("\\0"); break;
        case '\t': o += QLatin1String("\\t"); break;
        case '\n': o += QLatin1String("\\n"); break;
        case '\r': o += QLatin1String("\\r"); break;
        case '\\': o += QLatin1String("\\\\"); break;
        default: o += ch;
        }
    }
    return o;
}

QString desescapa(const QString& c)
{
    QString o;
    o.reserve(c.size());
    for (qsizetype i = 0; i < c.size(); ++i) {
        const QChar ch = c.at(i);
        if (ch != QLatin1Char('\\') || i + 1 >= c.size()) {
            o += ch;
            continue;
        }
        const QChar n = c.at(++i);
        switch (n.unicode()) {
        case '0': o += QChar(0); break;
        case 't': o += QLatin1Char('\t'); break;
        case 'n': o += QLatin1Char('\n'); break;
        case 'r': o += QLatin1Char('\r'); break;
        case '\\': o += QLatin1Char('\\'); break;
        default: o += ch; o += n;
        }
    }
    return o;
}

// Element text for an ISO-8859-1 document: markup escaped, anything the
// code page cannot hold (the euro sign) as a character reference.
QString xmlTexto(const QString& c)
{
    QString o;
    o.reserve(c.size() + 8);
    for (QChar ch : c) {
        const ushort u = ch.unicode();
        if (ch == QLatin1Char('&')) o += QLatin1String("&amp;");
        else if (ch == QLatin1Char('<')) o += QLatin1String("&lt;");
        else if (ch == QLatin1Char('>')) o += QLatin1String("&gt;");
        else if (u > 0xFF || (u < 0x20 && u != '\t') || u == 0x7F) o += QStringLiteral("&#%1;").arg(u);
        else o += ch;
    }
    return o;
}

QString valorXml(const QString& cColumna, const QVariant& v)
{
    if (v.isNull())
        return kNulo;
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("S") : QStringLiteral("N");
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("yyyyMMdd"));
    default: break;
    }
    const QString t = v.toString();
    return (esLargo(cColumna) ? escapa(t) : t).trimmed();
}

TMyDataSource* empresa() { return OSRV ? OSRV->GetDSEmpresa() : nullptr; }

QStringList columnasDe(TMyDataSource& oDs)
{
    QStringList a;
    for (const QVariantList& r : oDs.queryArray(QStringLiteral("PRAGMA table_info(BancosAuto)")))
        a << r.value(1).toString();
    return a;
}

} // namespace

QStringList ColumnasBancosAuto()
{
    TMyDataSource* oDs = empresa();
    if (!oDs)
        return {};
    try {
        return columnasDe(*oDs);
    } catch (const std::exception&) {
        return {};
    }
}

QByteArray DocumentoXml(const QStringList& aColumnas, const QList<QVariantList>& aFilas)
{
    const QDateTime t = QDateTime::currentDateTime();
    QString x;
    x += QLatin1String("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n");
    x += QLatin1String("<!--Tabulon-->\n");
    x += QStringLiteral("<!--Fecha: %1 Hora: %2-->\n")
             .arg(t.date().toString(QStringLiteral("dd-MM-yyyy")), t.time().toString(QStringLiteral("hh:mm:ss")));
    x += QLatin1String("<!--Modelo: AutomatismosBancarios-->\n");
    x += QLatin1Char('<') + kRaiz + QLatin1String(">\n");
    for (const QVariantList& f : aFilas) {
        x += QLatin1String("  <Registro>\n");
        for (int c = 0; c < aColumnas.size(); ++c) {
            const QString& n = aColumnas.at(c);
            x += QStringLiteral("    <%1>%2</%1>\n").arg(n, xmlTexto(valorXml(n, f.value(c))));
        }
        x += QLatin1String("  </Registro>\n");
    }
    x += QLatin1String("</") + kRaiz + QLatin1String(">\n");
    return x.toLatin1();   // every character above 0xFF is a reference by now
}

bool ExportaXml(const QString& cFile, QString& cError)
{
    TMyDataSource* oDs = empresa();
    if (!oDs) {
        cError = QStringLiteral("No hay ninguna empresa abierta");
        return false;
    }
    QStringList aCols;
    QList<QVariantList> aFilas;
    try {
        aCols = columnasDe(*oDs);
        aFilas = oDs->queryArray(QStringLiteral("SELECT * FROM BancosAuto ORDER BY Prioridad DESC"));
    } catch (const std::exception& e) {
        cError = QString::fromUtf8(e.what());
        return false;
    }
    ficheros::TSalidaSegura f(cFile);
    if (!f.open(QIODevice::WriteOnly)) {
        cError = QStringLiteral("Error en creación de archivo ") + cFile + QStringLiteral("\r\n") + f.errorString();
        return false;
    }
    f.write(DocumentoXml(aCols, aFilas));
    if (!f.commit()) {
        cError = QStringLiteral("Error en cierre de archivo ") + cFile;
        return false;
    }
    return true;
}

bool LeeXml(const QByteArray& cDatos, QList<TRegistroXml>& aRegistros, QString& cError)
{
    aRegistros.clear();
    QXmlStreamReader x(cDatos);
    int nNivel = 0;
    bool lRaiz = false;
    TRegistroXml oActual;
    QString cCampo, cTexto;
    while (!x.atEnd()) {
        const auto t = x.readNext();
        if (t == QXmlStreamReader::DTD || t == QXmlStreamReader::EntityReference) {
            cError = QStringLiteral("Archivo XML no admitido: contiene una declaración DOCTYPE o entidades (línea %1).")
                         .arg(x.lineNumber());
            return false;
        }
        if (t == QXmlStreamReader::StartElement) {
            ++nNivel;
            if (nNivel == 1) {
                lRaiz = x.name() == kRaiz;
                if (!lRaiz)
                    break;
            } else if (nNivel == 2) {
                oActual.clear();
            } else if (nNivel == 3) {
                cCampo = x.name().toString();
                cTexto.clear();
            }
        } else if (t == QXmlStreamReader::Characters) {
            if (nNivel == 3)
                cTexto += x.text();
        } else if (t == QXmlStreamReader::EndElement) {
            if (nNivel == 3) {
                if (cTexto != kNulo)
                    oActual.append({cCampo, esLargo(cCampo) ? desescapa(cTexto) : cTexto});
            } else if (nNivel == 2) {
                aRegistros.append(oActual);
            }
            --nNivel;
        }
    }
    if (x.hasError() && lRaiz) {
        cError = QStringLiteral("Archivo XML inválido en la línea %1: %2").arg(x.lineNumber()).arg(x.errorString());
        aRegistros.clear();
        return false;
    }
    if (!lRaiz) {
        cError = QStringLiteral("Archivo XML inválido. No se encontró la etiqueta <AutomatismosBancarios>.");
        return false;
    }
    if (aRegistros.isEmpty()) {
        cError = QStringLiteral("Archivo XML inválido. No se encontró la etiqueta <Registro>.");
        return false;
    }
    return true;
}

bool LeeXml(const QString& cFile, QList<TRegistroXml>& aRegistros, QString& cError)
{
    // Only a regular file, bounded as the statements are.
    QByteArray cDatos;
    if (!ficheros::LeeEntero(cFile, bancos::LimiteFichero(), cDatos, &cError))
        return false;
    return LeeXml(cDatos, aRegistros, cError);
}

QString LineaRegistro(const TRegistroXml& r)
{
    return r.value(0).second + QStringLiteral(" (") + r.value(1).second + QLatin1Char(')');
}

bool ImportaXml(const QList<TRegistroXml>& aRegistros, QString& cError)
{
    TMyDataSource* oDs = empresa();
    if (!oDs) {
        cError = QStringLiteral("No hay ninguna empresa abierta");
        return false;
    }
    QStringList aCols;
    try {
        aCols = columnasDe(*oDs);
    } catch (const std::exception& e) {
        cError = QString::fromUtf8(e.what());
        return false;
    }
    // Names come from the file: each must be a column of the table, and is
    // written with the table's own spelling; values are bound, never pasted.
    for (int i = 0; i < aRegistros.size(); ++i) {
        for (const auto& p : aRegistros.at(i)) {
            bool lHay = false;
            for (const QString& c : aCols)
                lHay = lHay || c.compare(p.first, Qt::CaseInsensitive) == 0;
            if (!lHay) {
                cError = QStringLiteral("El campo <%1> del registro %2 no es de los automatismos bancarios. "
                                        "No se ha importado ningún registro.")
                             .arg(p.first)
                             .arg(i + 1);
                return false;
            }
        }
        // The alias is the rule's key and its name on every screen: one
        // the editor would refuse (empty, or longer than its 10
        // characters) is refused here too.
        QString cAlias;
        bool lConAlias = false;
        for (const auto& p : aRegistros.at(i))
            if (p.first.compare(QLatin1String("Alias"), Qt::CaseInsensitive) == 0) {
                cAlias = p.second.trimmed();
                lConAlias = true;
            }
        if (!lConAlias || cAlias.isEmpty()) {
            cError = QStringLiteral("El registro %1 tiene el alias en blanco. No se ha importado ningún registro.").arg(i + 1);
            return false;
        }
        if (cAlias.size() > 10) {
            cError = QStringLiteral("El alias «%1…» del registro %2 tiene %3 caracteres (el máximo es 10). "
                                    "No se ha importado ningún registro.")
                         .arg(cAlias.left(10))
                         .arg(i + 1)
                         .arg(cAlias.size());
            return false;
        }
    }
    bool lBegun = false;
    try {
        oDs->Begin();
        lBegun = true;
        for (const TRegistroXml& r : aRegistros) {
            QStringList aNombres, aMarcas;
            QVariantList aValores;
            for (const auto& p : r) {
                QString cNombre;
                for (const QString& c : aCols)
                    if (c.compare(p.first, Qt::CaseInsensitive) == 0)
                        cNombre = c;
                aNombres << cNombre;
                aMarcas << QStringLiteral("?");
                const bool lEntero = cNombre == QLatin1String("Tipo") || cNombre == QLatin1String("Prioridad");
                if (lEntero) {
                    bool lOk = false;
                    const qint64 n = p.second.trimmed().toLongLong(&lOk);
                    if (!lOk)
                        throw std::runtime_error(QStringLiteral("El valor «%1» de <%2> no es un número").arg(p.second, cNombre).toStdString());
                    aValores << n;
                } else {
                    aValores << p.second;
                }
            }
            if (aNombres.isEmpty())
                continue;
            oDs->run(QStringLiteral("INSERT OR REPLACE INTO BancosAuto (") + aNombres.join(QStringLiteral(", "))
                         + QStringLiteral(") VALUES (") + aMarcas.join(QStringLiteral(", ")) + QLatin1Char(')'),
                     aValores);
        }
        oDs->Commit();
        return true;
    } catch (const std::exception& e) {
        if (lBegun)
            oDs->Rollback();
        cError = QString::fromUtf8(e.what());
        return false;
    }
}

bool IntercambiaPrioridad(const QString& cAlias1, const QString& cAlias2)
{
    if (!OSRV)
        return false;
    return OSRV->EnTransaccion(QStringLiteral("Cambio de prioridad en automatismos bancarios"), true, [&](TMyDataSource& oDs) {
        const QVariant n1 = oDs.scalar(QStringLiteral("SELECT Prioridad FROM BancosAuto WHERE Alias = ?"), {cAlias1});
        const QVariant n2 = oDs.scalar(QStringLiteral("SELECT Prioridad FROM BancosAuto WHERE Alias = ?"), {cAlias2});
        oDs.run(QStringLiteral("UPDATE BancosAuto SET Prioridad = ? WHERE Alias = ?"), {n2, cAlias1});
        oDs.run(QStringLiteral("UPDATE BancosAuto SET Prioridad = ? WHERE Alias = ?"), {n1, cAlias2});
    });
}

bool DuplicaRegla(const QString& cAlias, const QString& cNuevo, QString& cError)
{
    TMyDataSource* oDs = empresa();
    const QString cAliasNuevo = cNuevo.left(10).trimmed();
    if (!oDs || cAliasNuevo.isEmpty()) {
        cError = QStringLiteral("Alias en blanco");
        return false;
    }
    try {
        const QStringList aCols = columnasDe(*oDs);
        const QList<QVariantList> a =
            oDs->queryArray(QStringLiteral("SELECT * FROM BancosAuto WHERE Alias = ?"), {cAlias});
        if (a.isEmpty()) {
            cError = QStringLiteral("No se encontró el automatismo '%1'").arg(cAlias);
            return false;
        }
        if (oDs->scalar(QStringLiteral("SELECT count(*) FROM BancosAuto WHERE Alias = ?"), {cAliasNuevo}).toInt() > 0) {
            cError = QStringLiteral("Alias existente, seleccione otro");
            return false;
        }
        QVariantList v = a.first();
        QStringList aMarcas;
        for (int i = 0; i < aCols.size(); ++i) {
            aMarcas << QStringLiteral("?");
            if (aCols.at(i) == QLatin1String("Alias"))
                v[i] = cAliasNuevo;
        }
        oDs->run(QStringLiteral("INSERT INTO BancosAuto (") + aCols.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
                     + aMarcas.join(QStringLiteral(", ")) + QLatin1Char(')'),
                 v);
        return true;
    } catch (const std::exception& e) {
        cError = QString::fromUtf8(e.what());
        return false;
    }
}

QStringList EmpresasDestino()
{
    if (!OSRV)
        return {};
    const QString cPropia = QFileInfo(OSRV->Fichero()).fileName();
    QStringList a;
    for (const QString& f : QDir(OSRV->cDataDir()).entryList({QStringLiteral("*.db")}, QDir::Files, QDir::Name)) {
        if (f.toUpper().startsWith(QLatin1String("GENERAL")) || f.compare(QLatin1String("Defecto.db"), Qt::CaseInsensitive) == 0
            || f.compare(cPropia, Qt::CaseInsensitive) == 0)
            continue;
        a << f;
    }
    return a;
}

bool CopiaReglas(const QString& cFichero, const QStringList& aAlias, QString& cError)
{
    TMyDataSource* oOrigen = empresa();
    if (!oOrigen || !OSRV)
        return false;
    if (!QFileInfo::exists(cFichero)) {
        cError = QStringLiteral("No se encontró el fichero de empresa: ") + cFichero;
        return false;
    }
    QString cMotivo;
    std::unique_ptr<TMyDataSource> oDest = OSRV->NuevoDataSource(cFichero, &cMotivo);
    if (!oDest) {
        cError = QStringLiteral("No se pudo abrir el fichero de empresa, proceso abortado");
        return false;
    }
    bool lBegun = false;
    try {
        const QStringList aOrig = columnasDe(*oOrigen);
        const QStringList aDest = columnasDe(*oDest);
        QStringList aCols;
        for (const QString& c : aOrig)
            if (aDest.contains(c, Qt::CaseInsensitive))
                aCols << c;
        QStringList aMarcas(aCols.size(), QStringLiteral("?"));
        oDest->run(QStringLiteral("BEGIN TRANSACTION"));
        lBegun = true;
        for (const QString& cAlias : aAlias) {
            const QList<QVariantList> a = oOrigen->queryArray(
                QStringLiteral("SELECT ") + aCols.join(QStringLiteral(", ")) + QStringLiteral(" FROM BancosAuto WHERE Alias = ?"),
                {cAlias});
            if (a.isEmpty())
                continue;
            oDest->run(QStringLiteral("INSERT INTO BancosAuto (") + aCols.join(QStringLiteral(", "))
                           + QStringLiteral(") VALUES (") + aMarcas.join(QStringLiteral(", ")) + QLatin1Char(')'),
                       a.first());
        }
        oDest->run(QStringLiteral("COMMIT"));
    } catch (const std::exception&) {
        cError = oDest->lastError();
        if (lBegun)
            oDest->Rollback();
        oDest->Disconnect();
        return false;
    }
    oDest->Disconnect();
    return true;
}

} // namespace bancos
