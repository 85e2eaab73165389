// The command-line driver as real processes: what it leaves under the
// output's name when two of them convert to one output, when it is refused
// or fails over an older output, when a signal ends it, and with an output
// name as long as a file name can be.

#include "EngineFixtures.h"

#include "platform/core/FileSystem.h"
#include "platform/core/PartialOutput.h"

#include <QDir>
#include <QProcess>

#include <csignal>

using namespace enginetest;

namespace {

constexpr int64_t MiB = 1048576;

class ConvertOutput : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Long enough that a signal or a second process finds the first
        // one at work: two passes over 48 MiB.
        input = testsupport::makeWave(2, 44100, 16, testsupport::randomBytes(48 * MiB, 5));
        writeInput(input);
        ASSERT_TRUE(testsupport::writeFile(out(), old));
    }

    static QString program() { return QStringLiteral(SONVARIK_BINARY_DIR "/sonvarik-convert"); }
    QString out() const { return path(QStringLiteral("out.wav")); }
    QStringList args() const
    {
        return {path(QStringLiteral("in.wav")), out(), QStringLiteral("--hq"), QStringLiteral("1")};
    }
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    static QStringList records() { return QDir(platform::partialRecordFolder()).entryList(QDir::Files | QDir::Hidden); }

    // Runs the driver to its end; its exit code (-1 when a signal ended
    // it) and what it wrote.
    static int run(const QStringList &arguments, QByteArray *text = nullptr)
    {
        QProcess p;
        p.start(program(), arguments);
        EXPECT_TRUE(p.waitForFinished(120000));
        if (text)
            *text = p.readAllStandardOutput() + p.readAllStandardError();
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    // Starts the driver and returns once it holds its partial (it is then
    // converting); false when it ended first.
    bool startConverting(QProcess &p)
    {
        p.start(program(), args());
        return p.waitForStarted(30000) && testsupport::waitUntilHeld(p, platform::PartialOutput::pathFor(out()));
    }

    QByteArray input;
    const QByteArray old = testsupport::makeWave(2, 22050, 16, QByteArray(4000, '\x07'));
};

// Two conversions of one output at once: the second is refused in words
// that name the output, and touches neither the first one's partial nor the
// old output; the first ends whole.
TEST_F(ConvertOutput, ASecondConversionOfTheSameOutputIsRefusedAndTheFirstEndsWhole)
{
    QProcess first;
    ASSERT_TRUE(startConverting(first));
    // Held still while the second one runs from start to end.
    ASSERT_EQ(::kill(pid_t(first.processId()), SIGSTOP), 0);

    QByteArray text;
    EXPECT_EQ(run(args(), &text), 1);
    EXPECT_TRUE(text.contains("Another conversion is writing this file now")) << text.constData();
    EXPECT_TRUE(text.contains(out().toUtf8())) << text.constData();
    EXPECT_TRUE(QFile::exists(platform::PartialOutput::pathFor(out())));
    EXPECT_EQ(testsupport::readFile(out()), old);

    ASSERT_EQ(::kill(pid_t(first.processId()), SIGCONT), 0);
    ASSERT_TRUE(first.waitForFinished(120000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().constData();
    EXPECT_TRUE(platform::outputIsComplete(out()));
    EXPECT_EQ(QFile(out()).size(), input.size());
    EXPECT_EQ(files(), (QStringList{QStringLiteral("in.wav"), QStringLiteral("out.wav")}));
    EXPECT_TRUE(records().isEmpty());
}

// A conversion refused or failed before its end leaves the file that was
// under the output's name as it was.
TEST_F(ConvertOutput, ARefusedOrFailedConversionLeavesTheOldOutput)
{
    QByteArray noData = testsupport::makeWave(2, 44100, 16, QByteArray(16, '\0'));
    noData.replace(36, 4, "junk");
    writeInput(noData, QStringLiteral("nodata.wav"));
    writeInput(testsupport::makeWave(1, 44100, 16, QByteArray(64, '\1')), QStringLiteral("mono.wav"));
    struct Case {
        QStringList arguments;
        int exitCode; // 2: refused with the usage; 1: failed on the input
    };
    const Case cases[] = {
        {{path(QStringLiteral("in.wav")), out(), QStringLiteral("--left"), QStringLiteral("Loud")}, 2},
        {{path(QStringLiteral("mono.wav")), out()}, 1},
        {{path(QStringLiteral("nodata.wav")), out()}, 1},
    };
    for (const Case &c : cases) {
        QByteArray text;
        EXPECT_EQ(run(c.arguments, &text), c.exitCode) << text.constData();
        EXPECT_EQ(testsupport::readFile(out()), old) << c.arguments.join(' ').toStdString();
    }
    EXPECT_EQ(files(),
              (QStringList{QStringLiteral("in.wav"), QStringLiteral("mono.wav"), QStringLiteral("nodata.wav"),
                           QStringLiteral("out.wav")}));
}

// Ctrl+C or kill: the conversion ends as its cancel does, its partial and
// record removed, the old output as it was, and the exit status says which
// signal ended it.
class SignalledConversion : public ConvertOutput, public ::testing::WithParamInterface<int> {};

TEST_P(SignalledConversion, EndsAsACancelAndLeavesNothing)
{
    const int signal = GetParam();
    QProcess converter;
    ASSERT_TRUE(startConverting(converter));
    ASSERT_EQ(::kill(pid_t(converter.processId()), signal), 0);
    ASSERT_TRUE(converter.waitForFinished(60000));
    EXPECT_EQ(converter.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(converter.exitCode(), 128 + signal);
    EXPECT_EQ(testsupport::readFile(out()), old);
    EXPECT_EQ(files(), (QStringList{QStringLiteral("in.wav"), QStringLiteral("out.wav")}));
    EXPECT_TRUE(records().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalledConversion, ::testing::Values(SIGINT, SIGTERM),
                         [](const auto &info) { return std::string(info.param == SIGINT ? "SIGINT" : "SIGTERM"); });

// An output name of 250 bytes, legal, whose partial's name would pass the
// 255 bytes of a file name if the output's were only wrapped.
TEST_F(ConvertOutput, AnOutputNameOf250BytesIsConverted)
{
    const QString name = QString(242, QLatin1Char('n')) + QStringLiteral("_YRN.wav");
    ASSERT_EQ(name.toUtf8().size(), 250);
    const QByteArray small = testsupport::makeWave(2, 44100, 16, testsupport::randomBytes(4 * MiB, 9));
    writeInput(small, QStringLiteral("small.wav"));
    QByteArray text;
    ASSERT_EQ(
        run({path(QStringLiteral("small.wav")), path(name), QStringLiteral("--rate"), QStringLiteral("22050")}, &text),
        0)
        << text.constData();
    EXPECT_TRUE(platform::outputIsComplete(path(name)));
    EXPECT_EQ(files(),
              (QStringList{QStringLiteral("in.wav"), name, QStringLiteral("out.wav"), QStringLiteral("small.wav")}));
    EXPECT_TRUE(records().isEmpty());
}

} // namespace
