// Every text the program shows is whole at design size, in English and in
// French. The main road: the start-up window and the legal warning, the main
// window with an empty and a filled playlist, the header question boxes of a
// scan, the run's boxes, the processing window, the wait box and the message
// boxes. The other windows: the configuration dialog on each of its three
// tabs, the advanced and custom settings, the wizard collapsed and expanded,
// and the about box.
// Each text is measured with its control's own font (testsupport::
// clippedTexts) while the window is shown, as the program opens it; each
// window is also walked as a screen reader meets it (testsupport::
// unnamedControls): every control, menu entry and frame has a name.

#include "ClickByName.h"
#include "MainTestSupport.h"
#include "TestSupport.h"
#include "TextFit.h"
#include "WaveFixtures.h"

#include "controls/GraphicButton.h"
#include "engine/DataProcessing.h"
#include "mainwindow/DocumentCommands.h"
#include "mainwindow/MainCommands.h"
#include "mainwindow/PlaylistEditor.h"
#include "mainwindow/PleaseWait.h"
#include "mainwindow/WaveFileBrowser.h"
#include "mainwindow/Wizard.h"
#include "mainwindow/WorkArea.h"
#include "settings/Configuration.h"
#include "settings/Splash.h"
#include "shared/core/ErrorConvention.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QTabBar>
#include <QTreeWidget>

#include <map>
#include <set>

using maintest::MainTest;
using platform::ModalRecord;
using platform::ModalScript;
using platform::ModalStep;

namespace {

// Every window and box the walk must have looked at.
const std::set<QString> kOtherWindows = {
    "configuration, general",
    "configuration, stereo",
    "configuration, mono",
    "advanced settings",
    "custom settings",
    "custom settings, another folder",
    "wizard",
    "wizard, expanded",
    "about box",
};

const std::set<QString> kWindows = {
    "start-up window",
    "legal warning",
    "main window",
    "main window, filled playlist",
    "main window, language switched",
    "main window, language switched back",
    "main window, empty folder",
    "wrong header",
    "not compatible",
    "save question",
    "Overwrite",
    "WaveFilter",
    "SameOutName",
    "processing window",
    "wait box",
    "wait box, bar hidden",
    "not a valid playlist",
    "vanished file",
    "error box",
};

class TextFit : public MainTest, public ::testing::WithParamInterface<const char *> {
protected:
    void SetUp() override
    {
        MainTest::SetUp();
        // The paths the boxes show are as long as a user's, whatever the
        // temporary folder of the machine is called.
        ASSERT_TRUE(m_files.isValid());
        ASSERT_TRUE(QDir().mkpath(program()));
        platform::setProgramFolder(program());
        ASSERT_TRUE(QFile::copy(QStringLiteral(SONVARIK_BINARY_DIR "/YRN_FR.clsResources.so"),
                                program() + QStringLiteral("/YRN_FR.clsResources.so")));
        // Not-compatible files are asked about rather than hidden.
        ASSERT_TRUE(testsupport::writeFile(program() + QStringLiteral("/YRN.ini"),
                                           "[Advanced Settings]\nHideNonSupported=False\n"));
        platform::RegistryStore::SaveSetting(QStringLiteral("Custom"), QStringLiteral("Language"),
                                             QString::fromLatin1(GetParam()));
        platform::RegistryStore::SaveSetting(QStringLiteral("Custom"), QStringLiteral("InitialPath"), songs());
        platform::RegistryStore::SaveSetting(QStringLiteral("Custom"), QStringLiteral("HideWarning"),
                                             QStringLiteral("0"));
        put(songs() + QStringLiteral("Summer Night.wav"), testsupport::silentWave(2, 44100, 16, 441000));
        put(songs() + QStringLiteral("Winter Morning.wav"), testsupport::silentWave(2, 22050, 8, 22050));
    }
    void TearDown() override
    {
        if (m_main)
            m_main->unload();
        mainwindow::PleaseWait::unload();
        shared::SetLanguage(QString());
        MainTest::TearDown();
    }

