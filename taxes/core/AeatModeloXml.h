#pragma once
// The model definition file: a return model's header and fields as XML,
// to move a model between companies or installations.
//
//   <?xml version="1.0" encoding="iso-8859-1"?>
//   <!--Tabulon--> <!--Fecha: dd-mm-yyyy Hora: hh:mm:ss--> <!--Modelo: 303-->
//   <Root><Estructura><Modelo Tipo="N">303</Modelo>...</Estructura>
//         <Campos><Campo><Pagina Tipo="N">1</Pagina>...</Campo>...</Campos></Root>
//
// Written as real ISO-8859-1 bytes (a character outside it as a character
// reference), so "€" and "·" come back as they went. A file is data: reading
// it never runs its scripts, and a file with a document type or an entity
// declaration is refused whole.

#include "taxes/core/TAeatModelo.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

struct TModeloXml {
    int nModelo = 0;
    QString cNombre;
    int nOrigenDatos = 1;
    QString cPreCalc;
    QString cPostCalc;
    QList<TAeatModelo::TCampo> aCampos;   // by page and order
};

QByteArray ModeloAXml(const TModeloXml& oModelo, const QDateTime& dAhora = QDateTime::currentDateTime());

// False, with "Fichero de modelo no válido" (and the reader's reason after
// it), for a file that is not a model definition; oModelo is left as it was.
bool ModeloDeXml(const QByteArray& aBytes, TModeloXml& oModelo, QString* pError = nullptr);

// Model files are read whole into memory: one larger than this is refused
// before it is read. The setting LimiteMB of [Modelos] in the program's
// settings file changes it.
constexpr qint64 kLimiteModeloDefecto = qint64(4) << 20;
qint64 LimiteFicheroModelo();
// The bytes of a model file or of the agency's file compared with it; a
// file that is not a regular file, that cannot be read or is over the limit
// is refused with its reason.
bool LeeFicheroModelo(const QString& cFile, QByteArray& aBytes, QString* pError = nullptr);
// The file read and understood.
bool LeeModeloXml(const QString& cFile, TModeloXml& oModelo, QString* pError = nullptr);
