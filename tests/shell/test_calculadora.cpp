#include <gtest/gtest.h>

#include "shell/TFrmCalculadora.h"
#include "tests/support/Mitades.h"

#include <QLineEdit>
#include "components/TVlmThemeManager.h"

// The theme manager made by the windows of a test is ended with it, so
// tests that run later find the program as it was.
struct TFinTema {
    ~TFinTema() { vlmThemeManagerEnd(); }
};

TEST(Calculadora, KeysGiveTheExpectedDisplayAndResult)
{
    TFinTema oFinTema;
    struct Caso {
        QStringList aTeclas;
        QString cDisplay;
        QString cResultado;
    };
    const QList<Caso> aCasos{
        {{"1", "2", ",", "5", "+", "7", "="}, "19,5", "19,50"},
        {{"1", "0", "/", "3", "="}, "3,3333333333", "3,33"},
        {{"2", "+", "3", "*", "4", "="}, "20", "20,00"},  // left to right, as pocket calculators
        {{"2", "0", "0", "+", "1", "0", "%", "="}, "220", "220,00"},
        {{"5", "/", "0", "="}, "Error", "0,00"},
        {{"1", "2", "3", "<", "±"}, "-12", "-12,00"},
        {{"0", ",", "0", "0", "5"}, "0,005", "0,01"},  // halves away from zero
        {{"9", "C"}, "0", "0,00"},
    };
    for (const Caso& c : aCasos) {
        TCalculadora o;
        for (const QString& t : c.aTeclas)
            o.Tecla(t);
        EXPECT_EQ(o.cDisplay(), c.cDisplay) << c.aTeclas.join(' ').toStdString();
        EXPECT_EQ(o.cResultado(), c.cResultado) << c.aTeclas.join(' ').toStdString();
    }
}

TEST(Calculadora, ResultGoesIntoTheControlThatHadTheFocus)
{
    TFinTema oFinTema;
    QLineEdit oEdit;
    TFrmCalculadora oFrm(&oEdit);
    for (const QString& t : {"4", "*", "2", ",", "5", "="})
        oFrm.oCalc.Tecla(t);
    EXPECT_TRUE(oFrm.Pega());
    EXPECT_EQ(oEdit.text(), QStringLiteral("10,00"));
    oEdit.setReadOnly(true);
    EXPECT_FALSE(oFrm.Pega());
}

TEST(Calculadora, ThePastedResultTakesEveryHalfAwayFromZero)
{
    for (const TMitad& m : kMitades) {
        TCalculadora o;
        QString cTexto = QString::fromLatin1(m.cTexto);
        const bool lNegativo = cTexto.startsWith(QLatin1Char('-'));
        for (const QChar ch : cTexto.remove(QLatin1Char('-')))
            o.Tecla(ch == QLatin1Char('.') ? QStringLiteral(",") : QString(ch));
        if (lNegativo)
            o.Tecla(QStringLiteral("±"));
        EXPECT_EQ(o.cResultado(), TextoMitad(m).replace(QLatin1Char('.'), QLatin1Char(','))) << m.cTexto;
    }
}
