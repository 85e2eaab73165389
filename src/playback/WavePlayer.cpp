#include "playback/WavePlayer.h"

#include "platform/Modal.h"
#include "platform/core/FileFaults.h"
#include "platform/core/RiffWalk.h"
#include "shared/core/Declare.h"
#include "shared/core/Language.h"
#include "shared/core/SoundErrorTexts.h"

#include <QByteArrayView>
#include <QMetaObject>
#include <QWidget>

#include <algorithm>
#include <limits>
#include <new>
#include <optional>

namespace playback {

using platform::WaveHeader;
using platform::WaveOutHandle;
using platform::WaveResult;

namespace {

namespace text {
constexpr int UnableToOpen = 173;  // "Unable to open input file, error code : "
constexpr int NotAWave = 174;      // "Not a wave file !"
constexpr int NoFormatChunk = 175; // "Couldn't get format chunk !" (also for a missing "data")
constexpr int FormatReading = 176; // "Format reading error !"
} // namespace text

// Where a chunk's body lies in the file.
struct ChunkSpot {
    int64_t offset = 0;
    uint32_t size = 0;
};

// Finds the format chunk (anywhere in the form) and, after it, the data
// chunk of a RIFF/WAVE file through the program's chunk walk. Returns 0, or
// the number of the text that tells what is missing.
int findChunks(platform::ReadOnlyFile &file, ChunkSpot &fmt, ChunkSpot &data)
{
    platform::ChunkReader reader(
        [&file](int64_t position, int64_t bytes, QByteArray &out) { return file.readAt(position, bytes, out); },
        file.size());
    QByteArrayView view;
    if (!reader.bytesAt(0, platform::FirstChunkOffset, view))
        return text::NotAWave;
    const QByteArray head = view.toByteArray();
    if (head.size() < platform::FirstChunkOffset || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE")
        return text::NotAWave;

    std::optional<platform::Chunk> format;
    if (!platform::findChunk(reader, platform::FirstChunkOffset, "fmt ", format) || !format)
        return text::NoFormatChunk;
    fmt = {format->bodyOffset(), format->size};

    // The data is looked for after the format chunk only.
    int64_t next = 0;
    std::optional<platform::Chunk> samples;
    if (!platform::nextChunkOffset(reader, *format, next) || !platform::findChunk(reader, next, "data", samples)
        || !samples)
        return text::NoFormatChunk;
    data = {samples->bodyOffset(), samples->size};
    return 0;
}

// x / 10 rounded to the nearest integer, halves to even.
uint64_t tenthRoundedHalfEven(uint64_t x)
{
    uint64_t q = x / 10;
    const uint64_t r = x % 10;
    if (r > 5 || (r == 5 && q % 2 == 1))
        ++q;
    return q;
}

} // namespace

WavePlayer::WavePlayer(platform::WaveOut &layer)
    : m_layer(layer)
    , m_formatBuffer(FormatBufferBytes, '\0')
{}

WavePlayer::~WavePlayer()
{
    m_isPlaying = false;
    closeDevice();
}

uint64_t WavePlayer::bufferSizeFor(const platform::WaveFormat &f)
{
    if (f.BlockAlign == 0)
        return 0;
    // At most 65535 x 65535 x (2^32 - 1): within 64 bits.
    const uint64_t n = tenthRoundedHalfEven(uint64_t(f.BlockAlign) * f.SamplesPerSec * f.Channels);
    // A buffer of no frame would be refilled with nothing for ever.
    return std::max<uint64_t>(n - n % f.BlockAlign, f.BlockAlign);
}

void WavePlayer::box(const QString &message)
{
    platform::MessageBox(m_window, message, platform::mb::Exclamation, shared::declare().AppTitle);
}

void WavePlayer::fail(int textNumber)
{
    CloseWaveFile();
    box(shared::GetLocalString(textNumber));
}

void WavePlayer::HookWaveWindow(QWidget *window)
{
    m_isPlaying = false;
    closeDevice();
    CloseWaveFile();
    m_playStartPos = 0;
    QObject::disconnect(m_windowWatch);
    m_window = window;
    if (window)
        m_windowWatch = QObject::connect(window, &QObject::destroyed, this, [this] {
            // Nothing would be left to close the device once the window's
            // notices stop: stop here, so no worker outlives the window.
            m_isPlaying = false;
            closeDevice();
        });
}

void WavePlayer::OpenWaveFile(const QString &fileName)
{
    CloseWaveFile();
    if (fileName.isEmpty())
        return;
    if (const platform::Status s = m_file.open(fileName); !s) {
        m_file.close();
        box(shared::GetLocalString(text::UnableToOpen) + QString::number(s.error));
        return;
    }

    ChunkSpot fmt, data;
    if (const int missing = findChunks(m_file, fmt, data)) {
        fail(missing);
        return;
    }

    // The format chunk's body, never more than the 50 bytes of the buffer;
    // bytes past a shorter chunk keep what they held.
    QByteArray body;
    if (!m_file.readAt(fmt.offset, std::min<int64_t>(fmt.size, FormatBufferBytes), body)) {
        fail(text::FormatReading);
        return;
    }
    m_formatBuffer.replace(0, body.size(), body);
    const platform::WaveFormat format = platform::WaveFormat::fromBytes(m_formatBuffer.constData(), 18);

    // A block align that does not match the samples would size the buffers
    // from nonsense (and divide by zero when it is 0).
    if (format.BlockAlign == 0 || uint32_t(format.BlockAlign) != uint32_t(format.Channels) * format.BitsPerSample / 8) {
        fail(text::FormatReading);
        return;
    }
    const uint64_t size = bufferSizeFor(format);
    if (size > std::numeric_limits<uint32_t>::max()) {
        fail(text::FormatReading);
        return;
    }

    // The buffers are about to be replaced: no device may still read them.
    m_isPlaying = false;
    closeDevice();
    try {
        for (std::vector<char> &b : m_buffers) {
            b.clear();
            b.shrink_to_fit();
        }
        for (std::vector<char> &b : m_buffers)
            b.resize(size_t(size));
    } catch (const std::bad_alloc &) {
        for (std::vector<char> &b : m_buffers)
            std::vector<char>().swap(b);
        m_bufferSize = 0;
        fail(text::FormatReading);
        return;
    }
    m_bufferSize = uint32_t(size);
    m_waveFormat = format;
    m_dataOffset = data.offset;
    m_dataSize = data.size;
    // A header may claim more data than the file holds: positions are
    // mapped through what is there, or every seek would land too far on.
    m_bytesPresent =
        std::clamp<int64_t>(m_file.size() - data.offset, 0, data.size) / format.BlockAlign * format.BlockAlign;
    m_readPos = m_dataOffset;
    m_isFileOpen = true;
}

void WavePlayer::CloseWaveFile()
{
    m_file.close();
    m_isFileOpen = false;
}

bool WavePlayer::StartPlayback()
{
    if (m_isPlaying)
        return true;
    // A device of an earlier start that has not closed yet (its returned
    // buffers not handled) is closed now; its late notices are dropped.
    closeDevice();

    const platform::WaveFormat format =
        platform::WaveFormat::fromBytes(m_formatBuffer.constData(), m_formatBuffer.size());
    WaveOutHandle device = 0;
    const WaveResult opened = m_layer.open(device, format, this, [this](WaveOutHandle d, WaveHeader *h, WaveResult r) {
        if (r != WaveResult::NoError && d != 0 && d == m_device)
            deviceFailed(r);
        else
            onBufferDone(d, h);
    });
    m_lastMMResult = int32_t(opened);
    if (opened != WaveResult::NoError) {
        box(shared::waveOutErrorText(m_lastMMResult));
        return false;
    }
    m_device = device;
    if (m_volumeSet)
        m_layer.setVolume(m_device, m_volume);

    for (size_t i = 0; i < BufferCount; ++i) {
        WaveHeader &h = m_headers[i];
        h.Data = m_buffers[i].data();
        h.BufferLength = m_bufferSize;
        h.Flags.store(0);
        const WaveResult r = m_layer.prepareHeader(m_device, &h);
        m_lastMMResult = int32_t(r);
        m_prepared[i] = r == WaveResult::NoError;
        if (!m_prepared[i])
            box(shared::waveOutErrorText(m_lastMMResult));
    }

    m_isPlaying = true;
    m_lostWhilePlaying = false;
    m_playStartPos = m_isFileOpen ? m_readPos - m_dataOffset : 0;
    for (size_t i = 0; i < BufferCount; ++i) {
        WaveHeader *h = &m_headers[i];
        QMetaObject::invokeMethod(
            this, [this, device, h] { onBufferDone(device, h); }, Qt::QueuedConnection);
    }
    return true;
}

void WavePlayer::onBufferDone(WaveOutHandle device, WaveHeader *header)
{
    if (device == 0 || device != m_device)
        return; // a notice of a device closed or replaced since
    const auto it =
        std::find_if(m_headers.begin(), m_headers.end(), [header](const WaveHeader &h) { return &h == header; });
    if (it == m_headers.end())
        return;
    const auto index = size_t(it - m_headers.begin());
    if (m_isPlaying) {
        if (m_prepared[index]) {
            refill(index);
        } else if (std::none_of(m_prepared.begin(), m_prepared.end(), [](bool p) { return p; })) {
            m_isPlaying = false; // no buffer to play through: the data ends here
        } else {
            return; // a buffer the device refused stays out of the rotation
        }
    }
    if (!m_isPlaying)
        closeWhenNoneQueued();
}

void WavePlayer::deviceFailed(WaveResult result)
{
    // Every queued buffer comes back with the loss (or with the failure of
    // an open that took its time): the first closes the device, so the
    // others find it gone and the user is told once. The file stands at
    // the frame last heard, as after a stop.
    m_isPlaying = false;
    m_lostWhilePlaying = result == WaveResult::DeviceLost;
    SeekSample(GetPlayPosition());
    closeDevice();
    m_lastMMResult = int32_t(result);
    box(shared::waveOutErrorText(int32_t(result)));
}

void WavePlayer::refill(size_t index)
{
    if (!m_isFileOpen) {
        m_isPlaying = false; // the file was closed while playing: the data ends
        return;
    }
    WaveHeader &h = m_headers[index];
    const int64_t left = int64_t(m_dataSize) + m_dataOffset - m_readPos;
    bool last = false;
    int64_t want = m_bufferSize;
    if (!(int64_t(m_bufferSize) < left)) {
        want = std::max<int64_t>(left, 0);
        last = true;
    }
    int64_t got = 0;
    QFile &file = m_file.device();
    if (want > 0) {
        if (platform::FileFaults::check(m_file.path(), platform::FileOperation::Read) == 0 && file.seek(m_readPos))
            got = std::max<int64_t>(file.read(m_buffers[index].data(), want), 0);
    }
    if (got < want)
        last = true; // a file shorter than its data chunk says, or a read error
    m_readPos += got;
    h.BufferLength = uint32_t(got);
    const WaveResult written = m_layer.write(m_device, &h);
    m_lastMMResult = int32_t(written);
    switch (written) {
    case WaveResult::NoError: break;
    case WaveResult::StillPlaying:
    case WaveResult::Unprepared:
    case WaveResult::InvalidParam:
    case WaveResult::InvalidHandle: last = true; break;
    default:
        // The device is lost, or its open failed after the start.
        deviceFailed(written);
        return;
    }
    if (last)
        m_isPlaying = false;
}

void WavePlayer::closeWhenNoneQueued()
{
    if (m_device == 0)
        return;
    if (std::any_of(m_headers.begin(), m_headers.end(), [](const WaveHeader &h) { return h.inQueue(); }))
        return;
    closeDevice();
}

void WavePlayer::closeDevice()
{
    if (m_device == 0)
        return;
    for (WaveHeader &h : m_headers)
        m_layer.unprepareHeader(m_device, &h);
    m_layer.close(m_device);
    m_device = 0;
    m_prepared.fill(false);
}

void WavePlayer::StopPlayback()
{
    m_isPlaying = false;
    SeekSample(GetPlayPosition());
    m_layer.reset(m_device);
}

int64_t WavePlayer::GetSampleCount() const
{
    return m_waveFormat.BlockAlign == 0 ? 0 : m_bytesPresent / m_waveFormat.BlockAlign;
}

void WavePlayer::SeekSample(int64_t frame)
{
    const int64_t offset = int64_t(m_waveFormat.BlockAlign) * frame;
    if (!m_isFileOpen || offset < 0 || offset >= m_bytesPresent)
        return;
    m_readPos = m_dataOffset + offset;
}

int64_t WavePlayer::GetPlayPosition()
{
    uint64_t bytes = 0;
    const WaveResult r = m_layer.getPosition(m_device, bytes);
    m_lastMMResult = int32_t(r);
    if (m_waveFormat.BlockAlign == 0)
        return 0;
    if (r == WaveResult::NoError)
        return (m_playStartPos + int64_t(bytes)) / m_waveFormat.BlockAlign;
    if (!m_isFileOpen)
        return 0;
    return (m_readPos - m_dataOffset) / m_waveFormat.BlockAlign;
}

bool WavePlayer::IsWaveOutOpen()
{
    uint64_t bytes = 0;
    const WaveResult r = m_layer.getPosition(m_device, bytes);
    m_lastMMResult = int32_t(r);
    return r == WaveResult::NoError;
}

void WavePlayer::SetVolume(uint32_t volume)
{
    m_volume = volume;
    m_volumeSet = true;
    if (m_device != 0)
        m_layer.setVolume(m_device, volume);
}

WavePlayer &wavePlayer()
{
    static WavePlayer player(platform::waveOut());
    return player;
}

} // namespace playback
