/*
 * Builds three modal boxes and runs each from a static function. The constructor lays out the
 * controls and fills in the texts, the static function adds what the caller passed and blocks in
 * execDialog, and the result is read from the box once that returns. A button stores its answer
 * before it closes the box, so a box closed in another way still holds its initial "no answer"
 * value.
 */
#include "mainwindow/RunBoxes.h"

#include "mainwindow/RunBoxPictures.h"

#include "controls/GraphicButton.h"
#include "platform/Modal.h"
#include "platform/core/Twips.h"
#include "shared/BoxParts.h"
#include "shared/DesignControls.h"
#include "shared/FallbackFont.h"
#include "shared/core/Declare.h"
#include "shared/core/Language.h"
#include "shared/core/SoundUtils.h"
#include "shared/core/TextNumbers.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <utility>

namespace mainwindow {

namespace txt = shared::txt;

using shared::GetLocalString;

namespace {

// Sets up what the three boxes share. Sizes and positions are given in twips, 15 to a pixel at the
// usual 96 dpi: 6630 x 4095 becomes 442 x 273 pixels.
void prepareBox(QDialog *box, const char *name, int widthTwips, int heightTwips)
{
    box->setObjectName(QString::fromLatin1(name));
    box->setModal(true);
    box->setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    box->setFixedSize(platform::twipsSizeToPixels(widthTwips, heightTwips));
}

// A button text shown as it stands: "&" is no mnemonic marker here.
QString literalCaption(QString text)
{
    // Qt draws "&&" as a single "&", so "A&B.wav" is passed on as "A&&B.wav"; a lone "&" would
    // vanish and turn the B into a shortcut.
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace

// ---- Overwrite ---------------------------------------------------------------

Overwrite::Overwrite(QWidget *owner)
    : QDialog(owner)
{
    // The message has room for five lines: the question may take two, then
    // a blank line and the output's path, which wraps at its blanks.
    prepareBox(this, "Overwrite", 8250, 2655);

    m_frame = shared::box::frame(this, "Frame1");
    shared::placeTwips(m_frame, 240, 120, 7575, 1485);
    m_image = shared::box::picture(m_frame, pictures::exclamationBurst());
    shared::placeTwips(m_image, 240, 360, 480, 480);
    m_message = shared::box::message(m_frame);
    shared::placeTwips(m_message, 1080, 240, 6375, 1125);

    using shared::QuestionAnswer;
    struct Button {
        // A reference to the member pointer, so the assignment in the loop below fills m_yes and
        // the others even though the table itself is const.
        QPushButton *&control;
        const char *name;
        QuestionAnswer answer;
        int left;
    };
    // The buttons start 2040 twips apart and are 1455 wide, which leaves gaps of 585.
    const Button buttons[] = {{m_yes, "Yes", QuestionAnswer::Yes, 240},
                              {m_yesToAll, "YesToAll", QuestionAnswer::YesToAll, 2280},
                              {m_no, "No", QuestionAnswer::No, 4320},
                              {m_noToAll, "NoToAll", QuestionAnswer::NoToAll, 6360}};
    for (const Button &b : buttons) {
        b.control = shared::makeControl<QPushButton>(this, b.name);
        shared::placeTwips(b.control, b.left, 1950, 1455, 375);
        // The click comes long after the table is gone, so the lambda captures a copy of the
        // answer and not the table row.
        const QuestionAnswer answer = b.answer;
        connect(b.control, &QPushButton::clicked, this, [this, answer] { choose(answer); });
    }
    // Enter presses Yes wherever the focus is, as the box's one default button.
    for (QPushButton *b : {m_yes, m_yesToAll, m_no, m_noToAll})
        b->setAutoDefault(false);
    // Push buttons in a dialog are auto-default unless told otherwise, and one with the focus
    // would take Enter from Yes; hence the loop before this.
    m_yes->setDefault(true);

    // Load.
    shared::ApplyFallbackFont(this);
    shared::PlaySystemSound(shared::SystemQuestion);
    setWindowTitle(QLatin1Char(' ') + GetLocalString(txt::ConfirmOverwrite));
    m_yes->setText(GetLocalString(txt::Yes));
    m_yesToAll->setText(GetLocalString(txt::YesToAll));
    m_no->setText(GetLocalString(txt::No));
    m_noToAll->setText(GetLocalString(txt::NoToAll));
    // The message is read once, here, so OverwriteMessage must be set before the box is
    // constructed.
    m_message->setText(shared::box::shownText(shared::declare().OverwriteMessage));
    m_yes->setFocus();
}

// The box lives on the stack for one question, and its answer is copied out before it is
// destroyed.
shared::QuestionAnswer Overwrite::ask(QWidget *owner)
{
    Overwrite box(owner);
    platform::execDialog(box);
    return box.answer();
}

void Overwrite::keyPressEvent(QKeyEvent *event)
{
    // QDialog would reject the box on Escape and leave the answer at None; clicking No goes
    // through choose() and records a real answer.
    if (shared::box::isPlainEscape(event)) {
        m_no->click();
        return;
    }
    // The other keys keep their dialog meaning, among them Enter for the default button.
    QDialog::keyPressEvent(event);
}

void Overwrite::choose(shared::QuestionAnswer answer)
{
    // Stored before accept() ends the modal loop, since ask() reads it right after.
    m_answer = answer;
    accept();
}

// ---- WaveFilter --------------------------------------------------------------

WaveFilter::WaveFilter(QWidget *owner)
    : QDialog(owner)
{
    prepareBox(this, "WaveFilter", 6630, 4095);

    m_frame = shared::box::frame(this, "Frame");
    shared::placeTwips(m_frame, 120, 120, 6375, 1215);
    m_image = shared::box::picture(m_frame, pictures::informationBubble());
    shared::placeTwips(m_image, 240, 360, 480, 480);
    m_message = shared::box::message(m_frame);
    // Three lines in either language.
    shared::placeTwips(m_message, 960, 360, 5055, 735);
    m_list = shared::makeControl<QListWidget>(this, "IgnoreList");
    shared::placeTwips(m_list, 120, 1680, 6375, 1425);
    m_ok = shared::box::okButton(this);
    shared::placeTwips(m_ok, 2655, 3360, 1335, 495);
    // There is no answer to record, so Ok goes straight to accept().
    connect(m_ok, &controls::GraphicButton::Click, this, &QDialog::accept);

    // Load.
    shared::ApplyFallbackFont(this);
    shared::PlaySystemSound(shared::SystemAsterisk);
    setWindowTitle(QLatin1Char(' ') + GetLocalString(txt::Warning));
    m_message->setText(GetLocalString(txt::FilesRemoved));
    // The list shows no caption: the message above says what it holds.
    m_list->setAccessibleName(m_message->text());
    m_list->clear();
}

void WaveFilter::present(QWidget *owner, const QStringList &lines, int selected)
{
    WaveFilter box(owner);
    box.m_list->addItems(lines);
    // The lines must be in the list before this check. With no lines the count is 0, so even the
    // default index 0 selects nothing.
    if (selected >= 0 && selected < box.m_list->count())
        box.m_list->setCurrentRow(selected);
    platform::execDialog(box);
}

void WaveFilter::keyPressEvent(QKeyEvent *event)
{
    // Handled here and dropped, as QDialog would close the box on Escape.
    if (shared::box::isPlainEscape(event)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---- SameOutName -------------------------------------------------------------

SameOutName::SameOutName(QWidget *owner)
    : QDialog(owner)
{
    // The message takes four lines in either language; it has room for five.
    prepareBox(this, "SameOutName", 8070, 3645);

    m_frame = shared::box::frame(this, "Frame1");
    shared::placeTwips(m_frame, 240, 120, 7575, 1485);
    m_image = shared::box::picture(m_frame, pictures::informationBubble());
    shared::placeTwips(m_image, 240, 360, 480, 480);
    m_message = shared::box::message(m_frame);
    shared::placeTwips(m_message, 1080, 240, 6375, 1125);
    // The two paths take the width of the box.
    m_file1 = shared::makeControl<QRadioButton>(this, "File1");
    shared::placeTwips(m_file1, 840, 1830, 6975, 255);
    m_file2 = shared::makeControl<QRadioButton>(this, "File2");
    shared::placeTwips(m_file2, 840, 2310, 6975, 255);
    // Radio buttons under one parent exclude each other and a click cannot clear the checked one,
    // so from here on exactly one of the two is selected.
    m_file1->setChecked(true);
    m_ok = shared::box::okButton(this);
    shared::placeTwips(m_ok, 3360, 2910, 1335, 495);
    connect(m_ok, &controls::GraphicButton::Click, this, &SameOutName::okClicked);

    // Load.
    shared::ApplyFallbackFont(this);
    shared::PlaySystemSound(shared::SystemQuestion);
    setWindowTitle(QLatin1Char(' ') + GetLocalString(txt::Warning));
    m_message->setText(GetLocalString(txt::SameOutputName));
    m_file1->setFocus();
}

// Shortens each path to the width its button has now, in its current font. It therefore has to run
// after the constructor has placed the buttons and applied the font; a later change of either
// would not shorten the text again.
void SameOutName::setFiles(const QString &file1, const QString &file2)
{
    // A path too long for its line keeps its start and its file name and
    // leaves out the middle; the whole path is the tool tip and what a
    // screen reader reads.
    for (const auto &[button, path] : {std::pair{m_file1, file1}, std::pair{m_file2, file2}}) {
        QStyleOptionButton option;
        option.initFrom(button);
        // The width left for the text once the style has taken its share for the round indicator.
        const int room = button->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, button).width();
        // Shortened first, then "&" doubled: the other order would measure characters that are not
        // drawn and could cut a pair in half.
        button->setText(literalCaption(button->fontMetrics().elidedText(path, Qt::ElideMiddle, room)));
        button->setToolTip(path);
        button->setAccessibleName(path);
    }
}

// Returns 0 unless okClicked() ran, as m_choice is set nowhere else.
int SameOutName::choose(QWidget *owner, const QString &file1, const QString &file2)
{
    SameOutName box(owner);
    box.setFiles(file1, file2);
    platform::execDialog(box);
    return box.choice();
}

void SameOutName::keyPressEvent(QKeyEvent *event)
{
    // Dropped for the same reason as in WaveFilter: closing here would return 0 without a choice.
    if (shared::box::isPlainEscape(event)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void SameOutName::okClicked()
{
    // Testing File1 is enough, because one of the two is always checked.
    m_choice = m_file1->isChecked() ? 1 : 2;
    accept();
}

} // namespace mainwindow
