// The checks of a processing run and its endings, driven against a stand-in
// main window with the real processing window on real files.

#include "RunKit.h"

#include "InLanguage.h"

#include "mainwindow/core/RunChecks.h"
#include "platform/core/FileFaults.h"

#include <QCoreApplication>

#include <map>

using namespace runtest;

namespace {

const QString Overwrite = QStringLiteral("Overwrite");
const QString WaveFilter = QStringLiteral("WaveFilter");
const QString SameOutName = QStringLiteral("SameOutName");

// The expected text is built whole, question, blank line and output path, so a test also proves
// which file the question was about.
QString overwriteText(const QString &output)
{
    return QStringLiteral("Output file already exists. Would you like to replace this file ?") + CrLf + CrLf + output;
}

} // namespace

// One playlist meets every check in a single run. A falls at the overwrite question, B (mono) and
// L (its tag) at the wave filter, and one of the two C files at the same-name question, which
// leaves y/C.wav as the one file converted.
TEST_F(RunTest, ScriptedRun)
{
    // 1000 bytes of one letter cannot be mistaken for a converted file, so an overwritten
    // A_YRN.wav would show both in content and in size.
    const QByteArray junk(1000, 'j');
    const QString oldA = output(QStringLiteral("A_YRN.wav"), junk);
    const QString a = input(QStringLiteral("A.wav"), stereoWave());
    const QString b = input(QStringLiteral("B.wav"), testsupport::makeWave(1, 44100, 16, QByteArray(88200, 'm')));
    const QString l = input(QStringLiteral("L.wav"), taggedWave(6));
    const QString c1 = input(QStringLiteral("x/C.wav"), stereoWave());
    const QString c2 = input(QStringLiteral("y/C.wav"), stereoWave());
    playlist({a, b, l, c1, c2}, /*changed*/ true);

    // The boxes are modal and Start_Click runs through to the end, so all the answers are queued
    // beforehand, the answers to each sort of box in the order the run asks for them.
    ModalScript::answerMessage(No); // the save question
    answerOverwrite(QStringLiteral("No"));
    answerWaveFilter();
    answerSameOutName(2);
    run.Start_Click();

    ASSERT_GE(messages().size(), 1u);
    const auto save = messages().front();
    EXPECT_EQ(save.title, shared::declare().AppPath + QStringLiteral("Untitled"));
    EXPECT_EQ(save.style, 51);
    EXPECT_EQ(messages().size(), 1u);

    ASSERT_EQ(host.boxKinds(), (std::vector<QString>{Overwrite, WaveFilter, SameOutName}));
    EXPECT_EQ(host.boxes[0].text, overwriteText(oldA));
    // The filter box also lists A, which was already refused at the overwrite question. The names
    // go from the last playlist position to the first: L, B, A.
    EXPECT_EQ(host.boxes[1].text, QStringList({l, b, a}).join(QLatin1Char('|')));
    EXPECT_EQ(host.boxes[1].selected, 0);
    EXPECT_EQ(host.boxes[2].text, c1 + QLatin1Char('|') + c2);
    // Answer 2 keeps the second file shown, so c1 is dropped and c2 goes on.
    EXPECT_EQ(host.converted, std::vector<QString>{c2});

    // A 44-byte header plus one second of stereo 16-bit samples: 44100 frames of 4 bytes are
    // 176400 bytes, 176444 in all.
    EXPECT_EQ(QFile(W() + QStringLiteral("C_YRN.wav")).size(), 176444);
    EXPECT_EQ(testsupport::readFile(oldA), junk);
    // The exact listing also proves that the run leaves no temporary file in the work folder.
    EXPECT_EQ(workFiles(), (QStringList{QStringLiteral("A_YRN.wav"), QStringLiteral("C_YRN.wav")}));
    // The converted entry stays at the head and the dropped ones are put back behind it: first
    // those of the filter box, in its order, then the loser of the same-name question.
    EXPECT_EQ(host.entries, (QStringList{c2, l, b, a, c1}));
    EXPECT_EQ(sounds(), (std::vector<int32_t>{3, 1, 3, 1}));
    EXPECT_FALSE(run.running());
}

