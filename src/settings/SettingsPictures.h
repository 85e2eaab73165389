#pragma once
// The pictures of the configuration and advanced settings dialogs, from the
// program's resources: the channel icons and bitmaps by their resource
// numbers, the picture buttons' faces and the frames' icons by name.
// A picture that is missing gives a null pixmap. UI thread only.

#include <QPixmap>
#include <QString>

namespace controls {
class GraphicButton;
}

namespace settings {

// Icons 109 to 111 (32 x 32).
QPixmap settingsIcon(int number);
// Bitmaps 131 to 136.
QPixmap settingsBitmap(int number);
// A frame's decoration (32 x 32): "folder", "ticks", "advanced", "naming",
// "filter", "quality".
QPixmap frameIcon(const QString &name);
// Gives a picture button the up, down and disabled faces called `face`
// ("restore", "save", "cancel", "apply", "browse", "ok") and centres the face
// across the button's width in twips.
void setButtonFaces(controls::GraphicButton *button, const QString &face, int widthTwips);

} // namespace settings
