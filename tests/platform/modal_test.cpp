// MessageBox: scripted answers for tests, and the real box driven by keys.

#include "platform/Modal.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QtTest/QTest>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>

using namespace platform;

namespace {

// Scripted answers are handed out in the order they were queued, and each box leaves a record of
// what was asked. The two calls differ in owner, button set and answer, so a mix-up between the
// records would show.
TEST(ScriptedMessageBox, AnswersAndRecordsTheRequest)
{
    ModalScript::begin();
    QWidget owner;
    ModalScript::answerMessage(answer::No);
    ModalScript::answerMessage(answer::Cancel);
    EXPECT_EQ(MessageBox(&owner, QStringLiteral("Overwrite ?"), mb::YesNo + mb::Question, QStringLiteral("Sonvarik")),
              answer::No);
    EXPECT_EQ(MessageBox(nullptr, QStringLiteral("<b>x</b>.wav"), mb::OkCancel, QStringLiteral("T")), answer::Cancel);
    ASSERT_EQ(ModalScript::records().size(), 2u);
    const ModalRecord &r = ModalScript::records()[0];
    EXPECT_EQ(r.kind, ModalRecord::Kind::Message);
    EXPECT_EQ(r.prompt, QStringLiteral("Overwrite ?"));
    EXPECT_EQ(r.title, QStringLiteral("Sonvarik"));
    // The style is the plain sum of its parts: 4 for Yes/No plus 32 for the question icon.
    EXPECT_EQ(r.style, 36);
    EXPECT_EQ(r.owner, &owner);
    EXPECT_EQ(r.answer, answer::No);
    EXPECT_EQ(ModalScript::records()[1].owner, nullptr);
    EXPECT_EQ(ModalScript::pending(), 0);
}

TEST(ScriptedMessageBox, UnansweredBoxFailsTheTestAtOnce)
{
    ModalScript::begin();
    int result = 0;
    // The macro catches the failure that the box reports and demands that its text contain the
    // prompt, so a developer can tell which box had no answer. The non-fatal variant is what lets
    // the statement assign to a local variable.
    EXPECT_NONFATAL_FAILURE(
        result = MessageBox(nullptr, QStringLiteral("Nobody expects this"), mb::YesNo, QStringLiteral("T")),
        "Nobody expects this");
    EXPECT_EQ(result, answer::No); // the box's Escape answer, without blocking
    ASSERT_EQ(ModalScript::records().size(), 1u);
}

// ---- the real box under the offscreen platform ----------------------------

// Runs MessageBox for real; `drive` gets the box once it is shown and must
// close it (with keys, as a user would). If the box never shows, or stays
// open, it is closed so that the test cannot block.
int runRealBox(QWidget *owner, const QString &prompt, int style, const std::function<void(QMessageBox &)> &drive)
{
    // Counts the ticks before the box shows; 2000 of them at 5 ms are about 10 seconds.
    int tries = 0;
    QTimer poll;
    poll.setInterval(5);
    // MessageBox blocks in its own event loop until it is closed, so the box can only be reached
    // from a timer that runs in that loop. This is also why the timer is started before the call.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box && box->isVisible()) {
            // No more ticks once the box is found: key events sent by `drive` must not lead to a
            // second drive.
            poll.stop();
            drive(*box);
            if (box->isVisible()) {
                ADD_FAILURE() << "the box stayed open";
                // Without this a box that ignored its key would keep MessageBox from returning,
                // and the whole test run would hang.
                box->reject();
            }
        } else if (++tries > 2000) {
            poll.stop();
            ADD_FAILURE() << "the box never showed";
        }
    });
    poll.start();
    return MessageBox(owner, prompt, style, QStringLiteral("Sonvarik"));
}

// Tests on this fixture open real windows. The scripted mode is switched back on afterwards, which
// also lifts the state that cancelModalWindows() leaves behind; otherwise it would reach into the
// tests that follow.
class RealMessageBox : public testing::Test {
protected:
    void SetUp() override { ModalScript::end(); }
    void TearDown() override { ModalScript::begin(); }
};

TEST_F(RealMessageBox, ShowsThePromptAsPlainTextWithOwnerAndTitle)
{
    QWidget owner;
    // Markup in a file name must appear as typed and not turn the "x" bold.
    const QString prompt = QStringLiteral("<b>x</b>.wav");
    const int result = runRealBox(&owner, prompt, mb::Ok, [&](QMessageBox &box) {
        EXPECT_EQ(box.textFormat(), Qt::PlainText);
        EXPECT_EQ(box.text(), prompt);
        EXPECT_EQ(box.windowTitle(), QStringLiteral("Sonvarik"));
        EXPECT_EQ(box.parentWidget(), &owner);
        bool shown = false;
        // The format set on the box is not enough: the label inside is what draws the text, so it
        // is looked up by its content and checked too. `shown` guards against a loop that matches
        // no label and so checks nothing.
        for (const QLabel *label : box.findChildren<QLabel *>()) {
            if (label->text() == prompt) {
                shown = true;
                EXPECT_EQ(label->textFormat(), Qt::PlainText);
            }
        }
        EXPECT_TRUE(shown);
        QTest::keyClick(&box, Qt::Key_Return);
    });
    EXPECT_EQ(result, answer::Ok);
}