// A cancelled save question must end the run before any check: no box, no conversion, and the
// playlist untouched.
TEST_F(RunTest, CancelledSaveQuestionStopsEverything)
{
    const QString a = input(QStringLiteral("A.wav"), stereoWave());
    // With this file in place the run would ask about overwriting if it went on, so the empty
    // host.boxes below really proves that it stopped.
    output(QStringLiteral("A_YRN.wav"), "old");
    playlist({a}, true);
    // 2 is the cancelling answer here; the No used in ScriptedRun lets the run go on without
    // saving.
    ModalScript::answerMessage(2);
    run.Start_Click();
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_TRUE(host.converted.empty());
    EXPECT_TRUE(host.switches.empty());
    EXPECT_EQ(host.entries, QStringList{a});

    // The next Start asks again.
    ModalScript::answerMessage(2);
    // Cancelling must leave the playlist marked as changed and the run able to start again. The
    // messages add up over both starts, hence 2 below.
    run.Start_Click();
    EXPECT_EQ(messages().size(), 2u);
}

// A work folder the run cannot write into, or output names the system cannot
// take, are named with their cause before anything is asked or converted,
// in the language in force; the playlist stays as it was.
enum class Unusable { Missing, AFile, NotWritable, NameTooLong };

// One refusal in one language. The language and the cause together make the name of the test, so a
// pair may occur just once in the list of cases.
struct UnusableCase {
    const char *language;
    Unusable what;
    const char *text; // the words before the names
};

// Serves both the test names and the text printed on a failure, so the result has to stay within
// letters and digits, as GoogleTest requires of test names.
std::string causeName(Unusable what)
{
    switch (what) {
    case Unusable::Missing: return "Missing";
    case Unusable::AFile: return "AFile";
    case Unusable::NotWritable: return "NotWritable";
    case Unusable::NameTooLong: return "NameTooLong";
    }
    // Reached just for a value outside the enum, since each named cause returns from the switch.
    return std::string();
}

void PrintTo(const UnusableCase &c, std::ostream *os)
{
    *os << c.language << " " << causeName(c.what);
}

class UnusableOutputs : public testsupport::InLanguage<RunTest, UnusableCase> {};

// Each case spoils one thing, starts the run and expects a single message: the words of the
// language, a blank line, then the name at fault. For NameTooLong that is the full output path;
// for the other causes it is the work folder with its closing slash.
TEST_P(UnusableOutputs, AreNamedWithTheirCauseBeforeAnythingElse)
{
    const QString a = input(QStringLiteral("A.wav"), stereoWave());
    // 252 bytes: its output name "..._YRN.wav" has 256.
    const QString longName = input(QString(248, QLatin1Char('n')) + QStringLiteral(".wav"), stereoWave());
    QStringList list{a};
    // The long name comes second, after an entry that could be converted, so the case proves that
    // one bad output name holds back the whole run.
    if (GetParam().what == Unusable::NameTooLong)
        list << longName;
    playlist(list);
    QString folder = W();
    QString named = folder;
    // Declared outside the switch so that it is still alive when Start_Click meets the fault armed
    // in the NotWritable case; it ends with the test.
    platform::ScopedFileFaults faults;
    switch (GetParam().what) {
    case Unusable::Missing: folder = named = W() + QStringLiteral("gone/"); break;
    // A plain file takes the place of the folder. The slash is added because the work folder
    // setting carries one, and the message repeats the setting as it stands.
    case Unusable::AFile: folder = named = output(QStringLiteral("plain"), "x") + QLatin1Char('/'); break;
    case Unusable::NotWritable:
        // What a read-only folder does to a user who is not root.
        platform::FileFaults::failOnce(W(), platform::FileOperation::Write, 75);
        break;
    // The folder stays usable here; 248 letters plus the 8 of "_YRN.wav" make 256 bytes, one above
    // the limit of 255.
    case Unusable::NameTooLong: named = W() + QString(248, QLatin1Char('n')) + QStringLiteral("_YRN.wav"); break;
    }
    shared::declare().WorkFolder = folder;
    ModalScript::answerMessage(Ok);
    run.Start_Click();

    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].prompt, QString::fromUtf8(GetParam().text) + CrLf + CrLf + named);
    EXPECT_EQ(messages()[0].style, 48);
    EXPECT_EQ(messages()[0].title, shared::GetLocalString(146));
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_TRUE(host.converted.empty());
    EXPECT_EQ(host.entries, list);
    // Finding out that a folder is unusable must leave no trace in it. The plain file of the AFile
    // case was made by the test itself.
    EXPECT_EQ(workFiles(), GetParam().what == Unusable::AFile ? QStringList{QStringLiteral("plain")} : QStringList{});
}

