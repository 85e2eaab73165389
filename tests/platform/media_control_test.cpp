// The media control on the fake wave-out back end: which notices a sequence
// of commands gives, when they come, where the position stands, what
// reaches the device, the periodic status and the error state.
//
// The fake devices play on a clock these tests move by hand; nothing here
// waits for real time.

#include "TestSupport.h"
#include "WaveFixtures.h"

#include "platform/core/FakeWaveOut.h"
#include "platform/core/MediaControl.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

using namespace platform;

namespace {

// The bytes are arbitrary rather than a real tone, because the tests only compare what the device
// was handed with what the file held. The number of bytes has to be a whole number of frames for
// the format that later wraps it, as in 44100 * 4 for 16-bit stereo.
QByteArray signal(int bytes, unsigned seed)
{
    return testsupport::randomBytes(bytes, seed + 1);
}

// Fields not set here keep the defaults of WaveSpec. The length in ms follows from the data alone:
// bytes / (channels * bits / 8) / rate, so 8820 bytes at 1 channel, 16 bits and 11025 Hz are 4410
// frames, or 400 ms.
QByteArray wave(int channels, int rate, int bits, const QByteArray &data)
{
    testsupport::WaveSpec waveFile;
    waveFile.channels = uint16_t(channels);
    waveFile.sampleRate = uint32_t(rate);
    waveFile.bits = uint16_t(bits);
    waveFile.data = data;
    return waveFile.bytes();
}

// An extensible format chunk (40 bytes) around a plain PCM record, with the
// sub-format given.
QByteArray extensible(int channels, int rate, int bits, const QByteArray &data, bool pcmSubFormat)
{
    testsupport::WaveSpec waveFile;
    waveFile.formatTag = 0xFFFE;
    // The 40 bytes are the 16 of the plain record plus the 24 gathered in `extra`: cbSize (2),
    // valid bits (2), channel mask (4) and sub-format (16). cbSize counts only what follows
    // itself, hence 22. A change to one of these needs the other two changed with it.
    waveFile.fmtLength = 40;
    waveFile.channels = uint16_t(channels);
    waveFile.sampleRate = uint32_t(rate);
    waveFile.bits = uint16_t(bits);
    QByteArray extra;
    testsupport::putU16(extra, 22);             // cbSize
    testsupport::putU16(extra, uint16_t(bits)); // valid bits
    // The mask names two speakers, front left and front right, so it fits the stereo files built
    // here; another channel count would need another mask.
    testsupport::putU32(extra, 3);              // channel mask
    // The casts are needed where char is signed: values above 0x7F in a braced list would be a
    // narrowing conversion, which does not compile.
    const char pcm[16] = {1, 0, 0, 0, 0, 0, 0x10, 0, char(0x80), 0, 0, char(0xAA), 0, 0x38, char(0x9B), 0x71};
    QByteArray sub(pcm, 16);
    if (!pcmSubFormat)
        sub[0] = 3; // IEEE float
    extra.append(sub);
    waveFile.fmtExtra = extra;
    waveFile.data = data;
    return waveFile.bytes();
}

// Each test gets a new folder, driver, layer and control, with nothing opened yet. The members are
// declared in the order they depend on each other: the layer points at the driver and the control
// at the layer, so destruction in reverse order takes the control down first.
class MediaControlTest : public ::testing::Test {
protected:
    MediaControlTest()
        : driver(4096)
        , layer(&driver)
    {
        EXPECT_TRUE(dir.isValid());
        // 4 bytes a frame, so 44100 frames; the mono file below has 2 bytes a frame (4410 frames
        // at 11025 Hz) and the 24-bit one 6 bytes a frame (12000 frames at 48000 Hz). Tests that
        // wait for an end rely on these lengths.
        a = signal(44100 * 4, 1);     // 1 s of 16-bit stereo at 44.1 kHz
        m = signal(4410 * 2, 2);      // 0.4 s of 16-bit mono at 11.025 kHz
        t = signal(48000 / 4 * 6, 3); // 0.25 s of 24-bit stereo at 48 kHz
        files["a"] = write("a.wav", wave(2, 44100, 16, a));
        files["m"] = write("m.wav", wave(1, 11025, 16, m));
        files["t"] = write("t.wav", wave(2, 48000, 24, t));
        // A well-formed header with an empty data chunk, for a play that has nothing to play.
        files["z"] = write("z.wav", wave(2, 44100, 16, QByteArray()));
        // Only a path: nothing is written there, so opening it must fail as a file not found.
        files["missing"] = dir.filePath(QStringLiteral("gone.wav"));
        // From here on come files that exist but mostly must be turned down. This one differs from
        // the default WaveSpec in its first tag alone, so a refusal can only be due to that tag.
        testsupport::WaveSpec rifx;
        rifx.riffId = "RIFX";
        files["rifx"] = write("rifx.wav", rifx.bytes());
        testsupport::WaveSpec alaw;
        alaw.formatTag = 6;
        alaw.bits = 8;
        alaw.channels = 1;
        files["alaw"] = write("alaw.wav", alaw.bytes());
        files["junk"] = write("junk.wav", QByteArray(20, '\x5A'));
        // The same samples as "t" inside the longer format record; both must reach the device
        // alike.
        files["x24"] = write("x24.wav", extensible(2, 48000, 24, t, true));
        files["xfloat"] = write("xfloat.wav", extensible(2, 48000, 32, signal(48000 * 8 / 10, 4), false));

        control = std::make_unique<MediaControl>(&layer);
        control->setNotify(true);
        // With waiting off, Play returns while the sound still runs, so a script can go on to
        // Stop, Prev or Close in the middle of a file.
        control->setWait(false);
        control->setDeviceType(QStringLiteral("WaveAudio"));
        QObject::connect(control.get(), &MediaControl::done, [this](int code) {
            dones.push_back(code);
            const auto records = driver.devices();
            // Taken inside the handler, since the count may have moved on by the time a test
            // looks. It belongs to the newest device, and stays at -1 if the done came without a
            // device having been opened, as with an empty file.
            playedAtDone = records.empty() ? -1 : records.back().playedFrames;
        });
        QObject::connect(control.get(), &MediaControl::statusUpdate, [this] { ++updates; });
    }

