#include "banks/TFrmBancosImport.h"

#include "banks/core/LectorBancos.h"
#include "components/TVlmControls.h"
#include "platform/ui/VlmMsg.h"
#include "services/Importes.h"
#include "services/TContaServicios.h"
#include "shell/TFrmBrwSelect.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

TFrmBancosImport::TFrmBancosImport(QWidget* oParent) : TForm(oParent)
{
    setObjectName(QStringLiteral("TFrmBancosImport"));
    setWindowTitle(QStringLiteral("Importación de archivos bancarios"));
    lCentered = true;
    nHelpId = HelpId;
    auto* oLay = new QVBoxLayout(this);

    auto* oGrBanco = new QGroupBox(QStringLiteral("Banco"), this);
    auto* l1 = new QHBoxLayout(oGrBanco);
    oCbBanco = new TVlmComboBox(oGrBanco);
    oCbBanco->setObjectName(QStringLiteral("Banco"));
    l1->addWidget(oCbBanco);
    auto* oGrDiario = new QGroupBox(QStringLiteral("Diario"), this);
    auto* l2 = new QHBoxLayout(oGrDiario);
    oCbDiario = new TVlmComboBox(oGrDiario);
    oCbDiario->setObjectName(QStringLiteral("Diario"));
    for (int i = 1; i <= 9; ++i)
        oCbDiario->addItem(QString::number(i));
    l2->addWidget(oCbDiario);
    auto* oFila = new QHBoxLayout;
    oFila->addWidget(oGrBanco, 4);
    oFila->addWidget(oGrDiario, 1);
    oLay->addLayout(oFila);

    auto* oGrFichero = new QGroupBox(QStringLiteral("Fichero de importación CAMT.053 o Norma 43"), this);
    auto* l3 = new QHBoxLayout(oGrFichero);
    oEdFichero = new TVlmEdit(oGrFichero);
    oEdFichero->setObjectName(QStringLiteral("Fichero"));
    oEdFichero->setReadOnly(true);
    oBtnFichero = new TVlmButton(QStringLiteral("..."), oGrFichero);
    oBtnFichero->setObjectName(QStringLiteral("BtnFichero"));
    oBtnFichero->setFixedWidth(32);
    l3->addWidget(oEdFichero, 1);
    l3->addWidget(oBtnFichero);
    oLay->addWidget(oGrFichero);

    auto* oGrNota = new QGroupBox(QStringLiteral("Nota importante"), this);
    auto* l4 = new QVBoxLayout(oGrNota);
    auto* oNota = new QLabel(QStringLiteral("El saldo actual de la cuenta bancaria ha de coincidir obligatoriamente con algún saldo "
                                            "parcial en el fichero de importación.  En caso contrario no se podrá hacer la "
                                            "importación.\n\nTabulon descartará automáticamente todos aquellos registros "
                                            "importados que ya tengan su reflejo contable y sólo importará los registros "
                                            "posteriores."),
                             oGrNota);
    oNota->setWordWrap(true);
    oNota->setStyleSheet(QStringLiteral("color: #B00000;"));
    l4->addWidget(oNota);
    oLay->addWidget(oGrNota);

    auto* oBotones = new QHBoxLayout;
    oBtnInfo = new TVlmButton(QStringLiteral("Info"), this);
    oBtnInfo->setObjectName(QStringLiteral("Info"));
    oBtnOk = new TVlmButton(QStringLiteral("&Aceptar"), this);
    oBtnOk->setObjectName(QStringLiteral("Aceptar"));
    oBtnCancel = new TVlmButton(QStringLiteral("Cancelar"), this);
    oBtnCancel->setObjectName(QStringLiteral("Cancelar"));
    oBotones->addWidget(oBtnInfo);
    oBotones->addStretch(1);
    oBotones->addWidget(oBtnOk);
    oBotones->addWidget(oBtnCancel);
    oLay->addLayout(oBotones);
    oBtnOk->setEnabled(false);
    oBtnInfo->setEnabled(false);
    oBtnOk->setDefault(true);

    connect(oBtnFichero, &QPushButton::clicked, this, [this] { eligeFichero(); });
    connect(oBtnOk, &QPushButton::clicked, this, [this] { done(1); });
    connect(oBtnCancel, &QPushButton::clicked, this, [this] { done(2); });
    connect(oBtnInfo, &QPushButton::clicked, this, [this] { Info(); });

    if (OSRV && OSRV->GetDSEmpresa()) {
        try {
            const vsql::Dataset d = OSRV->GetDSEmpresa()->query(QStringLiteral("SELECT * FROM Bancos ORDER BY Codigo"));
            for (int c = 0; c < d.columnCount(); ++c)
                m_aColumnas << d.columnName(c);
            for (int r = 0; r < d.rowCount(); ++r) {
                QVariantList v;
                for (int c = 0; c < d.columnCount(); ++c)
                    v << d.value(r, c);
                m_aBancos << v;
            }
        } catch (const std::exception&) {
            m_aBancos.clear();
        }
    }
    const int nCod = m_aColumnas.indexOf(QStringLiteral("Codigo"));
    const int nNom = m_aColumnas.indexOf(QStringLiteral("Nombre"));
    for (const QVariantList& b : m_aBancos)
        oCbBanco->addItem(QStringLiteral("%1: %2").arg(b.value(nCod).toLongLong(), 3, 10, QLatin1Char('0')).arg(b.value(nNom).toString().trimmed()));
    resize(560, sizeHint().height());
}

