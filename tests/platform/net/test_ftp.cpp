// The FTP client against a real pyftpdlib server on loopback.
#include "platform/net/TFtpCliente.h"
#include "tests/support/ServidorFtp.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>

namespace {

// Byte i is (i * 7 + 3) % 251, so byte 0 is 3, byte 1 is 10 and byte 36 is 4. The pattern repeats
// every 251 bytes, not at the 1024-byte blocks, so a block dropped or sent twice changes the data.
// Equal n gives equal bytes.
QByteArray datos(int n)
{
    QByteArray a(n, '\0');
    for (int i = 0; i < n; ++i)
        a[i] = static_cast<char>((i * 7 + 3) % 251);
    return a;
}

// Reads the file straight from the server's folder, with a marker text when it is missing.
QByteArray leeFichero(const QString& c)
{
    QFile f(c);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no existe>");
}

// Gives every test the same server, the same credentials and a 10000 ms wait.
void prepara(TFtpCliente& o, const TServidorFtp& s)
{
    o.SetServidor(s.Servidor());
    o.SetUsuario(s.cUsuario);
    o.SetClave(s.cClave);
    o.nEsperaMs = 10000;
}

// A macro, since GTEST_SKIP and ASSERT_TRUE must return from the test body itself. Without
// pyftpdlib the test is skipped, not failed.
#define ARRANCA(s)                                                             \
    if (!TServidorFtp::Disponible())                                           \
        GTEST_SKIP() << "python3-pyftpdlib no está instalado";                 \
    ASSERT_TRUE((s).Arranca()) << (s).cError.toStdString()

}  // namespace

TEST(FtpCliente, SubeEnBloquesYBajaIgual)
{
    TServidorFtp s;
    ARRANCA(s);
    TFtpCliente o;
    prepara(o, s);
    ASSERT_TRUE(o.Conecta()) << o.cError.toStdString();
    EXPECT_FALSE(o.ExisteCarpeta(QStringLiteral("B12345678")));
    ASSERT_TRUE(o.CreaCarpeta(QStringLiteral("B12345678"))) << o.cError.toStdString();
    EXPECT_TRUE(o.ExisteCarpeta(QStringLiteral("B12345678")));

    const QByteArray a = datos(2048);
    QBuffer oIn;
    oIn.setData(a);
    oIn.open(QIODevice::ReadOnly);
    QList<qint64> aBloques;
    // The callback is told each block's size and returns true to go on. 2048 bytes come as two
    // blocks of 1024 and then a last call with 0.
    ASSERT_TRUE(o.Sube(oIn, QStringLiteral("B12345678/copia.db"), [&](qint64 n) { aBloques << n; return true; }))
        << o.cError.toStdString();
    EXPECT_EQ(aBloques, (QList<qint64>{1024, 1024, 0}));
    EXPECT_EQ(leeFichero(s.Raiz() + QStringLiteral("/B12345678/copia.db")), a);
    // Tamano reads the size from the server, and gives -1 for a missing file, as at the end.
    EXPECT_EQ(o.Tamano(QStringLiteral("B12345678/copia.db")), 2048);

    QBuffer oOut;
    oOut.open(QIODevice::WriteOnly);
    qint64 nRecibidos = 0;
    // Downloads come in pieces of at most 1024 bytes whose sum is the whole file.
    ASSERT_TRUE(o.Baja(QStringLiteral("B12345678/copia.db"), oOut, [&](qint64 n) {
        EXPECT_LE(n, 1024);
        nRecibidos += n;
        return true;
    })) << o.cError.toStdString();
    EXPECT_EQ(oOut.data(), a);
    EXPECT_EQ(nRecibidos, 2048);

    // The new name has a space and is checked on disk under that name.
    ASSERT_TRUE(o.Renombra(QStringLiteral("B12345678/copia.db"), QStringLiteral("B12345678/otra nombre.db")));
    EXPECT_EQ(leeFichero(s.Raiz() + QStringLiteral("/B12345678/otra nombre.db")), a);
    ASSERT_TRUE(o.Borra(QStringLiteral("B12345678/otra nombre.db")));
    EXPECT_FALSE(QFile::exists(s.Raiz() + QStringLiteral("/B12345678/otra nombre.db")));
    EXPECT_EQ(o.Tamano(QStringLiteral("B12345678/nada.db")), -1);
}

