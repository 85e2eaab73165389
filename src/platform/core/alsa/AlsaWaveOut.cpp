// The wave-out back end on ALSA: the only code of the program that includes
// ALSA's headers (this folder is a library of its own, linked to ALSA
// privately).
//
// The PCM is opened non-blocking in the data's own format, so that ALSA's
// "file" device captures exactly the bytes the layer hands over. wait()
// polls the PCM's descriptors together with an eventfd that wake() writes,
// so the worker sleeps until the device wants data, its timeout passes, or
// the UI thread asks for something. An underrun is recovered where it is
// met; a failure that cannot be recovered (the device unplugged, the sound
// server gone) is answered with -1 from then on, which the layer takes for a
// lost device.
//
// A sound server's stream is not ready at once after a non-blocking open,
// nor after it ran dry and was prepared again: for a few milliseconds its
// delay and room queries fail (with -EIO on PulseAudio). While the stream is
// not running, such an error is taken as "not yet": the PCM is prepared
// again when it has left its prepared state, the worker waits a moment and
// asks again, a bounded number of times; only a failure that persists makes
// the device lost.

#include "platform/core/WaveOut.h"

#include <alsa/asoundlib.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

namespace {

// ALSA prints its failures on stderr; without a sound card that would be
// noise on every click.
void quietAlsa(const char *, int, const char *, int, const char *, ...) {}

void silenceAlsaOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { snd_lib_error_set_handler(&quietAlsa); });
}

bool alsaFormat(uint16_t bits, snd_pcm_format_t &out)
{
    switch (bits) {
    case 8: out = SND_PCM_FORMAT_U8; return true;
    case 16: out = SND_PCM_FORMAT_S16_LE; return true;
    case 24: out = SND_PCM_FORMAT_S24_3LE; return true;
    case 32: out = SND_PCM_FORMAT_S32_LE; return true;
    default: return false;
    }
}

// ALSA's own buffer: a quarter of a second, so that a worker that is late
// by less than that never lets the sound run dry.
constexpr unsigned kLatencyMicroseconds = 250000;

// Before a stream has run: how often an error is asked again, and the pause
// between two tries (a second in all).
constexpr int kStartTries = 200;
constexpr auto kStartRetryPause = std::chrono::milliseconds(5);

class AlsaBackEnd final : public WaveOutBackEnd {
public:
    AlsaBackEnd(snd_pcm_t *pcm, int wakeFd)
        : m_pcm(pcm)
        , m_wakeFd(wakeFd)
    {
        const int count = snd_pcm_poll_descriptors_count(m_pcm);
        m_pcmFds.resize(size_t(std::max(count, 0)));
        if (count > 0)
            snd_pcm_poll_descriptors(m_pcm, m_pcmFds.data(), unsigned(count));
    }

    ~AlsaBackEnd() override
    {
        snd_pcm_close(m_pcm);
        ::close(m_wakeFd);
    }

    int64_t writableFrames() override
    {
        if (m_lost)
            return -1;
        snd_pcm_sframes_t avail = snd_pcm_avail_update(m_pcm);
        if (avail < 0) {
            if (!recover(int(avail)))
                return -1;
            avail = snd_pcm_avail_update(m_pcm);
            if (avail < 0)
                return recover(int(avail)) ? 0 : -1;
        }
        return avail;
    }

    int64_t writeFrames(const char *bytes, int64_t frames) override
    {
        if (m_lost)
            return -1;
        const snd_pcm_sframes_t n = snd_pcm_writei(m_pcm, bytes, snd_pcm_uframes_t(frames));
        if (n == -EAGAIN)
            return 0;
        if (n < 0)
            return recover(int(n)) ? 0 : -1;
        m_written += n;
        return n;
    }

    int64_t pendingFrames() override
    {
        if (m_lost)
            return -1;
        switch (snd_pcm_state(m_pcm)) {
        case SND_PCM_STATE_RUNNING: m_started = true; break;
        case SND_PCM_STATE_XRUN:
            // Ran dry: everything written has been heard.
            return recover(-EPIPE) ? 0 : -1;
        case SND_PCM_STATE_SUSPENDED: return recover(-ESTRPIPE) ? 0 : -1;
        case SND_PCM_STATE_DISCONNECTED: m_lost = true; return -1;
        default: break;
        }
        snd_pcm_sframes_t delay = 0;
        const int rc = snd_pcm_delay(m_pcm, &delay);
        if (rc < 0) {
            if (!recover(rc))
                return -1;
            // Before the stream has run nothing written has been heard.
            return m_started ? 0 : m_written;
        }
        m_tries = 0;
        return delay > 0 ? delay : 0;
    }

