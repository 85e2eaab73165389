// The wave-out layer on the fake back end: buffers come back when they have
// been heard, in order; reset, close, lost devices, handles, volume.
//
// The fake devices play on a clock these tests move by hand; nothing here
// waits for real time.

#include "TestSupport.h"
#include "WaveFixtures.h"

#include "platform/core/FakeWaveOut.h"
#include "platform/core/WaveOut.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

using namespace platform;

namespace {

// 16-bit stereo at 44100 Hz: 4 bytes a frame, 4410 frames in 0.1 s.
WaveFormat stereo16()
{
    WaveFormat f;
    f.FormatTag = 1;
    f.Channels = 2;
    f.SamplesPerSec = 44100;
    f.AvgBytesPerSec = 176400;
    f.BlockAlign = 4;
    f.BitsPerSample = 16;
    return f;
}

WaveFormat pcm(uint16_t channels, uint32_t rate, uint16_t bits)
{
    // Block align and byte rate are derived, so the format is consistent by construction: 2
    // channels of 24 bits give 6 bytes a frame, and at 48000 Hz 288000 bytes a second.
    WaveFormat f;
    f.FormatTag = 1;
    f.Channels = channels;
    f.SamplesPerSec = rate;
    f.BlockAlign = uint16_t(channels * bits / 8);
    f.AvgBytesPerSec = rate * f.BlockAlign;
    f.BitsPerSample = bits;
    return f;
}

// Repeatable bytes without a period, so a dropped, doubled or reordered
// byte shows.
QByteArray signal(int bytes, unsigned seed = 0)
{
    return testsupport::randomBytes(bytes, seed + 1);
}

// A buffer the test owns, with its header.
struct Buffer {
    // The header keeps a raw pointer into bytes. Don't resize bytes, or let the Buffer go, while
    // the header is queued.
    explicit Buffer(QByteArray b)
        : bytes(std::move(b))
    {
        header.Data = bytes.data();
        header.BufferLength = uint32_t(bytes.size());
    }
    QByteArray bytes;
    WaveHeader header;
};

// One call of the buffer callback as it arrived. The header's address tells which buffer it was
// for.
struct Notice {
    WaveOutHandle handle;
    WaveHeader *header;
    WaveResult result;
};

// Opens devices on the fake driver and records their notices. The driver is declared before the
// layer that points to it, so it is built first and destroyed last. Notices are posted to the
// receiver and reach the vector only when the test sends posted events, which lets a test look at
// the state between the two.
class WaveOutLayer : public ::testing::Test {
protected:
    // The fake device holds 4410 frames, which is 0.1 s of stereo16. Several expected byte counts
    // below rest on this number.
    WaveOutLayer()
        : driver(4410)
        , layer(&driver)
    {}

    WaveOutHandle openDevice(const WaveFormat &format = stereo16())
    {
        WaveOutHandle h = 0;
        EXPECT_EQ(layer.open(h, format, &receiver,
                             [this](WaveOutHandle d, WaveHeader *hd, WaveResult r) {
                                 notices.push_back({d, hd, r});
                             }),
                  WaveResult::NoError);
        EXPECT_NE(h, 0u);
        return h;
    }

    // A header must be prepared before it is written, or write answers Unprepared. Preparing one
    // again after it has come back is fine, so tests can queue the same Buffer twice. A failed
    // ASSERT here leaves only this helper, not the test that called it.
    void queue(WaveOutHandle h, Buffer &b)
    {
        ASSERT_EQ(layer.prepareHeader(h, &b.header), WaveResult::NoError);
        ASSERT_EQ(layer.write(h, &b.header), WaveResult::NoError);
    }

    // Lets the workers finish and delivers their notices.
    void deliver()
    {
        driver.settle();
        QCoreApplication::sendPostedEvents();
    }

    // Moves the clock and then delivers what was posted. Tests that need a notice posted but not
    // yet delivered call driver.advanceMs directly instead.
    void advanceMs(int64_t ms)
    {
        driver.advanceMs(ms);
        QCoreApplication::sendPostedEvents();
    }

