// The 347, 349, 190 and 340 files against records written by hand from the
// agency's record designs: every record is sliced by its positions, so a
// shifted field or a record of the wrong length fails at once.
#include <gtest/gtest.h>

#include "platform/sql/MemDataset.h"
#include "platform/ui/VlmMsg.h"
#include "services/TContaServicios.h"
#include "taxes/core/AeatInformativas.h"
#include "tests/support/TTestCompany.h"
#include "tests/taxes/RegistrosAeat.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

using namespace registrosaeat;

// A record written by hand: blanks with these texts at these positions.
QByteArray Golden(const QList<QPair<int, QString>>& aTrozos)
{
    QByteArray a(500, ' ');
    for (const auto& t : aTrozos)
        a.replace(t.first - 1, t.second.size(), t.second.toLatin1());
    return a;
}

QString Z(int n)
{
    return QString(n, QLatin1Char('0'));
}
// A signed amount of zero in n positions.
QString DZ(int n)
{
    return QLatin1Char(' ') + Z(n - 1);
}

TAeatDeclarante Declarante()
{
    return {"B12345674", "Empresa de Prueba, S.L.", "912345678", "Ana Pérez", "admin@empresa.es"};
}

QList<QPair<int, QString>> CabeceraComun(const char* cModelo)
{
    return {{2, cModelo}, {5, "2024"}, {9, "B12345674"}, {18, "EMPRESA DE PRUEBA, S.L."}, {59, "912345678"}, {68, "ANA PEREZ"},
            {123, Z(13)}};
}

// ---------------------------------------------------------------- books

void tercero(TMyDataSource& oDs, int nCodigo, const QString& cNombre, const QString& cCif, const QString& cPais = "ES",
             const QString& cCodPostal = "28001")
{
    oDs.run("INSERT INTO Terceros (Codigo, Nombre, Cif, CifPais, CodPostal) VALUES (?, ?, ?, ?, ?)",
            {nCodigo, cNombre, cCif, cPais, cCodPostal});
}

void tipoIva(TMyDataSource& oDs, int nCodigo, double nIva, double nRec, const QString& cClave, bool lIgic = false)
{
    oDs.run("INSERT INTO TiposIva (Codigo, Nombre, Iva, Recargo, ClaveHacienda, EsIgic, IncluirEn347, IncluirEn340)"
            " VALUES (?, ?, ?, ?, ?, ?, 1, 1)",
            {nCodigo, QStringLiteral("Tipo %1").arg(nCodigo), nIva, nRec, cClave, lIgic});
}

struct TLin {
    int nCod = 0;
    double nBase = 0, nIva = 0, nRec = 0;
};

void factura(TMyDataSource& oDs, int nAsiento, const QString& cTipo, const QDate& dFecha, int nSujeto, const QList<TLin>& aLin,
             const QString& cClaveOp = QString(), const QString& cTiqIni = QString(), const QString& cTiqFin = QString())
{
    QVariantList a{nAsiento, cTipo, dFecha, nSujeto, QStringLiteral("F-%1").arg(nAsiento), cClaveOp, cTiqIni, cTiqFin};
    for (int n = 0; n < 3; ++n)
        a << aLin.value(n).nCod << aLin.value(n).nBase << aLin.value(n).nIva << aLin.value(n).nRec;
    oDs.run("INSERT INTO Facturas (Asiento, Tipo, Fecha, Sujeto, NumDoc, ClaveOp, TiqIni, TiqFin,"
            " CodIva1, Base1, Iva1, Rec1, CodIva2, Base2, Iva2, Rec2, CodIva3, Base3, Iva3, Rec3)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            a);
}

QByteArray Lee(const QString& cFichero)
{
    QFile f(cFichero);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// ---------------------------------------------------------------- 347

// 3,005.06 after a credit note stays out, 3,005.07 is declared; a French
// customer goes with province 99 and its tax id in the intra-community
// fields; a negative quarter is written with "N"; the header adds up the
// detail records to the cent; a name with "Ñ" keeps 500 bytes.
TEST(Aeat347Fichero, RegistrosDelDiseno)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    TMyDataSource& oDs = oCo.db();
    tipoIva(oDs, 901, 21, 0, "1");
    tipoIva(oDs, 902, 0, 0, "1");
    tercero(oDs, 1, "Alfa Servicios", "B00000001");
    tercero(oDs, 2, "Muñoz Hnos", "B00000002", "ES", "08012");
    tercero(oDs, 3, "Société Lyon", "12345678901", "FR", "69001");
    factura(oDs, 1, "S", QDate(2024, 2, 1), 1, {{902, 3205.06}});
    factura(oDs, 2, "S", QDate(2024, 5, 1), 1, {{902, -200.00}});
    factura(oDs, 3, "S", QDate(2024, 5, 20), 2, {{902, 3005.07}});
    factura(oDs, 4, "R", QDate(2024, 1, 10), 3, {{901, 3471.07, 728.93}});
    factura(oDs, 5, "R", QDate(2024, 8, 10), 3, {{901, -165.29, -34.71}});

    const auto o347 = OSRV->Aeat347(2024);
    ASSERT_TRUE(o347);
    QString cError;
    const QString cTexto = Aeat347Texto(*o347, 2024, "Telemático", Declarante(), cError);
    EXPECT_TRUE(cError.isEmpty()) << cError.toStdString();
    const QList<QByteArray> a = Registros(cTexto);
    ASSERT_EQ(a.size(), 3);

    auto cab = CabeceraComun("347");
    cab << qMakePair(1, QString("1")) << qMakePair(58, QString("T")) << qMakePair(108, QString("3470000000001"))
        << qMakePair(136, QString("000000002")) << qMakePair(145, QString(" 000000000700507")) << qMakePair(161, Z(9))
        << qMakePair(170, DZ(16));
    EXPECT_EQ(a.at(0), Golden(cab));

    const QByteArray aFrancia = Golden({{1, "2"}, {2, "347"}, {5, "2024"}, {9, "B12345674"}, {36, "SOCIETE LYON"}, {76, "D"},
                                        {77, "99"}, {79, "FR"}, {82, "B"}, {83, " 000000000400000"}, {101, Z(15)},
                                        {116, DZ(16)}, {132, "0000"}, {136, " 000000000420000"}, {152, DZ(16)},
                                        {168, DZ(16)}, {184, DZ(16)}, {200, "N000000000020000"}, {216, DZ(16)},
                                        {232, DZ(16)}, {248, DZ(16)}, {264, "FR"}, {266, "12345678901"}, {284, DZ(16)}});
    EXPECT_EQ(a.at(1), aFrancia);
    EXPECT_EQ(Campo(a.at(1), "347_2", "NifDeclarado"), QString(9, ' '));

    const QByteArray aMunoz = Golden({{1, "2"}, {2, "347"}, {5, "2024"}, {9, "B12345674"}, {18, "B00000002"},
                                      {36, QStringLiteral("MUÑOZ HNOS")}, {76, "D"}, {77, "08"}, {82, "A"},
                                      {83, " 000000000300507"}, {101, Z(15)}, {116, DZ(16)}, {132, "0000"}, {136, DZ(16)},
                                      {152, DZ(16)}, {168, " 000000000300507"}, {184, DZ(16)}, {200, DZ(16)}, {216, DZ(16)},
                                      {232, DZ(16)}, {248, DZ(16)}, {284, DZ(16)}});
    EXPECT_EQ(a.at(2), aMunoz);
    EXPECT_EQ(Campo(a.at(2), "347_2", "Nombre").trimmed(), QStringLiteral("MUÑOZ HNOS"));

    // Written as ISO-8859-1 through the whole process: one byte for the Ñ.
    QTemporaryDir oDir;
    const QString cFichero = oDir.filePath("B12345674.347");
    TScopedRecordingPresenter oRec;
    ASSERT_TRUE(Aeat347Fichero(2024, "DVD", cFichero));
    const QList<QByteArray> aF = Registros(Lee(cFichero));
    ASSERT_EQ(aF.size(), 3);
    EXPECT_EQ(Campo(aF.at(0), "347_1", "Soporte"), "C");
    EXPECT_EQ(aF.at(2).mid(35, 10), QStringLiteral("MUÑOZ HNOS").toLatin1());
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(oRec->aShown.at(0).cText, "Proceso de grabación de fichero de exportación realizado con éxito");
}

// A figure too big for its zone writes no file and names the party; a
// folder that cannot hold the file is told and nothing is left behind.
TEST(Aeat347Fichero, FallosNoDejanFichero)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    TMyDataSource& oDs = oCo.db();
    tipoIva(oDs, 902, 0, 0, "1");
    tercero(oDs, 1, "Enorme, S.A.", "A00000001");
    tercero(oDs, 2, "Normal, S.L.", "B00000002");
    factura(oDs, 1, "S", QDate(2024, 2, 1), 1, {{902, 10000000000000.0}});
    factura(oDs, 2, "S", QDate(2024, 2, 1), 2, {{902, 5000.0}});
    QTemporaryDir oDir;
    const QString cFichero = oDir.filePath("grande.347");
    {
        TScopedRecordingPresenter oRec;
        EXPECT_FALSE(Aeat347Fichero(2024, "T", cFichero));
        ASSERT_EQ(oRec->aShown.size(), 1);
        EXPECT_TRUE(oRec->aShown.at(0).cText.contains("Enorme, S.A. (A00000001)")) << oRec->aShown.at(0).cText.toStdString();
        EXPECT_TRUE(oRec->aShown.at(0).cText.contains("IMPORTEANUALOPERACIONES"));
        EXPECT_FALSE(QFile::exists(cFichero));
    }
    oDs.run("DELETE FROM Facturas WHERE Asiento = 1");
    TScopedRecordingPresenter oRec;
    EXPECT_FALSE(Aeat347Fichero(2024, "T", oDir.filePath("no/existe/B.347")));
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(oRec->aShown.at(0).cText, "No se pudo crear el fichero de exportación. Proceso abortado");
}

