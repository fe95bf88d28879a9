#pragma once
// Test fixture for everything that works on the books through OSRV.
//
//   TTestCompany oCo;                 // temporary data root, company open
//   ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
//   OSRV->Periodo();                  // 2024
//   oCo.db().run("INSERT INTO Cuentas (Codigo, Nombre) VALUES (?, ?)", {"4300000001", "Cliente"});
//
// It makes a fresh temporary folder as the data root with
//   Data/General.db   the master database built from the shipped SQL (keyed),
//   Data/Empresa.db   a company: a copy of the master with the master-only
//                     tables dropped and one Config row (Nombre, Periodo,
//                     Version 23, layouts 3, working range the whole year),
// creates OSRV (a TSqliteContaServicios with "/D <root>"), connects the
// master and opens the company connection. The destructor deletes OSRV and
// the folder. Only one may exist at a time (there is one OSRV).
//
// The master is built once per test binary and copied, so each fixture is cheap.

#include <QString>
#include <QTemporaryDir>

class TMyDataSource;

class TTestCompany {
public:
    struct TOptions {
        int nPeriodo = 2024;
        QString cNombre = QStringLiteral("Empresa de Prueba");
        bool lOpen = true;  // false: OSRV is connected to the master only
    };
    TTestCompany() : TTestCompany(TOptions{}) {}
    explicit TTestCompany(const TOptions& oOpt);
    ~TTestCompany();
    TTestCompany(const TTestCompany&) = delete;
    TTestCompany& operator=(const TTestCompany&) = delete;

    bool isValid() const { return m_cError.isEmpty(); }
    QString error() const { return m_cError; }

    QString root() const;         // the data root, ending with "/"
    QString dataDir() const;      // root() + "Data/"
    QString masterPath() const;   // Data/General.db
    QString companyPath() const;  // Data/Empresa.db
    // The open company connection of OSRV (the fixture must have been built with lOpen).
    TMyDataSource& db() const;

    // Makes another company file from the master (e.g. a second company).
    bool makeCompany(const QString& cFileName, int nPeriodo, const QString& cNombre, QString* pError = nullptr) const;

private:
    QTemporaryDir m_oDir;
    QString m_cError;
};
