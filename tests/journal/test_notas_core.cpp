// An entry's additional data, its documents on the FTP server and the
// scanner's logic, without windows: against a real pyftpdlib server on
// loopback and SANE's own "test" backend when they are installed.
#include "journal/TAsientoContable.h"
#include "journal/notas/TDatosAsiento.h"
#include "journal/notas/TEscaner.h"
#include "journal/notas/TGestorDocumental.h"
#include "platform/ui/VlmMsg.h"
#include "services/TConfigRow.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"
#include "tests/support/ServidorFtp.h"
#include "tests/support/TTestCompany.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>

namespace {

QByteArray leeFichero(const QString& c)
{
    QFile f(c);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no existe>");
}

QString escribe(const QString& cFichero, const QByteArray& a)
{
    QFile f(cFichero);
    f.open(QIODevice::WriteOnly);
    f.write(a);
    return cFichero;
}

QByteArray datos(int n, int nSemilla = 3)
{
    QByteArray a(n, '\0');
    for (int i = 0; i < n; ++i)
        a[i] = static_cast<char>((i * 7 + nSemilla) % 251);
    return a;
}

#define ARRANCA(s)                                                             \
    if (!TServidorFtp::Disponible())                                           \
        GTEST_SKIP() << "python3-pyftpdlib no está instalado";                 \
    ASSERT_TRUE((s).Arranca()) << (s).cError.toStdString()

// ---------------------------------------------------------------- entry data

class DatosAsiento : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
        oCo.db().run(QStringLiteral("INSERT INTO Cuentas (Codigo, Nombre, Tipo) VALUES ('4300000001', 'Cliente Uno', 'D')"));
        oCo.db().run(QStringLiteral("INSERT INTO Etiquetas (Nombre) VALUES ('Banco'), ('Revisar'), ('Viajes')"));
        TAsientoContable o;
        o.cDiario = QStringLiteral("1");
        o.dFecha = QDate(2024, 3, 5);
        o.AddApunte("5720000000", "Cobro", "D", 121);
        o.AddApunte("4300000001", "Cobro", "H", 121);
        ASSERT_TRUE(o.GrabaAsiento()) << o.cError.toStdString();
        nAsiento = o.nAsiento;
    }
    QVariant Valor(const QString& cSql) { return oCo.db().scalar(cSql, {nAsiento}); }
    TTestCompany oCo;
    qint64 nAsiento = 0;
};

TEST_F(DatosAsiento, GuardaTodoYUnaNotaEnBlancoLaBorra)
{
    TScopedRecordingPresenter oMsg;
    TDatosAsiento o;
    ASSERT_TRUE(o.Carga(nAsiento, false));
    EXPECT_FALSE(o.lTieneNota());
    o.cNota = QStringLiteral("Pagado en caja");
    o.aUrl[1] = QStringLiteral("https://docs.ejemplo.es/B12345678/1-2.PDF");
    o.aEtiquet = QStringList{QStringLiteral("Banco"), QStringLiteral("Viajes")};
    o.nColor = 3;
    ASSERT_TRUE(o.Guarda(true, true));
    EXPECT_EQ(Valor(QStringLiteral("SELECT Url2 FROM Notas WHERE AsientoID = ?")).toString(), o.aUrl[1]);
    EXPECT_EQ(Valor(QStringLiteral("SELECT MIN(Nota) FROM Apuntes WHERE Asiento = ?")).toInt(), 1);
    EXPECT_EQ(Valor(QStringLiteral("SELECT MIN(Etiquetas) FROM Apuntes WHERE Asiento = ?")).toInt(), 2);
    EXPECT_EQ(Valor(QStringLiteral("SELECT MIN(Color) FROM Apuntes WHERE Asiento = ?")).toInt(), 3);

    TDatosAsiento b;
    ASSERT_TRUE(b.Carga(nAsiento, false));
    EXPECT_EQ(b.cNota, o.cNota);
    EXPECT_EQ(b.aEtiquet, o.aEtiquet);
    EXPECT_EQ(b.nColor, 3);
    b.cNota = QStringLiteral("   ");
    b.aUrl[1] = QStringLiteral(" ");
    ASSERT_TRUE(b.Guarda(false, false));
    EXPECT_FALSE(Valor(QStringLiteral("SELECT 1 FROM Notas WHERE AsientoID = ?")).isValid());
    EXPECT_EQ(Valor(QStringLiteral("SELECT MAX(Nota) FROM Apuntes WHERE Asiento = ?")).toInt(), 0);
    // Untouched tags and colour stay.
    EXPECT_EQ(Valor(QStringLiteral("SELECT MIN(Color) FROM Apuntes WHERE Asiento = ?")).toInt(), 3);
    EXPECT_TRUE(oMsg->aShown.isEmpty());
}

