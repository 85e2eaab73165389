#pragma once
// The playlist wizard: a modal window over the main window that scans a
// folder tree for usable wave files (WizardSearch) and moves the files found
// into the main window's playlist.
//
// UI thread only.

#include "mainwindow/core/WizardSearch.h"

#include <QString>

namespace mainwindow {

// The scan's file test: the program's header check, silent, with no box of
// any kind. A retry question is answered No, so a file that cannot be opened
// or read counts as damaged; an error box is not shown.
FileVerdict WizardFileTest(const QString &path);

} // namespace mainwindow
