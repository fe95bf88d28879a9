/*
 * Builds the error dialog for the global error handler. It shows a critical icon beside the
 * message, an optional read-only log pane and a row of buttons, one per option. Each button stores
 * its 1-based position in m_nOpcion and accepts the dialog, so Show returns that number once the
 * modal loop ends. Install hands Show to setErrorWindow, and from then on errors are reported
 * through this dialog.
 */
#include "shell/TFrmError.h"
#include "platform/error/VelmarError.h"
#include <QApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TFrmError::TFrmError(const QString& cMessage, const QStringList& aOptions, const QString& cLog, QWidget* pParent)
    : QDialog(pParent)
{
    setWindowTitle(QStringLiteral("Error"));
    setObjectName(QStringLiteral("TFrmError"));
    auto* pLayout = new QVBoxLayout(this);

    auto* pTop = new QHBoxLayout;
    auto* pIcon = new QLabel(this);
    pIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));
    pIcon->setAlignment(Qt::AlignTop);
    pTop->addWidget(pIcon);
    // CRLF pairs become single newlines before display; the log text below gets the same
    // treatment.
    auto* pMessage = new QLabel(QString(cMessage).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), this);
    pMessage->setObjectName(QStringLiteral("lblMensaje"));
    pMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);
    pMessage->setWordWrap(true);
    pTop->addWidget(pMessage, 1);
    pLayout->addLayout(pTop);

    auto* pLog = new QPlainTextEdit(this);
    pLog->setObjectName(QStringLiteral("txtLog"));
    pLog->setReadOnly(true);
    pLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    pLog->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    pLog->setPlainText(QString(cLog).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // An empty log hides the pane, and the window then opens 200 pixels high instead of 520.
    pLog->setVisible(!cLog.isEmpty());
    pLayout->addWidget(pLog, 1);

    auto* pButtons = new QHBoxLayout;
    pButtons->addStretch();
    // With no options given, a single "&Salir" button is shown, so the dialog always has a button
    // and it returns 1.
    const QStringList aShown = aOptions.isEmpty() ? QStringList{QStringLiteral("&Salir")} : aOptions;
    for (int i = 0; i < aShown.size(); ++i) {
        auto* pButton = new QPushButton(aShown.at(i), this);
        pButton->setObjectName(QStringLiteral("btnOpcion%1").arg(i + 1));
        pButton->setAutoDefault(i == 0);
        // i is captured by value per button: the first button (i = 0) yields 1, the third yields
        // 3.
        connect(pButton, &QPushButton::clicked, this, [this, i] {
            m_nOpcion = i + 1;
            accept();
        });
        pButtons->addWidget(pButton);
    }
    pLayout->addLayout(pButtons);
    resize(720, cLog.isEmpty() ? 200 : 520);
}

int TFrmError::Show(const QString& cMessage, const QStringList& aOptions, const QString& cLog)
{
    TFrmError oFrm(cMessage, aOptions, cLog, QApplication::activeWindow());
    oFrm.exec();
    return oFrm.nOpcion();
}

void TFrmError::Install()
{
    setErrorWindow([](const QString& cMessage, const QStringList& aOptions, const QString& cLog) {
        return TFrmError::Show(cMessage, aOptions, cLog);
    });
}
