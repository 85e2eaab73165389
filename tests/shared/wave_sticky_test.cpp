// Folder scans through the header check: which boxes ask, which answers
// stick, which files end up listed.

#include "WaveKit.h"

#include "shared/HeaderCheck.h"

#include <QStringList>

using namespace wavekit;
using testsupport::WaveSpec;

namespace {

// One scripted answer for the next box: a NotCompatible button name, "close"
// (title bar), "Ok" or "tick+Ok" for WrongHeader.
using Answers = std::vector<std::string>;

// One scan over the five files of the fixture. The answers are used up in the order of the boxes,
// so both lists have the same length in each row, and an answer belongs to the box at the same
// position.
struct ScanCase {
    const char *name;
    std::function<void(shared::Declare &)> setting;
    bool silent;
    Answers answers;
    QStringList boxes; // "NC mono", "WH damaged" ... in order
    QStringList listed;
    const char *answerAfter = nullptr; // NotCompatibleAnswer at the end, when checked
};

void PrintTo(const ScanCase &c, std::ostream *os)
{
    *os << c.name;
}

// Holds three incompatible files, one damaged and one good. Their order is part of the
// expectations: 24-bit comes after the damaged file, which shows whether an "all" answer still
// holds once a WrongHeader box has come between.
class Scan : public WaveTest {
protected:
    void SetUp() override
    {
        WaveTest::SetUp();
        WaveSpec mono;
        mono.channels = 1;
        WaveSpec rate48;
        rate48.sampleRate = 48000;
        rate48.dataBytes = 48000;
        WaveSpec bits24;
        bits24.bits = 24;
        bits24.dataBytes = 66150;
        WaveSpec damaged;
        // A format tag other than 1 (PCM) is what makes this file count as damaged, so it gives a
        // WrongHeader box and is not listed whatever the answers are.
        damaged.formatTag = 3;
        files = {{QStringLiteral("mono"), write(QStringLiteral("mono.wav"), mono.bytes())},
                 {QStringLiteral("48k"), write(QStringLiteral("48k.wav"), rate48.bytes())},
                 {QStringLiteral("damaged"), write(QStringLiteral("damaged.wav"), damaged.bytes())},
                 {QStringLiteral("24-bit"), write(QStringLiteral("24-bit.wav"), bits24.bytes())},
                 {QStringLiteral("good"), write(QStringLiteral("good.wav"), WaveSpec{}.bytes())}};
    }

    // Queues the answers; each box notes itself in `boxes` as it opens.
    void script(const Answers &answers)
    {
        for (const std::string &a : answers) {
            // The answer is captured by copy because the handler runs later, during the scan, when
            // the list passed to script() may be gone: several tests pass a temporary.
            ModalScript::answerDialog([this, a](QDialog &box) {
                const bool nc = box.objectName() == QLatin1String("NotCompatible");
                const QString text = box.findChild<QLabel *>(QStringLiteral("Message"))->text();
                boxes << (nc ? QStringLiteral("NC ") : QStringLiteral("WH ")) + nameIn(text);
                // No button is clicked, so the box ends without a choice; its note in boxes has
                // already been made.
                if (a == "close")
                    return;
                // The tick has to be set before Ok is pressed, since Ok ends the box.
                if (a == "tick+Ok")
                    box.findChild<QCheckBox *>(QStringLiteral("Check1"))->setChecked(true);
                // A WrongHeader box gets Ok for any answer but "close", even a NotCompatible
                // button name. A script out of step therefore shows up in the boxes list, not
                // here.
                if (!nc) {
                    pressOk(box);
                    return;
                }
                auto *b = box.findChild<QAbstractButton *>(QString::fromStdString(a));
                // The answer is the button's object name. A failed ASSERT leaves only this
                // handler, not the test, and keeps the click below off a null pointer.
                ASSERT_NE(b, nullptr) << a;
                b->click();
            });
        }
    }

    // The folder scan of the main window: the answer is reset, each file is
    // checked in turn, and a file is listed unless it is damaged, or
    // incompatible and not answered Yes.
    QStringList scan(bool silent, bool resetAnswer = true)
    {
        auto &d = shared::declare();
        if (resetAnswer)
            d.NotCompatibleAnswer = shared::QuestionAnswer::None;
        QStringList listed;
        for (const auto &[name, path] : files) {
            shared::ReadInputFileFormat(path, silent);
            // The answer is read after each file, so it counts for the file just checked. With
            // "No" then "YesToAll", mono is left out, 48k is listed by its own answer, and 24-bit
            // is listed with no further box.
            if (!d.HeaderError && (!d.NotCompatibleFound || shared::isYes(d.NotCompatibleAnswer)))
                listed << name;
        }
        return listed;
    }

    // Finds the file a box is about by the full path that ends its message. The "?" for no match
    // makes the comparison of boxes fail visibly.
    QString nameIn(const QString &message) const
    {
        for (const auto &[name, path] : files)
            if (message.endsWith(path))
                return name;
        return QStringLiteral("?");
    }