// ---------------------------------------------------------------- 349

// The second quarter of 2024, presentation 1: identifier 3492024140001; a
// Greek party stored as "GR" goes as "EL".
TEST(Aeat349Fichero, RegistrosDelDiseno)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    TMyDataSource& oDs = oCo.db();
    tipoIva(oDs, 903, 0, 0, "4");
    tercero(oDs, 1, "Kunde GmbH", "123456789", "DE");
    tercero(oDs, 2, "Hellas Trade", "094012345", "GR");
    factura(oDs, 1, "R", QDate(2024, 4, 1), 1, {{903, 800.00}});
    factura(oDs, 2, "S", QDate(2024, 6, 30), 2, {{903, 1500.10}});
    factura(oDs, 3, "S", QDate(2024, 7, 1), 2, {{903, 999.00}});

    QTemporaryDir oDir;
    const QString cFichero = oDir.filePath("B12345674.349");
    TScopedRecordingPresenter oRec;
    ASSERT_TRUE(Aeat349Fichero(2024, "2T", 1, cFichero));
    const QList<QByteArray> aF = Registros(Lee(cFichero));
    ASSERT_EQ(aF.size(), 3);
    EXPECT_EQ(Campo(aF.at(0), "349_1", "Identificador"), "3492024140001");

    const auto o349 = OSRV->Aeat349(2024, "2T");
    ASSERT_TRUE(o349);
    QString cError;
    const QList<QByteArray> a = Registros(Aeat349Texto(*o349, 2024, "2T", 1, Declarante(), cError));
    ASSERT_EQ(a.size(), 3);
    auto cab = CabeceraComun("349");
    cab << qMakePair(1, QString("1")) << qMakePair(58, QString("T")) << qMakePair(108, QString("3492024140001")) << qMakePair(136, QString("2T"))
        << qMakePair(138, QString("000000002")) << qMakePair(147, QString("000000000230010")) << qMakePair(162, Z(9))
        << qMakePair(171, Z(15));
    EXPECT_EQ(a.at(0), Golden(cab));
    EXPECT_EQ(a.at(1), Golden({{1, "2"}, {2, "349"}, {5, "2024"}, {9, "B12345674"}, {76, "DE"}, {78, "123456789"},
                               {93, "KUNDE GMBH"}, {133, "E"}, {134, "0000000080000"}}));
    EXPECT_EQ(a.at(2), Golden({{1, "2"}, {2, "349"}, {5, "2024"}, {9, "B12345674"}, {76, "EL"}, {78, "094012345"},
                               {93, "HELLAS TRADE"}, {133, "A"}, {134, "0000000150010"}}));

    // No rows: told, and no file.
    oRec->aShown.clear();
    EXPECT_FALSE(Aeat349Fichero(2024, "01", 1, oDir.filePath("vacio.349")));
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(oRec->aShown.at(0).cText, "No hay ningún registro a exportar");
    EXPECT_FALSE(QFile::exists(oDir.filePath("vacio.349")));
}

