/*
 * A dialog that edits one third-party row of a TFormDataset: a code and name header above six
 * pages (Identificación, Tipo, IRPF, Dirección, Cartera, SII) whose controls are bound to columns
 * by cDataField. Values shown in another form than the column stores them (the thousands-marked
 * code, document type, IRPF percentage, SII situation, subclave) are loaded by muestraEspeciales
 * and written back by PreSave, which also creates the accounts. PreAppend and PreEdit prepare the
 * form, and SetEstado enables each role's account edit. Aceptar sends the collected Ficha to
 * TTerceroLogica::Acepta; a rejected field brings its page forward, otherwise the dialog closes
 * with 1, and Cancelar closes with 2.
 */
#include "masters/terceros/TFrmTerceros.h"

#include "components/TVlmControls.h"
#include "components/VlmIconos.h"
#include "masters/Buscadores.h"
#include "masters/TSelectores.h"
#include "masters/claves/TFrmPercepInfo.h"
#include "platform/ui/VlmMsg.h"
#include "services/Cuentas.h"
#include "services/Importes.h"
#include "services/Pitido.h"
#include "services/TContaServicios.h"
#include "shell/CommonFunctions.h"
#include "shell/ScreenFunctions.h"
#include "shell/TFormDataset.h"
#include "shell/TFrmMainLink.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The code as the user reads it, "1.234".
QString textoCodigo(qint64 n)
{
    // Zero or negative codes give empty text, so a blank code edit means "no code yet" (1234 gives
    // "1.234").
    return n > 0 ? Importes::Formato(static_cast<double>(n), 0) : QString();
}

// "15", "15,5" or "15.50" as typed.
double porcentaje(const QString& c)
{
    // Accepts a decimal comma: "15,5" becomes "15.5" and then 15.5. Text that does not parse gives
    // 0.
    return QString(c).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble();
}

// Upper case while typing, the cursor kept where it was.

void soloDigitos(QLineEdit* e, int nMax)
{
    // The validator and the maximum length both cap the edit at nMax digits. The pattern also
    // accepts an empty text, so the field can be left blank.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,%1}").arg(nMax)), e));
    e->setMaxLength(nMax);
}

// The width of n characters of the edit's font, with its frame.
int ancho(const QWidget* w, int n)
{
    // Measures n zeros in the control's font and adds a fixed 18 pixels for the frame.
    return w->fontMetrics().horizontalAdvance(QString(n, QLatin1Char('0'))) + 18;
}

TVlmDbEdit* edit(QWidget* oPadre, const QString& cCampo, int nLargo)
{
    auto* e = new TVlmDbEdit(oPadre);
    e->cDataField = cCampo;
    // The object name is the column name, which lets findChild later find a bound edit such as
    // PAIS.
    e->setObjectName(cCampo);
    e->setMaxLength(nLargo);
    return e;
}

TVlmDbCheckBox* check(QWidget* oPadre, const QString& cCampo, const QString& cTexto)
{
    auto* c = new TVlmDbCheckBox(cTexto, oPadre);
    c->cDataField = cCampo;
    c->setObjectName(cCampo);
    return c;
}

// The reverse of textoCodigo: "1.234" becomes "1234" and then 1234. Text that does not parse gives
// 0.
qint64 codigo(const QString& c)
{
    QString t = c;
    t.remove(QLatin1Char('.'));
    return t.trimmed().toLongLong();
}

// A click on a caption chooses its option.
class TClicElige : public QObject {
public:
    TClicElige(QAbstractButton* b, QObject* p) : QObject(p), m_b(b) {}
    // Never consumes the event, so the label still receives it. A disabled option is not chosen.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonRelease && m_b->isEnabled())
            m_b->setChecked(true);
        return false;
    }
private:
    QAbstractButton* m_b;
};

// Five captions whose index is the situation value 0–4 stored in SIIARRENSITUAINM.
const char* const kSituaciones[] = {
    "0. Sin asignar",
    "1. Inmueble con referencia catastral situado en cualquier punto del territorio español, excepto País Vasco y "
    "Navarra",
    "2. Inmueble con referencia catastral situado en la Comunidad Autónoma del País Vasco o en la Comunidad Foral de "
    "Navarra",
    "3. Inmueble sin referencia catastral",
    "4. Inmueble situado en el extranjero",
};

}  // namespace

