// The models every company starts with, held against the agency's own
// record designs (tests/fixtures/aeat): every field of every page of the
// design at its place in the model, nothing of the model elsewhere, and a
// written file exactly as long as the design's pages.
#include <gtest/gtest.h>

#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"
#include "taxes/core/TAeatModelo.h"
#include "tests/support/TTestCompany.h"
#include "tests/taxes/DisenoAeat.h"

#include <QSet>

#include <algorithm>
#include <cmath>

using namespace disenos;

namespace {

struct TPaginaDiseno {
    int nPagina;
    const char* cHoja;
};

struct TDiseno {
    int nModelo;
    double nVersion;
    QList<TPaginaDiseno> aPaginas;
};

const QList<TDiseno>& tablaDisenos()
{
    static const QList<TDiseno> a = {
        {303, 2022.00, {{0, "DR303e22_DP30300"}, {1, "DR303e22_DP30301"}, {3, "DR303e22_DP30303"}, {4, "DR303e22_DP30304"}}},
        {303,
         2023.00,
         {{0, "DR303e23_DP30300"}, {1, "DR303e23_DP30301"}, {3, "DR303e23_DP30303"}, {4, "DR303e23_DP30304"}, {9, "DR303e23_DP303DID"}}},
        {303,
         2024.40,
         {{0, "DR303e24v200_DP30300"},
          {1, "DR303e24v200_DP30301"},
          {3, "DR303e24v200_DP30303"},
          {4, "DR303e24v200_DP30304"},
          {9, "DR303e24v200_DP303DID"}}},
        {390,
         2022.00,
         {{0, "dr390e2022_Pag0"},
          {1, "dr390e2022_Pag1"},
          {2, "dr390e2022_Pag2"},
          {3, "dr390e2022_Pag3"},
          {4, "dr390e2022_Pag4"},
          {5, "dr390e2022_Pag5"},
          {6, "dr390e2022_Pag6"},
          {7, "dr390e2022_Pag7"},
          {8, "dr390e2022_Pag8"}}},
        {111, 2016.00, {{0, "dr111e16v17_M11100"}, {1, "dr111e16v17_drM11101"}}},
        {115, 2015.00, {{0, "DR115e15v11_DR11500"}, {1, "DR115e15v11_DR11501"}}},
        {130, 2015.00, {{0, "DR130e15v12_DR13000"}, {1, "DR130e15v12_DR13001"}}},
    };
    return a;
}

QList<TCampoDiseno> hoja(const char* cHoja)
{
    QString cError;
    const QList<TCampoDiseno> a =
        leeHoja(QStringLiteral(TABULON_SOURCE_DIR "/tests/fixtures/aeat/") + QString::fromLatin1(cHoja) + QStringLiteral(".csv"), &cError);
    EXPECT_FALSE(a.isEmpty()) << cHoja << " " << cError.toStdString();
    return a;
}

QString nombreDiseno(const TDiseno& d) { return QStringLiteral("%1 v%2").arg(d.nModelo).arg(d.nVersion, 0, 'f', 2); }

// The page text's length the design gives: where its last field ends.
int longitudPagina(const QList<TCampoDiseno>& aHoja)
{
    int nFin = 0, nSigue = 0;
    for (const TCampoDiseno& c : aHoja) {
        bool lNum = false;
        const int nLon = c.cLon.toInt(&lNum);
        if (!lNum) {
            nSigue = c.cPos.toInt();
            continue;
        }
        const int nPos = c.cPos == QLatin1String("***") ? nSigue : c.cPos.toInt();
        nSigue = nPos + nLon;
        nFin = qMax(nFin, nPos + nLon - 1);
    }
    return nFin;
}

// Every field of the design stands in the model at its page, position and
// length; a box the design names carries that number (or none when the
// design repeats a box already placed) and is numeric where the design's is;
// a constant of the design is the field's fixed value; and the model has no
// field of the file outside the design.
TEST(DisenosAeat, CadaCampoDelDisenoEnSuSitio)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    for (const TDiseno& d : tablaDisenos()) {
        SCOPED_TRACE(nombreDiseno(d).toStdString());
        TAeatModelo o(d.nModelo, d.nVersion);
        ASSERT_FALSE(o.IsError());
        QSet<int> aVistas;
        QSet<int> aPaginasDiseno;
        int nConstantes = 0;
        for (const TPaginaDiseno& p : d.aPaginas) {
            SCOPED_TRACE(p.cHoja);
            aPaginasDiseno << p.nPagina;
            QList<const TAeatModelo::TCampo*> aModelo;
            for (const TAeatModelo::TCampo& c : o.aCampos)
                if (c.nPagina == p.nPagina)
                    aModelo << &c;
            QSet<const TAeatModelo::TCampo*> aUsados;
            int nSigue = 0;
            for (const TCampoDiseno& r : hoja(p.cHoja)) {
                bool lNum = false;
                const int nLon = r.cLon.toInt(&lNum);
                if (!lNum) {
                    // The zone where the other pages go: the model's marker.
                    nSigue = r.cPos.toInt();
                    const auto it = std::find_if(aModelo.begin(), aModelo.end(), [&](auto* c) { return c->nTipo == 0 && c->nImpOffset == nSigue; });
                    EXPECT_NE(it, aModelo.end()) << "sin marca de páginas en " << nSigue;
                    if (it != aModelo.end())
                        aUsados << *it;
                    continue;
                }
                const int nPos = r.cPos == QLatin1String("***") ? nSigue : r.cPos.toInt();
                nSigue = nPos + nLon;
                const auto it = std::find_if(aModelo.begin(), aModelo.end(),
                                             [&](auto* c) { return c->nTipo > 0 && c->nImpOffset == nPos && c->nImpLong == nLon; });
                if (it == aModelo.end()) {
                    ADD_FAILURE() << "falta " << nPos << "," << nLon << " " << r.cDescripcion.toStdString();
                    continue;
                }
                const TAeatModelo::TCampo& c = **it;
                aUsados << &c;
                const int nCasilla = casillaDe(r.cDescripcion);
                if (nCasilla > 0) {
                    EXPECT_EQ(c.nCasilla, aVistas.contains(nCasilla) ? 0 : nCasilla) << "en " << nPos << " " << r.cDescripcion.toStdString();
                    aVistas << nCasilla;
                }
                if (nCasilla > 0 || c.nCasilla > 0)
                    EXPECT_EQ(c.nTipo >= 2, r.numerico()) << "tipo en " << nPos << " " << c.cNombre.toStdString();
                const QString cConstante = constanteDe(r);
                if (!cConstante.isEmpty()) {
                    EXPECT_EQ(c.cValorFijo, cConstante) << "constante en " << nPos << " " << c.cNombre.toStdString();
                    ++nConstantes;
                }
            }
            for (const TAeatModelo::TCampo* c : aModelo)
                EXPECT_TRUE(aUsados.contains(c) || c->nImpLong == 0)
                    << "sobra " << c->nImpOffset << "," << c->nImpLong << " " << c->cNombre.toStdString();
        }
        // Every page opens with constants: the check above has held some.
        EXPECT_GE(nConstantes, 4 * d.aPaginas.size() - 4);
        for (const TAeatModelo::TCampo& c : o.aCampos)
            EXPECT_TRUE(aPaginasDiseno.contains(c.nPagina)) << "página " << c.nPagina << " fuera del diseño: " << c.cNombre.toStdString();
    }
}

