#pragma once
// Fixtures shared by the engine tests: a scripted step observer that records
// every step, progress point and question, and a folder for the files.

#include "engine/ProgramRequest.h"
#include "engine/StepCaption.h"
#include "engine/core/Conversion.h"
#include "engine/core/EngineFile.h"
#include "platform/core/FileFaults.h"
#include "shared/core/MainWindowHost.h"

#include "WaveFixtures.h"

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <utility>
#include <vector>

namespace enginetest {

using testsupport::Frames;
using testsupport::pattern;
using testsupport::pcm;
using testsupport::pcm16;
using testsupport::randomBytes;
using testsupport::Samples;
using testsupport::samplesOf;

// A request in the main window's terms: its three list positions and the
// settings' channel-mode words, turned into the engine's request the way the
// program's own run does.
struct WindowRequest {
    QString inputFile;
    QString outputFile;
    int16_t channelInfo = 0;
    int16_t outputSampleRate = 0;
    int16_t outputBitResolution = 0;
    QString lChannel = QStringLiteral("Karaoke");
    QString rChannel = QStringLiteral("Karaoke");
    QString mChannel = QStringLiteral("Karaoke");
    bool highQuality = true;
    bool previewMode = false;
    int64_t previewStart = 0;
    int64_t previewEnd = 0;

    engine::OutputFormat outputFormat() const
    {
        return engine::outputFormatOf(shared::OutputChoice{channelInfo, outputSampleRate, outputBitResolution});
    }
    operator engine::ConversionRequest() const
    {
        engine::ConversionRequest r;
        r.inputFile = inputFile;
        r.outputFile = outputFile;
        r.format = outputFormat();
        r.modes = engine::parseChannelModes(lChannel, rChannel, mChannel);
        r.highQuality = highQuality;
        r.previewMode = previewMode;
        r.previewStart = previewStart;
        r.previewEnd = previewEnd;
        return r;
    }
};

// The data bytes after a canonical 44-byte header.
inline QByteArray dataOf(const QString &path)
{
    return testsupport::readFile(path).mid(44);
}

struct Recorded {
    std::vector<engine::StepStart> steps;
    std::vector<float> values;
    std::vector<QString> prompts;
    std::vector<int> styles;
    std::vector<QString> titles;
};

class ScriptedObserver final : public engine::StepObserver, public shared::Asker {
public:
    // Answers to the questions and boxes, in order; a box without an answer
    // fails the test.
    std::deque<int> answers;
    // Called at every progress point with its 0-based number; true = cancel.
    std::function<bool(int)> cancelAt;
    // Runs before each box is answered (a test can remove the cause there).
    std::function<void()> onAsk;
    Recorded rec;

    void stepStarted(const engine::StepStart &step) override { rec.steps.push_back(step); }
    bool progressPoint(float value) override
    {
        rec.values.push_back(value);
        return cancelAt && cancelAt(int(rec.values.size()) - 1);
    }
    shared::Asker &asker() override { return *this; }
    int ask(const QString &prompt, int style, const QString &title) override
    {
        rec.prompts.push_back(prompt);
        rec.styles.push_back(style);
        rec.titles.push_back(title);
        if (onAsk)
            onAsk();
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected box: " << prompt.toStdString();
            return 7;
        }
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
};

// A temporary folder with an input and an output path; faults cleared.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::FileFaults::clear();
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override { platform::FileFaults::clear(); }

    QString path(const QString &name) const { return dir.filePath(name); }
    QString writeInput(const QByteArray &bytes, const QString &name = QStringLiteral("in.wav"))
    {
        const QString p = path(name);
        EXPECT_TRUE(testsupport::writeFile(p, bytes));
        return p;
    }
    WindowRequest request(const QString &in, const QString &out)
    {
        WindowRequest r;
        r.inputFile = in;
        r.outputFile = out;
        r.highQuality = false;
        return r;
    }

    QTemporaryDir dir;
};

} // namespace enginetest