INSTANTIATE_TEST_SUITE_P(
    Causes, UnusableOutputs,
    ::testing::Values(
        UnusableCase{"US", Unusable::Missing, "The work folder no longer exists:"},
        UnusableCase{"FR", Unusable::Missing, "Le dossier de travail n'existe plus :"},
        UnusableCase{"US", Unusable::AFile, "The work folder is a file, not a folder:"},
        UnusableCase{"FR", Unusable::AFile, "Le dossier de travail est un fichier, pas un dossier :"},
        UnusableCase{"US", Unusable::NotWritable, "Selection denied : destination folder is read only !"},
        UnusableCase{"FR", Unusable::NotWritable, "Choix refusé : le dossier de destination est en lecture seule !"},
        UnusableCase{"US", Unusable::NameTooLong, "This file name is too long (a name can have at most 255 bytes):"},
        UnusableCase{"FR", Unusable::NameTooLong,
                     "Ce nom de fichier est trop long (un nom peut compter au plus 255 octets) :"}),
    [](const auto &info) { return std::string(info.param.language) + "_" + causeName(info.param.what); });

// All three entries have an existing output, but just one answer is queued: NoToAll has to settle
// the later two without another box.
TEST_F(RunTest, NoToAllDropsEveryExistingOutputAfterOneQuestion)
{
    QStringList list;
    for (const char *name : {"A", "B", "C"}) {
        list << input(QString::fromLatin1(name) + QStringLiteral(".wav"), stereoWave());
        output(QString::fromLatin1(name) + QStringLiteral("_YRN.wav"), "old");
    }
    playlist(list);
    answerOverwrite(QStringLiteral("NoToAll"));
    answerWaveFilter();
    run.Start_Click();

    ASSERT_EQ(host.boxKinds(), (std::vector<QString>{Overwrite, WaveFilter}));
    // Files refused at the overwrite question are reported in the filter box, though all three are
    // valid stereo files, again from the last position to the first.
    EXPECT_EQ(host.boxes[1].text, QStringList({list[2], list[1], list[0]}).join(QLatin1Char('|')));
    EXPECT_TRUE(host.converted.empty());
    // The empty-playlist ending: the dropped files come back, last first.
    EXPECT_EQ(host.entries, (QStringList{list[2], list[1], list[0]}));
    EXPECT_EQ(host.selected, 0);
    EXPECT_EQ(host.calls.back(), QStringLiteral("FolderList_Change"));
    // The controls are given back before the folder list is refreshed, so these two calls are
    // checked as the last ones, in that order.
    EXPECT_EQ(host.calls[host.calls.size() - 2], QStringLiteral("EnableFunctions(1)"));
    EXPECT_TRUE(host.switches.empty());
}

// The file vanishes between being listed and Start. The filter box reports it, but unlike a
// refused entry it does not come back, so nothing is left and the run ends by asking for a new
// playlist.
TEST_F(RunTest, EveryEntryGoneGivesANewPlaylist)
{
    const QString a = input(QStringLiteral("A.wav"), stereoWave());
    playlist({a});
    QFile::remove(a);
    answerWaveFilter();
    run.Start_Click();
    ASSERT_EQ(host.boxKinds(), std::vector<QString>{WaveFilter});
    EXPECT_TRUE(host.entries.isEmpty());
    // The full list is compared: even an unchanged playlist passes through AskSaveChanges first,
    // and this ending makes no EnableFunctions call of its own.
    EXPECT_EQ(host.calls,
              (std::vector<QString>{QStringLiteral("AskSaveChanges"), QStringLiteral("NewPlaylist"),
                                    QStringLiteral("FolderList_Change")}));
}

// A script for three files that share one output name. An answer of 1 keeps the first file shown,
// 2 the second, and 0 closes the box without Ok. The shown pairs are the boxes expected, and
// survivor is the index of the file converted.
struct SameNameCase {
    const char *name;
    std::vector<int> answers;
    std::vector<std::pair<int, int>> shown; // indices of a, b, c
    int survivor;
};

void PrintTo(const SameNameCase &c, std::ostream *os)
{
    *os << c.name;
}

class SameNames : public RunTest, public ::testing::WithParamInterface<SameNameCase> {};

