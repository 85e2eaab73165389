#pragma once
// Common set-up of the playlist document suites: a stand-in main window that
// records what the document commands ask of it, and fixtures in a temporary
// program folder.

#include "TestSupport.h"

#include "mainwindow/DocumentCommands.h"
#include "mainwindow/core/PlaylistFile.h"

#include "platform/BusyPointer.h"
#include "platform/Modal.h"
#include "platform/core/FileFaults.h"
#include "platform/core/Sounds.h"
#include "shared/WindowRegistry.h"
#include "shared/core/Declare.h"

#include <QDir>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '[' << l.join(QStringLiteral(", ")).toStdString() << ']';
}

namespace documentkit {

using mainwindow::DocumentCommands;
using mainwindow::DocumentWindow;
using platform::ModalRecord;
using platform::ModalScript;

// The main window as far as the document commands see it. Its procedures do
// what the window's own do to the playlist and the document fields, and log
// their calls.
class FakeWindow : public DocumentWindow {
public:
    QWidget widget;
    QStringList playlist;
    int selected = -1;
    QString caption;
    bool menuSave = true;
    bool windowEnabled = true;
    bool waitBoxOpen = false;
    bool unloaded = false;
    QStringList recent;             // AddToRecentList calls, in order
    std::vector<std::string> calls; // EnableFunctions, FolderList_Change, ...
    bool emptyListWasSilent = false;

    mainwindow::DocumentState document{[this](const QString &text) { caption = text; }};
    bool SilentCall = false;

    // The document as a test sets it up (each shows its caption).
    void setPlaylistPath(const QString &path) { document.restore(path, document.hasName(), document.changed()); }
    void setPlaylistHasName(bool named) { document.restore(document.path(), named, document.changed()); }
    void setPlaylistChanged(bool changed) { document.restore(document.path(), document.hasName(), changed); }

    QWidget *owner() override { return &widget; }
    QStringList playlistEntries() const override { return playlist; }
    void addPlaylistEntry(const QString &path) override { playlist.append(path); }
    void selectPlaylistEntry(int index) override { selected = index; }
    void showPlaylistNotice() override { calls.emplace_back("showPlaylistNotice"); }
    void EnableFunctions(bool state) override
    {
        calls.emplace_back(state ? "EnableFunctions(True)" : "EnableFunctions(False)");
        menuSave = state;
    }
    void FolderList_Change() override { calls.emplace_back("FolderList_Change"); }
    // As the playlist editing does: the playlist is emptied and marked
    // changed; a playlist without name becomes untitled and unchanged.
    void EmptyList_Click() override
    {
        calls.emplace_back("EmptyList_Click");
        emptyListWasSilent = SilentCall;
        playlist.clear();
        document.markChanged();
        EnableFunctions(false);
        document.emptied();
    }
    void NewPlaylist() override
    {
        calls.emplace_back("NewPlaylist");
        playlist.clear();
        document.untitle(false);
    }
    void AddToRecentList(const QString &path) override { recent.append(path); }
    void setMenuSaveEnabled(bool enabled) override { menuSave = enabled; }
    void enableWindow(bool enabled) override { windowEnabled = enabled; }
    void loadWaitBox() override
    {
        calls.emplace_back("loadWaitBox");
        waitBoxOpen = true;
    }
    void unloadWaitBox() override
    {
        calls.emplace_back("unloadWaitBox");
        waitBoxOpen = false;
    }
    void unloadWindow() override
    {
        calls.emplace_back("unloadWindow");
        unloaded = true;
    }

    bool called(const std::string &name) const
    {
        for (const auto &c : calls)
            if (c == name)
                return true;
        return false;
    }
};

// Fresh program state with the program folder P (AppPath) and a folder D for
// wave files, both temporary; every scripted answer must be used.
class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(programDir.isValid());
        ASSERT_TRUE(waveDir.isValid());
        auto &d = shared::declare();
        d.AppPath = programDir.path() + QLatin1Char('/');
        d.TahomaInstalled = true;
        // The owner of the error boxes.
        shared::windows().MainWindow = &window.widget;
        platform::FileFaults::clear();
        platform::SoundLog::clear();
        window.document.untitle(false);
    }
    void TearDown() override
    {
        platform::FileFaults::clear();
        platform::setBusyPointer(false);
    }

    QString P(const QString &name) const { return programDir.path() + QLatin1Char('/') + name; }
    QString D(const QString &name) const { return waveDir.path() + QLatin1Char('/') + name; }

    // Creates a (tiny, not necessarily valid) wave file D/name.
    QString wave(const QString &name)
    {
        const QString path = D(name);
        EXPECT_TRUE(testsupport::writeFile(path, QByteArray("RIFF")));
        return path;
    }

    // Text stored shifted, as in a playlist file.
    static QByteArray shifted(const QString &text)
    {
        QByteArray out;
        for (const char c : text.toUtf8())
            out.append(char(uint8_t(c) - mainwindow::PlaylistShift));
        return out;
    }
    static QByteArray header() { return shifted(mainwindow::PlaylistHeader); }

    // Message boxes shown so far.
    static std::vector<ModalRecord> messages() { return platform::ModalScript::records(ModalRecord::Kind::Message); }

    // The names in `folder`, hidden ones included.
    static QStringList namesIn(const QString &folder)
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir programDir;
    QTemporaryDir waveDir;
    FakeWindow window;
    DocumentCommands doc{window, window.document, window.SilentCall};
};

} // namespace documentkit