TFrmTerceros::TFrmTerceros(QWidget* oParent, std::shared_ptr<TFormDataset> oDataset)
    : TFormInput(oParent, std::move(oDataset))
{
    nHelpId = HelpId;
    lCentered = true;
    lPreSaveInTransaction = true;
    setWindowTitle(QStringLiteral("Terceros"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    CreateForm();
    FormInitialize();
}

void TFrmTerceros::CreateForm()
{
    auto* oMain = new QVBoxLayout(this);
    oMain->setContentsMargins(10, 10, 10, 10);

    // Code and name above the pages; the code is the first bound control,
    // the one the base disables while editing.
    auto* gTop = new QGridLayout;
    oEdCodigo = edit(this, QStringLiteral("CODIGO"), 7);
    oEdCodigo->setAlignment(Qt::AlignRight);
    // Digits and dots up to seven characters, so the code can be typed with or without the
    // thousands mark.
    oEdCodigo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[\\d.]{0,7}")), oEdCodigo));
    oEdCodigo->setFixedWidth(ancho(oEdCodigo, 8));
    oEdNombre = edit(this, QStringLiteral("NOMBRE"), 40);
    oEdNombre->setToolTip(QStringLiteral("<b>Nombre del tercero</b><br>Las personas físicas deben introducirse como: "
                                         "primer apellido, segundo apellido, nombre"));
    oEdNombre->setMinimumWidth(ancho(oEdNombre, 34));
    auto* l1 = new TVlmLabel(QStringLiteral("Código:"), this);
    auto* l2 = new TVlmLabel(QStringLiteral("Nombre:"), this);
    l1->setBuddy(oEdCodigo);
    l2->setBuddy(oEdNombre);
    gTop->addWidget(l1, 0, 0);
    gTop->addWidget(oEdCodigo, 0, 1, Qt::AlignLeft);
    gTop->addWidget(l2, 1, 0);
    gTop->addWidget(oEdNombre, 1, 1);
    gTop->setColumnStretch(1, 1);
    oMain->addLayout(gTop);
    // Normalizes the code and checks it for duplicates when the user leaves the edit.
    connect(oEdCodigo, &QLineEdit::editingFinished, this, &TFrmTerceros::EdCodigoExit);

    oPaginas = new QTabWidget(this);
    oMain->addWidget(oPaginas, 1);
    auto pagina = [this](const QString& cTitulo) {
        auto* w = new QWidget(oPaginas);
        oPaginas->addTab(w, cTitulo);
        return w;
    };
    // Puts the label in column 0 and the widget in column 1, with the label parented to the
    // widget's parent so it sits on the same page.
    auto fila = [](QGridLayout* g, int n, const QString& cEtiqueta, QWidget* w, Qt::Alignment a = Qt::AlignLeft) {
        auto* l = new TVlmLabel(cEtiqueta, w->parentWidget());
        l->setBuddy(w);
        g->addWidget(l, n, 0);
        g->addWidget(w, n, 1, a);
    };

    // ---- Identificación
    {
        QWidget* p = pagina(QStringLiteral("Identificación"));
        auto* v = new QVBoxLayout(p);
        auto* oGrp = new TVlmGroupBox(p);
        oGrp->setTitle(QStringLiteral("Tipo de documento"));
        auto* vg = new QVBoxLayout(oGrp);
        oCifTipo = new TVlmRadioMenu(oGrp);
        oCifTipo->setObjectName(QStringLiteral("CIFTIPO"));
        // Values 1 to 7 follow this order; muestraEspeciales replaces anything outside that range
        // with 1, and EdCifExit relies on 1 and 2.
        oCifTipo->setItems({QStringLiteral("NIF nacional"), QStringLiteral("NIF operador intracomunitario"),
                            QStringLiteral("Pasaporte"), QStringLiteral("Documento oficial propio expedido por su país"),
                            QStringLiteral("Certificado de residencia fiscal"), QStringLiteral("Otro documento probatorio"),
                            QStringLiteral("No censado")});
        vg->addWidget(oCifTipo);
        v->addWidget(oGrp);
        auto* g = new QGridLayout;
        oEdCif = edit(p, QStringLiteral("CIF"), 41);
        vlmSoloMayusculas(oEdCif);
        oEdCif->setMinimumWidth(ancho(oEdCif, 22));
        oEdCifPais = edit(p, QStringLiteral("CIFPAIS"), 6);
        vlmSoloMayusculas(oEdCifPais);
        oEdCifPais->setFixedWidth(ancho(oEdCifPais, 6));
        fila(g, 0, QStringLiteral("Identificador:"), oEdCif);
        fila(g, 1, QStringLiteral("Código País:"), oEdCifPais);
        g->setColumnStretch(1, 1);
        v->addLayout(g);
        v->addStretch(1);
        connect(oEdCif, &QLineEdit::editingFinished, this, &TFrmTerceros::EdCifExit);
    }

    // ---- Tipo
    {
        QWidget* p = pagina(QStringLiteral("Tipo"));
        auto* g = new QGridLayout(p);
        g->setVerticalSpacing(6);
        int n = 0;
        oChkPersonaFisica = check(p, QStringLiteral("PERSONAFISICA"), QStringLiteral("Es persona física"));
        oChkIrpf = check(p, QStringLiteral("IRPF"), QStringLiteral("Tiene retenciones a cuenta"));
        oChkIva = check(p, QStringLiteral("IVA"), QStringLiteral("Sujeto a IVA"));
        oChkRecargo = check(p, QStringLiteral("RECARGO"), QStringLiteral("Sujeto a recargo de equivalencia"));
        oChkGrupo = check(p, QStringLiteral("GRUPOEMPRESA"), QStringLiteral("Pertenece al grupo empresarial"));
        g->addWidget(oChkPersonaFisica, n, 0, 1, 2);
        // Only the second check of each pair advances n, which puts two checks on each row.
        g->addWidget(oChkIrpf, n++, 2, 1, 3);
        g->addWidget(oChkIva, n, 0, 1, 2);
        g->addWidget(oChkRecargo, n++, 2, 1, 3);
        auto* oLinea = new QFrame(p);
        oLinea->setFrameShape(QFrame::HLine);
        oLinea->setFrameShadow(QFrame::Sunken);
        g->addWidget(oLinea, n++, 0, 1, 5);

        // Builds one role row: its check, an account edit showing "automática" when empty, a
        // search button and, for client and provider only, a switch between two captions named
        // after the column plus SWITCH. Each call moves n down one row.
        auto rol = [&](TVlmDbCheckBox*& oChk, const QString& cCampo, const QString& cTexto, TVlmDbEdit*& oEd,
                       const QString& cCuenta, TVlmSwitch** pSw, const QString& cOff, const QString& cOn) {
            oChk = check(p, cCampo, cTexto);
            oEd = edit(p, cCuenta, 10);
            oEd->setFixedWidth(ancho(oEd, 11));
            oEd->setPlaceholderText(QStringLiteral("automática"));
            auto* b = new TVlmButton(p);
            b->setText(QStringLiteral("..."));
            b->setObjectName(QStringLiteral("Busca") + cCuenta);
            b->setFixedWidth(32);
            b->setToolTip(QStringLiteral("Buscar cuenta contable"));
            // Without focus the button leaves the focus in the account edit, and BuscaCuenta sets
            // it back there afterwards.
            b->setFocusPolicy(Qt::NoFocus);
            TVlmDbEdit* e = oEd;
            connect(b, &QPushButton::clicked, this, [this, e] { BuscaCuenta(e); });
            // Only text containing a dot is expanded through FORMATCUENTA; text without one stays
            // as typed.
            connect(e, &QLineEdit::editingFinished, e, [e] {
                // Shorthand "43.1" as everywhere an account is typed.
                if (e->text().contains(QLatin1Char('.')))
                    e->setText(FORMATCUENTA(e->text()));
            });
            g->addWidget(oChk, n, 0);
            g->addWidget(oEd, n, 1);
            g->addWidget(b, n, 2);
            if (pSw) {
                auto* h = new QHBoxLayout;
                h->addWidget(new TVlmLabel(cOff, p));
                *pSw = new TVlmSwitch(p);
                (*pSw)->setObjectName(cCampo + QStringLiteral("SWITCH"));
                h->addWidget(*pSw);
                h->addWidget(new TVlmLabel(cOn, p));
                h->addStretch(1);
                g->addLayout(h, n, 3, 1, 2);
            }
            ++n;
        };
        rol(oChkCliente, QStringLiteral("CLIENTE"), QStringLiteral("Es cliente"), oEdCuentaCliente,
            QStringLiteral("CUENTACLIENTE"), &oSwDeudor, QStringLiteral("Cliente"), QStringLiteral("Deudor"));
        rol(oChkProveedor, QStringLiteral("PROVEEDOR"), QStringLiteral("Es proveedor"), oEdCuentaProveedor,
            QStringLiteral("CUENTAPROVEEDOR"), &oSwAcreedor, QStringLiteral("Proveedor"), QStringLiteral("Acreedor"));
        oChkCriterioCaja = check(p, QStringLiteral("CRITERIOCAJA"), QStringLiteral("Criterio de caja para IVA"));
        g->addWidget(oChkCriterioCaja, n++, 1, 1, 4);
        rol(oChkTrabajador, QStringLiteral("TRABAJADOR"), QStringLiteral("Es trabajador"), oEdCuentaTrabajador,
            QStringLiteral("CUENTATRABAJADOR"), nullptr, {}, {});
        rol(oChkSocio, QStringLiteral("SOCIO"), QStringLiteral("Es socio"), oEdCuentaSocio, QStringLiteral("CUENTASOCIO"),
            nullptr, {}, {});
        auto* oLinea2 = new QFrame(p);
        oLinea2->setFrameShape(QFrame::HLine);
        oLinea2->setFrameShadow(QFrame::Sunken);
        g->addWidget(oLinea2, n++, 0, 1, 5);
        g->addWidget(oChkGrupo, n++, 0, 1, 5);
        g->setColumnStretch(4, 1);
        g->setRowStretch(n, 1);
        // Each role's check enables its own account edit and switch while it is toggled.
        connect(oChkCliente, &QCheckBox::toggled, this, &TFrmTerceros::EsCliente);
        connect(oChkProveedor, &QCheckBox::toggled, this, &TFrmTerceros::EsProveedor);
        connect(oChkTrabajador, &QCheckBox::toggled, this, &TFrmTerceros::EsTrabajador);
        connect(oChkSocio, &QCheckBox::toggled, this, &TFrmTerceros::EsSocio);
        // The IRPF check enables or disables the IRPF page, which is index 2.
        connect(oChkIrpf, &QCheckBox::toggled, this, &TFrmTerceros::DBCheckBox2Changed);
    }

    // ---- IRPF
    {
        QWidget* p = pagina(QStringLiteral("IRPF"));
        auto* v = new QVBoxLayout(p);
        auto* g = new QGridLayout;
        oCboClaveIrpf = new TVlmDbComboBox(p);
        static_cast<TVlmDbComboBox*>(oCboClaveIrpf)->cDataField = QStringLiteral("CLAVEIRPF");
        oCboClaveIrpf->setObjectName(QStringLiteral("CLAVEIRPF"));
        oCboClaveIrpf->addItem(QString());
        // An empty first entry, then letters A to Z except V: 26 entries in all.
        for (char c = 'A'; c <= 'Z'; ++c)
            if (c != 'V')
                oCboClaveIrpf->addItem(QString(QLatin1Char(c)));
        oCboClaveIrpf->setFixedWidth(ancho(oCboClaveIrpf, 5));
        oEdSubclaveIrpf = edit(p, QStringLiteral("SUBCLAVEIRPF"), 2);
        soloDigitos(oEdSubclaveIrpf, 2);
        oEdSubclaveIrpf->setFixedWidth(ancho(oEdSubclaveIrpf, 3));
        connect(oEdSubclaveIrpf, &QLineEdit::editingFinished, oEdSubclaveIrpf, [this] {
            // A single digit is padded on the left: "5" becomes "05". Two digits or an empty field
            // are left as they are.
            if (oEdSubclaveIrpf->text().size() == 1)
                oEdSubclaveIrpf->setText(oEdSubclaveIrpf->text().rightJustified(2, QLatin1Char('0')));
        });
        // A plain edit with no data field, so the base never binds it; muestraEspeciales fills it
        // and PreSave stores it as a number.
        oEdPorcentIrpf = new TVlmEdit(p);
        oEdPorcentIrpf->setObjectName(QStringLiteral("PORCENTIRPF"));
        oEdPorcentIrpf->setAlignment(Qt::AlignRight);
        oEdPorcentIrpf->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,2}([,.]\\d{0,2})?")), oEdPorcentIrpf));
        oEdPorcentIrpf->setFixedWidth(ancho(oEdPorcentIrpf, 6));
        connect(oEdPorcentIrpf, &QLineEdit::editingFinished, oEdPorcentIrpf, [this] {
            // On leaving, the text is formatted again with two decimals, so "15,5" is shown as
            // 15.5 in the program's format.
            oEdPorcentIrpf->setText(Importes::Formato(porcentaje(oEdPorcentIrpf->text()), 2));
        });
        fila(g, 0, QStringLiteral("Clave:"), oCboClaveIrpf);
        fila(g, 1, QStringLiteral("Subclave:"), oEdSubclaveIrpf);
        fila(g, 2, QStringLiteral("Porcentaje:"), oEdPorcentIrpf);
        oBtnPercepInfo = new TVlmButton(QStringLiteral("Ayuda sobre clave y subclave"), p);
        oBtnPercepInfo->setObjectName(QStringLiteral("BtnPercepInfo"));
        connect(oBtnPercepInfo, &QPushButton::clicked, this, &TFrmTerceros::BtnPercepInfoClick);
        g->addWidget(oBtnPercepInfo, 0, 2, Qt::AlignRight);
        g->setColumnStretch(2, 1);
        v->addLayout(g);
        auto* oNota = new TVlmGroupBox(p);
        oNota->setTitle(QStringLiteral("Nota importante"));
        auto* vn = new QVBoxLayout(oNota);
        oLblNota = new TVlmLabel(
            QStringLiteral("Tabulon utiliza la clave 'Z' para las rentas o rendimientos procedentes del arrendamiento "
                           "de inmuebles urbanos, que luego se liquidan con el modelo 115 y cuyo resumen es el modelo 180."),
            oNota);
        oLblNota->setObjectName(QStringLiteral("Label18"));
        oLblNota->setWordWrap(true);
        QFont f = oLblNota->font();
        f.setBold(true);
        oLblNota->setFont(f);
        vn->addWidget(oLblNota);
        v->addWidget(oNota);
        v->addStretch(1);
    }

    // ---- Dirección
    {
        QWidget* p = pagina(QStringLiteral("Dirección"));
        auto* g = new QGridLayout(p);
        const struct {
            const char* cEtiqueta;
            const char* cCampo;
            int nLargo;
        } aCampos[] = {{"Dirección:", "DIRECCION", 40}, {"Población:", "POBLACION", 40}, {"Provincia:", "PROVINCIA", 20},
                       {"Cod. postal:", "CODPOSTAL", 10}, {"País:", "PAIS", 20},           {"Email:", "EMAIL", 40},
                       {"Teléfono:", "TELEFONO", 20},   {"Fax:", "FAX", 20},             {"Contacto:", "CONTACTO", 40}};
        int n = 0;
        for (const auto& c : aCampos) {
            auto* e = edit(p, QString::fromLatin1(c.cCampo), c.nLargo);
            if (c.nLargo < 40)
                e->setFixedWidth(ancho(e, c.nLargo + 1));
            // An empty alignment lets the long fields stretch across the cell.
            fila(g, n++, QString::fromUtf8(c.cEtiqueta), e, c.nLargo < 40 ? Qt::AlignLeft : Qt::Alignment());
        }
        g->setColumnStretch(1, 1);
        g->setRowStretch(n, 1);
    }

    // ---- Cartera
    {
        QWidget* p = pagina(QStringLiteral("Cartera"));
        auto* g = new QGridLayout(p);
        oCboFPago = new TVlmDbComboBox(p);
        static_cast<TVlmDbComboBox*>(oCboFPago)->cDataField = QStringLiteral("FPAGOID");
        oCboFPago->setObjectName(QStringLiteral("FPAGOID"));
        oCboFPago->setMinimumWidth(ancho(oCboFPago, 30));
        fila(g, 0, QStringLiteral("Forma de pago/cobro:"), oCboFPago);
        auto* h = new QHBoxLayout;
        h->setSpacing(4);
        oEdIban = edit(p, QStringLiteral("BCOIBAN"), 4);
        // The IBAN prefix accepts up to two letters followed by up to two digits, shown in upper
        // case.
        oEdIban->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z]{0,2}\\d{0,2}")), oEdIban));
        vlmSoloMayusculas(oEdIban);
        oEdBanco = edit(p, QStringLiteral("BCOCOD"), 4);
        oEdSucursal = edit(p, QStringLiteral("BCOSUC"), 4);
        oEdDC = edit(p, QStringLiteral("BCODC"), 2);
        oEdCuenta = edit(p, QStringLiteral("BCOCTA"), 10);
        soloDigitos(oEdBanco, 4);
        soloDigitos(oEdSucursal, 4);
        soloDigitos(oEdDC, 2);
        soloDigitos(oEdCuenta, 10);
        // Each bank box is one character wider than its maximum length.
        for (auto [e, n] : {std::pair{oEdIban, 4}, {oEdBanco, 4}, {oEdSucursal, 4}, {oEdDC, 2}, {oEdCuenta, 10}}) {
            e->setFixedWidth(ancho(e, n + 1));
            h->addWidget(e);
        }
        h->addStretch(1);
        vlmEnlazaCajasIban({oEdIban, oEdBanco, oEdSucursal, oEdDC, oEdCuenta});
        auto* lBanco = new TVlmLabel(QStringLiteral("Cuenta banco:"), p);
        lBanco->setBuddy(oEdIban);
        g->addWidget(lBanco, 1, 0);
        g->addLayout(h, 1, 1);
        auto* eP = edit(p, QStringLiteral("BCOPZA"), 10);
        eP->setFixedWidth(ancho(eP, 11));
        fila(g, 2, QStringLiteral("Plaza banco:"), eP);
        // A BIC has 8 or 11 characters.
        auto* eS = edit(p, QStringLiteral("SWIFT"), 11);
        vlmSoloMayusculas(eS);
        eS->setFixedWidth(ancho(eS, 12));
        fila(g, 3, QStringLiteral("Bic/Swift banco:"), eS);
        g->setColumnStretch(1, 1);
        g->setRowStretch(4, 1);
    }

    // ---- SII
    {
        QWidget* p = pagina(QStringLiteral("SII"));
        auto* v = new QVBoxLayout(p);
        auto* oGrp = new TVlmGroupBox(p);
        oGrp->setTitle(QStringLiteral("Arrendamiento de local de negocio"));
        auto* g = new QGridLayout(oGrp);
        oCboClaveRegimen = new TVlmDbComboBox(oGrp);
        static_cast<TVlmDbComboBox*>(oCboClaveRegimen)->cDataField = QStringLiteral("SIIARRENCLAVEREGIMEN");
        oCboClaveRegimen->setObjectName(QStringLiteral("SIIARRENCLAVEREGIMEN"));
        // The stored value is the number text in each item's data, not its caption.
        oCboClaveRegimen->addItem(QStringLiteral("0 Sin asignar"), QStringLiteral("0"));
        oCboClaveRegimen->addItem(QStringLiteral("11 Sujetas a retención"), QStringLiteral("11"));
        oCboClaveRegimen->addItem(QStringLiteral("12 No sujetas a retención"), QStringLiteral("12"));
        oCboClaveRegimen->addItem(QStringLiteral("13 Sujetas y no sujetas a retención"), QStringLiteral("13"));
        fila(g, 0, QStringLiteral("Clave régimen:"), oCboClaveRegimen);
        // The long captions of the situation wrap beside their options.
        auto* lSit = new TVlmLabel(QStringLiteral("Situación:"), oGrp);
        g->addWidget(lSit, 1, 0, Qt::AlignTop);
        auto* oOpciones = new QWidget(oGrp);
        auto* gs = new QGridLayout(oOpciones);
        gs->setContentsMargins(0, 0, 0, 0);
        gs->setColumnStretch(1, 1);
        // Button ids 0–4 are the situation values. The group is not bound to a column:
        // muestraEspeciales checks the stored value and PreSave writes the checked id.
        oSituacion = new QButtonGroup(this);
        for (int i = 0; i < 5; ++i) {
            auto* r = new TVlmRadio(oOpciones);
            r->setObjectName(QStringLiteral("SITUACION%1").arg(i));
            auto* l = new TVlmLabel(QString::fromUtf8(kSituaciones[i]), oOpciones);
            l->setWordWrap(true);
            // The filter is owned by the label and so is destroyed with it.
            l->installEventFilter(new TClicElige(r, l));
            oSituacion->addButton(r, i);
            gs->addWidget(r, i, 0, Qt::AlignTop);
            gs->addWidget(l, i, 1);
        }
        g->addWidget(oOpciones, 1, 1);
        auto* eRef = edit(oGrp, QStringLiteral("SIIARRENREFCATASTRO"), 20);
        vlmSoloMayusculas(eRef);
        eRef->setFixedWidth(ancho(eRef, 21));
        fila(g, 2, QStringLiteral("Ref. Catastral:"), eRef);
        g->setColumnStretch(1, 1);
        v->addWidget(oGrp);
        v->addStretch(1);
    }

    auto* hBotones = new QHBoxLayout;
    hBotones->addStretch(1);
    auto* oOk = new TVlmButton(QStringLiteral("&Aceptar"), this);
    oOk->setObjectName(QStringLiteral("BtnOk"));
    oOk->setIcon(vlmIcono(QStringLiteral("check"), palette().color(QPalette::ButtonText), 16));
    oOk->setDefault(true);
    oBtnOk = oOk;
    oBtnCancel = new TVlmButton(QStringLiteral("&Cancelar"), this);
    oBtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    oBtnCancel->setIcon(vlmIcono(QStringLiteral("cancel"), palette().color(QPalette::ButtonText), 16));
    connect(oOk, &QPushButton::clicked, this, &TFrmTerceros::BtnOkClick);
    // Cancel closes with 2, while a successful Aceptar in BtnOkClick closes with 1.
    connect(oBtnCancel, &QPushButton::clicked, this, [this] { done(2); });
    hBotones->addWidget(oOk);
    hBotones->addWidget(oBtnCancel);
    oMain->addLayout(hBotones);
    // Wide enough for every page's title and the situations of the SII page.
    setMinimumWidth(640);
}

