#pragma once
// The account-code field of the dialogs and pages that take an account or
// a range of accounts (ledger, listings, reassignment, statements): a 10-character upper-case
// edit, its search button and the account's name beside it. On leaving, a
// typed code is normalised with FORMATCUENTA ("129." becomes 1290000000)
// and, when at least nMinimo characters long, looked up with BUSCACUENTA:
// found, the edit takes the code and the label its name; not found, the
// edit keeps what was typed and the label shows cSinCuenta. The button opens
// the account picker on the typed text.

#include <QWidget>

class QLineEdit;

class TVlmButton;
class TVlmEdit;
class TVlmNoEdit;

class TEdCuenta : public QWidget {
    Q_OBJECT
public:
    TEdCuenta(const QString& cSinCuenta, int nMinimo, QWidget* oParent = nullptr);

    TVlmEdit* oEdit = nullptr;
    TVlmButton* oBtnBuscar = nullptr;
    TVlmNoEdit* oNombre = nullptr;

    QString cCuenta() const;
    QString cNombre() const;
    void SetCuenta(const QString& cCodigo, const QString& cNombre);
    // What leaving the edit does (also run by the dialogs before they accept).
    void Sale();
    void Busca();
    // The search hints shown over the edit ("Opciones de búsqueda").
    static QString TextoAyuda();
    // A plain account edit of a dialog made to behave as this field does:
    // on leaving, the "." shorthand is expanded and a code or a name is
    // looked up with BUSCACUENTA (the picker shows the list when the text
    // names more than one account); not found, the expanded text stays.
    static void EnlazaEdit(QLineEdit* e);

signals:
    // The edit was left or the picker chose: the code and name now shown
    // (an empty name when the code was not found or is empty).
    void Cambiada(const QString& cCodigo, const QString& cNombre);

private:
    QString m_cSinCuenta;
    int m_nMinimo;
    QString m_cComprobado;  // the text last looked up: leaving again does not ask twice
    bool m_lBuscando = false;
};
