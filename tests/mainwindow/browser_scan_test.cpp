// The folder scan: which files are listed, their row texts, the controls
// the scan switches, and the sort order of the rows.

#include "BrowserKit.h"

#include "shared/core/Language.h"

using namespace browserkit;

namespace {

const QString F = QStringLiteral("F");

// The texts stand in column order, from name at 0 to mode at 5. The numbers given to
// FileList_ColumnClick and to a row's text() count the same way.
QStringList rowOf(const char *name, const char *time, const char *size, const char *rate, const char *bits,
                  const char *mode)
{
    return {QString::fromUtf8(name), QString::fromUtf8(time), QString::fromUtf8(size),
            QString::fromUtf8(rate), QString::fromUtf8(bits), QString::fromUtf8(mode)};
}

class ScanTest : public BrowserTest {
protected:
    // The scan runs inside setFolderPath, so the answers to its boxes must be queued before this
    // call; bad.wav in folder F needs one. A failed ASSERT leaves just this helper, and the
    // calling test goes on.
    void scanF(TestWindow &w)
    {
        const QString dir = folder(F);
        makeFolderF(dir);
        ASSERT_TRUE(w.browser().setFolderPath(dir));
    }
};

TEST_F(ScanTest, FolderFRowsInEnglish)
{
    TestWindow w;
    answerWrongHeader();
    scanF(w);

    // Case is ignored in the order: D.WAV stands between c.wav.bak and q.wav, where a plain byte
    // comparison would put it first. c.wav.bak is listed although its name ends in .bak; bad.wav
    // and mono.wav are left out.
    EXPECT_EQ(w.rowNames(), (QStringList{"a.wav", "b.wave", "c.wav.bak", "D.WAV", "q.wav", "song [live].wav"}));
    EXPECT_EQ(w.rowTexts("a.wav"), rowOf("a.wav", "00:00:02", "    0.4 MB", "44 KHz", "16-bit", "Stereo"));
    EXPECT_EQ(w.rowTexts("b.wave"), rowOf("b.wave", "00:00:04", "    0.1 MB", "22 KHz", "8-bit", "Stereo"));
    EXPECT_EQ(w.rowTexts("c.wav.bak"), rowOf("c.wav.bak", "00:00:01", "    0.0 MB", "11 KHz", "16-bit", "Stereo"));
    EXPECT_EQ(w.rowTexts("q.wav"), rowOf("q.wav", "00:00:01", "    0.2 MB", "44 KHz", "16-bit", "Stereo"));
    EXPECT_EQ(w.rowTexts("D.WAV"), rowOf("D.WAV", "00:00:18", "    3.0 MB", "44 KHz", "16-bit", "Stereo"));
    EXPECT_EQ(w.rowTexts("song [live].wav"),
              rowOf("song [live].wav", "00:00:02", "    0.4 MB", "44 KHz", "16-bit", "Stereo"));

    // One wrong-header box (bad.wav), no question about mono.wav.
    ASSERT_EQ(dialogs().size(), 1u);
    EXPECT_EQ(dialogs()[0].objectName, QStringLiteral("WrongHeader"));
    EXPECT_TRUE(messages().empty());

    EXPECT_TRUE(w.TagAll->Enabled());
    EXPECT_TRUE(w.Play->Enabled());
    EXPECT_TRUE(w.Stop->Enabled());
    EXPECT_FALSE(w.FileList->isHidden());
    EXPECT_TRUE(w.NoWaveFile->isHidden());
    EXPECT_TRUE(w.NoJobFile->toPlainText().contains(shared::GetLocalString(264)));
    EXPECT_TRUE(w.ticked().isEmpty());
    EXPECT_FALSE(platform::busyPointer());
}

// The sizes follow the interface language, whatever the system's locale:
// the whole values too, so one list never mixes "3,0" with "0.4".
TEST_F(ScanTest, OneDecimalMarkPerLanguage)
{
    // Locale and interface language are set against each other in both halves: a French default
    // with English texts here, an English default with French texts below. Sizes formatted with
    // the default locale would fail both. The setting is process-wide and outlives the window, so
    // it is changed back before the second half.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    {
        // The block closes the first window before the language changes, so the second one is
        // built with French from the start.
        TestWindow w;
        answerWrongHeader();
        scanF(w);
        EXPECT_EQ(w.row("a.wav")->text(2), QStringLiteral("    0.4 MB"));
        EXPECT_EQ(w.row("D.WAV")->text(2), QStringLiteral("    3.0 MB"));
    }
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    shared::declare().Language = QStringLiteral("FR");
    TestWindow w;
    answerWrongHeader();
    scanF(w);
    EXPECT_EQ(w.row("a.wav")->text(2), QStringLiteral("    0,4 MB"));
    EXPECT_EQ(w.row("D.WAV")->text(2), QStringLiteral("    3,0 MB"));
}