    // The program started as a user starts it, the start-up window looked at
    // at each of its steps.
    mainwindow::Main &startProgram()
    {
        std::unique_ptr<settings::Splash> splash;
        settings::SplashOptions options;
        options.trace = [&](const QString &) { look(QStringLiteral("start-up window"), splash.get()); };
        lookAtDialog(QStringLiteral("legal warning"), QStringLiteral("Ok"));
        m_main = mainfixture::makeMain(mainfixture::Start::Built);
        splash = std::make_unique<settings::Splash>(*m_main, options);
        EXPECT_TRUE(splash->run());
        EXPECT_EQ(shared::declare().Language, QString::fromLatin1(GetParam()));
        return *m_main;
    }
    void expectAllLooked(const std::set<QString> &windows)
    {
        EXPECT_EQ(ModalScript::pending(), 0) << "a box the walk expected never opened";
        std::set<QString> missing;
        for (const QString &name : windows)
            if (!m_looked.count(name))
                missing.insert(name);
        EXPECT_TRUE(missing.empty())
            << QStringList(missing.begin(), missing.end()).join(QStringLiteral(", ")).toStdString();
    }

    QString program() const { return m_files.path() + QStringLiteral("/Sonvarik"); }
    QString songs() const { return m_files.path() + QStringLiteral("/Music/Songs/"); }
    static void put(const QString &path, const QByteArray &bytes)
    {
        ASSERT_TRUE(testsupport::writeFile(path, bytes)) << path.toStdString();
    }

    // Measures `window` as it stands; what does not fit is a failure under
    // `name`. The drive list's entries are the system's volume names, of any
    // length, not texts of the program.
    void look(const QString &name, QWidget *window)
    {
        ASSERT_NE(window, nullptr) << name.toStdString();
        QCoreApplication::processEvents();
        for (const QString &line : testsupport::clippedTexts(window))
            if (!line.startsWith(QLatin1String("QComboBox [DriveList]")))
                ADD_FAILURE() << GetParam() << ", " << name.toStdString() << ": " << line.toStdString();
        for (const QString &line : testsupport::unnamedControls(window))
            ADD_FAILURE() << GetParam() << ", " << name.toStdString()
                          << ": no name for a screen reader: " << line.toStdString();
        m_looked.insert(name);
    }
    // The next box looked at under `name`, then answered `answer` (a message
    // box) or closed as by its title bar (a dialog).
    void lookAtMessage(const QString &name, int answer)
    {
        ModalStep step;
        step.kind = ModalRecord::Kind::Message;
        step.answer = answer;
        step.act = [this, name](QDialog &box) { look(name, &box); };
        ModalScript::push(step);
    }
    void lookAtDialog(const QString &name, const QString &press = {})
    {
        ModalScript::answerDialog([this, name, press](QDialog &box) {
            look(name, &box);
            if (!press.isEmpty())
                testsupport::press(&box, press);
        });
    }

    // Switches the language from the Language menu and looks at the main
    // window under `name`. The file list shows what a new scan of its
    // folder would show, in texts and column widths.
    void switchLanguage(mainwindow::Main &m, const QString &language, const QString &name)
    {
        QTreeWidget *list = m.work().view().FileList;
        (language == QLatin1String("FR") ? m.ui().MenuLanguageFR : m.ui().MenuLanguageUS)->trigger();
        ASSERT_EQ(shared::declare().Language, language);
        look(name, &m);
        const auto shown = [list] {
            QStringList texts;
            for (int row = 0; row < list->topLevelItemCount(); ++row)
                for (int column = 0; column < list->columnCount(); ++column)
                    texts << list->topLevelItem(row)->text(column);
            for (int column = 0; column < list->columnCount(); ++column)
                texts << QString::number(list->columnWidth(column));
            return texts;
        };
        const QString switched = shown().join(QStringLiteral(" | "));
        m.work().browser().FolderList_Change();
        EXPECT_EQ(switched.toStdString(), shown().join(QStringLiteral(" | ")).toStdString())
            << GetParam() << ", " << name.toStdString();
    }

