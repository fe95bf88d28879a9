/*
 * Keeps the invoices of one SII book for the sending page and drives their cycle. Filtrar loads
 * the rows into oFacs; Validar checks each row to send and marks failures -2; Mensajes builds the
 * messages through TExportSII, and EscribeMensajes saves them. Recibe and Responde read the
 * agency's answer, and ProcesaFactura writes each invoice's state back into the same rows, which
 * Actualizar stores. The AEAT column holds the state: null or 0 to send, -1 postponed, -2 refused
 * by the check, -3 refused by the agency, -4 not applicable, and a positive Julian day once
 * accepted.
 */
#include "taxes/core/TSeleccionSII.h"

#include "platform/fichero/Ficheros.h"
#include "platform/ui/VlmMsg.h"
#include "services/Importes.h"
#include "services/TCiHash.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"
#include "shell/CommonFunctions.h"
#include "taxes/core/TEnvioSII.h"
#include "taxes/core/TExportSII.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>
#include <QXmlStreamReader>

namespace {

// Separates the reasons in MENSAJE and AEATRESULT; Rechazadas splits on it.
const QString kCrLf = QStringLiteral("\r\n");

// A null state reads as 0, that is, to send.
int estado(const QVariant& u)
{
    return u.isNull() ? 0 : u.toInt();
}

// One element of an answer: its local name, its own text and its children.
struct TNodo {
    // The local name, with the prefix already removed by namespace processing.
    QString cNombre;
    // All character data directly inside the element, joined across every text event.
    QString cTexto;
    QList<TNodo> aHijos;

    // The first child with that name, compared case-insensitively; null when none.
    const TNodo* hijo(const QString& c) const
    {
        for (const TNodo& o : aHijos)
            if (o.cNombre.compare(c, Qt::CaseInsensitive) == 0)
                return &o;
        return nullptr;
    }
    // Follows the names one level at a time from this node: null at the first missing step, and
    // this node itself for an empty list.
    const TNodo* ruta(const QStringList& a) const
    {
        const TNodo* p = this;
        for (const QString& c : a)
            if (!(p = p->hijo(c)))
                return nullptr;
        return p;
    }
    // The trimmed texts of this node and its descendants, depth first, joined with spaces; blank
    // texts are skipped. Used to report answer lines that cannot be read.
    QString todo() const
    {
        QStringList a;
        if (!cTexto.trimmed().isEmpty())
            a << cTexto.trimmed();
        for (const TNodo& o : aHijos) {
            const QString c = o.todo();
            if (!c.isEmpty())
                a << c;
        }
        return a.join(QLatin1Char(' '));
    }
};

// The peer chooses the prefixes, so elements go by their local names. A DTD
// is refused before anything of it is read: an answer has no business
// declaring entities.
bool leeArbol(const QByteArray& a, TNodo& oRaiz)
{
    QXmlStreamReader x(a);
    x.setNamespaceProcessing(true);
    // The stack points into the tree. Children are only ever appended to the node on top, so
    // pointers to its ancestors stay valid. A sibling list may reallocate, but only after its
    // earlier elements have been popped.
    QList<TNodo*> aPila{&oRaiz};
    while (!x.atEnd()) {
        switch (x.readNext()) {
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            return false;
        case QXmlStreamReader::StartElement: {
            TNodo* p = aPila.last();
            p->aHijos.append(TNodo{x.name().toString(), {}, {}});
            aPila << &p->aHijos.last();
            break;
        }
        case QXmlStreamReader::EndElement:
            aPila.removeLast();
            break;
        case QXmlStreamReader::Characters:
            // Text events are appended, because one element's text may arrive in several pieces.
            aPila.last()->cTexto += x.text();
            break;
        default:
            break;
        }
    }
    // A parse error, or a document with no element, counts as unreadable.
    return !x.hasError() && !oRaiz.aHijos.isEmpty();
}

// Depth-first, in document order, o itself included: the first element with that name anywhere in
// the tree.
const TNodo* busca(const TNodo& o, const QString& cNombre)
{
    if (o.cNombre.compare(cNombre, Qt::CaseInsensitive) == 0)
        return &o;
    for (const TNodo& h : o.aHijos)
        if (const TNodo* p = busca(h, cNombre))
            return p;
    return nullptr;
}

TCiHash extras(const QVariant& u)
{
    const QString c = u.toString().trimmed();
    return c.isEmpty() ? TCiHash() : TCiHash::fromJson(QJsonDocument::fromJson(c.toUtf8()).object());
}

// Built once on first use; Validar checks it only for id type 2.
const QStringList& paisesUE()
{
    static const QStringList a = QStringLiteral("DE,AT,BE,BG,CZ,CY,HR,DK,SK,SI,EE,ES,FI,FR,GR,HU,IE,IT,LV,LT,LU,MT,NL,PL,PT,GB,RO,SE")
                                     .split(QLatin1Char(','));
    return a;
}

} // namespace

