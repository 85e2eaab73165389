/*
 * Runs a media player by named commands, and supplies the wave-file device behind it and the
 * parser that checks such files. An Open finds the factory for the device type, makes a device and
 * keeps it only if the file opens. A Play on the wave device hands the sound layer a source with
 * its own descriptor; the stream's end comes back through streamEnded() to MediaControl::ended(),
 * which queues done(). Two serial numbers decide whether a late notice or status timer still
 * counts.
 */
#include "platform/core/MediaControl.h"

#include "platform/core/ReadOnlyFile.h"
#include "platform/core/RiffWalk.h"
#include "platform/core/Sequencer.h"

#include <QByteArrayView>
#include <QMetaObject>

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <map>
#include <new>
#include <optional>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// ---- device types ---------------------------------------------------------

std::map<QString, MediaDeviceFactory> &deviceTypes()
{
    // Built on first use, so a registration made while other static objects are being constructed
    // already finds the map.
    static std::map<QString, MediaDeviceFactory> types;
    return types;
}

QString typeKey(const QString &type)
{
    // Registration and lookup both go through this key, so " waveaudio " and "WaveAudio" name the
    // same type.
    return type.trimmed().toCaseFolded();
}

MediaDeviceFactory factoryFor(const QString &type);

// ---- "WaveAudio" ----------------------------------------------------------

