// The MIDI renderer on FluidSynth: the only code of the program that
// includes FluidSynth's headers (this folder is a library of its own, linked
// to FluidSynth privately).
//
// No audio driver is created: the synthesizer only renders into the
// caller's buffers, and its MIDI player counts time in rendered samples
// ("player.timing-source" "sample"), so the tune plays headless and as fast
// or as slow as the samples are taken.

#include "platform/core/MidiRenderer.h"

#include <QFile>

#include <fluidsynth.h>

#include <algorithm>
#include <mutex>

namespace platform {

namespace {

// FluidSynth prints its warnings on stderr (a missing file, a sound font
// without some preset); the program reports none of them.
void quietFluid(int, const char *, void *) {}

void silenceFluidOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level)
            fluid_set_log_function(level, &quietFluid, nullptr);
    });
}

struct SettingsDeleter {
    void operator()(fluid_settings_t *s) const { delete_fluid_settings(s); }
};
struct SynthDeleter {
    void operator()(fluid_synth_t *s) const { delete_fluid_synth(s); }
};
struct PlayerDeleter {
    void operator()(fluid_player_t *p) const { delete_fluid_player(p); }
};

class FluidMidiRenderer final : public MidiRenderer {
public:
    bool load(const QString &soundFont, const QString &midiFile, int sampleRate)
    {
        QFile midi(midiFile);
        if (!midi.open(QIODevice::ReadOnly))
            return false;
        const QByteArray bytes = midi.readAll();
        if (bytes.size() < 14 || !bytes.startsWith("MThd"))
            return false;

        m_settings.reset(new_fluid_settings());
        if (!m_settings)
            return false;
        fluid_settings_setstr(m_settings.get(), "player.timing-source", "sample");
        fluid_settings_setnum(m_settings.get(), "synth.sample-rate", double(sampleRate));
        // One thread uses the renderer: no locks, no worker threads.
        fluid_settings_setint(m_settings.get(), "synth.threadsafe-api", 0);
        fluid_settings_setint(m_settings.get(), "synth.cpu-cores", 1);
        // FluidSynth's default gain (0.2) leaves a tune of a few voices faint.
        fluid_settings_setnum(m_settings.get(), "synth.gain", 0.6);
        m_synth.reset(new_fluid_synth(m_settings.get()));
        if (!m_synth)
            return false;
        if (fluid_synth_sfload(m_synth.get(), QFile::encodeName(soundFont).constData(), 1) == FLUID_FAILED)
            return false;
        m_player.reset(new_fluid_player(m_synth.get()));
        if (!m_player)
            return false;
        if (fluid_player_add_mem(m_player.get(), bytes.constData(), size_t(bytes.size())) != FLUID_OK)
            return false;
        if (fluid_player_play(m_player.get()) != FLUID_OK)
            return false;
        m_tailLeft = sampleRate / 4;
        return true;
    }

    int64_t render(int16_t *out, int64_t frames) override
    {
        // The player reads its file's events as the samples go. The tune
        // ends with its last event (the player would go on until the last
        // note's release has died away, seconds later); a short tail lets
        // that release fade instead of stopping dead.
        int64_t done = 0;
        constexpr int64_t kStep = 64; // FluidSynth's own block size
        while (done < frames && !finished()) {
            int64_t n = std::min(kStep, frames - done);
            if (m_ended)
                n = std::min(n, m_tailLeft);
            int16_t *at = out + done * 2;
            if (fluid_synth_write_s16(m_synth.get(), int(n), at, 0, 2, at, 1, 2) != FLUID_OK) {
                m_ended = true;
                m_tailLeft = 0;
                break;
            }
            done += n;
            if (m_ended)
                m_tailLeft -= n;
            else if (lastEventPlayed())
                m_ended = true;
        }
        return done;
    }

    bool finished() const override { return m_ended && m_tailLeft <= 0; }

    ~FluidMidiRenderer() override
    {
        // The player goes before the synthesizer it drives.
        if (m_player)
            fluid_player_stop(m_player.get());
        m_player.reset();
        m_synth.reset();
        m_settings.reset();
    }

private:
    bool lastEventPlayed() const
    {
        if (fluid_player_get_status(m_player.get()) != FLUID_PLAYER_PLAYING)
            return true;
        // The length is known once the player has read the file.
        const int total = fluid_player_get_total_ticks(m_player.get());
        return total > 0 && fluid_player_get_current_tick(m_player.get()) >= total;
    }

    std::unique_ptr<fluid_settings_t, SettingsDeleter> m_settings;
    std::unique_ptr<fluid_synth_t, SynthDeleter> m_synth;
    std::unique_ptr<fluid_player_t, PlayerDeleter> m_player;
    bool m_ended = false;
    int64_t m_tailLeft = 0;
};

} // namespace

std::unique_ptr<MidiRenderer> MidiRenderer::open(const QString &soundFont, const QString &midiFile, int sampleRate)
{
    silenceFluidOnce();
    if (sampleRate <= 0 || !isSoundFont(soundFont))
        return nullptr;
    auto renderer = std::make_unique<FluidMidiRenderer>();
    if (!renderer->load(soundFont, midiFile, sampleRate))
        return nullptr;
    return renderer;
}

bool MidiRenderer::isSoundFont(const QString &path)
{
    silenceFluidOnce();
    return !path.isEmpty() && fluid_is_soundfont(QFile::encodeName(path).constData()) != 0;
}

} // namespace platform
