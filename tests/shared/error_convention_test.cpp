/*
 * Checks how a failed step turns into a box on the screen. runWithRetry runs a callback that
 * returns an error number, asks whether to try again where the step's ErrorRow allows it, and
 * otherwise shows an error report. ModalScript plays the user: a test queues the answers before
 * the call and reads the recorded prompts, titles and styles after it. Other tests check what
 * those boxes are built from: the built-in strings, the table of rows, the set of device errors
 * and the descriptions in English and French.
 */
#include "platform/Modal.h"
#include "platform/core/ErrorCode.h"
#include "shared/core/TextNumbers.h"

#include "TestSupport.h"

#include <QRegularExpression>

#include "shared/core/Declare.h"
#include "shared/core/ErrorConvention.h"
#include "shared/core/Language.h"
#include <set>

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

using platform::ModalScript;

// Text 121 starts with a blank and 181 has one at both ends, so a table whose entries get trimmed
// fails here. 147 holds real double quotes, and 253 has no text, which builtInString answers with
// the marker "[X]".
TEST(StringTable, KeepsBlanksAndQuotes)
{
    EXPECT_EQ(shared::builtInString(121), QStringLiteral(" Retry ?"));
    EXPECT_EQ(shared::builtInString(181), QStringLiteral(" - [Step "));
    EXPECT_EQ(shared::builtInString(147), QStringLiteral("File header corrupted : \"RIFF\" string not found."));
    EXPECT_EQ(shared::builtInString(253), QStringLiteral("[X]"));
}

TEST(ErrorConvention, DeviceErrorRetriedThenDone)
{
    ModalScript::begin();
    // The answer has to be queued before runWithRetry starts, because the question box opens and
    // closes inside that call.
    ModalScript::answerMessage(platform::answer::Yes);
    int runs = 0;
    // The first run makes runs 1 and returns 76, a device error that the GetWaveTime row allows to
    // be retried. The scripted Yes leads to a second run, which makes runs 2 and returns 0, so the
    // outcome is Done after one box.
    const auto r = shared::runWithRetry(shared::rows::GetWaveTime, [&] { return ++runs < 2 ? 76 : 0; });
    EXPECT_EQ(r.outcome, shared::RetryOutcome::Done);
    EXPECT_EQ(runs, 2);
    ASSERT_EQ(ModalScript::records().size(), 1u);
    EXPECT_EQ(ModalScript::records()[0].prompt,
              QStringLiteral("Device not available or network disconnected. Retry ?"));
    // 20 is the style of the retry question. An error report takes its style from the row instead,
    // which is 16 for GetWaveTime.
    EXPECT_EQ(ModalScript::records()[0].style, 20);
}

namespace {

// Every box the test opens is scripted; none may be left over or unanswered.
class ErrorBoxTest : public testing::Test {
protected:
};

} // namespace

// Calls ReportError directly, without the retry loop, to fix the exact prompt: procedure name,
// blank line, number, " - ", description.
TEST_F(ErrorBoxTest, ShowsTheProcedureTheNumberAndTheDescription)
{
    // A number of zero or more has a blank before it, while a negative one has its minus sign in
    // that place, hence "code 53" but "code-5". 1000 and 0 have no description of their own and
    // get the general "unexpected error" text.
    const std::tuple<int, const char *> cases[] = {
        {53, "An error has occured in GetWaveTime.\r\n\r\nError code 53 - The file cannot be found"},
        {-5, "An error has occured in GetWaveTime.\r\n\r\nError code-5 - A value given to the program is not valid"},
        {1000, "An error has occured in GetWaveTime.\r\n\r\nError code 1000 - An unexpected error occurred"},
        {0, "An error has occured in GetWaveTime.\r\n\r\nError code 0 - An unexpected error occurred"},
    };
    for (const auto &[number, prompt] : cases) {
        // Records pile up over the passes, so they are cleared for each case; otherwise the size
        // check would fail on the second one and index 0 would still be the first box.
        ModalScript::clearRecords();
        ModalScript::answerMessage(platform::answer::Ok);
        shared::ReportError(QStringLiteral("GetWaveTime"), number, shared::GetLocalString(244), 16);
        ASSERT_EQ(ModalScript::records().size(), 1u);
        const auto &box = ModalScript::records()[0];
        EXPECT_EQ(box.prompt.toStdString(), std::string(prompt));
        EXPECT_EQ(box.title, QStringLiteral("Sonvarik - Reading track time error"));
        EXPECT_EQ(box.style, 16);
        // Once the box is closed no error number may remain in the shared state, whatever number
        // was reported.
        EXPECT_EQ(shared::declare().LastErrorNumber, 0);
    }
}

