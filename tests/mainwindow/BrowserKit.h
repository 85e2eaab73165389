/*
 * Builds a real WorkArea over plain Qt controls, without the program's main window, and gives
 * tests a fixture with helpers to read rows, click and prepare folders. TestWindow creates the
 * controls, hands their addresses to the WorkArea in a MainView, and then reads results back from
 * the same controls. Enable switches travel the other way, through Host, which turns each one into
 * a change on the matching control. Document state and the SilentCall and MciPlaying flags are
 * shared by address, so a test and the work area see the same values. Box answers are queued in
 * ModalScript and must be in place before the action that opens the box.
 */
#pragma once
// A small window with the controls the file browser, the playlist and the
// output panel work on, the fixture folders and the box answers their tests
// share.

#include "RecordingMainWindow.h"
#include "WaveFixtures.h"

#include "controls/GraphicButton.h"
#include "mainwindow/MainView.h"
#include "mainwindow/OutputPanel.h"
#include "mainwindow/PlaylistEditor.h"
#include "mainwindow/PleaseWait.h"
#include "mainwindow/WaveFileBrowser.h"
#include "mainwindow/WorkArea.h"
#include "mainwindow/core/DocumentState.h"
#include "platform/BusyPointer.h"
#include "platform/Modal.h"
#include "platform/core/FileFaults.h"
#include "platform/core/Sounds.h"
#include "shared/WindowTexts.h"
#include "shared/core/Declare.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace browserkit {

using platform::ModalRecord;
using platform::ModalScript;

// The main window's controls, built plainly.
struct TestWindow {
    // Members are initialised in the order written, so central has to exist before the controls
    // that name it as parent. They are destroyed in reverse, so area goes while the window and its
    // controls are still alive.
    QMainWindow window;
    QWidget *central = new QWidget;
    QComboBox *DriveList = new QComboBox(central);
    QListWidget *FolderList = new QListWidget(central);
    QTreeWidget *FileList = new QTreeWidget(central);
    QPlainTextEdit *NoWaveFile = new QPlainTextEdit(central);
    controls::GraphicButton *TagAll = new controls::GraphicButton(central);
    controls::GraphicButton *Play = new controls::GraphicButton(central);
    controls::GraphicButton *Stop = new controls::GraphicButton(central);
    QListWidget *JobList = new QListWidget(central);
    QPlainTextEdit *NoJobFile = new QPlainTextEdit(central);
    controls::GraphicButton *UnSelect = new controls::GraphicButton(central);
    controls::GraphicButton *EmptyList = new controls::GraphicButton(central);
    controls::GraphicButton *Preview = new controls::GraphicButton(central);
    controls::GraphicButton *JukeBox_Cmd = new controls::GraphicButton(central);
    controls::GraphicButton *Start = new controls::GraphicButton(central);
    // Null until the constructor has built the menu, which is why Host tests both actions before
    // using them.
    QAction *MenuSave = nullptr;
    QAction *MenuSaveAs = nullptr;
    QLabel *TotalDuration = new QLabel(central);
    QLabel *TotalDuration_Value = new QLabel(central);
    QLabel *OutFileSize = new QLabel(central);
    QLabel *OutFileSize_Value = new QLabel(central);
    QComboBox *ChannelInfo = new QComboBox(central);
    QComboBox *OutputSampleRate = new QComboBox(central);
    QComboBox *OutputBitResolution = new QComboBox(central);

    // Each setter calls restore with the two other values read back from the document, so it
    // changes one field and leaves the rest. The callback captures this and shows the caption as
    // the window title.
    mainwindow::DocumentState document{[this](const QString &text) { window.setWindowTitle(text); }};
    void setPlaylistPath(const QString &path) { document.restore(path, document.hasName(), document.changed()); }
    void setPlaylistHasName(bool named) { document.restore(document.path(), named, document.changed()); }
    void setPlaylistChanged(bool changed) { document.restore(document.path(), document.hasName(), changed); }
    bool SilentCall = false;
    bool MciPlaying = false;

    // Filled near the end of the constructor. Until then Host finds it null and drops switches for
    // the window body.
    std::unique_ptr<mainwindow::WorkArea> area;

