#pragma once
// Common set-up of the preview window suites: a recording main window, the
// player on the fake back end with a clock stepped by hand, click sounds
// recorded, boxes scripted, and long wave fixtures as sparse files (a
// header and then a hole, which reads as silence).

#include "PlayerKit.h"
#include "RecordingMainWindow.h"

#include "controls/SelectionSlider.h"
#include "platform/core/FakeWaveOut.h"
#include "platform/core/Sounds.h"
#include "playback/ClockDisplay.h"
#include "playback/Preview_OutWave.h"

#include <QCoreApplication>
#include <QFile>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>

namespace previewkit {

using playback::Preview_OutWave;
using Control = shared::MainControl;

// A 16-bit stereo wave file of `frames` frames whose data is a hole in the
// file (reads as zeros).
inline bool writeSparseWave(const QString &path, int rate, int64_t frames, int channels = 2, int bits = 16)
{
    const int64_t dataBytes = frames * channels * bits / 8;
    QByteArray header = testsupport::makeWave(channels, rate, bits, QByteArray());
    // makeWave wrote a data size of 0: patch the RIFF and data sizes.
    const auto put32 = [&header](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            header[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    put32(4, uint32_t(36 + dataBytes));
    put32(40, uint32_t(dataBytes));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(header) != header.size())
        return false;
    return f.resize(header.size() + dataBytes);
}

class PreviewTest : public playerkit::PlayerTest {
protected:
    PreviewTest()
        : driver(4410)
        , layer(&driver)
        , player(layer)
    {}

    void SetUp() override
    {
        PlayerTest::SetUp();
        shared::Declare &d = shared::declare();
        d.WorkFolder = dir.path() + QStringLiteral("/");
        platform::SoundLog::clear();
    }

    void TearDown() override
    {
        if (window)
            delete window.data();
        PlayerTest::TearDown();
    }

    // Opens the preview on a 44.1 kHz 16-bit stereo file of `seconds`.
    Preview_OutWave *open(int seconds, int64_t extraFrames = 0)
    {
        const QString path = dir.filePath(QStringLiteral("song.wav"));
        EXPECT_TRUE(writeSparseWave(path, 44100, int64_t(seconds) * 44100 + extraFrames));
        return openFile(path, seconds);
    }

    // The preview opens on an entry of the main window's playlist.
    Preview_OutWave *openFile(const QString &path, int seconds)
    {
        if (!main.hasPlaylistEntry(path))
            main.addPlaylistEntry(path);
        shared::declare().InputFile = path;
        shared::declare().TrackSeconds = seconds;
        window = playback::ShowPreview(main, player);
        return window.data();
    }

    // Opens the preview on a 30-second entry and plays it for `ticks` ticks
    // of the position timer. False when it did not open.
    bool openPlaying(int ticks)
    {
        if (!open(30))
            return false;
        press(window->ui().PlayAll);
        for (int i = 0; i < ticks; ++i)
            tick();
        return true;
    }

    const Preview_OutWave::Controls &ui() const { return window->ui(); }
    // The whole status text: the bar shows a long path cut in its middle,
    // its name for a screen reader holds the text whole.
    QString statusText() const { return ui().StatusBar1->accessibleName(); }

    // Lets the device workers and the buffer notices run until nothing more
    // happens at the current clock reading.
    void pump() { playerkit::pump(driver, layer); }

    // Moves the sound on by `ms`, the buffers refilled as they come back.
    void play(int64_t ms)
    {
        for (int64_t done = 0; done < ms;) {
            const int64_t step = std::min<int64_t>(50, ms - done);
            driver.advanceMs(step);
            pump();
            done += step;
        }
    }

    // One 100-ms tick of the position timer, the clock moved first.
    void tick(int64_t ms = 100)
    {
        play(ms);
        window->Timer1_Timer();
        pump();
    }

    int clicks() const { return int(platform::SoundLog::files().size()); }
    int stops() const
    {
        int n = 0;
        for (const auto &r : driver.devices())
            n += r.drops;
        return n;
    }
    int starts() const { return int(driver.devices().size()); }
    // The frame the file stands at (where the next start plays from).
    int64_t fileFrame() const { return (player.readPosition() - player.dataOffset()) / 4; }
    int value() const { return ui().Slider1->value(); }

    bool press(QPushButton *b)
    {
        if (!b->isEnabled())
            return false;
        b->click();
        pump();
        return true;
    }

    static void mouse(QWidget *w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }

    // A drag of the position slider's handle from its value through `values`.
    void drag(std::initializer_list<int> values)
    {
        controls::SelectionSlider *s = ui().Slider1;
        mouse(s, QEvent::MouseButtonPress, s->pointOfValue(s->value()), Qt::LeftButton, Qt::LeftButton);
        QPoint last = s->pointOfValue(s->value());
        for (int v : values) {
            last = s->pointOfValue(v);
            mouse(s, QEvent::MouseMove, last, Qt::NoButton, Qt::LeftButton);
        }
        mouse(s, QEvent::MouseButtonRelease, last, Qt::LeftButton, Qt::NoButton);
        pump();
    }

    // Sets the selection with the two buttons: begin at `from`, end at `to`.
    void select(int from, int to)
    {
        ui().Slider1->setValue(from);
        press(ui().Begin_Selection);
        ui().Slider1->setValue(to);
        press(ui().End_Selection);
    }

    testsupport::RecordingMainWindow main;
    platform::FakeWaveOutDriver driver;
    platform::WaveOut layer;
    playback::WavePlayer player;
    QPointer<Preview_OutWave> window;
};

} // namespace previewkit
