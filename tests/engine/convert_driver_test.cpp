// The command-line driver on a tiny file (untimed).
#include "EngineFixtures.h"

#include "platform/core/PathCodec.h"

#include <QProcess>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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

// An old collection's Latin-1 names, given as the bytes a shell passes: the
// output is written under the bytes it was given.
TEST_F(Driver, ConvertsAFileWhoseNameIsNotUtf8)
{
    const testsupport::Latin1Tree tree = testsupport::makeLatin1Tree(
        dir.path(), testsupport::makeWave(2, 44100, 16, pcm(Frames{{1000, -1000}, {5, 5}}, 16)));
    ASSERT_FALSE(tree.wave.isEmpty());
    const QByteArray program = SONVARIK_BINARY_DIR "/sonvarik-convert";
    const QByteArray in = platform::pathBytes(tree.wave);
    const QByteArray out = platform::pathBytes(tree.folder) + "/caf\xe9_YRN.wav";
    std::vector<char *> argv = {const_cast<char *>(program.constData()),
                                const_cast<char *>(in.constData()),
                                const_cast<char *>(out.constData()),
                                const_cast<char *>("--hq"),
                                const_cast<char *>("0"),
                                nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, program.constData(), nullptr, nullptr, argv.data(), environ), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(testsupport::folderNameBytes(tree.folder), (std::vector<QByteArray>{"caf\xe9.wav", "caf\xe9_YRN.wav"}));
    EXPECT_EQ(samplesOf(dataOf(platform::pathFromBytes(out)), 16), (Samples{1000, 1000, 0, 0}));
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

// "sonvarik-convert a.wav a.wav", or the same file by another spelling or a
// link: refused in one line, the input untouched.
TEST_F(Driver, RefusesAnOutputThatIsTheInput)
{
    const QByteArray bytes = testsupport::makeWave(2, 44100, 16, pcm(Frames{{1000, -1000}, {5, 5}}, 16));
    const QString in = writeInput(bytes, "a.wav");
    ASSERT_TRUE(QFile::link(in, path("link.wav")));
    for (const QString &out : {in, dir.path() + "/./a.wav", path("link.wav")}) {
        QByteArray text;
        EXPECT_EQ(run({in, out, "--hq", "1", "--rate", "22050"}, &text), 1) << out.toStdString();
        EXPECT_EQ(text.count('\n'), 1) << text.constData();
        EXPECT_TRUE(text.contains("75 - Path/File access error")) << text.constData();
        EXPECT_EQ(testsupport::readFile(in), bytes) << out.toStdString();
    }
}

// The driver takes exactly what the program's header check takes: a damaged
// format chunk id or length is refused with the check's own message.
TEST_F(Driver, RefusesWhatTheHeaderCheckRefuses)
{
    struct Case {
        const char *name;
        int at;          // byte to patch
        QByteArray with; // its new bytes
        const char *message;
    };
    const Case cases[] = {
        {"riff", 0, "RIFX", "\"RIFF\" string not found"},
        {"fmt_id", 12, "fmtX", "sound data format not found (fmt)"},
        {"fmt_length_12", 16, QByteArray("\x0C\0\0\0", 4), "not Pulse Code Modulation data"},
        {"fmt_length_negative", 16, QByteArray("\x10\0\0\x80", 4), "not Pulse Code Modulation data"},
        {"compressed", 20, QByteArray("\x03\0", 2), "data compression used"},
        {"rate", 24, QByteArray("\x80\xBB\0\0", 4), "sample rate"},
    };
    for (const Case &c : cases) {
        QByteArray bytes = testsupport::makeWave(2, 44100, 16, QByteArray(8, '\0'));
        bytes.replace(c.at, c.with.size(), c.with);
        const QString in = writeInput(bytes, QString::fromLatin1(c.name) + ".wav");
        const QString out = path(QString::fromLatin1(c.name) + "-out.wav");
        QByteArray text;
        EXPECT_EQ(run({in, out}, &text), 1) << c.name;
        EXPECT_TRUE(text.contains(c.message)) << c.name << ": " << text.constData();
        EXPECT_FALSE(QFile::exists(out)) << c.name;
    }
}

// A file or a conversion past what a wave file holds is refused before any
// work, in words that name the file: no "Overflow" and nothing left. Sparse
// inputs: no blocks written.
TEST_F(Driver, RefusesInWordsWhatAWaveFileCannotHold)
{
    struct Case {
        const char *name;
        int rate;
        int bits;
        uint32_t dataBytes;
        QStringList options;
        const char *text; // English text 370 (the input) or 371 (its output)
        bool namesInput;
    };
    const Case cases[] = {
        // 8-bit 11 kHz taken to 16-bit 44 kHz: 600 MiB become 4.7 GiB.
        {"raised",
         11025,
         8,
         600u << 20,
         {"--rate", "44100", "--bits", "16"},
         "The converted file would be larger than a wave file can hold",
         false},
        // A data chunk of 0xFFFFFFFF bytes, all of them there.
        {"claims", 44100, 16, 0xFFFFFFFFu, {}, "This file is larger than a wave file can hold", true},
    };
    for (const Case &c : cases) {
        const QString in = path(QString::fromLatin1(c.name) + ".wav");
        ASSERT_TRUE(testsupport::writeSparseWave(in, 2, c.rate, c.bits, c.dataBytes));
        const QString out = path(QString::fromLatin1(c.name) + "-out.wav");
        QByteArray text;
        EXPECT_EQ(run(QStringList{in, out} + c.options, &text), 1) << c.name;
        EXPECT_TRUE(text.contains(c.text)) << c.name << ": " << text.constData();
        EXPECT_TRUE(text.contains(QFile::encodeName(c.namesInput ? in : out))) << c.name << ": " << text.constData();
        EXPECT_FALSE(text.contains("Overflow")) << c.name << ": " << text.constData();
        EXPECT_FALSE(QFile::exists(out)) << c.name;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QString::fromLatin1(c.name)),
                  QStringList{QString::fromLatin1(c.name) + ".wav"});
    }
}

} // namespace
