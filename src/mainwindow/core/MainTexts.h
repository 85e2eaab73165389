#pragma once
// The main window's composed texts, in the language in force.
//
// A line break is CR LF, as the texts are composed; widgets that show them
// turn it into their own line break (displayText()).

#include "shared/core/TextNumbers.h"

#include <QString>
#include <QStringList>

namespace mainwindow {

inline const QString CrLf = QStringLiteral("\r\n");

// The string table's named numbers.
namespace txt = shared::txt;

// Two line breaks, text 256, three line breaks, text 263.
QString noWaveFileText();

// Two line breaks and text 257; when the file list has rows, then three line
// breaks, text 264, " (", text 110, ").".
QString noJobFileText(bool fileListHasRows);

// What a screen reader hears beside a folder row's name: text 361 and the
// row's depth counted from 1 (`level` 0 is the root).
QString folderLevelText(int level);

// Texts 344, 179 and 345 with nothing between them.
QString jobListToolTip();

// " " + title + " - " + the part of `playlistPath` after its last "/".
QString mainCaption(const QString &appTitle, const QString &playlistPath);

// The About entry ("About YRN...") and the About button's tool tip ("About YRN").
QString aboutMenuText(const QString &appShortName);
QString aboutToolTip(const QString &appShortName);

// The top menus' titles, in menu-bar order, each with its access letter
// marked by an "&" before it (an "&" of a title itself is doubled): the
// first letter starting a word that no earlier title took, else its first
// letter or digit not taken, else its first other visible character not
// taken (the "?" menu keeps its "?"). A title with nothing left gets no
// letter. Letters are compared without regard to case.
QStringList withAccessLetters(const QStringList &titles);

// The CR LF line breaks of `text` as "\n", for widgets.
QString displayText(const QString &text);

} // namespace mainwindow