    QString write(const char *name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(testsupport::writeFile(path, bytes));
        return path;
    }

    // Lets the workers finish and runs every event that follows from them.
    void pump()
    {
        // One round is not enough: a worker's notice becomes an event, handling that event can
        // give the worker new work, and that work posts again. Eight rounds cover such a chain
        // without a wait on real time.
        for (int i = 0; i < 8; ++i) {
            driver.settle();
            QCoreApplication::sendPostedEvents();
        }
    }

    // Plays on for `ms` of the clock, a few milliseconds at a time, with the
    // events running between, as the program does.
    void run(int64_t ms)
    {
        // The last slice is cut to what is left, so run(12) moves the clock by 5, 5 and 2 ms and
        // the total is exact. Tests of an exact moment, such as run(999) followed by run(1),
        // depend on that.
        for (int64_t done = 0; done < ms; done += 5) {
            driver.advanceMs(std::min<int64_t>(5, ms - done));
            pump();
        }
    }

    // Returns the command's error code unchecked. Tests that expect a failure call this, since
    // step() demands 0.
    int cmd(const QString &name) { return control->command(name); }

    // Runs one step of a script:
    //   "open X"  file name X, then "Open"
    //   "run N"   N ms of playing with events
    //   "end"     N ms of clock with no events, then the notices of that
    //             time handled once: a done is then on its way, not delivered
    //   other     sent as a command
    void step(const std::string &s)
    {
        const QString text = QString::fromStdString(s);
        if (text.startsWith(QLatin1String("open "))) {
            // at() throws on a name that is not in the map, so a misspelt script fails instead of
            // opening an empty path.
            control->setFileName(files.at(text.mid(5).toStdString()));
            EXPECT_EQ(cmd(QStringLiteral("Open")), 0) << s;
        } else if (text.startsWith(QLatin1String("run "))) {
            run(text.mid(4).toLongLong());
        } else if (text == QLatin1String("end")) {
            // 1500 ms is longer than the longest file, so the sound has surely ended. The events
            // are then sent once instead of through pump(), whose further rounds would deliver the
            // done that the next step of the script is meant to overtake.
            driver.advanceMs(1500);
            QCoreApplication::sendPostedEvents();
            EXPECT_TRUE(dones.empty()) << "the done was delivered with the buffer's notice";
        } else {
            EXPECT_EQ(cmd(text), 0) << s;
        }
    }

