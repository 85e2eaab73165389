#include "mainwindow/core/ProcessingRun.h"

#include "mainwindow/core/MainTexts.h"
#include "mainwindow/core/RunChecks.h"

#include "platform/core/BoxCodes.h"
#include "platform/core/FileSystem.h"
#include "shared/core/Declare.h"
#include "shared/core/FileUtils.h"
#include "shared/core/FlagScope.h"
#include "shared/core/Language.h"
#include "shared/core/SoundUtils.h"
#include "shared/core/TextNumbers.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>

namespace mainwindow {

namespace txt = shared::txt;

using shared::GetLocalString;

namespace {

// Sets the run's flag for the handler's life and, whichever way it
// returns, clears the busy pointer and never leaves the main window in its
// running state.
class RunningFlag : public shared::FlagScope {
public:
    RunningFlag(bool &flag, shared::MainWindowHost &main, RunHost &host)
        : FlagScope(flag, true)
        , m_main(main)
        , m_host(host)
    {}
    ~RunningFlag()
    {
        m_host.setBusyPointer(false);
        if (m_main.windowState().running)
            m_main.setRunning(false);
    }

private:
    shared::MainWindowHost &m_main;
    RunHost &m_host;
};

QString outputNameOf(const QString &entryPath)
{
    const shared::Declare &d = shared::declare();
    return BuildOutputName(entryPath, d.WorkFolder, d.NamingOption);
}

void unableToDelete(RunHost &host, const QString &path)
{
    host.showMessage(GetLocalString(txt::UnableToDelete) + path, platform::mb::Stop, GetLocalString(txt::Warning));
}

} // namespace

// The run state of one click of Start.
struct ProcessingRun::State {
    QStringList atStart; // the playlist when Start was pressed
    std::vector<bool> SkipFlags;
    QStringList OverwriteList;
    QStringList RemovedList;
    bool dropped = false;

