#include "shell/TFrmCalculadora.h"

#include "components/TVlmComponent.h"
#include "components/TVlmControls.h"
#include "components/VlmLook.h"
#include "platform/ui/VlmMsg.h"
#include "services/Importes.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QSpinBox>
#include <cmath>

// ------------------------------------------------------------------ arithmetic

void TCalculadora::opera()
{
    const double n = nValor();
    if (m_cOp.isNull())
        m_nAcum = n;
    else if (m_cOp == QLatin1Char('+'))
        m_nAcum += n;
    else if (m_cOp == QLatin1Char('-'))
        m_nAcum -= n;
    else if (m_cOp == QLatin1Char('*'))
        m_nAcum *= n;
    else if (m_cOp == QLatin1Char('/')) {
        if (n == 0) {
            m_lError = true;
            m_nAcum = 0;
        } else {
            m_nAcum /= n;
        }
    }
    QString c = QString::number(m_nAcum, 'f', 10);
    while (c.contains(QLatin1Char('.')) && (c.endsWith(QLatin1Char('0')) || c.endsWith(QLatin1Char('.'))))
        c.chop(1);
    m_cEntrada = c == QLatin1String("-0") ? QStringLiteral("0") : c;
}

void TCalculadora::Tecla(const QString& c)
{
    if (c == QLatin1String("C")) {
        *this = TCalculadora();
        return;
    }
    if (m_lError)
        *this = TCalculadora();
    if (c.size() == 1 && c.at(0).isDigit()) {
        if (m_lNueva || m_cEntrada == QLatin1String("0"))
            m_cEntrada = c;
        else if (m_cEntrada.size() < 15)
            m_cEntrada += c;
        m_lNueva = false;
    } else if (c == QLatin1String(",") || c == QLatin1String(".")) {
        if (m_lNueva) {
            m_cEntrada = QStringLiteral("0.");
            m_lNueva = false;
        } else if (!m_cEntrada.contains(QLatin1Char('.'))) {
            m_cEntrada += QLatin1Char('.');
        }
    } else if (c == QLatin1String("<")) {
        if (!m_lNueva) {
            m_cEntrada.chop(1);
            if (m_cEntrada.isEmpty() || m_cEntrada == QLatin1String("-"))
                m_cEntrada = QStringLiteral("0");
        }
    } else if (c == QStringLiteral("±")) {
        m_cEntrada = m_cEntrada.startsWith(QLatin1Char('-')) ? m_cEntrada.mid(1) : QLatin1Char('-') + m_cEntrada;
        if (m_cEntrada == QLatin1String("-0"))
            m_cEntrada = QStringLiteral("0");
    } else if (c == QLatin1String("%")) {
        const double n = m_cOp.isNull() ? nValor() / 100.0 : m_nAcum * nValor() / 100.0;
        m_cEntrada = QString::number(n, 'f', 10);
        while (m_cEntrada.contains(QLatin1Char('.')) && (m_cEntrada.endsWith(QLatin1Char('0')) || m_cEntrada.endsWith(QLatin1Char('.'))))
            m_cEntrada.chop(1);
        m_lNueva = true;
    } else if (c == QLatin1String("+") || c == QLatin1String("-") || c == QLatin1String("*") || c == QLatin1String("/")) {
        if (!m_lNueva || m_cOp.isNull())
            opera();
        m_cOp = c.at(0);
        m_lNueva = true;
    } else if (c == QLatin1String("=")) {
        opera();
        m_cOp = QChar();
        m_lNueva = true;
    }
}

double TCalculadora::nValor() const
{
    return m_cEntrada.toDouble();
}

