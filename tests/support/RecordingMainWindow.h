#pragma once
// A stand-in main window for tests of the windows that drive it: a playlist
// of paths, a browser folder, a caption and the enabled state of every
// control, with every call recorded in order.
//
// Tests derive from it to add what their window needs (the run's own host,
// the start-up sequence's log) and override a call to see it differently.

#include "shared/core/MainWindowHost.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <map>
#include <utility>
#include <vector>

namespace testsupport {

class RecordingMainWindow : public shared::MainWindowHost {
public:
    using Control = shared::MainControl;

    // ---- state ----
    QStringList entries;
    int selected = -1;
    bool rows = true; // the file list has rows
    QString folder = QStringLiteral("/");
    QString windowCaption;
    shared::OutputChoice output;     // the three output lists' positions
    int recentCapacity = -1;         // the last capacity saved
    std::map<Control, bool> enabled; // a control never switched reads as enabled
    std::vector<std::pair<Control, bool>> switches;
    // The calls recorded by name, in order: "load", "refreshFileList",
    // "centreWindow", "saveRecentCapacity(3)", ...
    std::vector<QString> calls;

    // ---- start-up and end ----
    void load() override { calls.push_back(QStringLiteral("load")); }
    void unload() override { calls.push_back(QStringLiteral("unload")); }
    void showWindow() override { calls.push_back(QStringLiteral("showWindow")); }
    void hideFileListWhenEmpty() override { calls.push_back(QStringLiteral("hideFileListWhenEmpty")); }
    void setDriveAndFolder(const QString &path) override
    {
        calls.push_back(QStringLiteral("setDriveAndFolder(%1)").arg(path));
        folder = path;
    }
    QWidget *widget() override { return &window; }

    // ---- controls ----
    void enableControl(Control control, bool on) override
    {
        enabled[control] = on;
        switches.emplace_back(control, on);
    }
    bool fileListHasRows() const override { return rows; }

    // ---- output choices ----
    shared::OutputChoice outputChoice() const override { return output; }

    // ---- browser ----
    QString browserFolder() const override { return folder; }
    void refreshFileList() override { calls.push_back(QStringLiteral("refreshFileList")); }

    // ---- playlist ----
    int playlistCount() const override { return int(entries.size()); }
    QString playlistEntry(int index) const override { return entries.value(index); }
    int selectedPlaylistEntry() const override { return selected; }
    void selectPlaylistEntry(int index) override { selected = index; }
    bool hasPlaylistEntry(const QString &path) const override { return entries.contains(path); }
    void addPlaylistEntry(const QString &path) override { entries << path; }
    void removePlaylistEntry(const QString &path) override
    {
        calls.push_back(QStringLiteral("removePlaylistEntry(%1)").arg(path));
        entries.removeOne(path);
    }

    // ---- window ----
    QString caption() const override { return windowCaption; }
    void setCaption(const QString &text) override { windowCaption = text; }
    void centreWindow() override { calls.push_back(QStringLiteral("centreWindow")); }
    void saveRecentCapacity(int capacity) override
    {
        calls.push_back(QStringLiteral("saveRecentCapacity(%1)").arg(capacity));
        recentCapacity = capacity;
    }

    // ---- for the test ----
    bool isEnabled(Control c) const
    {
        const auto it = enabled.find(c);
        return it == enabled.end() ? true : it->second;
    }

    QWidget window;
};

} // namespace testsupport
