#pragma once
// Fixtures shared by the engine tests: a scripted step observer that records
// every step, progress point and question, and a folder for the files.

#include "engine/core/Conversion.h"
#include "engine/core/EngineFile.h"
#include "platform/core/FileFaults.h"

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
using testsupport::pcm;
using testsupport::pcm16;
using testsupport::pattern;
using testsupport::randomBytes;
using testsupport::Samples;
using testsupport::samplesOf;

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
    engine::ConversionRequest request(const QString &in, const QString &out)
    {
        engine::ConversionRequest r;
        r.inputFile = in;
        r.outputFile = out;
        r.highQuality = false;
        return r;
    }

    QTemporaryDir dir;
};

} // namespace enginetest