// An invoice's entry (flagged by its VAT) is not loaded as a plain entry:
// its note and tags load all the same.
TEST_F(DatosAsiento, LaNotaDeUnaFacturaSeCargaConSusEtiquetas)
{
    oCo.db().run(QStringLiteral("UPDATE Apuntes SET Iva = 1 WHERE Asiento = ?"), {nAsiento});
    oCo.db().run(QStringLiteral("INSERT INTO ApuntesEtiquetas (Asiento, Etiqueta) VALUES (?, 'Revisar')"), {nAsiento});
    ASSERT_TRUE(OSRV->GuardaNota(nAsiento, QStringLiteral("Factura del local")));
    TDatosAsiento o;
    ASSERT_TRUE(o.Carga(nAsiento, true));
    EXPECT_EQ(o.cNota, QStringLiteral("Factura del local"));
    EXPECT_EQ(o.aEtiquet, QStringList{QStringLiteral("Revisar")});
}

TEST_F(DatosAsiento, UnaEtiquetaRechazadaDejaLaNotaComoEstaba)
{
    ASSERT_TRUE(OSRV->GuardaNota(nAsiento, QStringLiteral("Nota antigua")));
    oCo.db().run(QStringLiteral("CREATE TRIGGER NoEtiq BEFORE INSERT ON ApuntesEtiquetas BEGIN SELECT RAISE(ABORT, 'sin etiquetas'); END"));
    TScopedRecordingPresenter oMsg;
    TDatosAsiento o;
    ASSERT_TRUE(o.Carga(nAsiento, false));
    o.cNota = QStringLiteral("Nota nueva");
    o.aEtiquet = QStringList{QStringLiteral("Revisar")};
    o.nColor = 5;
    EXPECT_FALSE(o.Guarda(true, true));
    EXPECT_EQ(Valor(QStringLiteral("SELECT Nota FROM Notas WHERE AsientoID = ?")).toString(), QStringLiteral("Nota antigua"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT MAX(IFNULL(Color, 0)) FROM Apuntes WHERE Asiento = ?")).toInt(), 0);
    ASSERT_EQ(oMsg->aShown.size(), 1);
    EXPECT_EQ(oMsg->aShown[0].cTitle, QStringLiteral("Establecimiento de nota en apunte"));
    EXPECT_TRUE(oMsg->aShown[0].cText.contains(QStringLiteral("sin etiquetas"))) << oMsg->aShown[0].cText.toStdString();
}

TEST(DatosAsientoFilas, CadaFilaDelAsientoMuestraNotaEtiquetasYColor)
{
    vsql::MemDataset oDs;
    oDs.setStructure({{"ASIENTO", 'N', 10, 0}, {"NOTA", 'L', 1, 0}, {"ETIQUETAS", 'N', 10, 0}, {"COLOR", 'N', 10, 0}});
    oDs.setRows({{7, false, 0, 2}, {8, false, 0, 4}, {7, false, 0, 2}});
    TDatosAsiento o;
    o.nAsiento = 7;
    o.cNota = QStringLiteral("x");
    o.aEtiquet = QStringList{QStringLiteral("a"), QStringLiteral("b")};
    o.nColor = 0;
    o.AplicaAFilas(oDs);
    for (int r : {0, 2}) {
        EXPECT_TRUE(oDs.value(r, 1).toBool());
        EXPECT_EQ(oDs.value(r, 2).toInt(), 2);
        EXPECT_EQ(oDs.value(r, 3).toInt(), 0);
    }
    EXPECT_FALSE(oDs.value(1, 1).toBool());
    EXPECT_EQ(oDs.value(1, 3).toInt(), 4);
}

// ---------------------------------------------------------------- documents

TGestorDocumental::TConfig config(const TServidorFtp& s, const QString& cNif = QStringLiteral("B12345678"))
{
    TGestorDocumental::TConfig o;
    o.cServidor = s.Servidor();
    o.cUsuario = s.cUsuario;
    o.cClave = s.cClave;
    o.cCarpeta = QStringLiteral("/docs");
    o.cWebRoot = QStringLiteral("https://docs.ejemplo.es");
    o.cNif = cNif;
    o.cCaFichero = s.Autoridad();
    o.nEsperaMs = 15000;
    return o;
}

class Documentos : public ::testing::Test {
protected:
    void SetUp() override
    {
        TGestorDocumental::OlvidaRespuestas();
        ASSERT_TRUE(oTmp.isValid());
    }
    void TearDown() override { TGestorDocumental::OlvidaRespuestas(); }
    QString Local(const QString& c, const QByteArray& a) { return escribe(oTmp.filePath(c), a); }
    // A plain server whose lack of TLS the user has accepted.
    void AceptaSinTls(TGestorDocumental& o) { o.Responde(TGestorDocumental::PreguntaSinTls, true); }
    QTemporaryDir oTmp;
    std::atomic_bool lStop{false};
};

TEST_F(Documentos, NombresYEnlacesDeLaCarpetaDeLaEmpresa)
{
    TGestorDocumental::TConfig c;
    c.cCarpeta = QStringLiteral("/docs/");
    c.cWebRoot = QStringLiteral("https://docs.ejemplo.es");
    c.cNif = QStringLiteral("B12345678");
    TGestorDocumental o(c);
    EXPECT_EQ(TGestorDocumental::Extension(QStringLiteral("/tmp/Factura.PDF")), QStringLiteral("PDF"));
    EXPECT_EQ(TGestorDocumental::Extension(QStringLiteral("https://x.es/B1/125-2.PDF?v=1")), QStringLiteral("PDF"));
    EXPECT_EQ(o.RutaRemota(125, 2, QStringLiteral("PDF")), QStringLiteral("/docs/B12345678/125-2.PDF"));
    EXPECT_EQ(o.Enlace(125, 2, QStringLiteral("PDF")), QStringLiteral("https://docs.ejemplo.es/B12345678/125-2.PDF"));

    const QString cNifMal = QStringLiteral("El NIF de la empresa no es válido para nombrar su carpeta en el servidor FTP");
    const QString cExtMal = QStringLiteral("Extensión de archivo no válida");
    struct {
        const char* cNif;
        const char* cCarpeta;
        const char* cExt;
        QString cEsperado;
    } aCasos[] = {
        {"B12345678", "/docs", "pdf", QString()},
        {"X-1234567-L", "", "jpeg", QString()},
        {"B12/../x", "/docs", "pdf", cNifMal},
        {"B12 345", "/docs", "pdf", cNifMal},
        {"", "/docs", "pdf", cNifMal},
        {"B12345678", "/docs", "p/df", cExtMal},
        {"B12345678", "/docs", "", cExtMal},
        {"B12345678", "/docs", "abcdefghijk", cExtMal},
        {"B12345678", "/docs/../otra", "pdf", QStringLiteral("No se pudo establecer el directorio por defecto: '/docs/../otra', proceso abortado")},
    };
    for (const auto& k : aCasos) {
        c.cNif = QString::fromUtf8(k.cNif);
        c.cCarpeta = QString::fromUtf8(k.cCarpeta);
        EXPECT_EQ(TGestorDocumental(c).CompruebaNombres(QString::fromUtf8(k.cExt)), k.cEsperado) << k.cNif << " " << k.cCarpeta;
    }
}

TEST_F(Documentos, SoloSeAbrenDireccionesWeb)
{
    for (const char* c : {"https://docs.ejemplo.es/B1/1-1.pdf", "http://ejemplo.es/a", "ftp://ftp.ejemplo.es/a"})
        EXPECT_TRUE(TGestorDocumental::EnlaceAbrible(QString::fromUtf8(c))) << c;
    for (const char* c : {"file:///bin/sh", "/bin/sh", "javascript:alert(1)", "smb://srv/x", "cmd.exe", ""})
        EXPECT_FALSE(TGestorDocumental::EnlaceAbrible(QString::fromUtf8(c))) << c;
}

TEST_F(Documentos, SubeCreaLaCarpetaYBorraPorElEnlace)
{
    TServidorFtp s;
    ARRANCA(s);
    QDir().mkpath(s.Raiz() + QStringLiteral("/docs"));
    TGestorDocumental o(config(s));
    AceptaSinTls(o);
    const QByteArray a = datos(100000);
    QList<int> aBloques;
    ASSERT_EQ(o.Sube(Local(QStringLiteral("Factura.PDF"), a), 125, 2, lStop, [&](int n) { aBloques << n; }),
              TGestorDocumental::Hecho)
        << o.cMensaje.toStdString();
    EXPECT_EQ(o.cEnlace, QStringLiteral("https://docs.ejemplo.es/B12345678/125-2.PDF"));
    EXPECT_EQ(leeFichero(s.Raiz() + QStringLiteral("/docs/B12345678/125-2.PDF")), a);
    // 100000 bytes: three whole blocks of 32768 and the rest.
    EXPECT_EQ(aBloques, (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(QDir(s.Raiz() + QStringLiteral("/docs/B12345678")).entryList(QDir::Files), QStringList{QStringLiteral("125-2.PDF")});

    ASSERT_EQ(o.Borra(125, 2, o.cEnlace), TGestorDocumental::Hecho);
    EXPECT_EQ(o.cMensaje, QStringLiteral("Fichero borrado correctamente"));
    EXPECT_FALSE(QFile::exists(s.Raiz() + QStringLiteral("/docs/B12345678/125-2.PDF")));
    EXPECT_EQ(o.Borra(125, 2, o.cEnlace), TGestorDocumental::Fallo);
    EXPECT_EQ(o.cMensaje, QStringLiteral("Error al intentar borrar el fichero: /docs/B12345678/125-2.PDF"));
}

TEST_F(Documentos, FallosDeCarpetaYNombresNoTocanElServidor)
{
    TServidorFtp s;
    ARRANCA(s);
    const QString cFichero = Local(QStringLiteral("a.pdf"), "x");
    TGestorDocumental oMal(config(s, QStringLiteral("B12/../x")));
    AceptaSinTls(oMal);
    EXPECT_EQ(oMal.Sube(cFichero, 1, 1, lStop), TGestorDocumental::Fallo);
    EXPECT_EQ(oMal.cMensaje, QStringLiteral("El NIF de la empresa no es válido para nombrar su carpeta en el servidor FTP"));
    EXPECT_EQ(oMal.Borra(1, 1, QStringLiteral("https://docs.ejemplo.es/x/1-1.pdf")), TGestorDocumental::Fallo);
    EXPECT_FALSE(s.LogTexto().contains(QStringLiteral("USER"))) << s.LogTexto().toStdString();

    TGestorDocumental o(config(s));
    EXPECT_EQ(o.Sube(cFichero, 1, 1, lStop), TGestorDocumental::Fallo);
    EXPECT_EQ(o.cMensaje, QStringLiteral("No se pudo establecer el directorio por defecto: '/docs', proceso abortado"));
    EXPECT_TRUE(QDir(s.Raiz()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(Documentos, UnaSubidaCanceladaDejaElFicheroAnteriorIntacto)
{
    TServidorFtp s;
    ARRANCA(s);
    const QString cFinal = s.Raiz() + QStringLiteral("/docs/B12345678/7-1.pdf");
    QDir().mkpath(s.Raiz() + QStringLiteral("/docs/B12345678"));
    const QByteArray aViejo = datos(5000, 11);
    escribe(cFinal, aViejo);
    TGestorDocumental o(config(s));
    AceptaSinTls(o);
    const QString cNuevo = Local(QStringLiteral("nuevo.pdf"), datos(300000));
    ASSERT_EQ(o.Sube(cNuevo, 7, 1, lStop, [this](int) { lStop = true; }), TGestorDocumental::Cancelado);
    EXPECT_EQ(o.cMensaje, QStringLiteral("Proceso cancelado por el usuario"));
    EXPECT_TRUE(o.cEnlace.isEmpty());
    EXPECT_EQ(leeFichero(cFinal), aViejo);
}

TEST_F(Documentos, ServidorSinTlsPreguntaAntesDeEnviarElUsuario)
{
    TServidorFtp s;
    ARRANCA(s);
    QDir().mkpath(s.Raiz() + QStringLiteral("/docs"));
    const QString cFichero = Local(QStringLiteral("a.pdf"), datos(1000));
    {
        TGestorDocumental o(config(s));
        ASSERT_EQ(o.Sube(cFichero, 3, 1, lStop), TGestorDocumental::PreguntaSinTls);
        o.Responde(TGestorDocumental::PreguntaSinTls, false);
        EXPECT_EQ(o.Sube(cFichero, 3, 1, lStop), TGestorDocumental::Fallo);
        EXPECT_EQ(o.cMensaje, TGestorDocumental::MsgConexion());
    }
    EXPECT_FALSE(s.LogTexto().contains(QStringLiteral("USER"))) << s.LogTexto().toStdString();
    EXPECT_FALSE(QFile::exists(s.Raiz() + QStringLiteral("/docs/B12345678")));

    TGestorDocumental::OlvidaRespuestas();
    TGestorDocumental o(config(s));
    ASSERT_EQ(o.Sube(cFichero, 3, 1, lStop), TGestorDocumental::PreguntaSinTls);
    o.Responde(TGestorDocumental::PreguntaSinTls, true);
    ASSERT_EQ(o.Sube(cFichero, 3, 1, lStop), TGestorDocumental::Hecho) << o.cMensaje.toStdString();
    EXPECT_EQ(leeFichero(s.Raiz() + QStringLiteral("/docs/B12345678/3-1.pdf")), datos(1000));
}

TEST_F(Documentos, ServidorTlsSubeCifradoYUnCertificadoDesconocidoPregunta)
{
    TServidorFtp s;
    if (!TServidorFtp::Disponible() || !TServidorFtp::DisponibleTls())
        GTEST_SKIP() << "pyftpdlib con TLS no está instalado";
    s.cCertificado = s.CreaCertificado();
    ASSERT_FALSE(s.cCertificado.isEmpty());
    ASSERT_TRUE(s.Arranca()) << s.cError.toStdString();
    QDir().mkpath(s.Raiz() + QStringLiteral("/docs"));
    const QString cFichero = Local(QStringLiteral("a.pdf"), datos(70000));

    TGestorDocumental o(config(s));
    ASSERT_EQ(o.Sube(cFichero, 9, 3, lStop), TGestorDocumental::Hecho) << o.cMensaje.toStdString();
    EXPECT_EQ(leeFichero(s.Raiz() + QStringLiteral("/docs/B12345678/9-3.pdf")), datos(70000));
    const QString cLog = s.LogTexto();
    EXPECT_TRUE(cLog.contains(QStringLiteral("AUTH TLS"))) << cLog.toStdString();
    EXPECT_TRUE(cLog.contains(QStringLiteral("PROT P"))) << cLog.toStdString();

    // Without the authority the certificate does not check: asked first.
    TGestorDocumental::TConfig c = config(s);
    c.cCaFichero = oTmp.filePath(QStringLiteral("vacia.pem"));
    escribe(c.cCaFichero, "");
    TGestorDocumental b(c);
    EXPECT_EQ(b.Sube(cFichero, 9, 2, lStop), TGestorDocumental::PreguntaCertificado);
    EXPECT_FALSE(QFile::exists(s.Raiz() + QStringLiteral("/docs/B12345678/9-2.pdf")));
    b.Responde(TGestorDocumental::PreguntaCertificado, true);
    EXPECT_EQ(b.Sube(cFichero, 9, 2, lStop), TGestorDocumental::Hecho) << b.cMensaje.toStdString();
}

TEST_F(Documentos, UnaClaveErroneaNoApareceEnElMensaje)
{
    TServidorFtp s;
    ARRANCA(s);
    TGestorDocumental::TConfig c = config(s);
    c.cClave = QStringLiteral("Clave-Mala-987");
    TGestorDocumental o(c);
    AceptaSinTls(o);
    EXPECT_EQ(o.Sube(Local(QStringLiteral("a.pdf"), "x"), 1, 1, lStop), TGestorDocumental::Fallo);
    EXPECT_EQ(o.cMensaje, TGestorDocumental::MsgConexion());
}

// ---------------------------------------------------------------- scanner

// A device that answers from its members and delivers one prepared frame.
class TFalso : public IDispositivoEscaner {
public:
    QStringList aDispositivos{QStringLiteral("falso:0")};
    QStringList aModos{QStringLiteral("Color"), QStringLiteral("Gray")};
    QList<int> aProf{1, 8};
    TResoluciones oRes{{}, 50, 600, 1, 50};
    QString cModo;
    int nProf = 8, nDpi = 50;
    QRectF rArea;
    TParametrosEscaneo oPar;
    QByteArray aFrame;
    qsizetype nLeido = 0;
    QStringList Dispositivos() override { return aDispositivos; }
    bool Abre(const QString&) override { return true; }
    void Cierra() override {}
    QStringList Modos() override { return aModos; }
    bool SetModo(const QString& c) override { cModo = c; return true; }
    QList<int> Profundidades() override { return aProf; }
    bool SetProfundidad(int n) override { nProf = n; return true; }
    TResoluciones Resoluciones() override { return oRes; }
    bool SetResolucion(int n) override { nDpi = n; return true; }
    QRectF Area() override { return QRectF(0, 0, 215.9, 297); }
    bool SetArea(const QRectF& r) override { rArea = r; return true; }
    bool Parametros(TParametrosEscaneo& o) override { o = oPar; return true; }
    bool Inicia() override { nLeido = 0; return true; }
    int Lee(unsigned char* p, int nMax) override
    {
        const int n = static_cast<int>(std::min<qsizetype>(nMax, aFrame.size() - nLeido));
        memcpy(p, aFrame.constData() + nLeido, n);
        nLeido += n;
        return n;
    }
    void Cancela() override {}
    QString Error() override { return QStringLiteral("error del falso"); }
};

TEST(Escaner, ModosDelDialogoSobreLosDelDispositivo)
{
    struct {
        TEscaner::Modo nModo;
        QStringList aModos;
        QList<int> aProf;
        QString cEsperado;
        int nProf;
    } aCasos[] = {
        {TEscaner::Color, {"Lineart", "Gray", "Color"}, {1, 8, 16}, "Color", 8},
        {TEscaner::Grises, {"Lineart", "Gray", "Color"}, {1, 8, 16}, "Gray", 8},
        {TEscaner::BlancoNegro, {"Lineart", "Gray", "Color"}, {1, 8}, "Lineart", 0},
        {TEscaner::BlancoNegro, {"Gray", "Color"}, {1, 8, 16}, "Gray", 1},
        {TEscaner::BlancoNegro, {"Gray", "Color"}, {8}, "Gray", 0},
        {TEscaner::Grises, {"Binary", "Grayscale", "Colour"}, {}, "Grayscale", 0},
        {TEscaner::Color, {"Gray"}, {}, "Gray", 0},
    };
    for (const auto& k : aCasos) {
        int nProf = -1;
        EXPECT_EQ(TEscaner::ModoDispositivo(k.nModo, k.aModos, k.aProf, &nProf), k.cEsperado) << k.nModo;
        EXPECT_EQ(nProf, k.nProf) << k.nModo << " " << k.aModos.join(',').toStdString();
    }
}

TEST(Escaner, ResolucionesDeListaODeRango)
{
    EXPECT_EQ(TEscaner::ListaResoluciones({{300, 150, 600}, 0, 0, 0, 300}), (QList<int>{150, 300, 600}));
    EXPECT_EQ(TEscaner::ListaResoluciones({{}, 50, 600, 1, 50}), (QList<int>{50, 75, 100, 150, 200, 300, 400, 600}));
    EXPECT_EQ(TEscaner::ListaResoluciones({{}, 100, 1200, 100, 300}), (QList<int>{100, 200, 300, 400, 600, 1200}));
    EXPECT_EQ(TEscaner::ListaResoluciones({{}, 10, 20, 1, 0}), (QList<int>{10, 20}));
}

TEST(Escaner, TamanoEstimado)
{
    struct {
        qint64 n;
        const char* c;
    } aCasos[] = {{900000, "879 KB"},        {1500000, "1,43 MB"},      {1048576, "1 MB"},
                  {13107200, "12,5 MB"},     {12582912, "12 MB"},       {999999, "977 KB"},
                  {1073741824, "1.024 MB"},  {3221225472LL, "3 GB"},    {0, "0 KB"}};
    for (const auto& k : aCasos)
        EXPECT_EQ(TEscaner::TamanoEstimado(k.n), QStringLiteral("Tamaño estimado (sin comprimir): ") + QString::fromUtf8(k.c))
            << k.n;
}

TEST(Escaner, EscaneaGrisDeUnBitYGuardaJpeg)
{
    TFalso d;
    TEscaner o(d);
    ASSERT_TRUE(o.Configura(TEscaner::BlancoNegro, 150));
    EXPECT_EQ(d.cModo, QStringLiteral("Gray"));
    EXPECT_EQ(d.nProf, 1);
    EXPECT_EQ(d.nDpi, 150);
    // 10 pixels a line in 2 bytes, 3 lines; a set bit is black.
    d.oPar = {TParametrosEscaneo::Gris, true, 2, 10, 3, 1};
    d.aFrame = QByteArray::fromHex("8000" "FFC0" "0000");
    EXPECT_EQ(o.EstimaTamano(), 6);
    QList<int> aPct;
    const QImage i = o.Escanea(QRectF(10, 20, 50, 60), [&](int n) { aPct << n; return true; });
    ASSERT_FALSE(i.isNull()) << o.cError.toStdString();
    EXPECT_EQ(d.rArea, QRectF(10, 20, 50, 60));
    EXPECT_EQ(i.size(), QSize(10, 3));
    EXPECT_EQ(qGray(i.pixel(0, 0)), 0);
    EXPECT_EQ(qGray(i.pixel(1, 0)), 255);
    EXPECT_EQ(qGray(i.pixel(9, 1)), 0);
    EXPECT_EQ(qGray(i.pixel(5, 2)), 255);
    EXPECT_EQ(aPct.last(), 100);

    const QImage c = TEscaner::Ajusta(i, QRect(0, 0, 4, 2), 0, 0);
    EXPECT_EQ(c.size(), QSize(4, 2));
    EXPECT_EQ(qGray(TEscaner::Ajusta(i, QRect(), -100, 0).pixel(1, 0)), 0);
    const QString cJpg = TEscaner::Guarda(i, false), cPng = TEscaner::Guarda(c, true);
    EXPECT_TRUE(QFileInfo(cJpg).fileName().startsWith(QStringLiteral("Tabulon")));
    EXPECT_TRUE(cJpg.endsWith(QStringLiteral(".jpg")));
    EXPECT_TRUE(cPng.endsWith(QStringLiteral(".png")));
    EXPECT_NE(cJpg, TEscaner::Guarda(i, false));
    EXPECT_EQ(QImageReader(cJpg).format(), QByteArray("jpeg"));
    EXPECT_EQ(QImage(cPng).size(), QSize(4, 2));
    QFile::remove(cJpg);
    QFile::remove(cPng);
}

// SANE's "test" backend, switched on in a configuration folder of the
// test's own (Debian ships it commented out).
class EscanerSane : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(oDir.isValid());
        m_cAntes = qgetenv("SANE_CONFIG_DIR");
        qputenv("SANE_CONFIG_DIR", oDir.path().toLocal8Bit());
    }
    void TearDown() override
    {
        if (m_cAntes.isEmpty())
            qunsetenv("SANE_CONFIG_DIR");
        else
            qputenv("SANE_CONFIG_DIR", m_cAntes);
    }
    void DllConf(const QByteArray& a) { escribe(oDir.filePath(QStringLiteral("dll.conf")), a); }
    QTemporaryDir oDir;
    QByteArray m_cAntes;
};

TEST_F(EscanerSane, ElBackendDePruebaEscaneaA75Dpi)
{
    DllConf("test\n");
    auto d = NuevoDispositivoSane();
    const QStringList a = d->Dispositivos();
    if (!a.contains(QStringLiteral("test:0")))
        GTEST_SKIP() << "el backend \"test\" de SANE no está disponible";
    ASSERT_TRUE(d->Abre(QStringLiteral("test:0"))) << d->Error().toStdString();
    TEscaner o(*d);
    for (TEscaner::Modo n : {TEscaner::Color, TEscaner::Grises}) {
        ASSERT_TRUE(o.Configura(n, 75)) << o.cError.toStdString();
        EXPECT_GT(o.EstimaTamano(), 0);
        const QImage i = o.Escanea(QRectF());
        ASSERT_FALSE(i.isNull()) << o.cError.toStdString();
        EXPECT_EQ(i.size(), QSize(236, 295)) << n;
        if (n == TEscaner::Color) {
            const QString c = TEscaner::Guarda(i, false);
            EXPECT_TRUE(QFileInfo(c).fileName().startsWith(QStringLiteral("Tabulon")));
            EXPECT_EQ(QImage(c).size(), QSize(236, 295));
            QFile::remove(c);
        }
    }
}

TEST_F(EscanerSane, SinBackendsNoHayDispositivos)
{
    DllConf("");
    EXPECT_TRUE(NuevoDispositivoSane()->Dispositivos().isEmpty());
}

}  // namespace
