#include "mainwindow/core/WizardSearch.h"

#include "platform/core/FolderList.h"

#include <QEventLoop>
#include <QStringList>

#include <utility>

namespace mainwindow {

// ---------------------------------------------------------------- animation

void WizardAnimation::restart()
{
    m_step = 0;
    m_colorIndex = 1;
}

int WizardAnimation::tick()
{
    // Counted in whole steps: a bar that is full after 20 steps restarts on
    // the 21st, whatever a sum of twenty 0.05 would round to.
    if (m_step >= TicksPerSweep) {
        m_step = 0;
        m_colorIndex = m_colorIndex % int(BarColors.size()) + 1;
    } else {
        ++m_step;
    }
    const int picture = FramePictures[size_t(m_frame)];
    m_frame = (m_frame + 1) % int(FramePictures.size());
    return picture;
}

// ---------------------------------------------------------------- search

WizardSearch::WizardSearch(WizardSearchHost &host)
    : m_host(host)
{}

WizardSearch::~WizardSearch() = default;

void WizardSearch::begin()
{
    m_stopRequested = false;
    m_folderCount = 0;
    m_newFound = false;
    m_newInRound = 0;
    m_folders.clear();
    m_files.clear();
    m_animation.restart();
}

void WizardSearch::requestStop()
{
    m_stopRequested = true;
    if (m_wait)
        m_wait->quit();
}

int WizardSearch::tick()
{
    const int picture = m_animation.tick();
    if (m_wait && m_animation.value() == 0.0f)
        m_wait->quit();
    return picture;
}

void WizardSearch::CollectFolders(QString &folder, QStringList &files)
{
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    QStringList names;
    // A folder that cannot be listed has nothing to collect and no file.
    // Its wave files are read in the same listing and kept for the file
    // phase: each folder of the tree is read once.
    (void)platform::searchFolder(folder, WaveExtension, names, files);
    // A level of folders without subfolders is listed without a folder
    // found: events run after each of them all the same, or the window
    // would freeze over a wide last level.
    if (names.isEmpty())
        m_host.pumpEvents();
    for (const QString &name : names) {
        ++m_folderCount;
        ++m_newInRound;
        m_newFound = true;
        m_folders.push_back(folder + name + QLatin1Char('/'));
        m_files.emplace_back();
        m_host.pumpEvents();
        if (m_stopRequested)
            return;
    }
}

bool WizardSearch::waitForRestart()
{
    // Events run at least once here: a Stop clicked while the last folders
    // were listed (no pump comes after a folder without subfolders) ends the
    // scan now, not in the file phase with its "no match" message.
    m_host.pumpEvents();
    if (m_stopRequested)
        return false;
    if (m_animation.value() != 0.0f) {
        // Only the tick that empties the bar and Stop end this loop.
        QEventLoop loop;
        m_wait = &loop;
        loop.exec();
        m_wait = nullptr;
    }
    return !m_stopRequested;
}

WizardSearch::End WizardSearch::SearchFiles(QString &startFolder, bool hideUnsupported)
{
    // The first level: the start folder's own subfolders.
    QStringList startFiles;
    CollectFolders(startFolder, startFiles);
    if (m_stopRequested)
        return End::Stopped;

    // Each further level from the folders of the level before, last first.
    // The bounds are taken before each pass: collecting raises FolderCount.
    while (m_newFound) {
        m_newFound = false;
        while (m_newInRound != 0) {
            const int64_t n = m_newInRound;
            m_newInRound = 0;
            const int64_t last = m_folderCount;
            const int64_t first = m_folderCount - n + 1;
            for (int64_t i = last; i >= first; --i) {
                // A copy: collecting appends to the table and may move it.
                QString folder = m_folders[size_t(i - 1)];
                QStringList files;
                CollectFolders(folder, files);
                m_files[size_t(i - 1)] = std::move(files);
                if (m_stopRequested)
                    return End::Stopped;
            }
        }
    }

    if (!waitForRestart())
        return End::Stopped;

    m_animation.resetFrame();
    m_host.filePhaseBegins();

    // The start folder itself is searched last.
    ++m_folderCount;
    m_folders.push_back(startFolder);
    m_files.push_back(std::move(startFiles));

    for (int64_t i = 1; i <= m_folderCount; ++i) {
        m_host.progress(float(double(i) / double(m_folderCount)));
        const QString &folder = m_folders[size_t(i - 1)];
        for (const QString &name : std::as_const(m_files[size_t(i - 1)])) {
            const QString path = folder + name;
            const FileVerdict verdict = m_host.testFile(path);
            const bool listed = hideUnsupported ? !verdict.headerError && !verdict.notCompatible : !verdict.headerError;
            if (listed)
                m_host.fileFound(path);
            m_host.pumpEvents();
            if (m_stopRequested)
                return End::FilesSearched;
        }
        m_host.pumpEvents();
        if (m_stopRequested)
            return End::FilesSearched;
    }
    return End::FilesSearched;
}

} // namespace mainwindow
