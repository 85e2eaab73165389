/*
 * Drives a GraphicButton with synthetic mouse, keyboard, focus and accessibility events and checks
 * when Click is signalled and where its picture lies. Most press and picture tests build a Rig,
 * which shows a real active window, finds the control's inner push button and picture label by
 * object name, and records the face at the moment of each Click. The parameterised suites run one
 * body over a table of event sequences or setters. The remaining tests cover the setters and the
 * storing and loading of properties through a PropertyBag, for which no window needs to be shown.
 */
#include "controls/GraphicButton.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using controls::GraphicButton;
using controls::PropertyBag;

namespace {

const QColor kRed(255, 0, 0);
const QColor kGreen(0, 255, 0);
const QColor kBlue(0, 0, 255);
// Where the 16 x 16 picture lies at rest in a 97 x 25 button. Left: 120 twips at 15 per pixel are
// 8. Top: (375 - 240) / 2 = 67.5, rounded half to even to 68, which is 4.53 pixels and so 5.
const QPoint kRest(8, 5);

// One flat colour per picture lets a single pixel tell which picture is shown. The side of 16
// pixels, 240 twips, enters the expected positions, so changing it moves them all.
QPixmap filled(const QColor &c)
{
    QPixmap p(16, 16);
    p.fill(c);
    return p;
}

// A 1455 x 375 twips (97 x 25 px) button with red up, green down and blue
// disabled pictures and ImageLeft 120, in an active window next to a line
// edit that can take the focus.
struct Rig {
    // Owns the button and the line edit as child widgets, so the raw pointers below are never
    // deleted by the Rig itself.
    QWidget window;
    GraphicButton *button;
    QLineEdit *other;
    // The inner button that holds the focus; the simulated input is sent to it and not to the
    // outer control.
    QPushButton *bouton;
    QLabel *face;
    int clicks = 0;
    // Position and corner colour of the face, taken inside the Click handler: this shows the order
    // of repaint and signal, which a check after the event could not.
    std::vector<std::pair<QPoint, QColor>> faceAtClick;

    Rig()
    {
        window.resize(200, 100);
        button = new GraphicButton(&window);
        button->setObjectName(QStringLiteral("Play"));
        button->setGeometry(20, 20, 97, 25);
        button->PictureUp(filled(kRed));
        button->PictureDown(filled(kGreen));
        button->PictureDisabled(filled(kBlue));
        button->ImageLeft(120);
        other = new QLineEdit(&window);
        other->setGeometry(20, 60, 100, 25);
        bouton = button->findChild<QPushButton *>(QStringLiteral("Bouton"));
        face = button->findChild<QLabel *>(QStringLiteral("PicBouton"));
        // The button is also the context object, so the connection ends with it when a test
        // deletes the button.
        QObject::connect(button, &GraphicButton::Click, button, [this] {
            ++clicks;
            faceAtClick.emplace_back(face->pos(), pixel(face->pos()));
        });
        window.show();
        QApplication::setActiveWindow(&window);
        // EXPECT and not ASSERT, because the fatal macros return from the function and cannot be
        // used in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        // The tests on losing the focus mean something only if the inner button had it to begin
        // with.
        bouton->setFocus();
        EXPECT_TRUE(bouton->hasFocus());
    }

    // Renders the control into an image, so the result does not depend on what covers the window.
    // Widget and image coordinates agree only at a device pixel ratio of 1.
    QColor pixel(QPoint p) const { return button->grab().toImage().pixelColor(p); }

    // The face lies at `at` and shows `colour` there (its top left corner).
    void expectFace(QPoint at, const QColor &colour) const
    {
        // The label's position is compared as it stands with pixels of the whole control, so the
        // label's parent must start at the control's top left corner.
        EXPECT_EQ(face->pos(), at);
        EXPECT_EQ(face->size(), QSize(16, 16));
        EXPECT_EQ(pixel(at), colour);
        // The pixel diagonally outside the corner must differ; otherwise a picture drawn too far
        // up and left would pass too.
        EXPECT_NE(pixel(at - QPoint(1, 1)), colour);
    }