QString TSeleccionSII::Carpeta() const
{
    // The desktop is the default folder for messages and the error file.
    return cCarpeta.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DesktopLocation) : cCarpeta;
}

QList<int> TSeleccionSII::EstadosLeyenda()
{
    // The order of the page's legend; 1 stands for every positive state.
    return {-3, -2, 1, -4, 0, -1};
}

// Any positive state is a sending's day. An unlisted negative state, such as -5, falls to "Por
// enviar" like 0.
TEstadoSII TSeleccionSII::Estado(const QVariant& uAeat)
{
    const int n = estado(uAeat);
    if (n > 0)
        return {QStringLiteral("Enviado"), QStringLiteral("led_green")};
    switch (n) {
    case -1:
        return {QStringLiteral("Pospuesto"), QStringLiteral("led_gray")};
    case -2:
        return {QStringLiteral("Error de validación"), QStringLiteral("led_purple")};
    case -3:
        return {QStringLiteral("Error de envío"), QStringLiteral("led_red")};
    case -4:
        return {QStringLiteral("No procede"), QStringLiteral("led_blue")};
    default:
        return {QStringLiteral("Por enviar"), QStringLiteral("led_yellow")};
    }
}

QDate TSeleccionSII::PrimeraPendiente()
{
    // The states of an invoice still to send: never sent, failed the check,
    // or refused by the agency.
    TMyDataSource* pCon = OSRV ? OSRV->GetDSEmpresa() : nullptr;
    if (!pCon || !pCon->isOpen())
        return {};
    try {
        // The empty text is compared as well as NULL; the result is parsed by its first ten
        // characters. No pending invoice, or an SQL error, gives an invalid date.
        return QDate::fromString(pCon->scalar(QStringLiteral("SELECT Min(Fecha) FROM Facturas WHERE Aeat IS NULL OR Aeat = ''"
                                                             " OR Aeat IN (0, -2, -3)"))
                                     .toString()
                                     .left(10),
                                 QStringLiteral("yyyy-MM-dd"));
    } catch (const vsql::SqlError&) {
        return {};
    }
}

// The default start is the last SII date, or 30 days before dHoy when there is none. An earlier
// pending invoice moves the start back to it.
QDate TSeleccionSII::DesdeInicial(const QDate& dHoy)
{
    const QDate d = OSRV ? OSRV->LastSII() : QDate();
    const QDate dDefecto = d.isValid() ? d : dHoy.addDays(-30);
    // The page opens on every invoice still to send, however old.
    const QDate dPendiente = PrimeraPendiente();
    return dPendiente.isValid() && dPendiente < dDefecto ? dPendiente : dDefecto;
}

bool TSeleccionSII::Filtrar(int nLibroSel, const QDate& dDesde, const QDate& dHasta)
{
    // Any book other than 2 is taken as 1. The flags are reset and the old rows dropped before
    // loading, whether or not the load succeeds.
    nLibro = nLibroSel == 2 ? 2 : 1;
    lValidado = lEnviado = false;
    oFacs.clear();
    return OSRV && OSRV->DatasetSII(oFacs, nLibro, dDesde, dHasta);
}

