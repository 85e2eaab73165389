/*
 * Sets a dialog's font, trims its check boxes and option buttons to their text, and builds
 * resource paths from picture names. It keeps no state, but the trimming measures the current font
 * and text, so both must be set first.
 */
#include "settings/DialogDesign.h"

#include "controls/GraphicButton.h"

#include <QCheckBox>
#include <QFont>
#include <QRadioButton>
#include <QWidget>

#include <algorithm>

namespace settings {

void applyDesignFont(QWidget *window)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    window->setFont(font);
}

void fitButtonsToCaptions(QWidget *window)
{
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (!qobject_cast<QCheckBox *>(button) && !qobject_cast<QRadioButton *>(button))
            continue;
        // The smaller width wins, so a control is never widened: 200 pixels with a hint of 120
        // becomes 120, while 100 stays 100.
        button->resize(std::min(button->width(), button->sizeHint().width()), button->height());
    }
}

QPixmap frameIcon(const QString &name)
{
    return QPixmap(QStringLiteral(":/settings/frame_%1.png").arg(name));
}

void setButtonFaces(controls::GraphicButton *button, const QString &face, int widthTwips)
{
    const QString stem = QStringLiteral(":/settings/%1_").arg(face);
    button->PictureUp(QPixmap(stem + QStringLiteral("up.png")));
    button->PictureDown(QPixmap(stem + QStringLiteral("down.png")));
    button->PictureDisabled(QPixmap(stem + QStringLiteral("disabled.png")));
    button->ImageLeft((widthTwips - controls::GraphicButton::FaceSizeTwips) / 2);
}

} // namespace settings