// The member states of the year: Croatia is in; the United Kingdom only
// before 2021 and Northern Ireland (XI) from then on; Lithuania 9 or 12.
TEST(Aeat349Fichero, NifsPorPais)
{
    struct TCaso {
        const char* cPais;
        const char* cCif;
        int nAnio;
        const char* cMensaje;  // "" when accepted
    };
    const TCaso aCasos[] = {
        {"HR", "12345678901", 2024, ""},
        {"GB", "123456789", 2020, ""},
        {"GB", "123456789", 2024, "Código de país inválido (GB) en Tipo: R, Nombre: Parte, Asiento: 7\r\n"},
        {"XI", "123456789", 2024, ""},
        {"XI", "123456789", 2020, "Código de país inválido (XI) en Tipo: R, Nombre: Parte, Asiento: 7\r\n"},
        {"LT", "123456789", 2024, ""},
        {"LT", "123456789012", 2024, ""},
        {"LT", "1234567890", 2024,
         "Longítud del CIF inválida (1234567890), debería estar con alguno de estos valores: 9,12. En Tipo: R, Nombre: Parte, Asiento: 7\r\n"},
        {"GR", "094012345", 2024, ""},
        {"CZ", "1", 2024,
         "Longítud del CIF inválida (1), debería estar con alguno de estos valores: 8,9,10. En Tipo: R, Nombre: Parte, Asiento: 7\r\n"},
        {"ES", "B12345674", 2024, "Código de país inválido (ES) en Tipo: R, Nombre: Parte, Asiento: 7\r\n"},
        {"DE", "12345678A", 2024, "Carácter no numérico en CIF ( 12345678A) inválido en Tipo: R, Nombre: Parte, Asiento: 7\r\n"},
        {"FR", "1234", 2024,
         "Longítud del CIF inválida (1234), debería estar entre 11 y 11. En Tipo: R, Nombre: Parte, Asiento: 7\r\n"},
    };
    for (const TCaso& c : aCasos) {
        vsql::MemDataset oDs({{"TIPO", 'C', 1, 0}, {"NOMBRE", 'C', 60, 0}, {"CIF", 'C', 15, 0}, {"CIFPAIS", 'C', 2, 0},
                              {"ASIENTO", 'N', 10, 0}, {"BASE", 'N', 15, 2}});
        oDs.appendRow({"R", "Parte ", c.cCif, c.cPais, 7, 100.0});
        EXPECT_EQ(Aeat349Errores(oDs, c.nAnio), QString::fromUtf8(c.cMensaje)) << c.cPais << " " << c.cCif << " " << c.nAnio;
    }
}

// Refused tax ids are all told in one box and no file is written.
TEST(Aeat349Fichero, NifInvalidoNoEscribe)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    TMyDataSource& oDs = oCo.db();
    tipoIva(oDs, 903, 0, 0, "4");
    tercero(oDs, 1, "Praha s.r.o.", "1", "CZ");
    tercero(oDs, 2, "Nacional", "B00000002", "ES");
    factura(oDs, 1, "R", QDate(2024, 4, 1), 1, {{903, 800.00}});
    factura(oDs, 2, "R", QDate(2024, 4, 2), 2, {{903, 100.00}});
    QTemporaryDir oDir;
    TScopedRecordingPresenter oRec;
    EXPECT_FALSE(Aeat349Fichero(2024, "0A", 1, oDir.filePath("x.349")));
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_TRUE(oRec->aShown.at(0).cText.contains("debería estar con alguno de estos valores: 8,9,10"));
    EXPECT_TRUE(oRec->aShown.at(0).cText.contains("Código de país inválido (ES)"));
    EXPECT_FALSE(QFile::exists(oDir.filePath("x.349")));
}

// ---------------------------------------------------------------- 190

// Key B with subkey 01 is family situation 3, with subkey 02 it is 0; the
// header counts and adds up its records.
TEST(Aeat190Fichero, RegistrosDelDiseno)
{
    vsql::MemDataset oDet({{"CIF", 'C', 15, 0}, {"NOMBRE", 'C', 60, 0}, {"CODPOSTAL", 'C', 5, 0}, {"CLAVE", 'C', 2, 0},
                           {"SUBCLAVE", 'C', 2, 0}, {"BASE", 'N', 15, 2}, {"CUOTA", 'N', 15, 2}});
    oDet.appendRow({"12345678Z", QStringLiteral("García López, Juan"), "08012", "B", "01", 1000.00, 150.00});
    oDet.appendRow({"87654321X", QStringLiteral("Pérez Ruiz, Ana"), "28001", "B", "02", 2000.50, 300.08});
    QString cError;
    const QList<QByteArray> a = Registros(Aeat190Texto(oDet, 2024, "Telemático", Declarante(), cError));
    ASSERT_EQ(a.size(), 3);
    auto cab = CabeceraComun("190");
    cab << qMakePair(1, QString("1")) << qMakePair(58, QString("T")) << qMakePair(108, QString("1900000000001"))
        << qMakePair(136, QString("000000002")) << qMakePair(145, QString(" 000000000300050"))
        << qMakePair(161, QString("000000000045008")) << qMakePair(176, QString("ADMIN@EMPRESA.ES"));
    EXPECT_EQ(a.at(0), Golden(cab));

    auto detalle = [](const char* cNif, const char* cNombre, const char* cProv, const char* cSub, const char* cPerc,
                      const char* cRet, const char* cSit) {
        return Golden({{1, "2"}, {2, "190"}, {5, "2024"}, {9, "B12345674"}, {18, cNif}, {36, cNombre}, {76, cProv}, {78, "B"},
                       {79, cSub}, {81, cPerc}, {95, cRet}, {108, DZ(14)}, {122, Z(13)}, {135, Z(13)}, {148, "0000"},
                       {152, "0"}, {153, "0000"}, {157, cSit}, {167, "0000"}, {171, Z(52)}, {223, Z(6)}, {229, Z(12)},
                       {241, "0000"}, {245, Z(6)}, {251, "000"}, {254, "0"}, {255, DZ(14)}, {269, Z(13)}, {282, DZ(14)},
                       {296, Z(26)}, {322, "0"}, {323, Z(65)}, {388, "0"}});
    };
    EXPECT_EQ(a.at(1), detalle("12345678Z", "GARCIA LOPEZ, JUAN", "08", "01", " 0000000100000", "0000000015000", "3"));
    EXPECT_EQ(a.at(2), detalle("87654321X", "PEREZ RUIZ, ANA", "28", "02", " 0000000200050", "0000000030008", "0"));
}