QString TCalculadora::cDisplay() const
{
    if (m_lError)
        return QStringLiteral("Error");
    return QString(m_cEntrada).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString TCalculadora::cResultado() const
{
    return QString::number(Importes::Redondea(nValor()), 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

// ------------------------------------------------------------------ window

TFrmCalculadora::TFrmCalculadora(QWidget* oDestino, QWidget* oParent) : QDialog(oParent), m_oDestino(oDestino)
{
    setWindowTitle(QStringLiteral("Calculadora"));
    auto* g = new QGridLayout(this);
    m_oDisplay = new TVlmLabel(this);
    m_oDisplay->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_oDisplay->setFont(vlmProgramFont(18));
    m_oDisplay->setMinimumHeight(44);
    m_oDisplay->setFrameShape(QFrame::StyledPanel);
    g->addWidget(m_oDisplay, 0, 0, 1, 4);
    const QStringList aTeclas{QStringLiteral("C"), QStringLiteral("<"), QStringLiteral("%"), QStringLiteral("/"),
                              QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("*"),
                              QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("-"),
                              QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("+"),
                              QStringLiteral("±"), QStringLiteral("0"), QStringLiteral(","), QStringLiteral("=")};
    for (int i = 0; i < aTeclas.size(); ++i) {
        auto* b = new TVlmButton(aTeclas.at(i), this);
        b->setMinimumSize(52, 38);
        b->setFocusPolicy(Qt::NoFocus);
        const QString c = aTeclas.at(i);
        connect(b, &QPushButton::clicked, this, [this, c] { pulsa(c); });
        g->addWidget(b, 1 + i / 4, i % 4);
    }
    auto* oOk = new TVlmButton(QStringLiteral("&Aceptar"), this);
    auto* oCancel = new TVlmButton(QStringLiteral("&Cancelar"), this);
    oOk->setFocusPolicy(Qt::NoFocus);
    oCancel->setFocusPolicy(Qt::NoFocus);
    g->addWidget(oOk, 6, 0, 1, 2);
    g->addWidget(oCancel, 6, 2, 1, 2);
    connect(oOk, &QPushButton::clicked, this, [this] {
        Pega();
        accept();
    });
    connect(oCancel, &QPushButton::clicked, this, &QDialog::reject);
    m_oDisplay->setText(oCalc.cDisplay());
    new TVlmComponent(this);
}

void TFrmCalculadora::pulsa(const QString& c)
{
    oCalc.Tecla(c);
    m_oDisplay->setText(oCalc.cDisplay());
}

bool TFrmCalculadora::Pega()
{
    if (!m_oDestino || !m_oDestino->isEnabled())
        return false;
    const QString c = oCalc.cResultado();
    if (auto* e = qobject_cast<QLineEdit*>(m_oDestino.data())) {
        if (e->isReadOnly())
            return false;
        e->setText(c);
        return true;
    }
    if (auto* d = qobject_cast<QDoubleSpinBox*>(m_oDestino.data())) {
        d->setValue(QString(c).replace(QLatin1Char(','), QLatin1Char('.')).toDouble());
        return true;
    }
    if (auto* s = qobject_cast<QAbstractSpinBox*>(m_oDestino.data())) {
        if (QLineEdit* e = s->findChild<QLineEdit*>()) {
            e->setText(c);
            return true;
        }
    }
    return false;
}

void TFrmCalculadora::keyPressEvent(QKeyEvent* e)
{
    const QString t = e->text();
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        pulsa(QStringLiteral("="));
        return;
    }
    if (e->key() == Qt::Key_Backspace) {
        pulsa(QStringLiteral("<"));
        return;
    }
    if (e->key() == Qt::Key_Delete) {
        pulsa(QStringLiteral("C"));
        return;
    }
    if (t.size() == 1 && QStringLiteral("0123456789,.+-*/%=").contains(t)) {
        pulsa(t);
        return;
    }
    QDialog::keyPressEvent(e);
}

void CALCULADORA()
{
    QWidget* oFoco = QApplication::focusWidget();
    TFrmCalculadora oFrm(oFoco, QApplication::activeWindow());
    oFrm.exec();
}