// Each row to send collects its reasons in m, one line each; the first failing id check in the
// chain below is the only id reason reported.
void TSeleccionSII::Validar(const std::function<void(int nFila)>& bProgreso)
{
    const bool lEmitida = nLibro != 2;
    for (int r = 0; r < oFacs.rowCount(); ++r) {
        // Accepted, postponed and not-applicable invoices are not sent: a
        // check failing on them must not put them back in the message.
        if (!TExportSII::lPorEnviar(oFacs.value(r, "AEAT"))) {
            if (bProgreso)
                bProgreso(r + 1);
            continue;
        }
        QString m;
        bool lFallo = false;
        auto falla = [&](const QString& c) {
            m += c + kCrLf;
            lFallo = true;
        };
        const QString cClaveFac = oFacs.value(r, "CLAVEFAC").toString().trimmed();
        // An issued simplified invoice, its rectification or a summary entry
        // may name no customer; one that names a customer is checked like
        // any other, and a received invoice always names its issuer.
        if (!TExportSII::lSinContraparte(cClaveFac, lEmitida) || !oFacs.value(r, "CIF").toString().trimmed().isEmpty()) {
            const QString cCif = oFacs.value(r, "CIF").toString().trimmed();
            const int nCifTipo = oFacs.value(r, "CIFTIPO").toInt();
            const QString cPais = oFacs.value(r, "CIFPAIS").toString().trimmed();
            QString cMsg;
            if (nCifTipo <= 1) {
                const bool lOk = oFacs.value(r, "PERSONAFISICA").toBool() ? CHKNIF(cCif, &cMsg, false) : CHKCIF(cCif, &cMsg, false);
                if (!lOk)
                    falla(cMsg.trimmed());
            } else if (cPais.isEmpty()) {
                falla(QStringLiteral("País en blanco."));
            } else if (cPais.size() != 2) {
                falla(QStringLiteral("País inválido: ") + cPais + QLatin1Char('.'));
            } else if (nCifTipo == 2 && !paisesUE().contains(cPais.toUpper())) {
                falla(QStringLiteral("Cif inválido por no ser país intracomunitario: ") + cPais + QLatin1Char('.'));
            } else if (nCifTipo > 2 && lEmitida && Importes::Centimos(oFacs.value(r, "TIPOIVA1").toDouble()) == 0) {
                const int nCero = oFacs.value(r, "SIIREPCUOTACEROTIPO").toString().trimmed().toInt();
                if (nCero == 0)
                    falla(QStringLiteral("Exportación sin identificar si está no sujeta o exenta."));
                else if (nCero == 2 && oFacs.value(r, "SIIREPCUOTACEROCLAVE").toString().trimmed().isEmpty())
                    falla(QStringLiteral("Clave de no sujeción no indicada en el fichero de tipos de IVA."));
            }
        }
        // Replacing invoices (F3) and summary entries (F4) need both the first and the last
        // number.
        if ((cClaveFac == QLatin1String("F3") || cClaveFac == QLatin1String("F4"))
            && (oFacs.value(r, "TIQINI").toString().trimmed().isEmpty() || oFacs.value(r, "TIQFIN").toString().trimmed().isEmpty()))
            falla(QStringLiteral("Factura resumen: Debe indicar las Facuras/Tiquets inicial y final."));
        const QString cAbona = oFacs.value(r, "ABONADOC").toString().trimmed();
        if (cAbona.isEmpty() && cClaveFac.startsWith(QLatin1Char('R'), Qt::CaseInsensitive)) {
            // A substitution names what it replaces: without the rectified
            // invoice nor its figures the agency refuses it.
            const TCiHash h = extras(oFacs.value(r, "AEATEXTRA"));
            // Read without a default, so a missing or empty type is taken as a substitution.
            const QString cTipoRect = h.value(QStringLiteral("TipoRectificativa")).toString().trimmed().toUpper();
            if ((cTipoRect.isEmpty() || cTipoRect == QLatin1String("S")) && !h.contains(QStringLiteral("BaseRectificada"))
                && !h.contains(QStringLiteral("CuotaRectificada")))
                falla(QStringLiteral("Rectificativa por sustitución sin factura rectificada ni importes rectificados."));
        }
        if (!cAbona.isEmpty() && OSRV) {
            // The rectified invoice is looked up by number, party and this invoice's date; its
            // date and total are copied into the row.
            const auto oAbono = OSRV->GetFacturaAbono(cAbona, oFacs.value(r, "SUJETO"), oFacs.value(r, "FECHA").toDate());
            if (!oAbono) {
                falla(QStringLiteral("No se encontró la factura rectificada Nº ") + cAbona);
            } else {
                oFacs.setValue(r, "FECHAABONO", QDate::fromString(oAbono->value(QStringLiteral("Fecha")).toString().left(10), Qt::ISODate));
                oFacs.setValue(r, "IMPORTEABONO", oAbono->value(QStringLiteral("Total")).toDouble());
                // A credit note for the whole invoice replaces it ("S", with
                // the rectified figures); one for part of it, or a further
                // charge, states the difference ("I"), which needs no
                // rectified figures. A kind the user chose stands.
                TCiHash h = extras(oFacs.value(r, "AEATEXTRA"));
                // Whole when the credit is exactly minus the original in cents. An original of
                // 121.00 and a credit of -121.00 give 12100 == -(-12100), so "S"; a credit of
                // -50.00 gives "I".
                const bool lTotal = Importes::Centimos(oAbono->value(QStringLiteral("Total")).toDouble())
                                    == -Importes::Centimos(oFacs.value(r, "TOTAL").toDouble());
                QString cTipoRect = h.value(QStringLiteral("TipoRectificativa")).toString().trimmed().toUpper();
                if (cTipoRect.isEmpty()) {
                    cTipoRect = lTotal ? QStringLiteral("S") : QStringLiteral("I");
                    h.insert(QStringLiteral("TipoRectificativa"), cTipoRect);
                }
                // The original's base, VAT and surcharge are filled in, as text, only when the
                // user entered neither rectified amount.
                if (cTipoRect == QLatin1String("S") && !h.contains(QStringLiteral("BaseRectificada"))
                    && !h.contains(QStringLiteral("CuotaRectificada"))) {
                    h.insert(QStringLiteral("BaseRectificada"), oAbono->value(QStringLiteral("Base")).toString());
                    h.insert(QStringLiteral("CuotaRectificada"), oAbono->value(QStringLiteral("Iva")).toString());
                    h.insert(QStringLiteral("CuotaRecargoRectificado"), oAbono->value(QStringLiteral("Rec")).toString());
                }
                // The extra values are written back as compact JSON and the row is marked changed,
                // even when nothing was added.
                oFacs.setValue(r, "AEATEXTRA", QString::fromUtf8(QJsonDocument(h.toJson()).toJson(QJsonDocument::Compact)));
                oFacs.setValue(r, "CAMBIADO", 1);
            }
        }
        // A failure sets -2 and replaces MENSAJE with the current reasons. A row at 0 or -3 that
        // passes keeps its state and message.
        if (lFallo) {
            oFacs.setValue(r, "AEAT", -2);
            oFacs.setValue(r, "MENSAJE", m);
        } else if (estado(oFacs.value(r, "AEAT")) == -2) {
            // Refused before and mended since: it is to be sent again.
            oFacs.setValue(r, "AEAT", 0);
            oFacs.setValue(r, "MENSAJE", QString());
            oFacs.setValue(r, "CAMBIADO", 1);
        }
        if (bProgreso)
            bProgreso(r + 1);
    }
}

