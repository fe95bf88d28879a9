#pragma once
// What the invoice books page ("Facturas") decides, without any window: the
// invoices of one book between two dates, their totals, the rows an editor's
// save adds, changes or removes, deleting an invoice and the place of the
// shipped 390 summary process. The page only shows this.

#include "platform/sql/MemDataset.h"
#include <QDate>
#include <QList>
#include <QString>
#include <memory>

class TVistaFacturas {
public:
    TVistaFacturas();

    // The rows shown: the fields of the services' DatasetFacturas, each
    // row read when first asked for (a book of 200,000 invoices opens after
    // reading its entry numbers and its totals).
    std::shared_ptr<vsql::MemDataset> oDs;
    QString cTipo = QStringLiteral("S");  // "S" received, "R" issued
    QDate dDesde, dHasta;
    // Totals of the rows counted by the last CalculaTotales.
    double nTotalBase = 0, nTotalCuota = 0;

    // The whole company year, then the rows.
    void Inicia(int nAnio);
    // Reads the rows of the book and dates again.
    void SetData();
    // Quick ranges: 0 the whole year, 1 to 4 its quarters.
    void SetRangoFechas(int nAnio, int nEnlace);
    // Sums BASE and CUOTAS (in cents) over the rows given, each once; given
    // every row, the book's totals kept since the read (no row is read).
    void CalculaTotales(const QList<int>& aFilas);
    void CalculaTotales();
    double nTotal() const;

    int nFilas() const { return oDs->rowCount(); }
    qint64 nAsiento(int nFila) const;
    // The row of an entry number; -1 when it is not shown.
    int FilaDe(qint64 nAsiento) const;

    // After the editor saved: the invoice's row appended (PostAdd) or laid
    // over row nFila (PostEdit). -1 (and the rows untouched) when the books
    // do not have it; then the debug output says so.
    int PostAdd(qint64 nAsiento);
    int PostEdit(qint64 nAsiento, int nFila);
    // Removes row nFila when it is that entry's, else the entry's own row;
    // false when neither.
    bool PostDelete(qint64 nAsiento, int nFila);
    // Deletes the whole entry of row nFila through the services (no
    // question asked here) and drops its row; false when nothing was deleted.
    bool Borra(int nFila);

    // The colour of row nFila's entry: the rows are read without it (COLOR
    // -1) and each is looked up the first time it is asked for, so a big
    // book shows at once and only the rows drawn (or a sort by colour) pay.
    int nColor(int nFila);

    // Notes of row nFila were edited: its CLIP and, when the dialog gave
    // one, its COLOR.
    void MarcaNota(int nFila, bool lNota, int nColor);

    // The journal of the book's invoices (DiarioFacRec or DiarioFacEmi).
    QString cDiario() const;
    // The shipped annual VAT summary process under the data root.
    static QString cFichero390();

private:
    bool leeUna(qint64 nAsiento, QVariantList& aFila) const;
    // A row's amounts (its values in field order) added to (nSigno 1) or
    // taken from (-1) the totals of every row.
    void sumaFila(const QVariantList& aFila, int nSigno);
    qint64 m_nBaseTodas = 0, m_nCuotasTodas = 0;   // cents
};
