// The command-line driver on a tiny file (untimed).
#include "EngineFixtures.h"

#include "platform/core/PathCodec.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>

#include <map>
#include <ostream>
#include <string>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace enginetest;

namespace {

class Driver : public EngineTest {
protected:
    // `locale`: the user's locale the driver runs in ("C" is English).
    int run(const QStringList &args, QByteArray *out = nullptr, const QString &locale = QStringLiteral("C"))
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), locale);
        env.insert(QStringLiteral("LANG"), locale);
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir.path());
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
    // A word that is no channel mode is a bad option like the others.
    QByteArray text;
    EXPECT_EQ(run({in, path("out.wav"), "--left", "Loud"}, &text), 2);
    EXPECT_TRUE(text.startsWith("usage:")) << text.constData();
    EXPECT_FALSE(QFile::exists(path("out.wav")));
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
        EXPECT_TRUE(text.contains("The output file is the input file itself: " + QFile::encodeName(out)))
            << text.constData();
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

// An output the driver cannot write is refused before any work, in one
// line of words that give the cause and name it, in the user's language:
// exit 1, nothing created, the input as it was.
struct OutputCase {
    const char *name;
    const char *language; // the locale's language: "US" or "FR"
    const char *words;
};

void PrintTo(const OutputCase &c, std::ostream *os)
{
    *os << c.name << " " << c.language;
}

class DriverOutput : public Driver, public ::testing::WithParamInterface<OutputCase> {};

TEST_P(DriverOutput, IsRefusedBeforeAnyWorkInWords)
{
    const OutputCase &c = GetParam();
    const QByteArray bytes = testsupport::makeWave(2, 44100, 16, pcm(Frames{{1000, -1000}, {5, 5}}, 16));
    const QString in = writeInput(bytes, "a.wav");
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.wav"));
    ASSERT_TRUE(QFile::link(in, path("link.wav")));
    const std::map<std::string, QString> outputs = {
        {"missing_folder", path("gone/out.wav")},
        {"folder", path("folder.wav")},
        {"the_input", in},
        {"a_link_to_the_input", path("link.wav")},
        // 259 bytes: past the 255 a name may have.
        {"name_too_long", path(QString(255, QLatin1Char('n')) + ".wav")},
    };
    const QString out = outputs.at(c.name);
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QByteArray text;
    const QString locale =
        QString::fromLatin1(c.language) == "FR" ? QStringLiteral("fr_FR.UTF-8") : QStringLiteral("C");
    EXPECT_EQ(run({in, out, "--hq", "1"}, &text, locale), 1);
    EXPECT_EQ(text.count('\n'), 1) << text.constData();
    EXPECT_TRUE(text.contains(QString::fromUtf8(c.words).toUtf8() + ' ' + QFile::encodeName(out))) << text.constData();
    EXPECT_FALSE(text.contains("Retry")) << text.constData();
    EXPECT_FALSE(text.contains("Réessayer")) << text.constData();
    EXPECT_FALSE(text.contains(" bytes ")) << text.constData();
    EXPECT_EQ(testsupport::readFile(in), bytes);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    EXPECT_TRUE(QDir(path("folder.wav")).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, DriverOutput,
    ::testing::Values(
        OutputCase{"missing_folder", "US", "The folder of this output file does not exist:"},
        OutputCase{"missing_folder", "FR", "Le dossier de ce fichier de sortie n'existe pas :"},
        OutputCase{"folder", "US", "This output file name is a folder:"},
        OutputCase{"folder", "FR", "Ce nom de fichier de sortie est un dossier :"},
        OutputCase{"the_input", "US", "The output file is the input file itself:"},
        OutputCase{"a_link_to_the_input", "FR", "Le fichier de sortie est le fichier d'entrée lui-même :"},
        OutputCase{"name_too_long", "US", "This file name is too long (a name can have at most 255 bytes):"},
        OutputCase{"name_too_long", "FR",
                   "Ce nom de fichier est trop long (un nom peut compter au plus 255 octets) :"}),
    [](const auto &info) { return std::string(info.param.name) + "_" + info.param.language; });

// Options that would do something else than asked are refused with the
// usage (exit 2), and OUT, which exists, stays as it was.
struct OptionCase {
    const char *name;
    QStringList options; // after IN OUT
};

void PrintTo(const OptionCase &c, std::ostream *os)
{
    *os << c.name;
}

class DriverOption : public Driver, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(DriverOption, IsRefusedWithTheUsage)
{
    const QString in = writeInput(testsupport::makeWave(2, 44100, 16, pcm(Frames{{1000, -1000}, {5, 5}}, 16)));
    const QString out = writeInput("old", "old.wav");
    QByteArray text;
    const QStringList args = GetParam().options.value(0) == "-" ? QStringList{in} + GetParam().options
                                                                : QStringList{in, out} + GetParam().options;
    EXPECT_EQ(run(args, &text), 2);
    EXPECT_TRUE(text.startsWith("usage:")) << text.constData();
    EXPECT_EQ(testsupport::readFile(out), "old");
    EXPECT_FALSE(QFile::exists(path("-")));
}

INSTANTIATE_TEST_SUITE_P(Options, DriverOption,
                         ::testing::Values(OptionCase{"dash_as_out", {"-"}},
                                           OptionCase{"preview_end_before_start", {"--preview", "10", "5"}},
                                           OptionCase{"preview_empty", {"--preview", "10", "10"}},
                                           OptionCase{"preview_negative_start", {"--preview", "-4", "5"}},
                                           OptionCase{"mono_mute", {"--channels", "mono", "--mono", "mute"}},
                                           OptionCase{"unknown_mode", {"--right", "Centre"}}),
                         [](const auto &info) { return std::string(info.param.name); });

// The usage says what OUT and MODE may be; mode words are taken in any case.
TEST_F(Driver, TakesModeWordsInAnyCaseAndListsThem)
{
    QByteArray usage;
    EXPECT_EQ(run({}, &usage), 2);
    EXPECT_TRUE(usage.contains("Karaoke, Mix, Left, Right or Mute, in any letter case")) << usage.constData();
    EXPECT_TRUE(usage.contains("\"-\" is refused")) << usage.constData();
    EXPECT_TRUE(usage.contains("0 <= START < END")) << usage.constData();

    const QString in = writeInput(testsupport::makeWave(2, 44100, 16, pcm(Frames{{1000, -1000}, {5, 5}}, 16)));
    ASSERT_EQ(run({in, path("out.wav"), "--left", "left", "--right", "MIX", "--hq", "0"}), 0);
    EXPECT_EQ(samplesOf(dataOf(path("out.wav")), 16), (Samples{1000, 0, 5, 5}));
}

} // namespace
