#pragma once
// The error window of the global error handler: the message, the text of
// the log just written, and one button per option ("&Salir", and when the
// error allows them "&Reintentar" and "&Ignorar").

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;

class TFrmError : public QDialog {
    Q_OBJECT
public:
    TFrmError(const QString& cMessage, const QStringList& aOptions, const QString& cLog, QWidget* pParent = nullptr);
    // Number of the option chosen, 1 when the window was closed otherwise.
    int nOpcion() const { return m_nOpcion; }

    // Shows the window modally and returns the option chosen.
    static int Show(const QString& cMessage, const QStringList& aOptions, const QString& cLog);
    // Makes this window the one the global error handler shows.
    static void Install();

private:
    int m_nOpcion = 1;
};
