/*
 * Routes every message box through one process-wide presenter held in a function-local static.
 * That slot starts with a quiet presenter, which logs the title and text and answers with the
 * default button's result. The VLMMSG* helpers fill a TVlmMsgRequest with fixed captions and
 * results and pass it to the current presenter; an empty title is replaced by the stored
 * application title. setVlmMsgPresenter swaps the owned presenter and hands back the previous one.
 * The scoped recording presenter uses that swap to install itself and to restore its predecessor
 * on destruction.
 */
#include "platform/ui/VlmMsg.h"
#include <QDebug>

namespace {

class TQuietPresenter : public IVlmMsgPresenter {
public:
    int present(TVlmMsgRequest& oReq) override
    {
        qInfo().noquote() << oReq.cTitle << ":" << oReq.cText;
        // nDefault is 1-based: with results {6, 7} and nDefault 2 the answer is 7. A default
        // outside that range gives VLM_CERRAR.
        if (oReq.nDefault >= 1 && oReq.nDefault <= oReq.aResults.size())
            return oReq.aResults.at(oReq.nDefault - 1);
        return VLM_CERRAR;
    }
};

// A function-local static is built on first use, so a presenter exists whenever any helper first
// asks for one.
std::unique_ptr<IVlmMsgPresenter>& presenterSlot()
{
    static std::unique_ptr<IVlmMsgPresenter> o = std::make_unique<TQuietPresenter>();
    return o;
}

QString& appTitle()
{
    static QString c = QStringLiteral("Tabulon Local");
    return c;
}

int show(TVlmMsgRequest::Kind nKind, const QString& cText, const QString& cTitle, const QStringList& aButtons,
         const QList<int>& aResults, int nDefault, const QString& cImage)
{
    TVlmMsgRequest oReq;
    oReq.nKind = nKind;
    oReq.cText = cText;
    oReq.cTitle = cTitle.isEmpty() ? appTitle() : cTitle;
    oReq.aButtons = aButtons;
    oReq.aResults = aResults;
    oReq.nDefault = nDefault;
    oReq.cImage = cImage;
    return vlmMsgPresenter().present(oReq);
}

} // namespace

IVlmMsgPresenter& vlmMsgPresenter()
{
    return *presenterSlot();
}

std::unique_ptr<IVlmMsgPresenter> setVlmMsgPresenter(std::unique_ptr<IVlmMsgPresenter> oPresenter)
{
    // The old presenter is moved out before the slot is refilled. Passing null installs a fresh
    // quiet presenter, so the slot never holds null.
    std::unique_ptr<IVlmMsgPresenter> oOld = std::move(presenterSlot());
    presenterSlot() = oPresenter ? std::move(oPresenter) : std::make_unique<TQuietPresenter>();
    return oOld;
}

QString vlmAppTitle()
{
    return appTitle();
}

void setVlmAppTitle(const QString& cTitle)
{
    appTitle() = cTitle;
}

int VLMMSGBOX(const QString& cText, const QString& cTitle, const QStringList& aButtons, const QList<int>& aResults,
              int nDefault, const QString& cImage)
{
    return show(TVlmMsgRequest::Box, cText, cTitle, aButtons, aResults, nDefault, cImage);
}

void VLMMSGINFO(const QString& cText, const QString& cTitle, const QString& cImage)
{
    show(TVlmMsgRequest::Info, cText, cTitle, {QStringLiteral("Cerrar")}, {VLM_CERRAR}, 1, cImage);
}

void VLMMSGALERT(const QString& cText, const QString& cTitle, const QString& cImage)
{
    show(TVlmMsgRequest::Alert, cText, cTitle, {QStringLiteral("Cerrar")}, {VLM_CERRAR}, 1, cImage);
}

void VLMMSGERROR(const QString& cText, const QString& cTitle, const QString& cImage)
{
    show(TVlmMsgRequest::Error, cText, cTitle, {QStringLiteral("Cerrar")}, {VLM_CERRAR}, 1, cImage);
}

void VLMMSGSTOP(const QString& cText, const QString& cTitle, const QString& cImage)
{
    show(TVlmMsgRequest::Stop, cText, cTitle, {QStringLiteral("Cerrar")}, {VLM_CERRAR}, 1, cImage);
}

bool VLMMSGYESNO(const QString& cText, const QString& cTitle, int nDefault, const QString& cImage)
{
    // Only the Sí button counts as true; closing the box (VLM_CERRAR) reads the same as No.
    return show(TVlmMsgRequest::YesNo, cText, cTitle, {QStringLiteral("Sí"), QStringLiteral("No")}, {VLM_SI, VLM_NO},
                nDefault, cImage) == VLM_SI;
}

bool VLMMSGINPUT(const QString& cText, const QString& cTitle, QString& cValue, const QString& cImage)
{
    TVlmMsgRequest oReq;
    oReq.nKind = TVlmMsgRequest::Input;
    oReq.cText = cText;
    oReq.cTitle = cTitle.isEmpty() ? appTitle() : cTitle;
    oReq.aButtons = {QStringLiteral("Aceptar")};
    oReq.aResults = {VLM_ACEPTAR};
    oReq.cImage = cImage;
    oReq.cValue = cValue;
    // Any result other than Aceptar leaves cValue exactly as the caller passed it.
    if (vlmMsgPresenter().present(oReq) != VLM_ACEPTAR)
        return false;
    cValue = oReq.cValue;
    return !cValue.isEmpty();
}

int TRecordingMsgPresenter::present(TVlmMsgRequest& oReq)
{
    aShown << Shown{oReq.nKind, oReq.cTitle, oReq.cText};
    // Queued answers are consumed in order, one per request. An Input request takes the queued
    // text only when the queued result is Aceptar.
    if (!m_aAnswers.isEmpty()) {
        const auto a = m_aAnswers.takeFirst();
        if (oReq.nKind == TVlmMsgRequest::Input && a.first == VLM_ACEPTAR)
            oReq.cValue = a.second;
        return a.first;
    }
    if (oReq.nDefault >= 1 && oReq.nDefault <= oReq.aResults.size())
        return oReq.aResults.at(oReq.nDefault - 1);
    return VLM_CERRAR;
}

TScopedRecordingPresenter::TScopedRecordingPresenter()
{
    auto o = std::make_unique<TRecordingMsgPresenter>();
    // The raw pointer stays valid because the presenter slot owns the object until the destructor
    // swaps it back out.
    m_pRec = o.get();
    m_oPrevious = setVlmMsgPresenter(std::move(o));
}

TScopedRecordingPresenter::~TScopedRecordingPresenter()
{
    // Restoring the previous presenter returns the recording one, which is destroyed here when the
    // returned unique_ptr is dropped.
    setVlmMsgPresenter(std::move(m_oPrevious));
}
