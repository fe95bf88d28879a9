#pragma once
#include <QString>

// The key every database file of the program is opened with, and the
// password of the company transfer packages. Its built-in value is only a
// default: the program settings may replace it. Never log or show it.
namespace DbKey {
QString value();
QString defaultValue();
void setOverride(const QString& cKey);  // empty restores the default
}