// ---- the descriptions, in both languages ------------------------------------

namespace {

// Every number a box can show: those of the table, every errno and file error
// the program maps, numbers of its own checks, a number with no description
// and a negative one.
std::set<int> numbersTheProgramCanShow()
{
    // Starts from the described numbers and adds whatever the two mappings yield. The set drops
    // duplicates, since several errno values may map to the same number.
    std::set<int> numbers(shared::describedErrorNumbers().begin(), shared::describedErrorNumbers().end());
    // The range runs past the errno values that Linux defines, so numbers without a meaning go
    // through the mapping as well.
    for (int e = 0; e < 200; ++e)
        numbers.insert(platform::errorFromErrno(e, QStringLiteral("/no/such/folder/file")));
    // Relies on CopyError being the last value of Qt's FileError enum, which lets the loop cover
    // all of them from NoError on.
    for (int e = 0; e <= int(QFileDevice::CopyError); ++e)
        numbers.insert(platform::errorFromFileError(QFileDevice::FileError(e), QStringLiteral("/no/such/file")));
    numbers.insert({platform::err::InvalidPropertyValue, 1000, -5});
    // 0 means success to runWithRetry and opens no box, but the mappings are also fed errno 0 and
    // NoError and may put it in the set.
    numbers.erase(0);
    return numbers;
}

// The words of a description with its numbers and names (the program's,
// the files') taken out: what must be in the user's language.
QString wordsOf(const QString &description)
{
    // Works on a copy. A text made of nothing but a number and the program's name, such as
    // "Sonvarik 53", comes out empty, so it does not count as a description.
    QString words = description;
    words.remove(QRegularExpression(QStringLiteral("[0-9]+")));
    words.remove(QStringLiteral("Sonvarik"));
    return words.trimmed();
}

// Builds the real prompt for each number and cuts the description out of it, so the texts compared
// are those a box would show.
std::map<int, QString> descriptionsIn(const char *language, const std::set<int> &numbers)
{
    // Has to live until the function returns: each prompt below is built in the language this
    // object puts in force.
    testsupport::LanguageInForce inForce(QStringLiteral(SONVARIK_BINARY_DIR), QString::fromLatin1(language));
    std::map<int, QString> descriptions;
    // section with start 1 keeps everything after the first " - ", so a description that contains
    // " - " itself stays whole.
    for (int n : numbers)
        descriptions[n] = shared::errorPrompt("GetWaveTime", n).section(QStringLiteral(" - "), 1);
    return descriptions;
}

} // namespace

// A French box says what happened in French: every number the program can
// show has its own words in each language, and no runtime's jargon.
TEST(ErrorDescriptions, EveryNumberIsDescribedInTheUsersLanguage)
{
    // Both maps are filled from this one set, so at(n) finds an entry in each of them and cannot
    // throw.
    const std::set<int> numbers = numbersTheProgramCanShow();
    const std::map<int, QString> english = descriptionsIn("US", numbers);
    const std::map<int, QString> french = descriptionsIn("FR", numbers);
    for (int n : numbers) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(wordsOf(english.at(n)).isEmpty());
        EXPECT_NE(english.at(n), QStringLiteral("[X]"));
        EXPECT_NE(french.at(n), QStringLiteral("[X]"));
        // Compares the words without digits and program name. Otherwise two identical sentences
        // could pass as a translation because of a differing number.
        EXPECT_NE(wordsOf(english.at(n)), wordsOf(french.at(n))) << english.at(n).toStdString();
    }
    // The words a user reads for the faults most often met.
    const std::pair<int, const char *> examples[] = {
        {52, "The file name is too long or not valid"},
        {53, "The file cannot be found"},
        {62, "The file ended before its data"},
        {75, "Permission denied"},
        {76, "The folder cannot be found"},
    };
    // The loop above only asks that descriptions exist and differ; these rows fix the wording
    // itself.
    for (const auto &[n, words] : examples)
        EXPECT_EQ(english.at(n), QString::fromUtf8(words)) << n;
    EXPECT_EQ(french.at(75), QStringLiteral("Accès refusé"));
    EXPECT_EQ(french.at(62), QStringLiteral("Le fichier se termine avant ses données"));
}

