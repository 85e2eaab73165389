#pragma once
// The channel choices of the configuration dialog: the three option groups
// that choose the channel-mode word of the left and right stereo channels and
// of the mono channel, the loudspeaker pictures under them, and the two
// checks that run before the choices are applied or saved.
//
// A ChannelGroup is a frame holding one option per word, in the order
// Karaoke, Mix, Left, Right (and Mute, stereo only). It emits
// optionSelected() whenever one of its options becomes selected, by the
// user or by code (never for an option that was already selected); the
// dialog's handler decides about the click sound. Words are compared as
// exact text.
//
// ChannelPictures holds the six picture boxes of the preview frame and draws
// one side (or both, for a mono choice) from a word.
//
// UI thread only.

#include <QGroupBox>
#include <QString>

#include <array>
#include <vector>

class QLabel;
class QRadioButton;

namespace settings {

enum class ChannelSide { Left, Right, Mono };

// The words of a group, in option order.
const std::vector<QString> &channelWords(ChannelSide side);

class ChannelGroup : public QGroupBox {
    Q_OBJECT
public:
    // `optionNames` are the controls' names in word order (four for the
    // mono group, five for the stereo ones); `titleText` the frame's text
    // number. The first option (Karaoke) is selected, as designed.
    ChannelGroup(QWidget *parent, const QString &name, int titleText, ChannelSide side,
                 const std::vector<QString> &optionNames);

    ChannelSide side() const { return m_side; }
    int optionCount() const { return int(m_options.size()); }
    QRadioButton *option(int index) const { return m_options.at(size_t(index)); }
    QString word(int index) const;

    // The index of the first selected option in word order; -1 when none.
    int selectedIndex() const;
    // The word of the selected option; "" when none is selected.
    QString selectedWord() const;
    // Selects the option whose word equals `word` exactly; a word of no
    // option selects nothing and the group keeps its selection. Returns
    // whether an option matched.
    bool selectWord(const QString &word);

signals:
    void optionSelected(int index);

private:
    ChannelSide m_side;
    std::vector<QRadioButton *> m_options;
};

class ChannelPictures {
public:
    // The six boxes L_Up, L_Middle, L_Down, R_Up, R_Middle, R_Down, made as
    // children of `frame`, all hidden.
    explicit ChannelPictures(QWidget *frame);

    // Draws the pictures of `word` on the left or right side, or on both for
    // a mono choice; `caption` names the shown pictures for screen readers.
    void draw(ChannelSide side, const QString &word, const QString &caption);

    // Box 0..2 of a side: Up, Middle, Down.
    QLabel *box(bool rightSide, int slot) const { return m_boxes[rightSide ? 3 + slot : slot]; }

private:
    void drawSide(bool rightSide, const QString &word, const QString &caption);

    std::array<QLabel *, 6> m_boxes{};
};

// The checks of the two stereo words, in order: Mute on both sides is
// refused with a warning; Left on the left with Right on the right asks
// whether to go on (No, the default, refuses); anything else passes with no
// box. The boxes are owned by `owner`. Returns whether the choices may be
// applied or saved.
bool ChannelChecksPass(QWidget *owner, const QString &leftWord, const QString &rightWord);

} // namespace settings
