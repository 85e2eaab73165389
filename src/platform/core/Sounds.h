#pragma once
// Sounds: the click sound (a PCM wave file played to its end through a
// WaveOut device of its own) and the system event sounds (freedesktop sound
// theme through libcanberra).
//
// Each kind is played by a thread of its own, which opens, feeds and closes
// the device, so that a sound server that hangs holds up that thread alone:
// the caller never waits for a sound. A sound asked for while its thread
// is still busy with the last one is dropped, and so is one whose device
// took more than half a second to open: a click or a system sound is heard
// when it is asked for or not at all. Neither thread is waited for when the
// program ends.
//
// Nothing here reports an error or shows anything: without a sound device,
// a sound theme or libcanberra, every function returns promptly and plays
// nothing. UI thread; none of the functions waits on a sound device.
//
// Tests: SoundLog records requests instead of playing them. The common test
// main records both kinds of sound; a test that wants the device (the ALSA
// "file" device test) turns file recording off.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace platform {

// What playSoundFile() did.
enum class SoundFileResult {
    Played,       // the samples were handed to the sound thread, which plays them
    Dropped,      // the sound thread was still busy with the last sound: this one is dropped
    DefaultSound, // the file could not be played; the default sound was asked for
    Recorded,     // SoundLog recorded the request
};

// Reads the PCM samples of the wave file `path` (any format that
// checkPcmFormat() accepts; found by walkToData()) and hands them to the
// sound thread, which opens ALSA's default device, plays them to their end
// (at most their length plus one second) and closes it; returns at once. A
// hung or slow sound server holds up that thread only: while it is busy
// (opening, playing or closing the last sound) a new sound is dropped, as a
// click that cannot start at once means nothing; a device that opens only
// after half a second plays nothing. A file that is missing, no
// PCM wave or holds no "data" chunk plays the default sound instead
// (playSystemSound(0)).
SoundFileResult playSoundFile(const QString &path);

// Waits, at most `timeoutMs` milliseconds, until the sound thread has
// finished the sound handed to it; true when it is idle (tests, and a
// program that is about to end).
bool waitForSoundFiles(int timeoutMs);

// The system sound kinds and the Windows sound aliases they stand for.
namespace systemsound {
inline constexpr int32_t Default = 0; // any kind outside 1..6 is the default sound
inline constexpr int32_t Asterisk = 1;
inline constexpr int32_t Exclamation = 2;
inline constexpr int32_t Question = 3;
inline constexpr int32_t Hand = 4;
inline constexpr int32_t Start = 5;
inline constexpr int32_t Exit = 6;
} // namespace systemsound

// "SystemAsterisk", "SystemExclamation", "SystemQuestion", "SystemHand",
// "SystemStart", "SystemExit" for kinds 1 to 6; "Gobbledygook" (an alias no
// system knows, hence the default sound) for any other kind.
QString systemSoundAlias(int32_t kind);

// The sound-theme event of an alias: dialog-information, dialog-warning,
// dialog-question, dialog-error, desktop-login, desktop-logout; "bell" for
// any other alias.
QString soundThemeEvent(const QString &alias);

// Hands the system sound of `kind` to the system-sound thread, which asks
// the sound theme for it, and returns at once. False when the sound is
// dropped: the thread is still busy with the last one (a stopped sound
// server can hold it for half a minute), or there is no libcanberra.
bool playSystemSound(int32_t kind);

// Waits, at most `timeoutMs` milliseconds, until the system-sound thread
// has started the sound handed to it; true when it is idle (tests).
bool waitForSystemSounds(int timeoutMs);

// Records sound requests instead of playing them (tests).
class SoundLog {
public:
    static void recordFiles(bool on);
    static void recordSystemSounds(bool on);
    static bool recordingFiles();
    static bool recordingSystemSounds();

    // The files asked for while file recording was on.
    static const QStringList &files();
    // The kinds asked for while system-sound recording was on, as given
    // (the default sound of an unplayable file is recorded as 0).
    static const std::vector<int32_t> &systemSounds();
    static void clear();
};

} // namespace platform
