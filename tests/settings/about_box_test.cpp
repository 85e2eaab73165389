// The about box over a stand-in main window, with a fake tune control that
// records what the box sends it and lets the test send its notices.

#include "settings/AboutBox.h"

#include "Version.h"
#include "platform/BusyPointer.h"
#include "platform/Modal.h"
#include "platform/core/MediaControl.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/Sequencer.h"
#include "platform/core/Sounds.h"
#include "shared/Resources.h"
#include "shared/core/Declare.h"
#include "shared/core/Language.h"

#include "ClickByName.h"
#include "RecordingMainWindow.h"

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using platform::ModalRecord;
using platform::ModalScript;
using settings::AboutBox;

namespace {

// The "Sequencer" device as the tests play it: it records what the media
// control asks of it and keeps the control's end function for the test.
struct FakeSequencer {
    // Calls in the order they arrive; "closed" is added when the device is destroyed, so its count
    // tells how many devices have gone.
    QStringList log;
    std::function<void(int)> ended;
};

// Reports no passing time: position and length stay 0 and isPlaying stays true, so the tune ends
// only when a test calls the stored end function. The device holds a reference to the fake, which
// must therefore outlive it.
class FakeDevice : public platform::MediaDevice {
public:
    FakeDevice(FakeSequencer &fake, const platform::MediaDeviceContext &context)
        : m_fake(fake)
    {
        // A newly made device replaces the function of the one before, so a notice goes to the
        // latest device.
        m_fake.ended = context.ended;
    }
    ~FakeDevice() override { m_fake.log << QStringLiteral("closed"); }
    int open(const QString &fileName) override
    {
        m_fake.log << QStringLiteral("open ") + fileName;
        return 0;
    }
    int play() override
    {
        m_fake.log << QStringLiteral("play");
        return 0;
    }
    void stop() override { m_fake.log << QStringLiteral("stop"); }
    void seek(int64_t) override {}
    int64_t position() override { return 0; }
    int64_t length() const override { return 0; }
    bool isPlaying() const override { return true; }

private:
    FakeSequencer &m_fake;
};

// Sends the move straight to the widget, so the handler has run when this returns and the real
// mouse position plays no part. No button is held, which makes it a hover and not a drag.
void moveOver(QWidget *widget, QPoint at = QPoint(2, 2))
{
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

class AboutBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        shared::SetLanguage(QStringLiteral("US"));
        auto &d = shared::declare();
        d.AppShortName = QStringLiteral("YRN");
        d.AppVersion =
            QStringLiteral("Version %1.%2.%3").arg(version::Major).arg(version::Minor).arg(version::Revision);
        d.AppLegalNotice = QString::fromUtf8(version::LegalNotice);
        d.AppComments = QString::fromUtf8(version::Comments);
        d.AboutMidiFile = QStringLiteral("/tmp/YRN_tune.mid");
        d.TahomaInstalled = true;
        d.ClickSoundFile = QStringLiteral("/tmp/click-for-tests.wav");
        platform::SoundLog::clear();
        // Must be registered before the box opens, since opening it already opens and plays the
        // tune. The factory captures this fixture, so TearDown has to replace it before the
        // fixture is destroyed.
        platform::registerMediaDeviceType(QStringLiteral("Sequencer"), [this](const platform::MediaDeviceContext &c) {
            return std::make_unique<FakeDevice>(fake, c);
        });
        main.window.setWindowIcon(QIcon(shared::resourceIcon(112)));
        main.window.resize(632, 434);
        main.window.show();
    }
    void TearDown() override
    {
        // The registration and the pointer are process-wide; without this, later tests would get a
        // factory that refers to a destroyed fixture.
        platform::registerMediaDeviceType(QStringLiteral("Sequencer"), &platform::makeSequencerDevice);
        platform::setDefaultPointer();
    }

    // Opens the box through its entry point; `act` runs while it shows.
    void run(const std::function<void(AboutBox &)> &act)
    {
        // The answer is queued before the box opens because the call below returns only when the
        // box is done. Checks on the open box belong in act, and checks on what remains belong
        // after run.
        ModalScript::answerDialog([act](QDialog &d) {
            auto *box = qobject_cast<AboutBox *>(&d);
            ASSERT_NE(box, nullptr);
            act(*box);
        });
        settings::ShowAboutBox(main);
    }

