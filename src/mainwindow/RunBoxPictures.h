#pragma once
// The pictures of the run boxes, drawn by the program itself.
//
// UI thread only (they paint into pixmaps).

#include <QPixmap>

namespace mainwindow::pictures {

// 32 x 32: a red exclamation mark on a red and yellow burst (Overwrite).
QPixmap exclamationBurst();

// 32 x 32: a blue letter i in a white speech bubble (WaveFilter, SameOutName).
QPixmap informationBubble();

} // namespace mainwindow::pictures