    // The window as the enabled rule sees it: the rule's switches land on
    // these controls.
    struct Host : testsupport::RecordingMainWindow {
        explicit Host(TestWindow &w)
            : kit(w)
        {}
        // Held by reference, and the document callback and click recorders capture this, so a
        // TestWindow must stay where it was built and must not be copied or moved.
        TestWindow &kit;
        void enableControl(Control control, bool on) override
        {
            // The base class gets every switch first, including those for controls that have no
            // case below and end in default.
            RecordingMainWindow::enableControl(control, on);
            using C = shared::MainControl;
            // At most one of these two is set by the switch. Graphic buttons are kept apart
            // because they are switched through their own Enabled(), not through
            // QWidget::setEnabled(). The menu and body cases act at once and leave both null.
            controls::GraphicButton *button = nullptr;
            QWidget *widget = nullptr;
            switch (control) {
            case C::DriveList: widget = kit.DriveList; break;
            case C::FolderList: widget = kit.FolderList; break;
            case C::FileList: widget = kit.FileList; break;
            case C::JobList: widget = kit.JobList; break;
            case C::TagAll: button = kit.TagAll; break;
            case C::PlaySelection0: button = kit.Play; break;
            case C::PlaySelection1: button = kit.Stop; break;
            case C::UnSelect: button = kit.UnSelect; break;
            case C::EmptyList: button = kit.EmptyList; break;
            case C::Preview: button = kit.Preview; break;
            case C::JukeBox_Cmd: button = kit.JukeBox_Cmd; break;
            case C::Start: button = kit.Start; break;
            case C::ChannelInfo: widget = kit.ChannelInfo; break;
            case C::OutputSampleRate: widget = kit.OutputSampleRate; break;
            case C::OutputBitResolution: widget = kit.OutputBitResolution; break;
            case C::MenuSave:
                if (kit.MenuSave)
                    kit.MenuSave->setEnabled(on);
                break;
            case C::MenuSaveAs:
                if (kit.MenuSaveAs)
                    kit.MenuSaveAs->setEnabled(on);
                break;
            case C::WindowBody:
                if (kit.area)
                    kit.area->setBodyEnabled(on);
                break;
            default: break;
            }
            if (button)
                button->Enabled(on);
            else if (widget)
                widget->setEnabled(on);
        }
        // Both counts are read from the controls at the moment of the call, so rows a test adds or
        // removes directly count at once.
        bool fileListHasRows() const override { return kit.FileList->topLevelItemCount() > 0; }
        int playlistCount() const override { return kit.JobList->count(); }
        QWidget *widget() override { return &kit.window; }
    };
    Host host{*this};

    // The two vectors grow together: playSilent[n] is the value SilentCall had when playCalls[n]
    // was made.
    std::vector<int> playCalls; // PlaySelection_Click indexes, with SilentCall
    std::vector<bool> playSilent;
    int previewCalls = 0;