    int clicks() const { return int(platform::SoundLog::files().count(shared::declare().ClickSoundFile)); }
    int urls() const { return int(ModalScript::records(ModalRecord::Kind::Url).size()); }

    // A notice from the device, as the event loop delivers it.
    void notice(int code)
    {
        // The end function only sets the notice on its way; processing events is what brings it to
        // the box. A test that needs a notice still pending calls fake.ended directly.
        fake.ended(code);
        QCoreApplication::processEvents();
    }

    FakeSequencer fake;
    // Bound to the list inside fake, so fake must be declared first; clearing log clears the
    // device's record too.
    QStringList &log = fake.log;
    testsupport::RecordingMainWindow main;
};

TEST_F(AboutBoxTest, LoadShowsTheProgramsTextsAndStartsTheTune)
{
    // Started before the box exists, so it reads at least as long as the box's timer has run.
    // Below 60 ms that timer cannot have fired and the frame must still be 122; later, any frame
    // of the cycle is accepted.
    QElapsedTimer shown;
    shown.start();
    run([&](AboutBox &box) {
        const auto &ui = box.ui();
        EXPECT_EQ(box.windowTitle(), QStringLiteral(" About YRN - [Sonvarik]"));
        EXPECT_EQ(
            ui.lbl3DTitle->text(),
            QStringLiteral("YRN - Version %1.%2.%3").arg(version::Major).arg(version::Minor).arg(version::Revision));
        EXPECT_EQ(ui.lbl3DVersion->text(), QString::fromUtf8(version::LegalNotice));
        EXPECT_EQ(ui.Comment->text(), QString::fromUtf8(version::Comments));
        EXPECT_EQ(ui.Label1->text(), QStringLiteral("Web :"));
        EXPECT_EQ(ui.SiteWeb->text(), QString::fromUtf8(version::WebAddress));
        EXPECT_EQ(ui.SiteWeb->toolTip(), QStringLiteral("Go to Tavelon website"));
        EXPECT_EQ(ui.cmdOK->text(), QStringLiteral("OK"));
        EXPECT_TRUE(ui.cmdOK->isDefault());
        // No key reaches the link: the Help menu's web entry is the keyboard's way.
        EXPECT_EQ(ui.SiteWeb->focusPolicy(), Qt::NoFocus);
        // The program's own icon, whatever the owner shows.
        EXPECT_EQ(ui.Icone->pixmap().toImage(), shared::programIcon().pixmap(32, 32).toImage());
        EXPECT_FALSE(ui.Icone->pixmap().isNull());
        EXPECT_EQ(box.parentWidget(), &main.window);
        EXPECT_TRUE(box.isModal());

        const platform::MediaControl &mci = *ui.MCI;
        EXPECT_TRUE(mci.notify());
        EXPECT_FALSE(mci.wait());
        EXPECT_EQ(mci.deviceType(), QStringLiteral("Sequencer"));
        EXPECT_EQ(mci.fileName(), QStringLiteral("/tmp/YRN_tune.mid"));
        // The whole list is compared, so a second open, a stop or a play before the open would
        // fail too.
        EXPECT_EQ(log, (QStringList{QStringLiteral("open /tmp/YRN_tune.mid"), QStringLiteral("play")}));
        // The animation starts before its first picture; on a busy machine
        // the real 60 ms timer may already have moved it on a little.
        if (shown.elapsed() < 60)
            EXPECT_EQ(box.AnimFrame(), 122);
        else
            EXPECT_TRUE(box.AnimFrame() == 122 || (box.AnimFrame() >= 123 && box.AnimFrame() <= 130));
        EXPECT_TRUE(ui.Timer1->isActive());
        EXPECT_EQ(ui.Timer1->interval(), 60);

        // What a screen reader finds.
        EXPECT_EQ(testsupport::unnamedControls(&box).join(QStringLiteral(", ")).toStdString(), "");
        QAccessibleInterface *link = QAccessible::queryAccessibleInterface(ui.SiteWeb);
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->role(), QAccessible::Link);
        EXPECT_EQ(link->text(QAccessible::Name), QString::fromUtf8(version::WebAddress));
        EXPECT_EQ(link->text(QAccessible::Description), QStringLiteral("Go to Tavelon website"));
        // Both pictures carry the window title as their accessible name, but without the leading
        // space that the title itself has.
        for (QLabel *picture : {ui.Icone, ui.Animation}) {
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(picture);
            ASSERT_NE(iface, nullptr);
            EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("About YRN - [Sonvarik]"));
        }
        EXPECT_EQ(QAccessible::queryAccessibleInterface(ui.Icone)->role(), QAccessible::Graphic);
        // These names are written out in full, so a change of version number or legal notice has
        // to be made here as well.
        for (const char *name : {"OK", "YRN - Version 1.0.0", "Web :", "Copyright (C) 2026 The Sonvarik developers"})
            EXPECT_NE(testsupport::findControl(&box, QString::fromLatin1(name)), nullptr) << name;
        box.ui().cmdOK->click();
    });
}

