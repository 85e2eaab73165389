// The three boxes of a processing run: texts, sizes, keys, answers, sounds,
// and a fresh box at every use.

#include "ClickByName.h"
#include "mainwindow/RunBoxes.h"

#include "controls/GraphicButton.h"
#include "platform/Modal.h"
#include "platform/core/Sounds.h"
#include "shared/core/Declare.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

// Opens the boxes of a processing run modally and checks their look, their answers and their
// sounds. A test first queues a handler with ModalScript::answerDialog, then calls the box's
// static function; the handler runs while the box is open, and the call returns the answer. Checks
// on controls therefore sit inside the handler, and checks on the result and the sound log come
// after the call. The overwrite text and the font choice reach the boxes through
// shared::declare(), not as arguments.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace mainwindow;
using platform::ModalRecord;
using platform::ModalScript;

namespace {

// Finds a control by object name and type. EXPECT is used since ASSERT works only in functions
// that return void; the name is printed when the control is missing.
template <typename T>
T *child(QDialog &box, const char *name)
{
    auto *w = box.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

void clickOk(QDialog &box)
{
    // The Ok control wraps an inner push button, and the mouse click has to land on that one. The
    // point (20, 10) is in the inner button's own coordinates.
    auto *ok = child<controls::GraphicButton>(box, "Ok");
    QTest::mouseClick(ok->findChild<QPushButton *>(QStringLiteral("Bouton")), Qt::LeftButton, {}, QPoint(20, 10));
}

class RunBoxes : public ::testing::Test {
protected:
    // Both values are shared by the whole program, so they are reset before each test; otherwise
    // the test that turns Tahoma off would change the fonts of later ones.
    void SetUp() override
    {
        shared::declare().TahomaInstalled = true;
        platform::SoundLog::clear();
    }

    QWidget owner;
};

// ---- Overwrite --------------------------------------------------------------

using shared::QuestionAnswer;

// One way to leave the overwrite box: the name of the test, what is done to the open box, and the
// answer that ask must return.
struct OverwriteCase {
    const char *name;
    std::function<void(QDialog &)> act;
    QuestionAnswer answer;
};

// Escape counts as No, while closing by the title bar gives None. The TitleBar handler does
// nothing: the box is still open when it returns, and ask ends without a button pressed.
const OverwriteCase OverwriteCases[] = {
    {"Enter", [](QDialog &b) { QTest::keyClick(&b, Qt::Key_Return); }, QuestionAnswer::Yes},
    {"Escape", [](QDialog &b) { QTest::keyClick(&b, Qt::Key_Escape); }, QuestionAnswer::No},
    {"TitleBar", [](QDialog &) {}, QuestionAnswer::None},
    {"Yes", [](QDialog &b) { child<QPushButton>(b, "Yes")->click(); }, QuestionAnswer::Yes},
    {"YesToAll", [](QDialog &b) { child<QPushButton>(b, "YesToAll")->click(); }, QuestionAnswer::YesToAll},
    {"No", [](QDialog &b) { child<QPushButton>(b, "No")->click(); }, QuestionAnswer::No},
    {"NoToAll", [](QDialog &b) { child<QPushButton>(b, "NoToAll")->click(); }, QuestionAnswer::NoToAll},
};

// Must stand in the same namespace as the struct, where GoogleTest finds it by argument lookup;
// failures then print the case's name instead of raw bytes.
void PrintTo(const OverwriteCase &c, std::ostream *os)
{
    *os << c.name;
}

class OverwriteAnswers : public RunBoxes, public ::testing::WithParamInterface<OverwriteCase> {};

TEST_P(OverwriteAnswers, ReturnTheButton)
{
    // ask takes only the owner; the text shown is read from this shared field, so it is set before
    // the call.
    shared::declare().OverwriteMessage = QStringLiteral("exists");
    // An earlier box's answer never comes back.
    ModalScript::answerDialog([](QDialog &b) { child<QPushButton>(b, "YesToAll")->click(); });
    // The first box is answered YesToAll. If that answer were kept, the TitleBar case, which
    // presses nothing, would return it instead of None.
    ASSERT_EQ(Overwrite::ask(&owner), QuestionAnswer::YesToAll);
    ModalScript::answerDialog(GetParam().act);
    EXPECT_EQ(Overwrite::ask(&owner), GetParam().answer);
}

// The case names become part of the test names, which allow no spaces or punctuation, hence
// "YesToAll" in one word.
INSTANTIATE_TEST_SUITE_P(Keys, OverwriteAnswers, ::testing::ValuesIn(OverwriteCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(RunBoxes, OverwriteLooksAsDesigned)
{
    // The path holds markup and the text holds CRLF line ends, to show that the first is displayed
    // literally and the second converted.
    const QString message =
        QStringLiteral("Output file already exists. Would you like to replace this file ?\r\n\r\n/w/<b>A</b>_YRN.wav");
    shared::declare().OverwriteMessage = message;
    ModalScript::answerDialog([&](QDialog &box) {
        EXPECT_EQ(box.windowTitle(), QStringLiteral(" Confirm overwriting"));
        // Joined into one string so that a failure prints which controls have no name.
        EXPECT_EQ(testsupport::unnamedControls(&box).join(QStringLiteral(", ")).toStdString(), "");
        EXPECT_EQ(box.size(), QSize(550, 177));
        EXPECT_EQ(box.parentWidget(), &owner);
        EXPECT_TRUE(box.isModal());
        const char *names[] = {"Yes", "YesToAll", "No", "NoToAll"};
        const char *texts[] = {"Yes", "Yes to All", "No", "No to All"};
        // Starts below zero so that a first button at x = 0 passes; each later one must then lie
        // strictly further right, which fixes the order Yes, Yes to All, No, No to All.
        int lastX = -1;
        for (int i = 0; i < 4; ++i) {
            auto *b = child<QPushButton>(box, names[i]);
            EXPECT_EQ(b->text(), QLatin1String(texts[i]));
            EXPECT_GT(b->x(), lastX);
            lastX = b->x();
            // Only Yes is the default button, which is why Enter answers Yes.
            EXPECT_EQ(b->isDefault(), i == 0) << names[i];
        }
        auto *label = child<QLabel>(box, "Message");
        // With automatic format detection a path containing <b> could be taken for rich text and
        // lose those characters on screen.
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        // replace works in place, so it is given a copy of the constant message.
        EXPECT_EQ(label->text(), QString(message).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        EXPECT_EQ(label->parentWidget(), child<QGroupBox>(box, "Frame1"));
        EXPECT_FALSE(child<QLabel>(box, "Image1")->pixmap().isNull());
        EXPECT_EQ(child<QLabel>(box, "Image1")->pixmap().size(), QSize(32, 32));
    });
    // The checks above run during this call; the answer is of no interest here.
    Overwrite::ask(&owner);
    EXPECT_EQ(platform::SoundLog::systemSounds(), std::vector<int32_t>{3});
    ASSERT_EQ(ModalScript::records().size(), 1u);
    EXPECT_EQ(ModalScript::records()[0].objectName, QStringLiteral("Overwrite"));
}

// ---- SameOutName -----------------------------------------------------------------

TEST_F(RunBoxes, SameOutNameChoices)
{
    // The two names differ only in case, and each holds an ampersand.
    const QString one = QStringLiteral("/i/x/C & D.wav");
    const QString two = QStringLiteral("/i/y/c & d.wav");
    // choice is the value expected from choose: 1 or 2 for the file picked, 0 when the box is
    // closed without Ok.
    struct Case {
        const char *name;
        std::function<void(QDialog &)> act;
        int choice;
    };
    const Case cases[] = {
        {"OkUntouched", [](QDialog &b) { clickOk(b); }, 1},
        {"File2ThenOk",
         [](QDialog &b) {
             QTest::mouseClick(child<QRadioButton>(b, "File2"), Qt::LeftButton, {}, QPoint(5, 5));
             clickOk(b);
         },
         2},
        {"File2ThenFile1ThenOk",
         [](QDialog &b) {
             // Checking File1 again must clear File2, so the last choice counts and the result is
             // 1.
             child<QRadioButton>(b, "File2")->setChecked(true);
             child<QRadioButton>(b, "File1")->setChecked(true);
             clickOk(b);
         },
         1},
        {"EscapeThenTitleBar", [](QDialog &b) { QTest::keyClick(&b, Qt::Key_Escape); }, 0},
        {"TitleBar", [](QDialog &) {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        platform::SoundLog::clear();
        ModalScript::answerDialog([&](QDialog &box) {
            // File1 is checked at each opening, also right after the case that ended with File2,
            // so no choice is carried over from an earlier box.
            EXPECT_TRUE(child<QRadioButton>(box, "File1")->isChecked());
            EXPECT_EQ(testsupport::unnamedControls(&box).join(QStringLiteral(", ")).toStdString(), "");
            c.act(box);
            // Both cases with choice 0 leave the box open in the handler; it is closed only
            // afterwards, and choose then returns 0.
            if (c.choice == 0) {
                EXPECT_TRUE(box.isVisible()) << "Escape does not close the box";
            }
        });
        EXPECT_EQ(SameOutName::choose(&owner, one, two), c.choice);
        // The log is cleared at the top of the loop, so this means exactly one sound per box.
        EXPECT_EQ(platform::SoundLog::systemSounds(), std::vector<int32_t>{3});
    }
}

TEST_F(RunBoxes, SameOutNameLooksAsDesigned)
{
    ModalScript::answerDialog([&](QDialog &box) {
        EXPECT_EQ(box.windowTitle(), QStringLiteral(" Warning"));
        EXPECT_EQ(box.size(), QSize(538, 243));
        EXPECT_EQ(child<QLabel>(box, "Message")->text(),
                  QStringLiteral("Following files would have the same name after processing, choose the one you "
                                 "want to use. The other file could be processed later after renaming or by "
                                 "changing the file name convention (see advanced settings)."));
        // "&" is shown as it stands, not taken as a mnemonic.
        EXPECT_EQ(child<QRadioButton>(box, "File1")->text(), QStringLiteral("/a/R&&B.wav"));
        // text() returns the stored string, in which the ampersand is doubled: R&B is stored as
        // R&&B and drawn as R&B. A single one would underline the next letter and make it a
        // shortcut.
        EXPECT_EQ(child<QRadioButton>(box, "File2")->text(), QStringLiteral("/b/r&&b.wav"));
        auto *ok = child<controls::GraphicButton>(box, "Ok");
        EXPECT_EQ(ok->Caption(), QStringLiteral("Ok"));
        EXPECT_FALSE(ok->PictureUp().isNull());
        EXPECT_FALSE(child<QLabel>(box, "Image1")->pixmap().isNull());
        clickOk(box);
    });
    SameOutName::choose(&owner, QStringLiteral("/a/R&B.wav"), QStringLiteral("/b/r&b.wav"));
}

// ---- WaveFilter -------------------------------------------------------------------

TEST_F(RunBoxes, WaveFilterShowsOnlyItsOwnLines)
{
    // Deliberately not in alphabetical order, so a list that sorted its lines would fail. The
    // second list has one other line, so lines left from the first box would show up too.
    const QStringList first = {QStringLiteral("/i/L.wav"), QStringLiteral("/i/B.wav"), QStringLiteral("/i/A.wav")};
    const QStringList second = {QStringLiteral("/i/Z.wav")};
    for (const QStringList &lines : {first, second}) {
        platform::SoundLog::clear();
        ModalScript::answerDialog([&](QDialog &box) {
            EXPECT_EQ(box.windowTitle(), QStringLiteral(" Warning"));
            EXPECT_EQ(testsupport::unnamedControls(&box).join(QStringLiteral(", ")).toStdString(), "");
            EXPECT_EQ(box.size(), QSize(442, 273));
            EXPECT_EQ(child<QLabel>(box, "Message")->text(),
                      QStringLiteral("Following files have been removed from the playlist and won't be processed "
                                     "(format not compatible with karaoke effect or process canceled by the user)."));
            auto *list = child<QListWidget>(box, "IgnoreList");
            QStringList shown;
            for (int i = 0; i < list->count(); ++i)
                shown.append(list->item(i)->text());
            EXPECT_EQ(shown, lines) << "in the order given";
            // The first line is selected from the start.
            EXPECT_EQ(list->currentRow(), 0);
            EXPECT_EQ(child<controls::GraphicButton>(box, "Ok")->Caption(), QStringLiteral("Ok"));
            QTest::keyClick(&box, Qt::Key_Escape);
            EXPECT_TRUE(box.isVisible()) << "Escape does not close the box";
            clickOk(box);
            // The click closes the box at once, before the handler returns, so its state can be
            // checked here.
            EXPECT_FALSE(box.isVisible());
            EXPECT_EQ(box.result(), QDialog::Accepted);
        });
        WaveFilter::present(&owner, lines);
        // This box only informs and plays sound 1, while the two boxes that ask for a choice play
        // 3.
        EXPECT_EQ(platform::SoundLog::systemSounds(), std::vector<int32_t>{1});
    }
}

TEST_F(RunBoxes, FallbackFontWithoutTahoma)
{
    shared::declare().TahomaInstalled = false;
    ModalScript::answerDialog([&](QDialog &box) {
        // family() gives the name that was asked for, not the font actually found, so the check
        // holds on systems without this font.
        EXPECT_EQ(child<QPushButton>(box, "Yes")->font().family(), QStringLiteral("MS Sans Serif"));
        EXPECT_EQ(child<QLabel>(box, "Message")->font().family(), QStringLiteral("MS Sans Serif"));
    });
    Overwrite::ask(&owner);
    ModalScript::answerDialog([&](QDialog &box) {
        // The graphic button reports its font through its own FontName property.
        EXPECT_EQ(child<controls::GraphicButton>(box, "Ok")->FontName(), QStringLiteral("MS Sans Serif"));
        EXPECT_EQ(child<QListWidget>(box, "IgnoreList")->font().family(), QStringLiteral("MS Sans Serif"));
    });
    // No lines are needed, as only the fonts are looked at.
    WaveFilter::present(&owner, {});
}

} // namespace
