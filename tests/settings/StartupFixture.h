#pragma once
// A stand-in main window for the start-up sequence, and a fixture that gives
// each test an empty store, a private temporary folder and a fast clock.

#include "ClickByName.h"
#include "RecordingMainWindow.h"

#include "platform/Modal.h"
#include "platform/core/Clock.h"
#include "platform/core/Locale.h"
#include "platform/core/PluginLibrary.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/RegistryStore.h"
#include "platform/core/TimedWait.h"
#include "settings/Splash.h"
#include "shared/core/Declare.h"
#include "shared/core/Language.h"
#include "shared/core/MainWindowHost.h"
#include "shared/core/Startup.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace startuptest {

// One line per event of the sequence, in order: the start-up window's own
// steps and what the stand-in main window was asked to do.
using Log = QStringList;

// Plays the main window as far as the start-up sequence sees it: its load
// writes the step label and waits 1 s, its unload deletes the temporary
// sound files; everything is recorded.
class FakeMain : public testsupport::RecordingMainWindow {
public:
    explicit FakeMain(Log &log)
        : m_log(log)
    {
        m_window.setObjectName(QStringLiteral("Main"));
    }

    void load() override
    {
        const auto &d = shared::declare();
        firstScanPendingAtLoad = d.FirstScanPending;
        tahomaAtLoad = d.TahomaInstalled;
        shared::SetStartupStep(QStringLiteral(" ") + shared::GetLocalString(218));
        platform::timedWait(1.0);
        m_log << QStringLiteral("main-load");
    }
    void unload() override
    {
        m_log << QStringLiteral("main-unload");
        shared::DeleteTemporarySoundFiles();
    }
    void showWindow() override
    {
        m_log << QStringLiteral("main-shown");
        m_window.show();
    }
    void hideFileListWhenEmpty() override { m_log << QStringLiteral("file-list-hidden"); }
    void setDriveAndFolder(const QString &folder) override
    {
        m_log << QStringLiteral("start-folder");
        startFolder = folder;
    }
    QWidget *widget() override { return &m_window; }

    bool firstScanPendingAtLoad = true;
    bool tahomaAtLoad = false;
    QString startFolder;

private:
    Log &m_log;
    QWidget m_window;
};

// Answers the legal warning by pressing `Ok`, the tick box left as `ticked`.
inline void answerWarning(Log &log, bool ticked = true)
{
    platform::ModalScript::answerDialog([&log, ticked](QDialog &box) {
        log << QStringLiteral("warning");
        testsupport::tick(&box, QStringLiteral("TjsAfficher"), ticked);
        testsupport::press(&box, QStringLiteral("Ok"));
    });
}

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile::remove(platform::RegistryStore::filePath());
        ASSERT_TRUE(m_temp.isValid());
        tempFolder = m_temp.path() + QStringLiteral("/");
        qputenv("TEMP", m_temp.path().toLocal8Bit());
        qunsetenv("TMP");
        // The build folder is the program folder: the French text server
        // lies there. The user's locale is American English unless a test
        // says otherwise; every load of a server library is recorded.
        platform::setProgramFolder(QStringLiteral(SONVARIK_BINARY_DIR));
        platform::setUserLocaleNameOverride(QStringLiteral("en_US"));
        platform::setPluginLoadHook([this](const QString &path) {
            libraryLoads << path;
            return true;
        });
        // A stopped clock: every wait ends exactly at its end.
        platform::Clock::setManual(true);
        platform::Clock::setNow(100.5);
    }
    void TearDown() override
    {
        platform::Clock::setManual(false);
        shared::SetLanguage(QString()); // releases the server
        platform::setPluginLoadHook({});
        platform::setUserLocaleNameOverride(QString());
        platform::setProgramFolder(QString());
        QFile::remove(platform::RegistryStore::filePath());
        qunsetenv("TEMP");
    }

    static void store(const QString &section, const QString &key, const QString &value)
    {
        platform::RegistryStore::SaveSetting(section, key, value);
    }

    // Runs the whole sequence with the stand-in main window.
    bool runSplash(settings::SplashOptions options = {})
    {
        if (!options.trace)
            options.trace = [this](const QString &step) { log << step; };
        splash = std::make_unique<settings::Splash>(main, options);
        return splash->run();
    }

    QStringList temporaryFiles() const
    {
        return QDir(tempFolder).entryList({QStringLiteral("YRN_*")}, QDir::Files, QDir::Name);
    }

    QTemporaryDir m_temp;
    QString tempFolder;
    QStringList libraryLoads;
    Log log;
    FakeMain main{log};
    std::unique_ptr<settings::Splash> splash;
};

} // namespace startuptest