    TestWindow()
    {
        // The window takes ownership of central here, and with it of the controls parented to it.
        // None of them is deleted by hand.
        window.setCentralWidget(central);
        QMenu *menu = window.menuBar()->addMenu(QStringLiteral("Playlist"));
        MenuSave = menu->addAction(QStringLiteral("Save"));
        MenuSaveAs = menu->addAction(QStringLiteral("Save as"));
        // rowTexts() reads this same number of columns, so the two must change together.
        FileList->setColumnCount(6);
        FileList->setHeaderLabels({QStringLiteral("File name"), QStringLiteral("Track time"),
                                   QStringLiteral("File size"), QStringLiteral("Sample rate"),
                                   QStringLiteral("Bit resolution"), QStringLiteral("Output mode")});
        shared::setTextTag(Play, 104);
        shared::setTextTag(OutFileSize_Value, 169);
        ChannelInfo->addItems({QStringLiteral("Stereo"), QStringLiteral("Mono")});
        OutputSampleRate->addItems({QStringLiteral("44 KHz"), QStringLiteral("22 KHz"), QStringLiteral("11 KHz")});
        OutputBitResolution->addItems({QStringLiteral("16-bit"), QStringLiteral("8-bit")});

        document.untitle(false);

        mainwindow::MainView v;
        v.window = &window;
        v.host = &host;
        v.windowBody = {central, window.menuBar()};
        v.DriveList = DriveList;
        v.FolderList = FolderList;
        v.FileList = FileList;
        v.NoWaveFile = NoWaveFile;
        v.TagAll = TagAll;
        // The order gives the indexes: 0 is Play and 1 is Stop, matching PlaySelection0 and
        // PlaySelection1 in Host.
        v.PlaySelection = {Play, Stop};
        v.JobList = JobList;
        v.NoJobFile = NoJobFile;
        v.UnSelect = UnSelect;
        v.EmptyList = EmptyList;
        v.Preview = Preview;
        v.JukeBox_Cmd = JukeBox_Cmd;
        v.Start = Start;
        v.MenuSave = MenuSave;
        v.MenuSaveAs = MenuSaveAs;
        v.TotalDuration = TotalDuration;
        v.TotalDuration_Value = TotalDuration_Value;
        v.OutFileSize = OutFileSize;
        v.OutFileSize_Value = OutFileSize_Value;
        v.ChannelInfo = ChannelInfo;
        v.OutputSampleRate = OutputSampleRate;
        v.OutputBitResolution = OutputBitResolution;
        v.document = &document;
        // Passed by address so that a flag set by a test after construction is seen by the work
        // area, and the other way round.
        v.SilentCall = &SilentCall;
        v.MciPlaying = &MciPlaying;
        area = std::make_unique<mainwindow::WorkArea>(v);
        // The recorders are set before the controls are connected, so a click that comes through
        // finds them in place. SilentCall is copied at the time of the call, because it may have
        // changed again before the test looks.
        area->PlaySelection_Click = [this](int i) {
            playCalls.push_back(i);
            playSilent.push_back(SilentCall);
        };
        area->Preview_Click = [this] { ++previewCalls; };
        area->connectControls();
        area->connectOutputChoices();
        // Needs the finished area, since switches that follow from it may be meant for the window
        // body, which Host reaches through area.
        area->playlist().EnableFunctions(false);
        window.show();
    }

    mainwindow::WaveFileBrowser &browser() { return area->browser(); }
    mainwindow::PlaylistEditor &playlist() { return area->playlist(); }
    mainwindow::OutputPanel &panel() { return area->panel(); }

    // Returns the first row whose name matches exactly, case included, so "d.wav" does not find
    // "D.WAV". Null when there is no such row.
    QTreeWidgetItem *row(const QString &name) const
    {
        for (int i = 0; i < FileList->topLevelItemCount(); ++i)
            if (FileList->topLevelItem(i)->text(0) == name)
                return FileList->topLevelItem(i);
        return nullptr;
    }
    QStringList rowNames() const
    {
        QStringList out;
        for (int i = 0; i < FileList->topLevelItemCount(); ++i)
            out.append(FileList->topLevelItem(i)->text(0));
        return out;
    }
    // Gives six texts for a row that exists and an empty list for one that does not, so a missing
    // row differs from a row with blank cells.
    QStringList rowTexts(const QString &name) const
    {
        QStringList out;
        if (const QTreeWidgetItem *r = row(name))
            for (int c = 0; c < 6; ++c)
                out.append(r->text(c));
        return out;
    }
    // The names of the ticked rows, in row order.
    QStringList ticked() const
    {
        QStringList out;
        for (int i = 0; i < FileList->topLevelItemCount(); ++i)
            if (FileList->topLevelItem(i)->checkState(0) == Qt::Checked)
                out.append(FileList->topLevelItem(i)->text(0));
        return out;
    }
    // The user's click on a row's tick box, and the handler it queues.
    void userTick(const QString &name)
    {
        // A missing row fails the test and leaves this helper only; the calling test runs on.
        QTreeWidgetItem *r = row(name);
        ASSERT_NE(r, nullptr) << name.toStdString();
        r->setCheckState(0, r->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        // The handler is queued rather than run by the tick itself, so without this the test would
        // look at the state before it.
        QCoreApplication::processEvents();
    }
};

// Fresh program state for each test: English texts and numbers, the
// program folder in a temporary folder, the header warning on, unsupported
// files hidden, every scripted answer used by the end.
class BrowserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        auto &d = shared::declare();
        // Only the path is set, with the closing slash; the app folder itself is not created here.
        d.AppPath = temp.path() + QStringLiteral("/app/");
        d.ShowHeaderWarning = true;
        d.HideNonSupported = true;
        d.TahomaInstalled = true;
        // The default locale belongs to the whole process, so it is set here and put back in
        // TearDown in case a test changed it.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        platform::FileFaults::clear();
        platform::SoundLog::clear();
    }
    void TearDown() override
    {
        // Faults and the wait box are also process-wide, and what a test leaves behind would
        // otherwise reach the next one.
        platform::FileFaults::clear();
        mainwindow::PleaseWait::unload();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // Creates the folder, with missing parents, or accepts one that exists. The path comes back
    // without a closing slash.
    QString folder(const QString &name)
    {
        const QString path = temp.path() + QLatin1Char('/') + name;
        QDir().mkpath(path);
        return path;
    }
    static void write(const QString &path, const QByteArray &bytes)
    {
        ASSERT_TRUE(testsupport::writeFile(path, bytes)) << path.toStdString();
    }

    static std::vector<ModalRecord> records(ModalRecord::Kind kind) { return platform::ModalScript::records(kind); }
    static std::vector<ModalRecord> messages() { return records(ModalRecord::Kind::Message); }
    static std::vector<ModalRecord> dialogs() { return records(ModalRecord::Kind::Dialog); }

    // Deletes its folder when the fixture object is destroyed, which is after TearDown has run.
    QTemporaryDir temp;
};