TEST(Aeat190Fichero, SinRetencionesNoEscribe)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    QTemporaryDir oDir;
    TScopedRecordingPresenter oRec;
    EXPECT_FALSE(Aeat190Fichero(2024, "T", oDir.filePath("B.190")));
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(oRec->aShown.at(0).cText, "No se encontró ninguna retención en el periodo indicado");
    EXPECT_FALSE(QFile::exists(oDir.filePath("B.190")));
}

// ---------------------------------------------------------------- 340

// March 2024: a received IGIC invoice on investment goods (book "J"), an
// issued ticket summary with key "B" (tickets 101 to 150), an issued
// invoice of three lines with surcharges. Dates the books do not give
// are never the day of the export.
TEST(Aeat340Fichero, RegistrosDelDiseno)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    TMyDataSource& oDs = oCo.db();
    tipoIva(oDs, 901, 21, 5.2, "1");
    tipoIva(oDs, 904, 7, 0, "3", true);
    tipoIva(oDs, 905, 10, 1.4, "1");
    tipoIva(oDs, 906, 4, 0.5, "1");
    tercero(oDs, 7, "Canarias Suministros", "B00000007");
    tercero(oDs, 8, "Cliente Contado", "B00000008");
    factura(oDs, 1, "S", QDate(2024, 3, 5), 7, {{904, 1000.00, 70.00}});
    factura(oDs, 2, "R", QDate(2024, 3, 10), 8, {{901, 100.00, 21.00}}, "B", "101", "150");
    factura(oDs, 3, "R", QDate(2024, 3, 31), 8, {{901, 100.00, 21.00, 5.20}, {905, 200.00, 20.00, 2.80}, {906, 300.00, 12.00, 1.50}});

    const auto o340 = OSRV->Aeat340(2024, 3);
    ASSERT_TRUE(o340);
    QString cError;
    const QList<QByteArray> a = Registros(Aeat340Texto(*o340, 2024, 3, "T", 1, Declarante(), cError));
    EXPECT_TRUE(cError.isEmpty()) << cError.toStdString();
    ASSERT_EQ(a.size(), 6);

    auto cab = CabeceraComun("340");
    cab << qMakePair(1, QString("1")) << qMakePair(58, QString("T")) << qMakePair(108, QString("3402024030001"))
        << qMakePair(136, QString("03")) << qMakePair(138, QString("000000005")) << qMakePair(147, QString(" 00000000000170000"))
        << qMakePair(165, QString(" 00000000000015350")) << qMakePair(183, QString(" 00000000000185350"));
    EXPECT_EQ(a.at(0), Golden(cab));

    EXPECT_EQ(a.at(1), Golden({{1, "2"}, {2, "340"}, {5, "2024"}, {9, "B12345674"}, {18, "B00000007"},
                               {36, "CANARIAS SUMINISTROS"}, {76, "ES"}, {78, "1"}, {99, "J"}, {101, "20240305"},
                               {109, "20240305"}, {117, "00700"}, {122, " 0000000100000"}, {136, " 0000000007000"},
                               {150, " 0000000107000"}, {164, DZ(14)}, {178, "F-1"}, {218, "IGI-S-0000000001"},
                               {236, "000000000000000001"}, {254, "01"}, {336, DZ(14)}, {350, "00000000"}, {358, Z(13)}}));

    // The ticket summary: 50 tickets, both numbers in 30 digits.
    EXPECT_EQ(Campo(a.at(2), "340_2", "ClaveLibro"), "E");
    EXPECT_EQ(Campo(a.at(2), "340_2", "ClaveOperacion"), "B");
    EXPECT_EQ(Campo(a.at(2), "340_2", "NumeroRegistro"), "IVA-R-0000000001  ");
    EXPECT_EQ(Campo(a.at(2), "340_2", "ExpNumeroFacturas"), "00000050");
    EXPECT_EQ(Campo(a.at(2), "340_2", "ExpTiquesIni"), Z(27) + "101" + QString(10, ' '));
    EXPECT_EQ(Campo(a.at(2), "340_2", "ExpTiquesFin"), Z(27) + "150" + QString(10, ' '));
    EXPECT_EQ(Campo(a.at(2), "340_2", "ExpFechaCobro"), "00000000");

    // Three lines, three records, each with its surcharge in its quota;
    // no operation key: no tickets.
    const char* aCuotas[] = {" 0000000002620", " 0000000002280", " 0000000001350"};
    const char* aRecargos[] = {" 0000000000520", " 0000000000280", " 0000000000150"};
    for (int n = 0; n < 3; ++n) {
        const QByteArray& r = a.at(3 + n);
        EXPECT_EQ(Campo(r, "340_2", "NumeroRegistro"), "IVA-R-0000000002  ");
        EXPECT_EQ(Campo(r, "340_2", "Cuota"), aCuotas[n]);
        EXPECT_EQ(Campo(r, "340_2", "ExpCuotaRecargo"), aRecargos[n]);
        EXPECT_EQ(Campo(r, "340_2", "ExpNumeroFacturas"), "00000000");
        EXPECT_EQ(Campo(r, "340_2", "ExpTiquesIni"), QString(40, ' '));
        EXPECT_EQ(Campo(r, "340_2", "FechaOp"), "20240331");
    }
}

// Only three lines of one invoice: TotalRegistros 3 and TotalTotal with
// every surcharge; written through the whole process.
TEST(Aeat340Fichero, TresLineasEnCabecera)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    TMyDataSource& oDs = oCo.db();
    tipoIva(oDs, 901, 21, 5.2, "1");
    tipoIva(oDs, 905, 10, 1.4, "1");
    tipoIva(oDs, 906, 4, 0.5, "1");
    tercero(oDs, 8, "Cliente", "B00000008");
    factura(oDs, 3, "R", QDate(2024, 3, 31), 8, {{901, 100.00, 21.00, 5.20}, {905, 200.00, 20.00, 2.80}, {906, 300.00, 12.00, 1.50}});
    QTemporaryDir oDir;
    TScopedRecordingPresenter oRec;
    ASSERT_TRUE(Aeat340Fichero(2024, 3, "T", 2, oDir.filePath("B.340")));
    const QList<QByteArray> a = Registros(Lee(oDir.filePath("B.340")));
    ASSERT_EQ(a.size(), 4);
    EXPECT_EQ(Campo(a.at(0), "340_1", "Identificador"), "3402024030002");
    EXPECT_EQ(Campo(a.at(0), "340_1", "TotalRegistros"), "000000003");
    EXPECT_EQ(Campo(a.at(0), "340_1", "TotalTotal"), " 00000000000066250");
}

