#include "masters/TEdCuenta.h"
#include "components/TVlmControls.h"
#include "components/VlmIconos.h"
#include "masters/Buscadores.h"
#include "services/Cuentas.h"
#include <QHBoxLayout>
#include <QLineEdit>
#include <memory>

TEdCuenta::TEdCuenta(const QString& cSinCuenta, int nMinimo, QWidget* oParent)
    : QWidget(oParent), m_cSinCuenta(cSinCuenta), m_nMinimo(nMinimo)
{
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    oEdit = new TVlmEdit(this);
    oEdit->setMaxLength(10);
    oEdit->setToolTip(QStringLiteral("<b>Opciones de búsqueda</b>") + TextoAyuda().toHtmlEscaped().replace(QStringLiteral("\r\n"), QStringLiteral("<br>")));
    oEdit->setFixedWidth(oEdit->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 18);
    oBtnBuscar = new TVlmButton(this);
    oBtnBuscar->setIcon(vlmIcono(QStringLiteral("busqueda"), palette().color(QPalette::ButtonText), 16));
    oBtnBuscar->setFocusPolicy(Qt::NoFocus);
    oBtnBuscar->setFixedWidth(30);
    oBtnBuscar->setToolTip(QStringLiteral("Buscar cuenta"));
    oNombre = new TVlmNoEdit(this);
    oNombre->setMinimumWidth(260);
    oNombre->setValue(m_cSinCuenta);
    h->addWidget(oEdit);
    h->addWidget(oBtnBuscar);
    h->addWidget(oNombre, 1);
    connect(oEdit, &QLineEdit::textEdited, this, [this](const QString& c) {
        const int nPos = oEdit->cursorPosition();
        oEdit->setText(c.toUpper());
        oEdit->setCursorPosition(nPos);
    });
    connect(oEdit, &QLineEdit::editingFinished, this, &TEdCuenta::Sale);
    connect(oBtnBuscar, &QPushButton::clicked, this, &TEdCuenta::Busca);
}

QString TEdCuenta::TextoAyuda()
{
    return QStringLiteral(
        "\r\n- Si introduce un número se buscará por cuenta contable que comience con dicho número.\r\n- Si introduce '.' en "
        "la cuenta. Dicho '.' será sustituido por ceros hasta completar la longitud de la cuenta. \r\n- Si introduce un texto se "
        "buscará por el nombre de la cuenta en cualquier posición. \r\n   Si desea forzar a que comience por ese texto incluya "
        "'%' al final");
}

void TEdCuenta::EnlazaEdit(QLineEdit* e)
{
    // The text last resolved, so that leaving again asks nothing, and a
    // guard against the picker's own focus changes.
    auto lBuscando = std::make_shared<bool>(false);
    QObject::connect(e, &QLineEdit::editingFinished, e, [e, lBuscando] {
        const QString cTecleado = e->text().trimmed();
        if (*lBuscando || cTecleado.isEmpty() || e->property("cuentaResuelta").toString() == cTecleado)
            return;
        *lBuscando = true;
        QString cCodigo = cTecleado, cNombre;
        double nSaldo = 0;
        const bool lHay = BUSCACUENTA(cCodigo, cNombre, nSaldo) && !cCodigo.isEmpty();
        const QString cFinal = lHay ? cCodigo : FORMATCUENTA(cTecleado);
        e->setText(cFinal);
        e->setProperty("cuentaResuelta", cFinal);
        *lBuscando = false;
    });
}

QString TEdCuenta::cCuenta() const
{
    return oEdit->text().trimmed();
}

QString TEdCuenta::cNombre() const
{
    return oNombre->Value().toString();
}

void TEdCuenta::SetCuenta(const QString& cCodigo, const QString& cNombre)
{
    oEdit->setText(cCodigo);
    oNombre->setValue(cCodigo.isEmpty() ? m_cSinCuenta : cNombre);
    m_cComprobado = cCodigo;
}

void TEdCuenta::Sale()
{
    if (m_lBuscando || oEdit->text() == m_cComprobado)
        return;
    const QString cTecleado = FORMATCUENTA(oEdit->text().trimmed());
    oEdit->setText(cTecleado);
    m_cComprobado = cTecleado;
    if (cTecleado.isEmpty() || cTecleado.size() < m_nMinimo) {
        oNombre->setValue(m_cSinCuenta);
        emit Cambiada(cTecleado, QString());
        return;
    }
    m_lBuscando = true;
    QString cCodigo = cTecleado, cNom;
    double nSaldo = 0;
    const bool lHay = BUSCACUENTA(cCodigo, cNom, nSaldo) && !cCodigo.isEmpty();
    if (lHay)
        SetCuenta(cCodigo, cNom);
    else
        oNombre->setValue(m_cSinCuenta);  // the typed code stays: it still bounds as typed
    m_lBuscando = false;
    emit Cambiada(lHay ? cCodigo : cTecleado, lHay ? cNom : QString());
}

void TEdCuenta::Busca()
{
    m_lBuscando = true;
    QString cCodigo = FORMATCUENTA(oEdit->text().trimmed()), cNom;
    double nSaldo = 0;
    const bool lHay = BUSCACUENTA(cCodigo, cNom, nSaldo, true) && !cCodigo.isEmpty();
    if (lHay)
        SetCuenta(cCodigo, cNom);
    m_lBuscando = false;
    oEdit->setFocus();
    if (lHay)
        emit Cambiada(cCodigo, cNom);
}
