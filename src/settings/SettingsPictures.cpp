/*
 * Builds resource paths from a number or a name and loads the pictures from them, keeping no
 * state.
 */
#include "settings/SettingsPictures.h"

#include "controls/GraphicButton.h"

namespace settings {

QPixmap settingsIcon(int number)
{
    return QPixmap(QStringLiteral(":/settings/icon%1.png").arg(number));
}

QPixmap settingsBitmap(int number)
{
    return QPixmap(QStringLiteral(":/settings/bitmap%1.png").arg(number));
}

QPixmap frameIcon(const QString &name)
{
    return QPixmap(QStringLiteral(":/settings/frame_%1.png").arg(name));
}

void setButtonFaces(controls::GraphicButton *button, const QString &face, int widthTwips)
{
    // The face "save" gives the stem ":/settings/save_", to which each state adds its own ending.
    const QString stem = QStringLiteral(":/settings/%1_").arg(face);
    button->PictureUp(QPixmap(stem + QStringLiteral("up.png")));
    button->PictureDown(QPixmap(stem + QStringLiteral("down.png")));
    button->PictureDisabled(QPixmap(stem + QStringLiteral("disabled.png")));
    // Half the leftover width goes on the left; a button narrower than its face gets a negative
    // offset.
    button->ImageLeft((widthTwips - controls::GraphicButton::FaceSizeTwips) / 2);
}

} // namespace settings
