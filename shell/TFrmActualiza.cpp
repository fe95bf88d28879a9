#include "shell/TFrmActualiza.h"

#include "components/TVlmControls.h"
#include "shell/TFrmMainLink.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStackedWidget>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kEmpresas = QStringLiteral("Empresas susceptibles de actualización:");

QTableWidget* nuevoGrid(QWidget* oParent)
{
    auto* g = new QTableWidget(0, 2, oParent);
    g->setHorizontalHeaderLabels({QStringLiteral("Nombre del fichero"), QStringLiteral("Estado")});
    g->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    g->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    g->verticalHeader()->hide();
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    return g;
}

} // namespace

TFrmActualiza::TFrmActualiza(TActualizador::TEntorno oEntorno, const QString& cError, QWidget* oParent)
    : TForm(oParent), oAct(std::move(oEntorno))
{
    oAct.cError = cError;
    lCentered = true;
    CreateForm();
    oAct.OnProgreso = [this] { refresca(); };
}

void TFrmActualiza::CreateForm()
{
    setWindowTitle(QStringLiteral("Actualización de Tabulon"));
    resize(620, 440);
    auto* oMain = new QVBoxLayout(this);
    m_oPages = new QStackedWidget(this);
    oMain->addWidget(m_oPages, 1);

    // Page 1: the note.
    m_oPages->addWidget(PaginaNota(QStringLiteral("Nota importante"), QStringLiteral(
        "Esta versión de Tabulon trae una nueva versión de las bases de datos. Todas las bases de datos de empresa "
        "deben actualizarse a la nueva versión antes de poder utilizarlas.<br><br>"
        "Cada empresa es un fichero con la extensión <b>db</b> en la carpeta de datos, que puede moverse o copiarse "
        "como cualquier otro fichero.<br><br>"
        "Si aborta el proceso, deberá volver a la versión anterior de Tabulon para seguir trabajando con sus "
        "empresas actuales.")));

    // Page 2: the companies found.
    auto* p2 = new QWidget;
    auto* l2 = new QVBoxLayout(p2);
    l2->addWidget(new TVlmLabel(kEmpresas, p2));
    oGrid = nuevoGrid(p2);
    l2->addWidget(oGrid, 1);
    auto* oInf2 = new TVlmGroupBox(QStringLiteral("Informe de estado"), p2);
    auto* lInf2 = new QVBoxLayout(oInf2);
    oLblEstado2 = new TVlmLabel(oInf2);
    oLblEstado2->setWordWrap(true);
    lInf2->addWidget(oLblEstado2);
    l2->addWidget(oInf2);
    m_oPages->addWidget(p2);

    // Page 3: the update under way.
    auto* p3 = new QWidget;
    auto* l3 = new QVBoxLayout(p3);
    l3->addWidget(new TVlmLabel(kEmpresas, p3));
    oGridEstado = nuevoGrid(p3);
    l3->addWidget(oGridEstado, 1);
    auto* oInf3 = GrupoEstado(p3, oLblEstado3, oProgreso);
    oLblEstado3->setText(QStringLiteral("Procesando ..."));
    l3->addWidget(oInf3);
    m_oPages->addWidget(p3);

    // Page 4: the closing note.
    m_oPages->addWidget(PaginaNota(QStringLiteral("Informe del proceso"), QStringLiteral(
        "<b>¡Enhorabuena!</b> El proceso de actualización se ha realizado con éxito y todas sus bases de datos de "
        "empresas están actualizadas a la nueva versión de Tabulon.<br><br>"
        "Antes de la actualización se hizo una copia de seguridad de las empresas en la carpeta \"Bak_\" con la fecha "
        "de hoy, dentro de la carpeta de datos.<br><br>"
        "Los valores por defecto para nuevas empresas se han restaurado desde la nueva plantilla y deberá volver a "
        "establecerlos.<br><br>"
        "Le recomendamos guardar los ficheros antiguos en otro lugar.")));

    oMain->addLayout(Botones(this, oBtnLeft, oBtnRight));
    connect(oBtnLeft, &QPushButton::clicked, this, &TFrmActualiza::BtnLeftClick);
    connect(oBtnRight, &QPushButton::clicked, this, &TFrmActualiza::BtnRightClick);
    oBtnRight->setDefault(true);
    irA(1);
}

QWidget* TFrmActualiza::PaginaNota(const QString& cTitulo, const QString& cHtml, QLabel** pTexto)
{
    auto* p = new QWidget;
    auto* l = new QVBoxLayout(p);
    auto* oGrupo = new TVlmGroupBox(cTitulo, p);
    auto* lGrupo = new QVBoxLayout(oGrupo);
    auto* oTxt = new TVlmLabel(oGrupo);
    oTxt->setWordWrap(true);
    oTxt->setTextFormat(Qt::RichText);
    oTxt->setText(cHtml);
    lGrupo->addWidget(oTxt);
    l->addWidget(oGrupo);
    l->addStretch();
    if (pTexto)
        *pTexto = oTxt;
    return p;
}