void TFrmTerceros::FormInitialize()
{
    oCboFPago->clear();
    // An empty first entry with data 0 means no payment form.
    oCboFPago->addItem(QString(), 0);
    if (OSRV)
        for (const QString& c : OSRV->ArrayFormasDePago())
            oCboFPago->addItem(c, c.section(QLatin1Char(':'), 0, 0).trimmed().toInt());
    oPaginas->setCurrentIndex(0);
    // Both switches stay off until SetEstado reads the role checks.
    oSwDeudor->setEnabled(false);
    oSwAcreedor->setEnabled(false);
}

void TFrmTerceros::muestraEspeciales()
{
    const qint64 n = oRS->FieldGet(QStringLiteral("CODIGO")).toLongLong();
    oEdCodigo->setText(textoCodigo(n));
    const int nTipo = oRS->FieldGet(QStringLiteral("CIFTIPO")).toInt();
    // A stored type outside 1–7 is shown as 1.
    oCifTipo->setValue(nTipo >= 1 && nTipo <= 7 ? nTipo : 1);
    oEdPorcentIrpf->setText(Importes::Formato(oRS->FieldGet(QStringLiteral("PORCENTIRPF")).toDouble(), 2));
    const int nSit = oRS->FieldGet(QStringLiteral("SIIARRENSITUAINM")).toInt();
    // A stored situation outside 0–4 checks option 0.
    if (QAbstractButton* b = oSituacion->button(nSit >= 0 && nSit <= 4 ? nSit : 0))
        b->setChecked(true);
    // When the bound combos matched no item, they fall back to their first entry.
    if (oCboClaveRegimen->currentIndex() < 0)
        oCboClaveRegimen->setCurrentIndex(0);
    if (oCboFPago->currentIndex() < 0)
        oCboFPago->setCurrentIndex(0);
}