// The kept file of each question meets the next member of the group, so three files take two
// questions, and the second pair depends on the first answer.
TEST_P(SameNames, OneMemberOfTheGroupStays)
{
    const SameNameCase &t = GetParam();
    const QStringList abc{input(QStringLiteral("a/Song.wav"), stereoWave()),
                          input(QStringLiteral("b/Song.wav"), stereoWave()),
                          input(QStringLiteral("c/Song.wav"), stereoWave())};
    playlist(abc);
    for (int answer : t.answers)
        answerSameOutName(answer);
    run.Start_Click();

    // This has to be an ASSERT: the loop below indexes host.boxes by the expected count and would
    // run past its end if a box were missing.
    ASSERT_EQ(host.boxes.size(), t.shown.size());
    for (size_t k = 0; k < t.shown.size(); ++k) {
        EXPECT_EQ(host.boxes[k].kind, SameOutName);
        EXPECT_EQ(host.boxes[k].text, abc[t.shown[k].first] + QLatin1Char('|') + abc[t.shown[k].second]);
    }
    EXPECT_EQ(host.converted, std::vector<QString>{abc[t.survivor]});
    // The dropped ones come back after the run, last playlist position first.
    QStringList expected{abc[t.survivor]};
    // With survivor 2 the expected order is c, b, a; with survivor 0 it is a, c, b.
    for (int i = 2; i >= 0; --i)
        if (i != t.survivor)
            expected << abc[i];
    EXPECT_EQ(host.entries, expected);
    EXPECT_EQ(workFiles(), QStringList{mainwindow::baseName(abc[t.survivor]) + QStringLiteral("_YRN.wav")});
}

// In File2Twice, b beats a and then meets c, giving the pairs 0,1 and 1,2 with c left. In
// File1Twice, a wins both times, so its second pair is 0,2. File1ThenClosed shows the same pairs,
// but closing the last box keeps c.
INSTANTIATE_TEST_SUITE_P(Groups, SameNames,
                         ::testing::Values(SameNameCase{"File2Twice", {2, 2}, {{0, 1}, {1, 2}}, 2},
                                           SameNameCase{"File1Twice", {1, 1}, {{0, 1}, {0, 2}}, 0},
                                           // Closed without Ok: the second file, whatever the last choice was.
                                           SameNameCase{"ClosedTwice", {0, 0}, {{0, 1}, {1, 2}}, 2},
                                           SameNameCase{"File1ThenClosed", {1, 0}, {{0, 1}, {0, 2}}, 2}),
                         [](const auto &info) { return std::string(info.param.name); });

// Two groups whose members alternate: each group is settled in turn, in the
// order of its first entry, each later member meeting the one kept so far.
TEST_F(RunTest, InterleavedGroupsOfSameNamesAreAskedGroupByGroup)
{
    // The Song files have the indices 0, 2 and 4, the Take files 1 and 3; the pairs below refer to
    // these positions.
    const QStringList e{
        input(QStringLiteral("a/Song.wav"), stereoWave()), input(QStringLiteral("a/Take.wav"), stereoWave()),
        input(QStringLiteral("b/Song.wav"), stereoWave()), input(QStringLiteral("b/Take.wav"), stereoWave()),
        input(QStringLiteral("c/Song.wav"), stereoWave())};
    playlist(e);
    for (int answer : {2, 1, 1})
        answerSameOutName(answer);
    run.Start_Click();

    // Answer 2 on the pair 0,2 keeps 2, answer 1 on 2,4 keeps 2 again, and the Take pair 1,3 comes
    // last, where answer 1 keeps 1.
    const std::vector<std::pair<int, int>> shown{{0, 2}, {2, 4}, {1, 3}};
    ASSERT_EQ(host.boxes.size(), shown.size());
    for (size_t k = 0; k < shown.size(); ++k)
        EXPECT_EQ(host.boxes[k].text, e[shown[k].first] + QLatin1Char('|') + e[shown[k].second]) << k;
    // The conversion follows the playlist, not the order of the questions: entry 1 comes before
    // entry 2 although the Song group was settled first.
    EXPECT_EQ(host.converted, (std::vector<QString>{e[1], e[2]}));
}