// The layout of the box stays: "Code d'erreur", the number, " - ", the words.
TEST(ErrorDescriptions, AFrenchBoxKeepsItsLayout)
{
    // Puts French in force for this test only. The number keeps its place between "Code d'erreur"
    // and " - ", which descriptionsIn depends on when it splits a prompt.
    testsupport::LanguageInForce inForce(QStringLiteral(SONVARIK_BINARY_DIR), QStringLiteral("FR"));
    EXPECT_EQ(shared::errorPrompt("GetWaveTime", 75),
              QStringLiteral("Une erreur s'est produite dans GetWaveTime.\r\n\r\nCode d'erreur 75 - Accès refusé"));
}

// Repeats the table by hand, so a changed title, style, retry flag or follow-up action has to be
// changed here too.
TEST(ErrorRows, TheTableHoldsNineteenProcedures)
{
    // titleText is the number of a string and not the title itself. device and lock tell whether
    // the row offers a retry for device errors and for locked files, and after tells the caller
    // how to go on once the error is reported.
    struct Expected {
        const char *name;
        int title, style;
        bool device, lock;
        shared::AfterReport after;
    };
    using A = shared::AfterReport;
    // In these rows a lock retry comes only together with a device retry. Leave belongs to the two
    // YRN procedures and Abort to Execute, Maximize and Resample; the rest go on with Next.
    const Expected table[] = {
        {"Main_Load", 246, 16, false, false, A::Next},
        {"LoadLocalStrings", 246, 16, false, false, A::Next},
        {"GetInitCtlPosition", 246, 16, false, false, A::Next},
        {"GetSampleRate", 245, 16, true, true, A::Next},
        {"GetBitResolution", 245, 16, true, true, A::Next},
        {"GetListWaveInfo", 243, 16, true, true, A::Next},
        {"SaveYRNFile", 300, 16, false, false, A::Leave},
        {"LoadYRNFile", 299, 16, false, false, A::Leave},
        {"EffacerMenuMRU", 303, 64, false, false, A::Next},
        {"IsKaraokeCompatible", 245, 16, true, true, A::Next},
        {"EnableFunctions", 246, 16, false, false, A::Next},
        {"GetWaveTime", 244, 16, true, false, A::Next},
        {"ReadInputFileFormat", 242, 16, true, true, A::Next},
        {"AboutBox_Load", 246, 16, true, false, A::Next},
        {"Execute", 247, 16, true, false, A::Abort},
        {"Maximize", 248, 16, true, false, A::Abort},
        {"Resample", 267, 16, true, false, A::Abort},
        {"Preview_OutWave_Load", 246, 16, true, false, A::Next},
        {"MakeTestFile", 251, 16, true, false, A::Next},
    };
    for (const Expected &e : table) {
        const shared::ErrorRow *row = shared::findErrorRow(e.name);
        ASSERT_NE(row, nullptr) << e.name;
        EXPECT_EQ(row->titleText, e.title) << e.name;
        EXPECT_EQ(row->style, e.style) << e.name;
        EXPECT_EQ(row->deviceRetry, e.device) << e.name;
        EXPECT_EQ(row->lockRetry, e.lock) << e.name;
        EXPECT_EQ(row->after, e.after) << e.name;
    }
    // An unknown name gives a null pointer, so a caller has to test the result before using the
    // row.
    EXPECT_EQ(shared::findErrorRow("NoSuchProcedure"), nullptr);
}

