#pragma once
// Composed texts of the file browser and the playlist, in the language in
// force. A line break is CR LF, as the texts are composed.

#include <QString>

namespace mainwindow::browsertexts {

// Two line breaks and text 257; when the file list has rows, then three line
// breaks, text 264, " (", text 110, ").".
QString noJobFile(bool fileListHasRows);

// Texts 344, 179 and 345 with nothing between them.
QString jobListToolTip();

// " " + title + " - " + the part of `playlistPath` after its last "/".
QString caption(const QString &appTitle, const QString &playlistPath);

// The CR LF line breaks of `text` as "\n", for widgets.
QString forWidget(const QString &text);

} // namespace mainwindow::browsertexts