TEST_F(ScanTest, MonoListedWhenTheUserSaysYes)
{
    // Turning the filter off replaces the silent skipping of mono.wav with a question, for which
    // an answer is queued below.
    shared::declare().HideNonSupported = false;
    TestWindow w;
    answerWrongHeader();
    answerNotCompatible("Yes");
    scanF(w);
    EXPECT_EQ(w.rowTexts("mono.wav"), rowOf("mono.wav", "00:00:01", "    0.1 MB", "44 KHz", "16-bit", "Mono"));
    // The six rows of the filtered scan plus mono.wav; bad.wav stays out in both.
    EXPECT_EQ(w.rowNames().size(), 7);
}

TEST_F(ScanTest, NotCompatibleAnswerHoldsForOneScanOnly)
{
    shared::declare().HideNonSupported = false;
    const QString dir = folder(QStringLiteral("G"));
    write(dir + "/m1.wav", silentWave(1, 44100, 16, 100));
    write(dir + "/m2.wav", silentWave(1, 22050, 16, 100));
    TestWindow w;
    // The question comes up for one mono file and the answer covers the other: one box for two
    // files, and no rows.
    answerNotCompatible("NoToAll");
    ASSERT_TRUE(w.browser().setFolderPath(dir));
    EXPECT_EQ(dialogs().size(), 1u);
    EXPECT_TRUE(w.rowNames().isEmpty());

    // A new scan asks again; "No" lists nothing and the next file asks.
    answerNotCompatible("No");
    answerNotCompatible("Yes");
    // The rescan asks once for each file, m1.wav getting No and m2.wav getting Yes, so the count
    // goes from 1 to 3. Had NoToAll been kept, it would still be 1 and the list empty.
    w.browser().FolderList_Change();
    EXPECT_EQ(dialogs().size(), 3u);
    EXPECT_EQ(w.rowNames(), QStringList{"m2.wav"});
}

TEST_F(ScanTest, NeighboursNeverLendTheirValues)
{
    // Each file here has values of its own. If the reader kept anything from one file to the next,
    // the blanks expected for z.wav would be filled with the time and size of a file read before
    // it.
    shared::declare().HideNonSupported = false;
    const QString dir = folder(QStringLiteral("H"));
    write(dir + "/a.wav", aWav());
    write(dir + "/r48.wav", silentWave(2, 48000, 16, 192000));
    QByteArray z = aWav();
    // Bytes 28 to 31 of the plain 44-byte header hold the byte rate. Four bytes replace four, so
    // the fields after them keep their places.
    z.replace(28, 4, QByteArray(4, '\0')); // AvgBytesPerSec 0
    write(dir + "/z.wav", z);
    // 0.2 MB whose header announces 2 GiB of data.
    QByteArray lying = silentWave(2, 44100, 16, 200000);
    // Bytes 40 to 43 hold the data size, low byte first. 0x7FFFFFFF is 2147483647, which at 176400
    // bytes a second is about 12174 seconds, the 03:22:54 named below. The 200000 bytes present
    // last 1.13 seconds and make 0.19 MB, hence 00:00:01 and 0.2 MB.
    lying.replace(40, 4, QByteArray("\xFF\xFF\xFF\x7F", 4));
    write(dir + "/lying.wav", lying);

    TestWindow w;
    // One answer serves the whole scan, however many of the files raise the question. It ends with
    // the scan, so the rescan below needs its own.
    answerNotCompatible("YesToAll");
    ASSERT_TRUE(w.browser().setFolderPath(dir));

    EXPECT_EQ(w.rowTexts("r48.wav"), rowOf("r48.wav", "00:00:01", "    0.2 MB", "48 KHz", "16-bit", "Stereo"));
    // No byte rate: neither time nor size can be told, and no box says so.
    EXPECT_EQ(w.rowTexts("z.wav"), rowOf("z.wav", "", "", "44 KHz", "16-bit", "Stereo"));
    EXPECT_TRUE(messages().empty());
    // The time of the bytes present, not of the 03:22:54 announced.
    EXPECT_EQ(w.rowTexts("lying.wav"), rowOf("lying.wav", "00:00:01", "    0.2 MB", "44 KHz", "16-bit", "Stereo"));

    // Nor at the next scan.
    answerNotCompatible("YesToAll");
    w.browser().FolderList_Change();
    EXPECT_TRUE(messages().empty());
}

