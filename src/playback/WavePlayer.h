#pragma once
// The wave-out file player: streams one PCM wave file from disk to a WaveOut
// device through five rotating buffers.
//
// One file and one device at a time. The preview window hooks itself to the
// player when it loads, opens the file, seeks, starts and stops, and polls
// the play position. Positions at this interface are sample frames counted
// from the start of the data.
//
// How it plays: StartPlayback() opens a device and queues five "done"
// notices of its own; each notice, like each buffer the device returns,
// makes the refill handler read the next block of the file into that buffer
// and write it. Once the data has ended (or after a stop), the first notice
// that finds none of the five buffers still queued closes the device, so the
// last buffers are heard to their end. Every notice carries the handle of
// the device it belongs to; one of a device that has been closed or replaced
// is dropped.
//
// Buffers: BufferSize bytes each (0.2 s of stereo or 0.1 s of mono sound),
// made by OpenWaveFile() and reused; nothing is allocated while playing.
//
// Boxes (style 48, titled with the program title, owned by the hooked
// window): the file messages 173 (followed by the error number), 174, 175,
// 176, and the layer's own text when a device cannot be opened or a buffer
// prepared, or when the device is lost while playing or its open fails
// after the start (once; the play ends and the device is closed before the
// box shows). After a file message no
// file is open.
//
// UI thread only. The player must outlive nothing: destroying it, or the
// hooked window, stops the sound and closes its device.

#include "platform/core/ReadOnlyFile.h"
#include "platform/core/WaveOut.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class QWidget;

namespace playback {

class WavePlayer : public QObject {
public:
    static constexpr int BufferCount = 5;
    static constexpr int FormatBufferBytes = 50;

    // Plays on `layer`, which must outlive the player.
    explicit WavePlayer(platform::WaveOut &layer);
    ~WavePlayer() override;
    WavePlayer(const WavePlayer &) = delete;
    WavePlayer &operator=(const WavePlayer &) = delete;

    // Takes `window` as the owner of the player's boxes and the window whose
    // life bounds the sound: when it is destroyed the player stops and
    // closes its device. Starts afresh: any device is closed, any file too.
    void HookWaveWindow(QWidget *window);

    // Closes any open file, then opens `fileName` ("" stops after the close)
    // and stands at the first sample byte. Shows a file message and leaves no
    // file open on failure.
    void OpenWaveFile(const QString &fileName);
    // Closes the file; the buffers stay.
    void CloseWaveFile();

    // Starts playing from the file's read position. True when playing (also
    // when it already was); False when the device could not be opened (after
    // the device-error box). Writes nothing itself: the five notices it queues
    // run when the caller returns to the event loop.
    bool StartPlayback();
    // Stops refilling, puts the file at the frame being heard, and resets the
    // device, which closes on its first returned buffer.
    void StopPlayback();

    // The whole frames of data the file holds: DataSize / BlockAlign, or
    // fewer when the file ends before its data chunk says it does (0 before
    // any file). The one length that positions, seeks and the caller's
    // slider are mapped through.
    int64_t GetSampleCount() const;
    // Moves the read position to `frame` when it lies inside the data; a
    // negative frame, one at or past the end, or no open file: nothing.
    void SeekSample(int64_t frame);
    // The frame being heard: (PlayStartPos + bytes heard since the device
    // opened) / BlockAlign. With no device open, the frame at the file's read
    // position (where the next start begins; the frame count once the data
    // has played to its end); 0 with no file.
    int64_t GetPlayPosition();
    // The device is open (its position can be asked); turns False by itself
    // once the last buffer has been heard.
    bool IsWaveOutOpen();

    // The stream's volume (low word left, high word right, 0xFFFF leaving
    // a channel as it is): applies at once to an open device and to every
    // device opened later; no other device changes.
    void SetVolume(uint32_t volume);
    // The volume last set (0xFFFFFFFF before any).
    uint32_t volume() const { return m_volume; }

    // ---- state, for the preview window and tests -------------------------
    bool isPlaying() const { return m_isPlaying; }
    bool isFileOpen() const { return m_isFileOpen; }
    // The last play ended because its device was lost (the file stands
    // where the sound stopped); false again at the next start.
    bool lostWhilePlaying() const { return m_lostWhilePlaying; }
    int32_t lastMMResult() const { return m_lastMMResult; }
    int64_t dataOffset() const { return m_dataOffset; }
    uint32_t dataSize() const { return m_dataSize; }
    int64_t playStartPos() const { return m_playStartPos; }
    uint32_t bufferSize() const { return m_bufferSize; }
    const platform::WaveFormat &waveFormat() const { return m_waveFormat; }
    const QByteArray &formatBuffer() const { return m_formatBuffer; }
    // The file offset the next refill reads from.
    int64_t readPosition() const { return m_readPos; }
    // Buffer i's header, i = 0 to 4.
    const platform::WaveHeader &playHeader(int i) const { return m_headers[size_t(i)]; }
    platform::WaveOutHandle device() const { return m_device; }

    // BufferSize for a format: n = BlockAlign x SamplesPerSec x Channels x 0.1
    // rounded to the nearest integer, halves to even, less n mod BlockAlign;
    // at least one frame. 0 for a BlockAlign of 0.
    static uint64_t bufferSizeFor(const platform::WaveFormat &format);

private:
    void onBufferDone(platform::WaveOutHandle device, platform::WaveHeader *header);
    void deviceFailed(platform::WaveResult result);
    void refill(size_t index);
    void closeWhenNoneQueued();
    void closeDevice();
    void fail(int text);
    void box(const QString &text);

    platform::WaveOut &m_layer;
    QPointer<QWidget> m_window;
    QMetaObject::Connection m_windowWatch;

    int32_t m_lastMMResult = 0;
    platform::ReadOnlyFile m_file;
    int64_t m_readPos = 0;
    int64_t m_dataOffset = 0;
    uint32_t m_dataSize = 0;
    int64_t m_bytesPresent = 0; // of the data, in whole frames
    QByteArray m_formatBuffer;
    int64_t m_playStartPos = 0;
    platform::WaveFormat m_waveFormat;
    std::array<std::vector<char>, BufferCount> m_buffers;
    std::array<platform::WaveHeader, BufferCount> m_headers;
    std::array<bool, BufferCount> m_prepared{};
    uint32_t m_bufferSize = 0;
    bool m_isPlaying = false;
    bool m_isFileOpen = false;
    bool m_lostWhilePlaying = false;
    platform::WaveOutHandle m_device = 0;
    uint32_t m_volume = 0xFFFFFFFFu;
    bool m_volumeSet = false;
};

// The program's one player, on the program's WaveOut layer.
WavePlayer &wavePlayer();

} // namespace playback