// ---------------------------------------------------------------- records by hand from the designs

namespace {

// A 347 party record with its empty fields as the design fills them;
// aCampos then overwrite by position.
QByteArray Golden347(const QString& cNif, const QList<QPair<int, QString>>& aCampos)
{
    QList<QPair<int, QString>> a = {{1, "2"}, {2, "347"}, {5, "2024"}, {9, cNif}, {76, "D"}, {77, "00"}, {83, DZ(16)},
                                    {101, Z(15)}, {116, DZ(16)}, {132, "0000"}, {136, DZ(16)}, {152, DZ(16)}, {168, DZ(16)},
                                    {184, DZ(16)}, {200, DZ(16)}, {216, DZ(16)}, {232, DZ(16)}, {248, DZ(16)}, {284, DZ(16)}};
    return Golden(a + aCampos);
}

void criterioCaja(TMyDataSource& oDs, int nAsientoFac, int nAsientoPag, const QDate& dPago, double nBase)
{
    oDs.run("INSERT INTO CriterioCaja (AsientoFac, AsientoPag, FecPago, BasePago, IvaPago) VALUES (?, ?, ?, ?, 0)",
            {nAsientoFac, nAsientoPag, dPago, nBase});
}

} // namespace

// An accented name loses its accents but keeps Ñ and Ç; a short Spanish id
// is zero-filled on the left; a customer of the United States is named with
// its country alone, a Greek one goes as "EL" in the intra-community id;
// a customer with cash-basis and ordinary invoices gets two records: the
// ordinary one with its quarters, the cash-basis one marked "X" with no
// quarters and, at 284-299, what accrued in the year under that regime
// (collected in it, and what an invoice of the year before still owed on
// 31 December).
TEST(Aeat347Fichero, NombresPaisesYCriterioDeCaja)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    TMyDataSource& oDs = oCo.db();
    tipoIva(oDs, 902, 0, 0, "1");
    tercero(oDs, 1, QStringLiteral("Müller Çàvéz Ñoño"), "1234567L", "ES", "28001");
    tercero(oDs, 2, "Acme Corp", "98-7654321", "US", "");
    tercero(oDs, 3, "Hellas AE", "094012345", "GR", "");
    tercero(oDs, 4, "Caja Mixta SL", "B00000004", "ES", "46001");
    factura(oDs, 1, "R", QDate(2024, 2, 1), 1, {{902, 4000.00}});
    factura(oDs, 2, "R", QDate(2024, 5, 1), 2, {{902, 5000.00}});
    factura(oDs, 3, "R", QDate(2024, 8, 1), 3, {{902, 6000.00}});
    factura(oDs, 4, "R", QDate(2024, 3, 1), 4, {{902, 1000.00}});
    factura(oDs, 5, "R", QDate(2024, 6, 1), 4, {{902, 3000.00}});
    factura(oDs, 6, "R", QDate(2023, 11, 10), 4, {{902, 500.00}});
    oDs.run("UPDATE Facturas SET CriterioCaja = 1 WHERE Asiento IN (5, 6)");
    criterioCaja(oDs, 5, 50, QDate(2024, 9, 1), 1200.00);
    criterioCaja(oDs, 6, 51, QDate(2024, 2, 1), 100.00);

    QTemporaryDir oDir;
    TScopedRecordingPresenter oRec;
    ASSERT_TRUE(Aeat347Fichero(2024, "T", oDir.filePath("B.347")));
    const QList<QByteArray> a = Registros(Lee(oDir.filePath("B.347")));
    ASSERT_EQ(a.size(), 6);
    // The company's own id, as its header gives it.
    const QString cNif = QString::fromLatin1(a.at(0).mid(8, 9));
    EXPECT_EQ(Campo(a.at(0), "347_1", "TotalPersonas"), "000000005");
    EXPECT_EQ(Campo(a.at(0), "347_1", "TotalImportePersonas"), " 000000001900000");

    EXPECT_EQ(a.at(1), Golden347(cNif, {{36, "ACME CORP"}, {77, "99"}, {79, "US"}, {82, "B"}, {83, " 000000000500000"},
                                  {168, " 000000000500000"}}));
    EXPECT_EQ(a.at(2), Golden347(cNif, {{18, "B00000004"}, {36, "CAJA MIXTA SL"}, {77, "46"}, {82, "B"}, {83, " 000000000100000"},
                                  {136, " 000000000100000"}}));
    EXPECT_EQ(a.at(3), Golden347(cNif, {{18, "B00000004"}, {36, "CAJA MIXTA SL"}, {77, "46"}, {82, "B"}, {83, " 000000000300000"},
                                  {281, "X"}, {284, " 000000000170000"}}));
    EXPECT_EQ(a.at(4), Golden347(cNif, {{36, "HELLAS AE"}, {77, "99"}, {79, "GR"}, {82, "B"}, {83, " 000000000600000"},
                                  {200, " 000000000600000"}, {264, "EL"}, {266, "094012345"}}));
    EXPECT_EQ(a.at(5), Golden347(cNif, {{18, "01234567L"}, {36, QStringLiteral("MULLER ÇAVEZ ÑOÑO")}, {77, "28"}, {82, "B"},
                                  {83, " 000000000400000"}, {136, " 000000000400000"}}));
    // One byte per character: Ç is 0xC7 and Ñ 0xD1 in the file.
    EXPECT_EQ(a.at(5).mid(35, 17), QByteArray("MULLER \xC7" "AVEZ \xD1O\xD1O"));
}