TEST(FtpCliente, CancelarDejaElTransferenciaSinTerminar)
{
    TServidorFtp s;
    ARRANCA(s);
    TFtpCliente o;
    prepara(o, s);
    QBuffer oIn;
    oIn.setData(datos(10 * 1024));
    oIn.open(QIODevice::ReadOnly);
    int nBloques = 0;
    // Sube runs with no Conecta first. The callback returns false on its fifth call, when
    // ++nBloques reaches 5, which stops the 10 KiB upload before its end and sets lCancelado.
    EXPECT_FALSE(o.Sube(oIn, QStringLiteral("parcial.db"), [&](qint64) { return ++nBloques < 5; }));
    EXPECT_TRUE(o.lCancelado);
    EXPECT_EQ(nBloques, 5);
}

TEST(FtpCliente, ClaveErroneaNoConecta)
{
    TServidorFtp s;
    ARRANCA(s);
    TFtpCliente o;
    prepara(o, s);
    o.SetClave(QStringLiteral("otra-clave"));
    // A refused login leaves the client unconnected and the wrong password out of the error text.
    EXPECT_FALSE(o.Conecta());
    EXPECT_FALSE(o.Conectado());
    EXPECT_FALSE(o.cError.contains(QStringLiteral("otra-clave")));
}

TEST(FtpCliente, ConTlsCuandoElServidorLoOfrece)
{
    TServidorFtp s;
    if (!TServidorFtp::Disponible() || !TServidorFtp::DisponibleTls())
        GTEST_SKIP() << "python3-pyftpdlib o python3-openssl no están instalados";
    // The server gets a throw-away certificate, which the first Conecta, made with no authority
    // file set, must refuse.
    s.cCertificado = s.CreaCertificado();
    ASSERT_FALSE(s.cCertificado.isEmpty());
    ASSERT_TRUE(s.Arranca()) << s.cError.toStdString();
    TFtpCliente o;
    prepara(o, s);
    // Without the throw-away authority the certificate is refused.
    EXPECT_FALSE(o.Conecta());
    // Cierra comes before the retry, so the second Conecta starts over.
    o.Cierra();
    o.SetCaFichero(s.Autoridad());
    ASSERT_TRUE(o.Conecta()) << o.cError.toStdString();
    QBuffer oIn;
    oIn.setData(datos(3000));
    oIn.open(QIODevice::ReadOnly);
    ASSERT_TRUE(o.Sube(oIn, QStringLiteral("tls.db"))) << o.cError.toStdString();
    EXPECT_EQ(leeFichero(s.Raiz() + QStringLiteral("/tls.db")), datos(3000));
    // The server's log shows that the client asked for AUTH TLS, and the log holds no trace of the
    // password.
    EXPECT_TRUE(s.LogTexto().contains(QStringLiteral("AUTH TLS"))) << s.LogTexto().toStdString();
    EXPECT_FALSE(s.LogTexto().contains(s.cClave));
}

TEST(FtpCliente, NombresYDirecciones)
{
    const struct {
        const char* c;
        bool lValido;
    } aCasos[] = {{"B12345678", true}, {"copia_2024.db", true}, {"a-b.c", true}, {"", false}, {".", false},
                  {"..", false}, {"../x", false}, {"a/b", false}, {"a b", false}, {"a\r\nDELE x", false},
                  {"ñ", false}};
    // Names take letters, digits, '_', '-' and '.'. Empty names, "." and "..", slashes, spaces, CR
    // LF and non-ASCII letters are refused.
    for (const auto& o : aCasos)
        EXPECT_EQ(TFtpCliente::NombreValido(QString::fromUtf8(o.c)), o.lValido) << o.c;

    TFtpCliente o;
    o.SetServidor(QStringLiteral("ftp://servidor.ejemplo:2121/"));
    // The path is percent-encoded, so the space becomes %20 and '#' becomes %23. Its leading '/'
    // joins the server's trailing one.
    EXPECT_EQ(o.Url(QStringLiteral("/copias/mi empresa/a#b.db")),
              QByteArray("ftp://servidor.ejemplo:2121/copias/mi%20empresa/a%23b.db"));
    // true marks a folder and adds the trailing '/'.
    EXPECT_EQ(o.Url(QStringLiteral("copias"), true), QByteArray("ftp://servidor.ejemplo:2121/copias/"));
    // A path with CR LF gives an empty URL, as does a server given with a user part.
    EXPECT_TRUE(o.Url(QStringLiteral("a\r\nDELE x")).isEmpty());
    o.SetServidor(QStringLiteral("usuario@otro"));
    EXPECT_TRUE(o.Url(QStringLiteral("x")).isEmpty());
}