// Tries negative numbers and everything up to 999. 70, the locked-file error, must not count as a
// device error: it has its own question and its own flag in the row.
TEST(ErrorRows, DeviceErrorsAreExactlyTheFive)
{
    for (int n = -10; n < 1000; ++n)
        EXPECT_EQ(shared::isDeviceError(n), n == 57 || n == 68 || n == 71 || n == 75 || n == 76) << n;
}

// ---- the retry loop, one row of the table per case -----------------------------

namespace {

// The expected wording is written out here and not fetched from the string table, so a changed
// text shows up as a failure.
const QString kDeviceQuestion = QStringLiteral("Device not available or network disconnected. Retry ?");
const QString kLockQuestion = QStringLiteral("A file is locked by another task. Retry ?");

// What one recorded box must look like. Error reports leave prompt empty, and the test then checks
// only how their prompt begins.
struct Box {
    QString prompt; // empty: the error box (its title is checked instead)
    QString title;
    int style;
};

// One scenario for the loop: the row under test, what the step returns on each run, what the user
// answers, and the boxes, runs and outcome that must follow.
struct RetryCase {
    const char *name;
    const shared::ErrorRow *row;
    std::vector<int> failures; // what each run of the step returns; 0 = success
    // One answer for each box, in the order the boxes open, so this list is as long as boxes.
    std::vector<int> answers;
    std::vector<Box> boxes;
    int runs;
    shared::RetryOutcome outcome;
    shared::AfterReport after; // checked when the outcome is Reported
};

// Googletest finds this by the namespace of its argument, so it has to stay beside RetryCase.
// Without it a failing case is printed as raw bytes.
void PrintTo(const RetryCase &c, std::ostream *os)
{
    *os << c.name;
}

// Copies kDeviceQuestion while the program starts up. Objects in one source file are built in the
// order of their definitions, so the strings have to stay above the boxes.
const Box deviceBox{kDeviceQuestion, QStringLiteral("Access failure"), 20};
const Box lockBox{kLockQuestion, QStringLiteral("Access failure"), 20};

class RetryLoopTest : public ErrorBoxTest, public testing::WithParamInterface<RetryCase> {};

} // namespace

// Queues the answers, runs a step that plays back the failures, then compares the result and each
// recorded box with the case.
TEST_P(RetryLoopTest, AsksReportsAndRunsAsTheRowSays)
{
    const RetryCase &c = GetParam();
    for (int a : c.answers)
        ModalScript::answerMessage(a);
    size_t runs = 0;
    const auto result = shared::runWithRetry(*c.row, [&] {
        // Past the end of the list the step succeeds. A loop that runs too often therefore still
        // ends, and the count of runs gives it away.
        const int e = runs < c.failures.size() ? c.failures[runs] : 0;
        ++runs;
        return e;
    });
    EXPECT_EQ(int(runs), c.runs);
    EXPECT_EQ(result.outcome, c.outcome);
    if (c.outcome == shared::RetryOutcome::Done) {
        EXPECT_EQ(result.error, 0);
    } else {
        // The result carries the error of the last run. With failures 57 and 61 and two runs this
        // is failures[1], so 61 and not the 57 that was retried.
        EXPECT_EQ(result.error, c.failures[runs - 1]);
    }
    if (c.outcome == shared::RetryOutcome::Reported) {
        EXPECT_EQ(c.row->after, c.after);
    }
    const auto &records = ModalScript::records();
    // Stops the test if the counts differ, since the loop below indexes both lists with the same
    // i.
    ASSERT_EQ(records.size(), c.boxes.size());
    for (size_t i = 0; i < records.size(); ++i) {
        if (!c.boxes[i].prompt.isEmpty()) {
            EXPECT_EQ(records[i].prompt, c.boxes[i].prompt) << i;
        } else {
            EXPECT_TRUE(records[i].prompt.startsWith(QStringLiteral("An error has occured in ")))
                << records[i].prompt.toStdString();
        }
        EXPECT_EQ(records[i].title, c.boxes[i].title) << i;
        EXPECT_EQ(records[i].style, c.boxes[i].style) << i;
    }
    // Holds for each outcome: neither a retry, nor giving up, nor a report may leave a number in
    // the shared state.
    EXPECT_EQ(shared::declare().LastErrorNumber, 0);
}