// Closing the overwrite box counts as a refusal for that one entry: B keeps its old output and is
// reported in the filter box, while A, already accepted, is converted.
TEST_F(RunTest, OverwriteClosedByTitleBarDropsTheEntry)
{
    const QString a = input(QStringLiteral("A.wav"), stereoWave());
    const QString b = input(QStringLiteral("B.wav"), stereoWave());
    output(QStringLiteral("A_YRN.wav"), "oldA");
    const QString oldB = output(QStringLiteral("B_YRN.wav"), "oldB");
    playlist({a, b});
    answerOverwrite(QStringLiteral("Yes"));
    // The empty answer stands for the box closed without any button.
    answerOverwrite(QString());
    answerWaveFilter();
    run.Start_Click();

    ASSERT_EQ(host.boxKinds(), (std::vector<QString>{Overwrite, Overwrite, WaveFilter}));
    EXPECT_EQ(host.boxes[2].text, b);
    EXPECT_EQ(host.converted, std::vector<QString>{a});
    EXPECT_EQ(QFile(W() + QStringLiteral("A_YRN.wav")).size(), 176444);
    EXPECT_EQ(testsupport::readFile(oldB), QByteArray("oldB"));
    EXPECT_EQ(host.entries, (QStringList{a, b}));
}

// The run handles events after a question, so a second click can arrive while it is still under
// way. That click must be ignored, not start a nested run over the same playlist.
TEST_F(RunTest, QueuedStartClickStartsNoSecondRun)
{
    const QString a = input(QStringLiteral("A.wav"), stereoWave());
    output(QStringLiteral("A_YRN.wav"), "old");
    playlist({a});
    int clicks = 0;
    bool runningAtClick = false;
    // The click is posted with a zero timer instead of being made directly, so it arrives from the
    // event loop once the answer has been given, as a real queued click would.
    answerOverwrite(QStringLiteral("Yes"), [&] {
        QTimer::singleShot(0, &window, [&] {
            ++clicks;
            runningAtClick = run.running();
            run.Start_Click();
        });
    });
    run.Start_Click();
    // Drains the queue while the captured locals still exist. A click delivered as late as this
    // would find the run over and fail the runningAtClick check.
    QCoreApplication::processEvents();

    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(runningAtClick);
    EXPECT_EQ(host.boxKinds(), std::vector<QString>{Overwrite});
    EXPECT_EQ(host.converted.size(), 1u);
    // Asking to save is the first step of a run, so a count of 1 shows that the second click was
    // turned away before doing anything.
    EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), QStringLiteral("AskSaveChanges")), 1);
}

// The list is emptied after the question on the first of three entries, with two still to be
// checked. A count or index taken before the question no longer holds, so the run has to look at
// the list again.
TEST_F(RunTest, EditDuringTheChecksNeverReadsPastTheEnd)
{
    const QString a = input(QStringLiteral("A.wav"), stereoWave());
    const QString b = input(QStringLiteral("B.wav"), stereoWave());
    const QString c = input(QStringLiteral("C.wav"), testsupport::makeWave(1, 44100, 16, QByteArray(100, 'm')));
    output(QStringLiteral("A_YRN.wav"), "old");
    playlist({a, b, c});
    // The user purges the playlist while the events after the question run.
    answerOverwrite(QStringLiteral("Yes"), [&] { QTimer::singleShot(0, &window, [&] { host.entries.clear(); }); });
    run.Start_Click();
    EXPECT_TRUE(host.converted.empty());
    // The files taken away by the user must not be put back at the end, unlike those the checks
    // drop.
    EXPECT_TRUE(host.entries.isEmpty());
    EXPECT_FALSE(run.running());
}

// A preview range of 0 to 100 is left over in the settings. The full size of 176444 bytes shows
// that the run ignores it, and the flag must be off afterwards.
TEST_F(RunTest, PreviewModeLeftOnStillConvertsTheWholeFile)
{
    const QString a = input(QStringLiteral("A.wav"), stereoWave());
    playlist({a});
    shared::Declare &d = shared::declare();
    d.PreviewMode = true;
    d.PreviewStart = 0;
    d.PreviewEnd = 100;
    run.Start_Click();
    EXPECT_EQ(QFile(W() + QStringLiteral("A_YRN.wav")).size(), 176444);
    EXPECT_FALSE(d.PreviewMode);
}

