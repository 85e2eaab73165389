#include "platform/core/Sounds.h"

#include "platform/core/FileSystem.h"
#include "platform/core/RiffWalk.h"

#include <QCoreApplication>
#include <QFile>

#include <alsa/asoundlib.h>

#ifdef SONVARIK_HAVE_CANBERRA
#include <canberra.h>
#endif

#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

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

// ALSA prints its failures on stderr; without a sound card that would be
// noise on every click.
void quietAlsa(const char *, int, const char *, int, const char *, ...) {}

void silenceAlsaOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { snd_lib_error_set_handler(&quietAlsa); });
}

struct PcmCloser {
    void operator()(snd_pcm_t *pcm) const { snd_pcm_close(pcm); }
};
using Pcm = std::unique_ptr<snd_pcm_t, PcmCloser>;

bool alsaFormat(const FormatRecord &f, snd_pcm_format_t &out)
{
    switch (f.BitsPerSample) {
    case 8: out = SND_PCM_FORMAT_U8; return true;
    case 16: out = SND_PCM_FORMAT_S16_LE; return true;
    case 24: out = SND_PCM_FORMAT_S24_3LE; return true;
    case 32: out = SND_PCM_FORMAT_S32_LE; return true;
    default: return false;
    }
}

using Clock = std::chrono::steady_clock;

// Waits until the device has played what it holds, or until the deadline.
// Returns false when the deadline passed first.
bool drainUntil(snd_pcm_t *pcm, Clock::time_point deadline)
{
    const int rc = snd_pcm_drain(pcm); // non-blocking: starts draining, answers -EAGAIN
    if (rc != -EAGAIN)
        return true; // drained, or the device gave up and nothing more will play
    for (;;) {
        // Some plugins move their state on only when asked for their
        // position; an empty queue also means the end, whatever the state.
        snd_pcm_avail_update(pcm);
        if (snd_pcm_state(pcm) != SND_PCM_STATE_DRAINING)
            return true;
        snd_pcm_sframes_t queued = 0;
        if (snd_pcm_delay(pcm, &queued) == 0 && queued <= 0)
            return true;
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

SoundFileResult playPcm(QFile &file, const WaveLayout &layout)
{
    const FormatRecord &f = layout.format;
    snd_pcm_format_t format{};
    alsaFormat(f, format);
    const int64_t frameBytes = int64_t(f.Channels) * (f.BitsPerSample / 8);
    const int64_t frames = layout.dataBytesPresent() / frameBytes;
    const auto length = std::chrono::microseconds(frames * 1000000 / f.SamplesPerSec);

    silenceAlsaOnce();
    snd_pcm_t *raw = nullptr;
    // Non-blocking, so that a busy or stalled device can never hold the
    // caller longer than the bound below.
    if (snd_pcm_open(&raw, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0)
        return SoundFileResult::NoDevice;
    Pcm pcm(raw);
    if (snd_pcm_set_params(pcm.get(), format, SND_PCM_ACCESS_RW_INTERLEAVED, unsigned(f.Channels),
                           unsigned(f.SamplesPerSec), 1, 100000) < 0)
        return SoundFileResult::NoDevice;

    const Clock::time_point deadline = Clock::now() + length + std::chrono::seconds(1);
    if (!file.seek(layout.dataOffset))
        return SoundFileResult::Played;

    constexpr int64_t kChunkFrames = 4096;
    int64_t left = frames;
    while (left > 0) {
        const int64_t want = std::min(left, kChunkFrames);
        const QByteArray chunk = file.read(want * frameBytes);
        const int64_t got = chunk.size() / frameBytes;
        if (got <= 0)
            break;
        const char *p = chunk.constData();
        int64_t pending = got;
        while (pending > 0) {
            const snd_pcm_sframes_t n = snd_pcm_writei(pcm.get(), p, snd_pcm_uframes_t(pending));
            if (n == -EAGAIN) {
                const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
                if (wait.count() <= 0) {
                    snd_pcm_drop(pcm.get());
                    return SoundFileResult::Played;
                }
                snd_pcm_wait(pcm.get(), int(std::min<int64_t>(wait.count(), 100)));
                continue;
            }
            if (n < 0) {
                if (snd_pcm_recover(pcm.get(), int(n), 1) < 0)
                    return SoundFileResult::Played; // the device failed; give up quietly
                continue;
            }
            p += n * frameBytes;
            pending -= n;
        }
        left -= got;
    }
    if (!drainUntil(pcm.get(), deadline))
        snd_pcm_drop(pcm.get());
    return SoundFileResult::Played;
}

#ifdef SONVARIK_HAVE_CANBERRA
// One canberra context for the whole run, opened on first use. libcanberra
// plays in its own threads, so play() returns at once.
class ThemeSounds {
public:
    ~ThemeSounds()
    {
        if (m_context)
            ca_context_destroy(m_context);
    }
    void play(const QByteArray &event)
    {
        if (!m_tried) {
            m_tried = true;
            if (ca_context_create(&m_context) < 0) {
                m_context = nullptr;
            } else {
                const QByteArray app = QCoreApplication::applicationName().toUtf8();
                if (!app.isEmpty())
                    ca_context_change_props(m_context, CA_PROP_APPLICATION_NAME, app.constData(), nullptr);
            }
        }
        if (m_context)
            ca_context_play(m_context, 0, CA_PROP_EVENT_ID, event.constData(), nullptr);
    }

private:
    ca_context *m_context = nullptr;
    bool m_tried = false;
};

ThemeSounds &themeSounds()
{
    static ThemeSounds s;
    return s;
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
    snd_pcm_format_t format{};
    const bool playable = openFile(file, path, OpenFor::Read).ok() && walkToData(file, layout).ok()
        && layout.dataFound && layout.format.FormatTag == 1 && layout.format.Channels >= 1
        && layout.format.Channels <= 8 && layout.format.SamplesPerSec > 0
        && alsaFormat(layout.format, format);
    if (!playable) {
        playSystemSound(systemsound::Default);
        return SoundFileResult::DefaultSound;
    }
    return playPcm(file, layout);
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

void playSystemSound(int32_t kind)
{
    LogState &log = logState();
    if (log.system) {
        log.systemLog.push_back(kind);
        return;
    }
#ifdef SONVARIK_HAVE_CANBERRA
    themeSounds().play(soundThemeEvent(systemSoundAlias(kind)).toLatin1());
#endif
}

void SoundLog::recordFiles(bool on) { logState().files = on; }
void SoundLog::recordSystemSounds(bool on) { logState().system = on; }
bool SoundLog::recordingFiles() { return logState().files; }
bool SoundLog::recordingSystemSounds() { return logState().system; }
const QStringList &SoundLog::files() { return logState().fileLog; }
const std::vector<int32_t> &SoundLog::systemSounds() { return logState().systemLog; }
void SoundLog::clear()
{
    logState().fileLog.clear();
    logState().systemLog.clear();
}

} // namespace platform
