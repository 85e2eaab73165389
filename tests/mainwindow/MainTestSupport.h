/*
 * Builds the program's real main window with its document, output and media pieces replaced by
 * recorders. All of them write into one Calls object owned by the MainTest fixture, where the test
 * reads what the window asked for. SetUp prepares the process-wide state before any window exists,
 * makeMain() or loadMain() then creates one, and TearDown destroys it before that state is put
 * back.
 */
#pragma once
// A main window under test: fresh program-wide state, a private program
// folder and store, a fast clock, and recording stand-ins for the window's
// later pieces.

#include "MainFixture.h"

#include "mainwindow/Main.h"

#include "platform/FileTypeRegistry.h"
#include "platform/Modal.h"
#include "platform/core/Clock.h"
#include "platform/core/MediaControl.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/RegistryStore.h"
#include "platform/core/Sounds.h"
#include "shared/core/Declare.h"
#include "shared/core/Language.h"

#include <QComboBox>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace maintest {

struct Calls {
    std::vector<bool> enableFunctions;
    QStringList loaded;
    int askSave = 0;
    // An input rather than a record: the test sets it to choose the reply to AskSaveChanges(),
    // where true lets the window proceed and false cancels.
    bool askSaveAnswer = true;
    std::vector<std::pair<QString, int>> listClicks; // list name, entry
    QStringList media;                               // commands and settings, in order
    int registrations = 0;
    int quits = 0;
};

class Document : public mainwindow::PlaylistDocument {
public:
    explicit Document(Calls &c)
        : m_c(c)
    {}
    void EnableFunctions(bool state) override { m_c.enableFunctions.push_back(state); }
    // Notes the path without opening the file, so a test may name one that does not exist.
    void LoadYRNFile(const QString &path) override { m_c.loaded << path; }
    mainwindow::SaveResult AskSaveChanges() override
    {
        ++m_c.askSave;
        return m_c.askSaveAnswer ? mainwindow::SaveResult::Proceed : mainwindow::SaveResult::Cancelled;
    }

private:
    Calls &m_c;
};

class Output : public mainwindow::OutputChoices {
public:
    explicit Output(Calls &c)
        : m_c(c)
    {}
    // The list is noted by its object name, so tests compare names instead of widget pointers.
    void listClicked(QComboBox &list, int index) override { m_c.listClicks.emplace_back(list.objectName(), index); }

private:
    Calls &m_c;
};

// Records what the window asks of its media control; plays nothing.
class Media : public platform::MediaControl {
public:
    explicit Media(Calls &c)
        : m_c(c)
    {}
    // Settings go into the same list as the commands, as text such as "Notify=1" or "Wait=0", so a
    // test can check their order against each other.
    void setDeviceType(const QString &type) override { m_c.media << QStringLiteral("DeviceType=") + type; }
    void setNotify(bool on) override { m_c.media << QStringLiteral("Notify=%1").arg(on); }
    void setWait(bool on) override { m_c.media << QStringLiteral("Wait=%1").arg(on); }
    int command(const QString &command) override
    {
        m_c.media << command;
        // Every command gets 0 back, whatever its text.
        return 0;
    }

private:
    Calls &m_c;
};

// The store as a set of "section/key=value" lines.
inline std::set<QString> storeContents()
{
    QSettings store(platform::RegistryStore::filePath(), QSettings::IniFormat);
    // A sorted set, so comparing two stores does not depend on the order in which keys were
    // written.
    std::set<QString> lines;
    for (const QString &key : store.allKeys())
        lines.insert(key + QLatin1Char('=') + store.value(key).toString());
    return lines;
}

inline void clearStore()
{
    // A file that is not there is no error; the result is ignored.
    QFile::remove(platform::RegistryStore::filePath());
}

class MainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_programFolder.isValid());
        // The clock scale holds for the whole process, so TearDown has to set it back to 1.0.
        platform::Clock::setTimeScale(1000.0);
        platform::setProgramFolder(m_programFolder.path());
        platform::SoundLog::clear();
        platform::ModalScript::clearRecords();
        clearStore();
        shared::SetLanguage(QStringLiteral("US"));
        auto &d = shared::declare();
        d.AppShortName = QStringLiteral("YRN");
        d.TahomaInstalled = true;
        d.ClickSoundFile = QStringLiteral("/tmp/click-for-tests.wav");
    }

    void TearDown() override
    {
        // The window goes first, while the program folder and clock it ran with are still in
        // force. m_programFolder is declared after m_main and would otherwise be deleted before
        // it.
        m_main.reset();
        platform::setProgramFolder(QString());
        platform::Clock::setTimeScale(1.0);
    }

    // A window with recording pieces; `arguments` after the program name.
    mainwindow::Main &makeMain(const QStringList &arguments = {})
    {
        mainwindow::MainOptions o;
        o.parts.document = std::make_unique<Document>(calls);
        o.parts.output = std::make_unique<Output>(calls);
        o.parts.media = std::make_unique<Media>(calls);
        o.registerFileType = [this](const platform::FileTypeRegistration &) { ++calls.registrations; };
        o.quit = [this] { ++calls.quits; };
        // The new window is built before the assignment destroys an earlier one, so on a second
        // call both exist for a moment and write to the same calls. The reference from the first
        // call is then dead.
        m_main = mainfixture::makeMain(mainfixture::Start::Built, std::move(o), arguments);
        return *m_main;
    }

    mainwindow::Main &loadMain(const QStringList &arguments = {})
    {
        // Stops after load(); the window is not shown.
        mainwindow::Main &m = makeMain(arguments);
        m.load();
        return m;
    }

    QString programFolder() const { return m_programFolder.path(); }

    // Puts the French text server (built beside the tests) in the program
    // folder; false when it is not built.
    bool provideFrenchServer() const
    {
        const QString server = QStringLiteral(SONVARIK_BINARY_DIR "/YRN_FR.clsResources.so");
        // QFile::copy does not overwrite, so a second call in the same test also returns false.
        return QFile::exists(server)
            && QFile::copy(server, programFolder() + QStringLiteral("/YRN_FR.clsResources.so"));
    }

    // Declared before m_main so that it outlives the window, whose pieces hold references to it.
    Calls calls;
    std::unique_ptr<mainwindow::Main> m_main;
    QTemporaryDir m_programFolder;
};

} // namespace maintest