// The fixture wave files (data bytes are zeros).
using testsupport::silentWave;
// At 2 channels, 44100 Hz and 2 bytes a sample, a second takes 176400 bytes, so 441000 data bytes
// last 2.5 s.
inline QByteArray aWav()
{
    return silentWave(2, 44100, 16, 441000);
}
// As a.wav, with the data size that makes a file of `fileBytes`.
inline QByteArray aWavOfLength(int fileBytes)
{
    // The 44 bytes are the header in front of the data: a file of 262144 bytes gets 262100 data
    // bytes. fileBytes must therefore be at least 44.
    return silentWave(2, 44100, 16, fileBytes - 44);
}

// Builds folder F of the browser's fixture table in `dir`.
inline void makeFolderF(const QString &dir)
{
    auto put = [&](const char *name, const QByteArray &bytes) {
        ASSERT_TRUE(testsupport::writeFile(dir + QLatin1Char('/') + QString::fromUtf8(name), bytes));
    };
    put("a.wav", aWav());
    // 8-bit stereo at 22050 Hz takes 44100 bytes a second, so this one lasts 3.5 s.
    put("b.wave", silentWave(2, 22050, 8, 154350));
    put("c.wav.bak", silentWave(2, 11025, 16, 44100));
    // This file and D.WAV are exactly 256 KB and 3 MB long, counting 1024 bytes to the KB.
    put("q.wav", aWavOfLength(262144));
    put("D.WAV", aWavOfLength(3145728));
    put("song [live].wav", aWav());
    put(".hidden.wav", aWav());
    // A folder with a wave file's name, which a listing that goes by the name alone would take for
    // a file.
    QDir().mkpath(dir + QStringLiteral("/dir.wav"));
    put("mono.wav", silentWave(1, 44100, 16, 88200));
    QByteArray bad = aWav();
    // Swaps only the first four bytes, so the length and all the other header fields stay those of
    // a.wav.
    bad.replace(0, 4, "RIFX");
    put("bad.wav", bad);
}

// Answers the next header-check box by its button.
inline void answerNotCompatible(const char *button, std::function<void()> then = {})
{
    // The answer runs later, when the box opens, so button and then are captured by value. Only
    // the pointer of button is copied, so pass a string literal or text that lives as long. then
    // runs after the click, still inside the answer.
    ModalScript::answerDialog([button, then](QDialog &box) {
        EXPECT_EQ(box.objectName(), QStringLiteral("NotCompatible"));
        if (auto *b = box.findChild<QPushButton *>(QLatin1String(button)))
            b->click();
        else
            ADD_FAILURE() << "no button " << button;
        if (then)
            then();
    });
}
inline void answerWrongHeader(std::function<void()> then = {})
{
    ModalScript::answerDialog([then](QDialog &box) {
        EXPECT_EQ(box.objectName(), QStringLiteral("WrongHeader"));
        // Looked up as a plain widget and then cast, so Ok may be any kind of QAbstractButton, not
        // just a QPushButton.
        if (auto *ok = box.findChild<QWidget *>(QStringLiteral("Ok")))
            if (auto *b = qobject_cast<QAbstractButton *>(ok))
                b->click();
        if (then)
            then();
    });
}

} // namespace browserkit
