/*
 * Gives each test a private program folder with its own ini file, then opens the configuration
 * dialog through ShowConfiguration and drives it from code while it is shown. Answers for boxes
 * that open over the dialog are collected beforehand; run queues the dialog's own answer ahead of
 * them, and they serve that one run. The settings live in the shared object behind declare, so
 * tests write them with setRunning and compare snapshots from Nine::running.
 */
#pragma once
// The configuration dialog under test: a private program folder P holding
// the default YRN.ini, an owner window, scripted boxes and counted clicks.

#include "settings/AdvancedSettings.h"
#include "settings/ChannelChoices.h"
#include "settings/Configuration.h"

#include "controls/GraphicButton.h"
#include "platform/Modal.h"
#include "platform/core/FileFaults.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/Sounds.h"
#include "shared/core/Declare.h"
#include "shared/core/Language.h"
#include "shared/core/Settings.h"

#include "ClickByName.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace configtest {

using platform::ModalRecord;
using platform::ModalScript;
using settings::Advanced_Cfg;
using settings::Configuration;

// The nine running settings, comparable and printable.
struct Nine {
    QString WorkFolder;
    bool AutoLoad = false;
    bool AutoDelete = false;
    QString LChannel, RChannel, MChannel;
    int NamingOption = 0;
    bool HideNonSupported = false;
    bool HighQuality = false;

    // Copies the values, so a snapshot taken before the dialog opens is unaffected by what the
    // dialog changes. The list must follow the member order of Nine, since it fills the struct by
    // position.
    static Nine running()
    {
        const auto &d = shared::declare();
        return {d.WorkFolder, d.AutoLoad,     d.AutoDelete,       d.LChannel,   d.RChannel,
                d.MChannel,   d.NamingOption, d.HideNonSupported, d.HighQuality};
    }
    bool operator==(const Nine &) const = default;
};

inline void setRunning(const Nine &n)
{
    auto &d = shared::declare();
    d.WorkFolder = n.WorkFolder;
    d.AutoLoad = n.AutoLoad;
    d.AutoDelete = n.AutoDelete;
    d.LChannel = n.LChannel;
    d.RChannel = n.RChannel;
    d.MChannel = n.MChannel;
    // The cast keeps eight bits, so only 0 to 255 come back unchanged: 256 would be stored as 0,
    // and running() would no longer equal n.
    d.NamingOption = uint8_t(n.NamingOption);
    d.HideNonSupported = n.HideNonSupported;
    d.HighQuality = n.HighQuality;
}

inline std::ostream &operator<<(std::ostream &os, const Nine &n)
{
    return os << n.WorkFolder.toStdString() << ", " << n.AutoLoad << ", " << n.AutoDelete << ", "
              << n.LChannel.toStdString() << "/" << n.RChannel.toStdString() << "/" << n.MChannel.toStdString() << ", "
              << n.NamingOption << ", " << n.HideNonSupported << ", " << n.HighQuality;
}

inline void clickTab(QTabBar *strip, int index)
{
    // The click lands in the middle of the tab's rectangle, so the index must exist and the strip
    // must be laid out.
    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(index).center());
}

inline QRadioButton *option(const QDialog &dialog, const char *name)
{
    return dialog.findChild<QRadioButton *>(QString::fromLatin1(name));
}

class ConfigTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_programFolder.isValid());
        platform::setProgramFolder(m_programFolder.path());
        shared::SetLanguage(QStringLiteral("US"));
        auto &d = shared::declare();
        d.AppShortName = QStringLiteral("YRN");
        d.TahomaInstalled = true;
        d.ClickSoundFile = QStringLiteral("/tmp/click-for-tests.wav");
        d.AppPath = P();
        d.IniFile = P() + QStringLiteral("YRN.ini");
        // The paths must already point into the private folder, or the load would work on another
        // file. The bytes are read afterwards as the baseline for iniBytes.
        shared::LoadIniSettings(); // the default file
        defaultFile = testsupport::readFile(d.IniFile);
        ASSERT_FALSE(defaultFile.isEmpty());
        // The sound log outlives a test, so it is emptied for clicks() to count this test's sounds
        // alone.
        platform::SoundLog::clear();
        owner.resize(632, 434);
        owner.show();
    }

    void TearDown() override
    {
        // Faults and the program folder are process-wide, so both are reset before m_programFolder
        // is destroyed and its directory removed.
        platform::FileFaults::clear();
        platform::setProgramFolder(QString());
    }

    // The program folder, ending in "/".
    QString P() const { return m_programFolder.path() + QLatin1Char('/'); }
    QByteArray iniBytes() const { return testsupport::readFile(shared::declare().IniFile); }

    int clicks() const { return int(platform::SoundLog::files().count(shared::declare().ClickSoundFile)); }

    // Opens the configuration dialog through its entry point; `act` runs
    // while it is shown.
    settings::ConfigurationOutcome run(const std::function<void(Configuration &)> &act)
    {
        // Queued first, because the other boxes open over this dialog. If the dialog has another
        // type, the assertion leaves only this lambda and act is not run.
        ModalScript::answerDialog([act](QDialog &d) {
            auto *config = qobject_cast<Configuration *>(&d);
            ASSERT_NE(config, nullptr);
            act(*config);
        });
        for (platform::ModalStep &step : m_after)
            ModalScript::push(std::move(step));
        // The steps have been moved from, so they are dropped and the next run starts with none.
        m_after.clear();
        return settings::ShowConfiguration(&owner);
    }

    // Answers, in order, of what opens over the dialog during the next run().
    void answerAdvanced(const std::function<void(Advanced_Cfg &)> &act)
    {
        platform::ModalStep step;
        step.kind = ModalRecord::Kind::Dialog;
        // The callback is copied because it runs later, during run(), when this method has already
        // returned.
        step.act = [act](QDialog &d) {
            auto *advanced = qobject_cast<Advanced_Cfg *>(&d);
            ASSERT_NE(advanced, nullptr);
            act(*advanced);
        };
        m_after.push_back(std::move(step));
    }
    void answerBox(int answer)
    {
        platform::ModalStep step;
        step.kind = ModalRecord::Kind::Message;
        step.answer = answer;
        m_after.push_back(std::move(step));
    }
    void answerChooser(const QString &folder)
    {
        platform::ModalStep step;
        step.kind = ModalRecord::Kind::Folder;
        step.fileName = folder;
        m_after.push_back(std::move(step));
    }

    // The messages shown so far.
    std::vector<ModalRecord> messages() const { return platform::ModalScript::records(ModalRecord::Kind::Message); }

    QWidget owner;
    QByteArray defaultFile;

private:
    QTemporaryDir m_programFolder;
    std::vector<platform::ModalStep> m_after;
};

} // namespace configtest