    // The event goes straight to the inner button, in its own coordinates, so a release can be
    // given a point outside it.
    void press(QPoint p = {10, 10}, Qt::MouseButton b = Qt::LeftButton) { QTest::mousePress(bouton, b, {}, p); }
    void release(QPoint p = {10, 10}, Qt::MouseButton b = Qt::LeftButton) { QTest::mouseRelease(bouton, b, {}, p); }
    // Another widget can be named, because after a change of focus the real key release would
    // arrive there.
    void spaceDown(QWidget *w = nullptr) { QTest::keyPress(w ? w : bouton, Qt::Key_Space); }
    void spaceUp(QWidget *w = nullptr) { QTest::keyRelease(w ? w : bouton, Qt::Key_Space); }
    // One repeat of a held space key: a release followed by a press, both flagged as auto-repeat.
    // They are built by hand because QTest's key functions offer no such flag.
    void autoRepeatSpace()
    {
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
        QApplication::sendEvent(bouton, &up);
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
        QApplication::sendEvent(bouton, &down);
    }
};

} // namespace

// Checks the starting point that the other face tests measure their moves from.
TEST(GraphicButtonFace, RestsCentredAtItsImageLeft)
{
    Rig rig;
    rig.expectFace(kRest, kRed);
}

TEST(GraphicButtonPress, LeftClickShowsDownFaceWhileHeld)
{
    Rig rig;
    rig.press();
    // The held face is the down picture, moved one pixel right and down: (8, 5) becomes (9, 6).
    rig.expectFace({9, 6}, kGreen);
    EXPECT_EQ(rig.clicks, 0);
    rig.release();
    EXPECT_EQ(rig.clicks, 1);
    ASSERT_EQ(rig.faceAtClick.size(), 1u);
    // Recorded during the signal: the face must have gone back before Click is sent, since a
    // handler may open a window or run for long.
    EXPECT_EQ(rig.faceAtClick[0].first, kRest);
    EXPECT_EQ(rig.faceAtClick[0].second, kRed);
    rig.expectFace(kRest, kRed);
}

// One row of the table: the events to play on a fresh Rig and the Click count expected once they
// are done.
struct Sequence {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char *name;
    std::function<void(Rig &)> run;
    int clicks;
};

// Found by GoogleTest through the argument's type; without it a failure would print the bytes of
// the struct.
void PrintTo(const Sequence &s, std::ostream *os)
{
    *os << s.name;
}

class GraphicButtonSequence : public testing::TestWithParam<Sequence> {};

// Plays one row, then requires the expected count and a face at rest in the up picture, so a
// sequence must not end with the button held or disabled.
TEST_P(GraphicButtonSequence, ClicksAndFace)
{
    const Sequence s = GetParam();
    Rig rig;
    s.run(rig);
    EXPECT_EQ(rig.clicks, s.clicks);
    // Click always comes after the face is back at rest.
    for (const auto &[pos, colour] : rig.faceAtClick) {
        EXPECT_EQ(pos, kRest);
        EXPECT_EQ(colour, kRed);
    }
    rig.expectFace(kRest, kRed);
}

