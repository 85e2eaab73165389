#pragma once
// Sounds: the click sound (a PCM wave file played to its end through a
// WaveOut device of its own) and the system event sounds (freedesktop sound
// theme through libcanberra).
//
// Nothing here reports an error or shows anything: without a sound device,
// a sound theme or libcanberra, every function returns promptly and plays
// nothing. UI thread (the click blocks it for the sound's length).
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
    Played,       // the samples went to the device (or the wait bound ran out)
    NoDevice,     // the default device could not be opened or set up
    DefaultSound, // the file could not be played; the default sound was asked for
    Recorded,     // SoundLog recorded the request
};

// Plays the PCM samples of the wave file `path` (any format that
// checkPcmFormat() accepts) on the program's WaveOut layer and returns when
// the worker reports the last frame heard, waiting at most the sound's
// length plus one second; no events run meanwhile. The samples are found by
// walkToData(). A file that is missing, no PCM wave or holds no "data" chunk
// plays the default sound instead (playSystemSound(0)).
SoundFileResult playSoundFile(const QString &path);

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

// Starts the system sound of `kind` and returns at once.
void playSystemSound(int32_t kind);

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
