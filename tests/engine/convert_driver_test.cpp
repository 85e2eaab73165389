// The command-line driver on a tiny file (untimed).
#include "EngineFixtures.h"

#include <QProcess>

using namespace enginetest;

namespace {

class Driver : public EngineTest {
protected:
    int run(const QStringList &args, QByteArray *out = nullptr)
    {
        QProcess p;
        p.start(QStringLiteral(SONVARIK_BINARY_DIR "/sonvarik-convert"), args);
        EXPECT_TRUE(p.waitForFinished(60000));
        if (out)
            *out = p.readAllStandardOutput() + p.readAllStandardError();
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
};

TEST_F(Driver, ConvertsATinyFile)
{
    const QString in = writeInput(testsupport::makeWave(2, 44100, 16, pcm(Frames{{1000, -1000}, {5, 5}, {-7, 3}}, 16)));
    QByteArray text;
    ASSERT_EQ(run({in, path("out.wav"), QStringLiteral("--hq"), QStringLiteral("0")}, &text), 0);
    EXPECT_TRUE(text.contains(" bytes ")) << text.constData();
    EXPECT_EQ(samplesOf(dataOf(path("out.wav")), 16), (Samples{1000, 1000, 0, 0, -5, -5}));

    ASSERT_EQ(run({in, path("mono.wav"), "--channels", "mono", "--mono", "Left", "--hq", "1"}), 0);
    EXPECT_EQ(samplesOf(dataOf(path("mono.wav")), 16), (Samples{32767, 164, -229}));
}

TEST_F(Driver, RefusesIncompatibleInputAndBadOptions)
{
    const QString mono = writeInput(testsupport::makeWave(1, 44100, 16, QByteArray(8, '\0')), "mono.wav");
    EXPECT_EQ(run({mono, path("out.wav")}), 1);
    EXPECT_FALSE(QFile::exists(path("out.wav")));
    const QString in = writeInput(testsupport::makeWave(2, 44100, 16, QByteArray(8, '\0')));
    EXPECT_EQ(run({in, path("out.wav"), "--rate", "48000"}), 2);
    QByteArray text;
    EXPECT_EQ(run({in, path("out.wav"), "--left", "Loud"}, &text), 1);
    EXPECT_TRUE(text.contains("Error during digital waveform generation")) << text.constData();
}

} // namespace
