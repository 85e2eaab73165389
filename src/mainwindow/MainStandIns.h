#pragma once
// The minimal objects the main window uses for its pieces that do not exist
// yet (MainParts). Each does the least that keeps the program's data right.

#include "mainwindow/MainParts.h"

namespace mainwindow {

// Fills every empty member of `parts` with its stand-in.
void completeWithStandIns(MainParts &parts);

} // namespace mainwindow