// Among the answers, 6 leads to another run, 7 gives up and 1 closes a report. In
// RetryThenOtherError, 57 is a device error that Resample's row may retry, so the question appears
// and 6 runs the step again. That run returns 61, which is not retried but reported: two boxes,
// two runs, outcome Reported. The same error can end differently by row: 70 is reported for
// GetWaveTime but asked about for ReadInputFileFormat.
INSTANTIATE_TEST_SUITE_P(
    Table, RetryLoopTest,
    testing::Values(RetryCase{"DeviceRetriedTwice",
                              &shared::rows::GetWaveTime,
                              {76, 76, 0},
                              {6, 6},
                              {deviceBox, deviceBox},
                              3,
                              shared::RetryOutcome::Done,
                              shared::AfterReport::Next},
                    RetryCase{"DeviceGivenUp",
                              &shared::rows::GetWaveTime,
                              {75},
                              {7},
                              {deviceBox},
                              1,
                              shared::RetryOutcome::GaveUp,
                              shared::AfterReport::Next},
                    RetryCase{"LockedWithoutLockRetry",
                              &shared::rows::GetWaveTime,
                              {70},
                              {1},
                              {{QString(), QStringLiteral("Sonvarik - Reading track time error"), 16}},
                              1,
                              shared::RetryOutcome::Reported,
                              shared::AfterReport::Next},
                    RetryCase{"LockedRetried",
                              &shared::rows::ReadInputFileFormat,
                              {70, 0},
                              {6},
                              {lockBox},
                              2,
                              shared::RetryOutcome::Done,
                              shared::AfterReport::Next},
                    RetryCase{"LockedGivenUp",
                              &shared::rows::GetSampleRate,
                              {70},
                              {7},
                              {lockBox},
                              1,
                              shared::RetryOutcome::GaveUp,
                              shared::AfterReport::Next},
                    RetryCase{"DeviceWithoutDeviceRetry",
                              &shared::rows::Main_Load,
                              {76},
                              {1},
                              {{QString(), QStringLiteral("Sonvarik - Error during module loading"), 16}},
                              1,
                              shared::RetryOutcome::Reported,
                              shared::AfterReport::Next},
                    RetryCase{"DiskFullAborts",
                              &shared::rows::Execute,
                              {61},
                              {1},
                              {{QString(), QStringLiteral("Sonvarik - Error during digital waveform generation"), 16}},
                              1,
                              shared::RetryOutcome::Reported,
                              shared::AfterReport::Abort},
                    RetryCase{"MissingPlaylistLeaves",
                              &shared::rows::LoadYRNFile,
                              {53},
                              {1},
                              {{QString(), QStringLiteral("Sonvarik - Error while loading playlist"), 16}},
                              1,
                              shared::RetryOutcome::Reported,
                              shared::AfterReport::Leave},
                    RetryCase{"RecentMenuInformationBox",
                              &shared::rows::EffacerMenuMRU,
                              {5},
                              {1},
                              {{QString(), QStringLiteral("Sonvarik - Error while updating MRU menu"), 64}},
                              1,
                              shared::RetryOutcome::Reported,
                              shared::AfterReport::Next},
                    RetryCase{"RetryThenOtherError",
                              &shared::rows::Resample,
                              {57, 61},
                              {6, 1},
                              {deviceBox,
                               {QString(), QStringLiteral("Sonvarik - Error during digital waveform resampling"), 16}},
                              2,
                              shared::RetryOutcome::Reported,
                              shared::AfterReport::Abort},
                    RetryCase{"SucceedsAtOnce",
                              &shared::rows::MakeTestFile,
                              {0},
                              {},
                              {},
                              1,
                              shared::RetryOutcome::Done,
                              shared::AfterReport::Next}),
    [](const testing::TestParamInfo<RetryCase> &info) { return std::string(info.param.name); });
