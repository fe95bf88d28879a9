#pragma once
// The model tables as a whole: deleting a model, making the company's
// models the defaults of new companies, and reading a model's newest
// default definition back from the master database.

#include "taxes/core/AeatModeloXml.h"

// The model's fields and its header in one transaction; a failure keeps
// both and is told ("Error de grabación:" and the database's reason).
bool BorraModeloAeat(int nModelo, double nVersion);

// The company's Modelos and ModelosCampos replace those of the master
// database in one transaction of the master; false (the master as it was)
// with the reason in *pError.
bool ModelosAeatComoDefecto(QString* pError = nullptr);

// A model comes in versions, one per record design, each named by its first
// period: the year, and the quarter in the first decimal (2024.40 serves
// from the fourth quarter of 2024 on, 2023.00 from January 2023).
// The version that serves a period ("1T" ... "4T", "01" ... "12", "A"): the
// newest whose first period is not after the period's first month; 0 when
// every version starts later.
double VersionParaPeriodo(const QList<double>& aVersiones, int nEjercicio, const QString& cPeriodo);
// The same for a period named as a version is named (a model form's own
// version): the newest version not after it; 0 when none.
double VersionParaVersion(const QList<double>& aVersiones, double nVersion);

// An annual return (the 390, or a 190 or 347 kept as a model) names its
// period "0A" in the envelope of its file: one of its page-0 fields holds
// that fixed value. Such a model is run for the whole year only.
bool ModeloAeatAnual(int nModelo, double nVersion);

// The master's version of a model that serves nVersion (VersionParaVersion;
// the newest one when none does, or when nVersion is 0): its header,
// version and fields.
struct TModeloDefecto {
    TModeloXml oModelo;
    double nVersion = 0;
    bool lExportable = true;
};
// False when the master has no such model, or cannot be read (*pError).
bool ModeloAeatDefecto(int nModelo, TModeloDefecto& oDefecto, QString* pError = nullptr, double nVersion = 0);

// The VAT returns of a year as a user files them: the 303 of each quarter
// in the version that serves it, then the 390 of the year (which adds up
// what the 303s declared), each calculated on the open company's books,
// written into cCarpeta and saved in the history. False with the reason in
// *pError at the first that fails.
bool LiquidacionesIvaDelAnio(int nEjercicio, const QString& cCarpeta, QString* pError = nullptr);
