/*
 * Plays a MIDI tune through a WaveOut stream and wraps that player as a media control device.
 * openFile() finds a font, opens renderer and stream and prepares the buffers; play() fills those
 * that are free, and from then on each done notice refills its own buffer until the renderer runs
 * dry. Two counters, m_stream and m_play, mark callbacks and end notices so that those overtaken
 * by a later close or stop are ignored. Position is the frame the renderer last started at plus
 * what the stream has played since.
 */
#include "platform/core/Sequencer.h"

#include "platform/core/MediaControl.h"
#include "platform/core/MidiRenderer.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace platform {

namespace {

QStringList programSoundFontFolders()
{
    return {QStringLiteral("/usr/share/sounds/sf2"), QStringLiteral("/usr/share/soundfonts")};
}

// Built on first use and then shared by the search and the setters; a changed list takes effect at
// the next findSoundFont(), and a tune already open keeps its font.
QStringList &folderList()
{
    static QStringList folders = programSoundFontFolders();
    return folders;
}

constexpr int kBufferCount = 4;
// 4410 frames, or 17640 bytes, a buffer; the four together hold at most 400 ms of rendered sound.
constexpr uint32_t kBufferFrames = Sequencer::SampleRate / 10; // 100 ms each
constexpr int kFrameBytes = 4;                                 // 16-bit stereo

} // namespace

QStringList soundFontFolders()
{
    return folderList();
}

void setSoundFontFolders(const QStringList &folders)
{
    folderList() = folders;
}

void resetSoundFontFolders()
{
    folderList() = programSoundFontFolders();
}

QString findSoundFont()
{
    for (const QString &folder : folderList()) {
        const QDir dir(folder);
        // Put in the list without looking whether it exists, since isSoundFont() decides on each
        // candidate; the duplicate test below keeps it from being tried twice.
        QStringList candidates{QStringLiteral("default-GM.sf2")};
        const QStringList others = dir.entryList({QStringLiteral("*.sf2")}, QDir::Files | QDir::Readable, QDir::Name);
        for (const QString &name : others)
            if (!candidates.contains(name))
                candidates << name;
        for (const QString &name : candidates) {
            const QString path = dir.filePath(name);
            if (MidiRenderer::isSoundFont(path))
                return path;
        }
    }
    return {};
}

// One rotating buffer: its samples and the header the layer sees.
struct Sequencer::Buffer {
    // Two samples a frame, so 8820 for a full block.
    std::vector<int16_t> samples = std::vector<int16_t>(size_t(kBufferFrames) * 2);
    WaveHeader header;
    bool queued = false;
};

Sequencer::Sequencer(WaveOut *layer, QObject *parent)
    : QObject(parent)
    , m_layer(layer ? *layer : waveOut())
{}

Sequencer::~Sequencer()
{
    close();
}

void Sequencer::setDoneHandler(std::function<void(int)> handler)
{
    m_done = std::move(handler);
}

Sequencer::OpenResult Sequencer::openFile(const QString &midiFile)
{
    close();
    m_soundFont = findSoundFont();
    if (m_soundFont.isEmpty())
        return OpenResult::NoSoundFont;
    m_midiFile = midiFile;
    m_renderer = MidiRenderer::open(m_soundFont, midiFile, int(SampleRate));
    if (!m_renderer)
        return OpenResult::BadFile;

    WaveFormat format;
    format.FormatTag = 1;
    format.Channels = 2;
    format.SamplesPerSec = SampleRate;
    format.BitsPerSample = 16;
    format.BlockAlign = kFrameBytes;
    format.AvgBytesPerSec = SampleRate * kFrameBytes;
    // Each stream gets a number of its own, which its callback carries along; a notice still under
    // way from an earlier stream then no longer matches m_stream.
    const uint64_t stream = ++m_stream;
    WaveOutHandle handle = 0;
    const WaveResult opened =
        m_layer.open(handle, format, this, [this, stream](WaveOutHandle h, WaveHeader *header, WaveResult result) {
            if (stream == m_stream)
                onBufferDone(h, header, result);
        });
    // m_handle is still 0 here, so isOpen() stays false and only the renderer has to be given up.
    if (opened != WaveResult::NoError) {
        m_renderer.reset();
        return OpenResult::NoDevice;
    }
    m_handle = handle;
    for (int i = 0; i < kBufferCount; ++i) {
        auto buffer = std::make_unique<Buffer>();
        buffer->header.Data = reinterpret_cast<char *>(buffer->samples.data());
        // close() unprepares the buffers already in m_buffers; the one that failed is not among
        // them and is freed on return.
        if (m_layer.prepareHeader(m_handle, &buffer->header) != WaveResult::NoError) {
            close();
            return OpenResult::NoDevice;
        }
        // Only the pointer moves: the header must keep the address it was prepared with, by which
        // onBufferDone() also recognises it.
        m_buffers.push_back(std::move(buffer));
    }
    m_rendered = 0;
    m_startFrame = 0;
    m_heardAtStart = 0;
    return OpenResult::Opened;
}