TEST_F(AboutBoxTest, InFrenchTheDescriptionIsFrenchAndTheNameAndNoticeStay)
{
    // The folder comes before the language because the French texts are loaded from the program
    // folder. The assertion after it stops the test if the language did not take effect.
    platform::setProgramFolder(QStringLiteral(SONVARIK_BINARY_DIR));
    shared::SetLanguage(QStringLiteral("FR"));
    ASSERT_EQ(shared::declare().Language, QStringLiteral("FR"));
    run([&](AboutBox &box) {
        const auto &ui = box.ui();
        EXPECT_EQ(ui.Comment->text(), QString::fromUtf8("Transforme les enregistrements stéréo en versions karaoké"));
        EXPECT_EQ(ui.lbl3DVersion->text(), QString::fromUtf8(version::LegalNotice));
        EXPECT_TRUE(box.windowTitle().endsWith(QStringLiteral(" - [Sonvarik]")));
        EXPECT_EQ(testsupport::unnamedControls(&box), QStringList());
        box.ui().cmdOK->click();
    });
    // Put back in the reverse order: the language goes back to US while the folder is still set,
    // and then the folder is cleared.
    shared::SetLanguage(QStringLiteral("US"));
    platform::setProgramFolder(QString());
}

TEST_F(AboutBoxTest, AnimationCyclesUntilTheTuneEnds)
{
    run([&](AboutBox &box) {
        // The real timer is held while the ticks are driven by hand, from
        // wherever it had got to (on a busy machine it may have ticked).
        box.ui().Timer1->stop();
        int expected = box.AnimFrame();
        std::vector<int> frames;
        std::vector<int> wanted;
        for (int i = 0; i < 10; ++i) {
            box.Timer1_Timer();
            frames.push_back(box.AnimFrame());
            // The rule for one tick: 122, the value before the first picture, goes to 123, 129
            // goes to 130, and 130 wraps to 123. Ten ticks from 122 give 123 to 130, then 123 and
            // 124.
            expected = expected >= 123 && expected < 130 ? expected + 1 : 123;
            wanted.push_back(expected);
        }
        EXPECT_EQ(frames, wanted);
        const QPixmap shown = box.ui().Animation->pixmap();
        // The frame number is also the number of the bitmap, so the picture on show must be the
        // one for the last tick.
        EXPECT_EQ(shown.toImage(), shared::resourceBitmap(wanted.back()).toImage());
        // The timer has to run again here, or the checks that it stays active for some codes and
        // stops for the end would prove nothing.
        box.ui().Timer1->start();

        // Other notification codes change nothing.
        for (int code : {2, 4, 8}) {
            notice(code);
            EXPECT_TRUE(box.ui().Timer1->isActive()) << code;
        }
        // The end stops the animation on the picture of the last tick (the
        // real timer may have ticked meanwhile).
        notice(1);
        EXPECT_FALSE(box.ui().Timer1->isActive());
        const int last = box.AnimFrame();
        // At least one tick has happened by now, so 122 is no longer possible and the frame lies
        // within the cycle.
        EXPECT_GE(last, 123);
        EXPECT_LE(last, 130);
        EXPECT_EQ(box.ui().Animation->pixmap().toImage(), shared::resourceBitmap(last).toImage());
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(box.AnimFrame(), last);
        box.ui().cmdOK->click();
    });
    // Counted after run has returned, when the box has gone: its one device was destroyed exactly
    // once.
    EXPECT_EQ(log.count(QStringLiteral("closed")), 1);

    // A second opening starts afresh.
    log.clear();
    run([&](AboutBox &box) {
        EXPECT_EQ(log, (QStringList{QStringLiteral("open /tmp/YRN_tune.mid"), QStringLiteral("play")}));
        EXPECT_EQ(box.AnimFrame(), 122);
        EXPECT_TRUE(box.ui().Timer1->isActive());
        // Driven by hand, so the step from the starting value 122 to the first picture 123 needs
        // no waiting.
        box.Timer1_Timer();
        EXPECT_EQ(box.AnimFrame(), 123);
        box.ui().cmdOK->click();
    });
}