    QTemporaryDir m_files{QStringLiteral("/tmp/yrn-XXXXXX")};
    std::set<QString> m_looked;
};

// Looks at each processing window and wait box as it closes or opens.
class WindowWatch : public QObject {
public:
    explicit WindowWatch(std::function<void(const QString &, QWidget *)> look)
        : m_look(std::move(look))
    {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (auto *processing = qobject_cast<engine::DataProcessing *>(watched);
            processing && event->type() == QEvent::Hide) {
            processing->Chrono_Timer(); // the remaining time, as it shows after a second
            m_look(QStringLiteral("processing window"), processing);
        }
        if (auto *wait = qobject_cast<mainwindow::PleaseWait *>(watched); wait && event->type() == QEvent::Show)
            m_look(QStringLiteral("wait box"), wait);
        return false;
    }

private:
    std::function<void(const QString &, QWidget *)> m_look;
};

} // namespace

TEST_P(TextFit, EveryTextOfTheMainRoadShowsWhole)
{
    // ---- start-up: the start-up window at each of its steps, the warning
    mainwindow::Main &m = startProgram();
    ASSERT_FALSE(HasFailure());

    // ---- the main window, its playlist empty, then filled
    mainwindow::WorkArea &area = m.work();
    ASSERT_EQ(area.browser().folderPrefix(), songs());
    look(QStringLiteral("main window"), &m);
    QTreeWidgetItem *row = area.view().FileList->topLevelItem(0);
    ASSERT_NE(row, nullptr);
    row->setCheckState(0, Qt::Checked); // the user's tick
    QCoreApplication::processEvents();
    ASSERT_EQ(area.playlist().count(), 1);
    look(QStringLiteral("main window, filled playlist"), &m);

    // ---- the other language from the menu, and back
    const QString language = QString::fromLatin1(GetParam());
    switchLanguage(m, language == QLatin1String("FR") ? QStringLiteral("US") : QStringLiteral("FR"),
                   QStringLiteral("main window, language switched"));
    switchLanguage(m, language, QStringLiteral("main window, language switched back"));

    // ---- a folder with a damaged file and a mono one: the scan's questions
    const QString mixed = m_files.path() + QStringLiteral("/Music/Mixed/");
    put(mixed + QStringLiteral("Damaged.wav"), QByteArray("RIFX and nothing more"));
    put(mixed + QStringLiteral("Mono Voice.wav"), testsupport::silentWave(1, 44100, 16, 8820));
    lookAtDialog(QStringLiteral("wrong header"));
    lookAtDialog(QStringLiteral("not compatible"));
    ASSERT_TRUE(area.browser().setFolderPath(mixed));

    // ---- a folder without wave files
    ASSERT_TRUE(QDir().mkpath(m_files.path() + QStringLiteral("/Music/Empty")));
    ASSERT_TRUE(area.browser().setFolderPath(m_files.path() + QStringLiteral("/Music/Empty")));
    look(QStringLiteral("main window, empty folder"), &m);

    // ---- a run: the save question, an output that exists, an entry that
    // cannot be converted, two entries with the same output name
    const QString same1 = m_files.path() + QStringLiteral("/Music/Live/Encore.wav");
    const QString same2 = m_files.path() + QStringLiteral("/Music/Studio/Encore.wav");
    put(same1, testsupport::silentWave(2, 44100, 16, 4410));
    put(same2, testsupport::silentWave(2, 44100, 16, 4410));
    put(program() + QStringLiteral("/Summer Night_YRN.wav"), testsupport::silentWave(2, 44100, 16, 4));
    ASSERT_TRUE(area.browser().setFolderPath(songs()));
    for (const QString &path : {mixed + QStringLiteral("Mono Voice.wav"), same1, same2})
        m.addPlaylistEntry(path);
    area.playlist().SetChangedFlag();
    lookAtMessage(QStringLiteral("save question"), platform::answer::No);
    lookAtDialog(QStringLiteral("Overwrite"), QStringLiteral("Yes"));
    lookAtDialog(QStringLiteral("WaveFilter"));
    lookAtDialog(QStringLiteral("SameOutName"), QStringLiteral("Ok"));
    WindowWatch watch([this](const QString &name, QWidget *w) { look(name, w); });
    qApp->installEventFilter(&watch);
    m.Start_Click();
    qApp->removeEventFilter(&watch);

    // ---- the wait box of a playlist load: its bar hidden, its message lower
    mainwindow::PleaseWait::load(&m);
    mainwindow::PleaseWait::setBarVisible(false);
    mainwindow::PleaseWait::moveMessageDown();
    look(QStringLiteral("wait box, bar hidden"), mainwindow::PleaseWait::current());
    mainwindow::PleaseWait::unload();

    // ---- message boxes: a file that is no playlist, a vanished file, an error
    const QString notAPlaylist = m_files.path() + QStringLiteral("/Music/Notes.yrn");
    put(notAPlaylist, QByteArray("a shopping list"));
    lookAtMessage(QStringLiteral("save question"), platform::answer::No);
    ModalScript::answerFile(notAPlaylist);
    lookAtMessage(QStringLiteral("not a valid playlist"), platform::answer::Ok);
    m.documentCommands().MenuOpen_Click();

    ASSERT_TRUE(QFile::remove(songs() + QStringLiteral("Winter Morning.wav")));
    lookAtMessage(QStringLiteral("vanished file"), platform::answer::Ok);
    area.playlist().TagAll_Click();

    lookAtMessage(QStringLiteral("error box"), platform::answer::Ok);
    shared::ReportError(QStringLiteral("GetWaveTime"), 76, shared::GetLocalString(244), 16);

    expectAllLooked(kWindows);
}