bool TFrmTerceros::PreAppend()
{
    muestraEspeciales();
    // Suggests the next free code. The IRPF page starts disabled, and toggling the IRPF check
    // enables it again.
    oEdCodigo->setText(OSRV ? textoCodigo(OSRV->GetSiguienteTercero()) : QString());
    oPaginas->setTabEnabled(2, false);
    // Defaults for a new row: subject to VAT, country Spain with code ES, and a national NIF. The
    // name gets the focus because the code is already filled in.
    oChkIva->setChecked(true);
    if (auto* e = findChild<QLineEdit*>(QStringLiteral("PAIS")))
        e->setText(QStringLiteral("España"));
    oEdCifPais->setText(QStringLiteral("ES"));
    oCifTipo->setValue(1);
    oEdNombre->setFocus();
    // Runs after the defaults are set, so criterio de caja sees the VAT check as ticked.
    SetEstado();
    return true;
}

bool TFrmTerceros::PreEdit()
{
    muestraEspeciales();
    // When editing, the IRPF page follows the stored IRPF check.
    oPaginas->setTabEnabled(2, oChkIrpf->isChecked());
    SetEstado();
    return true;
}

void TFrmTerceros::SetEstado()
{
    EsSocio();
    EsTrabajador();
    // EsProveedor reads the VAT check as well as the provider check.
    EsProveedor();
    EsCliente();
}