bool TSeleccionSII::Actualizar()
{
    // An empty selection succeeds without saving anything.
    return oFacs.rowCount() == 0 || (OSRV && OSRV->ActualizaSII(oFacs));
}

bool TSeleccionSII::PuedePosponer(int nFila) const
{
    // Only states to send, refused by the check or by the agency, and postponed can be toggled;
    // accepted and not-applicable ones cannot.
    if (nFila < 0 || nFila >= oFacs.rowCount())
        return false;
    const int n = estado(oFacs.value(nFila, "AEAT"));
    return n <= 0 && n != -4;
}

bool TSeleccionSII::PuedeEditarFiscales(int nFila) const
{
    // Every state up to 0, not applicable included, may be edited; accepted invoices may not.
    return nFila >= 0 && nFila < oFacs.rowCount() && estado(oFacs.value(nFila, "AEAT")) <= 0;
}

bool TSeleccionSII::Posponer(int nFila)
{
    if (!PuedePosponer(nFila))
        return false;
    // Postponed goes back to 0. The other allowed states, 0, -2 and -3, become -1, and the change
    // is saved at once.
    oFacs.setValue(nFila, "AEAT", estado(oFacs.value(nFila, "AEAT")) == -1 ? 0 : -1);
    oFacs.setValue(nFila, "CAMBIADO", 1);
    return Actualizar();
}

QString TSeleccionSII::Memo(int nFila) const
{
    if (nFila < 0 || nFila >= oFacs.rowCount())
        return {};
    const QString c = oFacs.value(nFila, "AEATRESULT").toString();
    // The agency's result takes precedence; the check's message shows only when there is no
    // result.
    return c.trimmed().isEmpty() ? oFacs.value(nFila, "MENSAJE").toString() : c;
}

