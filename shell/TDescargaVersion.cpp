/*
 * Downloads one file with Qt networking into "<name>.part", feeding every received chunk both to
 * the SHA-256 hash and to the file. The file is moved to its final name only when the digest
 * matches. Inicia opens the part file and starts the request, and readyRead then writes the
 * chunks. When the reply finishes, fin emits either Terminada(true) or Terminada(false), in the
 * second case with the part file removed.
 */
#include "shell/TDescargaVersion.h"
#include "platform/fichero/Ficheros.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrl>

TDescargaVersion::TDescargaVersion(QObject* oParent) : QObject(oParent) {}

TDescargaVersion::~TDescargaVersion()
{
    // Disconnecting first keeps fin from running on an object being destroyed when abort makes the
    // reply finish.
    if (m_oReply) {
        m_oReply->disconnect(this);
        m_oReply->abort();
    }
    if (m_oParte) {
        m_oParte->close();
        QFile::remove(m_cDestino + QStringLiteral(".part"));
        delete m_oParte;
    }
}

QString TDescargaVersion::TextoError(const QString& cMotivo)
{
    return QStringLiteral("Error en descarga de nueva versión de Tabulon:\r\n\r\n") + cMotivo;
}

QString TDescargaVersion::MotivoHuella()
{
    return QStringLiteral("El fichero descargado no coincide con la huella publicada y se ha descartado.");
}

bool TDescargaVersion::Inicia(const QString& cUrl, const QString& cSha256, const QString& cCarpeta)
{
    if (m_oReply)
        return false;
    const QString cNombre = QUrl(cUrl).fileName();
    if (cNombre.isEmpty() || !QDir().mkpath(cCarpeta))
        return false;
    m_cDestino = QDir(cCarpeta).filePath(cNombre);
    m_cSha256 = cSha256.trimmed();
    // The digest restarts so that a second download on the same object does not include the bytes
    // of the first.
    m_oHash.reset();
    m_oParte = new QFile();
    if (!ficheros::AbreEscritura(m_cDestino + QStringLiteral(".part"), *m_oParte)) {
        delete m_oParte;
        m_oParte = nullptr;
        return false;
    }
    if (!m_oNet)
        m_oNet = new QNetworkAccessManager(this);
    QNetworkRequest oReq{QUrl(cUrl)};
    // Redirects are followed, except one from HTTPS to HTTP.
    oReq.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    m_oReply = m_oNet->get(oReq);
    connect(m_oReply, &QNetworkReply::readyRead, this, [this] {
        const QByteArray a = m_oReply->readAll();
        m_oHash.addData(a);
        m_oParte->write(a);
    });
    connect(m_oReply, &QNetworkReply::downloadProgress, this, &TDescargaVersion::Progreso);
    connect(m_oReply, &QNetworkReply::finished, this, &TDescargaVersion::fin);
    return true;
}

void TDescargaVersion::Cancela()
{
    if (m_oReply)
        m_oReply->abort();
}

void TDescargaVersion::fin()
{
    QNetworkReply* r = m_oReply;
    // Cleared first, so lEnCurso is false and Inicia can start again from a Terminada handler.
    m_oReply = nullptr;
    const QByteArray aResto = r->readAll();
    m_oHash.addData(aResto);
    m_oParte->write(aResto);
    const bool lEscrito = m_oParte->flush();
    m_oParte->close();
    const QString cParte = m_cDestino + QStringLiteral(".part");
    delete m_oParte;
    m_oParte = nullptr;
    const QNetworkReply::NetworkError nError = r->error();
    const QString cErrorRed = r->errorString();
    r->deleteLater();

    QString cError;
    // Checks in order: cancellation gives an empty text, then a network error, then a write
    // failure, then a published digest that is missing or differs other than in letter case.
    if (nError == QNetworkReply::OperationCanceledError)
        cError.clear();
    else if (nError != QNetworkReply::NoError)
        cError = TextoError(cErrorRed);
    else if (!lEscrito)
        cError = TextoError(QStringLiteral("No se pudo escribir ") + QDir::toNativeSeparators(cParte));
    else if (m_cSha256.isEmpty()
             || QString::fromLatin1(m_oHash.result().toHex()).compare(m_cSha256, Qt::CaseInsensitive) != 0)
        cError = TextoError(MotivoHuella());
    else {
        // An existing file of that name is removed first, since QFile::rename does not overwrite.
        QFile::remove(m_cDestino);
        if (QFile::rename(cParte, m_cDestino)) {
            emit Terminada(true, m_cDestino, QString());
            return;
        }
        cError = TextoError(QStringLiteral("No se pudo escribir ") + QDir::toNativeSeparators(m_cDestino));
    }
    QFile::remove(cParte);
    emit Terminada(false, QString(), cError);
}
