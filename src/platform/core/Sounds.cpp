#include "platform/core/Sounds.h"

#include "platform/core/FileSystem.h"
#include "platform/core/RiffWalk.h"
#include "platform/core/WaveOut.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#ifdef SONVARIK_HAVE_CANBERRA
#include <canberra.h>
#endif

namespace platform {

namespace {

struct LogState {
    bool files = false;
    bool system = false;
    QStringList fileLog;
    std::vector<int32_t> systemLog;
};
LogState &logState()
{
    static LogState s;
    return s;
}

// A thread that plays one sound at a time, so that opening, feeding and
// closing a device (each of which may wait on a sound server) never holds
// up the UI thread. There are two: one for the sound files' samples, one
// for the sound theme's events.
//
// The UI thread hands a sound over only while the thread is idle and never
// waits for it: a sound offered while the last one is still being opened,
// played or closed is dropped, and so is one whose device took longer than
// StartBound to open (a click or a system sound that cannot start at once
// means nothing, and heard late it would belong to nothing). The thread is
// detached and its state is never
// destroyed, so a sound server that hangs it can neither hold up nor outlast
// the program's exit. Everything shared is guarded by m_mutex; the player
// is the thread's own.
using Clock = std::chrono::steady_clock;
constexpr auto StartBound = std::chrono::milliseconds(500);

template <class Player>
class SoundThread {
public:
    using Sound = typename Player::Sound;

    // False when the thread is busy (the sound is dropped) or cannot be had.
    bool offer(Sound sound)
    {
        std::lock_guard lock(m_mutex);
        if (m_busy)
            return false;
        if (!m_started) {
            try {
                std::thread([this] { run(); }).detach();
            } catch (const std::system_error &) {
                return false;
            }
            m_started = true;
        }
        m_sound = std::move(sound);
        m_offered = Clock::now();
        m_busy = true;
        m_changed.notify_all();
        return true;
    }

    bool waitIdle(int timeoutMs)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::milliseconds(std::max(timeoutMs, 0)), [this] { return !m_busy; });
    }

private:
    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return m_busy; });
            const Sound sound = std::move(m_sound);
            const Clock::time_point startBy = m_offered + StartBound;
            m_sound = {};
            lock.unlock();
            m_player.play(sound, startBy);
            lock.lock();
            m_busy = false;
            m_changed.notify_all();
        }
    }

    Player m_player;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_started = false;
    bool m_busy = false;
    Sound m_sound;
    Clock::time_point m_offered;
};

// Plays a sound file's samples on ALSA's default device.
struct FilePlayer {
    struct Sound {
        WaveFormat format;
        QByteArray samples; // whole frames
    };
    static void play(const Sound &sound, Clock::time_point startBy);
};

// Feeds the device as it takes frames, then waits until they have been
// heard, within the sound's length plus one second.
void FilePlayer::play(const Sound &sound, Clock::time_point startBy)
{
    std::unique_ptr<WaveOutBackEnd> device;
    if (alsaWaveOutDriver().open(sound.format, device) != WaveResult::NoError || !device)
        return;
    if (Clock::now() > startBy)
        return; // too late to be heard
    const int64_t frameBytes = sound.format.BlockAlign;
    const int64_t frames = sound.samples.size() / frameBytes;
    const auto deadline = std::chrono::steady_clock::now()
        + std::chrono::milliseconds(frames * 1000 / sound.format.SamplesPerSec + 1000);
    const auto msLeft = [&] {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        return int(std::clamp<int64_t>(left.count(), 0, 50));
    };
    int64_t written = 0;
    while (written < frames && msLeft() > 0) {
        const int64_t room = device->writableFrames();
        if (room < 0)
            return;
        if (room == 0) {
            device->wait(true, msLeft());
            continue;
        }
        const int64_t took =
            device->writeFrames(sound.samples.constData() + written * frameBytes, std::min(room, frames - written));
        if (took < 0)
            return;
        written += took;
    }
    device->startNow();
    while (msLeft() > 0) {
        const int64_t pending = device->pendingFrames();
        if (pending <= 0)
            return;
        device->wait(false, std::min(msLeft(), int(pending * 1000 / sound.format.SamplesPerSec) + 1));
    }
}

SoundThread<FilePlayer> &fileSounds()
{
    static auto *const thread = new SoundThread<FilePlayer>; // never destroyed: see above
    return *thread;
}