QStringList TSeleccionSII::Rechazadas() const
{
    QStringList a;
    for (int r = 0; r < oFacs.rowCount(); ++r) {
        if (estado(oFacs.value(r, "AEAT")) != -2)
            continue;
        // The reasons are split on CRLF, trimmed and joined with spaces: "Nº <number> de
        // <dd-MM-yyyy> (<name>): reasons".
        QStringList aMotivos = oFacs.value(r, "MENSAJE").toString().split(kCrLf, Qt::SkipEmptyParts);
        for (QString& c : aMotivos)
            c = c.trimmed();
        a << QStringLiteral("Nº ") + oFacs.value(r, "NUMDOC").toString().trimmed() + QStringLiteral(" de ")
                 + oFacs.value(r, "FECHA").toDate().toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(" (")
                 + oFacs.value(r, "NOMBRE").toString().trimmed() + QStringLiteral("): ") + aMotivos.join(QLatin1Char(' '));
    }
    return a;
}

int TSeleccionSII::nPorEnviar() const
{
    int n = 0;
    // Counts by state alone, so it also includes rows that MensajesUtf8 leaves out for lacking
    // rectified amounts.
    for (int r = 0; r < oFacs.rowCount(); ++r)
        if (TExportSII::lEnMensaje(oFacs.value(r, "AEAT")))
            ++n;
    return n;
}

QStringList TSeleccionSII::Mensajes(const std::function<void(int nFila)>& bProgreso, QString* pEndPoint)
{
    // A fresh exporter over the current rows for each call. The company's name and id are left
    // empty, so the exporter takes the open company's.
    TExportSII o;
    o.oFacs = &oFacs;
    o.cTipo = Tipo();
    o.cLibro = Libro();
    o.OnProgress = bProgreso;
    const QStringList a = o.Mensajes();
    if (pEndPoint)
        *pEndPoint = o.EndPoint();
    return a;
}

QString TSeleccionSII::NombreFichero(int nMensaje) const
{
    const QString cNif = OSRV ? OSRV->Nif().trimmed() : QString();
    // The first file is "SII_<type>_<nif>.xml"; message index 1 gives the suffix "_2", index 2
    // gives "_3".
    return QStringLiteral("SII_") + Tipo() + QLatin1Char('_') + cNif
           + (nMensaje > 0 ? QLatin1Char('_') + QString::number(nMensaje + 1) : QString()) + QStringLiteral(".xml");
}

bool TSeleccionSII::EscribeMensajes(const QStringList& aMensajes, QStringList* pFicheros)
{
    // A desktop folder that was never made (a new user, a server session) is made now.
    QDir().mkpath(Carpeta());
    // The first failed open, write or commit alerts and returns false. Files from earlier messages
    // stay written, and only those are listed.
    for (int i = 0; i < aMensajes.size(); ++i) {
        const QString cFichero = QDir(Carpeta()).filePath(NombreFichero(i));
        ficheros::TSalidaSegura f(cFichero);
        if (!f.open(QIODevice::WriteOnly) || f.write(aMensajes.at(i).toUtf8()) < 0 || !f.commit()) {
            VLMMSGALERT(QStringLiteral("Error en generación del fichero de exportación para la AEAT. Imposible continuar."), cTitulo);
            return false;
        }
        if (pFicheros)
            *pFicheros << cFichero;
    }
    return true;
}

int TSeleccionSII::fila(const QString& cNumero, const QDate& dFecha, const QString& cNif) const
{
    // The first row with that number and date wins. Received invoices must also match the issuer's
    // id.
    for (int r = 0; r < oFacs.rowCount(); ++r) {
        if (oFacs.value(r, "NUMDOC").toString().trimmed() != cNumero || oFacs.value(r, "FECHA").toDate() != dFecha)
            continue;
        if (nLibro == 2) {
            // The issuer went as the Spanish id rule wrote it, or as it is for foreign ids.
            const QString cCif = oFacs.value(r, "CIF").toString().trimmed();
            // The id is compared case-insensitively, both in its GETNIF form, trimmed of the
            // padding, and as stored.
            if (GETNIF(cCif).trimmed().compare(cNif, Qt::CaseInsensitive) != 0 && cCif.compare(cNif, Qt::CaseInsensitive) != 0)
                continue;
        }
        return r;
    }
    return -1;
}

