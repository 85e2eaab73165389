#pragma once
// What a processing run needs of the main window beyond its shared
// interface (RunHost over `Main`): its playlist document, the procedures of
// its work area, the run boxes and the processing window.
//
// UI thread only. The window must outlive the host.

#include "mainwindow/core/ProcessingRun.h"

namespace mainwindow {

class Main;

class MainRunHost : public RunHost {
public:
    explicit MainRunHost(Main &main);

    void removeEntry(int index) override;

    SaveResult AskSaveChanges() override;
    void setUntitled(bool changed) override;
    bool &silentCallFlag() override;

    void showMessage(const QString &text, int style, const QString &title) override;
    void setBusyPointer(bool busy) override;

    shared::QuestionAnswer showOverwrite() override;
    void showWaveFilter(const QStringList &ignoreList, int selected) override;
    int showSameOutName(const QString &file1, const QString &file2) override;

    bool IsKaraokeCompatible(const QString &path) override;
    void NewPlaylist() override;
    void EnableFunctions(bool state) override;
    void EmptyList_Click() override;
    double ComputeOutputSize(double seconds) override;
    int64_t GetDiskFreeBytes(const QString &path) override;
    double PlaylistSeconds() const override;

    void setNoJobFileVisible(bool visible) override;
    void setJobListToolTip(const QString &text) override;

    bool JukeBox_Cmd_Click() override;
    void loadProcessingWindow() override;

private:
    Main &m_main;
};

} // namespace mainwindow