QStringList TFrmBancosImport::Filtros()
{
    // Every statement the readers take first, so a file of either kind shows
    // at once whatever its extension; then each kind; then anything.
    return {QStringLiteral("Extractos bancarios: Norma 43 y CAMT.053 (*.n43 *.aeb *.txt *.cmf *.xml)"),
            QStringLiteral("Archivos bancarios norma 43 (*.n43 *.aeb *.txt *.cmf)"),
            QStringLiteral("Archivos bancarios norma CAMT.053 (*.xml)"), QStringLiteral("Cualquier archivo (*)")};
}

QString TFrmBancosImport::CarpetaInicial()
{
    // A desktop folder that does not exist would end up as the file's name.
    const QString c = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    return !c.isEmpty() && QFileInfo(c).isDir() ? c : QDir::homePath();
}

void TFrmBancosImport::eligeFichero()
{
    QString c;
    if (bPideFichero) {
        c = bPideFichero();
    } else {
        QFileDialog oDlg(this, QStringLiteral("Archivo a importar"), CarpetaInicial());
        oDlg.setObjectName(QStringLiteral("ArchivoAImportar"));
        oDlg.setAcceptMode(QFileDialog::AcceptOpen);
        oDlg.setFileMode(QFileDialog::ExistingFile);
        oDlg.setNameFilters(Filtros());
        if (oDlg.exec() == QDialog::Accepted)
            c = oDlg.selectedFiles().value(0);
    }
    if (!c.isEmpty())
        PonFichero(c);
}

void TFrmBancosImport::PonFichero(const QString& cFichero)
{
    oEdFichero->setText(QFileInfo(cFichero).absoluteFilePath());
    const bool lHay = QFileInfo::exists(cFichero);
    oBtnOk->setEnabled(lHay);
    oBtnInfo->setEnabled(lHay);
}

void TFrmBancosImport::Info()
{
    const QString cFile = oEdFichero->text();
    QFile f(cFile);
    const bool lXml = f.open(QIODevice::ReadOnly) && bancos::EsXml(f.read(4096));
    f.close();
    QString cError;
    const QList<QVariantList> a = lXml ? LOADFILEINFONORMACAMT053(cFile, &cError) : LOADFILEINFONORMA43(cFile, &cError);
    if (!cError.isEmpty()) {
        VLMMSGSTOP(cError, QStringLiteral("Error en importación de apuntes bancarios"));
        return;
    }
    QVariantList aFilas;
    for (const QVariantList& r : a)
        aFilas.append(QVariant(r));
    MSGARRAY(aFilas, bancos::CabecerasInfo(), bancos::TituloInfo(), true);
}

bool TFrmBancosImport::Run(QList<QVariantList>& aFilas, QString& cBanco, double& nSaldo, QString& cDiario, QString& cCuenta)
{
    aFilas.clear();
    if (ShowModal() != 1)
        return false;
    const QString cFile = oEdFichero->text();
    const int nCodigo = oCbBanco->currentText().section(QLatin1Char(':'), 0, 0).trimmed().toInt();
    if (!QFileInfo::exists(cFile) || nCodigo == 0)
        return false;
    const int nCod = m_aColumnas.indexOf(QStringLiteral("Codigo"));
    const QVariantList* pBanco = nullptr;
    for (const QVariantList& b : m_aBancos)
        if (b.value(nCod).toLongLong() == nCodigo)
            pBanco = &b;
    const QString cTitulo = QStringLiteral("Error en importación de apuntes bancarios");
    if (!pBanco) {
        VLMMSGSTOP(QStringLiteral("Error en búsqueda de cuenta bancaria"), cTitulo);
        return false;
    }
    auto campo = [&](const char* c) { return pBanco->value(m_aColumnas.indexOf(QLatin1String(c))).toString().trimmed(); };
    QString cCodCuenta = campo("CodCuenta");
    QString cCtaConta = campo("CtaConta");
    QString cNombre;
    double nDebe = 0, nHaber = 0;
    if (cCtaConta.isEmpty() || !OSRV->GetCuentaInfo(cCtaConta, cNombre, nDebe, nHaber)) {
        VLMMSGSTOP(QStringLiteral("No se encontró la cuenta contable bancaria"), cTitulo);
        return false;
    }
    const double nActual = Importes::Redondea(nDebe - nHaber);
    cDiario = oCbDiario->currentText().left(1);
    aFilas = LOADFILEBANCOS(cFile, cCodCuenta, nActual, cDiario, cCtaConta);
    if (aFilas.isEmpty()) {
        // An empty text is a choice the user cancelled.
        if (!cCodCuenta.isEmpty())
            VLMMSGSTOP(cCodCuenta, cTitulo);
        return false;
    }
    cBanco = campo("Nombre");
    nSaldo = nActual;
    cCuenta = cCtaConta;
    return true;
}
