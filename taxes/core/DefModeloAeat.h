#pragma once
// A return model while its definition is edited: the header, the fields in
// ten page lists with their file offsets derived, the trial run that writes
// the model file next to the one the agency's own program produced, and the
// comparison of the two. The model form shows this; nothing here needs a
// screen.

#include "taxes/core/AeatModeloXml.h"
#include "taxes/core/TAeatModelo.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

class TDefModeloAeat {
public:
    using TCampo = TAeatModelo::TCampo;
    static constexpr int nPaginas = 10;

    int nModelo = 0;
    double nVersion = 0;
    QString cNombre;
    int nOrigenDatos = 1;   // 1 "Facturas", 2 "Retenciones"
    bool lExportable = true;
    bool lInactivo = false;
    QString cPreCalc;
    QString cPostCalc;
    std::array<QList<TCampo>, nPaginas> aPaginas;
    bool lCambiado = false;

    // The stored model (header and fields); false when it has none of them.
    bool Carga(int nMod, double nVer);
    // The fields spread over the page lists by their Pagina.
    void Reparte(const QList<TCampo>& aCampos);
    // The fields of the ten pages in page order, each with its page index.
    QList<TCampo> Campos() const;

    // Offsets of a page: 1, then each the previous one's plus its length;
    // a marker (type 0) has no length and so takes the next field's place.
    static void DerivaOffsets(QList<TCampo>& aPagina);
    // A new field of the page: type 1, visible.
    static TCampo CampoNuevo(int nPagina);
    // The marker where pages 1 to 9 go into page 0.
    static TCampo Marcador();

    // Changes to a page; each derives the page's offsets again and marks the
    // model changed. Positions are from 0; a position out of range does nothing.
    void Anade(int nPagina, const TCampo& c);
    void Inserta(int nPagina, int nPos, const TCampo& c);
    void Cambia(int nPagina, int nPos, const TCampo& c);
    void Borra(int nPagina, int nPos);
    bool Sube(int nPagina, int nPos);
    bool Baja(int nPagina, int nPos);
    // Inserts the marker after nPos (page 0 only).
    void InsertaMarcador(int nPos);
    // This page's fields become copies of another page's, markers aside.
    void CopiaDePagina(int nPagina, int nDesde);

    // The definition file's contents taken in: the two scripts and the
    // fields; number, name and data origin stay as they are.
    void TomaXml(const TModeloXml& oXml);
    // The stored model's definition file.
    static bool XmlDeModelo(int nMod, double nVer, TModeloXml& oXml);
    // The master's newest version of the model replaces header and fields.
    // False with the message to show when there is none or it cannot be read.
    bool TomaDefecto(QString& cError);

    // Header and fields in one transaction (the scratch model -1 cleared);
    // lNuevo refuses a number and version already stored. False with the
    // message to show; the books as they were.
    bool Guarda(bool lNuevo, QString& cError);
    // Only the fields (the header as stored), in one transaction.
    bool GuardaCampos(QString& cError);

    // An annual return: a field of page 0 names the period "0A" (as
    // ModeloAeatAnual reads a stored model).
    bool EsAnual() const;

    // ---- trial run
    // The period code of a trial choice: its first two characters, "0A" the whole year.
    static QString CodigoPrueba(const QString& cEleccion);
    // "Tabulon_test." + the number right-aligned in 3.
    static QString FicheroPrueba(int nMod);
    // Calculates the stored model for the year and period and writes its
    // file into cCarpeta, with no history. False with the message to show.
    bool Prueba(int nEjercicio, const QString& cEleccion, const QString& cCarpeta, QString& cError);
    bool lPrueba = false;
    QStringList aPrueba;    // the page texts of the trial run
    int nInsertPrueba = 0;  // where pages 1 to 9 went into page 0
    // The trial text at the field's place; "BLANCOS (n)" when it is blank.
    QString TextoPrueba(int nPagina, int nPos) const;
    // The trial text at the field's place as the printout shows it: a
    // value made only of blanks shows "·" for each.
    QString ValorListado(int nPagina, int nPos) const;
    // A field's name as the trial printout shows it: two lines of at most
    // nAncho characters, broken at a blank where one falls in the line.
    static QString NombreListado(const QString& cNombre, int nAncho = 40);
    // The title of a page's trial printout ("DP" + number + page in 2).
    QString TituloListado(int nPagina) const;

    // The differences between the trial and the agency's file, page by
    // page as written to "Comparación Tabulon vs Aeat.txt"; "" when none.
    QString Comparacion(const QByteArray& aAgencia) const;

    // The model operations a field script may call, as the pick list offers them.
    static QStringList OpcionesScript(int nOrigen);
    // A script with a pick-list entry added.
    static QString AnadeOpcion(const QString& cScript, const QString& cOpcion);

private:
    bool graba(bool lCabecera, QString& cError);
};
