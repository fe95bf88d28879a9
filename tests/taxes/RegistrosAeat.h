#pragma once
// The 347, 349, 190 and 340 record files sliced by the positions of the
// agency's record designs: every record is cut by its fields, so a shifted
// field or a record of the wrong length fails at once.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <gtest/gtest.h>

namespace registrosaeat {

// ---------------------------------------------------------------- the checker

struct TPos {
    const char* cCampo;
    int nDesde, nHasta;
};

// The fields the tests read, by record type ("347_1" ... "340_2").
inline const QHash<QString, QList<TPos>>& Disenos()
{
    static const QHash<QString, QList<TPos>> h = {
        {"347_1", {{"Tipo", 1, 1}, {"Modelo", 2, 4}, {"Ejercicio", 5, 8}, {"Nif", 9, 17}, {"Soporte", 58, 58},
                   {"Identificador", 108, 120}, {"TotalPersonas", 136, 144}, {"TotalImportePersonas", 145, 160}}},
        {"347_2", {{"Tipo", 1, 1}, {"NifDeclarado", 18, 26}, {"Nombre", 36, 75}, {"CodigoProvincia", 77, 78}, {"CodigoPais", 79, 80},
                   {"ClaveOperacion", 82, 82}, {"ImporteAnual", 83, 98}, {"Trim1", 136, 151}, {"Trim2", 168, 183},
                   {"Trim3", 200, 215}, {"Trim4", 232, 247}, {"OpComunitarioPais", 264, 265}, {"OpComunitarioNumero", 266, 280}}},
        {"349_1", {{"Tipo", 1, 1}, {"Identificador", 108, 120}, {"Periodo", 136, 137}, {"TotalRegistros", 138, 146},
                   {"TotalBases", 147, 161}}},
        {"349_2", {{"Tipo", 1, 1}, {"NifPais", 76, 77}, {"NifCodigo", 78, 92}, {"ClaveOp", 133, 133}, {"Base", 134, 146}}},
        {"190_1", {{"Tipo", 1, 1}, {"Identificador", 108, 120}, {"TotalPerceptores", 136, 144}, {"TotalPercepciones", 145, 160},
                   {"TotalRetenciones", 161, 175}}},
        {"190_2", {{"Tipo", 1, 1}, {"NifPerceptor", 18, 26}, {"Provincia", 76, 77}, {"Clave", 78, 78}, {"SubClave", 79, 80},
                   {"Percepciones", 81, 94}, {"Retenciones", 95, 107}, {"SituacionFamiliar", 157, 157}}},
        {"340_1", {{"Tipo", 1, 1}, {"Identificador", 108, 120}, {"Periodo", 136, 137}, {"TotalRegistros", 138, 146},
                   {"TotalBase", 147, 164}, {"TotalCuota", 165, 182}, {"TotalTotal", 183, 200}}},
        {"340_2", {{"Tipo", 1, 1}, {"ClaveLibro", 99, 99}, {"ClaveOperacion", 100, 100}, {"FechaExp", 101, 108},
                   {"FechaOp", 109, 116}, {"Base", 122, 135}, {"Cuota", 136, 149}, {"Total", 150, 163},
                   {"NumeroRegistro", 218, 235}, {"ExpNumeroFacturas", 236, 243}, {"ExpTiquesIni", 246, 285},
                   {"ExpTiquesFin", 286, 325}, {"ExpCuotaRecargo", 371, 384}, {"ExpFechaCobro", 445, 452},
                   {"RecNumeroFacturas", 236, 253}, {"RecFechaPago", 350, 357}}},
    };
    return h;
}

// The file sliced into records of 500 bytes, with no line ends anywhere.
inline QList<QByteArray> Registros(const QByteArray& aFichero)
{
    EXPECT_EQ(aFichero.size() % 500, 0) << "longitud " << aFichero.size();
    EXPECT_FALSE(aFichero.contains('\r') || aFichero.contains('\n'));
    QList<QByteArray> a;
    for (int n = 0; n + 500 <= aFichero.size(); n += 500)
        a << aFichero.mid(n, 500);
    return a;
}

inline QList<QByteArray> Registros(const QString& cTexto)
{
    return Registros(cTexto.toLatin1());
}

// A field of a record of that type, by its positions.
inline QString Campo(const QByteArray& aReg, const QString& cTipo, const char* cCampo)
{
    for (const TPos& p : Disenos().value(cTipo))
        if (qstrcmp(p.cCampo, cCampo) == 0)
            return QString::fromLatin1(aReg.mid(p.nDesde - 1, p.nHasta - p.nDesde + 1));
    ADD_FAILURE() << "campo desconocido " << cCampo;
    return QString();
}

} // namespace registrosaeat