INSTANTIATE_TEST_SUITE_P(Table, GraphicButtonSequence,
                         testing::Values(Sequence{"release_on_right_bottom_edge",
                                                  [](Rig &r) {
                                                      r.press();
                                                      // The last pixel of a 97 x 25 button is (96, 24),
                                                      // yet a release at 97 or 25 still counts as inside.
                                                      // The next cases show that 98, -1 and 26 do not.
                                                      r.release({97, 25});
                                                  },
                                                  1},
                                         Sequence{"release_right_of_button",
                                                  [](Rig &r) {
                                                      r.press();
                                                      r.release({98, 10});
                                                  },
                                                  0},
                                         Sequence{"release_left_of_button",
                                                  [](Rig &r) {
                                                      r.press();
                                                      r.release({-1, 10});
                                                  },
                                                  0},
                                         Sequence{"release_below_button",
                                                  [](Rig &r) {
                                                      r.press();
                                                      r.release({10, 26});
                                                  },
                                                  0},
                                         Sequence{"mouse_ignored_during_space",
                                                  [](Rig &r) {
                                                      // Whichever input starts the press owns it: the
                                                      // mouse press and release in between neither click
                                                      // nor cancel, and the release of the space key gives
                                                      // the one Click.
                                                      r.spaceDown();
                                                      r.press();
                                                      r.release();
                                                      EXPECT_EQ(r.clicks, 0);
                                                      r.spaceUp();
                                                  },
                                                  1},
                                         Sequence{"space_ignored_during_mouse",
                                                  [](Rig &r) {
                                                      // The mirror case: the space key is ignored until
                                                      // the mouse button that began the press is released.
                                                      r.press();
                                                      r.spaceDown();
                                                      r.spaceUp();
                                                      EXPECT_EQ(r.clicks, 0);
                                                      r.release();
                                                  },
                                                  1},
                                         // Through the window Qt delivers press, release, double click, release.
                                         Sequence{"double_click",
                                                  [](Rig &r) {
                                                      // Sent to the native window and not to the widget,
                                                      // so the point has to be mapped from the inner
                                                      // button to the window.
                                                      QTest::mouseDClick(r.window.windowHandle(), Qt::LeftButton, {},
                                                                         r.bouton->mapTo(&r.window, QPoint(10, 10)));
                                                  },
                                                  2},
                                         Sequence{"auto_repeated_space",
                                                  [](Rig &r) {
                                                      r.spaceDown();
                                                      // Five repeats bring five releases, none of which
                                                      // may click; only the final release without the flag
                                                      // does.
                                                      for (int i = 0; i < 5; ++i)
                                                          r.autoRepeatSpace();
                                                      EXPECT_EQ(r.clicks, 0);
                                                      r.spaceUp();
                                                  },
                                                  1},
                                         Sequence{"right_button_and_enter",
                                                  [](Rig &r) {
                                                      // Only the left mouse button and the space key press
                                                      // this control; Return and Enter must not, although
                                                      // Qt push buttons can react to them in dialogs.
                                                      r.press({10, 10}, Qt::RightButton);
                                                      r.release({10, 10}, Qt::RightButton);
                                                      QTest::keyClick(r.bouton, Qt::Key_Return);
                                                      QTest::keyClick(r.bouton, Qt::Key_Enter);
                                                      QTest::keyClick(r.bouton, Qt::Key_A);
                                                  },
                                                  0},
                                         Sequence{"focus_moves_during_space",
                                                  [](Rig &r) {
                                                      r.spaceDown();
                                                      r.other->setFocus();
                                                      EXPECT_FALSE(r.bouton->hasFocus());
                                                      // The release reaches the line edit, so the button
                                                      // never sees the end of its own press and must drop
                                                      // it on losing the focus.
                                                      r.spaceUp(r.other);
                                                      EXPECT_EQ(r.clicks, 0);
                                                      // Shows that no held state is left behind: if the
                                                      // space press were still pending, this mouse click
                                                      // would be ignored.
                                                      QTest::mouseClick(r.bouton, Qt::LeftButton, {}, {10, 10});
                                                  },
                                                  1},
                                         Sequence{"focus_taken_during_press",
                                                  [](Rig &r) {
                                                      r.press();
                                                      // A second top-level window takes the activation
                                                      // away in the middle of the press. It lives until
                                                      // the end of the lambda, so the press and release
                                                      // below happen while it is still open.
                                                      QWidget elsewhere;
                                                      auto *edit = new QLineEdit(&elsewhere);
                                                      elsewhere.show();
                                                      QApplication::setActiveWindow(&elsewhere);
                                                      EXPECT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
                                                      edit->setFocus();
                                                      EXPECT_FALSE(r.bouton->hasFocus());
                                                      // Losing the focus alone brings the face back,
                                                      // before any mouse release.
                                                      r.expectFace(kRest, kRed);
                                                      // The first press never got its release; a new one
                                                      // must start afresh and count once.
                                                      r.press();
                                                      r.release();
                                                  },
                                                  1},
                                         Sequence{"disabled_during_press",
                                                  [](Rig &r) {
                                                      r.press();
                                                      r.button->Enabled(false);
                                                      // Disabling shows the blue picture at the rest
                                                      // position, without the one-pixel shift of the held
                                                      // face.
                                                      r.expectFace(kRest, kBlue);
                                                      r.button->Enabled(true);
                                                      // Enabling the control again does not revive the
                                                      // press, so this release belongs to nothing.
                                                      r.release();
                                                      EXPECT_EQ(r.clicks, 0);
                                                      QTest::mouseClick(r.bouton, Qt::LeftButton, {}, {10, 10});
                                                  },
                                                  1},
                                         Sequence{"host_disabled_during_space",
                                                  [](Rig &r) {
                                                      r.spaceDown();
                                                      // Here the parent is disabled, and the state reaches
                                                      // the button through Qt's inheritance, not through
                                                      // its own setter. It is enabled again before the key
                                                      // is released, so a check made only at the release
                                                      // would miss the change.
                                                      r.window.setEnabled(false);
                                                      r.window.setEnabled(true);
                                                      r.spaceUp();
                                                      EXPECT_EQ(r.clicks, 0);
                                                      QTest::mouseClick(r.bouton, Qt::LeftButton, {}, {10, 10});
                                                  },
                                                  1},
                                         Sequence{"hidden_during_press",
                                                  [](Rig &r) {
                                                      r.press();
                                                      // Hiding cancels a press as well, even when the
                                                      // button is shown again before the release.
                                                      r.button->hide();
                                                      r.button->show();
                                                      r.release();
                                                      EXPECT_EQ(r.clicks, 0);
                                                      // Uses the space key on purpose: it would be ignored
                                                      // if the mouse press were still pending.
                                                      r.spaceDown();
                                                      r.spaceUp();
                                                  },
                                                  1}),
                         [](const testing::TestParamInfo<Sequence> &i) { return std::string(i.param.name); });

