#pragma once
// Common set-up of the player suites: program state, scripted boxes, wave
// fixtures written to a temporary folder.

#include "TestSupport.h"
#include "WaveFixtures.h"

#include "platform/Modal.h"
#include "platform/core/FakeWaveOut.h"
#include "platform/core/FileFaults.h"
#include "platform/core/WaveOut.h"
#include "playback/WavePlayer.h"
#include "shared/core/Declare.h"
#include "shared/core/Language.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace playerkit {

using platform::ModalRecord;
using platform::ModalScript;

// Repeatable bytes without a period, so a dropped, doubled or reordered
// byte or block shows.
inline QByteArray signal(qsizetype bytes, unsigned seed = 0)
{
    return testsupport::randomBytes(bytes, seed + 1);
}

// A PCM wave file of `samples`.
inline QByteArray wave(int channels, int rate, int bits, const QByteArray &samples)
{
    testsupport::WaveSpec spec;
    spec.channels = uint16_t(channels);
    spec.sampleRate = uint32_t(rate);
    spec.bits = uint16_t(bits);
    spec.data = samples;
    return spec.bytes();
}

// `data` as the device hears it at `volume`.
inline QByteArray scaled(int channels, int rate, int bits, QByteArray data, uint32_t volume)
{
    platform::WaveFormat f;
    f.FormatTag = 1;
    f.Channels = uint16_t(channels);
    f.SamplesPerSec = uint32_t(rate);
    f.BitsPerSample = uint16_t(bits);
    f.BlockAlign = uint16_t(channels * bits / 8);
    platform::applyVolume(f, volume, data.constData(), data.data(), data.size() / f.BlockAlign);
    return data;
}

// Lets the fake device's workers and the buffer notices run until nothing
// more happens at the current clock reading.
inline void pump(platform::FakeWaveOutDriver &driver, platform::WaveOut &layer)
{
    uint64_t seen = ~uint64_t(0);
    for (;;) {
        driver.settle();
        QCoreApplication::sendPostedEvents();
        driver.settle();
        const uint64_t posted = layer.noticeCounts().posted;
        if (posted == seen)
            return;
        seen = posted;
    }
}

class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::FileFaults::clear();
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override { platform::FileFaults::clear(); }

    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(testsupport::writeFile(path, bytes));
        return path;
    }

    static std::vector<ModalRecord> boxes() { return platform::ModalScript::records(ModalRecord::Kind::Message); }

    QTemporaryDir dir;
};

} // namespace playerkit