bool TSeleccionSII::ProcesaFactura(const QString& cNumero, const QString& cFecha, const QString& cNif, const QString& cEstado,
                                   int nCodigo, const QString& cDescripcion, const QString& cCSV)
{
    // The answer's date comes in the dd-mm-yyyy form that fecha wrote. An unparsable date matches
    // no ordinary row.
    const int r = fila(cNumero, QDate::fromString(cFecha, QStringLiteral("dd-MM-yyyy")), cNif);
    if (r < 0)
        return false;
    // t is the short summary: the state, a test marker, then either the error code and text, or
    // the CSV and any warning.
    QString t = QStringLiteral("Estado: ") + cEstado + (lPruebas ? QStringLiteral(" [En pruebas]") : QString());
    if (nCodigo != 0) {
        t += kCrLf + QStringLiteral("Error [# ") + QString::number(nCodigo) + QStringLiteral("]: ") + cDescripcion;
    } else {
        if (!cCSV.isEmpty())
            t += kCrLf + QStringLiteral("CSV: ") + cCSV;
        if (!cDescripcion.isEmpty())
            t += kCrLf + QStringLiteral("Aviso: ") + cDescripcion;
    }
    // An error sets -3. A real acceptance stores today's Julian day, which is always positive. A
    // test acceptance resets the row to 0, so it stays to send.
    if (nCodigo != 0) {
        oFacs.setValue(r, "AEAT", -3);
        oFacs.setValue(r, "AEATRESULT", t);
    } else if (!lPruebas) {
        const QDateTime dAhora = bAhora();
        oFacs.setValue(r, "AEAT", dAhora.date().toJulianDay());
        QString c = QStringLiteral("Estado: ") + cEstado + kCrLf + QStringLiteral("Fecha: ")
                    + dAhora.toString(QStringLiteral("dd-MM-yyyy hh:mm:ss")) + kCrLf + QStringLiteral("CSV: ") + cCSV;
        // Accepted with errors: accepted all the same, and the warning kept.
        if (!cDescripcion.isEmpty())
            c += kCrLf + QStringLiteral("Aviso: ") + cDescripcion;
        oFacs.setValue(r, "AEATRESULT", c);
        oFacs.setValue(r, "FECHASII", dAhora.date());
    } else {
        // The test environment records nothing: the invoice goes to the real one later.
        oFacs.setValue(r, "AEAT", 0);
        oFacs.setValue(r, "AEATRESULT", t);
    }
    // MENSAJE always receives the short summary, while an accepted row keeps the fuller result,
    // with time and CSV, in AEATRESULT.
    oFacs.setValue(r, "MENSAJE", t);
    oFacs.setValue(r, "CAMBIADO", 1);
    return true;
}