// Second quarter of 2024: a credit note of May rectifying a German
// customer's February invoice leaves the quarter's own record as it is and
// writes a rectification of 1T: the new base and the one declared then;
// the header counts it apart. The support is "T" by default.
TEST(Aeat349Fichero, RectificacionDeUnPeriodoAnterior)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    TMyDataSource& oDs = oCo.db();
    tipoIva(oDs, 903, 0, 0, "4");
    tercero(oDs, 1, "Kunde GmbH", "123456789", "DE");
    tercero(oDs, 2, QStringLiteral("Société Lyon"), "12345678901", "FR");
    factura(oDs, 1, "R", QDate(2024, 2, 10), 1, {{903, 1000.00}});
    factura(oDs, 2, "R", QDate(2024, 5, 5), 1, {{903, 2000.00}});
    factura(oDs, 3, "R", QDate(2024, 5, 20), 1, {{903, -300.00}});
    oDs.run("UPDATE Facturas SET AbonaDoc = 'F-1' WHERE Asiento = 3");
    // A credit note of an invoice of the same quarter only nets.
    factura(oDs, 4, "R", QDate(2024, 4, 2), 2, {{903, 900.00}});
    factura(oDs, 5, "R", QDate(2024, 6, 2), 2, {{903, -100.00}});
    oDs.run("UPDATE Facturas SET AbonaDoc = 'F-4' WHERE Asiento = 5");

    QTemporaryDir oDir;
    TScopedRecordingPresenter oRec;
    ASSERT_TRUE(Aeat349Fichero(2024, "2T", 1, oDir.filePath("B.349")));
    const QList<QByteArray> a = Registros(Lee(oDir.filePath("B.349")));
    ASSERT_EQ(a.size(), 4);
    const QByteArray aCab = a.at(0);
    EXPECT_EQ(aCab.mid(57, 1), "T");
    EXPECT_EQ(aCab.mid(137, 9), "000000002");
    EXPECT_EQ(aCab.mid(146, 15), "000000000280000");
    EXPECT_EQ(aCab.mid(161, 9), "000000001");
    EXPECT_EQ(aCab.mid(170, 15), "000000000070000");
    EXPECT_EQ(a.at(1), Golden({{1, "2"}, {2, "349"}, {5, "2024"}, {9, "B12345674"}, {76, "DE"}, {78, "123456789"},
                               {93, "KUNDE GMBH"}, {133, "E"}, {134, "0000000200000"}}).replace(8, 9, aCab.mid(8, 9)));
    EXPECT_EQ(a.at(2).mid(75, 71), Golden({{76, "FR"}, {78, "12345678901"}, {93, "SOCIETE LYON"}, {133, "E"}, {134, "0000000080000"}})
                                       .mid(75, 71));
    EXPECT_EQ(a.at(3), Golden({{1, "2"}, {2, "349"}, {5, "2024"}, {9, "B12345674"}, {76, "DE"}, {78, "123456789"},
                               {93, "KUNDE GMBH"}, {133, "E"}, {134, QString(13, ' ')}, {147, "2024"}, {151, "1T"},
                               {153, "0000000070000"}, {166, "0000000100000"}})
                           .replace(8, 9, aCab.mid(8, 9)));
}

// The rectified period follows the return's periodicity.
TEST(Aeat349Fichero, PeriodoRectificado)
{
    const QList<std::tuple<QDate, QString, QString>> a = {{QDate(2024, 2, 10), "2T", "1T"},  {QDate(2024, 11, 3), "1T", "4T"},
                                                           {QDate(2024, 2, 10), "05", "02"},  {QDate(2023, 12, 31), "01", "12"},
                                                           {QDate(2023, 7, 1), "0A", "0A"}};
    for (const auto& [d, cPer, cEsperado] : a)
        EXPECT_EQ(Aeat349PeriodoDe(d, cPer), cEsperado) << cPer.toStdString();
}

namespace {

void retencion(TMyDataSource& oDs, int nAsiento, const QDate& d, int nSujeto, double nBase, double nPor)
{
    oDs.run("INSERT INTO Retenciones (Asiento, Tipo, Fecha, Sujeto, BaseIrpf, PorIrpf, CuotaIrpf) VALUES (?, 1, ?, ?, ?, ?, ?)",
            {nAsiento, d, nSujeto, nBase, nPor, nBase * nPor / 100.0});
}

void perceptor(TMyDataSource& oDs, int nCodigo, const QString& cNombre, const QString& cCif, const QString& cClave,
               const QString& cSubClave, const QString& cCodPostal, const QString& cProvincia)
{
    oDs.run("INSERT INTO Terceros (Codigo, Nombre, Cif, ClaveIrpf, SubClaveIrpf, CodPostal, Provincia) VALUES (?, ?, ?, ?, ?, ?, ?)",
            {nCodigo, cNombre, cCif, cClave, cSubClave, cCodPostal, cProvincia});
}

// A 190 payee record with the design's empty fields.
QByteArray Golden190(const QString& cNif, const QList<QPair<int, QString>>& aCampos)
{
    const QList<QPair<int, QString>> a = {{1, "2"}, {2, "190"}, {5, "2024"}, {9, cNif}, {108, DZ(14)}, {122, Z(13)},
                                          {135, Z(13)}, {148, "0000"}, {152, "0"}, {153, "0000"}, {157, "0"}, {167, "0000"},
                                          {171, Z(52)}, {223, Z(6)}, {229, Z(12)}, {241, "0000"}, {245, Z(6)}, {251, "000"},
                                          {254, "0"}, {255, DZ(14)}, {269, Z(13)}, {282, DZ(14)}, {296, Z(26)}, {322, "0"},
                                          {323, Z(65)}, {388, "0"}};
    return Golden(a + aCampos);
}

} // namespace

