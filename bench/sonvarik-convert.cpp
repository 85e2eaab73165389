// Command-line driver of the conversion engine: converts one wave file with
// the same code as the processing window, without a window, and prints the
// bytes converted, the seconds taken and the throughput. Retry questions are
// answered No; the error text goes to standard error and the exit code is 1.
// SIGINT or SIGTERM (Ctrl+C, kill) ends the conversion as its Cancel does,
// at the next progress point: the partial file and its record go, an older
// output stays, and the exit code is 128 + the signal's number.
// Messages are in the language of the user's locale, as the program's are.
//
//   sonvarik-convert IN.wav OUT.wav [--channels stereo|mono]
//       [--rate 44100|22050|11025] [--bits 16|8] [--left MODE] [--right MODE]
//       [--mono MODE] [--hq 0|1] [--preview START END]
//
// Bad options print the usage and exit 2. An output that cannot be written
// (its folder missing, a folder, the input itself, a name too long) is
// refused before any work, in words that name it, with exit 1.

#include "engine/core/Execute.h"
#include "engine/core/OutputChecks.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/ReadOnlyFile.h"
#include "platform/core/RiffWalk.h"
#include "platform/core/TerminationSignals.h"
#include "shared/core/Declare.h"
#include "shared/core/ErrorConvention.h"
#include "shared/core/HeaderTests.h"
#include "shared/core/Language.h"

#include "Version.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <cstdio>
#include <optional>

namespace {

// A box's text on one line: its blank lines and line breaks become blanks.
QString oneLine(QString text)
{
    return text.replace(QStringLiteral("\r\n\r\n"), QStringLiteral(" "))
        .replace(QStringLiteral("\r\n"), QStringLiteral(" "));
}

class ConsoleObserver final : public engine::StepObserver, public shared::Asker {
public:
    void stepStarted(const engine::StepStart &) override {}
    // A termination signal reaches this thread as a notice, delivered here.
    bool progressPoint(float) override { return signalled() != 0; }
    int signalled()
    {
        QCoreApplication::processEvents();
        return m_signal;
    }
    void setSignal(int signal)
    {
        if (m_signal == 0)
            m_signal = signal;
    }
    shared::Asker &asker() override { return *this; }
    int ask(const QString &prompt, int style, const QString &title) override
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(oneLine(prompt)));
        // A Yes/No question (the retry) is answered No; a box is acknowledged.
        return (style & 7) == 4 ? 7 : 1;
    }

private:
    int m_signal = 0; // the first termination signal received, 0 before
};

int usage()
{
    std::fprintf(stderr,
                 "usage: sonvarik-convert IN.wav OUT.wav [--channels stereo|mono] [--rate 44100|22050|11025]\n"
                 "       [--bits 16|8] [--left MODE] [--right MODE] [--mono MODE] [--hq 0|1]\n"
                 "       [--preview START END]\n"
                 "  OUT.wav   a file name; \"-\" is refused (a wave file is not written to standard output)\n"
                 "  MODE      Karaoke, Mix, Left, Right or Mute, in any letter case (--mono takes no Mute)\n"
                 "  START END input frames, 0 <= START < END\n");
    return 2;
}

// A channel-mode word in any letter case, as the engine knows it; nothing
// for any other word, and for "Mute" where `allowMute` is false.
std::optional<engine::ChannelMode> channelModeWord(const QString &word, bool allowMute)
{
    for (const char *known : {"Karaoke", "Mix", "Left", "Right", "Mute"}) {
        const QString name = QString::fromLatin1(known);
        if (word.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (!allowMute && name == QLatin1String("Mute"))
            return std::nullopt;
        return engine::parseChannelMode(name);
    }
    return std::nullopt;
}

// Prints a refusal as the console prints a box: its title, then its words.
int refuse(const engine::OutputRefusal &refusal)
{
    const QString title =
        shared::declare().AppTitle + QStringLiteral(" - ") + shared::GetLocalString(shared::rows::Execute.titleText);
    std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(oneLine(engine::refusalWords(refusal))));
    return 1;
}