    // Safe against a playlist edited while events ran: positions past the
    // flags read as clear.
    bool skip(int i) const { return i >= 0 && size_t(i) < SkipFlags.size() && SkipFlags[size_t(i)]; }
    void setSkip(int i, bool value)
    {
        if (i >= 0 && size_t(i) < SkipFlags.size())
            SkipFlags[size_t(i)] = value;
    }
    void clearSkips() { std::fill(SkipFlags.begin(), SkipFlags.end(), false); }
};

ProcessingRun::ProcessingRun(shared::MainWindowHost &main, RunHost &host)
    : m_main(main)
    , m_host(host)
{}

void ProcessingRun::Start_Click()
{
    // A click queued while the checks or a conversion let events run would
    // otherwise start a second run inside the first.
    if (m_running)
        return;
    RunningFlag flag(m_running, m_main, m_host);

    shared::PlaySoundFile();

    State state;
    for (int i = 0; i < m_main.playlistCount(); ++i)
        state.atStart << m_main.playlistEntry(i);

    if (!runChecks(state))
        return;
    convertEntries(state);
    // The program is ending: nothing opens or plays; the playlist stays as
    // the run left it.
    if (shared::declare().EndRequested)
        return;
    if (shared::declare().AutoLoad)
        afterAutoLoad(state);
    else
        afterWithoutAutoLoad(state);
}

// ---------------------------------------------------------------- checks

bool ProcessingRun::runChecks(State &state)
{
    shared::Declare &d = shared::declare();

    // A changed playlist is offered for saving first; Cancel ends the run.
    if (m_host.AskSaveChanges() != SaveResult::Proceed)
        return false;

    // A work folder that is gone, is a file, or cannot be written would
    // otherwise surface as "not enough disk space" or a device error in the
    // middle of the run, and so would an output name too long for the
    // system: say so, naming them, before anything is asked.
    if (workFolderRefused() || outputNamesRefused())
        return false;

    // The answer to the last overwrite question, Yes or No to All standing
    // for the rest of the entries.
    shared::QuestionAnswer overwrite = shared::QuestionAnswer::None;
    m_host.setBusyPointer(true);

    const int n = m_main.playlistCount();
    state.SkipFlags.assign(size_t(n), false);

    // Entry checks: outputs that exist already, and inputs the conversion
    // cannot take. Events run after each overwrite question, and the
    // playlist's commands stay enabled meanwhile: never look past its end.
    for (int i = 0; i < n && i < m_main.playlistCount(); ++i) {
        m_main.selectPlaylistEntry(i);
        d.InputFile = m_main.playlistEntry(i);
        d.OutputFile = outputNameOf(d.InputFile);
        if (shared::FileExists(d.OutputFile)) {
            if (overwrite == shared::QuestionAnswer::YesToAll) {
                state.OverwriteList << d.OutputFile;
            } else if (overwrite == shared::QuestionAnswer::NoToAll) {
                state.setSkip(i, true);
                state.dropped = true;
            } else {
                d.OverwriteMessage = GetLocalString(txt::OutputExists) + CrLf + CrLf + d.OutputFile;
                m_host.setBusyPointer(false);
                // A box closed by its title bar answers None, never an
                // earlier "Yes": the entry is dropped.
                overwrite = m_host.showOverwrite();
                m_host.setBusyPointer(true);
                if (shared::isYes(overwrite)) {
                    state.OverwriteList << d.OutputFile;
                } else {
                    state.setSkip(i, true);
                    state.dropped = true;
                }
                QCoreApplication::processEvents();
            }
        }
        // The format tag too: a compressed stereo file would pass the
        // channel, rate and bits test and be converted into noise.
        if (!state.skip(i)
            && (!m_host.IsKaraokeCompatible(d.InputFile) || readFormatTag(d.InputFile).value_or(0) != 1)) {
            state.setSkip(i, true);
            state.dropped = true;
        }
    }

    // The dropped entries leave the playlist and the box lists them.
    m_host.setBusyPointer(false);
    if (state.dropped) {
        QStringList ignoreList;
        for (int i = std::min(n, m_main.playlistCount()) - 1; i >= 0; --i) {
            if (!state.skip(i))
                continue;
            const QString path = m_main.playlistEntry(i);
            ignoreList << path;
            state.RemovedList << path;
            m_host.removeEntry(i);
        }
        state.clearSkips();
        m_host.showWaveFilter(ignoreList, 0);
    }

    // Nothing left to convert.
    if (m_main.playlistCount() == 0) {
        emptyPlaylistEnding(state.RemovedList);
        return false;
    }

    // Same output names: the folder and the pattern are the same for
    // every entry, so equal base names mean equal outputs. Names that differ
    // in case only name two files here. The entries are grouped by name in
    // one pass, groups in the order of their first
    // entry; within a group the entry kept so far meets each later one in
    // playlist order, as a walk over every pair would, without its cost.
    const int m = m_main.playlistCount();
    state.SkipFlags.assign(size_t(m), false);
    QHash<QString, size_t> groupOfName;
    std::vector<std::vector<int>> groups;
    for (int i = 0; i < m; ++i) {
        const QString name = baseName(m_main.playlistEntry(i));
        const auto found = groupOfName.constFind(name);
        if (found == groupOfName.cend()) {
            groupOfName.insert(name, groups.size());
            groups.push_back({i});
        } else {
            groups[found.value()].push_back(i);
        }
    }
    for (const std::vector<int> &group : groups) {
        int keep = group.front();
        for (size_t k = 1; k < group.size(); ++k) {
            const int j = group[k];
            d.InputFile = m_main.playlistEntry(j);
            // A box closed without Ok (0) takes the second file.
            if (m_host.showSameOutName(m_main.playlistEntry(keep), m_main.playlistEntry(j)) == 1) {
                state.setSkip(j, true);
            } else {
                state.setSkip(keep, true);
                keep = j;
            }
        }
    }

    // The entries not chosen leave the playlist.
    for (int i = std::min(m, m_main.playlistCount()) - 1; i >= 0; --i) {
        if (!state.skip(i))
            continue;
        state.RemovedList << m_main.playlistEntry(i);
        m_host.removeEntry(i);
    }
    state.clearSkips();

    // Nothing left to convert.
    if (m_main.playlistCount() == 0) {
        emptyPlaylistEnding(state.RemovedList);
        return false;
    }

    // Room for the outputs. A refused run leaves the playlist as the user had it, dropped
    // entries included.
    if (diskSpaceRefuses()) {
        while (m_main.playlistCount() > 0)
            m_host.removeEntry(m_main.playlistCount() - 1);
        for (const QString &path : std::as_const(state.atStart))
            m_main.addPlaylistEntry(path);
        if (m_main.playlistCount() > 0)
            m_main.selectPlaylistEntry(0);
        return false;
    }
    return true;
}

bool ProcessingRun::workFolderRefused()
{
    const shared::Declare &d = shared::declare();
    if (shared::IsFolderWritable(d.WorkFolder))
        return false;
    // The cause the user can act on: a folder deleted or replaced by a file
    // is no read-only folder.
    QString folder = d.WorkFolder;
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    const platform::PathInfo info = platform::pathInfo(folder);
    const int text = !info.exists ? txt::WorkFolderMissing
        : !info.isFolder          ? txt::WorkFolderIsAFile
                                  : txt::ReadOnlyDenied;
    m_host.showMessage(GetLocalString(text) + CrLf + CrLf + d.WorkFolder, platform::mb::Exclamation,
                       GetLocalString(txt::Warning));
    return true;
}

bool ProcessingRun::outputNamesRefused()
{
    // A name the system cannot take would only fail once its turn came,
    // after the files before it were converted: all of them are named now.
    QStringList tooLong;
    for (int i = 0; i < m_main.playlistCount(); ++i) {
        const QString output = outputNameOf(m_main.playlistEntry(i));
        if (platform::nameTooLong(output))
            tooLong << output;
    }
    if (tooLong.isEmpty())
        return false;
    m_host.showMessage(GetLocalString(txt::NameTooLong) + CrLf + CrLf + tooLong.join(CrLf), platform::mb::Exclamation,
                       GetLocalString(txt::Warning));
    return true;
}

bool ProcessingRun::diskSpaceRefuses()
{
    const shared::Declare &d = shared::declare();
    const QString workVolume = platform::volumeOf(d.WorkFolder);

    DiskSpaceInput in;
    in.autoDelete = d.AutoDelete;
    // Inputs on the work folder's volume that AutoDelete may remove make
    // room; a file gone since the entry checks simply counts 0. The volume
    // is looked up once per folder: finding it reads the system's mount
    // table.
    QHash<QString, QString> volumeOfFolder;
    auto volumeOfEntry = [&volumeOfFolder](const QString &path) {
        const QString folder = path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
        auto found = volumeOfFolder.constFind(folder);
        if (found == volumeOfFolder.cend())
            found = volumeOfFolder.insert(folder, platform::volumeOf(folder.isEmpty() ? path : folder));
        return found.value();
    };
    for (int i = 0; i < m_main.playlistCount(); ++i) {
        const QString path = m_main.playlistEntry(i);
        if (workVolume.isEmpty() || volumeOfEntry(path) != workVolume || hasReadOnlyAttribute(path))
            continue;
        const int64_t length = fileLength(path);
        in.sumLen += length;
        in.maxLen = std::max(in.maxLen, length);
    }
    in.freeBytes = m_host.GetDiskFreeBytes(d.WorkFolder);
    // What the run holds at its peak: every new output whole, each beside
    // the old file it replaces (which keeps its room until the rename), and
    // nothing more; the samples reach each output once, final, in the
    // header's size.
    in.needed = roundBytes(m_host.ComputeOutputSize(m_host.PlaylistSeconds()));

    const std::optional<int64_t> missing = missingDiskBytes(in);
    if (!missing)
        return false;
    m_host.showMessage(diskSpaceMessage(workVolume, *missing, d.AutoDelete), platform::mb::Exclamation,
                       GetLocalString(txt::Warning));
    return true;
}

void ProcessingRun::emptyPlaylistEnding(const QStringList &removedList)
{
    for (const QString &path : removedList)
        if (shared::FileExists(path))
            m_main.addPlaylistEntry(path);
    if (m_main.playlistCount() == 0)
        m_host.NewPlaylist();
    else
        m_host.EnableFunctions(true);
    m_main.refreshFileList();
    if (m_main.playlistCount() > 0)
        m_main.selectPlaylistEntry(0);
}

// ---------------------------------------------------------------- conversion

void ProcessingRun::convertEntries(State &state)
{
    m_main.setRunning(true);

    const int count = m_main.playlistCount();
    state.SkipFlags.assign(size_t(count), false);
    for (int i = 0; i < count && i < m_main.playlistCount() && !shared::declare().EndRequested; ++i)
        convertOne(state, i);
}

void ProcessingRun::convertOne(State &state, int i)
{
    shared::Declare &d = shared::declare();
    d.ProcessAborted = false;
    m_main.selectPlaylistEntry(i);
    d.InputFile = m_main.playlistEntry(i);
    d.OutputFile = outputNameOf(d.InputFile);

    // An output the user agreed to replace stays under its name until the
    // conversion's whole new file replaces it by rename: a cancel or a
    // failure leaves it as it was, and nothing here deletes it.
    // Only the audio test converts a segment.
    d.PreviewMode = false;
    m_host.loadProcessingWindow();

    const bool converted = !d.ProcessAborted && platform::outputIsComplete(d.OutputFile);
    if (!converted) {
        state.setSkip(i, true);
        return;
    }
    if (d.AutoDelete && !platform::deleteFile(d.InputFile))
        unableToDelete(m_host, d.InputFile);
}

// ---------------------------------------------------------------- after-processing

void ProcessingRun::afterAutoLoad(const State &state)
{
    shared::Declare &d = shared::declare();

    // The playlist becomes the outputs of the entries converted.
    QStringList processedOutputs;
    for (int i = 0; i < m_main.playlistCount(); ++i)
        if (!state.skip(i))
            processedOutputs << outputNameOf(m_main.playlistEntry(i));
    {
        const shared::FlagScope silent(m_host.silentCallFlag(), true);
        m_host.EmptyList_Click();
    }
    for (const QString &path : std::as_const(processedOutputs))
        m_main.addPlaylistEntry(path);
    d.PostProcessRefresh = true;
    m_main.refreshFileList();

    // The juke-box opens on them, untitled and changed.
    bool filled = false;
    if (m_main.playlistCount() > 0) {
        m_host.setUntitled(true);
        {
            // An open juke-box holds the main window (a playback lock)
            // once the run has given it back.
            const shared::FlagScope silent(m_host.silentCallFlag(), true);
            m_host.JukeBox_Cmd_Click();
        }
        // The juke-box command drops outputs that have vanished, possibly
        // all of them.
        filled = m_main.playlistCount() > 0;
        if (filled) {
            m_host.setNoJobFileVisible(false);
            m_host.setJobListToolTip(jobListToolTip());
            m_host.EnableFunctions(true);
        }
    }

    // No output left: an empty, untitled playlist.
    if (!filled) {
        m_host.setUntitled(false);
        m_host.setNoJobFileVisible(true);
        m_host.setJobListToolTip(QString());
    }

    d.PostProcessRefresh = false;
    m_main.setRunning(false);
}

void ProcessingRun::afterWithoutAutoLoad(const State &state)
{
    // The entries the checks dropped come back, where their files still
    // exist.
    for (const QString &path : state.RemovedList)
        if (shared::FileExists(path))
            m_main.addPlaylistEntry(path);
    if (m_main.playlistCount() == 0) {
        const shared::FlagScope silent(m_host.silentCallFlag(), true);
        m_host.EmptyList_Click();
    } else {
        m_host.EnableFunctions(true);
    }
    // The folder is read again (it holds the outputs now) and the window
    // given back.
    m_main.refreshFileList();
    m_main.setRunning(false);
    // The run's end is heard.
    shared::PlaySystemSound(shared::SystemAsterisk);
}

} // namespace mainwindow
