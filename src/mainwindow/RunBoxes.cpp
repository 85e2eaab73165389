#include "mainwindow/RunBoxes.h"

#include "mainwindow/RunBoxPictures.h"

#include "controls/GraphicButton.h"
#include "platform/Modal.h"
#include "platform/Twips.h"
#include "shared/FallbackFont.h"
#include "shared/core/Declare.h"
#include "shared/core/Language.h"
#include "shared/core/SoundUtils.h"

#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <utility>

namespace mainwindow {

using shared::GetLocalString;

namespace {

// Places `control` at a design rectangle given in twips.
void place(QWidget *control, int left, int top, int width, int height)
{
    control->setGeometry(platform::twipsRectToPixels(left, top, width, height));
}

template <typename T>
T *make(QWidget *parent, const char *name)
{
    auto *control = new T(parent);
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

void prepareBox(QDialog *box, const char *name, int widthTwips, int heightTwips)
{
    box->setObjectName(QString::fromLatin1(name));
    box->setModal(true);
    box->setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    box->setFixedSize(platform::twipsSizeToPixels(widthTwips, heightTwips));
}

QGroupBox *makeFrame(QWidget *parent, const char *name)
{
    auto *frame = make<QGroupBox>(parent, name);
    frame->setTitle(QString());
    return frame;
}

QLabel *makeImage(QWidget *parent, const QPixmap &picture)
{
    auto *image = make<QLabel>(parent, "Image1");
    image->setPixmap(picture);
    image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return image;
}

// A message shown as plain text, whatever a file is called; CR LF pairs
// show as line breaks.
QLabel *makeMessage(QWidget *parent)
{
    auto *label = make<QLabel>(parent, "Message");
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}

QString shownText(QString text)
{
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

controls::GraphicButton *makeOkButton(QWidget *parent)
{
    auto *ok = make<controls::GraphicButton>(parent, "Ok");
    // The program's green tick, as on the header check's Ok.
    const QPixmap tick(QStringLiteral(":/boxes/legal/ok.png"));
    ok->PictureDown(tick);
    ok->PictureDisabled(QIcon(tick).pixmap(tick.size(), QIcon::Disabled));
    ok->PictureUp(tick);
    ok->Caption(QStringLiteral("Ok"));
    return ok;
}

// A button text shown as it stands: "&" is no mnemonic marker here.
QString literalCaption(QString text)
{
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

bool isPlainEscape(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier;
}

} // namespace

// ---- Overwrite ---------------------------------------------------------------

Overwrite::Overwrite(QWidget *owner)
    : QDialog(owner)
{
    // The message has room for five lines: the question may take two, then
    // a blank line and the output's path, which wraps at its blanks.
    prepareBox(this, "Overwrite", 8250, 2655);

    m_frame = makeFrame(this, "Frame1");
    place(m_frame, 240, 120, 7575, 1485);
    m_image = makeImage(m_frame, pictures::exclamationBurst());
    place(m_image, 240, 360, 480, 480);
    m_message = makeMessage(m_frame);
    place(m_message, 1080, 240, 6375, 1125);

    struct Button {
        QPushButton *&control;
        const char *name;
        int left;
    };
    const Button buttons[] = {
        {m_yes, "Yes", 240}, {m_yesToAll, "YesToAll", 2280}, {m_no, "No", 4320}, {m_noToAll, "NoToAll", 6360}};
    for (const Button &b : buttons) {
        b.control = make<QPushButton>(this, b.name);
        place(b.control, b.left, 1950, 1455, 375);
        const QString word = QString::fromLatin1(b.name);
        connect(b.control, &QPushButton::clicked, this, [this, word] { answer(word); });
    }
    // Enter presses Yes wherever the focus is, as the box's one default button.
    for (QPushButton *b : {m_yes, m_yesToAll, m_no, m_noToAll})
        b->setAutoDefault(false);
    m_yes->setDefault(true);

    // Load.
    shared::declare().OverwriteAnswer.clear();
    shared::ApplyFallbackFont(this);
    shared::PlaySystemSound(shared::SystemQuestion);
    setWindowTitle(QLatin1Char(' ') + GetLocalString(143));
    m_yes->setText(GetLocalString(220));
    m_yesToAll->setText(GetLocalString(221));
    m_no->setText(GetLocalString(222));
    m_noToAll->setText(GetLocalString(225));
    m_message->setText(shownText(shared::declare().OverwriteMessage));
    m_yes->setFocus();
}

QString Overwrite::ask(QWidget *owner)
{
    Overwrite box(owner);
    platform::execDialog(box);
    return shared::declare().OverwriteAnswer;
}

void Overwrite::keyPressEvent(QKeyEvent *event)
{
    if (isPlainEscape(event)) {
        m_no->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Overwrite::answer(const QString &word)
{
    shared::declare().OverwriteAnswer = word;
    accept();
}

// ---- WaveFilter --------------------------------------------------------------

WaveFilter::WaveFilter(QWidget *owner)
    : QDialog(owner)
{
    prepareBox(this, "WaveFilter", 6630, 4095);

    m_frame = makeFrame(this, "Frame");
    place(m_frame, 120, 120, 6375, 1215);
    m_image = makeImage(m_frame, pictures::informationBubble());
    place(m_image, 240, 360, 480, 480);
    m_message = makeMessage(m_frame);
    // Three lines in either language.
    place(m_message, 960, 360, 5055, 735);
    m_list = make<QListWidget>(this, "IgnoreList");
    place(m_list, 120, 1680, 6375, 1425);
    m_ok = makeOkButton(this);
    place(m_ok, 2655, 3360, 1335, 495);
    connect(m_ok, &controls::GraphicButton::Click, this, &QDialog::accept);

    // Load.
    shared::ApplyFallbackFont(this);
    shared::PlaySystemSound(shared::SystemAsterisk);
    setWindowTitle(QLatin1Char(' ') + GetLocalString(146));
    m_message->setText(GetLocalString(235));
    // The list shows no caption: the message above says what it holds.
    m_list->setAccessibleName(m_message->text());
    m_list->clear();
}

void WaveFilter::present(QWidget *owner, const QStringList &lines, int selected)
{
    WaveFilter box(owner);
    box.m_list->addItems(lines);
    if (selected >= 0 && selected < box.m_list->count())
        box.m_list->setCurrentRow(selected);
    platform::execDialog(box);
}

void WaveFilter::keyPressEvent(QKeyEvent *event)
{
    if (isPlainEscape(event)) {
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

    m_frame = makeFrame(this, "Frame1");
    place(m_frame, 240, 120, 7575, 1485);
    m_image = makeImage(m_frame, pictures::informationBubble());
    place(m_image, 240, 360, 480, 480);
    m_message = makeMessage(m_frame);
    place(m_message, 1080, 240, 6375, 1125);
    // The two paths take the width of the box.
    m_file1 = make<QRadioButton>(this, "File1");
    place(m_file1, 840, 1830, 6975, 255);
    m_file2 = make<QRadioButton>(this, "File2");
    place(m_file2, 840, 2310, 6975, 255);
    m_file1->setChecked(true);
    m_ok = makeOkButton(this);
    place(m_ok, 3360, 2910, 1335, 495);
    connect(m_ok, &controls::GraphicButton::Click, this, &SameOutName::okClicked);

    // Load.
    shared::declare().SameNameChoice = 0;
    shared::ApplyFallbackFont(this);
    shared::PlaySystemSound(shared::SystemQuestion);
    setWindowTitle(QLatin1Char(' ') + GetLocalString(146));
    m_message->setText(GetLocalString(236));
    m_file1->setFocus();
}

void SameOutName::setFiles(const QString &file1, const QString &file2)
{
    // A path too long for its line keeps its start and its file name and
    // leaves out the middle; the whole path is the tool tip and what a
    // screen reader reads.
    for (const auto &[button, path] : {std::pair{m_file1, file1}, std::pair{m_file2, file2}}) {
        QStyleOptionButton option;
        option.initFrom(button);
        const int room = button->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, button).width();
        button->setText(literalCaption(button->fontMetrics().elidedText(path, Qt::ElideMiddle, room)));
        button->setToolTip(path);
        button->setAccessibleName(path);
    }
}

int SameOutName::choose(QWidget *owner, const QString &file1, const QString &file2)
{
    SameOutName box(owner);
    box.setFiles(file1, file2);
    platform::execDialog(box);
    return shared::declare().SameNameChoice;
}

void SameOutName::keyPressEvent(QKeyEvent *event)
{
    if (isPlainEscape(event)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void SameOutName::okClicked()
{
    shared::declare().SameNameChoice = m_file1->isChecked() ? 1 : 2;
    accept();
}

} // namespace mainwindow