TEST_F(ScanTest, EmptyFolder)
{
    const QString dir = folder(QStringLiteral("empty"));
    TestWindow w;
    // Switched on beforehand, so that finding them off shows that the scan did it.
    w.TagAll->Enabled(true);
    w.Play->Enabled(true);
    ASSERT_TRUE(w.browser().setFolderPath(dir));
    EXPECT_TRUE(w.FileList->isHidden());
    EXPECT_FALSE(w.NoWaveFile->isHidden());
    EXPECT_FALSE(w.TagAll->Enabled());
    EXPECT_FALSE(w.Play->Enabled());
    EXPECT_FALSE(w.Stop->Enabled());
    EXPECT_EQ(w.NoJobFile->toPlainText(), QStringLiteral("\n\nThe playlist is empty."));

    // A file-list playback keeps Play and Stop on.
    w.MciPlaying = true;
    // The window's flag and the host are both told of the playback before the rescan. TagAll gets
    // no such exception and stays off, as there are still no rows to tag.
    w.host.setFilePlaying(true);
    w.Play->Enabled(true);
    w.Stop->Enabled(true);
    w.browser().FolderList_Change();
    EXPECT_TRUE(w.Play->Enabled());
    EXPECT_TRUE(w.Stop->Enabled());
    EXPECT_FALSE(w.TagAll->Enabled());
}

// Sorting: clicks on column headers (zero-based) and the order they leave.
struct SortCase {
    const char *name;
    // Applied in turn after the first scan; an empty list checks the order the scan itself leaves.
    std::vector<int> clicks;
    QStringList order; // "a|song": either order of the two
};

void PrintTo(const SortCase &c, std::ostream *os)
{
    *os << c.name;
}

class SortTest : public ScanTest, public ::testing::WithParamInterface<SortCase> {};

TEST_P(SortTest, Order)
{
    TestWindow w;
    answerWrongHeader();
    scanF(w);
    for (int column : GetParam().clicks)
        w.browser().FileList_ColumnClick(column);
    QStringList names = w.rowNames();
    const QStringList expected = GetParam().order;
    // Fatal, because the loop indexes the expected names by row number and needs both lists to be
    // equally long.
    ASSERT_EQ(names.size(), expected.size());
    for (int i = 0; i < names.size(); ++i) {
        // A name without the bar splits into a list of one, so the same check serves exact places
        // and ties.
        const QStringList either = expected[i].split(QLatin1Char('|'));
        EXPECT_TRUE(either.contains(names[i])) << i << ": " << names[i].toStdString();
    }
    // The two of a tie are both there.
    EXPECT_TRUE(names.contains(QStringLiteral("a.wav")));
    EXPECT_TRUE(names.contains(QStringLiteral("song [live].wav")));
}

const QStringList byName{"a.wav", "b.wave", "c.wav.bak", "D.WAV", "q.wav", "song [live].wav"};
const QStringList byNameDown{"song [live].wav", "q.wav", "D.WAV", "c.wav.bak", "b.wave", "a.wav"};
// a.wav and song [live].wav both show 0.4 MB and may fill the fourth and fifth places either way
// round.
const QStringList bySize{"c.wav.bak", "b.wave", "q.wav", "a.wav|song [live].wav", "a.wav|song [live].wav", "D.WAV"};
const QStringList bySizeDown{"D.WAV", "a.wav|song [live].wav", "a.wav|song [live].wav", "q.wav", "b.wave", "c.wav.bak"};