TEST_F(RunTest, ConversionHoldsEveryControlOfTheWindow)
{
    const QString a = input(QStringLiteral("A.wav"), stereoWave());
    playlist({a});
    std::map<MainControl, bool> atLoad;
    // The states are copied at the moment the processing window is created, because the run gives
    // the controls back before Start_Click returns.
    host.windowCreated = [&](engine::DataProcessing &) { atLoad = host.enabled; };
    run.Start_Click();
    using RC = MainControl;
    for (RC c :
         {RC::DriveList, RC::FolderList, RC::FileList, RC::TagAll, RC::PlaySelection0, RC::PlaySelection1, RC::JobList,
          RC::UnSelect, RC::EmptyList, RC::Preview, RC::About_Cmd, RC::Quit, RC::MainMenus, RC::JukeBox_Cmd,
          RC::Config_Cmd, RC::Start, RC::ChannelInfo, RC::OutputSampleRate, RC::OutputBitResolution}) {
        // The check must come first: atLoad[c] creates a missing entry as false, so a control that
        // was not recorded, or a hook that was not called, would otherwise pass as disabled.
        ASSERT_EQ(atLoad.count(c), 1u) << shared::mainControlName(c).toStdString();
        EXPECT_FALSE(atLoad[c]) << shared::mainControlName(c).toStdString();
    }
}

// ---------------------------------------------------------------- endings

class Endings : public RunTest {
protected:
    // Sets up the run the endings share: A may overwrite its old output but is cancelled midway, B
    // is converted in full. The tests then choose their settings and call Start_Click themselves.
    void SetUp() override
    {
        RunTest::SetUp();
        // Makes the two fates differ on disk: the input of the finished B is deleted, that of the
        // cancelled A has to remain.
        shared::declare().AutoDelete = true;
        junk = QByteArray(1000, 'j');
        oldA = output(QStringLiteral("A_YRN.wav"), junk);
        a = input(QStringLiteral("A.wav"), stereoWave(1572864)); // more than one block
        b = input(QStringLiteral("B.wav"), stereoWave());
        playlist({a, b});
        answerOverwrite(QStringLiteral("Yes"));
        cancelDuring(a);
    }
    // The files must come out the same whatever happens to the playlist afterwards, so the endings
    // with and without AutoLoad share these checks.
    void expectCancelKept()
    {
        // A is listed although it was cancelled: a conversion counts here once begun, and the
        // cancel does not stop the next file.
        EXPECT_EQ(host.converted, (std::vector<QString>{a, b}));
        // Yes to overwriting is not enough to lose the old output; it may be replaced only by a
        // finished conversion.
        EXPECT_EQ(testsupport::readFile(oldA), junk);
        EXPECT_TRUE(QFile::exists(a));
        EXPECT_EQ(QFile(W() + QStringLiteral("B_YRN.wav")).size(), 176444);
        EXPECT_FALSE(QFile::exists(b));
        EXPECT_EQ(workFiles(), (QStringList{QStringLiteral("A_YRN.wav"), QStringLiteral("B_YRN.wav")}));
    }
    // Start and the juke-box button depend on what is left in the playlist, so the caller passes
    // true when entries remain and false when none do. The other controls listed come back either
    // way.
    void expectWindowBack(bool startEnabled)
    {
        using RC = MainControl;
        for (RC c : {RC::DriveList, RC::FolderList, RC::FileList, RC::TagAll, RC::PlaySelection0, RC::PlaySelection1,
                     RC::JobList, RC::About_Cmd, RC::Quit, RC::MainMenus, RC::Config_Cmd, RC::ChannelInfo,
                     RC::OutputSampleRate, RC::OutputBitResolution})
            EXPECT_TRUE(host.isEnabled(c)) << int(c);
        EXPECT_EQ(host.isEnabled(RC::Start), startEnabled);
        EXPECT_EQ(host.isEnabled(RC::JukeBox_Cmd), startEnabled);
    }

    QByteArray junk;
    QString oldA, a, b;
};

TEST_F(Endings, CancelKeepsWithoutAutoLoad)
{
    run.Start_Click();
    expectCancelKept();
    // B keeps its entry even though AutoDelete has removed its input file.
    EXPECT_EQ(host.entries, (QStringList{a, b}));
    EXPECT_EQ(sounds(), (std::vector<int32_t>{3, 1}));
    EXPECT_EQ(host.calls.back(), QStringLiteral("FolderList_Change"));
    // Without AutoLoad, EnableFunctions(True) recounts the playlist; the
    // enabled rule gives Start back to the playlist that is left.
    EXPECT_EQ(host.calls[host.calls.size() - 2], QStringLiteral("EnableFunctions(1)"));
    expectWindowBack(true);
}