TEST_P(TextFit, EveryTextOfTheOtherWindowsShowsWhole)
{
    mainwindow::Main &m = startProgram();
    ASSERT_FALSE(HasFailure());

    // ---- the configuration dialog, tab by tab, and the advanced settings
    // opened from its first tab
    ModalScript::answerDialog([this](QDialog &box) {
        auto &dialog = static_cast<settings::Configuration &>(box);
        QTabBar *tabs = dialog.ui().TabStrip;
        look(QStringLiteral("configuration, general"), &box);
        lookAtDialog(QStringLiteral("advanced settings"), QStringLiteral("Cancel"));
        dialog.Adv_Cfg_Click();
        tabs->setCurrentIndex(1);
        look(QStringLiteral("configuration, stereo"), &box);
        tabs->setCurrentIndex(2);
        look(QStringLiteral("configuration, mono"), &box);
        // Two tabs that read alike could not be told apart.
        const QString stereo = tabs->tabText(1), mono = tabs->tabText(2);
        EXPECT_NE(stereo.left(std::min(stereo.size(), mono.size())), mono.left(std::min(stereo.size(), mono.size())));
        testsupport::press(&box, QStringLiteral("Cancel"));
    });
    m.commands().Config_Cmd_Click();

    // ---- the custom settings, the start folder as saved, then another one
    lookAtDialog(QStringLiteral("custom settings"), QStringLiteral("Cancel"));
    m.commands().MenuCustom_Click();
    ASSERT_TRUE(m.work().browser().setFolderPath(m_files.path() + QStringLiteral("/Music/")));
    lookAtDialog(QStringLiteral("custom settings, another folder"), QStringLiteral("Cancel"));
    m.commands().MenuCustom_Click();

    // ---- the wizard as it opens, then with the list of a scan
    ModalScript::answerDialog([this](QDialog &box) {
        auto &wizard = static_cast<mainwindow::Wizard &>(box);
        look(QStringLiteral("wizard"), &box);
        wizard.ui().SearchFrom->setText(songs());
        emit wizard.ui().ScanBtn->Click();
        look(QStringLiteral("wizard, expanded"), &box);
        testsupport::press(&box, QStringLiteral("CloseWizardBtn"));
    });
    m.commands().MenuWizard_Click();

    // ---- the about box
    lookAtDialog(QStringLiteral("about box"), QStringLiteral("cmdOK"));
    m.commands().About_Cmd_Click();

    expectAllLooked(kOtherWindows);
}

INSTANTIATE_TEST_SUITE_P(Languages, TextFit, ::testing::Values("US", "FR"),
                         [](const auto &info) { return std::string(info.param); });
