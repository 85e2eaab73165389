/*
 * Builds the widgets that the program's boxes share, with helpers for their text and keys. Each
 * widget is created as a child of the given parent, so Qt deletes it together with that parent.
 */
#include "shared/BoxParts.h"

#include "controls/GraphicButton.h"

#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>

namespace shared::box {

QGroupBox *frame(QWidget *parent, const char *name)
{
    auto *frame = new QGroupBox(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setTitle(QString());
    return frame;
}

QLabel *picture(QWidget *parent, const QPixmap &picture)
{
    auto *image = new QLabel(parent);
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(picture);
    image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return image;
}

QPixmap warningPicture()
{
    return QPixmap(QStringLiteral(":/boxes/legal/warning.png"));
}

QLabel *message(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("Message"));
    // Left to detect the format itself, Qt would render a file name such as "<b>x</b>.wav" as
    // markup instead of showing its characters.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}

QString shownText(QString text)
{
    // "a\r\nb" becomes "a\nb"; a CR or LF standing alone stays as it is.
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

controls::GraphicButton *okButton(QWidget *parent)
{
    auto *ok = new controls::GraphicButton(parent);
    ok->setObjectName(QStringLiteral("Ok"));
    const QPixmap tick(QStringLiteral(":/boxes/legal/ok.png"));
    ok->PictureDown(tick);
    // The disabled picture is derived from the same tick through QIcon, at the tick's own size, so
    // no second image is needed.
    ok->PictureDisabled(QIcon(tick).pixmap(tick.size(), QIcon::Disabled));
    ok->PictureUp(tick);
    ok->Caption(QStringLiteral("Ok"));
    return ok;
}

bool isPlainEscape(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier;
}

} // namespace shared::box