QHBoxLayout* TFrmActualiza::Botones(QWidget* oParent, TVlmButton*& oLeft, TVlmButton*& oRight)
{
    auto* l = new QHBoxLayout;
    oLeft = new TVlmButton(QStringLiteral("Abortar"), oParent);
    oRight = new TVlmButton(QStringLiteral("Siguiente"), oParent);
    l->addWidget(oLeft);
    l->addStretch();
    l->addWidget(oRight);
    return l;
}

QWidget* TFrmActualiza::GrupoEstado(QWidget* oParent, QLabel*& oLabel, QProgressBar*& oBarra)
{
    auto* oGrupo = new TVlmGroupBox(QStringLiteral("Informe de estado"), oParent);
    auto* l = new QVBoxLayout(oGrupo);
    oLabel = new TVlmLabel(oGrupo);
    oLabel->setWordWrap(true);
    oBarra = new TVlmProgressBar(oGrupo);
    l->addWidget(oLabel);
    l->addWidget(oBarra);
    return oGrupo;
}

int TFrmActualiza::nPagina() const
{
    return m_oPages->currentIndex() + 1;
}

void TFrmActualiza::irA(int nPagina)
{
    m_oPages->setCurrentIndex(nPagina - 1);
}

void TFrmActualiza::llenaGrid(QTableWidget* g, bool lEstados)
{
    g->setRowCount(static_cast<int>(oAct.aEmpresas.size()));
    const QIcon oCheck = style()->standardIcon(QStyle::SP_DialogApplyButton);
    const QIcon oForbidden = style()->standardIcon(QStyle::SP_MessageBoxCritical);
    for (int i = 0; i < oAct.aEmpresas.size(); ++i) {
        const TEmpresaAct& o = oAct.aEmpresas[i];
        g->setItem(i, 0, new QTableWidgetItem(o.cFichero));
        auto* oEstado = new QTableWidgetItem;
        oEstado->setData(Qt::UserRole, o.nEstado);
        // Page 2 marks every company that can be updated; page 3 shows
        // nothing while pending, then updated or failed.
        if (!lEstados || o.nEstado == 2)
            oEstado->setIcon(oCheck);
        else if (o.nEstado == 3)
            oEstado->setIcon(oForbidden);
        g->setItem(i, 1, oEstado);
    }
}

void TFrmActualiza::refresca()
{
    if (nPagina() == 2)
        oLblEstado2->setText(oAct.cEstado);
    if (nPagina() == 3) {
        oLblEstado3->setText(oAct.cEstado);
        int nHechas = 0;
        for (const TEmpresaAct& o : oAct.aEmpresas)
            nHechas += o.nEstado != 1;
        oProgreso->setValue(nHechas);
        llenaGrid(oGridEstado, true);
    }
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFrmActualiza::BtnRightClick()
{
    switch (nPagina()) {
    case 1:
        irA(2);
        oBtnLeft->setText(QStringLiteral("Anterior"));
        oBtnRight->setEnabled(false);
        {
            const bool lOk = oAct.ControlEmpresas();
            llenaGrid(oGrid, false);
            oBtnRight->setEnabled(lOk);
        }
        break;
    case 2:
        irA(3);
        oBtnLeft->setEnabled(false);
        oBtnRight->setEnabled(false);
        if (oAct.aEmpresas.isEmpty()) {
            oAct.cError.clear();
            if (!oAct.ActualizaGeneral()) {
                oLblEstado3->setText(oAct.cError);
                oBtnLeft->setEnabled(true);
                break;
            }
            irA(4);
            oBtnRight->setText(QStringLiteral("Salir"));
            oBtnRight->setEnabled(true);
        } else {
            llenaGrid(oGridEstado, true);
            oProgreso->setRange(0, static_cast<int>(oAct.aEmpresas.size()));
            oProgreso->setValue(0);
            if (oAct.ActualizaEmpresas())
                oBtnRight->setEnabled(true);
            else
                oBtnLeft->setEnabled(true);
            refresca();
        }
        break;
    case 3:
        irA(4);
        oBtnRight->setText(QStringLiteral("Salir"));
        break;
    default:
        m_lResultado = true;
        done(1);
        break;
    }
}

void TFrmActualiza::BtnLeftClick()
{
    switch (nPagina()) {
    case 1:
        m_lResultado = true;
        done(2);
        break;
    case 2:
        irA(1);
        oBtnLeft->setText(QStringLiteral("Abortar"));
        oBtnRight->setEnabled(true);
        break;
    case 3:
        irA(2);
        break;
    default:
        break;
    }
}

void TFrmActualiza::reject()
{
    close();
}

void TFrmActualiza::closeEvent(QCloseEvent* e)
{
    if (oAct.lWorking) {
        e->ignore();
        return;
    }
    e->accept();
    if (!m_lResultado) {
        m_lResultado = true;
        done(((nPagina() == 3 || nPagina() == 4) && oAct.cError.isEmpty()) ? 1 : 2);
    }
}

void InstalaAsistenteActualiza()
{
    AsistenteActualiza() = [](TContaServicios& oSrv, QString& cMsg) {
        TFrmActualiza oFrm(TActualizador::DeServicios(oSrv), cMsg, FrmMain() ? FrmMain()->widget() : nullptr);
        if (oFrm.ShowModal() != 1) {
            cMsg = oFrm.oAct.cError;
            return false;
        }
        return true;
    };
}
