#include "platform/core/Sounds.h"

#include "platform/core/FileSystem.h"
#include "platform/core/RiffWalk.h"
#include "platform/core/WaveOut.h"

#include <QCoreApplication>
#include <QFile>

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

// Plays the data of a checked PCM file through a device of its own and
// waits, without running events, until the worker reports the last frame
// heard, or until the sound's length plus one second has passed.
SoundFileResult playPcm(QFile &file, const WaveLayout &layout, const WaveFormat &format)
{
    const int64_t frames = layout.dataBytesPresent() / format.BlockAlign;
    QByteArray samples;
    if (file.seek(layout.dataOffset))
        samples = file.read(frames * format.BlockAlign);

    WaveOut &layer = waveOut();
    WaveOutHandle device = 0;
    if (layer.open(device, format, nullptr, {}) != WaveResult::NoError)
        return SoundFileResult::NoDevice;
    WaveHeader header;
    header.Data = samples.data();
    header.BufferLength = uint32_t(samples.size());
    if (layer.prepareHeader(device, &header) == WaveResult::NoError
        && layer.write(device, &header) == WaveResult::NoError) {
        const int64_t lengthMs = frames * 1000 / format.SamplesPerSec;
        layer.waitForDone(device, &header, lengthMs + 1000);
    }
    layer.close(device); // stops a sound that outlived its bound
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
    return playPcm(file, layout, format);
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
