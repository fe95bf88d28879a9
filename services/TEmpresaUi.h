#pragma once
// What opening, choosing and logging into a company asks of the screen. The
// services object stays free of windows: the shell installs an
// implementation (login dialog, company chooser, main-window title); until
// then, and in tests, a quiet one answers that nothing was chosen.

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

// A company file of the data folder.
struct TEmpresaFichero {
    QString cNombre;     // file name with its extension
    QDateTime dFecha;    // last written
    qint64 nBytes = 0;
    // "dd-MM-yyyy hh:mm:ss", as the lists show it.
    QString cFecha() const { return dFecha.toString(QStringLiteral("dd-MM-yyyy hh:mm:ss")); }
    // Whole kilobytes + " KB".
    QString cTamano() const { return QString::number(nBytes / 1024) + QStringLiteral(" KB"); }
};

class IEmpresaUi {
public:
    virtual ~IEmpresaUi() = default;
    // The login dialog over the main window, showing the company's name, the
    // name field preset to cNombre and the focus in the password. Its OK
    // succeeds only through bCheckLogin(name, password). True when it did.
    virtual bool Login(const QString& cEmpresa, const QString& cNombre,
                       const std::function<bool(const QString&, const QString&)>& bCheckLogin)
    {
        return false;
    }
    // The chooser "Selección de empresa activa": the file name picked, or
    // an empty text when cancelled.
    virtual QString ElegirEmpresa(const QList<TEmpresaFichero>& aEmpresas) { return QString(); }
    // The main window's title and its working-range label (empty when no
    // company is open).
    virtual void MostrarEmpresa(const QString& cTitulo, const QString& cRango) {}
};

IEmpresaUi& EmpresaUi();
// Installs an implementation and returns the one it replaces.
std::unique_ptr<IEmpresaUi> SetEmpresaUi(std::unique_ptr<IEmpresaUi> oUi);

// The password of the company transfer packages (".dbz"). A setting of the
// program whose default is the database key, so packages travel between
// installations that keep the default.
namespace ClavePaquete {
QString value();
void setOverride(const QString& cClave);  // empty restores the default
}