// The 16 bytes of the PCM sub-format in an extensible format chunk.
constexpr std::array<unsigned char, 16> PcmSubFormat{0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                                     0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
constexpr uint16_t FormatPcm = 1;
constexpr uint16_t FormatExtensible = 0xFFFE;
// The 18 bytes of the plain record, 6 of the extension and the 16 of the sub-format.
constexpr int64_t ExtensibleFormatBytes = 40;

int64_t framesToMs(int64_t frames, uint32_t rate)
{
    // Rounds down: at 44100 Hz, 22050 frames are 500 ms and 100 frames are 2 ms. A rate of 0 gives
    // 0 instead of a division by zero.
    return rate == 0 ? 0 : frames * 1000 / int64_t(rate);
}

// Rounds down too, so a round trip can lose frames: at 44100 Hz, 100 frames become 2 ms, which
// become 88 frames.
int64_t msToFrames(int64_t ms, uint32_t rate)
{
    return ms * int64_t(rate) / 1000;
}

// The data of one wave file between two byte offsets, read by the stream's
// worker through a descriptor of its own (pread: no shared file position).
class WaveFileSource final : public WaveSource {
public:
    // Takes over `fd`, which the destructor closes. `from` and `to` are offsets in the file, not
    // in its sample data.
    WaveFileSource(int fd, int64_t from, int64_t to, int64_t frameBytes)
        : m_fd(fd)
        , m_at(from)
        , m_end(to)
        , m_frameBytes(frameBytes)
    {}
    ~WaveFileSource() override { ::close(m_fd); }
    WaveFileSource(const WaveFileSource &) = delete;
    WaveFileSource &operator=(const WaveFileSource &) = delete;

    // Returns the number of whole frames read, 0 at the end of the data, or -1 on a read error.
    // After an error m_at has not moved, and bytes already read by that call do not count.
    int64_t readFrames(char *to, int64_t frames) override
    {
        // Limits the request to the whole frames left: with 4-byte frames and 10 bytes to go, at
        // most 8 bytes are read.
        const int64_t want = std::min(frames * m_frameBytes, (m_end - m_at) / m_frameBytes * m_frameBytes);
        int64_t got = 0;
        // pread may deliver less than was asked or be interrupted by a signal, so it is repeated
        // until the request is met or the file ends.
        while (got < want) {
            const ssize_t n = ::pread(m_fd, to + got, size_t(want - got), off_t(m_at + got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return -1;
            if (n == 0)
                break; // the file is shorter than it was: its data ends here
            got += n;
        }
        // Drops a partial last frame: 10 bytes of 4-byte frames count as 8, and the next read
        // starts on a frame boundary.
        got = got / m_frameBytes * m_frameBytes;
        m_at += got;
        return got / m_frameBytes;
    }

private:
    const int m_fd;
    int64_t m_at;
    const int64_t m_end;
    const int64_t m_frameBytes;
};

// Plays the data of one wave file as a WaveOut stream: the device's worker
// reads the file and feeds the sound itself, so a busy UI thread never
// leaves it without samples; the play has ended once the stream's end
// notice says its last sample has been heard.
class WaveAudioDevice final : public MediaDevice {
public:
    explicit WaveAudioDevice(const MediaDeviceContext &c)
        : m_layer(c.layer)
        , m_owner(c.owner)
        , m_ended(c.ended)
    {}

    ~WaveAudioDevice() override { closeDevice(); }

    int open(const QString &fileName) override
    {
        // The layout is read through a separate file object. m_file is opened only once the format
        // is accepted, and provides the descriptor that each play duplicates.
        if (const int e = readWaveFileLayout(fileName, m_layout))
            return e;
        if (!m_file.open(fileName))
            return mci::FileRead;
        m_position = 0;
        return mci::NoError;
    }

    int play() override
    {
        if (m_handle != 0)
            return mci::NoError; // already playing
        m_heard = false;
        // True for a file without samples, and for a second play after one that reached the end
        // with no seek between. m_heard is already false here, so heardAny() tells that nothing
        // sounded.
        if (m_position >= m_layout.dataBytes) {
            m_ended(mci::NotifySuccessful); // nothing left to hear
            return mci::NoError;
        }
        // The source closes its descriptor when it goes, so it gets a duplicate and m_file stays
        // usable for the next play. The flag keeps the duplicate out of programs this process
        // starts.
        const int fd = ::fcntl(m_file.device().handle(), F_DUPFD_CLOEXEC, 0);
        if (fd < 0)
            return mci::FileRead;
        // With data at offset 44, 1000 bytes of it and a position of 400, the source reads from
        // 444 up to 1044.
        auto source = std::make_unique<WaveFileSource>(
            fd, m_layout.dataOffset + m_position, m_layout.dataOffset + m_layout.dataBytes, m_layout.format.BlockAlign);
        WaveOutHandle handle = 0;
        const WaveResult opened = m_layer.openStream(handle, m_layout.format, std::move(source), m_owner,
                                                     [this](WaveOutHandle h, WaveResult r) { streamEnded(h, r); });
        switch (opened) {
        case WaveResult::NoError: break;
        case WaveResult::BadFormat: return mci::InvalidFile;
        case WaveResult::NoDevice:
        case WaveResult::NotReady:
        case WaveResult::Busy: return mci::DeviceNotReady;
        case WaveResult::NoMemory: return mci::OutOfMemory;
        default: return mci::Hardware;
        }
        // Set only after a successful open, so a refused play leaves the device stopped at the
        // same position.
        m_handle = handle;
        m_playStart = m_position;
        return mci::NoError;
    }

    void stop() override
    {
        if (m_handle == 0)
            return;
        // Must come before closeDevice(), which clears the handle that heardBytes() asks the layer
        // about.
        m_position = heardBytes();
        closeDevice();
    }

    void seek(int64_t milliseconds) override
    {
        // Changes only where the next play starts; a running stream is not moved, which is why
        // moveTo() stops the device first. At 44100 Hz with 4-byte frames, 500 ms is 22050 frames
        // or 88200 bytes. As length() is rounded down, a seek to it can land slightly before the
        // last frame.
        const uint32_t rate = m_layout.format.SamplesPerSec;
        const int64_t frames = msToFrames(std::clamp<int64_t>(milliseconds, 0, length()), rate);
        m_position = std::min(frames * m_layout.format.BlockAlign, m_layout.dataBytes);
    }

    int64_t position() override
    {
        // During a play m_position still holds the starting place, so the layer is asked instead.
        const int64_t bytes = m_handle != 0 ? heardBytes() : m_position;
        return framesToMs(bytes / m_layout.format.BlockAlign, m_layout.format.SamplesPerSec);
    }

    int64_t length() const override
    {
        return framesToMs(m_layout.dataBytes / m_layout.format.BlockAlign, m_layout.format.SamplesPerSec);
    }

    bool isPlaying() const override { return m_handle != 0; }
    int failure() const override { return m_failure; }
    bool heardAny() const override { return m_heard; }

private:
    // Data bytes heard so far, in whole frames.
    int64_t heardBytes()
    {
        uint64_t bytes = 0;
        // Without an answer from the layer the result falls back to the place the play started
        // from.
        if (m_layer.getPosition(m_handle, bytes) != WaveResult::NoError)
            bytes = 0;
        const int64_t frame = m_layout.format.BlockAlign;
        // The layer counts from the start of the stream, so the starting place is added: a play
        // from 400 with 102 bytes heard is at 502, which 4-byte frames round down to 500.
        const int64_t at = std::min(m_playStart + int64_t(bytes), m_layout.dataBytes);
        return at / frame * frame;
    }

    void streamEnded(WaveOutHandle handle, WaveResult result)
    {
        // The test for 0 matters because m_handle is 0 while stopped, and a zero handle would
        // otherwise match.
        if (handle == 0 || handle != m_handle)
            return; // a device stopped or replaced since
        // A failed play keeps the place it reached, so another play can go on from there. This too
        // needs the handle still open.
        m_position = result == WaveResult::NoError ? m_layout.dataBytes : heardBytes();
        m_heard = m_position > m_playStart;
        switch (result) {
        case WaveResult::NoError: break;
        // An open that failed, or took too long, after the Play had returned.
        case WaveResult::NoDevice:
        case WaveResult::NotReady:
        case WaveResult::Busy: m_failure = mci::DeviceNotReady; break;
        case WaveResult::BadFormat: m_failure = mci::InvalidFile; break;
        case WaveResult::NoMemory: m_failure = mci::OutOfMemory; break;
        default: m_failure = mci::Hardware; break;
        }
        // Closed before the end is reported, so that isPlaying() is already false when m_ended
        // runs.
        closeDevice();
        m_ended(result == WaveResult::NoError ? mci::NotifySuccessful : mci::NotifyFailure);
    }

    void closeDevice()
    {
        if (m_handle == 0)
            return;
        const WaveOutHandle handle = m_handle;
        // Cleared before the layer is called: an end notice delivered during the close then fails
        // the handle test in streamEnded().
        m_handle = 0;
        m_layer.close(handle);
    }

    WaveOut &m_layer;
    QObject *m_owner;
    std::function<void(int)> m_ended;
    ReadOnlyFile m_file;
    WaveFileLayout m_layout;
    // 0 means no stream is open, which is also what isPlaying() goes by.
    WaveOutHandle m_handle = 0;
    int64_t m_position = 0;  // data bytes before the place a play starts from
    int64_t m_playStart = 0; // the position the device was opened at
    int m_failure = mci::Hardware;
    bool m_heard = false; // the last play heard a sample
};

// Writes to the map directly. Going through registerMediaDeviceType() would re-enter factoryFor()
// while its static object is still being constructed.
struct BuiltInTypes {
    BuiltInTypes()
    {
        deviceTypes().emplace(typeKey(QStringLiteral("WaveAudio")),
                              [](const MediaDeviceContext &c) { return std::make_unique<WaveAudioDevice>(c); });
        deviceTypes().emplace(typeKey(QStringLiteral("Sequencer")), &makeSequencerDevice);
    }
};

MediaDeviceFactory factoryFor(const QString &type)
{
    static const BuiltInTypes builtIn;
    const auto it = deviceTypes().find(typeKey(type));
    // An unknown type gives an empty function, which callers must test before calling.
    return it == deviceTypes().end() ? MediaDeviceFactory() : it->second;
}

} // namespace

void registerMediaDeviceType(const QString &type, MediaDeviceFactory factory)
{
    factoryFor(type); // the built-in types first, so a registration can replace one
    deviceTypes()[typeKey(type)] = std::move(factory);
}

bool isMediaDeviceType(const QString &type)
{
    // Makes no device. A type registered with an empty factory counts as unknown.
    return bool(factoryFor(type));
}

// `out` is written only on success, so after an error it keeps its earlier contents.
int readWaveFileLayout(const QString &fileName, WaveFileLayout &out)
{
    ReadOnlyFile file;
    if (const Status s = file.open(fileName); !s)
        return s.error == 53 || s.error == 76 ? mci::FileNotFound : mci::FileRead;
    const int64_t fileSize = file.size();
    // The lambda refers to `file`, which must outlive the reader; the order of the declarations
    // sees to that.
    ChunkReader reader([&file](int64_t at, int64_t bytes, QByteArray &o) { return file.readAt(at, bytes, o); },
                       fileSize);

    QByteArrayView view;
    if (!reader.bytesAt(0, FirstChunkOffset, view))
        return mci::FileRead;
    // A file too short for the header is invalid, while a failed read above is a FileRead. The
    // size field in bytes 4 to 7 is not looked at here.
    if (view.size() < FirstChunkOffset || !view.startsWith("RIFF") || view.sliced(8, 4) != QByteArrayView("WAVE"))
        return mci::InvalidFile;

    std::optional<Chunk> fmt;
    if (!findChunk(reader, FirstChunkOffset, "fmt ", fmt))
        return mci::FileRead;
    // Both the declared size and the bytes really present must cover the 16 bytes needed, which
    // rejects a chunk cut off by the end of the file.
    if (!fmt || fmt->size < 16 || fmt->bytesPresent(fileSize) < 16)
        return mci::InvalidFile;
    const int64_t fmtBytes = std::min<int64_t>(fmt->bytesPresent(fileSize), ExtensibleFormatBytes);
    if (!reader.bytesAt(fmt->bodyOffset(), fmtBytes, view))
        return mci::FileRead;
    const QByteArray body = view.toByteArray();
    WaveFormat format = WaveFormat::fromBytes(body.constData(), body.size());
    if (format.FormatTag == FormatExtensible) {
        // The sub-format follows the 18 bytes of the plain record and six of
        // the extension (valid bits, channel mask).
        if (body.size() < ExtensibleFormatBytes || format.cbSize < 22
            || !std::equal(PcmSubFormat.begin(), PcmSubFormat.end(),
                           reinterpret_cast<const unsigned char *>(body.constData()) + 24))
            return mci::InvalidFile;
        // From here on the format is treated as plain PCM, so the check below and the sound layer
        // need no extensible case.
        format.FormatTag = FormatPcm;
    }
    format.cbSize = 0;
    if (checkPcmFormat(format) != WaveResult::NoError)
        return mci::InvalidFile;
    // Computed instead of taken from the file, so a wrong header value has no effect: 44100 frames
    // of 4 bytes give 176400.
    format.AvgBytesPerSec = format.SamplesPerSec * format.BlockAlign;

    std::optional<Chunk> data;
    // Searches from the first chunk again, so the data may also stand before the format chunk.
    if (!findChunk(reader, FirstChunkOffset, "data", data))
        return mci::FileRead;
    if (!data)
        return mci::InvalidFile;
    out.format = format;
    out.dataOffset = data->bodyOffset();
    // Counts what the file holds, cut to whole frames: 1002 bytes of 4-byte frames give 1000.
    out.dataBytes = data->bytesPresent(fileSize) / format.BlockAlign * format.BlockAlign;
    return mci::NoError;
}

// ---- the control ------------------------------------------------------------

MediaControl::MediaControl(WaveOut *layer, QObject *parent)
    : QObject(parent)
    , m_layer(layer ? *layer : waveOut())
{}

MediaControl::~MediaControl()
{
    m_device.reset(); // stops the sound while the layer is certainly there
}

void MediaControl::setUpdateInterval(int milliseconds)
{
    // 0 or less turns the updates off. The timer chain then ends at its next step, and a later
    // positive interval takes effect only with the next Open.
    m_updateInterval = std::max(milliseconds, 0);
}

int MediaControl::command(const QString &name)
{
    ++m_serial; // a done on its way from an earlier play is now stale
    const QString c = name.trimmed().toCaseFolded();
    int e = mci::NoError;
    if (c == u"open")
        e = open();
    else if (c == u"play")
        e = play();
    else if (c == u"stop")
        stop();
    else if (c == u"prev")
        e = moveTo(0);
    else if (c == u"seek")
        e = moveTo(m_to);
    else if (c == u"close")
        close();
    else
        e = mci::UnrecognizedCommand;
    // Stop and Close need nothing open; the others do.
    if (e == mci::NoError && !m_device && (c == u"play" || c == u"prev" || c == u"seek"))
        e = mci::InvalidDeviceId;
    if (e != mci::NoError || c == u"open")
        m_error = e;
    return e;
}

int MediaControl::open()
{
    // Comes first, so a failed Open leaves nothing open, not even the previous file.
    close();
    const MediaDeviceFactory factory = factoryFor(m_deviceType);
    if (!factory)
        return mci::InvalidDeviceName;
    // m_serial is read when the play ends, not here: the Play command itself moves it on, so a
    // value captured now would already be stale.
    std::unique_ptr<MediaDevice> device =
        factory(MediaDeviceContext{m_layer, this, [this](int code) { ended(m_serial, code); }});
    if (!device)
        return mci::InvalidDeviceName;
    if (const int e = device->open(m_fileName))
        return e;
    // Kept only after a successful open; a device that refused the file is destroyed with the
    // local pointer.
    m_device = std::move(device);
    // Must precede scheduleStatus(), which copies it into the timer. command() has already raised
    // m_serial.
    m_openSerial = m_serial;
    scheduleStatus();
    return mci::NoError;
}

int MediaControl::play()
{
    // A missing device is no error at this level; command() turns it into InvalidDeviceId.
    return m_device ? m_device->play() : mci::NoError;
}

void MediaControl::stop()
{
    if (m_device)
        m_device->stop();
}

int MediaControl::moveTo(int64_t milliseconds)
{
    if (!m_device)
        return mci::NoError;
    // Read before stop(), which makes it false. If the restart fails, the device stays stopped at
    // the new place.
    const bool playing = m_device->isPlaying();
    m_device->stop();
    m_device->seek(milliseconds);
    return playing ? m_device->play() : mci::NoError;
}

void MediaControl::close()
{
    m_device.reset();
    m_openSerial = 0;
}

void MediaControl::ended(uint64_t serial, int code)
{
    // Recorded at once and regardless of notification, so error() is already right when done()
    // arrives.
    if (code != mci::NotifySuccessful)
        m_error = m_device ? m_device->failure() : mci::Hardware;
    // Later, on the event loop: never inside the command that caused it.
    QMetaObject::invokeMethod(
        this,
        [this, serial, code] {
            // If command 5 plays to its end and command 6 comes before the event loop runs, 5 no
            // longer matches and the notice is dropped. Notification is also read at this moment,
            // not when the play ended.
            if (serial == m_serial && m_notify)
                emit done(code);
        },
        Qt::QueuedConnection);
}

void MediaControl::scheduleStatus()
{
    if (m_updateInterval <= 0)
        return;
    const uint64_t openSerial = m_openSerial;
    m_layer.callAfter(m_updateInterval, this, [this, openSerial] {
        // A slot of statusUpdate() may close the file, after which the call below arms a timer
        // with serial 0. The test for 0 ends that chain, since 0 would equal the m_openSerial of a
        // closed control.
        if (openSerial == 0 || openSerial != m_openSerial)
            return; // the file it was timed for is closed
        emit statusUpdate();
        scheduleStatus();
    });
}

int64_t MediaControl::position()
{
    return m_device ? m_device->position() : 0;
}

int64_t MediaControl::length() const
{
    return m_device ? m_device->length() : 0;
}

MediaControl::Mode MediaControl::mode() const
{
    if (!m_device)
        return Mode::NotOpen;
    // Asked of the device each time, so a finished play shows as Stopped even before its done() is
    // delivered.
    return m_device->isPlaying() ? Mode::Playing : Mode::Stopped;
}

} // namespace platform
