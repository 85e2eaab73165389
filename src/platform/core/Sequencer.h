#pragma once
// Sequencer: the media device that plays a MIDI tune (the about box's), the
// "Sequencer" device type of the media control.
//
// open() finds a General MIDI sound font, loads the MIDI file into a
// MidiRenderer and opens a WaveOut stream of 44.1 kHz 16-bit stereo; play()
// renders the tune block by block into a few rotating buffers of that
// stream, each refilled when the device hands it back, so that the tune
// follows what has been heard and needs no audio driver of its own. When
// the last rendered buffer has been heard, the done handler gets code 1,
// once. close() resets the stream at once (nothing more is heard) and no
// notice of that stream reaches the handler afterwards.
//
// Failures are silent: with no sound font, an unreadable or malformed MIDI
// file, or no sound device, open() returns false and nothing plays; no box,
// no notice. A stream whose device is lost while playing ends with code 8.
//
// Sound fonts: the folders of soundFontFolders() in order, in each
// "default-GM.sf2" first, then the other "*.sf2" files by name; the first
// file that is a sound font is taken. The program's list is
// /usr/share/sounds/sf2 (Debian's General MIDI fonts) then
// /usr/share/soundfonts; tests set their own.
//
// Threads: UI thread only. Buffers come back from the WaveOut worker as
// queued calls delivered while this object lives; the done handler is
// always called later, by a queued call of its own, never inside open(),
// play() or close().

#include "platform/core/WaveOut.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class MediaDevice;
class MidiRenderer;
struct MediaDeviceContext;

// The "Sequencer" device of the media control (MediaControl.h): a Sequencer
// that plays the control's file. Its open fails with InvalidDeviceName when
// no sound font is found, FileNotFound or InvalidFile for the file, and
// DeviceNotReady without a sound device; the length is not known (0).
std::unique_ptr<MediaDevice> makeSequencerDevice(const MediaDeviceContext &context);

// The folders searched for a sound font, in order.
QStringList soundFontFolders();
// Replaces the list (an empty list finds no sound font); a default-built
// QStringList puts the program's own list back through resetSoundFontFolders.
void setSoundFontFolders(const QStringList &folders);
void resetSoundFontFolders();
// The sound font to play with, or "" when none is found.
QString findSoundFont();

class Sequencer : public QObject {
    Q_OBJECT
public:
    static constexpr uint32_t SampleRate = 44100;
    // Notification codes of the done handler (the media control's).
    static constexpr int Successful = 1;
    static constexpr int Failure = 8;

    // Plays through `layer` (not owned; it must outlive this object);
    // nullptr: the program's layer, waveOut().
    explicit Sequencer(WaveOut *layer = nullptr, QObject *parent = nullptr);
    ~Sequencer() override;

    // Called with a notification code on the UI thread, later than the
    // command that led to it.
    void setDoneHandler(std::function<void(int code)> handler);

    enum class OpenResult { Opened, NoSoundFont, BadFile, NoDevice };

    // Closes what is open, then opens `midiFile`: NoSoundFont, BadFile (a
    // file that cannot be read or is no MIDI file) or NoDevice (no sound
    // output) when it cannot play. Nothing is reported anywhere else.
    OpenResult openFile(const QString &midiFile);
    // openFile() == Opened.
    bool open(const QString &midiFile) { return openFile(midiFile) == OpenResult::Opened; }
    // Starts the tune from where it is (its start after open()). False when
    // nothing is open.
    bool play();
    // Halts at once; the next play() goes on from what was heard last. No
    // notice of the halted play comes afterwards.
    void stop();
    // While stopped: the tune goes on from `milliseconds` after its start
    // (the events before it are played silently to get there).
    void seek(int64_t milliseconds);
    // Milliseconds of the tune heard since its start (or since the place
    // seek() went to).
    int64_t position();
    // Stops at once and releases the stream; nothing when nothing is open.
    void close();

    bool isOpen() const { return m_handle != 0; }
    bool isPlaying() const { return m_playing; }
    // Frames rendered so far.
    int64_t renderedFrames() const { return m_rendered; }

private:
    struct Buffer;
    void onBufferDone(WaveOutHandle handle, WaveHeader *header, WaveResult result);
    // Renders into `buffer` and writes it; false when the tune has ended.
    bool feed(Buffer &buffer);
    void notifyLater(int code);
    // A fresh renderer at the tune's start, then `frames` frames played
    // into nothing.
    bool restartAt(int64_t frames);
    int64_t heardFrames();

    WaveOut &m_layer;
    std::function<void(int)> m_done;
    std::unique_ptr<MidiRenderer> m_renderer;
    std::vector<std::unique_ptr<Buffer>> m_buffers;
    WaveOutHandle m_handle = 0;
    uint64_t m_stream = 0; // tag of the open stream; notices of older ones are dropped
    uint64_t m_play = 0;   // tag of the play; a done notice of an earlier one is dropped
    QString m_soundFont;
    QString m_midiFile;
    bool m_playing = false;
    int64_t m_rendered = 0;
    int64_t m_startFrame = 0;    // where in the tune the renderer started
    uint64_t m_heardAtStart = 0; // the stream's heard bytes at that moment
};

} // namespace platform