#ifdef SONVARIK_HAVE_CANBERRA
// Plays sound-theme events through one canberra context, opened on first
// use. libcanberra opens the device in ca_context_play() itself (its ALSA
// driver waits there as long as the sound server makes it) and only then
// plays on a thread of its own; the context is never destroyed, as that
// waits for the sounds it still plays.
struct ThemePlayer {
    struct Sound {
        QByteArray event;
        QByteArray application; // the program's name, read on the UI thread
    };
    void play(const Sound &sound, Clock::time_point startBy)
    {
        if (!m_tried) {
            m_tried = true;
            if (ca_context_create(&m_context) < 0)
                m_context = nullptr;
            else if (!sound.application.isEmpty())
                ca_context_change_props(m_context, CA_PROP_APPLICATION_NAME, sound.application.constData(), nullptr);
        }
        if (!m_context)
            return;
        // The play returns once the device is open, and plays on from
        // libcanberra's thread: one that took too long is stopped there.
        constexpr uint32_t Id = 1;
        if (ca_context_play(m_context, Id, CA_PROP_EVENT_ID, sound.event.constData(), nullptr) == CA_SUCCESS
            && Clock::now() > startBy)
            ca_context_cancel(m_context, Id);
    }

    ca_context *m_context = nullptr;
    bool m_tried = false;
};

SoundThread<ThemePlayer> &themeSounds()
{
    static auto *const thread = new SoundThread<ThemePlayer>; // never destroyed: see above
    return *thread;
}
#endif

} // namespace

SoundFileResult playSoundFile(const QString &path)
{
    LogState &log = logState();
    if (log.files) {
        log.fileLog.append(path);
        return SoundFileResult::Recorded;
    }

    QFile file;
    WaveLayout layout;
    WaveFormat format;
    bool playable = openFile(file, path, OpenFor::Read).ok() && walkToData(file, layout).ok() && layout.dataFound;
    if (playable) {
        const FormatRecord &f = layout.format;
        format.FormatTag = uint16_t(f.FormatTag);
        format.Channels = uint16_t(f.Channels);
        format.SamplesPerSec = uint32_t(f.SamplesPerSec);
        format.AvgBytesPerSec = uint32_t(f.AvgBytesPerSec);
        format.BlockAlign = uint16_t(f.BlockAlign);
        format.BitsPerSample = uint16_t(f.BitsPerSample);
        playable = checkPcmFormat(format) == WaveResult::NoError;
    }
    if (!playable) {
        playSystemSound(systemsound::Default);
        return SoundFileResult::DefaultSound;
    }
    FilePlayer::Sound sound;
    sound.format = format;
    const int64_t frames = layout.dataBytesPresent() / format.BlockAlign;
    if (file.seek(layout.dataOffset))
        sound.samples = file.read(frames * format.BlockAlign);
    sound.samples.truncate(sound.samples.size() / format.BlockAlign * format.BlockAlign);
    return fileSounds().offer(std::move(sound)) ? SoundFileResult::Played : SoundFileResult::Dropped;
}

bool waitForSoundFiles(int timeoutMs)
{
    return fileSounds().waitIdle(timeoutMs);
}

bool waitForSystemSounds(int timeoutMs)
{
#ifdef SONVARIK_HAVE_CANBERRA
    return themeSounds().waitIdle(timeoutMs);
#else
    (void)timeoutMs;
    return true;
#endif
}

QString systemSoundAlias(int32_t kind)
{
    switch (kind) {
    case systemsound::Asterisk: return QStringLiteral("SystemAsterisk");
    case systemsound::Exclamation: return QStringLiteral("SystemExclamation");
    case systemsound::Question: return QStringLiteral("SystemQuestion");
    case systemsound::Hand: return QStringLiteral("SystemHand");
    case systemsound::Start: return QStringLiteral("SystemStart");
    case systemsound::Exit: return QStringLiteral("SystemExit");
    default: return QStringLiteral("Gobbledygook");
    }
}

QString soundThemeEvent(const QString &alias)
{
    static const std::pair<const char *, const char *> events[] = {
        {"SystemAsterisk", "dialog-information"}, {"SystemExclamation", "dialog-warning"},
        {"SystemQuestion", "dialog-question"},    {"SystemHand", "dialog-error"},
        {"SystemStart", "desktop-login"},         {"SystemExit", "desktop-logout"},
    };
    for (const auto &[a, e] : events)
        if (alias == QLatin1String(a))
            return QString::fromLatin1(e);
    return QStringLiteral("bell");
}

bool playSystemSound(int32_t kind)
{
    LogState &log = logState();
    if (log.system) {
        log.systemLog.push_back(kind);
        return true;
    }
#ifdef SONVARIK_HAVE_CANBERRA
    return themeSounds().offer({soundThemeEvent(systemSoundAlias(kind)).toLatin1(),
                                QCoreApplication::applicationName().toUtf8()});
#else
    return false;
#endif
}

void SoundLog::recordFiles(bool on)
{
    logState().files = on;
}
void SoundLog::recordSystemSounds(bool on)
{
    logState().system = on;
}
bool SoundLog::recordingFiles()
{
    return logState().files;
}
bool SoundLog::recordingSystemSounds()
{
    return logState().system;
}
const QStringList &SoundLog::files()
{
    return logState().fileLog;
}
const std::vector<int32_t> &SoundLog::systemSounds()
{
    return logState().systemLog;
}
void SoundLog::clear()
{
    logState().fileLog.clear();
    logState().systemLog.clear();
}

} // namespace platform