void TFrmTerceros::EsCliente()
{
    oEdCuentaCliente->setEnabled(oChkCliente->isChecked());
    oSwDeudor->setEnabled(oChkCliente->isChecked());
}

void TFrmTerceros::EsProveedor()
{
    const bool l = oChkProveedor->isChecked();
    oEdCuentaProveedor->setEnabled(l);
    oSwAcreedor->setEnabled(l);
    // Criterio de caja is available only to a provider subject to VAT. Otherwise it is unchecked,
    // so no stale tick is saved.
    const bool lCaja = l && oChkIva->isChecked();
    oChkCriterioCaja->setEnabled(lCaja);
    if (!lCaja)
        oChkCriterioCaja->setChecked(false);
}

void TFrmTerceros::EsTrabajador()
{
    oEdCuentaTrabajador->setEnabled(oChkTrabajador->isChecked());
}

void TFrmTerceros::EsSocio()
{
    oEdCuentaSocio->setEnabled(oChkSocio->isChecked());
}

void TFrmTerceros::DBCheckBox2Changed()
{
    oPaginas->setTabEnabled(2, oChkIrpf->isChecked());
}

void TFrmTerceros::EdCodigoExit()
{
    // A disabled code edit, as when editing an existing row, is neither changed nor checked.
    if (!oEdCodigo->isEnabled())
        return;
    // A blank code is filled with the next free one instead of staying empty.
    if (oEdCodigo->text().trimmed().isEmpty()) {
        if (OSRV)
            oEdCodigo->setText(textoCodigo(OSRV->GetSiguienteTercero()));
        return;
    }
    const qint64 n = codigo(oEdCodigo->text());
    oEdCodigo->setText(textoCodigo(n));
    // Only when appending, an existing code beeps and keeps the focus in the field; the text is
    // left so the user can change it.
    if (lAppend && OSRV && OSRV->ExisteTercero(QVariant(n))) {
        Pitido();
        oEdCodigo->setFocus();
    }
}