// A push button in a QDialog can be made to click by Return. Here Return must neither click nor
// close the dialog.
TEST(GraphicButtonPress, EnterInADialogDoesNothing)
{
    QDialog dialog;
    auto *button = new GraphicButton(&dialog);
    button->resize(97, 25);
    int clicks = 0;
    QObject::connect(button, &GraphicButton::Click, button, [&] { ++clicks; });
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    button->setFocus();
    // Goes to the widget that really took the focus, since setFocus on the outer control may pass
    // it to an inner one.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(dialog.isVisible());
}

// A handler may delete the control that is signalling, so the code that sends Click must not touch
// the control afterwards.
TEST(GraphicButtonPress, ClickHandlerMayDestroyTheButton)
{
    Rig rig;
    // Connected after the Rig's own handler. Qt calls slots in the order of connection, so the
    // count and the face are recorded before the delete.
    QObject::connect(rig.button, &GraphicButton::Click, rig.button, [&rig] { delete rig.button; });
    rig.press();
    rig.release();
    EXPECT_EQ(rig.clicks, 1);
    // From here on the Rig's pointers to the button and its inner widgets dangle; only the window
    // and the recorded values may be used.
    EXPECT_TRUE(rig.window.findChildren<GraphicButton *>().isEmpty());
}

// Each block starts from its own Rig, because the moves are relative to the position the face has
// before the call.
TEST(GraphicButtonFace, PictureMoves)
{
    {
        Rig rig;
        rig.button->Enabled(false);
        // Enabled swaps the picture and leaves the face where it was.
        rig.expectFace(kRest, kBlue);
        rig.button->Enabled(true);
        rig.expectFace(kRest, kRed);
    }
    {
        Rig rig;
        rig.button->SetPictureDisabled();
        // Calling SetPictureDisabled directly does move the face, one pixel left and up from (8,
        // 5).
        rig.expectFace({7, 4}, kBlue);
    }
    {
        Rig rig;
        rig.button->SetPictureDown();
        rig.expectFace({9, 6}, kGreen);
        // Undoes the shift of SetPictureDown, from (9, 6) back to (8, 5).
        rig.button->SetPictureUp();
        rig.expectFace(kRest, kRed);
    }
    {
        Rig rig;
        // Created after the Rig, so the signals of its set-up are not counted.
        QSignalSpy spy(rig.button, &GraphicButton::PropertyChanged);
        rig.button->PictureUp(filled(kRed));
        // Right after the assignment the face lies one pixel above its rest position. It is back
        // at rest once ImageLeft has been read below, so these checks cannot change places.
        rig.expectFace({8, 4}, kRed);
        ASSERT_EQ(spy.count(), 2);
        EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("PictureUp"));
        EXPECT_EQ(spy.at(1).at(0).toString(), QStringLiteral("ImageLeft"));
        EXPECT_EQ(rig.button->ImageLeft(), 120);
        rig.expectFace(kRest, kRed);
    }
}

