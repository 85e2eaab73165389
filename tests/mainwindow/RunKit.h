#pragma once
// A stand-in main window for processing-run tests: a playlist of paths, the
// controls' enabled states, the real run boxes and the real processing
// window on real files.
//
// Every box is scripted through platform::ModalScript, in the order the run
// opens them: a box or question without its answer fails the test. The
// answering helpers of RunTest record what each box showed.

#include "RecordingMainWindow.h"
#include "WaveFixtures.h"

#include "controls/GraphicButton.h"
#include "engine/DataProcessing.h"
#include "engine/ProgramRequest.h"
#include "mainwindow/RunBoxes.h"
#include "mainwindow/core/ProcessingRun.h"
#include "platform/BusyPointer.h"
#include "platform/Modal.h"
#include "platform/core/FileSystem.h"
#include "platform/core/RiffWalk.h"
#include "platform/core/Sounds.h"
#include "shared/WindowRegistry.h"
#include "shared/core/Declare.h"
#include "shared/core/FileUtils.h"
#include "shared/core/HeaderTests.h"
#include "shared/core/Language.h"
#include "shared/core/SoundUtils.h"
#include "shared/core/WaveTime.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace runtest {

using platform::ModalScript;
using shared::MainControl;

inline const QString CrLf = QStringLiteral("\r\n");
constexpr int Yes = 6, No = 7, Ok = 1;

// Stereo 16-bit 44.1 kHz sound of `bytes` data bytes (176400: one second).
inline QByteArray stereoWave(int bytes = 176400)
{
    return testsupport::makeWave(2, 44100, 16, testsupport::pattern(bytes));
}

// A stereo 8-bit 44.1 kHz file whose format tag is `tag` (6 = A-law).
inline QByteArray taggedWave(uint16_t tag)
{
    testsupport::WaveSpec w;
    w.formatTag = tag;
    w.bits = 8;
    w.data = QByteArray(88200, '\x55');
    return w.bytes();
}

struct BoxCall {
    QString kind; // "Overwrite", "WaveFilter", "SameOutName"
    QString text; // the message, the joined lines, or "file1|file2"
    int selected = -1;
};

// The recording main window plus the run's own host.
class Host : public testsupport::RecordingMainWindow, public mainwindow::RunHost {
public:
    // ---- state ----
    bool PlaylistChanged = false;
    bool PlaylistHasName = false;
    bool SilentCall = false;
    double seconds = 0;
    std::optional<int64_t> freeBytes; // a faked free-space figure of the work folder
    bool noJobFileVisible = true;
    QString jobListToolTip;
    std::vector<BoxCall> boxes;
    std::vector<QString> converted; // InputFile of each processing window
    bool jukeBoxOpens = false;
    bool jukeBoxPurges = true; // drops vanished entries as the command does

    // ---- hooks ----
    std::function<void(engine::DataProcessing &)> windowCreated;
    std::function<void()> afterWindow;
    std::function<void()> beforeJukeBox;

    // ---- the playlist ----
    void removeEntry(int index) override
    {
        ASSERT_GE(index, 0);
        ASSERT_LT(index, entries.size());
        entries.removeAt(index);
    }

    // ---- document ----
    mainwindow::SaveResult AskSaveChanges() override
    {
        calls.push_back(QStringLiteral("AskSaveChanges"));
        if (entries.isEmpty() || !PlaylistChanged)
            return mainwindow::SaveResult::Proceed;
        const int a = platform::MessageBox(shared::windows().MainWindow,
                                           shared::GetLocalString(295) + CrLf + CrLf + shared::GetLocalString(296), 51,
                                           playlistPath());
        return a == 2 ? mainwindow::SaveResult::Cancelled : mainwindow::SaveResult::Proceed;
    }
    void setUntitled(bool changed) override
    {
        PlaylistChanged = changed;
        PlaylistHasName = false;
        windowCaption = QStringLiteral(" Sonvarik - Untitled") + (changed ? QStringLiteral(" (changed)") : QString());
    }
    bool &silentCallFlag() override { return SilentCall; }
    QString playlistPath() const { return shared::declare().AppPath + QStringLiteral("Untitled"); }

