#pragma once
// The download of a new version of the program: the file is written beside
// its final name (".part") while its SHA-256 digest is taken, and kept only
// when that digest matches the published one; anything else is discarded.
// The program never runs what it downloaded: the main window shows the
// folder and the user installs after leaving.
//
//   auto* o = new TDescargaVersion(this);
//   connect(o, &TDescargaVersion::Progreso, ...);
//   connect(o, &TDescargaVersion::Terminada, this, [](bool lOk, const QString& cFichero, const QString& cError) { ... });
//   o->Inicia(cUrl, cSha256, cCarpeta);

#include <QCryptographicHash>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>

class QFile;
class QNetworkAccessManager;

class TDescargaVersion : public QObject {
    Q_OBJECT
public:
    explicit TDescargaVersion(QObject* oParent = nullptr);
    ~TDescargaVersion() override;

    // Starts the download of cUrl into cCarpeta (made when missing) under
    // the URL's file name. False when one is already running or the file
    // cannot be written (Terminada is then not emitted).
    bool Inicia(const QString& cUrl, const QString& cSha256, const QString& cCarpeta);
    bool lEnCurso() const { return m_oReply != nullptr; }
    // Stops a running download; it ends as cancelled (no message to show).
    void Cancela();

    // The text the user reads for a failed download (empty when cancelled).
    static QString TextoError(const QString& cMotivo);
    // Why a finished download was discarded: the digest did not match.
    static QString MotivoHuella();

signals:
    void Progreso(qint64 nRecibidos, qint64 nTotal);
    // lOk: the file is in place at cFichero. Otherwise cError is the text to
    // show (empty when the user cancelled) and nothing is left behind.
    void Terminada(bool lOk, const QString& cFichero, const QString& cError);

private:
    void fin();
    QNetworkAccessManager* m_oNet = nullptr;
    QPointer<QNetworkReply> m_oReply;
    QFile* m_oParte = nullptr;
    QCryptographicHash m_oHash{QCryptographicHash::Sha256};
    QString m_cDestino;
    QString m_cSha256;
};