// The 303's box "Exonerado de la declaración-resumen anual (390)": the 38th
// field of every version, which the condition of page 04 reads.
int exonerado(const TAeatModelo& o)
{
    for (int i = 0; i < o.aCampos.size(); ++i)
        if (o.aCampos.at(i).cNombre.startsWith(QStringLiteral("Exonerado de la declaración-resumen anual")))
            return i;
    return -1;
}

} // namespace

// A file written for each model and version: page 0 around the others,
// each page exactly as long as its design. The 303's page 04 is in it only
// when the return says the taxpayer is exempt from the 390: a 4T that says
// "2 No" has no page 04, one that says "1 Sí" has it whole.
TEST(DisenosAeat, LongitudDeCadaPagina)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    for (const TDiseno& d : tablaDisenos()) {
        SCOPED_TRACE(nombreDiseno(d).toStdString());
        TAeatModelo o(d.nModelo, d.nVersion);
        o.LoadData(2024, d.nModelo == 390 ? QStringLiteral("A") : QStringLiteral("4T"));
        ASSERT_TRUE(o.Calculate());
        const int nExonerado = d.nModelo == 303 ? exonerado(o) : -1;
        qsizetype nSin04 = 0;
        int nLon04 = 0;
        if (d.nModelo == 303) {
            ASSERT_EQ(nExonerado, 37);
            EXPECT_EQ(o.aCampos.at(nExonerado).uValor.toString(), QStringLiteral("2"));
            EXPECT_EQ(o.ExportToArray().value(4), QString());
            QString cSin;
            ASSERT_TRUE(o.TextoFichero(cSin));
            EXPECT_FALSE(cSin.contains(QStringLiteral("<T30304000>")));
            nSin04 = cSin.size();
            o.aCampos[nExonerado].uValor = vscript::Value(QStringLiteral("1"));
        }
        const QStringList aPaginas = o.ExportToArray();
        int nTotal = 0;
        for (const TPaginaDiseno& p : d.aPaginas) {
            const int nLon = longitudPagina(hoja(p.cHoja));
            EXPECT_EQ(aPaginas.value(p.nPagina).size(), nLon) << p.cHoja;
            nTotal += nLon;
            if (p.nPagina == 4)
                nLon04 = nLon;
        }
        QString cTexto;
        ASSERT_TRUE(o.TextoFichero(cTexto));
        EXPECT_EQ(cTexto.size(), nTotal);
        if (d.nModelo == 303) {
            // Page 04 follows page 03, before the bank details of page DID.
            EXPECT_EQ(cTexto.size() - nSin04, nLon04);
            const qsizetype n03 = cTexto.indexOf(QStringLiteral("</T30303000>")), n04 = cTexto.indexOf(QStringLiteral("<T30304000>"));
            EXPECT_EQ(n04, n03 + 12);
            EXPECT_EQ(cTexto.mid(n04 + 986, 12), QStringLiteral("</T30304000>"));
        }
        // No box is numbered twice, or the editor's check would refuse the file.
        EXPECT_FALSE(o.Check().contains(QStringLiteral("casilla duplicada"))) << o.Check().toStdString();
    }
}