// Both heights give a top ending in one half, which tells rounding to even from rounding up: 83
// twips would be 5.53 pixels and land on 6, and 113 would be 7.53 and land on 8.
TEST(GraphicButtonFace, ShownDisabledAfterPictureDisabledAndResize)
{
    Rig rig;
    rig.button->Enabled(false);
    // A new disabled picture shows at once while the control is disabled, and the face keeps its
    // place.
    rig.button->PictureDisabled(filled(QColor(0, 0, 128)));
    rig.expectFace(kRest, QColor(0, 0, 128));
    rig.button->resize(97, 27); // ImageTop (405 - 240) / 2 = 82.5 -> 82 -> 5.47 px
    rig.expectFace({8, 5}, QColor(0, 0, 128));
    rig.button->resize(97, 31); // (465 - 240) / 2 = 112.5 -> 112 -> 7.47 px
    rig.expectFace({8, 7}, QColor(0, 0, 128));
}

// --- setters and stored form ----------------------------------------------

struct SetterCase {
    // Serves both as the test's name and as the expected argument of PropertyChanged, so it must
    // be spelled as the control signals it.
    const char *name;
    std::function<void(GraphicButton &)> call;
};

void PrintTo(const SetterCase &c, std::ostream *os)
{
    *os << c.name;
}

class GraphicButtonSignals : public testing::TestWithParam<SetterCase> {};

// The setter's own name must come first and exactly once. Signals for other properties may follow,
// as PictureUp also signals ImageLeft.
TEST_P(GraphicButtonSignals, EverySetterSignalsItsNameOnce)
{
    const SetterCase c = GetParam();
    GraphicButton button;
    QSignalSpy spy(&button, &GraphicButton::PropertyChanged);
    c.call(button);
    ASSERT_GE(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), QString::fromLatin1(c.name));
    int own = 0;
    for (const auto &args : spy)
        own += args.at(0).toString() == QLatin1String(c.name) ? 1 : 0;
    EXPECT_EQ(own, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GraphicButtonSignals,
    testing::Values(SetterCase{"Enabled", [](GraphicButton &b) { b.Enabled(false); }},
                    SetterCase{"Font", [](GraphicButton &b) { b.Font(QFont()); }},
                    SetterCase{"Color", [](GraphicButton &b) { b.Color(0x00FF00); }},
                    SetterCase{"FontBold", [](GraphicButton &b) { b.FontBold(true); }},
                    SetterCase{"FontItalic", [](GraphicButton &b) { b.FontItalic(true); }},
                    SetterCase{"FontName", [](GraphicButton &b) { b.FontName("DejaVu Serif"); }},
                    SetterCase{"FontSize", [](GraphicButton &b) { b.FontSize(12.0f); }},
                    SetterCase{"FontStrikethru", [](GraphicButton &b) { b.FontStrikethru(true); }},
                    SetterCase{"ToolTip", [](GraphicButton &b) { b.ToolTip("Play"); }},
                    SetterCase{"PictureUp", [](GraphicButton &b) { b.PictureUp(filled(kRed)); }},
                    SetterCase{"PictureDown", [](GraphicButton &b) { b.PictureDown(filled(kRed)); }},
                    SetterCase{"PictureDisabled", [](GraphicButton &b) { b.PictureDisabled(filled(kRed)); }},
                    SetterCase{"Caption", [](GraphicButton &b) { b.Caption("Ok"); }},
                    SetterCase{"ImageLeft", [](GraphicButton &b) { b.ImageLeft(150); }}),
    [](const testing::TestParamInfo<SetterCase> &i) { return std::string(i.param.name); });

