#pragma once
// The processing window under test: a stand-in main window as its owner, a
// hand-set clock, scripted boxes, and what the window showed at each
// progress point.

#include "EngineFixtures.h"

#include "controls/ProgressBar.h"
#include "engine/DataProcessing.h"
#include "platform/Modal.h"
#include "platform/WinColor.h"
#include "shared/WindowRegistry.h"
#include "shared/core/Declare.h"

#include <QMainWindow>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

namespace enginetest {

class FakeClock final : public engine::MonotonicClock {
public:
    double now = 0;
    double seconds() const override { return now; }
};

// The window as seen at one progress point.
struct Seen {
    QString caption;
    platform::WinColor colour; // the bar's ForeColor
    QString message;
    float value;    // the value the point was reached with
    float barValue; // what the bar holds then
    bool cancelEnabled;
};

class WindowTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        shared::Declare &d = shared::declare();
        d.TahomaInstalled = true;
        main = std::make_unique<QMainWindow>();
        main->setCentralWidget(new QWidget);
        main->show();
        shared::windows().MainWindow = main.get();
    }
    void TearDown() override
    {
        shared::windows().MainWindow = nullptr;
        shared::windows().PreviewWindow = nullptr;
        EngineTest::TearDown();
    }
    // Loads a new window; `atPoint` runs at each progress point with its
    // 0-based number, after the point is recorded in `seen`.
    void load(const engine::ConversionRequest &r, std::function<void(int)> atPoint = {})
    {
        window = std::make_unique<engine::DataProcessing>(&clock);
        QObject::connect(
            window.get(), &engine::DataProcessing::progressPointReached, window.get(), [&, atPoint](float v) {
                // The real one-second timer must not write the display meanwhile.
                window->findChild<QTimer *>(QStringLiteral("Chrono"))->stop();
                seen.push_back(Seen{window->windowTitle(), window->bar().ForeColor(), window->messageText(), v,
                                    window->bar().Value(), window->cancelButton()->isEnabled()});
                if (atPoint)
                    atPoint(int(seen.size()) - 1);
            });
        window->Load(r);
    }
    void queueClick() { QTimer::singleShot(0, window->cancelButton(), &QPushButton::click); }

    FakeClock clock;
    std::unique_ptr<QMainWindow> main;
    std::unique_ptr<engine::DataProcessing> window;
    std::vector<Seen> seen;
};

} // namespace enginetest
