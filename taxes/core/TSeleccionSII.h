#pragma once
// What the SII sending window does with its invoices, without a screen:
// the selection of one book and date range, its checks before sending,
// postponing, the message files, and the agency's answer recorded in each
// invoice's SII state (Facturas.Aeat / AeatResult / FechaSii).
//
//   TSeleccionSII o;
//   o.Filtrar(1, dDesde, dHasta);   // 1 issued, 2 received
//   o.Validar();  o.Actualizar();
//   QStringList aMsg = o.Mensajes(); // written with EscribeMensajes()
//   ... TEnvioSII sends each one ...
//   o.Responde(aRespuesta);          // states saved, the user told

#include "platform/sql/MemDataset.h"

#include <QDateTime>
#include <QString>
#include <functional>

// The legend of a state: its text and its image.
struct TEstadoSII {
    QString cTexto;
    QString cImagen;
};

// What one answer held.
struct TRespuestaSII {
    bool lCuerpo = false;   // a SOAP body was found
    QString cTipo;          // "R" or "S" by the answer's element name
    QString cEstadoEnvio;   // "Correcto", "ParcialmenteCorrecto", "Incorrecto"
    QString cCSV;           // the submission's secure verification code
    int nLineas = 0;        // answer lines read
    int nErroneas = 0;      // lines with an error code
    QString cProblemas;     // what could not be matched or read
};

class TEnvioSII;

// The last exchange with the agency, for the portal tab.
struct TUltimoEnvioSII {
    QDateTime dMomento;
    QString cServidor;
    int nHttp = 0;
    QString cEstadoEnvio;  // the answer's EstadoEnvio, or why there is none
};

class TSeleccionSII {
public:
    vsql::MemDataset oFacs;
    int nLibro = 1;          // 1 issued, 2 received
    bool lPruebas = false;   // the answers come from the agency's test environment
    bool lValidado = false;  // the selection has been validated
    bool lEnviado = false;   // an answer has been processed
    QString cCarpeta;        // where the files go; empty: the desktop
    QString cTitulo = QStringLiteral("AEAT - Suministro de información de Iva (SII)");
    bool lPermitirEnvio = false;  // the user lets the error report go to the publisher
    // Sends the error report (the window hands it to the publisher's error log).
    std::function<void(const QString& cInforme)> bInforme;
    // The moment answers are recorded at (tests fix it).
    std::function<QDateTime()> bAhora = [] { return QDateTime::currentDateTime(); };

    QString Tipo() const { return nLibro == 2 ? QStringLiteral("S") : QStringLiteral("R"); }
    QString Libro() const { return nLibro == 2 ? QStringLiteral("FacturasRecibidas") : QStringLiteral("FacturasEmitidas"); }
    QString Carpeta() const;

    // The legend of every state, in the legend's order, and of one value.
    static QList<int> EstadosLeyenda();
    static TEstadoSII Estado(const QVariant& uAeat);
    // Where a new selection starts: the last sending, else 30 days ago; an
    // invoice still to send from before then moves the start back to it.
    static QDate DesdeInicial(const QDate& dHoy = QDate::currentDate());
    // The date of the oldest invoice still to send (never sent, refused by
    // the check or by the agency); invalid when there is none.
    static QDate PrimeraPendiente();

    // Loads the book's invoices of the range; clears the flags.
    bool Filtrar(int nLibroSel, const QDate& dDesde, const QDate& dHasta);
    // Checks every invoice still to send: the counterpart, the summary
    // invoices' ticket range and the rectified invoice; a failing one gets
    // -2 and its messages (in the selection) and is not sent; one refused
    // before that passes now is to send again. bProgreso after each row.
    void Validar(const std::function<void(int nFila)>& bProgreso = {});
    // Saves the states of the rows marked changed, in one transaction.
    bool Actualizar();
    // Postponed <-> to be sent, saved at once; false when the state does
    // not allow it or it could not be saved.
    bool PuedePosponer(int nFila) const;
    bool PuedeEditarFiscales(int nFila) const;
    bool Posponer(int nFila);
    // What the memo shows for a row: the last answer, else this page's message.
    QString Memo(int nFila) const;
    // The invoices the last check refused, one line each: number, date,
    // party and the check's own reasons.
    QStringList Rechazadas() const;
    // How many invoices of the selection the next message carries: still
    // to send and not refused by the check.
    int nPorEnviar() const;

    // The messages of the invoices to send, and the book's service path.
    QStringList Mensajes(const std::function<void(int nFila)>& bProgreso = {}, QString* pEndPoint = nullptr);
    // "SII_" + R/S + "_" + tax id + ".xml" (a second message and later: "_2"...).
    QString NombreFichero(int nMensaje = 0) const;
    // Writes them exactly as built; false after "Error en generación...".
    bool EscribeMensajes(const QStringList& aMensajes, QStringList* pFicheros = nullptr);

    // Reads the agency's answer and records every line in its invoice (in
    // the selection); DTDs and entities are refused as unreadable.
    TRespuestaSII ProcesarRespuesta(const QByteArray& aRespuesta);
    // Records one answer line in the invoice of that number, date (dd-mm-yyyy)
    // and, for received invoices, issuer's tax id; false when not in the selection.
    bool ProcesaFactura(const QString& cNumero, const QString& cFecha, const QString& cNif, const QString& cEstado,
                        int nCodigo, const QString& cDescripcion, const QString& cCSV);
    // The whole answer: processed, saved, the problems written to "Errores
    // SII.txt" and reported, and the user told how it went.
    TRespuestaSII Responde(const QByteArray& aRespuesta);

    // What a sending came back with: the answer processed and recorded, or
    // the user told why no invoice changed (time-out, certificates, an HTTP
    // error without an answer). True when an answer was processed.
    bool Recibe(const TEnvioSII& oEnvio);
    TUltimoEnvioSII oUltimo;

private:
    int fila(const QString& cNumero, const QDate& dFecha, const QString& cNif) const;
};