// The five attributes are set before the first is read, so a setter that built a new font instead
// of changing the current one would lose the earlier values.
TEST(GraphicButtonSetters, FontAttributes)
{
    GraphicButton button;
    button.FontName(QStringLiteral("DejaVu Serif"));
    button.FontSize(11.0f);
    button.FontBold(true);
    button.FontItalic(true);
    button.FontStrikethru(true);
    EXPECT_EQ(button.FontName(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(button.FontSize(), 11.0f);
    EXPECT_TRUE(button.FontBold());
    EXPECT_TRUE(button.FontItalic());
    EXPECT_TRUE(button.FontStrikethru());
    // An empty name and a size of 0 leave the font as it is.
    button.FontName(QString());
    button.FontSize(0.0f);
    EXPECT_EQ(button.FontName(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(button.FontSize(), 11.0f);
}

TEST(GraphicButtonSetters, ColorGoesToTheInnerButton)
{
    GraphicButton button;
    auto *bouton = button.findChild<QPushButton *>(QStringLiteral("Bouton"));
    EXPECT_EQ(button.Color(), 0x8000000Eu);
    // The default colour is not a plain RGB value: it follows the palette's highlighted text
    // colour.
    EXPECT_EQ(bouton->palette().color(QPalette::Button), button.palette().color(QPalette::HighlightedText));
    // Red is the lowest byte and blue the highest of the three, so 0x00FF0000 is pure blue.
    button.Color(0x00FF0000u);
    EXPECT_EQ(bouton->palette().color(QPalette::Button), kBlue);
}

TEST(GraphicButtonBag, DefaultsAreNotWritten)
{
    QWidget host;
    GraphicButton button(&host);
    button.setObjectName(QStringLiteral("Ok"));
    // Takes the caption from the object name, which therefore has to be set first.
    button.InitProperties();
    EXPECT_EQ(button.Caption(), QStringLiteral("Ok"));
    PropertyBag bag;
    button.WriteProperties(bag);
    // Caption counts as default here although it is not empty, because it equals the object name.
    for (const char *name : {"Enabled", "Font", "Color", "FontBold", "FontItalic", "FontStrikethru", "ToolTip",
                             "PictureUp", "PictureDown", "PictureDisabled", "Caption", "ImageLeft"})
        EXPECT_FALSE(bag.contains(QString::fromLatin1(name))) << name;
}

// Writes a control with many changed properties, checks names and order of the entries, loads them
// into a second control and writes that one again.
TEST(GraphicButtonBag, RoundTripInOrder)
{
    QWidget host;
    auto *button = new GraphicButton(&host);
    button->setObjectName(QStringLiteral("Play"));
    button->resize(97, 25);
    QFont font(QStringLiteral("DejaVu Serif"));
    // One half has an exact binary form, so the size can be compared with EXPECT_EQ after its
    // conversion to float.
    font.setPointSizeF(10.5);
    button->Font(font);
    button->Color(0x00123456u);
    button->FontItalic(true);
    button->ToolTip(QStringLiteral("Play the file"));
    button->PictureUp(filled(kRed));
    button->PictureDown(filled(kGreen));
    button->PictureDisabled(filled(kBlue));
    // Empty differs from the default, which is the object name, and so must be stored.
    button->Caption(QString());
    button->ImageLeft(150);
    button->Enabled(false);

    PropertyBag bag;
    button->WriteProperties(bag);
    QStringList names;
    for (const auto &e : bag.entries())
        names << e.name;
    // FontBold and FontStrikethru are missing because they kept their defaults. A property that
    // starts or stops being written changes this list.
    EXPECT_EQ(names,
              (QStringList{"Enabled", "Font", "Color", "FontItalic", "FontName", "FontSize", "ToolTip", "PictureUp",
                           "PictureDown", "PictureDisabled", "Caption", "ImageLeft"}));
    // The fallback "?" tells a stored empty caption from a missing one.
    EXPECT_EQ(bag.read<QString>(QStringLiteral("Caption"), QStringLiteral("?")), QString());

    auto *copy = new GraphicButton(&host);
    // With the same name the copy's default caption would be "Play", so the empty caption checked
    // below can only come from the bag.
    copy->setObjectName(QStringLiteral("Play"));
    copy->resize(97, 25);
    copy->ReadProperties(bag);
    EXPECT_FALSE(copy->Enabled());
    EXPECT_EQ(copy->Font().family(), font.family());
    EXPECT_EQ(copy->FontSize(), 10.5f);
    EXPECT_TRUE(copy->FontItalic());
    EXPECT_FALSE(copy->FontBold());
    EXPECT_EQ(copy->Color(), 0x00123456u);
    EXPECT_EQ(copy->ToolTip(), QStringLiteral("Play the file"));
    // Compared as images, since QPixmap has no comparison of its own by content.
    EXPECT_EQ(copy->PictureUp().toImage(), filled(kRed).toImage());
    EXPECT_EQ(copy->PictureDown().toImage(), filled(kGreen).toImage());
    EXPECT_EQ(copy->PictureDisabled().toImage(), filled(kBlue).toImage());
    EXPECT_EQ(copy->Caption(), QString());
    EXPECT_EQ(copy->ImageLeft(), 150);
    PropertyBag again;
    copy->WriteProperties(again);
    // A second write must store as many entries as the first: loading neither drops a value nor
    // turns a default into a stored one.
    EXPECT_EQ(again.entries().size(), bag.entries().size());
}

TEST(GraphicButtonBag, LoadRules)
{
    QWidget host;
    GraphicButton button(&host);
    button.setObjectName(QStringLiteral("Ok"));
    PropertyBag bag;
    QFont plain(QStringLiteral("DejaVu Sans"));
    plain.setBold(false);
    // The entry names differ in case from the property names, and loading must find them all the
    // same.
    bag.writeAlways(QStringLiteral("font"), plain);
    // Contradicts the plain font above on purpose, to show which of the two prevails.
    bag.writeAlways(QStringLiteral("FONTBOLD"), true);
    bag.writeAlways(QStringLiteral("enabled"), false);
    bag.writeAlways(QStringLiteral("tooltip"), QStringLiteral("Close"));
    // Set up just before the load, so it holds only the signals that ReadProperties sends.
    QSignalSpy spy(&button, &GraphicButton::PropertyChanged);
    button.ReadProperties(bag);
    EXPECT_TRUE(button.FontBold()); // the single attribute wins over "Font"
    EXPECT_FALSE(button.Enabled());
    EXPECT_EQ(button.ToolTip(), QStringLiteral("Close"));
    EXPECT_EQ(button.Caption(), QStringLiteral("Ok")); // the instance name
    EXPECT_EQ(button.ImageLeft(), 120);
    // "Enabled", "Color", the attributes and "ToolTip" go to Bouton directly.
    QStringList names;
    for (const auto &args : spy)
        names << args.at(0).toString();
    EXPECT_FALSE(names.contains(QStringLiteral("Enabled")));
    EXPECT_FALSE(names.contains(QStringLiteral("FontBold")));
    EXPECT_FALSE(names.contains(QStringLiteral("ToolTip")));
    EXPECT_TRUE(names.contains(QStringLiteral("Font")));
}

// With no font in the bag the control goes on using the one inherited from its parent. Writing it
// back must not store that font as if it were the control's own.
TEST(GraphicButtonBag, NoStoredFontKeepsTheHostFont)
{
    QWidget host;
    QFont hostFont(QStringLiteral("DejaVu Serif"));
    hostFont.setPointSizeF(14);
    // Set before the button is created, so the button starts with the inherited font.
    host.setFont(hostFont);
    GraphicButton button(&host);
    PropertyBag empty;
    button.ReadProperties(empty);
    EXPECT_EQ(button.Font(), hostFont);
    PropertyBag bag;
    button.WriteProperties(bag);
    EXPECT_FALSE(bag.contains(QStringLiteral("Font")));
}

TEST(GraphicButtonAccessibility, PushButtonNamedByToolTip)
{
    Rig rig;
    rig.button->ToolTip(QStringLiteral("Start"));
    // Asked of the inner button, which is what a screen reader meets. Qt keeps the interface in
    // its cache, so the test does not delete it.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(rig.bouton);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Button);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Start"));
    QAccessibleActionInterface *actions = iface->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // Pressing through accessibility sends Click without any mouse or key event.
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(rig.clicks, 1);
    rig.button->Enabled(false);
    // On a disabled control the same action must do nothing, so the count stays at 1.
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(rig.clicks, 1);

    rig.button->ToolTip(QString());
    rig.button->Caption(QStringLiteral("Ok"));
    // The tool tip comes first as the accessible name; once it is empty, the caption takes its
    // place.
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Ok"));
}