TEST_F(RealMessageBox, LineBreaksOfThePromptShowAsLines)
{
    // Carriage return plus line feed must become a single line feed, or the "\r" would stay in the
    // text shown. The answer is of no interest here.
    runRealBox(nullptr, QStringLiteral("first\r\nsecond"), mb::Ok, [](QMessageBox &box) {
        EXPECT_EQ(box.text(), QStringLiteral("first\nsecond"));
        QTest::keyClick(&box, Qt::Key_Escape);
    });
}

// One style with what the box must look like and the answer one key must give. `name` becomes part
// of the test's name, so it must be unique and made of letters, digits and underscores only.
struct BoxCase {
    const char *name;
    int style;
    QMessageBox::StandardButtons buttons;
    QMessageBox::Icon icon;
    QMessageBox::StandardButton defaultButton;
    Qt::Key key;
    int answer;
};

// Gives failures a readable case name; googletest would otherwise dump the bytes of the struct.
void PrintTo(const BoxCase &c, std::ostream *os)
{
    *os << c.name;
}

// Adds the table to the fixture above, so that each case gets its own SetUp and TearDown.
class RealBoxStyles : public RealMessageBox, public testing::WithParamInterface<BoxCase> {};

TEST_P(RealBoxStyles, ButtonsIconDefaultAndAnswer)
{
    const BoxCase &c = GetParam();
    const int result = runRealBox(nullptr, QStringLiteral("Question"), c.style, [&](QMessageBox &box) {
        EXPECT_EQ(box.standardButtons(), c.buttons);
        EXPECT_EQ(box.icon(), c.icon);
        // Checked before the pointer is used below. A failure leaves the lambda with the box still
        // open, and runRealBox() then closes it.
        ASSERT_NE(box.defaultButton(), nullptr);
        // The default button is a widget, so it is mapped back to its standard button for the
        // comparison.
        EXPECT_EQ(box.standardButton(box.defaultButton()), c.defaultButton);
        QTest::keyClick(&box, c.key);
    });
    EXPECT_EQ(result, c.answer);
}

using SB = QMessageBox;
// The styles are written as numbers so that the table does not depend on the mb constants. Each is
// a button set (0, 1, 3 or 4) plus an icon (16, 32, 48 or 64) plus 256 if the second button is the
// default. 3 + 48 + 256 thus shows Yes, No and Cancel with a warning icon, and Return gives No.
// Escape gives Cancel where there is such a button, No for Yes/No, and Ok where Ok stands alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, RealBoxStyles,
    testing::Values(
        BoxCase{"ok_enter", 0, SB::Ok, SB::NoIcon, SB::Ok, Qt::Key_Return, answer::Ok},
        BoxCase{"ok_escape", 0, SB::Ok, SB::NoIcon, SB::Ok, Qt::Key_Escape, answer::Ok},
        BoxCase{"ok_information", 64, SB::Ok, SB::Information, SB::Ok, Qt::Key_Return, answer::Ok},
        BoxCase{"okcancel_enter", 1, SB::Ok | SB::Cancel, SB::NoIcon, SB::Ok, Qt::Key_Return, answer::Ok},
        BoxCase{"okcancel_escape", 1, SB::Ok | SB::Cancel, SB::NoIcon, SB::Ok, Qt::Key_Escape, answer::Cancel},
        BoxCase{"okcancel_second_default", 1 + 256, SB::Ok | SB::Cancel, SB::NoIcon, SB::Cancel, Qt::Key_Return,
                answer::Cancel},
        BoxCase{"yesnocancel_question", 3 + 32, SB::Yes | SB::No | SB::Cancel, SB::Question, SB::Yes, Qt::Key_Return,
                answer::Yes},
        BoxCase{"yesnocancel_escape", 3 + 32, SB::Yes | SB::No | SB::Cancel, SB::Question, SB::Yes, Qt::Key_Escape,
                answer::Cancel},
        BoxCase{"yesnocancel_exclamation_second_default", 3 + 48 + 256, SB::Yes | SB::No | SB::Cancel, SB::Warning,
                SB::No, Qt::Key_Return, answer::No},
        BoxCase{"yesno_stop_enter", 4 + 16, SB::Yes | SB::No, SB::Critical, SB::Yes, Qt::Key_Return, answer::Yes},
        BoxCase{"yesno_stop_escape", 4 + 16, SB::Yes | SB::No, SB::Critical, SB::Yes, Qt::Key_Escape, answer::No},
        BoxCase{"yesno_information_second_default", 4 + 64 + 256, SB::Yes | SB::No, SB::Information, SB::No,
                Qt::Key_Return, answer::No},
        BoxCase{"yesno_question_escape", 4 + 32, SB::Yes | SB::No, SB::Question, SB::Yes, Qt::Key_Escape, answer::No}),
    [](const testing::TestParamInfo<BoxCase> &i) { return std::string(i.param.name); });