    void startNow() override
    {
        if (!m_lost && snd_pcm_state(m_pcm) == SND_PCM_STATE_PREPARED)
            snd_pcm_start(m_pcm);
    }

    void drop() override
    {
        if (m_lost)
            return;
        snd_pcm_drop(m_pcm);
        if (snd_pcm_prepare(m_pcm) < 0)
            m_lost = true;
        m_started = false;
        m_written = 0;
        m_tries = 0;
    }

    void wait(bool forWriting, int timeoutMs) override
    {
        pollfd fds[16];
        nfds_t n = 0;
        fds[n++] = {m_wakeFd, POLLIN, 0};
        if (forWriting && !m_lost)
            for (const pollfd &p : m_pcmFds)
                if (n < std::size(fds))
                    fds[n++] = p;
        if (::poll(fds, n, timeoutMs) <= 0)
            return;
        if (fds[0].revents & POLLIN) {
            uint64_t count = 0;
            [[maybe_unused]] const ssize_t got = ::read(m_wakeFd, &count, sizeof count);
        }
        // Plugins (the sound servers' among them) clear their descriptors'
        // readiness only when asked what it means.
        if (n > 1) {
            unsigned short events = 0;
            snd_pcm_poll_descriptors_revents(m_pcm, fds + 1, unsigned(n - 1), &events);
        }
    }

    void wake() override
    {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t put = ::write(m_wakeFd, &one, sizeof one);
    }

private:
    // Underruns and suspends are recovered and playing goes on; before the
    // stream has run any other error is tried again a bounded number of
    // times; anything else is a lost device.
    bool recover(int err)
    {
        if (err == -EAGAIN)
            return true;
        if (err == -EPIPE) {
            // Ran dry: what was written has been heard, and the stream
            // starts anew.
            m_started = false;
            m_written = 0;
        }
        if (err == -EPIPE || err == -ESTRPIPE || err == -EINTR) {
            if (snd_pcm_recover(m_pcm, err, 1) >= 0)
                return true;
        }
        if (err != -ENODEV && snd_pcm_state(m_pcm) != SND_PCM_STATE_RUNNING)
            m_started = false;
        if (!m_started && err != -ENODEV && ++m_tries <= kStartTries) {
            const snd_pcm_state_t state = snd_pcm_state(m_pcm);
            if (state != SND_PCM_STATE_PREPARED && state != SND_PCM_STATE_RUNNING)
                snd_pcm_prepare(m_pcm);
            std::this_thread::sleep_for(kStartRetryPause);
            return true;
        }
        m_lost = true;
        return false;
    }

    snd_pcm_t *m_pcm;
    int m_wakeFd;
    std::vector<pollfd> m_pcmFds;
    bool m_lost = false;
    bool m_started = false; // the stream has run since it was opened, dropped or ran dry
    int64_t m_written = 0;  // frames taken since then
    int m_tries = 0;        // errors before the stream has run, since its delay was last known
};

class AlsaDriver final : public WaveOutDriver {
public:
    explicit AlsaDriver(const char *device)
        : m_device(device)
    {}

    // A sound server that hangs holds up every call of its plugin (for as
    // long as the server's reply time-out, half a minute on PulseAudio).
    bool mayHang() const override { return true; }

    WaveResult open(const WaveFormat &format, std::unique_ptr<WaveOutBackEnd> &out) override
    {
        snd_pcm_format_t alsa{};
        if (!alsaFormat(format.BitsPerSample, alsa))
            return WaveResult::BadFormat;
        silenceAlsaOnce();
        snd_pcm_t *pcm = nullptr;
        const int rc = snd_pcm_open(&pcm, m_device, SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
        if (rc < 0)
            return rc == -EBUSY ? WaveResult::Busy : rc == -ENOMEM ? WaveResult::NoMemory : WaveResult::NoDevice;
        if (snd_pcm_set_params(pcm, alsa, SND_PCM_ACCESS_RW_INTERLEAVED, format.Channels, format.SamplesPerSec, 1,
                               kLatencyMicroseconds)
            < 0) {
            snd_pcm_close(pcm);
            return WaveResult::BadFormat;
        }
        const int wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        if (wakeFd < 0) {
            snd_pcm_close(pcm);
            return WaveResult::NoMemory;
        }
        out = std::make_unique<AlsaBackEnd>(pcm, wakeFd);
        return WaveResult::NoError;
    }

private:
    const char *m_device;
};

} // namespace

WaveOutDriver &alsaWaveOutDriver()
{
    static AlsaDriver driver("default");
    return driver;
}

} // namespace platform