void TFrmTerceros::EdCifExit()
{
    const QString c = oEdCif->text().trimmed();
    // An EU VAT number brings its country: the document type of an
    // operator of another member state, its code and, while the address
    // still says Spain, its name.
    const auto [cPais, cNombrePais] = TTerceroLogica::PaisIntracomunitario(c);
    // The country is taken only when the type is 1 or 2. Type 1 becomes 2, and PAIS is overwritten
    // only while it is blank or still "España".
    if (!cPais.isEmpty() && oCifTipo->Value() <= 2) {
        oEdCifPais->setText(cPais);
        if (oCifTipo->Value() == 1)
            oCifTipo->setValue(2);
        if (auto* e = findChild<QLineEdit*>(QStringLiteral("PAIS"));
            e && (e->text().trimmed().isEmpty() || e->text().trimmed() == QStringLiteral("España")))
            e->setText(cNombrePais);
        return;
    }
    // A national NIF that starts with a digit marks the third party as a natural person. One
    // starting with a letter leaves the check as it is.
    if (oCifTipo->Value() == 1 && !c.isEmpty() && c.at(0).isDigit())
        oChkPersonaFisica->setChecked(true);
}

void TFrmTerceros::BuscaCuenta(QLineEdit* oEd)
{
    QString c = QStringLiteral(">") + oEd->text();
    // The edit takes the returned text only when the search was accepted, and the focus always
    // goes back to the edit.
    if (BUSCACUENTA(c, true))
        oEd->setText(c);
    oEd->setFocus();
}