    // ---- boxes and the pointer ----
    void showMessage(const QString &text, int style, const QString &title) override
    {
        platform::MessageBox(shared::windows().MainWindow, text, style, title);
    }
    void setBusyPointer(bool busy) override { platform::setBusyPointer(busy); }
    shared::QuestionAnswer showOverwrite() override { return mainwindow::Overwrite::ask(shared::windows().MainWindow); }
    void showWaveFilter(const QStringList &ignoreList, int selectedLine) override
    {
        mainwindow::WaveFilter::present(shared::windows().MainWindow, ignoreList, selectedLine);
    }
    int showSameOutName(const QString &file1, const QString &file2) override
    {
        return mainwindow::SameOutName::choose(shared::windows().MainWindow, file1, file2);
    }

    // ---- procedures ----
    bool IsKaraokeCompatible(const QString &path) override
    {
        QString onDisk;
        if (!shared::FileExists(path, &onDisk))
            return false;
        QFile f;
        if (!platform::openFile(f, onDisk, platform::OpenFor::Read))
            return false;
        platform::RiffHeader riff;
        platform::FormatRecord format;
        if (!platform::readHeaderRecords(f, riff, format))
            return false;
        return shared::isKaraokeFormat(format);
    }
    void NewPlaylist() override
    {
        calls.push_back(QStringLiteral("NewPlaylist"));
        entries.clear();
        setUntitled(false);
    }
    void EnableFunctions(bool state) override
    {
        calls.push_back(QStringLiteral("EnableFunctions(%1)").arg(state ? 1 : 0));
        if (!state)
            return;
        seconds = 0;
        for (const QString &e : std::as_const(entries))
            seconds += shared::GetWaveTime(e);
    }
    void EmptyList_Click() override
    {
        calls.push_back(SilentCall ? QStringLiteral("EmptyList_Click(silent)") : QStringLiteral("EmptyList_Click"));
        entries.clear();
        setUntitled(false);
    }
    void refreshFileList() override
    {
        calls.push_back(shared::declare().PostProcessRefresh ? QStringLiteral("FolderList_Change(post)")
                                                             : QStringLiteral("FolderList_Change"));
    }
    // As the output panel reckons it, from the chosen output.
    double ComputeOutputSize(double s) override
    {
        const double byteRate = double(output.sampleRate()) * output.channels() * output.bits() / 8;
        return byteRate * s + 44.0 * double(entries.size());
    }
    int64_t GetDiskFreeBytes(const QString &path) override
    {
        return freeBytes ? *freeBytes : platform::freeSpaceBytes(path);
    }
    double PlaylistSeconds() const override { return seconds; }

    // ---- controls ----
    void setNoJobFileVisible(bool visible) override { noJobFileVisible = visible; }
    void setJobListToolTip(const QString &text) override { jobListToolTip = text; }

    bool JukeBox_Cmd_Click() override
    {
        calls.push_back(SilentCall ? QStringLiteral("JukeBox_Cmd_Click(silent)") : QStringLiteral("JukeBox_Cmd_Click"));
        if (beforeJukeBox)
            beforeJukeBox();
        if (jukeBoxPurges) {
            for (int i = int(entries.size()) - 1; i >= 0; --i)
                if (!shared::FileExists(entries[i]))
                    entries.removeAt(i);
            if (entries.isEmpty())
                EmptyList_Click();
        }
        const bool opened = jukeBoxOpens && !entries.isEmpty();
        if (opened)
            setPlaybackLock(shared::PlaybackLock::JukeBox); // as the juke-box's load does
        return opened;
    }
    void loadProcessingWindow() override
    {
        converted.push_back(shared::declare().InputFile);
        EXPECT_FALSE(shared::declare().PreviewMode);
        engine::LoadDataProcessing(engine::requestFromProgram(output), windowCreated);
        if (afterWindow)
            afterWindow();
    }

    std::vector<QString> boxKinds() const
    {
        std::vector<QString> k;
        for (const BoxCall &b : boxes)
            k.push_back(b.kind);
        return k;
    }
};