    // The headers in order of arrival, so one comparison catches a missing, doubled or reordered
    // notice.
    std::vector<WaveHeader *> returned() const
    {
        std::vector<WaveHeader *> out;
        for (const Notice &n : notices)
            out.push_back(n.header);
        return out;
    }

    uint64_t position(WaveOutHandle h)
    {
        uint64_t bytes = 0;
        EXPECT_EQ(layer.getPosition(h, bytes), WaveResult::NoError);
        return bytes;
    }

    FakeWaveOutDriver driver;
    WaveOut layer;
    QObject receiver;
    std::vector<Notice> notices;
};

// Each format goes through checkPcmFormat and through open, which must agree. AvgBytesPerSec is
// not set for any case and the good ones still open, so the check doesn't depend on it.
TEST(WaveOutFormat, OnlyConsistentPcmFormatsOpen)
{
    struct Case {
        const char *name;
        uint16_t tag, channels;
        uint32_t rate;
        uint16_t align, bits;
        bool ok;
    };
    // The block align has to be channels times bytes per sample: six channels of 32 bits need 24.
    // The "tag 3" case has a matching align of 8, so only its tag can be the reason for the
    // refusal.
    const Case cases[] = {
        {"stereo 16", 1, 2, 44100, 4, 16, true},
        {"mono 8", 1, 1, 11025, 1, 8, true},
        {"stereo 24", 1, 2, 48000, 6, 24, true},
        {"six channels 32", 1, 6, 96000, 24, 32, true},
        {"odd rate", 1, 1, 7, 2, 16, true},
        {"tag 3", 3, 2, 44100, 8, 32, false},
        {"tag 0xFFFE", 0xFFFE, 2, 44100, 4, 16, false},
        {"no channels", 1, 0, 44100, 0, 16, false},
        {"rate 0", 1, 2, 0, 4, 16, false},
        {"block align 0", 1, 2, 44100, 0, 16, false},
        {"block align too big", 1, 2, 44100, 8, 16, false},
        {"block align too small", 1, 2, 44100, 2, 16, false},
        {"12 bits", 1, 1, 11025, 2, 12, false},
        {"0 bits", 1, 1, 11025, 0, 0, false},
    };
    FakeWaveOutDriver driver;
    WaveOut layer(&driver);
    for (const Case &c : cases) {
        WaveFormat f;
        f.FormatTag = c.tag;
        f.Channels = c.channels;
        f.SamplesPerSec = c.rate;
        f.BlockAlign = c.align;
        f.BitsPerSample = c.bits;
        EXPECT_EQ(checkPcmFormat(f) == WaveResult::NoError, c.ok) << c.name;
        const int before = driver.openAttempts();
        // Starts at a nonzero value so that a refused open is seen to set the handle to 0.
        WaveOutHandle h = 99;
        const WaveResult r = layer.open(h, f, nullptr, {});
        EXPECT_EQ(r, c.ok ? WaveResult::NoError : WaveResult::BadFormat) << c.name;
        EXPECT_EQ(driver.openAttempts(), before + (c.ok ? 1 : 0)) << c.name << ": refused formats reach no device";
        EXPECT_EQ(h != 0, c.ok) << c.name;
        if (h) {
            EXPECT_EQ(layer.close(h), WaveResult::NoError);
        }
    }
}

TEST(WaveOutFormat, DecodesTheFirstEighteenBytes)
{
    // The fields are little-endian: 44 AC 00 00 is 0xAC44, or 44100, and 10 B1 02 00 is 0x2B110,
    // or 176400. The length is passed separately because the data contains zero bytes.
    const char bytes[] = "\x01\x00\x02\x00\x44\xAC\x00\x00\x10\xB1\x02\x00\x04\x00\x10\x00\x16\x00";
    const WaveFormat f = WaveFormat::fromBytes(bytes, 18);
    EXPECT_EQ(f.FormatTag, 1);
    EXPECT_EQ(f.Channels, 2);
    EXPECT_EQ(f.SamplesPerSec, 44100u);
    EXPECT_EQ(f.AvgBytesPerSec, 176400u);
    EXPECT_EQ(f.BlockAlign, 4);
    EXPECT_EQ(f.BitsPerSample, 16);
    EXPECT_EQ(f.cbSize, 22);
    // Sixteen bytes end just before cbSize, the last two-byte field.
    const WaveFormat shortOne = WaveFormat::fromBytes(bytes, 16);
    EXPECT_EQ(shortOne.cbSize, 0) << "missing bytes read as zero";
}

// The volume rule against its definition, s x v / 65535 rounded to nearest,
// for every sample size, both channels and the values the balance uses.
TEST(WaveOutVolume, ScalesEachChannelByItsWord)
{
    // The low word scales the left channel and the high word the right; 0xFFFF is full volume.
    // 0x7FFF4000 therefore means left 16384 and right 32767, and a left sample of 12345 becomes
    // 3086.
    const uint32_t volumes[] = {0xFFFFFFFF, 0x7FFF4000, 0x7FFF7FFF, 0x00007FFF, 0x00000000, 0x40007FFF, 0x0001FFFE};
    // The product stays below 2^53, so the double holds it exactly even for 32-bit samples. Ties
    // can't occur, because 65535 is odd, so how llround treats halves makes no difference.
    const auto expected = [](int64_t s, int64_t v) { return int64_t(std::llround(double(s) * double(v) / 65535.0)); };
    const int64_t samples16[] = {32767, -32768, 1, -1, 2, -2, 12345, -12345, 0};
    const int64_t samples24[] = {8388607, -8388608, 1, -1, 654321, -654321};
    const int64_t samples32[] = {2147483647, -2147483647 - 1, 1, -1, 123456789, -123456789};
    for (const uint32_t volume : volumes) {
        const int64_t left = volume & 0xFFFF;
        const int64_t right = volume >> 16;
        // 16-bit stereo: frame i holds (s, -s - 1).
        {
            // The right sample is -s - 1 rather than -s because negating -32768 would not fit 16
            // bits. This way -32768 pairs with 32767 and both channels reach both extremes.
            QByteArray in;
            for (const int64_t s : samples16) {
                testsupport::putU16(in, uint16_t(int16_t(s)));
                testsupport::putU16(in, uint16_t(int16_t(-s - 1)));
            }
            QByteArray out(in.size(), '\0');
            applyVolume(pcm(2, 44100, 16), volume, in.constData(), out.data(), int64_t(std::size(samples16)));
            for (size_t i = 0; i < std::size(samples16); ++i) {
                const auto at = [&](size_t k) {
                    return int16_t(uint8_t(out[int(k)]) | (uint8_t(out[int(k) + 1]) << 8));
                };
                const int64_t s = samples16[i];
                EXPECT_EQ(at(i * 4), expected(s, left)) << std::hex << volume << " left " << std::dec << s;
                EXPECT_EQ(at(i * 4 + 2), expected(-s - 1, right)) << std::hex << volume << " right " << std::dec << s;
            }
        }
        // 8-bit mono takes the low word, around 128.
        {
            // All 256 byte values are tried. 8-bit samples are unsigned with silence at 128, so
            // byte 0 stands for -128, and at volume 0 each byte must become 128, not 0.
            QByteArray in;
            for (int u = 0; u < 256; ++u)
                in.append(char(u));
            QByteArray out = in;
            applyVolume(pcm(1, 11025, 8), volume, out.constData(), out.data(), 256); // in place
            for (int u = 0; u < 256; ++u)
                EXPECT_EQ(uint8_t(out[u]), 128 + expected(u - 128, left))
                    << std::hex << volume << std::dec << " u " << u;
        }
        // 24 and 32-bit stereo: left samples only, right samples 0.
        {
            QByteArray in;
            // Three bytes a sample, lowest first, then three zero bytes for the right channel,
            // which makes a frame of 6 bytes.
            for (const int64_t s : samples24) {
                for (int k = 0; k < 3; ++k)
                    in.append(char((uint32_t(int32_t(s)) >> (8 * k)) & 0xFF));
                in.append(QByteArray(3, '\0'));
            }
            QByteArray out(in.size(), '\0');
            applyVolume(pcm(2, 48000, 24), volume, in.constData(), out.data(), int64_t(std::size(samples24)));
            for (size_t i = 0; i < std::size(samples24); ++i) {
                int32_t got = int32_t(uint8_t(out[int(i * 6)]) | (uint8_t(out[int(i * 6 + 1)]) << 8)
                                      | (uint8_t(out[int(i * 6 + 2)]) << 16));
                // Bit 23 is the sign of a 24-bit sample. Subtracting 2^24 carries it into the
                // int32: 0xFFFFFF becomes -1.
                if (got & 0x800000)
                    got -= 0x1000000;
                EXPECT_EQ(got, expected(samples24[i], left)) << "24-bit " << samples24[i];
            }
        }
        {
            QByteArray in;
            for (const int64_t s : samples32) {
                testsupport::putU32(in, uint32_t(int32_t(s)));
                testsupport::putU32(in, 0);
            }
            QByteArray out(in.size(), '\0');
            applyVolume(pcm(2, 48000, 32), volume, in.constData(), out.data(), int64_t(std::size(samples32)));
            for (size_t i = 0; i < std::size(samples32); ++i) {
                // Each byte is widened to uint32_t before it is shifted, because the top byte
                // would otherwise run into the sign bit of an int.
                const auto u = uint32_t(uint8_t(out[int(i * 8)])) | (uint32_t(uint8_t(out[int(i * 8 + 1)])) << 8)
                    | (uint32_t(uint8_t(out[int(i * 8 + 2)])) << 16) | (uint32_t(uint8_t(out[int(i * 8 + 3)])) << 24);
                EXPECT_EQ(int32_t(u), expected(samples32[i], left)) << "32-bit " << samples32[i];
            }
        }
    }
}

// Follows three buffers of 100, 50 and 100 ms through the device. A buffer counts as finished when
// its last frame has been played, not when the device has taken it over.
TEST_F(WaveOutLayer, BuffersComeBackWhenHeardInTheOrderWritten)
{
    const WaveOutHandle h = openDevice();
    Buffer a(signal(4410 * 4, 1)), b(signal(2205 * 4, 2)), c(signal(4410 * 4, 3));
    queue(h, a);
    queue(h, b);
    queue(h, c);
    deliver();
    EXPECT_TRUE(notices.empty()) << "handing over is not hearing";
    EXPECT_TRUE(a.header.inQueue());
    EXPECT_EQ(position(h), 0u);

    // 99 ms at 44100 Hz is 4365.9 frames; only whole frames count, so the position is 4365 frames
    // of 4 bytes. One more millisecond completes the 4410 frames of the first buffer.
    advanceMs(99);
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(position(h), uint64_t(4365 * 4));
    advanceMs(1);
    ASSERT_EQ(returned(), std::vector<WaveHeader *>{&a.header});
    EXPECT_TRUE(a.header.done());
    EXPECT_FALSE(a.header.inQueue());
    EXPECT_TRUE(b.header.inQueue());
    EXPECT_EQ(notices[0].handle, h);
    EXPECT_EQ(notices[0].result, WaveResult::NoError);

    // 50 ms for b and 100 ms for c, counted from the end of a.
    advanceMs(150);
    EXPECT_EQ(returned(), (std::vector<WaveHeader *>{&a.header, &b.header, &c.header}));
    EXPECT_EQ(position(h), uint64_t(a.bytes.size() + b.bytes.size() + c.bytes.size()));

    // Ran dry: the device waits, and what comes later plays on.
    advanceMs(500);
    Buffer d(signal(441 * 4, 4));
    queue(h, d);
    advanceMs(10);
    EXPECT_EQ(returned().back(), &d.header);
    // The device got exactly the written bytes, with no silence filled in for the 500 ms it stood
    // dry.
    EXPECT_EQ(driver.devices()[0].handedOver, a.bytes + b.bytes + c.bytes + d.bytes);
    EXPECT_EQ(layer.close(h), WaveResult::NoError);
    EXPECT_TRUE(driver.devices()[0].closed) << "close ends the worker and releases the device";
}

// A buffer without a single whole frame has nothing to be heard, yet its owner still needs it
// back, and in its turn.
TEST_F(WaveOutLayer, EmptyBuffersAndPartialFramesStillComeBack)
{
    const WaveOutHandle h = openDevice();
    Buffer a(signal(441 * 4, 1));
    Buffer empty{QByteArray()};
    Buffer partial(signal(3, 2));          // less than a frame
    Buffer ragged(signal(441 * 4 + 2, 3)); // its last half frame is left out
    queue(h, a);
    queue(h, empty);
    queue(h, partial);
    queue(h, ragged);
    deliver();
    EXPECT_TRUE(notices.empty()) << "an empty buffer waits for what was written before it";
    advanceMs(10);
    // After 10 ms the 441 frames of a are heard. The empty and the partial buffer hold no frame,
    // so they come back at the same moment, behind a.
    EXPECT_EQ(returned(), (std::vector<WaveHeader *>{&a.header, &empty.header, &partial.header}));
    advanceMs(10);
    EXPECT_EQ(returned().size(), 4u);
    EXPECT_EQ(returned().back(), &ragged.header);
    // The 3 bytes of the partial buffer are not joined to the next one, which would shift all
    // later frames. Of the ragged buffer's 1766 bytes, 1764 are played.
    EXPECT_EQ(driver.devices()[0].handedOver, a.bytes + ragged.bytes.left(441 * 4));
    EXPECT_EQ(position(h), uint64_t(2 * 441 * 4));
}

TEST_F(WaveOutLayer, ResetSilencesAtOnceAndReturnsEverythingInOrder)
{
    const WaveOutHandle h = openDevice();
    // Each Buffer is allocated on its own so that its header keeps its address while the vector
    // grows.
    std::vector<std::unique_ptr<Buffer>> buffers;
    for (int i = 0; i < 5; ++i) {
        buffers.push_back(std::make_unique<Buffer>(signal(4410 * 4, i)));
        queue(h, *buffers.back());
    }
    // 150 ms is the first buffer and half of the second: 4410 + 2205 = 6615 frames heard, and one
    // notice.
    advanceMs(150);
    ASSERT_EQ(notices.size(), 1u);
    const uint64_t heard = position(h);
    EXPECT_EQ(heard, uint64_t(6615 * 4));
    const qsizetype handed = driver.devices()[0].handedOver.size();

    // The headers are free as soon as reset returns, but the notices are only posted by then. That
    // is why the flags are checked before the events are sent and the order of return after.
    EXPECT_EQ(layer.reset(h), WaveResult::NoError);
    for (const auto &b : buffers)
        EXPECT_FALSE(b->header.inQueue()) << "reset returns when the worker has let go of every header";
    QCoreApplication::sendPostedEvents();
    std::vector<WaveHeader *> expected;
    for (const auto &b : buffers)
        expected.push_back(&b->header);
    EXPECT_EQ(returned(), expected);
    EXPECT_EQ(driver.devices()[0].drops, 1);

    advanceMs(1000);
    EXPECT_EQ(driver.devices()[0].handedOver.size(), handed) << "nothing more after a reset";
    // The position keeps counting what was heard; a reset neither sets it to 0 nor adds the frames
    // that were thrown away.
    EXPECT_EQ(position(h), heard) << "what the device held was never heard";

    // The device plays on after a reset.
    queue(h, *buffers[0]);
    advanceMs(100);
    EXPECT_EQ(returned().back(), &buffers[0]->header);
    EXPECT_EQ(position(h), heard + uint64_t(4410 * 4));
}

// Both calls have to take headers away from a device that still uses them, so each resets the
// device first. A reset covers the whole queue, so unpreparing b also brings a back.
TEST_F(WaveOutLayer, CloseAndUnprepareWithBuffersQueuedResetFirst)
{
    const WaveOutHandle h = openDevice();
    Buffer a(signal(4410 * 4, 1)), b(signal(4410 * 4, 2));
    queue(h, a);
    queue(h, b);
    deliver();
    EXPECT_EQ(layer.unprepareHeader(h, &b.header), WaveResult::NoError);
    EXPECT_FALSE(a.header.inQueue());
    EXPECT_FALSE(b.header.inQueue());
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(returned(), (std::vector<WaveHeader *>{&a.header, &b.header})) << "the unprepare's reset";
    // Only b lost its prepared state. The reset returned a without unpreparing it, so it can be
    // written again at once.
    EXPECT_EQ(layer.write(h, &b.header), WaveResult::Unprepared);
    EXPECT_EQ(layer.write(h, &a.header), WaveResult::NoError) << "a is still prepared";

    EXPECT_EQ(layer.close(h), WaveResult::NoError);
    EXPECT_TRUE(a.header.done());
    EXPECT_FALSE(a.header.inQueue());
    // One drop for the unprepare and one for the close.
    EXPECT_EQ(driver.devices()[0].drops, 2);
    QCoreApplication::sendPostedEvents();
    // The close posts a notice for a, but the device is closed before the events run, so the
    // notice is counted as dropped and the total stays at the two from the unprepare.
    EXPECT_EQ(notices.size(), 2u) << "the close's reset reaches no one: the device is gone";
    EXPECT_EQ(layer.noticeCounts().dropped, 1u);
}

// Tries 0, a handle already closed and one never given out. The closed handle is tested while
// another device is open, so it must not have been reused for that one.
TEST_F(WaveOutLayer, CallsOnClosedOrUnknownHandlesTouchNothing)
{
    const WaveOutHandle closed = openDevice();
    ASSERT_EQ(layer.close(closed), WaveResult::NoError);
    const WaveOutHandle live = openDevice();
    Buffer b(signal(400, 1));
    queue(live, b);
    for (const WaveOutHandle h : {WaveOutHandle(0), closed, WaveOutHandle(live + 1000)}) {
        // The 7s show that a refused call leaves its output arguments as they were.
        uint64_t bytes = 7;
        uint32_t volume = 7;
        EXPECT_EQ(layer.prepareHeader(h, &b.header), WaveResult::InvalidHandle) << h;
        EXPECT_EQ(layer.unprepareHeader(h, &b.header), WaveResult::InvalidHandle) << h;
        EXPECT_EQ(layer.write(h, &b.header), WaveResult::InvalidHandle) << h;
        EXPECT_EQ(layer.reset(h), WaveResult::InvalidHandle) << h;
        EXPECT_EQ(layer.getPosition(h, bytes), WaveResult::InvalidHandle) << h;
        EXPECT_EQ(layer.setVolume(h, 0), WaveResult::InvalidHandle) << h;
        EXPECT_EQ(layer.getVolume(h, volume), WaveResult::InvalidHandle) << h;
        EXPECT_EQ(layer.waitForDone(h, &b.header, 0), WaveResult::InvalidHandle) << h;
        EXPECT_EQ(layer.close(h), WaveResult::InvalidHandle) << h;
        EXPECT_EQ(bytes, 7u);
        EXPECT_EQ(volume, 7u);
        EXPECT_FALSE(layer.isOpen(h));
    }
    EXPECT_TRUE(b.header.inQueue()) << "the live device was not touched";
    // A header that is still queued can't be written a second time. The refusal must not disturb
    // it: it comes back once at the end.
    EXPECT_EQ(layer.write(live, &b.header), WaveResult::StillPlaying);
    EXPECT_EQ(layer.write(live, nullptr), WaveResult::InvalidParam);
    // A length without data passes prepareHeader; it is write that refuses it.
    WaveHeader noBytes;
    noBytes.BufferLength = 4;
    EXPECT_EQ(layer.prepareHeader(live, &noBytes), WaveResult::NoError);
    EXPECT_EQ(layer.write(live, &noBytes), WaveResult::InvalidParam);
    advanceMs(10);
    EXPECT_EQ(returned(), std::vector<WaveHeader *>{&b.header});
}

// After the loss the handle stays open. Writes are refused, but waiting, reset and close still
// succeed, so the usual way of shutting down works on a lost device.
TEST_F(WaveOutLayer, ALostDeviceReturnsEverythingWithAnErrorAndRefusesWrites)
{
    const WaveOutHandle h = openDevice();
    Buffer a(signal(4410 * 4, 1)), b(signal(4410 * 4, 2)), c(signal(4410 * 4, 3));
    queue(h, a);
    queue(h, b);
    queue(h, c);
    advanceMs(100);
    ASSERT_EQ(notices.size(), 1u);
    // No settle follows, so the test relies on loseDevices returning only once the notices have
    // been posted. The first buffer was heard in full before the loss and keeps its NoError; only
    // the other two carry the error.
    driver.loseDevices();
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(returned(), (std::vector<WaveHeader *>{&a.header, &b.header, &c.header}));
    EXPECT_EQ(notices[1].result, WaveResult::DeviceLost);
    EXPECT_EQ(notices[2].result, WaveResult::DeviceLost);
    EXPECT_EQ(layer.write(h, &a.header), WaveResult::DeviceLost);
    EXPECT_EQ(layer.waitForDone(h, &a.header, 0), WaveResult::NoError);
    EXPECT_EQ(layer.reset(h), WaveResult::NoError);
    EXPECT_EQ(layer.close(h), WaveResult::NoError);
}

// Volume is applied as frames are handed to the device, so frames it already holds keep the old
// volume. With 0.3 s queued, the first 0.1 s plays at full volume and the other 0.2 s scaled.
TEST_F(WaveOutLayer, VolumeBelongsToOneDeviceAndCarriesTheFramesHandedOverAfterIt)
{
    const WaveOutHandle first = openDevice();
    const WaveOutHandle second = openDevice();
    uint32_t volume = 0;
    EXPECT_EQ(layer.getVolume(first, volume), WaveResult::NoError);
    EXPECT_EQ(volume, 0xFFFFFFFFu);

    const QByteArray data = signal(4410 * 4 * 3, 5);
    Buffer one(data), two(data);
    queue(first, one);
    queue(second, two);
    deliver();
    const qsizetype before = driver.devices()[0].handedOver.size();
    ASSERT_EQ(before, 4410 * 4) << "the fake device holds 0.1 s";
    EXPECT_EQ(layer.setVolume(first, 0x7FFF4000), WaveResult::NoError);
    EXPECT_EQ(layer.getVolume(first, volume), WaveResult::NoError);
    EXPECT_EQ(volume, 0x7FFF4000u);
    advanceMs(300);

    // Each sample is scaled by itself, so the whole signal can be scaled first and joined to the
    // unscaled part at the byte where the volume changed.
    QByteArray scaled = data;
    applyVolume(stereo16(), 0x7FFF4000, scaled.constData(), scaled.data(), scaled.size() / 4);
    const auto devices = driver.devices();
    EXPECT_EQ(devices[0].handedOver, data.left(before) + scaled.mid(before));
    EXPECT_EQ(devices[1].handedOver, data) << "the other device plays unchanged";
}

// The same header is played twice: the first notice is delivered, the second is posted and then
// loses its receiver.
TEST_F(WaveOutLayer, NoticesOfADestroyedReceiverAreDropped)
{
    auto owner = std::make_unique<QObject>();
    WaveOutHandle h = 0;
    int calls = 0;
    ASSERT_EQ(layer.open(h, stereo16(), owner.get(), [&](WaveOutHandle, WaveHeader *, WaveResult) { ++calls; }),
              WaveResult::NoError);
    Buffer a(signal(40, 1));
    queue(h, a);
    advanceMs(10);
    EXPECT_EQ(calls, 1);
    queue(h, a);
    // The driver is moved directly, so the second notice is still waiting when its receiver is
    // destroyed. The fixture's advanceMs would have delivered it.
    driver.advanceMs(10);
    owner.reset();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(layer.noticeCounts().dropped, 1u);
    EXPECT_EQ(layer.close(h), WaveResult::NoError);
}

// At one byte a frame, 11025 bytes last exactly 1 s. With a timeout of 0 waitForDone only asks for
// the state, and the answer changes without any event having been sent.
TEST_F(WaveOutLayer, WaitingForABufferNeedsNoEvents)
{
    WaveOutHandle h = 0;
    ASSERT_EQ(layer.open(h, pcm(1, 11025, 8), nullptr, {}), WaveResult::NoError);
    Buffer a(signal(11025, 1));
    queue(h, a);
    EXPECT_EQ(layer.waitForDone(h, &a.header, 0), WaveResult::StillPlaying);
    driver.advanceMs(1000);
    EXPECT_EQ(layer.waitForDone(h, &a.header, 0), WaveResult::NoError);
    EXPECT_EQ(layer.noticeCounts().posted, 0u) << "a device without a receiver posts nothing";
    EXPECT_EQ(layer.close(h), WaveResult::NoError);
}

// ---- streams ----

// A stream's frames from memory, read on the worker; fails after `failAt`
// frames when given.
class MemorySource : public WaveSource {
public:
    MemorySource(QByteArray bytes, int64_t frameBytes, int64_t failAt = -1)
        : m_bytes(std::move(bytes))
        , m_frameBytes(frameBytes)
        , m_failAt(failAt)
    {}
    // Returns the number of whole frames copied, 0 at the end of the data and -1 on failure. A
    // call may return fewer frames than were asked for.
    int64_t readFrames(char *to, int64_t frames) override
    {
        if (m_failAt >= 0 && m_at / m_frameBytes >= m_failAt)
            return -1;
        int64_t n = std::min<int64_t>(frames, (m_bytes.size() - m_at) / m_frameBytes);
        // Stops a read at the failing frame, so the frames before it are still delivered. With
        // failAt 10000 and 8820 frames read, a request for 4410 gets 1180, and the next call
        // fails.
        if (m_failAt >= 0)
            n = std::min(n, m_failAt - m_at / m_frameBytes);
        std::memcpy(to, m_bytes.constData() + m_at, size_t(n * m_frameBytes));
        m_at += n * m_frameBytes;
        return n;
    }

private:
    const QByteArray m_bytes;
    const int64_t m_frameBytes;
    const int64_t m_failAt;
    // A position in bytes, while failAt and the read sizes count frames.
    int64_t m_at = 0;
};

struct StreamCase {
    const char *name;
    int64_t frames;
    int64_t failAt; // -1: the source never fails
    bool lose;      // the device is lost half-way
    WaveResult end;
    int64_t heard; // frames handed over
};

class WaveOutStream : public WaveOutLayer, public ::testing::WithParamInterface<StreamCase> {};

// A stream reports one end for the whole source instead of a notice for each buffer. The end is
// posted like a buffer's notice, so it needs the receiver's events to arrive.
TEST_P(WaveOutStream, PlaysItsSourceAndEndsOnce)
{
    const StreamCase &c = GetParam();
    const QByteArray data = signal(int(c.frames * 4), 9);
    std::vector<std::pair<WaveOutHandle, WaveResult>> ends;
    WaveOutHandle h = 0;
    ASSERT_EQ(layer.openStream(h, stereo16(), std::make_unique<MemorySource>(data, 4, c.failAt), &receiver,
                               [&](WaveOutHandle d, WaveResult r) {
                                   ends.push_back({d, r});
                               }),
              WaveResult::NoError);
    Buffer b(signal(40, 1));
    EXPECT_EQ(layer.prepareHeader(h, &b.header), WaveResult::NoError);
    EXPECT_EQ(layer.write(h, &b.header), WaveResult::InvalidParam) << "a stream takes no buffers";
    if (c.lose) {
        driver.advanceMs(50);
        driver.loseDevices();
    }
    // Long enough for the whole source and 200 ms more: 1200 ms for 44100 frames, 200 ms for the
    // empty one.
    driver.advanceMs(c.frames * 1000 / 44100 + 200); // no events: the worker alone
    EXPECT_TRUE(ends.empty()) << "the end waits for the UI thread's events";
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].first, h);
    EXPECT_EQ(ends[0].second, c.end);
    // A failing source still has the frames before the failure played. The lost device took 4410
    // frames at the start and 2205 more in the 50 ms before the loss.
    EXPECT_EQ(driver.devices().back().handedOver, data.left(int(c.heard * 4)));
    // More time and more events must not bring a second end.
    advanceMs(500);
    EXPECT_EQ(ends.size(), 1u);
    EXPECT_EQ(layer.close(h), WaveResult::NoError);
}

// The case names become part of the test names, so they must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, WaveOutStream,
                         ::testing::Values(StreamCase{"whole", 44100, -1, false, WaveResult::NoError, 44100},
                                           StreamCase{"empty", 0, -1, false, WaveResult::NoError, 0},
                                           StreamCase{"source_fails", 44100, 10000, false, WaveResult::Error, 10000},
                                           StreamCase{"device_lost", 44100, -1, true, WaveResult::DeviceLost,
                                                      4410 + 2205}),
                         [](const auto &i) { return std::string(i.param.name); });

} // namespace