// A professional with 15 % and 7 % withholdings gets G.01 and G.03; a short
// tax id is zero-filled on the left; a payee without postcode takes the
// province its address names; a refund of an earlier year's invoice goes
// apart with its year and no withholding; a landlord (no key) is told and
// left out; the header adds up the records as written.
TEST(Aeat190Fichero, ClavesReintegrosYProvincias)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    TMyDataSource& oDs = oCo.db();
    perceptor(oDs, 1, QStringLiteral("Ruiz Gómez, Pedro"), "1234567L", "G", "01", "", "Valencia");
    perceptor(oDs, 2, "Sanz Ortiz, Luis", "12345678Z", "G", "01", "08001", "");
    perceptor(oDs, 3, "Inmuebles, S.A.", "A00000009", "", "", "28001", "");
    retencion(oDs, 1, QDate(2024, 3, 1), 1, 1000.00, 15);
    retencion(oDs, 2, QDate(2024, 4, 1), 1, 500.00, 7);
    tercero(oDs, 9, "x", "x");
    factura(oDs, 10, "S", QDate(2023, 10, 1), 2, {});
    factura(oDs, 11, "S", QDate(2024, 2, 1), 2, {});
    oDs.run("UPDATE Facturas SET AbonaDoc = 'F-10' WHERE Asiento = 11");
    retencion(oDs, 11, QDate(2024, 2, 1), 2, -200.00, 15);
    retencion(oDs, 12, QDate(2024, 6, 1), 2, 800.00, 15);
    retencion(oDs, 13, QDate(2024, 6, 1), 3, 1200.00, 19);

    QTemporaryDir oDir;
    TScopedRecordingPresenter oRec;
    ASSERT_TRUE(Aeat190Fichero(2024, "T", oDir.filePath("B.190")));
    ASSERT_EQ(oRec->aShown.size(), 2);
    EXPECT_EQ(oRec->aShown.at(0).cText, QStringLiteral("Retenciones sin clave de percepción del modelo 190, que no se incluyen en el "
                                                       "fichero:\r\nInmuebles, S.A. (A00000009): base 1200.00, retención 228.00"));
    const QList<QByteArray> a = Registros(Lee(oDir.filePath("B.190")));
    ASSERT_EQ(a.size(), 5);
    const QString cNif = QString::fromLatin1(a.at(0).mid(8, 9));
    EXPECT_EQ(a.at(0).mid(135, 40), QByteArray("000000004 000000000210000000000000030500"));
    EXPECT_EQ(a.at(1), Golden190(cNif, {{18, "01234567L"}, {36, "RUIZ GOMEZ, PEDRO"}, {76, "46"}, {78, "G"}, {79, "01"},
                                  {81, " 0000000100000"}, {95, "0000000015000"}}));
    EXPECT_EQ(a.at(2), Golden190(cNif, {{18, "01234567L"}, {36, "RUIZ GOMEZ, PEDRO"}, {76, "46"}, {78, "G"}, {79, "03"},
                                  {81, " 0000000050000"}, {95, "0000000003500"}}));
    EXPECT_EQ(a.at(3), Golden190(cNif, {{18, "12345678Z"}, {36, "SANZ ORTIZ, LUIS"}, {76, "08"}, {78, "G"}, {79, "01"},
                                  {81, " 0000000080000"}, {95, "0000000012000"}}));
    EXPECT_EQ(a.at(4), Golden190(cNif, {{18, "12345678Z"}, {36, "SANZ ORTIZ, LUIS"}, {76, "08"}, {78, "G"}, {79, "01"},
                                  {81, "N0000000020000"}, {95, Z(13)}, {148, "2023"}}));
}

// Neither postcode nor province: no file, the party named.
TEST(Aeat190Fichero, SinProvinciaNoEscribe)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    TMyDataSource& oDs = oCo.db();
    perceptor(oDs, 1, "Nadie, Ana", "12345678Z", "G", "01", "", "");
    retencion(oDs, 1, QDate(2024, 3, 1), 1, 1000.00, 15);
    QTemporaryDir oDir;
    TScopedRecordingPresenter oRec;
    EXPECT_FALSE(Aeat190Fichero(2024, "T", oDir.filePath("B.190")));
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_TRUE(oRec->aShown.at(0).cText.contains("No consta la provincia de Nadie, Ana (12345678Z)"))
        << oRec->aShown.at(0).cText.toStdString();
    EXPECT_FALSE(QFile::exists(oDir.filePath("B.190")));
}

// The operation key comes from each line's VAT type, one record per key:
// the seeded delivery (28) is "E" and the intra-community services type (29)
// "S" for the same customer; the seeded acquisition (10) is "A" and the
// acquisition of services (20) "I" for the same supplier.
TEST(Aeat349Fichero, ClavesPorTipoDeIva)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    TMyDataSource& oDs = oCo.db();
    tercero(oDs, 1, "Kunde GmbH", "123456789", "DE");
    tercero(oDs, 2, "Hellas Trade", "094012345", "GR");
    factura(oDs, 1, "R", QDate(2024, 2, 1), 1, {{28, 1000.00}});
    factura(oDs, 2, "R", QDate(2024, 3, 1), 1, {{29, 250.50}});
    factura(oDs, 3, "S", QDate(2024, 2, 15), 2, {{10, 400.00}});
    factura(oDs, 4, "S", QDate(2024, 3, 15), 2, {{20, 120.00}});
    // An invoice with a delivery line and a services line gives both keys.
    factura(oDs, 5, "R", QDate(2024, 3, 20), 1, {{28, 10.00}, {29, 20.00}});

    QTemporaryDir oDir;
    TScopedRecordingPresenter oRec;
    ASSERT_TRUE(Aeat349Fichero(2024, "1T", 1, oDir.filePath("B.349")));
    const QList<QByteArray> a = Registros(Lee(oDir.filePath("B.349")));
    ASSERT_EQ(a.size(), 5);
    const QByteArray aCab = a.at(0);
    EXPECT_EQ(aCab.mid(107, 13), "3492024130001");
    EXPECT_EQ(aCab.mid(135, 2), "1T");
    EXPECT_EQ(aCab.mid(137, 9), "000000004");
    EXPECT_EQ(aCab.mid(146, 15), "000000000180050");
    auto registro = [&](const QList<QPair<int, QString>>& aCampos) {
        return Golden(QList<QPair<int, QString>>{{1, "2"}, {2, "349"}, {5, "2024"}} + aCampos).replace(8, 9, aCab.mid(8, 9));
    };
    const QList<QPair<int, QString>> aKunde = {{76, "DE"}, {78, "123456789"}, {93, "KUNDE GMBH"}};
    const QList<QPair<int, QString>> aHellas = {{76, "EL"}, {78, "094012345"}, {93, "HELLAS TRADE"}};
    EXPECT_EQ(a.at(1), registro(aKunde + QList<QPair<int, QString>>{{133, "E"}, {134, "0000000101000"}}));
    EXPECT_EQ(a.at(2), registro(aKunde + QList<QPair<int, QString>>{{133, "S"}, {134, "0000000027050"}}));
    EXPECT_EQ(a.at(3), registro(aHellas + QList<QPair<int, QString>>{{133, "A"}, {134, "0000000040000"}}));
    EXPECT_EQ(a.at(4), registro(aHellas + QList<QPair<int, QString>>{{133, "I"}, {134, "0000000012000"}}));
}

