/*
 * Ties each channel-mode word to its option, its pictures and the checks on the stereo pair. The
 * list from channelWords() sets the order: option i of a group has caption i, place i and word i,
 * so these tables must change together. A ChannelGroup reports a new selection by index, and the
 * configuration dialog turns that into a word and passes it to ChannelPictures::draw(), which
 * fills or hides the picture boxes of one side or both. ChannelChecksPass() works on words alone
 * and touches neither groups nor pictures.
 */
#include "settings/ChannelChoices.h"

#include "platform/Modal.h"
#include "platform/core/Twips.h"
#include "settings/DialogDesign.h"
#include "shared/Resources.h"
#include "shared/WindowTexts.h"
#include "shared/core/Declare.h"
#include "shared/core/Language.h"
#include "shared/core/TextNumbers.h"

#include <QLabel>
#include <QRadioButton>

namespace settings {

namespace {

// Option captions, by word order.
constexpr std::array<int, 5> kOptionTexts = {131, 132, 133, 134, 135};

// Option places in twips (left, tops in word order), 375 high. They reach to
// 120 twips short of their frame's right edge, so that no caption is cut
// in a font wider than the design's.
constexpr int kStereoOptionLeft = 240;
// 2775 is the width Configuration::buildControls() gives a stereo frame, so the option is 2775 -
// 240 - 120 = 2415 twips wide. A change of the frame's width must be made here too.
constexpr int kStereoOptionWidth = 2775 - kStereoOptionLeft - 120;
// The smallest step between options, here and in the mono list, is 600 twips;
// Configuration::fitCaptions() relies on it when it lets a caption grow to 570.
constexpr std::array<int, 5> kStereoOptionTops = {480, 1080, 1680, 2280, 2880};
constexpr int kMonoOptionLeft = 1800;
// 5655 is the mono frame's width, which leaves 5655 - 1800 - 120 = 3735 twips for the option.
constexpr int kMonoOptionWidth = 5655 - kMonoOptionLeft - 120;
constexpr std::array<int, 4> kMonoOptionTops = {600, 1320, 1920, 2640};

// The picture boxes: left sides and tops in twips within the preview frame.
constexpr int kLeftSideLeft = 1200;
constexpr int kRightSideLeft = 4080;
// Up, Middle and Down. Up and Middle lie only 120 twips apart and would overlap, but drawSide()
// never fills both for one word.
constexpr std::array<int, 3> kSlotTops = {360, 480, 840};

} // namespace

const std::vector<QString> &channelWords(ChannelSide side)
{
    // Built on the first call and kept until the program ends, so callers may hold the returned
    // reference.
    static const std::vector<QString> stereo = {shared::ModeKaraoke, shared::ModeMix, shared::ModeLeft,
                                                shared::ModeRight, shared::ModeMute};
    static const std::vector<QString> mono = {shared::ModeKaraoke, shared::ModeMix, shared::ModeLeft,
                                              shared::ModeRight};
    return side == ChannelSide::Mono ? mono : stereo;
}

ChannelGroup::ChannelGroup(QWidget *parent, const QString &name, int titleText, ChannelSide side,
                           const std::vector<QString> &optionNames)
    : QGroupBox(parent)
    , m_side(side)
{
    setObjectName(name);
    shared::setTextTag(this, titleText);
    const bool mono = side == ChannelSide::Mono;
    // Stops at the shorter of the two lists. A mono group therefore never gets more than four
    // options, which keeps the index inside kMonoOptionTops.
    for (size_t i = 0; i < optionNames.size() && i < channelWords(side).size(); ++i) {
        auto *option = new QRadioButton(this);
        option->setObjectName(optionNames[i]);
        shared::setTextTag(option, kOptionTexts[i]);
        const int left = mono ? kMonoOptionLeft : kStereoOptionLeft;
        const int top = mono ? kMonoOptionTops[i] : kStereoOptionTops[i];
        const int width = mono ? kMonoOptionWidth : kStereoOptionWidth;
        option->setGeometry(platform::twipsRectToPixels(left, top, width, 375));
        m_options.push_back(option);
    }
    // The design selection, before any handler listens.
    if (!m_options.empty())
        m_options.front()->setChecked(true);
    // A change of selection toggles two buttons, the one going off and the one coming on. Only the
    // second is passed on, so going from Karaoke to Mix emits optionSelected(1) once.
    for (size_t i = 0; i < m_options.size(); ++i)
        connect(m_options[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                emit optionSelected(int(i));
        });
}

QString ChannelGroup::word(int index) const
{
    const auto &words = channelWords(m_side);
    // An index out of range gives an empty word: -1 from selectedIndex(), or 4 in a mono group,
    // which has no Mute.
    return index >= 0 && size_t(index) < words.size() ? words[size_t(index)] : QString();
}

int ChannelGroup::selectedIndex() const
{
    for (size_t i = 0; i < m_options.size(); ++i)
        if (m_options[i]->isChecked())
            return int(i);
    return -1;
}

QString ChannelGroup::selectedWord() const
{
    return word(selectedIndex());
}

bool ChannelGroup::selectWord(const QString &word)
{
    for (size_t i = 0; i < m_options.size(); ++i)
        if (this->word(int(i)) == word) {
            // Selecting the option that is already on emits nothing, so a caller that needs the
            // pictures redrawn must ask for that itself, as Configuration::replaySelected() does.
            m_options[i]->setChecked(true);
            return true;
        }
    return false;
}

ChannelPictures::ChannelPictures(QWidget *frame)
{
    static const std::array<const char *, 6> names = {"L_Up", "L_Middle", "L_Down", "R_Up", "R_Middle", "R_Down"};
    for (size_t i = 0; i < m_boxes.size(); ++i) {
        auto *box = new QLabel(frame);
        box->setObjectName(QString::fromLatin1(names[i]));
        // Boxes 0 to 2 are the left side and 3 to 5 the right, as box() expects: i = 4 is the
        // right side's slot 1, the same as box(true, 1).
        box->move(platform::twipsToPixels(i < 3 ? kLeftSideLeft : kRightSideLeft, kSlotTops[i % 3]));
        box->hide();
        m_boxes[i] = box;
    }
}

void ChannelPictures::draw(ChannelSide side, const QString &word, const QString &caption)
{
    // Mono passes both tests, so its word is drawn on the two sides.
    if (side != ChannelSide::Right)
        drawSide(false, word, caption);
    if (side != ChannelSide::Left)
        drawSide(true, word, caption);
}

void ChannelPictures::drawSide(bool rightSide, const QString &word, const QString &caption)
{
    // The picture of each slot (Up, Middle, Down) for the word; none hides it.
    std::array<QPixmap, 3> pictures;
    // Karaoke is the one word that fills two slots. Left and Right show the same picture on either
    // side, while the other words have one for each side. An unknown or empty word fills no slot
    // and clears the side.
    if (word == shared::ModeKaraoke) {
        pictures[0] = shared::resourceIcon(rightSide ? 110 : 109);
        pictures[2] = shared::resourceIcon(111);
    } else if (word == shared::ModeMix) {
        pictures[0] = shared::resourceBitmap(rightSide ? 132 : 131);
    } else if (word == shared::ModeLeft) {
        pictures[1] = shared::resourceBitmap(133);
    } else if (word == shared::ModeRight) {
        pictures[1] = shared::resourceBitmap(134);
    } else if (word == shared::ModeMute) {
        pictures[1] = shared::resourceBitmap(rightSide ? 136 : 135);
    }
    for (int slot = 0; slot < 3; ++slot) {
        QLabel *target = box(rightSide, slot);
        const QPixmap &picture = pictures[size_t(slot)];
        // Hiding the unused slots removes the previous word's pictures: going from Karaoke to Left
        // must take away Up and Down as Middle appears.
        if (picture.isNull()) {
            target->hide();
            continue;
        }
        // A box sized to its picture, which it receives before it shows.
        target->setPixmap(picture);
        target->resize(picture.size());
        target->setAccessibleName(caption);
        target->show();
    }
}

bool ChannelChecksPass(QWidget *owner, const QString &leftWord, const QString &rightWord)
{
    using shared::GetLocalString;
    const QString lineBreak = QStringLiteral("\r\n\r\n");
    if (leftWord == shared::ModeMute && rightWord == shared::ModeMute) {
        platform::MessageBox(owner,
                             GetLocalString(shared::txt::ZeroLevelDenied) + lineBreak
                                 + GetLocalString(shared::txt::SeeOnTab) + GetLocalString(shared::txt::StereoSettings),
                             platform::mb::Exclamation, GetLocalString(shared::txt::Warning));
        return false;
    }
    // Only this exact pairing asks. The swapped one, Right on the left and Left on the right,
    // passes without a box.
    if (leftWord == shared::ModeLeft && rightWord == shared::ModeRight) {
        const int answer = platform::MessageBox(
            owner, GetLocalString(shared::txt::NoEffect) + lineBreak + GetLocalString(shared::txt::ConfirmSelections),
            platform::mb::YesNo | platform::mb::Question | platform::mb::DefaultButton2,
            GetLocalString(shared::txt::Warning));
        return answer != platform::answer::No;
    }
    return true;
}

} // namespace settings