bool Sequencer::play()
{
    if (!isOpen())
        return false;
    if (m_playing)
        return true;
    m_playing = true;
    bool any = false;
    // Right after stop() buffers may still count as queued, because their done notices have not
    // been delivered; they are left alone here and onBufferDone() fills them when the notices
    // arrive. feed() stands before the || so that every free buffer is filled, not just the first.
    for (auto &buffer : m_buffers)
        if (!buffer->queued)
            any = feed(*buffer) || any;
    if (!any && std::none_of(m_buffers.begin(), m_buffers.end(), [](const auto &b) { return b->queued; })) {
        // A tune with nothing to hear ends at once, after this call.
        m_playing = false;
        notifyLater(Successful);
    }
    return true;
}

bool Sequencer::feed(Buffer &buffer)
{
    if (!m_renderer || m_renderer->finished())
        return false;
    const int64_t frames = m_renderer->render(buffer.samples.data(), kBufferFrames);
    if (frames <= 0)
        return false;
    m_rendered += frames;
    // The last block is usually shorter: 1000 frames give 4000 bytes, and the rest of the buffer
    // is not played.
    buffer.header.BufferLength = uint32_t(frames * kFrameBytes);
    if (m_layer.write(m_handle, &buffer.header) != WaveResult::NoError)
        return false;
    buffer.queued = true;
    return true;
}

void Sequencer::onBufferDone(WaveOutHandle handle, WaveHeader *header, WaveResult result)
{
    if (handle != m_handle)
        return;
    const auto it =
        std::find_if(m_buffers.begin(), m_buffers.end(), [header](const auto &b) { return &b->header == header; });
    if (it == m_buffers.end())
        return;
    (*it)->queued = false;
    // After stop() a returned buffer is only marked free, ready for the next play().
    if (!m_playing)
        return;
    // Clearing m_playing first makes the notices of the remaining buffers return above, so the
    // loss is reported once.
    if (result == WaveResult::DeviceLost) {
        m_playing = false;
        notifyLater(Failure);
        return;
    }
    feed(**it);
    if (std::none_of(m_buffers.begin(), m_buffers.end(), [](const auto &b) { return b->queued; })) {
        // The last rendered buffer has been heard.
        m_playing = false;
        notifyLater(Successful);
    }
}

// The tags are taken now and compared on delivery: a notice still waiting when close() runs, or
// when stop() halts a running play, is dropped. The handler is also looked up only then, so one
// set in the meantime gets the call.
void Sequencer::notifyLater(int code)
{
    const uint64_t stream = m_stream;
    const uint64_t play = m_play;
    QMetaObject::invokeMethod(
        this,
        [this, stream, play, code] {
            if (stream == m_stream && play == m_play && m_done)
                m_done(code);
        },
        Qt::QueuedConnection);
}

// Without a usable stream position the answer is the start frame. Example: started at frame 44100
// with 400000 bytes heard; at 576400 bytes, 176400 / 4 = 44100 more frames have been heard, which
// makes 88200, or 2000 ms in position(). The min() keeps the unsigned subtraction from wrapping.
int64_t Sequencer::heardFrames()
{
    uint64_t bytes = 0;
    if (m_handle == 0 || m_layer.getPosition(m_handle, bytes) != WaveResult::NoError)
        return m_startFrame;
    return m_startFrame + int64_t((bytes - std::min(bytes, m_heardAtStart)) / kFrameBytes);
}

int64_t Sequencer::position()
{
    return heardFrames() * 1000 / SampleRate;
}