    QTemporaryDir dir;
    FakeWaveOutDriver driver;
    WaveOut layer;
    // Short names used by the scripts, mapped to full paths in `dir`.
    std::map<std::string, QString> files;
    QByteArray a, m, t;
    // Held by pointer so that a test can destroy the control early while the driver and the layer
    // live on.
    std::unique_ptr<MediaControl> control;
    std::vector<int> dones;
    int64_t playedAtDone = -1;
    int updates = 0;
};

// One row of the table below. The two lists of steps allow a check in the middle, so a row can
// tell a notice that came too early from one that came in time.
struct Script {
    const char *name;
    std::vector<std::string> steps;
    std::vector<int> dones;         // notices after the last step and everything it led to
    std::vector<std::string> after; // steps run after that check
    // The running total, not just what `after` added: a second done gives {1, 1}. Left empty, it
    // means that the total has not changed.
    std::vector<int> donesAfter;
};

TEST_F(MediaControlTest, CommandSequencesGiveTheirNotices)
{
    // The run times are chosen around the file lengths. In "Prev midway" the restart at 400 ms is
    // followed by 900 ms, short of the full 1000, so no done is due; 200 ms more pass the end and
    // give one. In the row with "m", 300 of its 400 ms have played at the first check, so a done
    // seen there could only be the stale one of "a". Stop, Close and a new Open end a play without
    // any notice.
    const Script scripts[] = {
        {"played to the end", {"open a", "Play", "run 1100"}, {1}, {}, {}},
        {"stopped midway, resumed", {"open a", "Play", "run 400", "Stop", "run 800"}, {}, {"Play", "run 700"}, {1}},
        {"end queued, then events", {"open a", "Play", "run 800", "end", "run 10"}, {1}, {}, {}},
        {"end queued, then Stop", {"open a", "Play", "run 800", "end", "Stop", "run 100"}, {}, {}, {}},
        {"end queued, then Close", {"open a", "Play", "run 800", "end", "Close", "run 100"}, {}, {}, {}},
        {"a's end queued, then m double-clicked",
         {"open a", "Play", "run 800", "end", "Stop", "Close", "open m", "Play", "run 300"},
         {},
         {"run 200"},
         {1}},
        {"Prev midway", {"open a", "Play", "run 400", "Prev", "run 900"}, {}, {"run 200"}, {1}},
        {"Prev while stopped", {"open a", "Play", "run 400", "Stop", "Prev", "run 1200"}, {}, {}, {}},
        {"Play at the end plays nothing", {"open a", "Play", "run 1100"}, {1}, {"Play", "run 10"}, {1, 1}},
        {"no samples", {"open z", "Play"}, {}, {"run 10"}, {1}},
        {"Open while playing", {"open a", "Play", "run 300", "open m", "run 1200"}, {}, {}, {}},
    };
    for (const Script &s : scripts) {
        SCOPED_TRACE(s.name);
        // All rows share one control, so the count starts afresh for each.
        dones.clear();
        for (const std::string &st : s.steps)
            step(st);
        EXPECT_EQ(dones, s.dones);
        for (const std::string &st : s.after)
            step(st);
        EXPECT_EQ(dones, s.donesAfter.empty() ? s.dones : s.donesAfter);
        // Closing and then running the events leaves nothing queued that could be counted in the
        // next row. The result is not checked.
        cmd(QStringLiteral("Close"));
        pump();
    }
}

TEST_F(MediaControlTest, DoneComesOnlyOnceTheLastFrameHasBeenHeard)
{
    step("open a");
    step("Play");
    // 10 ms short of the end. Most or all of the data may already be with the device by now, so a
    // done tied to handing over instead of hearing would show up here.
    run(990);
    EXPECT_TRUE(dones.empty());
    EXPECT_EQ(control->mode(), MediaControl::Mode::Playing);
    run(100);
    ASSERT_EQ(dones, std::vector<int>{1});
    // Every frame had been played when the handler ran, not merely by the time of this check.
    EXPECT_EQ(playedAtDone, 44100);
    EXPECT_EQ(driver.devices().back().handedOver, a);
    EXPECT_EQ(control->mode(), MediaControl::Mode::Stopped);
    EXPECT_EQ(control->position(), 1000);
    EXPECT_TRUE(driver.devices().back().closed);
}

// The window runs no event for longer than the file lasts (a long folder
// scan): the sound layer's thread reads and hands over the whole file
// meanwhile, and the end waits for the window.
TEST_F(MediaControlTest, APlayIsFedWhileTheWindowRunsNoEvents)
{
    step("open a");
    step("Play");
    // One single jump past the end: run() would let events through every 5 ms and hide a play that
    // depends on them.
    driver.advanceMs(1100); // no events
    EXPECT_EQ(driver.devices().back().handedOver, a) << "fed without the UI thread";
    EXPECT_EQ(driver.devices().back().playedFrames, 44100) << "heard without a gap";
    EXPECT_TRUE(dones.empty());
    pump();
    EXPECT_EQ(dones, std::vector<int>{1});
}

TEST_F(MediaControlTest, StopKeepsThePlaceAndPlayGoesOnFromThere)
{
    step("open a");
    step("Play");
    run(400);
    step("Stop");
    pump();
    const auto first = driver.devices().at(0);
    EXPECT_TRUE(first.closed);
    EXPECT_EQ(control->mode(), MediaControl::Mode::Stopped);
    const int64_t heard = first.playedFrames;
    // 0.4 s is 17640 frames; the tolerance is 441 frames, or 10 ms. The checks below use the exact
    // count in `heard`, not this estimate.
    EXPECT_NEAR(double(heard), 0.4 * 44100, 0.01 * 44100);
    // The position is derived from frames heard and rounded down to whole ms, so 17640 frames give
    // 400.
    EXPECT_EQ(control->position(), heard * 1000 / 44100);
    // The clock moves on while stopped, and the position must not follow it.
    run(500);
    EXPECT_EQ(control->position(), heard * 1000 / 44100);

    step("Play");
    run(700);
    ASSERT_EQ(driver.devices().size(), 2u);
    // A frame is 4 bytes, so after 17640 frames the second device must be given the data from byte
    // 70560 on. One frame lost or repeated at the joint would make the arrays differ.
    EXPECT_EQ(driver.devices().at(1).handedOver, a.mid(qsizetype(heard * 4)));
    EXPECT_EQ(dones, std::vector<int>{1});
}

TEST_F(MediaControlTest, PrevRestartsAPlayingFileFromItsStart)
{
    step("open a");
    step("Play");
    run(400);
    step("Prev");
    EXPECT_EQ(control->mode(), MediaControl::Mode::Playing);
    // The new play has had no clock time yet, so the 400 ms of the first one must be gone from the
    // position at once.
    EXPECT_LT(control->position(), 10);
    run(1100);
    // A restart uses a second device instead of going on with the first, whose record therefore
    // still holds the cut-off play.
    ASSERT_EQ(driver.devices().size(), 2u);
    EXPECT_EQ(driver.devices().at(1).handedOver, a);
    EXPECT_EQ(dones, std::vector<int>{1});

    // Seek goes to a place in milliseconds, cut to the length.
    control->setTo(250);
    step("Seek");
    EXPECT_EQ(control->position(), 250);
    control->setTo(5000);
    step("Seek");
    EXPECT_EQ(control->position(), 1000);
}

TEST_F(MediaControlTest, ADoneIsNeverRaisedInsideTheCommand)
{
    step("open z");
    EXPECT_EQ(control->length(), 0);
    step("Play");
    // Play on an empty file is over as soon as it starts, which is the case most likely to call
    // back from within command(). The notice has to wait for the event loop, so that a handler
    // never runs while its caller is still inside the command.
    EXPECT_TRUE(dones.empty());
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(dones, std::vector<int>{1});
}

TEST_F(MediaControlTest, FormatsAreHeardExactly)
{
    struct Case {
        const char *file;
        QByteArray data;
        int64_t lengthMs;
        uint16_t channels;
        uint32_t rate;
        uint16_t bits;
    };
    // The expected lengths follow from the sizes set in the constructor. "x24" expects the very
    // values of "t", so the device is told plain PCM (tag 1) even when the file uses the
    // extensible record.
    const Case cases[] = {
        {"a", a, 1000, 2, 44100, 16},
        {"m", m, 400, 1, 11025, 16},
        {"t", t, 250, 2, 48000, 24},
        {"x24", t, 250, 2, 48000, 24},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        dones.clear();
        step(std::string("open ") + c.file);
        EXPECT_EQ(control->length(), c.lengthMs);
        EXPECT_EQ(control->position(), 0);
        EXPECT_EQ(control->mode(), MediaControl::Mode::Stopped);
        step("Play");
        // 100 ms beyond the end leave room for the done to be delivered.
        run(c.lengthMs + 100);
        EXPECT_EQ(dones, std::vector<int>{1});
        const auto rec = driver.devices().back();
        EXPECT_EQ(rec.handedOver, c.data);
        EXPECT_EQ(rec.format.FormatTag, 1);
        EXPECT_EQ(rec.format.Channels, c.channels);
        EXPECT_EQ(rec.format.SamplesPerSec, c.rate);
        EXPECT_EQ(rec.format.BitsPerSample, c.bits);
        step("Close");
        EXPECT_EQ(control->mode(), MediaControl::Mode::NotOpen);
    }
}

TEST_F(MediaControlTest, FilesItCannotPlaySetTheErrorAndNothingElse)
{
    struct Case {
        const char *file;
        int error;
    };
    // "xfloat" has the same outer form as the playable "x24" but another sub-format, so it shows
    // that the sub-format is looked at and not only the outer tag.
    const Case cases[] = {
        {"missing", mci::FileNotFound}, {"rifx", mci::InvalidFile},   {"alaw", mci::InvalidFile},
        {"junk", mci::InvalidFile},     {"xfloat", mci::InvalidFile},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        control->setFileName(files.at(c.file));
        EXPECT_EQ(cmd(QStringLiteral("Open")), c.error);
        EXPECT_EQ(control->error(), c.error);
        EXPECT_EQ(control->mode(), MediaControl::Mode::NotOpen);
        // With nothing open, Play fails with a code of its own, which replaces the one left by
        // Open. That is why the check after the loop finds InvalidDeviceId.
        EXPECT_EQ(cmd(QStringLiteral("Play")), mci::InvalidDeviceId);
        run(100);
        EXPECT_TRUE(dones.empty());
        EXPECT_EQ(updates, 0);
    }
    // Each refusal came from the file alone, before any device was tried.
    EXPECT_EQ(driver.openAttempts(), 0);

    // Stop and Close need no file and keep the error; the next Open clears it.
    EXPECT_EQ(cmd(QStringLiteral("Stop")), 0);
    EXPECT_EQ(cmd(QStringLiteral("Close")), 0);
    EXPECT_EQ(control->error(), mci::InvalidDeviceId);
    control->setFileName(files.at("a"));
    EXPECT_EQ(cmd(QStringLiteral("Open")), 0);
    EXPECT_EQ(control->error(), 0);
    EXPECT_EQ(cmd(QStringLiteral("Rewind")), mci::UnrecognizedCommand);
    // The type is judged by the next Open. That Open fails, yet file "a", opened above, does not
    // stay open: the mode ends at NotOpen.
    control->setDeviceType(QStringLiteral("CDAudio"));
    EXPECT_EQ(cmd(QStringLiteral("Open")), mci::InvalidDeviceName);
    EXPECT_EQ(control->mode(), MediaControl::Mode::NotOpen);
}

TEST_F(MediaControlTest, ADeviceThatFailsEndsThePlayWithCodeEight)
{
    // A device can fail in two ways. Refused at the start, the failure is Play's own return value
    // and no done follows; lost while playing, there is no call left to return it, so it comes as
    // a done with code 8.
    driver.refuseOpens(WaveResult::NoDevice);
    // Opening the file succeeds although devices are refused: the device is only asked for at
    // Play.
    step("open a");
    EXPECT_EQ(cmd(QStringLiteral("Play")), mci::DeviceNotReady);
    EXPECT_EQ(control->error(), mci::DeviceNotReady);
    EXPECT_EQ(control->mode(), MediaControl::Mode::Stopped);
    run(50);
    EXPECT_TRUE(dones.empty());

    driver.refuseOpens(WaveResult::NoError);
    // The failed Play left the file open, so it can be tried again without another Open.
    step("Play");
    run(300);
    driver.loseDevices();
    pump();
    EXPECT_EQ(dones, std::vector<int>{8});
    EXPECT_EQ(control->error(), mci::Hardware);
    EXPECT_EQ(control->mode(), MediaControl::Mode::Stopped);
    // Runs past the point where the file would have ended, to show that no ordinary done follows
    // the failure.
    run(1000);
    EXPECT_EQ(dones, std::vector<int>{8});
}

TEST_F(MediaControlTest, StatusComesEverySecondWhileAFileIsOpen)
{
    step("open a");
    EXPECT_EQ(updates, 0);
    // The second is measured on the driver's clock from Open, not from Play: 999 ms give nothing
    // and the next one gives the first update.
    run(999);
    EXPECT_EQ(updates, 0);
    run(1);
    EXPECT_EQ(updates, 1); // idle: not playing yet
    step("Play");
    int64_t last = control->position();
    // The 1 s file ends during the first of these rounds. The second round still brings an update,
    // so the status depends on the file being open and not on sound.
    for (int second = 2; second <= 3; ++second) {
        run(1000);
        EXPECT_EQ(updates, second);
    }
    EXPECT_EQ(dones, std::vector<int>{1});
    EXPECT_GT(control->position(), last);
    step("Close");
    run(3000);
    EXPECT_EQ(updates, 3);
    // No timer may stay behind after Close, or it would go on waking the control with no file
    // open.
    EXPECT_EQ(driver.timersWaiting(), 0);
}

TEST_F(MediaControlTest, ANewDeviceTypePlugsInWithoutChangingTheCaller)
{
    // The least a device type has to supply. It reads no file and makes no sound, and it reports
    // its end from inside play(), the earliest moment possible.
    struct Silent : MediaDevice {
        explicit Silent(const MediaDeviceContext &c)
            : ended(c.ended)
        {}
        int open(const QString &) override { return 0; }
        int play() override
        {
            ended(1);
            return 0;
        }
        void stop() override {}
        void seek(int64_t) override {}
        int64_t position() override { return 0; }
        // An unlikely length that no test file has, so the check below proves that the control
        // asks the device.
        int64_t length() const override { return 42; }
        bool isPlaying() const override { return false; }
        std::function<void(int)> ended;
    };
    EXPECT_FALSE(isMediaDeviceType(QStringLiteral("Tune")));
    registerMediaDeviceType(QStringLiteral("Tune"),
                            [](const MediaDeviceContext &c) { return std::make_unique<Silent>(c); });
    // Type names are matched without regard to case, for a newly registered type and for the
    // built-in one alike.
    EXPECT_TRUE(isMediaDeviceType(QStringLiteral("tune")));
    EXPECT_TRUE(isMediaDeviceType(QStringLiteral("WAVEAUDIO")));
    control->setDeviceType(QStringLiteral("Tune"));
    // The path is passed to Silent, which ignores it; step() is used here only for its Open.
    step("open a");
    EXPECT_EQ(control->length(), 42);
    step("Play");
    pump();
    EXPECT_EQ(dones, std::vector<int>{1});
    EXPECT_EQ(driver.openAttempts(), 0);
}

TEST_F(MediaControlTest, DestroyingTheControlStopsTheSoundAndDropsItsNotices)
{
    step("open a");
    step("Play");
    run(800);
    // The end of the sound passes with no events run, so its notices are still under way when the
    // control is destroyed. The pump() after that would deliver them to an object that is gone if
    // they had not been dropped.
    driver.advanceMs(1500);
    control.reset();
    pump();
    EXPECT_TRUE(dones.empty());
    EXPECT_TRUE(driver.devices().back().closed);
}

} // namespace
