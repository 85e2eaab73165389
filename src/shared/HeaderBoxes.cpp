#include "shared/HeaderBoxes.h"

#include "controls/GraphicButton.h"
#include "platform/BusyPointer.h"
#include "platform/Twips.h"
#include "shared/FallbackFont.h"
#include "shared/core/Declare.h"
#include "shared/core/Language.h"
#include "shared/core/SoundUtils.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QPixmap>

namespace shared {

namespace {
QLabel *exclamationImage(QWidget *parent)
{
    auto *image = new QLabel(parent);
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(QPixmap(QStringLiteral(":/boxes/legal/warning.png")));
    image->setAlignment(Qt::AlignTop);
    return image;
}

// Plain text, whatever the file is called; CR LF pairs show as line breaks.
QLabel *messageLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("Message"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}

QString shownText(QString text)
{
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

QString boxCaption()
{
    return QLatin1Char(' ') + GetLocalString(223);
}
} // namespace

// ---- NotCompatible ---------------------------------------------------------

NotCompatible::NotCompatible(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("NotCompatible"));
    setModal(true);

    m_image = exclamationImage(this);
    m_message = messageLabel(this);
    m_question = new QLabel(this);
    m_question->setObjectName(QStringLiteral("Question"));
    m_question->setTextFormat(Qt::PlainText);
    m_question->setWordWrap(true);

    auto makeButton = [this](const char *name, const char *answer) {
        auto *b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        const QString value = QLatin1String(answer);
        connect(b, &QPushButton::clicked, this, [this, value] { choose(value); });
        return b;
    };
    m_yes = makeButton("Yes", "Yes");
    m_yesToAll = makeButton("YesToAll", "YesToAll");
    m_no = makeButton("No", "No");
    m_noToAll = makeButton("NoToAll", "NoToAll");
    m_yes->setDefault(true);

    auto *grid = new QGridLayout(this);
    grid->addWidget(m_image, 0, 0, 2, 1);
    grid->addWidget(m_message, 0, 1);
    grid->addWidget(m_question, 1, 1);
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton *b : {m_yes, m_yesToAll, m_no, m_noToAll})
        row->addWidget(b);
    row->addStretch();
    grid->addLayout(row, 2, 0, 1, 2);
    grid->setVerticalSpacing(10);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    m_message->setMinimumWidth(360);

    // Load.
    ApplyFallbackFont(this);
    PlaySystemSound(SystemExclamation);
    platform::setBusyPointer(false);
    setWindowTitle(boxCaption());
    m_question->setText(GetLocalString(224));
    m_yes->setText(GetLocalString(220));
    m_yesToAll->setText(GetLocalString(221));
    m_no->setText(GetLocalString(222));
    m_noToAll->setText(GetLocalString(225));
    m_message->setText(shownText(declare().NotCompatibleText));
    m_yes->setFocus();
}

void NotCompatible::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        m_no->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void NotCompatible::choose(const QString &answer)
{
    declare().NotCompatibleChoice = answer;
    accept();
}

// ---- WrongHeader -----------------------------------------------------------

WrongHeader::WrongHeader(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("WrongHeader"));
    setModal(true);

    m_image = exclamationImage(this);
    m_message = messageLabel(this);
    m_check = new QCheckBox(this);
    m_check->setObjectName(QStringLiteral("Check1"));
    m_check->setChecked(false);
    // The picture button shows the caption "Ok" beside its picture and, alone
    // among the program's picture buttons, no tool tip.
    m_ok = new controls::GraphicButton(this);
    m_ok->setObjectName(QStringLiteral("Ok"));
    const QPixmap okPicture(QStringLiteral(":/boxes/legal/ok.png"));
    m_ok->PictureUp(okPicture);
    m_ok->PictureDown(okPicture);
    m_ok->PictureDisabled(okPicture);
    m_ok->Caption(QStringLiteral("Ok"));
    m_ok->ImageLeft(150);
    m_ok->setFixedSize(platform::twipsSizeToPixels(1215, 375));
    connect(m_ok, &controls::GraphicButton::Click, this, &WrongHeader::okClicked);

    auto *grid = new QGridLayout(this);
    grid->addWidget(m_image, 0, 0);
    grid->addWidget(m_message, 0, 1, 1, 2);
    grid->addWidget(m_check, 1, 1);
    grid->addWidget(m_ok, 1, 2, Qt::AlignRight);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    m_message->setMinimumWidth(360);

    // Load.
    ApplyFallbackFont(this);
    PlaySystemSound(SystemExclamation);
    platform::setBusyPointer(false);
    setWindowTitle(boxCaption());
    m_check->setText(GetLocalString(325));
    m_check->setToolTip(GetLocalString(326));
    m_message->setText(shownText(declare().WrongHeaderText));
}

void WrongHeader::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void WrongHeader::okClicked()
{
    if (m_check->isChecked())
        declare().ShowHeaderWarning = false;
    accept();
}

} // namespace shared