// ---------------------------------------------------------------- ways out

struct WayOut {
    // Also becomes part of the test's name, so it must be unique among the cases and hold only
    // letters, digits and underscores.
    const char *name;
    std::function<void(AboutBox &)> act;
    // Whether the box is hidden as soon as act returns; clicks and urls are the totals expected
    // after run.
    bool closes;
    int clicks;
    int urls;
};
// Lets the test framework print a case by its name instead of by its raw bytes.
std::ostream &operator<<(std::ostream &os, const WayOut &w)
{
    return os << w.name;
}

// Press and release are separate so that they can differ in place. Both points are relative to the
// link, and both events go to the link even when the release point lies outside it.
void releaseOnLink(AboutBox &box, Qt::MouseButton button, QPoint pressAt, QPoint releaseAt)
{
    QWidget *link = box.ui().SiteWeb;
    QTest::mousePress(link, button, {}, pressAt);
    QTest::mouseRelease(link, button, {}, releaseAt);
}

class AboutBoxWayOutTest : public AboutBoxTest, public ::testing::WithParamInterface<WayOut> {};

TEST_P(AboutBoxWayOutTest, StopsTheTuneAndPutsThePointerBack)
{
    const WayOut &w = GetParam();
    bool closed = false;
    run([&](AboutBox &box) {
        // Hover over the link first: the hand is on show.
        moveOver(box.ui().SiteWeb);
        // Makes sure that the hand really is on show; otherwise the later check for the default
        // pointer could pass without anything having been put back.
        ASSERT_EQ(platform::pointerState(), platform::PointerState::Custom);
        w.act(box);
        // Read inside act, because after run the box has gone in every case and a way that leaves
        // it open could not be told apart.
        closed = !box.isVisible();
        EXPECT_EQ(log.count(QStringLiteral("closed")), closed ? 1 : 0);
        EXPECT_EQ(platform::pointerState(), closed ? platform::PointerState::Default : platform::PointerState::Custom);
    });
    EXPECT_EQ(closed, w.closes);
    EXPECT_EQ(clicks(), w.clicks);
    EXPECT_EQ(urls(), w.urls);
    if (w.urls == 1) {
        // The records hold addresses handed over for opening, so the link is checked by its target
        // without a browser.
        EXPECT_EQ(ModalScript::records(ModalRecord::Kind::Url).front().url,
                  QUrl(QString::fromUtf8(version::WebAddress)));
    }
    // However the box went, the tune was closed once and the pointer is the
    // default.
    EXPECT_EQ(log.count(QStringLiteral("closed")), 1);
    EXPECT_EQ(platform::pointerState(), platform::PointerState::Default);
}

const QPoint kInside(4, 4);