// Every figure the design gives with decimals ("1 entero 5 decimales",
// "3 enteros y 2 decimales", "8 enteros 2 decimales") is a box of a type
// with those decimals in that length, so a value typed as the user reads it
// reaches the file with its decimals: 0,95 is 095000 in an index of 1 whole
// digit and 5 decimals, 00095 in a percentage.
TEST(DisenosAeat, CifrasConLosDecimalesDelDiseno)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    static const QRegularExpression re(QStringLiteral("(\\d+)\\s+enteros?\\s+(?:y\\s+)?(\\d+)\\s+decimal"));
    int nVistas = 0, nOtrosDecimales = 0;
    for (const TDiseno& d : tablaDisenos()) {
        TAeatModelo o(d.nModelo, d.nVersion);
        ASSERT_FALSE(o.IsError());
        for (const TPaginaDiseno& p : d.aPaginas) {
            for (const TCampoDiseno& r : hoja(p.cHoja)) {
                const QRegularExpressionMatch m = re.match(r.cContenido + QLatin1Char(' ') + r.cDescripcion);
                if (!m.hasMatch() || r.cPos == QLatin1String("***"))
                    continue;
                const int nEnteros = m.captured(1).toInt(), nDecimales = m.captured(2).toInt();
                const int nPos = r.cPos.toInt(), nLon = r.cLon.toInt();
                const auto it = std::find_if(o.aCampos.cbegin(), o.aCampos.cend(), [&](const TAeatModelo::TCampo& c) {
                    return c.nPagina == p.nPagina && c.nTipo > 0 && c.nImpOffset == nPos && c.nImpLong == nLon;
                });
                const std::string cDonde = nombreDiseno(d).toStdString() + " " + p.cHoja + " " + std::to_string(nPos) + " " + r.cDescripcion.toStdString();
                if (it == o.aCampos.cend()) {
                    ADD_FAILURE() << "falta " << cDonde;
                    continue;
                }
                ++nVistas;
                nOtrosDecimales += nDecimales != 2;
                EXPECT_EQ(nEnteros + nDecimales, nLon) << cDonde;
                EXPECT_EQ(TAeatModelo::Decimales(it->nTipo), nDecimales) << cDonde;
                TAeatModelo::TCampo c = *it;
                c.uValor = vscript::Value(0.95);
                QString t;
                ASSERT_TRUE(TAeatModelo::TextoCampo(c, t)) << cDonde;
                EXPECT_EQ(t, QString::number(95 * int(std::pow(10, nDecimales - 2))).rightJustified(nLon, QLatin1Char('0'))) << cDonde;
            }
        }
    }
    // The 390's five "Índice cuota" are the figures of other decimals.
    EXPECT_EQ(nOtrosDecimales, 5);
    EXPECT_GT(nVistas, 100);
}
