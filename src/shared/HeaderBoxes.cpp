/*
 * Two modal dialogs that report on an input file's header. Each constructor builds the controls
 * and layout, then applies the font, asks for the sound, clears the busy pointer and fills in the
 * texts. The message is read from declare() at that moment, so it must be stored there before the
 * box is constructed. NotCompatible keeps its answer for the caller to read after closing, while
 * WrongHeader writes its choice straight to declare().
 */
#include "shared/HeaderBoxes.h"

#include "controls/GraphicButton.h"
#include "platform/BusyPointer.h"
#include "platform/core/Twips.h"
#include "shared/BoxParts.h"
#include "shared/FallbackFont.h"
#include "shared/core/Declare.h"
#include "shared/core/Language.h"
#include "shared/core/SoundUtils.h"
#include "shared/core/TextNumbers.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace shared {

namespace {
QString boxCaption()
{
    return QLatin1Char(' ') + GetLocalString(txt::NotKaraokeCompatible);
}
} // namespace

// ---- NotCompatible ---------------------------------------------------------

NotCompatible::NotCompatible(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("NotCompatible"));
    setModal(true);

    m_image = box::picture(this, box::warningPicture());
    m_message = box::message(this);
    m_question = new QLabel(this);
    m_question->setObjectName(QStringLiteral("Question"));
    m_question->setTextFormat(Qt::PlainText);
    m_question->setWordWrap(true);

    // The answer is captured by value, since the click comes long after this parameter is gone.
    auto makeButton = [this](const char *name, QuestionAnswer answer) {
        auto *b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        connect(b, &QPushButton::clicked, this, [this, answer] { choose(answer); });
        return b;
    };
    m_yes = makeButton("Yes", QuestionAnswer::Yes);
    m_yesToAll = makeButton("YesToAll", QuestionAnswer::YesToAll);
    m_no = makeButton("No", QuestionAnswer::No);
    m_noToAll = makeButton("NoToAll", QuestionAnswer::NoToAll);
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
    // Ties the dialog to the layout's size hint, so it grows with the texts set further down and
    // the user cannot resize it.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    m_message->setMinimumWidth(360);

    // Load.
    ApplyFallbackFont(this);
    PlaySystemSound(SystemExclamation);
    // ReportNotCompatible sets the busy pointer again once the box has closed.
    platform::setBusyPointer(false);
    setWindowTitle(boxCaption());
    m_question->setText(GetLocalString(txt::DisplayAnyway));
    m_yes->setText(GetLocalString(txt::Yes));
    m_yesToAll->setText(GetLocalString(txt::YesToAll));
    m_no->setText(GetLocalString(txt::No));
    m_noToAll->setText(GetLocalString(txt::NoToAll));
    m_message->setText(box::shownText(declare().NotCompatibleText));
    m_yes->setFocus();
}

void NotCompatible::keyPressEvent(QKeyEvent *event)
{
    if (box::isPlainEscape(event)) {
        // Clicking No records an answer through choose(); QDialog's own handling of Escape would
        // reject the box and leave the answer at None.
        m_no->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void NotCompatible::choose(QuestionAnswer answer)
{
    // All four buttons end in accept(), No included, so the dialog's result code does not tell
    // them apart; only answer() does.
    m_answer = answer;
    accept();
}

// ---- WrongHeader -----------------------------------------------------------

WrongHeader::WrongHeader(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("WrongHeader"));
    setModal(true);

    m_image = box::picture(this, box::warningPicture());
    m_message = box::message(this);
    m_check = new QCheckBox(this);
    m_check->setObjectName(QStringLiteral("Check1"));
    m_check->setChecked(false);
    // The picture button shows the caption "Ok" beside its picture and, alone
    // among the program's picture buttons, no tool tip.
    m_ok = box::okButton(this);
    m_ok->ImageLeft(150);
    // At 96 dpi a pixel is 15 twips, which makes this 81 by 25 pixels.
    m_ok->setFixedSize(platform::twipsSizeToPixels(1215, 375));
    connect(m_ok, &controls::GraphicButton::Click, this, &WrongHeader::okClicked);

    auto *grid = new QGridLayout(this);
    grid->addWidget(m_image, 0, 0);
    // The message spans two columns so that the check box and Ok can share the row below it.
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
    m_check->setText(GetLocalString(txt::HideHeaderWarning));
    m_check->setToolTip(GetLocalString(txt::HeaderWarningReturns));
    m_message->setText(box::shownText(declare().WrongHeaderText));
}

void WrongHeader::keyPressEvent(QKeyEvent *event)
{
    // Swallows Escape with or without modifiers, where NotCompatible reacts to the plain key only.
    // Passed on to QDialog, it would close the box.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void WrongHeader::okClicked()
{
    // The flag is only ever cleared here; an unticked box leaves it alone. Closing the window by
    // its title bar does not come through here, so a tick then has no effect.
    if (m_check->isChecked())
        declare().ShowHeaderWarning = false;
    accept();
}

} // namespace shared
