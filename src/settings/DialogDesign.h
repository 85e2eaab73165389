#pragma once
// What the configuration and advanced settings dialogs look like beyond
// their layout: the design font, and their pictures from the program's
// resources that have no number (the picture buttons' faces and the frames'
// icons, by name; the numbered ones come from the shared resources by number). A
// picture that is missing gives a null pixmap. UI thread only.

#include <QPixmap>
#include <QString>

namespace controls {
class GraphicButton;
}

class QWidget;

namespace settings {

// Gives `window` the font its layout was designed for, Tahoma 8.25 points
// (the fallback font rule may change its family afterwards).
void applyDesignFont(QWidget *window);

// Narrows every check box and option button of `window` to its caption, so
// that a click beside the caption, where Qt's buttons do not answer, lies
// outside the control. Run once the texts are set.
void fitButtonsToCaptions(QWidget *window);

// A frame's decoration (32 x 32): "folder", "ticks", "advanced", "naming",
// "filter", "quality".
QPixmap frameIcon(const QString &name);
// Gives a picture button the up, down and disabled faces called `face`
// ("restore", "save", "cancel", "apply", "browse", "ok") and centres the face
// across the button's width in twips.
void setButtonFaces(controls::GraphicButton *button, const QString &face, int widthTwips);

} // namespace settings