void TFrmTerceros::BtnPercepInfoClick()
{
    TFrmPercepInfo oFrm(this);
    oFrm.ShowModal();
}

void TFrmTerceros::Label18GetTheme()
{
    BOLDCOLOR(oLblNota);
}

void TFrmTerceros::showEvent(QShowEvent* e)
{
    TFormInput::showEvent(e);
    // The note keeps the emphasis colour of the theme now shown.
    Label18GetTheme();
}

TTerceroFicha TFrmTerceros::Ficha() const
{
    TTerceroFicha o;
    // The code is read back through codigo(), so "1.234" is checked as 1234.
    o.nCodigo = codigo(oEdCodigo->text());
    o.cNombre = oEdNombre->text();
    o.cCif = oEdCif->text();
    o.nCifTipo = oCifTipo->Value();
    o.lPersonaFisica = oChkPersonaFisica->isChecked();
    o.lCliente = oChkCliente->isChecked();
    o.lDeudor = oSwDeudor->isChecked();
    o.cCuentaCliente = oEdCuentaCliente->text();
    o.lProveedor = oChkProveedor->isChecked();
    o.lAcreedor = oSwAcreedor->isChecked();
    o.cCuentaProveedor = oEdCuentaProveedor->text();
    o.lTrabajador = oChkTrabajador->isChecked();
    o.cCuentaTrabajador = oEdCuentaTrabajador->text();
    o.lSocio = oChkSocio->isChecked();
    o.cCuentaSocio = oEdCuentaSocio->text();
    o.cIban = oEdIban->text();
    o.cBanco = oEdBanco->text();
    o.cSucursal = oEdSucursal->text();
    o.cDC = oEdDC->text();
    o.cCuenta = oEdCuenta->text();
    return o;
}