    std::vector<std::pair<QString, QString>> files;
    // Filled by the handlers and not emptied by scan(), so a test that scans twice clears it in
    // between.
    QStringList boxes;
};

class ScanTable : public Scan, public ::testing::WithParamInterface<ScanCase> {};

std::vector<ScanCase> scanCases()
{
    auto none = [](shared::Declare &) {};
    return {
        {"no_then_yes_to_all",
         none,
         false,
         {"No", "YesToAll", "Ok"},
         {"NC mono", "NC 48k", "WH damaged"},
         {"48k", "24-bit", "good"},
         "YesToAll"},
        {"no_to_all", none, false, {"NoToAll", "Ok"}, {"NC mono", "WH damaged"}, {"good"}, "NoToAll"},
        {"yes_each_time",
         none,
         false,
         {"Yes", "Yes", "Ok", "Yes"},
         {"NC mono", "NC 48k", "WH damaged", "NC 24-bit"},
         {"mono", "48k", "24-bit", "good"},
         "Yes"},
        {"hide_non_supported",
         [](shared::Declare &d) { d.HideNonSupported = true; },
         false,
         {"Ok"},
         {"WH damaged"},
         {"good"},
         "NoToAll"},
        {"silent", none, true, {}, {}, {"good"}, ""},
        {"refresh_shows_incompatible",
         [](shared::Declare &d) { d.PostProcessRefresh = true; },
         false,
         {"Ok"},
         {"WH damaged"},
         {"mono", "48k", "24-bit", "good"},
         ""},
        {"refresh_hides_incompatible",
         [](shared::Declare &d) {
             // A refresh raises no NotCompatible box with either setting; HideNonSupported then
             // decides whether the incompatible files are listed. The damaged file still brings
             // its warning.
             d.PostProcessRefresh = true;
             d.HideNonSupported = true;
         },
         false,
         {"Ok"},
         {"WH damaged"},
         {"good"},
         ""},
        {"no_each_time",
         none,
         false,
         {"No", "No", "Ok", "No"},
         {"NC mono", "NC 48k", "WH damaged", "NC 24-bit"},
         {"good"},
         "No"},
    };
}

} // namespace

TEST_P(ScanTable, BoxesAndListedFiles)
{
    const ScanCase &c = GetParam();
    // Has to come before the scan. scan() resets NotCompatibleAnswer alone, so the flags set here
    // last through it.
    c.setting(shared::declare());
    script(c.answers);
    const QStringList listed = scan(c.silent);
    EXPECT_EQ(boxes, c.boxes);
    EXPECT_EQ(listed, c.listed);
    if (c.answerAfter) {
        EXPECT_EQ(shared::declare().NotCompatibleAnswer, answerNamed(c.answerAfter));
    }
    // boxes notes only dialogs that ran a scripted handler, so the kit's own count is compared as
    // well.
    EXPECT_EQ(dialogs().size(), size_t(c.boxes.size()));
}

INSTANTIATE_TEST_SUITE_P(Scans, ScanTable, ::testing::ValuesIn(scanCases()),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Scan, HideNonSupportedAnswersNoToAllAtTheFirstIncompatibleFile)
{
    auto &d = shared::declare();
    d.HideNonSupported = true;
    d.NotCompatibleAnswer = shared::QuestionAnswer::None;
    shared::ReadInputFileFormat(files[0].second, false);
    EXPECT_EQ(d.NotCompatibleAnswer, shared::QuestionAnswer::NoToAll);
    EXPECT_TRUE(ModalScript::records().empty());
}

TEST_F(Scan, ClosingTheBoxOtherwiseListsNothingAndTheNextFileAsks)
{
    script({"YesToAll", "Ok"});
    EXPECT_EQ(scan(false), QStringList({"mono", "48k", "24-bit", "good"}));
    EXPECT_EQ(shared::declare().NotCompatibleAnswer, shared::QuestionAnswer::YesToAll);

    // The old choice must not come back when the box is closed by its title bar.
    boxes.clear();
    // Closing the box leaves mono out and settles nothing for the rest, so 48k asks again; its
    // YesToAll then covers 24-bit.
    script({"close", "YesToAll", "Ok"});
    EXPECT_EQ(scan(false), QStringList({"48k", "24-bit", "good"}));
    EXPECT_EQ(boxes, QStringList({"NC mono", "NC 48k", "WH damaged"}));
}

TEST_F(Scan, TickedWarningStaysOffForTheNextScans)
{
    script({"NoToAll", "tick+Ok"});
    scan(false);
    EXPECT_FALSE(shared::declare().ShowHeaderWarning);

    boxes.clear();
    // No answer is queued for the damaged file, as its warning is now off. It stays out of the
    // list all the same: the tick silences the box, not the verdict.
    script({"NoToAll"});
    EXPECT_EQ(scan(false), QStringList({"good"}));
    EXPECT_EQ(boxes, QStringList({"NC mono"}));
}

TEST_F(Scan, OkWithoutTheTickKeepsTheWarning)
{
    script({"NoToAll", "Ok"});
    scan(false);
    EXPECT_TRUE(shared::declare().ShowHeaderWarning);
}

TEST_F(Scan, SilentScanLeavesTheAnswerAlone)
{
    // With the reset skipped and no box to change it, this Yes alone gets the three incompatible
    // files listed. The "silent" row of the table starts from None and lists just the good one.
    shared::declare().NotCompatibleAnswer = shared::QuestionAnswer::Yes;
    EXPECT_EQ(scan(true, false), QStringList({"mono", "48k", "24-bit", "good"}));
    EXPECT_EQ(shared::declare().NotCompatibleAnswer, shared::QuestionAnswer::Yes);
    EXPECT_TRUE(ModalScript::records().empty());
}