// A click on the column already in use turns the order round; a click on another column sorts it
// upwards. The list starts by name, so a single click on column 0 already reverses it. In
// size_down_then_time the third click sorts time upwards although size ran downwards: 1, 1, 2, 2,
// 4 and 18 seconds, with two ties.
INSTANTIATE_TEST_SUITE_P(Clicks, SortTest,
                         ::testing::Values(SortCase{"start", {}, byName}, SortCase{"name_once", {0}, byNameDown},
                                           SortCase{"name_twice", {0, 0}, byName}, SortCase{"size_once", {2}, bySize},
                                           SortCase{"size_twice", {2, 2}, bySizeDown},
                                           SortCase{"size_then_name", {2, 0}, byName},
                                           SortCase{"size_down_then_time",
                                                    {2, 2, 1},
                                                    {"c.wav.bak|q.wav", "c.wav.bak|q.wav", "a.wav|song [live].wav",
                                                     "a.wav|song [live].wav", "b.wave", "D.WAV"}}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ScanTest, SortOrderSurvivesARescan)
{
    TestWindow w;
    answerWrongHeader();
    scanF(w);
    w.browser().FileList_ColumnClick(2);
    // The rescan meets bad.wav again and needs a second answer.
    answerWrongHeader();
    w.browser().FolderList_Change();
    // Smallest first and largest last: size upwards is still in force, where the name order would
    // begin with a.wav.
    EXPECT_EQ(w.rowNames().first(), QStringLiteral("c.wav.bak"));
    EXPECT_EQ(w.rowNames().last(), QStringLiteral("D.WAV"));
}

TEST_F(ScanTest, PlayToolTipAndDoubleClick)
{
    TestWindow w;
    answerWrongHeader();
    scanF(w);
    w.FileList->setCurrentItem(w.row("song [live].wav"));
    w.browser().FileList_Click();
    // The tip drops the last four characters of the name rather than its extension: song
    // [live].wav loses .wav, while b.wave further down keeps its dot and becomes "b.".
    EXPECT_EQ(w.Play->ToolTip(), QStringLiteral("Play song [live]"));

    w.browser().FileList_DblClick();
    // One double-click makes two play calls, with 1 and then 0, both recorded as silent.
    // SilentCall must be off again afterwards, and no click sound is logged.
    EXPECT_EQ(w.playCalls, (std::vector<int>{1, 0}));
    EXPECT_EQ(w.playSilent, (std::vector<bool>{true, true}));
    EXPECT_FALSE(w.SilentCall);
    EXPECT_TRUE(platform::SoundLog::files().isEmpty());

    // Enter: one click sound, then the same as a double-click.
    w.FileList->setCurrentItem(w.row("b.wave"));
    w.browser().FileList_KeyUp(13);
    EXPECT_EQ(w.Play->ToolTip(), QStringLiteral("Play b."));
    // playCalls grows over the whole test: two calls from the double-click and two from Enter.
    EXPECT_EQ(w.playCalls.size(), 4u);
    EXPECT_EQ(platform::SoundLog::files().size(), 1);
}

TEST_F(ScanTest, FolderKeysAndDrives)
{
    const QString dir = folder(QStringLiteral("K/sub"));
    TestWindow w;
    ASSERT_TRUE(w.browser().setFolderPath(dir));
    EXPECT_EQ(w.browser().folderPath(), dir);

    // Backspace opens the parent of the highlighted folder.
    w.browser().FolderList_KeyPress(8);
    EXPECT_EQ(w.browser().folderPath(), temp.path() + QStringLiteral("/K"));
    // Enter opens the highlighted folder: highlight "sub", then Enter.
    for (int i = 0; i < w.FolderList->count(); ++i)
        if (w.FolderList->item(i)->text().trimmed() == QStringLiteral("sub"))
            w.FolderList->setCurrentRow(i);
    // Opening the parent changed what the list shows, so the loop above looks for "sub" by its
    // text, trimmed in case the entry is indented.
    w.browser().FolderList_KeyPress(13);
    EXPECT_EQ(w.browser().folderPath(), dir);

    // At the root, Backspace stays.
    ASSERT_TRUE(w.browser().setFolderPath(QStringLiteral("/")));
    w.browser().FolderList_KeyPress(8);
    EXPECT_EQ(w.browser().folderPath(), QStringLiteral("/"));

    // A volume that cannot be read: back on the current folder's volume.
    ASSERT_TRUE(w.browser().setFolderPath(dir));
    // Read before the false entry is added and selected, since this is the selection that the
    // failed change must bring back.
    const QString volume = w.DriveList->currentData().toString();
    w.DriveList->addItem(QStringLiteral("/no-such-volume"), QStringLiteral("/no-such-volume"));
    w.DriveList->setCurrentIndex(w.DriveList->count() - 1);
    w.browser().DriveList_Change();
    EXPECT_EQ(w.browser().folderPath(), dir);
    EXPECT_EQ(w.DriveList->currentData().toString(), volume);
}

} // namespace

