#pragma once
// MediaControl: the program's media player control, as the main window's
// file-list playback, the juke-box and the about box use it.
//
// A window makes one, owns it (as a child or a member) for its whole life
// and connects to its two signals; nothing of the control outlives it, so no
// notice ever reaches a destroyed window. It shows no box: a command that
// fails sets the error state (error()) and returns its number, and the
// caller decides what the user sees (its texts are the text tables').
//
// Use: set the device type ("WaveAudio"), notification on and waiting off,
// then the file name, then send commands by name:
//   "Open"   opens the file named by fileName() on a device of the type;
//            the position is 0 and the device stopped. An open file is
//            closed first.
//   "Play"   plays from the position to the end of the file. With
//            notification on, done(1) follows once the last sample has been
//            heard; a play whose device is lost ends with done(8), and so
//            does one whose device could not be opened in time (error()
//            then says DeviceNotReady, as for a device refused at once).
//   "Stop"   halts at once and keeps the position.
//   "Prev"   goes back to the start of the file; a playing device goes on
//            playing from there.
//   "Seek"   goes to to() milliseconds (cut to the length); a playing device
//            goes on playing from there.
//   "Close"  releases the device and the file.
// A Play ended by Stop, Close, Open or a change of place gives no done; a
// done that was already on its way when the next command came is dropped.
// done() and statusUpdate() are always delivered later, by the event loop,
// never inside a command.
//
// Positions and the length are whole milliseconds of the open file.
// statusUpdate() comes every updateInterval() milliseconds (1000 by
// default) while a file is open, playing or not, timed by the clock of the
// sound layer, so tests step it with the sound.
//
// A "WaveAudio" play is a WaveOut stream: the sound layer's thread reads
// the file and feeds the device, so the sound goes on without a gap however
// long the UI thread is busy; the UI thread only receives the play's end.
//
// Device types. A type is a name (compared without regard to case) that
// registerMediaDeviceType() ties to a factory of MediaDevice objects; the
// control makes one device per "Open". "WaveAudio", PCM wave files through
// WaveOut, and "Sequencer", MIDI files rendered with a General MIDI sound
// font (Sequencer.h), are built in; another player adds its type the same
// way and its callers use this control unchanged.
//
// UI thread only.

#include "platform/core/WaveOut.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

// Error numbers of the control (0 = none) and notification codes.
namespace mci {
constexpr int NoError = 0;
constexpr int InvalidDeviceId = 257;     // no file is open
constexpr int UnrecognizedCommand = 261; // a command the control does not know
constexpr int Hardware = 262;            // the sound device failed or went away
constexpr int InvalidDeviceName = 263;   // no device of the type set
constexpr int OutOfMemory = 264;
constexpr int FileNotFound = 275;
constexpr int DeviceNotReady = 276; // the sound device cannot be opened now
constexpr int InvalidFile = 296;    // a file the device cannot play
constexpr int FileRead = 348;       // the file could not be read

constexpr int NotifySuccessful = 1;
constexpr int NotifyFailure = 8;
} // namespace mci

// The device of one open file, made by its type's factory. The control calls
// it only between a successful open() and its destruction.
class MediaDevice {
public:
    virtual ~MediaDevice() = default;

    // Opens `fileName` (the exact name); 0 or an mci error number.
    virtual int open(const QString &fileName) = 0;
    // Starts playing from the position to the end; 0 or an error number.
    // When the play ends by itself the device calls the `ended` function its
    // factory was given, on the UI thread: 1 once the last sample has been
    // heard, 8 when the device failed. It may do so inside play() (a file
    // without samples). A stopped play never calls it.
    virtual int play() = 0;
    // Halts at once, keeping the position.
    virtual void stop() = 0;
    // Moves to `milliseconds` (0 to length()) while stopped.
    virtual void seek(int64_t milliseconds) = 0;
    virtual int64_t position() = 0; // milliseconds
    virtual int64_t length() const = 0;
    virtual bool isPlaying() const = 0;
    // After a play that ended in failure: why (an mci error number).
    virtual int failure() const { return mci::Hardware; }
    // The last play heard at least one sample (false for a play that had
    // nothing to play).
    virtual bool heardAny() const { return true; }
};