// The program's header check: the records of the first 36 bytes pass the
// same tests, in the same order, as a file the main window lists. On a
// refusal `why` holds the check's message or the read's error text.
bool compatible(const QString &path, QString &why)
{
    platform::ReadOnlyFile file;
    platform::RiffHeader riff;
    platform::FormatRecord format;
    platform::Status s = file.open(path);
    if (s) {
        platform::ChunkReader reader(
            [&file](int64_t position, int64_t bytes, QByteArray &out) { return file.readAt(position, bytes, out); },
            file.size());
        s = platform::readHeaderRecords(reader, riff, format);
    }
    if (!s) {
        why = shared::errorDescription(s.error);
        return false;
    }
    if (const int text = shared::headerFault(riff, format)) {
        why = shared::GetLocalString(text);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    shared::declare().AppTitle = QString::fromUtf8(version::ProductName);
    shared::DetectLanguage();
    // The paths keep their bytes, a name that is not UTF-8 included.
    platform::setProgramArguments(argc, argv);
    const QStringList args = platform::programArguments().mid(1);
    if (args.size() < 2)
        return usage();

    engine::ConversionRequest request;
    request.inputFile = args[0];
    request.outputFile = args[1];
    // "-" would otherwise become a file of that name in the current folder.
    if (request.outputFile == QLatin1String("-"))
        return usage();
    for (qsizetype i = 2; i < args.size(); ++i) {
        const QString &opt = args[i];
        auto value = [&]() -> QString { return i + 1 < args.size() ? args[++i] : QString(); };
        bool ok = true;
        if (opt == "--channels") {
            const QString v = value();
            ok = v == "stereo" || v == "mono";
            request.format.channels = v == "mono" ? 1 : 2;
        } else if (opt == "--rate") {
            const QString v = value();
            ok = v == "44100" || v == "22050" || v == "11025";
            request.format.sampleRate = v == "22050" ? 22050 : v == "11025" ? 11025 : 44100;
        } else if (opt == "--bits") {
            const QString v = value();
            ok = v == "16" || v == "8";
            request.format.bits = v == "8" ? 8 : 16;
        } else if (opt == "--left") {
            request.modes.left = channelModeWord(value(), true);
            ok = request.modes.left.has_value();
        } else if (opt == "--right") {
            request.modes.right = channelModeWord(value(), true);
            ok = request.modes.right.has_value();
        } else if (opt == "--mono") {
            request.modes.mono = channelModeWord(value(), false);
            ok = request.modes.mono.has_value();
        } else if (opt == "--hq") {
            const QString v = value();
            ok = v == "0" || v == "1";
            request.highQuality = v == "1";
        } else if (opt == "--preview") {
            bool a = false, b = false;
            request.previewMode = true;
            request.previewStart = value().toLongLong(&a);
            request.previewEnd = value().toLongLong(&b);
            // An empty or reversed segment would replace OUT with an empty wave.
            ok = a && b && request.previewStart >= 0 && request.previewEnd > request.previewStart;
        } else {
            ok = false;
        }
        if (!ok)
            return usage();
    }

    // The output is checked before the input is read: every refusal comes
    // before any work.
    if (const auto refused = engine::missingOutputFolder(request.outputFile))
        return refuse(*refused);
    if (const auto refused = engine::refusedOutput(request.inputFile, request.outputFile))
        return refuse(*refused);

    QString why;
    if (!compatible(request.inputFile, why)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(request.inputFile), qPrintable(why));
        return 1;
    }

    ConsoleObserver observer;
    // A second signal ends the program at once, as the signal would.
    const platform::TerminationSignals termination([&observer](int signal) { observer.setSignal(signal); },
                                                   platform::TerminationSignals::Repeat::EndsAtOnce);
    if (const int signal = observer.signalled())
        return 128 + signal;
    QElapsedTimer clock;
    clock.start();
    int64_t bytes = 0;
    const engine::StepOutcome outcome = engine::Execute(request, observer, &bytes);
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    if (const int signal = observer.signalled())
        return 128 + signal;
    if (!outcome.completed())
        return 1;
    std::printf("%lld bytes %.3f s %.1f MB/s\n", static_cast<long long>(bytes), seconds,
                seconds > 0 ? double(bytes) / 1e6 / seconds : 0.0);
    return 0;
}
