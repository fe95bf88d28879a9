#pragma once
// The quick period links of the pages and print dialogs: "0" (the whole
// company year) and "1" to "4" (its quarters), in a row. A click tells the
// owner the link's number; the owner sets its dates and reloads as it needs.

#include <QWidget>
#include <functional>

class QDate;
class TVlmDateEdit;
class TVlmHyperlink;

// A date field of a range: "dd-mm-yyyy" with its calendar.
TVlmDateEdit* CampoFecha(QWidget* oParent, const QDate& d);

class TEnlacesPeriodo : public QWidget {
    Q_OBJECT
public:
    // cRotulo: the caption before the links (none when empty).
    explicit TEnlacesPeriodo(QWidget* oParent = nullptr, const QString& cRotulo = QString());
    std::function<void(int nEnlace)> OnEnlace;
    // The link of a number (0 to 4), for tests and keyboard-less callers.
    TVlmHyperlink* oEnlace(int n) const { return n >= 0 && n < 5 ? m_aEnlaces[n] : nullptr; }
    void Pulsa(int n);

private:
    TVlmHyperlink* m_aEnlaces[5] = {};
};