// Two credit notes rectifying the same first quarter, in the second and in
// the third: each rectification starts from the last base declared for
// that operator, key and period, 1,000 -> 800, then 800 -> 700.
TEST(Aeat349Fichero, DosRectificacionesDelMismoPeriodo)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    TMyDataSource& oDs = oCo.db();
    tercero(oDs, 1, "Kunde GmbH", "123456789", "DE");
    factura(oDs, 1, "R", QDate(2024, 2, 10), 1, {{29, 1000.00}});
    factura(oDs, 2, "R", QDate(2024, 5, 10), 1, {{29, -200.00}});
    factura(oDs, 3, "R", QDate(2024, 8, 10), 1, {{29, -100.00}});
    oDs.run("UPDATE Facturas SET AbonaDoc = 'F-1' WHERE Asiento IN (2, 3)");
    const struct {
        const char* cPeriodo;
        const char* cNueva;
        const char* cAnterior;
    } aCasos[] = {{"2T", "0000000080000", "0000000100000"}, {"3T", "0000000070000", "0000000080000"}};
    for (const auto& c : aCasos) {
        SCOPED_TRACE(c.cPeriodo);
        QTemporaryDir oDir;
        TScopedRecordingPresenter oRec;
        ASSERT_TRUE(Aeat349Fichero(2024, c.cPeriodo, 1, oDir.filePath("B.349")));
        const QList<QByteArray> a = Registros(Lee(oDir.filePath("B.349")));
        ASSERT_EQ(a.size(), 2);
        EXPECT_EQ(a.at(0).mid(137, 9), "000000000");
        EXPECT_EQ(a.at(0).mid(161, 9), "000000001");
        EXPECT_EQ(a.at(0).mid(170, 15), QByteArray("00") + c.cNueva);
        EXPECT_EQ(a.at(1), Golden({{1, "2"}, {2, "349"}, {5, "2024"}, {76, "DE"}, {78, "123456789"}, {93, "KUNDE GMBH"},
                                   {133, "S"}, {134, QString(13, ' ')}, {147, "2024"}, {151, "1T"}, {153, c.cNueva},
                                   {166, c.cAnterior}})
                               .replace(8, 9, a.at(0).mid(8, 9)));
    }
}

// A Spanish party without postcode takes the province its address names
// (46 for "Valencia"); with neither, or with one that is not a province of
// the return (98), no file is written and the party is named.
TEST(Aeat347Fichero, ProvinciaSinCodigoPostal)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    TMyDataSource& oDs = oCo.db();
    tipoIva(oDs, 902, 0, 0, "1");
    tercero(oDs, 1, "Levante Sin CP SL", "B00000001", "ES", "");
    tercero(oDs, 2, "Nadie Sin Provincia SL", "B00000002", "ES", "");
    oDs.run("UPDATE Terceros SET Provincia = 'Valencia' WHERE Codigo = 1");
    factura(oDs, 1, "S", QDate(2024, 3, 1), 1, {{902, 4000.00}});
    const auto o347 = OSRV->Aeat347(2024);
    ASSERT_TRUE(o347);
    QString cError;
    const QList<QByteArray> a = Registros(Aeat347Texto(*o347, 2024, "T", Declarante(), cError));
    ASSERT_EQ(a.size(), 2) << cError.toStdString();
    EXPECT_EQ(a.at(1), Golden347("B12345674", {{18, "B00000001"}, {36, "LEVANTE SIN CP SL"}, {77, "46"}, {82, "A"},
                                               {83, " 000000000400000"}, {136, " 000000000400000"}}));

    factura(oDs, 2, "S", QDate(2024, 4, 1), 2, {{902, 5000.00}});
    for (const char* cProvincia : {"", "98"}) {
        SCOPED_TRACE(cProvincia);
        oDs.run("UPDATE Terceros SET Provincia = ? WHERE Codigo = 2", {QString::fromLatin1(cProvincia)});
        QTemporaryDir oDir;
        TScopedRecordingPresenter oRec;
        EXPECT_FALSE(Aeat347Fichero(2024, "T", oDir.filePath("B.347")));
        ASSERT_EQ(oRec->aShown.size(), 1);
        EXPECT_EQ(oRec->aShown.at(0).cText, QStringLiteral("No consta la provincia de Nadie Sin Provincia SL (B00000002): indique su "
                                                           "código postal o su provincia en la ficha del tercero."));
        EXPECT_FALSE(QFile::exists(oDir.filePath("B.347")));
    }
}

// Cash basis at 284-299: what accrued in 2024 is what was collected in it
// of the invoices of 2024 and 2023 (1,000 + 200), and what the 2023 invoice
// still owes on 31 December (100); a 2022 invoice still owed on 31 December
// 2023 accrued then, and its collection in 2024 is not counted again.
TEST(Aeat347Fichero, CriterioDeCajaDevengadoElAnoAnterior)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    TMyDataSource& oDs = oCo.db();
    tipoIva(oDs, 902, 0, 0, "1");
    tercero(oDs, 1, "Caja Antigua SL", "B00000004", "ES", "46001");
    factura(oDs, 1, "R", QDate(2024, 3, 1), 1, {{902, 3100.00}});
    factura(oDs, 2, "R", QDate(2022, 6, 1), 1, {{902, 500.00}});
    factura(oDs, 3, "R", QDate(2023, 10, 1), 1, {{902, 300.00}});
    oDs.run("UPDATE Facturas SET CriterioCaja = 1");
    criterioCaja(oDs, 1, 50, QDate(2024, 5, 1), 1000.00);
    criterioCaja(oDs, 2, 51, QDate(2024, 2, 1), 500.00);
    criterioCaja(oDs, 3, 52, QDate(2024, 1, 15), 200.00);
    const auto o347 = OSRV->Aeat347(2024);
    ASSERT_TRUE(o347);
    QString cError;
    const QList<QByteArray> a = Registros(Aeat347Texto(*o347, 2024, "T", Declarante(), cError));
    ASSERT_EQ(a.size(), 2) << cError.toStdString();
    EXPECT_EQ(a.at(1), Golden347("B12345674", {{18, "B00000004"}, {36, "CAJA ANTIGUA SL"}, {77, "46"}, {82, "B"},
                                               {83, " 000000000310000"}, {281, "X"}, {284, " 000000000130000"}}));
}

// The period proposed: the last quarter closed on the day, within the year.
TEST(AeatPeriodoCerrado, UltimoTrimestreCerrado)
{
    const struct {
        QDate dHoy;
        int nAnio;
        const char* cPeriodo;
    } aCasos[] = {
        {QDate(2026, 12, 13), 2026, "3T"}, {QDate(2026, 4, 1), 2026, "1T"},  {QDate(2026, 3, 31), 2026, "1T"},
        {QDate(2026, 7, 20), 2026, "2T"},  {QDate(2026, 2, 10), 2025, "4T"}, {QDate(2026, 12, 13), 2024, "4T"},
        {QDate(2026, 12, 13), 2027, "1T"},
    };
    for (const auto& c : aCasos)
        EXPECT_EQ(AeatPeriodoCerrado(c.dHoy, c.nAnio), QString::fromLatin1(c.cPeriodo))
            << c.dHoy.toString(Qt::ISODate).toStdString() << " " << c.nAnio;
}