bool Sequencer::restartAt(int64_t frames)
{
    // The stream keeps counting what it plays: the place is measured from
    // what it had played when the new renderer starts.
    uint64_t bytes = 0;
    m_layer.getPosition(m_handle, bytes);
    m_renderer = MidiRenderer::open(m_soundFont, m_midiFile, int(SampleRate));
    if (!m_renderer)
        return false;
    std::vector<int16_t> scratch(size_t(kBufferFrames) * 2);
    int64_t skipped = 0;
    // The skip goes block by block: 10000 frames are rendered as 4410, 4410 and 1180. A place past
    // the tune's end stops at the end, and m_startFrame takes the frames really skipped.
    while (skipped < frames && !m_renderer->finished()) {
        const int64_t n = m_renderer->render(scratch.data(), std::min<int64_t>(kBufferFrames, frames - skipped));
        if (n <= 0)
            break;
        skipped += n;
    }
    m_startFrame = skipped;
    m_heardAtStart = bytes;
    m_rendered = skipped;
    return true;
}

void Sequencer::stop()
{
    if (!m_playing)
        return;
    // Must be read before restartAt(), which overwrites the start values it is computed from.
    // m_playing is cleared before the reset so that buffers coming back are not refilled.
    const int64_t heard = heardFrames();
    m_playing = false;
    ++m_play;
    // The queued buffers come back as done notices and stay free.
    m_layer.reset(m_handle);
    // What was rendered but not heard is gone: the renderer starts again
    // from the place heard last.
    restartAt(heard);
}

void Sequencer::seek(int64_t milliseconds)
{
    // Refused while playing, as the queued buffers still hold sound from the old place.
    if (!isOpen() || m_playing)
        return;
    // Milliseconds to whole frames, rounded down: 15 ms gives 661.
    restartAt(std::max<int64_t>(milliseconds, 0) * SampleRate / 1000);
}

// Can be called in any state, also halfway through openFile(). The order matters: the tags change
// before the reset hands buffers back, headers are unprepared while the stream is still open, and
// the samples are freed only after it is closed.
void Sequencer::close()
{
    ++m_stream; // anything still on its way is dropped
    ++m_play;
    m_playing = false;
    if (m_handle != 0) {
        m_layer.reset(m_handle);
        for (auto &buffer : m_buffers)
            m_layer.unprepareHeader(m_handle, &buffer->header);
        m_layer.close(m_handle);
        m_handle = 0;
    }
    m_buffers.clear();
    m_renderer.reset();
}

// ---------------------------------------------------------------- the media device

namespace {

// Translates the player's results into the media control's codes. The layer is used by reference
// and must outlive the device; the end callback is copied and may be empty.
class SequencerDevice final : public MediaDevice {
public:
    explicit SequencerDevice(const MediaDeviceContext &context)
        : m_sequencer(&context.layer)
        , m_ended(context.ended)
    {
        m_sequencer.setDoneHandler([this](int code) {
            if (m_ended)
                m_ended(code);
        });
    }

    int open(const QString &fileName) override
    {
        switch (m_sequencer.openFile(fileName)) {
        case Sequencer::OpenResult::Opened: return mci::NoError;
        // The font is looked for before the file is touched, so without one even a missing file
        // gives this code.
        case Sequencer::OpenResult::NoSoundFont: return mci::InvalidDeviceName;
        case Sequencer::OpenResult::NoDevice: return mci::DeviceNotReady;
        case Sequencer::OpenResult::BadFile: break;
        }
        // The player reports one result for a missing and a malformed file; the two are told apart
        // only here, after the failure.
        return QFileInfo::exists(fileName) ? mci::InvalidFile : mci::FileNotFound;
    }
    int play() override { return m_sequencer.play() ? mci::NoError : mci::InvalidDeviceId; }
    void stop() override { m_sequencer.stop(); }
    void seek(int64_t milliseconds) override { m_sequencer.seek(milliseconds); }
    int64_t position() override { return m_sequencer.position(); }
    int64_t length() const override { return 0; }
    bool isPlaying() const override { return m_sequencer.isPlaying(); }

private:
    Sequencer m_sequencer;
    std::function<void(int)> m_ended;
};

} // namespace

std::unique_ptr<MediaDevice> makeSequencerDevice(const MediaDeviceContext &context)
{
    return std::make_unique<SequencerDevice>(context);
}

} // namespace platform