TRespuestaSII TSeleccionSII::ProcesarRespuesta(const QByteArray& aRespuesta)
{
    TRespuestaSII o;
    TNodo oRaiz;
    if (!leeArbol(aRespuesta, oRaiz)) {
        o.cProblemas = QStringLiteral("La respuesta de la AEAT no es un XML legible.") + kCrLf + kCrLf;
        return o;
    }
    // Body is searched anywhere in the tree; its first child is taken as the whole answer.
    const TNodo* pBody = busca(oRaiz, QStringLiteral("Body"));
    if (!pBody || pBody->aHijos.isEmpty()) {
        o.cProblemas = QStringLiteral("La respuesta de la AEAT no contiene ningún resultado.") + kCrLf + kCrLf;
        return o;
    }
    o.lCuerpo = true;
    const TNodo& oResp = pBody->aHijos.first();
    // The book is read from the answer element's name; when the name names neither, the page's own
    // type is used.
    o.cTipo = oResp.cNombre.contains(QLatin1String("Recibidas")) ? QStringLiteral("S")
              : oResp.cNombre.contains(QLatin1String("Emitidas")) ? QStringLiteral("R")
                                                                   : Tipo();
    const bool lRecibida = o.cTipo == QLatin1String("S");
    // Only direct children of the answer are read. Fault strings are collected as problems, and
    // each RespuestaLinea is one invoice.
    for (const TNodo& h : oResp.aHijos) {
        if (h.cNombre.compare(QLatin1String("CSV"), Qt::CaseInsensitive) == 0) {
            o.cCSV = h.cTexto.trimmed();
        } else if (h.cNombre.compare(QLatin1String("EstadoEnvio"), Qt::CaseInsensitive) == 0) {
            o.cEstadoEnvio = h.cTexto.trimmed();
        } else if (h.cNombre.compare(QLatin1String("faultstring"), Qt::CaseInsensitive) == 0) {
            o.cProblemas += h.cTexto.trimmed() + kCrLf + kCrLf;
        } else if (h.cNombre.compare(QLatin1String("RespuestaLinea"), Qt::CaseInsensitive) == 0) {
            ++o.nLineas;
            const TNodo* pEstado = h.hijo(QStringLiteral("EstadoRegistro"));
            const TNodo* pNum = h.ruta({QStringLiteral("IDFactura"), QStringLiteral("NumSerieFacturaEmisor")});
            const TNodo* pFecha = h.ruta({QStringLiteral("IDFactura"), QStringLiteral("FechaExpedicionFacturaEmisor")});
            // Only received invoices need the issuer to find their row: its NIF, or else the
            // foreign id.
            const TNodo* pNif = !lRecibida ? nullptr
                                : h.ruta({QStringLiteral("IDFactura"), QStringLiteral("IDEmisorFactura"), QStringLiteral("NIF")});
            if (lRecibida && !pNif)
                pNif = h.ruta({QStringLiteral("IDFactura"), QStringLiteral("IDEmisorFactura"), QStringLiteral("IDOtro"),
                               QStringLiteral("ID")});
            // A line lacking its state, number, date or needed issuer is reported by the text of
            // its first child, or its own text when it has none.
            if (!pEstado || !pNum || !pFecha || (lRecibida && !pNif)) {
                o.cProblemas += (h.aHijos.isEmpty() ? h.todo() : h.aHijos.first().todo()) + kCrLf + kCrLf;
                continue;
            }
            const QString cEstado = pEstado->cTexto.trimmed();
            const TNodo* pDesc = h.hijo(QStringLiteral("DescripcionErrorRegistro"));
            const TNodo* pCodigo = h.hijo(QStringLiteral("CodigoErrorRegistro"));
            const TNodo* pCSV = h.hijo(QStringLiteral("CSV"));
            QString cDesc = pDesc ? pDesc->cTexto.trimmed() : QString();
            int nCodigo = pCodigo ? pCodigo->cTexto.trimmed().toInt() : 0;
            // The CSV of the whole sending, unless a duplicate brings the one it was first
            // recorded with.
            QString cCSV = o.cCSV;
            // A duplicate was recorded by an earlier sending (one that timed
            // out, say): it stands as accepted with that sending's code.
            if (nCodigo == 3000 || cDesc.startsWith(QLatin1String("Factura duplicada"), Qt::CaseInsensitive)) {
                const QString cOriginal = pCSV ? pCSV->cTexto.trimmed() : QString();
                cDesc += QStringLiteral(" CSV original: ") + cOriginal;
                if (!cOriginal.isEmpty())
                    cCSV = cOriginal;
                nCodigo = 0;
            } else if (cEstado.startsWith(QLatin1String("Aceptado"), Qt::CaseInsensitive)) {
                nCodigo = 0;
            }
            if (nCodigo != 0)
                ++o.nErroneas;
            const QString cNum = pNum->cTexto.trimmed(), cFecha = pFecha->cTexto.trimmed();
            const QString cNif = pNif ? pNif->cTexto.trimmed() : QString();
            // A line that matches no row is reported with its number, date and, for received
            // invoices, its issuer.
            if (!ProcesaFactura(cNum, cFecha, cNif, cEstado, nCodigo, cDesc, cCSV))
                o.cProblemas += QStringLiteral("No se encontró la factura ") + cNum + QStringLiteral(", de fecha ") + cFecha
                                + (lRecibida ? QStringLiteral(" y CIF: ") + cNif : QString()) + kCrLf + kCrLf;
        }
    }
    // An answer with no invoice lines and no other problem is itself a problem.
    if (o.nLineas == 0 && o.cProblemas.isEmpty())
        o.cProblemas = QStringLiteral("La respuesta de la AEAT no contiene ninguna factura.") + kCrLf + kCrLf;
    return o;
}