namespace {

// GetListWaveInfo under the file error convention.
struct InfoFault {
    const char *name;
    platform::FileOperation operation;
    int error;
    // Which open or read of the file fails, counted from 1. It fails once, so a repeated attempt
    // gets through.
    int nth;
    int answer;        // to the question or the error box
    QStringList texts; // WaveInfo(1) to WaveInfo(5)
};

void PrintTo(const InfoFault &c, std::ostream *os)
{
    *os << c.name;
}

class InfoFaultTest : public BrowserTest, public ::testing::WithParamInterface<InfoFault> {};

TEST_P(InfoFaultTest, Texts)
{
    const InfoFault &c = GetParam();
    const QString path = folder(QStringLiteral("I")) + "/a.wav";
    // A chunk larger than the walk's first block before the samples: the
    // second read is the one of the "data" header.
    QByteArray bytes = aWav();
    // The extra chunk goes in at byte 36, where the "data" header of the plain file begins. Its
    // 8-byte header and 6000 bytes of filler move that header to byte 6044.
    QByteArray list("LIST");
    testsupport::putU32(list, 6000);
    bytes.insert(36, list + QByteArray(6000, 'x'));
    write(path, bytes);
    platform::FileFaults::failOnce(path, c.operation, c.error, c.nth);
    // Queued first, because the box opens inside GetListWaveInfo and is answered before that call
    // returns.
    ModalScript::answerMessage(c.answer);
    const mainwindow::WaveInfoTexts info = mainwindow::GetListWaveInfo(path);
    // Slot 0 stays blank and the five texts fill slots 1 to 5, hence the shift by one in the loop.
    EXPECT_TRUE(info[0].isEmpty());
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(info[size_t(i)], c.texts[i - 1]) << i;
    EXPECT_EQ(messages().size(), 1u);
}

using platform::FileOperation;
const QStringList full{"00:00:02", "    0.4 MB", "44 KHz", "16-bit", "Stereo"};

// Yes repeats the failed step, which then succeeds, so the texts come out complete. No and Ok give
// up, and what is left depends on the step: nothing after a failed open, but the rate and bits of
// the first block after a failed second read. There, error 71 with No also blanks size and mode,
// while error 52 with Ok loses the time alone.
INSTANTIATE_TEST_SUITE_P(
    Convention, InfoFaultTest,
    ::testing::Values(
        InfoFault{"open_device_no", FileOperation::Open, 57, 1, platform::answer::No, {"", "", "", "", ""}},
        InfoFault{"open_device_yes", FileOperation::Open, 68, 1, platform::answer::Yes, full},
        InfoFault{"open_locked_yes", FileOperation::Open, 70, 1, platform::answer::Yes, full},
        InfoFault{"open_other_box", FileOperation::Open, 53, 1, platform::answer::Ok, {"", "", "", "", ""}},
        InfoFault{"header_read_yes", FileOperation::Read, 57, 1, platform::answer::Yes, full},
        InfoFault{"walk_read_no", FileOperation::Read, 71, 2, platform::answer::No, {"", "", "44 KHz", "16-bit", ""}},
        InfoFault{"walk_read_other_box",
                  FileOperation::Read,
                  52,
                  2,
                  platform::answer::Ok,
                  {"", "    0.4 MB", "44 KHz", "16-bit", "Stereo"}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