// OK, Enter and Escape each expect one click sound, while the close box and the link close the box
// silently. Only a left release inside the link opens the address; the last case releases 5 pixels
// to the left of the link and below its bottom edge, and must leave the box open.
INSTANTIATE_TEST_SUITE_P(
    Ways, AboutBoxWayOutTest,
    ::testing::Values(
        WayOut{"OkClick", [](AboutBox &b) { QTest::mouseClick(b.ui().cmdOK, Qt::LeftButton); }, true, 1, 0},
        WayOut{"Enter", [](AboutBox &b) { QTest::keyClick(&b, Qt::Key_Return); }, true, 1, 0},
        WayOut{"Escape", [](AboutBox &b) { QTest::keyClick(&b, Qt::Key_Escape); }, true, 1, 0},
        WayOut{"CloseBox", [](AboutBox &b) { b.close(); }, true, 0, 0},
        WayOut{"LinkLeftRelease", [](AboutBox &b) { releaseOnLink(b, Qt::LeftButton, kInside, kInside); }, true, 0, 1},
        WayOut{"LinkRightRelease", [](AboutBox &b) { releaseOnLink(b, Qt::RightButton, kInside, kInside); }, false, 0,
               0},
        WayOut{"LinkMiddleRelease", [](AboutBox &b) { releaseOnLink(b, Qt::MiddleButton, kInside, kInside); }, false, 0,
               0},
        WayOut{"LinkLeftReleaseOutside",
               [](AboutBox &b) { releaseOnLink(b, Qt::LeftButton, kInside, QPoint(-5, b.ui().SiteWeb->height() + 3)); },
               false, 0, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(AboutBoxTest, NoNoticeGetsThroughOnceTheBoxHasClosed)
{
    run([&](AboutBox &box) {
        // Created while the box is open and destroyed before act returns, so the control it
        // watches still exists even though the box has been closed.
        QSignalSpy notices(box.ui().MCI, &platform::MediaControl::done);
        // Called directly and not through notice(), which would process events and deliver the
        // notice before OK is pressed.
        fake.ended(1); // the end, on its way when OK is pressed
        box.ui().cmdOK->click();
        EXPECT_EQ(log.count(QStringLiteral("closed")), 1);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        // The pending notice had several chances to arrive, so a count of 0 shows that closing the
        // box discarded it.
        EXPECT_EQ(notices.count(), 0);
        EXPECT_TRUE(box.unloaded());
    });
}

TEST_F(AboutBoxTest, TheHandFollowsTheLinkAndTheBackgroundOnly)
{
    run([&](AboutBox &box) {
        const auto &ui = box.ui();
        EXPECT_FALSE(ui.SiteWeb->font().underline());
        moveOver(ui.SiteWeb);
        EXPECT_EQ(platform::pointerState(), platform::PointerState::Custom);
        EXPECT_TRUE(ui.SiteWeb->font().underline());
        moveOver(ui.SiteWeb, QPoint(6, 3)); // already the hand: stays so
        EXPECT_EQ(platform::pointerState(), platform::PointerState::Custom);

        // From the link onto another control: the hand stays.
        moveOver(ui.Comment);
        // The hand and the underline change together: moving over a label or the button leaves
        // both alone, and only the window's own background resets them.
        moveOver(ui.cmdOK);
        EXPECT_EQ(platform::pointerState(), platform::PointerState::Custom);
        EXPECT_TRUE(ui.SiteWeb->font().underline());

        // The window's background puts both back.
        moveOver(&box, QPoint(box.width() - 3, 3));
        EXPECT_EQ(platform::pointerState(), platform::PointerState::Default);
        EXPECT_FALSE(ui.SiteWeb->font().underline());

        // The busy pointer is the same one state: the hand replaces it.
        platform::setBusyPointer(true);
        moveOver(ui.SiteWeb);
        EXPECT_EQ(platform::pointerState(), platform::PointerState::Custom);
        EXPECT_FALSE(platform::busyPointer());
        ui.cmdOK->click();
    });
    // The box was closed with the hand on show, so closing must restore the default pointer
    // without a move over the background.
    EXPECT_EQ(platform::pointerState(), platform::PointerState::Default);
}

} // namespace