// Work folder W and input folder I, a main window, the settings of the
// scripted run, scripted boxes and recorded sounds.
class RunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        ASSERT_TRUE(inputs.isValid());
        shared::Declare &d = shared::declare();
        d.AppPath = QDir(QStringLiteral(SONVARIK_BINARY_DIR)).absolutePath() + QLatin1Char('/');
        d.TahomaInstalled = true;
        d.WorkFolder = W();
        d.NamingOption = 1;
        d.AutoLoad = false;
        d.AutoDelete = false;
        d.LChannel = d.RChannel = d.MChannel = QStringLiteral("Karaoke");
        d.HighQuality = false;
        window.setCentralWidget(new QWidget);
        window.show();
        shared::windows().MainWindow = &window;
        host.windowCaption = QStringLiteral(" Sonvarik - Untitled");
        platform::SoundLog::clear();
    }
    void TearDown() override { shared::windows().MainWindow = nullptr; }

    QString W() const { return work.path() + QLatin1Char('/'); }
    QString I() const { return inputs.path() + QLatin1Char('/'); }
    QString input(const QString &name, const QByteArray &bytes)
    {
        const QString p = I() + name;
        EXPECT_TRUE(testsupport::writeFile(p, bytes));
        return p;
    }
    QString output(const QString &name, const QByteArray &bytes)
    {
        const QString p = W() + name;
        EXPECT_TRUE(testsupport::writeFile(p, bytes));
        return p;
    }
    // The playlist as the user built it: EnableFunctions has counted it.
    void playlist(const QStringList &paths, bool changed = false)
    {
        host.entries = paths;
        host.PlaylistChanged = changed;
        host.EnableFunctions(true);
        host.calls.clear();
    }
    QStringList workFiles() const { return QDir(work.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    // The message boxes asked, in order (the run boxes are dialogs).
    static std::vector<platform::ModalRecord> messages()
    {
        return platform::ModalScript::records(platform::ModalRecord::Kind::Message);
    }
    std::vector<int32_t> sounds() const { return platform::SoundLog::systemSounds(); }
    // Clicks Cancel at the first progress point of the processing window of
    // `inputPath`; the question is answered Yes.
    void cancelDuring(const QString &inputPath)
    {
        ModalScript::answerMessage(Yes);
        host.windowCreated = [this, inputPath](engine::DataProcessing &w) {
            if (shared::declare().InputFile != inputPath)
                return;
            auto *window = &w;
            QObject::connect(
                window, &engine::DataProcessing::progressPointReached, window,
                [window](float) { QTimer::singleShot(0, window->cancelButton(), &QPushButton::click); },
                Qt::SingleShotConnection);
        };
    }

    // ---- box answers, queued in the order the boxes open ----
    // Presses `button` ("Yes", "YesToAll", "No", "NoToAll"; "" closes the
    // box by its title bar). `during` runs while the box is open.
    void answerOverwrite(const QString &button, std::function<void()> during = {})
    {
        ModalScript::answerDialog([this, button, during](QDialog &box) {
            host.boxes.push_back({QStringLiteral("Overwrite"), shared::declare().OverwriteMessage});
            if (during)
                during();
            if (!button.isEmpty())
                box.findChild<QPushButton *>(button)->click();
        });
    }
    void answerWaveFilter()
    {
        ModalScript::answerDialog([this](QDialog &box) {
            auto *list = box.findChild<QListWidget *>(QStringLiteral("IgnoreList"));
            QStringList lines;
            for (int i = 0; i < list->count(); ++i)
                lines << list->item(i)->text();
            host.boxes.push_back({QStringLiteral("WaveFilter"), lines.join(QLatin1Char('|')), list->currentRow()});
            emit box.findChild<controls::GraphicButton *>(QStringLiteral("Ok"))->Click();
        });
    }
    // 1 or 2: that file, then Ok; 0: closed by the title bar.
    void answerSameOutName(int choice)
    {
        ModalScript::answerDialog([this, choice](QDialog &box) {
            auto *file1 = box.findChild<QRadioButton *>(QStringLiteral("File1"));
            auto *file2 = box.findChild<QRadioButton *>(QStringLiteral("File2"));
            // The whole paths: the box shortens one too long for its line,
            // as a long temporary folder makes them.
            host.boxes.push_back(
                {QStringLiteral("SameOutName"), file1->accessibleName() + QLatin1Char('|') + file2->accessibleName()});
            if (choice == 2)
                file2->setChecked(true);
            if (choice != 0)
                emit box.findChild<controls::GraphicButton *>(QStringLiteral("Ok"))->Click();
        });
    }

    QTemporaryDir work;
    QTemporaryDir inputs;
    QMainWindow window;
    Host host;
    mainwindow::ProcessingRun run{host, host};
};

} // namespace runtest