TEST_F(Endings, CancelKeepsWithAutoLoad)
{
    shared::declare().AutoLoad = true;
    run.Start_Click();
    expectCancelKept();
    // AutoLoad replaces the playlist with the outputs finished in this run. The old A_YRN.wav lies
    // in the same folder but is not taken, since A was cancelled.
    EXPECT_EQ(host.entries, QStringList{W() + QStringLiteral("B_YRN.wav")});
    EXPECT_EQ(host.windowCaption, QStringLiteral(" Sonvarik - Untitled (changed)"));
    EXPECT_TRUE(host.PlaylistChanged);
    EXPECT_EQ(sounds(), std::vector<int32_t>{3});
    EXPECT_FALSE(host.noJobFileVisible);
    EXPECT_EQ(host.jobListToolTip,
              QStringLiteral("Click on \u00ab Digital karaoke waveform generation \u00bb button to proceed"));
    // These two searches prove that the calls were made, not in which order.
    EXPECT_NE(std::find(host.calls.begin(), host.calls.end(), QStringLiteral("FolderList_Change(post)")),
              host.calls.end());
    EXPECT_NE(std::find(host.calls.begin(), host.calls.end(), QStringLiteral("JukeBox_Cmd_Click(silent)")),
              host.calls.end());
    EXPECT_FALSE(shared::declare().PostProcessRefresh);
    // No juke-box opened: the controls as its unload leaves them.
    expectWindowBack(true);
    EXPECT_TRUE(host.isEnabled(MainControl::UnSelect));
    EXPECT_TRUE(host.isEnabled(MainControl::EmptyList));
    EXPECT_TRUE(host.isEnabled(MainControl::Preview));
}

// Same run as CancelKeepsWithAutoLoad, but the juke-box does open: the lists, the menus and Start
// stay locked while it is there, and just the configuration and output settings come back.
TEST_F(Endings, JukeBoxOpenedKeepsTheListsLocked)
{
    shared::declare().AutoLoad = true;
    host.jukeBoxOpens = true;
    run.Start_Click();
    using RC = MainControl;
    for (RC c : {RC::DriveList, RC::JobList, RC::Quit, RC::MainMenus, RC::JukeBox_Cmd, RC::Start})
        EXPECT_FALSE(host.isEnabled(c)) << int(c);
    for (RC c : {RC::Config_Cmd, RC::ChannelInfo, RC::OutputSampleRate, RC::OutputBitResolution})
        EXPECT_TRUE(host.isEnabled(c)) << int(c);
}

TEST_F(Endings, AutoLoadWithEveryFileCancelled)
{
    shared::declare().AutoLoad = true;
    // Leaves the cancelled file as the whole playlist. The answers queued in SetUp still fit, as
    // both concern A.
    host.entries = {a};
    run.Start_Click();
    EXPECT_TRUE(host.entries.isEmpty());
    EXPECT_EQ(host.windowCaption, QStringLiteral(" Sonvarik - Untitled"));
    EXPECT_FALSE(host.PlaylistChanged);
    EXPECT_TRUE(host.noJobFileVisible);
    // With no output to load, the juke-box must not be called at all.
    EXPECT_EQ(std::find(host.calls.begin(), host.calls.end(), QStringLiteral("JukeBox_Cmd_Click(silent)")),
              host.calls.end());
    expectWindowBack(false);
    EXPECT_FALSE(host.isEnabled(MainControl::MenuSave));
    EXPECT_FALSE(host.isEnabled(MainControl::UnSelect));
    EXPECT_EQ(testsupport::readFile(oldA), junk);
    EXPECT_TRUE(QFile::exists(a));
}

TEST_F(Endings, JukeBoxPurgingEveryOutputTakesTheEmptyPath)
{
    shared::declare().AutoLoad = true;
    // Removes the one loaded output just before the juke-box is called, so the playlist was filled
    // by AutoLoad and becomes empty only then; the window must end up as if nothing had been
    // loaded.
    host.beforeJukeBox = [&] { QFile::remove(W() + QStringLiteral("B_YRN.wav")); };
    run.Start_Click();
    EXPECT_TRUE(host.entries.isEmpty());
    EXPECT_EQ(host.windowCaption, QStringLiteral(" Sonvarik - Untitled"));
    EXPECT_TRUE(host.noJobFileVisible);
    expectWindowBack(false);
    // The refresh flag has to be cleared on this path too, not just when the loaded playlist
    // survives.
    EXPECT_FALSE(shared::declare().PostProcessRefresh);
}
