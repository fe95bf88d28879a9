#pragma once
// The Norma 34-14 file of SEPA credit transfers (Spanish banking
// association's layout "34145"): the ordering party's header, one block of
// transfers, the empty blocks of other transfers and cheques, and the
// file's totals, each record 600 single-byte characters plus CR LF.
//
//   TBancoExport oExp;
//   oExp.cCif = "B12345678"; ... the ordering party and its account
//   TBancoExportItem& it = oExp.AddItem();
//   it.nImporte = 1234.50; it.cIban = "ES91"; ...
//   if (!oExp.Norma34("/ruta/Remesa 7.txt"))
//       show(oExp.cError);
//
// The file is written beside its target and takes its place only when
// complete: a failure leaves any earlier file as it was. Transfers whose
// amount does not fit the 11-digit field, or without the beneficiary's
// IBAN, are refused before anything is written.

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class QSaveFile;
class TBancoExport;

// A whole IBAN (blanks ignored): its form and its ISO 13616 check digits.
bool IbanValido(const QString& cIban);

// Names, addresses and concepts as the banks take them: the Spanish
// accented capitals and small letters, Ñ and Ç lose their marks; any other
// character is kept; the text ends at the first NUL. Keeps the length.
QString CTOB(const QString& cTexto);

class TBancoExportItem {
public:
    explicit TBancoExportItem(TBancoExport* oParent = nullptr) : oParent(oParent) {}
    void End() { Reset(); oParent = nullptr; }
    void Reset();

    TBancoExport* oParent = nullptr;
    QString cIban, cBanco, cOficina, cDC, cCuenta, cBic;
    QString cNombre, cDomicilio, cPoblacion, cProvincia, cConcepto;  // converted by CTOB when written
    QString cCif;                                                     // written upper-cased, without blanks
    QString cPostal;
    double nImporte = 0;
    QString cEfecto;  // names the bill in error messages

    bool Export(const QByteArray& cRecord);
    void AddImporte();
    QString CuentaBancaria() const;
    QString cPlaza() const;
    QString cPais() const { return QStringLiteral("ES"); }
    // Writes its "03" record and adds its amount.
    bool Norma34();
};

class TBancoExport {
public:
    TBancoExport();
    ~TBancoExport();
    TBancoExport(const TBancoExport&) = delete;
    TBancoExport& operator=(const TBancoExport&) = delete;
    void End() { Reset(); }
    // Closes (discards) an open file, drops the items, empties the texts.
    void Reset();

    QString cCif, cNombre, cDomicilio, cPoblacion, cProvincia;
    QString cSufijo = QStringLiteral("001");
    QString cPostal, cIban, cBanco, cOficina, cDC, cCuenta;
    QString cReferencia;
    QDate dFecGen, dFecEmi;
    QList<std::shared_ptr<TBancoExportItem>> aItems;
    QString cError;
    int nRecs = 0;    // records written since the file was opened
    int nOpers = 0;
    qint64 nTotal = 0;  // in cents

    TBancoExportItem& AddItem();
    // Writes the whole file; true when it is complete at cFichero.
    bool Norma34(const QString& cFichero, bool lDetalle = false);
    // Every transfer the layout cannot carry, one message each: an amount
    // outside the 11-digit field, a beneficiary without a valid IBAN.
    QStringList Comprueba() const;
    // One record (600 characters) plus CR LF; an empty record closes the file.
    bool Export(const QByteArray& cRecord = QByteArray());
    QString CuentaBancaria() const;
    QString cPlaza() const;
    QString cPais() const { return QStringLiteral("ES"); }
    void AddImporte(double nImporte);

    QString cFile;

    // Field helpers of the layout, public for the item.
    static QByteArray Texto(const QString& c, int nAncho);
    static QByteArray Numero(qint64 n, int nAncho);
    static QByteArray Fecha(const QDate& d);
    static QString Cif(const QString& c);

private:
    QByteArray registro(const QByteArray& cTipo, const QByteArray& cOper) const;
    std::unique_ptr<QSaveFile> m_hFile;
    bool m_lFallo = false;
};