// ---- the program told to end ---------------------------------------------------

// A box open when the program is told to end closes as by its cancel answer,
// and every box after it takes that answer at once, without showing.
struct EndingCase {
    // Used as the test's name suffix, with the same limits as in BoxCase.
    const char *name;
    int style;
    int answer;
};

void PrintTo(const EndingCase &c, std::ostream *os)
{
    *os << c.name;
}

class EndingProgram : public RealMessageBox, public testing::WithParamInterface<EndingCase> {};

TEST_P(EndingProgram, TheOpenBoxTakesItsCancelAnswerAndNoneShowsAfter)
{
    const EndingCase &c = GetParam();
    // The call comes from inside the open box's own event loop, and the box must be closed by the
    // time it returns, or runRealBox() reports it as still open.
    EXPECT_EQ(runRealBox(nullptr, QStringLiteral("Not a valid playlist !"), c.style,
                         [](QMessageBox &) { cancelModalWindows(); }),
              c.answer);
    // The state lasts beyond the box that was closed; the calls below depend on it.
    EXPECT_TRUE(modalWindowsCancelled());

    // A box that showed now would wait for a person: the watchdog fails it.
    QTimer watchdog;
    // The timer needs a running event loop to fire. If every call below returns at once, as it
    // should, no loop runs and the timer is destroyed unused; a window that does show runs a loop,
    // and after 5 seconds the timer closes it so that the test can go on.
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        if (QWidget *open = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "a modal window showed after the end";
            open->close();
        }
    });
    watchdog.start(5000);
    EXPECT_EQ(MessageBox(nullptr, QStringLiteral("Stop processing ?"), c.style, QStringLiteral("Sonvarik")), c.answer);
    // Dialogs of the program's own and the three choosers follow the same rule as message boxes:
    // Rejected or an empty string, just as if the user had cancelled.
    QDialog dialog;
    EXPECT_EQ(execDialog(dialog), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(getOpenFileName(nullptr, QStringLiteral("Open"), QString(), QStringLiteral("All|*.*"), QString()),
              QString());
    EXPECT_EQ(getSaveFileName(nullptr, QStringLiteral("Save"), QString(), QStringLiteral("All|*.*"), QString(), true),
              QString());
    EXPECT_EQ(getExistingFolder(nullptr, QStringLiteral("Folder")), QString());
}

// The expected answers are those Escape gives for the same button sets. A lone Ok has nothing else
// to offer, so even a cancelled box answers Ok there. The icon and the default button have no say
// in it.
INSTANTIATE_TEST_SUITE_P(Cases, EndingProgram,
                         testing::Values(EndingCase{"ok", mb::Ok + mb::Exclamation, answer::Ok},
                                         EndingCase{"okcancel", mb::OkCancel, answer::Cancel},
                                         EndingCase{"yesnocancel", mb::YesNoCancel + mb::Question, answer::Cancel},
                                         EndingCase{"yesno", mb::YesNo + mb::Exclamation + mb::DefaultButton2,
                                                    answer::No}),
                         [](const testing::TestParamInfo<EndingCase> &i) { return std::string(i.param.name); });

// A dialog's own cancel runs (it may restore what it changed); one that
// refuses to be cancelled (no Cancel button, Escape ignored) ends all the
// same.
class OwnCancel : public QDialog {
public:
    explicit OwnCancel(bool refuses)
        : m_refuses(refuses)
    {}
    // Counts the calls to reject(), including those the dialog ignores.
    int cancels = 0;

protected:
    void reject() override
    {
        ++cancels;
        // When refusing, the base class is not called, so the dialog neither hides nor leaves its
        // loop; it has to be ended some other way.
        if (!m_refuses)
            QDialog::reject();
    }

private:
    bool m_refuses;
};

TEST_F(RealMessageBox, AnOpenDialogIsLeftByItsOwnCancelOrEndedAllTheSame)
{
    for (const bool refuses : {false, true}) {
        OwnCancel dialog(refuses);
        QTimer poll;
        poll.setInterval(5);
        // execDialog() blocks, so the cancel has to come from a timer inside the dialog's loop. It
        // waits until this dialog is the active modal window, and stops itself so that the cancel
        // is sent only once.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (QApplication::activeModalWidget() == &dialog) {
                poll.stop();
                cancelModalWindows();
            }
        });
        poll.start();
        // Both calls are needed. If the first round's end still held, the second dialog would be
        // turned away without showing, and there would be nothing for the timer to cancel; end()
        // then goes back to real windows.
        ModalScript::begin(); // lifts the end of the last round
        ModalScript::end();
        EXPECT_EQ(execDialog(dialog), QDialog::Rejected);
        // Exactly one call in both rounds: the dialog's own cancel gets its chance first, and a
        // refusal is not answered by asking again.
        EXPECT_EQ(dialog.cancels, 1);
        EXPECT_FALSE(dialog.isVisible());
    }
}

} // namespace
