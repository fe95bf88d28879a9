#pragma once
// The message-box family. Every message, warning, question and one-line
// prompt of the program goes through these functions, and they all go
// through one replaceable presenter: the GUI installs the themed box; tests
// install a recording presenter and read back exactly what the user saw.

#include <QString>
#include <QStringList>
#include <QList>
#include <memory>

class QObject;

// Dialog results, as the program's callers compare them.
enum VlmMsgResult { VLM_ACEPTAR = 1, VLM_CANCELAR = 2, VLM_SI = 6, VLM_NO = 7, VLM_CERRAR = 8 };

struct TVlmMsgRequest {
    enum Kind { Box, Info, Alert, Error, Stop, YesNo, Input, NoModal };
    Kind nKind = Box;
    QString cText;
    QString cTitle;
    QStringList aButtons;   // captions, in the order shown left to right
    QList<int> aResults;    // result of each caption
    int nDefault = 1;       // 1-based position of the focused button
    QString cImage;
    QString cValue;         // Input: the starting value
    int nDelay = 0;         // NoModal: milliseconds before showing
};

class IVlmMsgPresenter {
public:
    virtual ~IVlmMsgPresenter() = default;
    // Shows the box and returns the result of the button pressed, 8 when it
    // was closed without one. For Input, cValue holds the edited text on return.
    virtual int present(TVlmMsgRequest& oReq) = 0;
};

// The installed presenter; a quiet one that answers the default button is
// used until the program installs its own.
IVlmMsgPresenter& vlmMsgPresenter();
// Installs a presenter and returns the one it replaces (ownership passes).
std::unique_ptr<IVlmMsgPresenter> setVlmMsgPresenter(std::unique_ptr<IVlmMsgPresenter> oPresenter);

// The application title, default of every omitted title.
QString vlmAppTitle();
void setVlmAppTitle(const QString& cTitle);

int VLMMSGBOX(const QString& cText = QStringLiteral("No caption"), const QString& cTitle = QString(),
              const QStringList& aButtons = {QStringLiteral("Aceptar"), QStringLiteral("Cancelar")},
              const QList<int>& aResults = {VLM_ACEPTAR, VLM_CANCELAR}, int nDefault = 1,
              const QString& cImage = QStringLiteral("information"));
void VLMMSGINFO(const QString& cText = QStringLiteral("No caption"), const QString& cTitle = QString(),
                const QString& cImage = QStringLiteral("information"));
void VLMMSGALERT(const QString& cText = QStringLiteral("No caption"), const QString& cTitle = QString(),
                 const QString& cImage = QStringLiteral("warning"));
void VLMMSGERROR(const QString& cText = QStringLiteral("No caption"), const QString& cTitle = QString(),
                 const QString& cImage = QStringLiteral("warning"));
void VLMMSGSTOP(const QString& cText = QStringLiteral("No caption"), const QString& cTitle = QString(),
                const QString& cImage = QStringLiteral("forbidden"));
bool VLMMSGYESNO(const QString& cText = QStringLiteral("No caption"), const QString& cTitle = QString(),
                 int nDefault = 1, const QString& cImage = QStringLiteral("Help"));
// True when "Aceptar" closed the box and the value is not empty; cValue is
// written back only when "Aceptar" closed it.
bool VLMMSGINPUT(const QString& cText, const QString& cTitle, QString& cValue,
                 const QString& cImage = QStringLiteral("help"));

// A presenter for tests: records every request and answers from a queue
// (the default button's result when the queue is empty).
class TRecordingMsgPresenter : public IVlmMsgPresenter {
public:
    struct Shown {
        TVlmMsgRequest::Kind nKind;
        QString cTitle;
        QString cText;
    };
    int present(TVlmMsgRequest& oReq) override;
    void answer(int nResult, const QString& cValue = QString()) { m_aAnswers << qMakePair(nResult, cValue); }
    QList<Shown> aShown;
private:
    QList<QPair<int, QString>> m_aAnswers;
};

// Installs a recording presenter for the life of the object and restores the
// previous one afterwards.
class TScopedRecordingPresenter {
public:
    TScopedRecordingPresenter();
    ~TScopedRecordingPresenter();
    TRecordingMsgPresenter& operator*() { return *m_pRec; }
    TRecordingMsgPresenter* operator->() { return m_pRec; }
private:
    TRecordingMsgPresenter* m_pRec;
    std::unique_ptr<IVlmMsgPresenter> m_oPrevious;
};
