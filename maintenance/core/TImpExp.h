#pragma once
// Export of chosen tables of the open company to an XML file (ISO-8859-1)
// or to fixed-width text files (Windows-1252), and their import back: the
// file is read into a temporary keyed database of the same structure, its
// rows are checked against the master's integrity rules, and only then
// merged into the company, table by table, with the rule the user chose.
//
// Every line of a running process goes to the log (ToLog); only the checks
// before a process starts show message boxes. Nothing a file holds ever
// becomes SQL text: values are bound by their declared type, table and
// column names come from the schema, and the rules' conditions come from the
// master only and run on a runtime of their own that has no file or
// services functions.

#include "maintenance/core/TEstructuraCampos.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

class QIODevice;
class QTemporaryDir;
class TConfigRow;
class TMyDataSource;
class TSalidaXml;
namespace vsql { class Database; class Statement; }
namespace vscript { class Runtime; }

class TImpExp {
public:
    enum TFormato { FormatoXML = 1, FormatoTXT = 2 };
    enum TOpcion { OpActualizar = 1, OpDescartar = 2, OpCancelar = 3 };

    // The company (oEmpresa), the master holding the rules (may be null:
    // every check then fails), the key of the temporary database and the
    // settings row whose entry counters a merge moves (may be null).
    TImpExp(TMyDataSource& oEmpresa, TMyDataSource* oMaster, const QString& cClave, TConfigRow* oConfig = nullptr);
    ~TImpExp();
    TImpExp(const TImpExp&) = delete;
    TImpExp& operator=(const TImpExp&) = delete;

    // Written over a long text in the text format when it does not fit.
    static QString TextoNoTraspasado();

    bool lWorking = false;   // a process runs
    bool lCancel = false;    // cancel requested (the export looks at it)
    bool lExito = false;     // the last process ended without errors
    QString cLog;            // every line logged, each ended by CR LF
    // Called with each log line, and to let messages be processed.
    std::function<void(const QString&)> bLinea;
    std::function<void()> bProcesa;
    // Called at each step of the merge ("fusion:<table>", "contadores",
    // "confirmacion", and "confirmado" once it is committed); a SqlError
    // thrown from it before the commit fails the step, as a failing disk
    // would.
    std::function<void(const QString&)> bPaso;
    void ToLog(const QString& cLinea);

    // The company's tables offered, in the order of the lists.
    QStringList Tablas();
    // A table as the lists show it to the user: "ActivosApuntes" reads
    // "Apuntes de activos".
    static QString NombreTabla(const QString& cTabla);
    // The fields of a company table in its order, with their declared structure.
    QList<TCampoImp> Campos(const QString& cTabla);

    // ------------------------------------------------------------ export
    // false when a check before the start failed (the box was shown);
    // true once the process ran (lExito and the log tell how).
    bool Export(const QStringList& aTablas, TFormato nFormato, bool lUnico, const QString& cDestino);
    qint64 ExportXML(const QString& cTabla, TSalidaXml& oXml);
    // -1 on a write error or a value the fixed width cannot hold (logged).
    qint64 ExportTXT(const QString& cTabla, QIODevice& oFile);

    // ------------------------------------------------------------ import
    bool Import(const QStringList& aTablas, TFormato nFormato, TOpcion nOpcion, const QString& cFichero);
    bool ImportXML(const QString& cFichero, const QStringList& aTablas);
    bool ImportTXT(const QString& cFichero, const QStringList& aTablas);
    // One row of {field, text} into the temporary table.
    bool GrabarRec(const QString& cTabla, const QList<QPair<QString, QString>>& aCampos);
    bool CheckTablaImp(const QString& cTabla);
    bool CheckForkey(const QVariant& uValor, const QString& cClave);
    bool TablaImp(const QString& cTabla, TOpcion nOpcion);

    // ------------------------------------------------------------ layout
    struct TDisenoCampo {
        QString cCampo;
        QString cTipo;        // long texts shown as "B"
        int nLong = 0;
        int nDec = 0;
        int nOffset = 0;      // column the field starts at in the text format
        bool lNuleable = true;
        bool lPrimaria = false;
        QString cIntegridad;  // the field's condition, in words
        QString cClaveForanea;
    };
    QList<TDisenoCampo> Diseno(const QString& cTabla);
    // A rule's condition as the layout prints it ("NoVacio(Valor) y ...").
    static QString CondicionLegible(const QString& cCondicion);

    // Text codecs of the two formats, shared by the tests.
    // Windows-1252: false when a character has no byte there.
    static bool ACp1252(const QString& c, QByteArray& aOut);
    static QString DeCp1252(const QByteArray& a);
    // Long texts: backslash, control characters as escape sequences.
    static QString EscapaMemo(const QString& c);
    static QString DesescapaMemo(const QString& c);

private:
    struct TTablaTmp;
    struct TRegla;
    TTablaTmp* tablaTmp(const QString& cTabla);
    bool abreTemporal(const QStringList& aTablas);
    void cierraTemporal();
    bool valorCampo(const TCampoImp& o, const QString& cTexto, QVariant& uValor, QString& cError) const;
    bool textoCampo(const TCampoImp& o, int nKind, const vsql::Statement& q, int nCol, bool lFijo, QString& cTexto) const;
    void moverContadores();
    bool fusiona(const QStringList& aTablas, TOpcion nOpcion);
    void paso(const QString& cPaso);
    vsql::Database* baseConTabla(const QString& cTabla, const QString& cColumna);

    TMyDataSource& m_oEmp;
    TMyDataSource* m_oMaster;
    QString m_cClave;
    TConfigRow* m_oConfig;
    std::unique_ptr<QTemporaryDir> m_oDirTmp;
    std::unique_ptr<vsql::Database> m_oTmp;
    QString m_cPathTmp;
    QHash<QString, std::shared_ptr<TTablaTmp>> m_hTablas;
    QHash<QString, std::shared_ptr<vsql::Statement>> m_hClaves;
    std::unique_ptr<vscript::Runtime> m_oReglas;
};
