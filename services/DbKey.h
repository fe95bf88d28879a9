#pragma once
#include <QString>

// The key every database file of the program is opened with, and the
// password of the company transfer packages. Its built-in value is only a
// default: the program settings may replace it. Never log or show it.
namespace DbKey {
QString value();
QString defaultValue();
void setOverride(const QString& cKey);  // empty restores the default
// "Tabulon.ini" [Datos] Clave: a site's own key for every database file it
// makes and opens; empty or missing keeps the default, so that files made by
// other installations open. Read once at start-up, before any file opens.
void loadSetting(const QString& cIniFile);
}
