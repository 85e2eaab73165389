#pragma once
// A paced sound server for the tests whose faults only show in real time: a
// private PulseAudio with a null sink, which takes samples at the speed they
// play, as a desktop's sound server does, unlike ALSA's "file" and "null"
// devices, which take a whole file at once and never fail.
//
// The server runs in the suite's own runtime folder and listens on one
// socket there (pulse.sock); ALSA's default device is the "file" device in
// front of a "pulse" device that names that socket, so that what was played
// can still be read back from alsaCapturePath(). PULSE_SERVER is never set:
// the pulse plugin's "load if running" hook would then take ALSA's default
// device over and the capture would be bypassed. The server is ended by its
// process id when the suite ends.
//
// A test program declares, at namespace scope:
//
//   [[maybe_unused]] testing::Environment *const server =
//       testing::AddGlobalTestEnvironment(new testsupport::PacedSoundServer);
//
// Where pulseaudio cannot be started every test of the program is skipped,
// with the reason.

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <sys/types.h>

namespace testsupport {

class PacedSoundServer : public testing::Environment {
public:
    enum class Capture {
        LastOpening, // each opening of the device writes the capture anew
        Appended,    // every opening appends to the capture (through a pipe)
    };
    explicit PacedSoundServer(Capture capture = Capture::LastOpening)
        : m_capture(capture)
    {}

    void SetUp() override;
    void TearDown() override;

    // The server's socket.
    static QString socketPath();
    // The server's process id while it runs (0 otherwise), for the tests
    // that stop and continue it.
    static pid_t pid();

private:
    Capture m_capture;
    QString m_why; // why the server could not be started
};

// Stops the server (SIGSTOP) for the life of the object: a hung sound
// server. Continued (SIGCONT) on destruction.
class StoppedSoundServer {
public:
    StoppedSoundServer();
    ~StoppedSoundServer();
    StoppedSoundServer(const StoppedSoundServer &) = delete;
    StoppedSoundServer &operator=(const StoppedSoundServer &) = delete;
};

} // namespace testsupport
