#pragma once
// Shared helpers that touch windows: colours for amounts, the grid's filter
// bar, tag check lists and trees, opening a file's folder. The one-value
// input dialog is in TFrmMsgInput.h.

#include <QString>
#include <QStringList>
#include <QVariant>

class QWidget;
class QListWidget;
class QTreeWidget;
class QColor;

// Whether the control sits on a dark background: the theme manager's answer
// while a theme is active, else its own palette's background; a colour is
// dark when (R + 4·G + 3·B) / 8 is below 127.
bool IsDarkBackground(const QWidget* oControl);

// Text colour for emphasised figures: light coral on a dark background,
// blue otherwise; into hColors["nClrText"] (as 0x00BBGGRR) when given, else
// onto the control.
void BOLDCOLOR(QWidget* oControl, QVariantHash* hColors = nullptr);
// Positive amount: cyan on dark, blue otherwise.
void POSITIVECOLOR(QWidget* oControl);
// Negative amount: light pink on dark, red otherwise.
void NEGATIVECOLOR(QWidget* oControl);
// The control's own theme colours again.
void NEUTRALCOLOR(QWidget* oControl);

// Toggles a grid's filter bar and gives the grid the focus; nothing without a
// grid. A grid offers its filter bar as the boolean property "lFilterBar".
void CHANGEBROWSEFILTER(QWidget* oBrowse);

// Tag check lists: the checked items become exactly those whose text is one
// of the tags (nothing happens for an empty list of tags).
void SETETIQUETAS(QListWidget* oCheckList, const QStringList& aTags);
QStringList GETETIQUETAS(const QListWidget* oCheckList);
void SETETIQINTREE(QTreeWidget* oTree, const QStringList& aTags);
QStringList GETETIQINTREE(const QTreeWidget* oTree);

// Opens the file manager on the file's folder (with the file selected where
// the platform allows it). 0 on success, -1 when the file does not exist or
// the folder could not be opened.
int MV_OPENFILEFOLDER(const QString& cFile);