// What a factory gets: the sound layer, the object that owns the control
// (a parent for timers and queued calls), and where a play's end goes.
struct MediaDeviceContext {
    WaveOut &layer;
    QObject *owner = nullptr;
    std::function<void(int notifyCode)> ended;
};

using MediaDeviceFactory = std::function<std::unique_ptr<MediaDevice>(const MediaDeviceContext &)>;

// Ties `type` to `factory` for every control opened from now on (a later
// registration of the same name replaces the earlier one).
void registerMediaDeviceType(const QString &type, MediaDeviceFactory factory);
bool isMediaDeviceType(const QString &type);

// A PCM wave file as "WaveAudio" plays it.
struct WaveFileLayout {
    WaveFormat format;      // with FormatTag 1 (an extensible PCM file's too)
    int64_t dataOffset = 0; // first sample byte
    int64_t dataBytes = 0;  // whole frames present in the file
};
// Reads the RIFF/WAVE layout of `fileName` through the program's chunk walk
// and accepts any PCM format WaveOut plays: format tag 1, or 0xFFFE with the
// PCM sub-format, 8, 16, 24 or 32 bits, any number of channels and any
// rate. 0 or an mci error number.
int readWaveFileLayout(const QString &fileName, WaveFileLayout &out);

class MediaControl : public QObject {
    Q_OBJECT
public:
    enum class Mode { NotOpen = 524, Stopped = 525, Playing = 526 };

    // Plays on `layer` (not owned; it must outlive the control); nullptr:
    // the program's layer, waveOut().
    explicit MediaControl(WaveOut *layer = nullptr, QObject *parent = nullptr);
    ~MediaControl() override;

    virtual void setDeviceType(const QString &type) { m_deviceType = type; }
    QString deviceType() const { return m_deviceType; }
    virtual void setFileName(const QString &fileName) { m_fileName = fileName; }
    QString fileName() const { return m_fileName; }
    virtual void setNotify(bool on) { m_notify = on; }
    bool notify() const { return m_notify; }
    // Commands always return at once; the flag is kept for the callers that
    // set it.
    virtual void setWait(bool on) { m_wait = on; }
    bool wait() const { return m_wait; }
    // Where "Seek" goes, in milliseconds.
    virtual void setTo(int64_t milliseconds) { m_to = milliseconds; }
    int64_t to() const { return m_to; }
    void setUpdateInterval(int milliseconds);
    int updateInterval() const { return m_updateInterval; }

    // Runs the command `name` (see above); 0 or the error number it set.
    virtual int command(const QString &name);

    virtual int64_t position();
    virtual int64_t length() const;
    virtual Mode mode() const;
    // The error of the last command that failed since the last "Open" (0
    // when none failed), or of a play that ended in failure. "Stop" and
    // "Close" never fail, so a caller that tidies up after a failure keeps
    // its error to read.
    int error() const { return m_error; }
    // The play that ended last heard at least one sample: false for a file
    // with no samples (its play ends at once). Read when done() comes.
    virtual bool heardAny() const { return m_device && m_device->heardAny(); }

signals:
    // A play ended: 1 it reached the end, 8 it failed.
    void done(int notifyCode);
    // Periodic while a file is open.
    void statusUpdate();

private:
    int open();
    int play();
    void stop();
    int moveTo(int64_t milliseconds);
    void close();
    int fail(int error);
    void ended(uint64_t serial, int code);
    void scheduleStatus();

    WaveOut &m_layer;
    QString m_deviceType;
    QString m_fileName;
    bool m_notify = false;
    bool m_wait = true;
    int64_t m_to = 0;
    int m_updateInterval = 1000;
    int m_error = 0;
    std::unique_ptr<MediaDevice> m_device;
    // Every command moves it on, so a notice of an earlier play, or a status
    // timer of an earlier open, finds it changed and is dropped.
    uint64_t m_serial = 0;
    uint64_t m_openSerial = 0; // of the file open now
};

} // namespace platform