TRespuestaSII TSeleccionSII::Responde(const QByteArray& aRespuesta)
{
    TRespuestaSII o = ProcesarRespuesta(aRespuesta);
    // The states are saved even when problems were found, so every invoice that was answered keeps
    // its state.
    if (!Actualizar())
        VLMMSGSTOP(QStringLiteral("No se pudieron guardar los estados SII de las facturas. Repita el envío: lo ya registrado "
                                  "volverá como \"Factura duplicada\"."),
                   cTitulo);
    if (!o.cProblemas.isEmpty()) {
        // Problems are written to "Errores SII.txt" in Carpeta. The raw answer, a line of 80
        // dashes and the problems go to bInforme only when sending is allowed and a handler is
        // set.
        ficheros::EscribeEntero(QDir(Carpeta()).filePath(QStringLiteral("Errores SII.txt")), o.cProblemas.toUtf8());
        VLMMSGALERT(QStringLiteral("Se han producido errores no procesables en el tratamiento de la respuesta de la AEAT.") + kCrLf
                        + QStringLiteral("Examine el fichero 'Errores SII' que se ha depositado en su escritorio. Si tiene alguna "
                                         "duda consulte con la AEAT."),
                    cTitulo);
        if (lPermitirEnvio && bInforme)
            bInforme(QString::fromUtf8(aRespuesta) + kCrLf + QString(80, QLatin1Char('-')) + kCrLf + o.cProblemas);
    }
    // No invoice was answered (a fault, say): neither a success nor a count
    // of errors to report.
    if (o.nLineas == 0)
        return o;
    if (o.nErroneas > 0)
        VLMMSGALERT(QStringLiteral("Se han producido errores en ") + QString::number(o.nErroneas)
                        + QStringLiteral(" facturas. Revise los mismos antes de intentar el reenvío."),
                    cTitulo);
    else
        VLMMSGINFO(QStringLiteral("Exportación realizado con éxito"), cTitulo);
    // Set only when at least one invoice line was answered, even if every one was an error.
    lEnviado = true;
    return o;
}

bool TSeleccionSII::Recibe(const TEnvioSII& oEnvio)
{
    // oUltimo records the time, server and HTTP status of every attempt; its state text is filled
    // in below.
    oUltimo = {bAhora(), oEnvio.cServidor.trimmed(), oEnvio.nHttp, {}};
    const QString cNada = QStringLiteral("No se ha cambiado el estado de ninguna factura.");
    // Cancelled, timed-out and unreachable sendings change no invoice and return false.
    if (oEnvio.lCancelado) {
        oUltimo.cEstadoEnvio = QStringLiteral("Cancelado");
        VLMMSGINFO(QStringLiteral("Envío cancelado. ") + cNada, cTitulo);
        return false;
    }
    if (oEnvio.lTiempoAgotado) {
        oUltimo.cEstadoEnvio = QStringLiteral("Sin respuesta");
        // The agency may have recorded the invoices all the same: sending
        // again brings those back as duplicates, kept as accepted.
        VLMMSGALERT(oEnvio.cError + kCrLf + cNada + kCrLf + kCrLf
                        + QStringLiteral("Pulse 'Enviar' de nuevo: las facturas que la AEAT ya hubiera registrado volverán "
                                         "como \"Factura duplicada\" y quedarán como enviadas."),
                    cTitulo);
        return false;
    }
    const bool lSoap = oEnvio.aRespuesta.contains("Envelope");
    // No HTTP status means no connection. Non-200 statuses are refused unless the body is SOAP, so
    // a SOAP fault sent with an error status is still parsed.
    if (oEnvio.nHttp == 0 || (!lSoap && oEnvio.nHttp != 200)) {
        oUltimo.cEstadoEnvio = oEnvio.nHttp ? QStringLiteral("Error HTTP %1").arg(oEnvio.nHttp) : QStringLiteral("Sin conexión");
        VLMMSGALERT((oEnvio.nHttp && oEnvio.cError.isEmpty()
                         ? QStringLiteral("El servidor de la AEAT ha respondido con el error HTTP %1.").arg(oEnvio.nHttp)
                         : oEnvio.cError)
                        + kCrLf + cNada,
                    cTitulo);
        return false;
    }
    const TRespuestaSII o = Responde(oEnvio.aRespuesta);
    // The answer's own sending state, or "Error SOAP" for a body without one, or "Respuesta
    // ilegible" when no body was found.
    oUltimo.cEstadoEnvio = !o.cEstadoEnvio.isEmpty() ? o.cEstadoEnvio
                           : o.lCuerpo               ? QStringLiteral("Error SOAP")
                                                     : QStringLiteral("Respuesta ilegible");
    return o.lCuerpo;
}