QWidget* TFrmTerceros::campo(TFocoTercero n) const
{
    switch (n) {
    // While the code is disabled (when editing) the focus goes to the name instead.
    case TFocoTercero::Codigo: return oEdCodigo->isEnabled() ? oEdCodigo : oEdNombre;
    case TFocoTercero::Cif: return oEdCif;
    case TFocoTercero::CuentaCliente: return oEdCuentaCliente;
    case TFocoTercero::CuentaProveedor: return oEdCuentaProveedor;
    case TFocoTercero::CuentaTrabajador: return oEdCuentaTrabajador;
    case TFocoTercero::CuentaSocio: return oEdCuentaSocio;
    case TFocoTercero::Banco: return oEdIban;
    case TFocoTercero::Ninguno: break;
    }
    // Ninguno, or a value not handled above, gives no widget, and BtnOkClick then just stays open.
    return nullptr;
}

void TFrmTerceros::BtnOkClick()
{
    TTerceroFicha o = Ficha();
    // The ficha is passed so Acepta can check it and change it, together with the NIF, CIF and
    // IBAN checkers. Any result other than Ninguno names the field that failed.
    const TFocoTercero n = TTerceroLogica::Acepta(o, lAppend, oCrea, {&CHKNIF, &CHKCIF, &CHKIBAN});
    if (n != TFocoTercero::Ninguno) {
        if (QWidget* w = campo(n)) {
            // Walks up the widget's parents until one is a page of oPaginas and makes it current.
            // Header fields lie on no page, so the current page does not change.
            for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
                if (int i = oPaginas->indexOf(p); i >= 0)
                    oPaginas->setCurrentIndex(i);
            w->setFocus();
        }
        return;
    }
    // Acepta may have rewritten the tax id, so the edit shows its version before the dialog
    // closes.
    oEdCif->setText(o.cCif);
    TERCEROSFORZARREFRESCO();
    done(1);
}

bool TFrmTerceros::PreSave(bool)
{
    // The values whose control shows them in another form than the column.
    oRS->FieldPut(QStringLiteral("CODIGO"), codigo(oEdCodigo->text()));
    oRS->FieldPut(QStringLiteral("CIFTIPO"), oCifTipo->Value());
    oRS->FieldPut(QStringLiteral("PORCENTIRPF"), porcentaje(oEdPorcentIrpf->text()));
    // No checked option gives -1, which is stored as "0".
    oRS->FieldPut(QStringLiteral("SIIARRENSITUAINM"), QString::number(qMax(0, oSituacion->checkedId())));
    const QString cSub = oEdSubclaveIrpf->text().trimmed();
    // A one-digit subclave is saved as two digits ("5" becomes "05"), and an empty one is saved as
    // empty.
    oRS->FieldPut(QStringLiteral("SUBCLAVEIRPF"), cSub.isEmpty() ? QString() : cSub.rightJustified(2, QLatin1Char('0')));
    TCiHash hCuentas;
    // If the accounts cannot be created, PreSave returns false and the save stops.
    if (!TTerceroLogica::CreaCuentas(oEdNombre->text(), oCrea, hCuentas))
        return false;
    // Each column returned by CreaCuentas is written into the row with its value.
    for (const QString& c : hCuentas.keys())
        oRS->FieldPut(c, hCuentas.value(c));
    return true;
}
