// The two header boxes and the fallback font.

#include "ClickByName.h"
#include "PaintCounter.h"
#include "WaveKit.h"

#include "controls/Label3D.h"
#include "controls/ProgressBar.h"
#include "shared/FallbackFont.h"
#include "shared/HeaderBoxes.h"
#include "shared/HeaderCheck.h"
#include "shared/WindowRegistry.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>
#include <QVBoxLayout>

using namespace wavekit;

namespace {

// Scripts each modal box before it opens, lets the reporter run it, and then reads the outcome
// from shared state: the answer and flags in shared::declare(), the sound log, the busy pointer
// and the recorded dialogs. The order matters, because a reporter returns only once its box has
// closed, so a handler has to be waiting and has to do its checks while the box is up. The later
// tests need no box: they build a window of mixed controls, run ApplyFallbackFont over it and
// compare fonts before and after.
const QString Caption = QStringLiteral(" This file is not karaoke compatible");

class Boxes : public WaveTest {
protected:
    // Shows the NotCompatible box for `message` through its reporter; `act`
    // runs while it is open.
    void showNotCompatible(const std::function<void(QDialog &)> &act)
    {
        // The handler is registered before the reporter is called, since the reporter holds
        // control until the box closes and nothing after it could answer.
        ModalScript::answerDialog(act);
        shared::ReportNotCompatible(message, false);
    }
    void showWrongHeader(const std::function<void(QDialog &)> &act)
    {
        // Same order as for the other box: script first, then report. The false argument lets the
        // box appear; the checks in the handlers depend on that.
        ModalScript::answerDialog(act);
        shared::ReportWrongHeader(message, false);
    }

    // The raw text separates message and path with CR LF pairs. Stored texts are compared with it
    // as it stands, label texts with shown(message).
    const QString message = QStringLiteral("File format not supported : stereo input file required.\r\n\r\n/m/a.wav");
};

// The widgets named `names`, left to right.
bool inOneRowInOrder(QDialog &box, const QStringList &names)
{
    // -1 stands for "no widget seen yet": a first widget at x = 0 still counts as further right,
    // and its y is accepted whatever the row.
    int lastX = -1;
    int y = -1;
    for (const QString &n : names) {
        auto *w = box.findChild<QWidget *>(n);
        if (!w)
            return false;
        // Positions are mapped into the box's coordinates, so widgets that sit in different
        // containers can still be compared.
        const QPoint p = w->mapTo(&box, QPoint(0, 0));
        // The tops must be equal and x must strictly grow. With corners (10,50), (90,50), (90,50)
        // the third fails, because 90 is not beyond 90.
        if ((y >= 0 && p.y() != y) || p.x() <= lastX)
            return false;
        y = p.y();
        lastX = p.x();
    }
    return true;
}

} // namespace

TEST_F(Boxes, NotCompatibleLooksAsDesigned)
{
    // The pointer starts busy so that both later checks mean something: the box has to switch it
    // off while it asks and bring it back afterwards.
    platform::setBusyPointer(true);
    showNotCompatible([&](QDialog &box) {
        EXPECT_EQ(box.windowTitle(), Caption);
        // The names are joined into one string so that a failure prints which controls lack a
        // name; an empty list gives "".
        EXPECT_EQ(testsupport::unnamedControls(&box).join(QStringLiteral(", ")).toStdString(), "");
        EXPECT_EQ(child<QLabel>(box, "Message")->text(), shown(message));
        EXPECT_EQ(child<QLabel>(box, "Message")->textFormat(), Qt::PlainText);
        EXPECT_EQ(child<QLabel>(box, "Question")->text(),
                  QStringLiteral("Would you like to display this file anyway, to enable playback ?"));
        EXPECT_NE(child<QLabel>(box, "Image1")->pixmap().isNull(), true);
        const char *names[] = {"Yes", "YesToAll", "No", "NoToAll"};
        const char *texts[] = {"Yes", "Yes to All", "No", "No to All"};
        // The two arrays are paired by index, so the bound of 4 must follow the length of both.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(child<QPushButton>(box, names[i])->text(), QLatin1String(texts[i]));
        EXPECT_TRUE(inOneRowInOrder(box, {"Yes", "YesToAll", "No", "NoToAll"}));
        EXPECT_TRUE(child<QPushButton>(box, "Yes")->isDefault());
        for (const char *n : {"YesToAll", "No", "NoToAll"})
            EXPECT_FALSE(child<QPushButton>(box, n)->isDefault()) << n;
        EXPECT_FALSE(platform::busyPointer()) << "the arrow while the box asks";
        // Checked here and again after the box: one entry now shows that the sound came before the
        // answer, the same single entry later that clicking No added none.
        EXPECT_EQ(platform::SoundLog::systemSounds(), std::vector<int32_t>{2});
        child<QPushButton>(box, "No")->click();
    });
    EXPECT_EQ(platform::SoundLog::systemSounds(), std::vector<int32_t>{2});
    EXPECT_TRUE(platform::SoundLog::files().isEmpty()) << "no click sound";
    EXPECT_TRUE(platform::busyPointer()) << "busy again after the box";
    EXPECT_EQ(shared::declare().NotCompatibleAnswer, shared::QuestionAnswer::No);
}

TEST_F(Boxes, EachButtonGivesItsAnswer)
{
    for (const char *name : {"Yes", "YesToAll", "No", "NoToAll"}) {
        // Wiped in each round, so a button that stored nothing could not pass on the answer left
        // by the one before it.
        shared::declare().NotCompatibleAnswer = shared::QuestionAnswer::None;
        bool closed = false;
        showNotCompatible([&](QDialog &box) {
            child<QPushButton>(box, name)->click();
            // Visibility is noted inside the handler, right after the click, because the box
            // reference is only good while the handler runs.
            closed = !box.isVisible();
        });
        EXPECT_TRUE(closed) << name;
        EXPECT_EQ(shared::declare().NotCompatibleAnswer, answerNamed(name)) << name;
    }
}

TEST_F(Boxes, EnterPressesYesEscapePressesNo)
{
    // The key goes to the dialog, not to a button, so it is the dialog's own key handling that has
    // to find the default button Yes.
    showNotCompatible([](QDialog &box) { QTest::keyClick(&box, Qt::Key_Return); });
    EXPECT_EQ(shared::declare().NotCompatibleAnswer, shared::QuestionAnswer::Yes);
    // The answer is still Yes from the call above, so No can only come from this second box.
    showNotCompatible([](QDialog &box) { QTest::keyClick(&box, Qt::Key_Escape); });
    EXPECT_EQ(shared::declare().NotCompatibleAnswer, shared::QuestionAnswer::No);
}

TEST_F(Boxes, ClosedByTheTitleBarAnswersNothing)
{
    shared::declare().NotCompatibleAnswer = shared::QuestionAnswer::Yes; // the previous file's
    // The handler presses nothing, so the box goes away without any button having given an answer.
    showNotCompatible([](QDialog &) {});
    // The stale Yes has to be replaced by None; otherwise the previous file's answer would count
    // for this one. The finding itself, NotCompatibleFound, stays set.
    EXPECT_EQ(shared::declare().NotCompatibleAnswer, shared::QuestionAnswer::None);
    EXPECT_TRUE(shared::declare().NotCompatibleFound);
}

TEST_F(Boxes, WrongHeaderLooksAsDesigned)
{
    platform::setBusyPointer(true);
    showWrongHeader([&](QDialog &box) {
        EXPECT_EQ(box.windowTitle(), Caption);
        EXPECT_EQ(testsupport::unnamedControls(&box).join(QStringLiteral(", ")).toStdString(), "");
        EXPECT_EQ(child<QLabel>(box, "Message")->text(), shown(message));
        auto *check = child<QCheckBox>(box, "Check1");
        EXPECT_FALSE(check->isChecked());
        EXPECT_EQ(check->text(), QStringLiteral("Don't show this warning anymore"));
        EXPECT_EQ(check->toolTip(), QStringLiteral("Warning is re-actived on each program load"));
        auto *ok = box.findChild<controls::GraphicButton *>(QStringLiteral("Ok"));
        // ASSERT_NE returns from the lambda only, not from the test: with no button found, the
        // rest of the handler is skipped and the checks after the reporter still run.
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->Caption(), QStringLiteral("Ok"));
        EXPECT_EQ(ok->ImageLeft(), 150);
        EXPECT_TRUE(ok->ToolTip().isEmpty());
        EXPECT_FALSE(ok->PictureUp().isNull());
        EXPECT_NE(child<QLabel>(box, "Image1")->pixmap().isNull(), true);
        EXPECT_FALSE(platform::busyPointer());
        EXPECT_EQ(platform::SoundLog::systemSounds(), std::vector<int32_t>{2});
        // The box has no cancel button: Escape leaves it open.
        QTest::keyClick(&box, Qt::Key_Escape);
        EXPECT_TRUE(box.isVisible());
        // Pressing Ok after the ignored Escape shows that the box still responds and that this is
        // what closes it.
        pressOk(box);
        EXPECT_FALSE(box.isVisible());
    });
    EXPECT_EQ(platform::SoundLog::systemSounds(), std::vector<int32_t>{2});
    EXPECT_TRUE(platform::SoundLog::files().isEmpty()) << "no click sound";
    EXPECT_TRUE(platform::busyPointer());
    // Check1 was left clear, so Ok keeps the warning switched on for later files.
    EXPECT_TRUE(shared::declare().ShowHeaderWarning);
    EXPECT_TRUE(shared::declare().HeaderError);
    EXPECT_EQ(shared::declare().WrongHeaderText, message);
}

TEST_F(Boxes, WrongHeaderClosedByTheTitleBarKeepsTheWarning)
{
    // The tick is set but Ok is never pressed. The choice must not be taken over from a box that
    // was merely closed.
    showWrongHeader([](QDialog &box) { child<QCheckBox>(box, "Check1")->setChecked(true); });
    EXPECT_TRUE(shared::declare().ShowHeaderWarning);
}

TEST_F(Boxes, OwnedByTheMainWindowWhichRepaintsAfterTheWarning)
{
    QWidget main;
    main.resize(200, 100);
    main.show();
    // A window that is not yet exposed gets no paint events, so counting repaints before this
    // point would prove nothing.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    // The registered main window is what both boxes are expected to take as their parent.
    shared::windows().MainWindow = &main;

    testsupport::PaintCounter counter;
    main.installEventFilter(&counter);

    showWrongHeader([&](QDialog &box) {
        EXPECT_EQ(box.parentWidget(), &main);
        child<QCheckBox>(box, "Check1");
        // Reset just before Ok, so paints caused by showing the window or opening the box are not
        // counted.
        counter.paints = 0;
        pressOk(box);
    });
    // No events are processed between the reporter's return and this line, so the paint must have
    // happened inside the reporter. At least one is asked for, as the exact number depends on how
    // Qt merges updates.
    EXPECT_GE(counter.paints, 1) << "repainted before the reporter returned";
    showNotCompatible([&](QDialog &box) {
        EXPECT_EQ(box.parentWidget(), &main);
        child<QPushButton>(box, "No")->click();
    });
    // Stops the test here if a record is missing, since the next lines index entries 0 and 1.
    ASSERT_EQ(dialogs().size(), 2u);
    EXPECT_EQ(dialogs()[0].owner, &main);
    EXPECT_EQ(dialogs()[1].owner, &main);
    // main is a local widget, so its address must not stay registered after the test ends.
    shared::windows().MainWindow = nullptr;
}

TEST_F(Boxes, WithoutTahomaBothBoxesUseTheFallbackFamily)
{
    // Set before either box is opened, so that the boxes are built and shown with the flag already
    // false.
    shared::declare().TahomaInstalled = false;
    auto check = [](QDialog &box) {
        for (QWidget *w : box.findChildren<QWidget *>()) {
            // The picture button is one control: its Font is what it shows.
            if (w->isWindow() || qobject_cast<controls::GraphicButton *>(w->parentWidget()))
                continue;
            // A GraphicButton reports its font through its own Font(), so the plain QWidget font
            // is read only for the other controls.
            const QFont f = qobject_cast<controls::GraphicButton *>(w)
                ? qobject_cast<controls::GraphicButton *>(w)->Font()
                : w->font();
            EXPECT_EQ(f.family(), QStringLiteral("MS Sans Serif")) << w->objectName().toStdString();
        }
    };
    showNotCompatible([&](QDialog &box) {
        check(box);
        child<QPushButton>(box, "Yes")->click();
    });
    showWrongHeader([&](QDialog &box) {
        check(box);
        pressOk(box);
    });
}

// ---- fallback font ---------------------------------------------------------

namespace {

// One control of each kind that the font replacement has to treat in its own way. The sizes 9, 14,
// 7 and 11 and the bold and italic styles differ on purpose of comparison: a replaced family can
// be told from a replaced font. The pointers are not owned here; the widgets belong to the Qt
// parent tree under window and go with it.
struct SmallWindow {
    QMainWindow window;
    QLabel *label = nullptr;
    QPushButton *button = nullptr;
    QGroupBox *group = nullptr;
    QLineEdit *edit = nullptr;
    QComboBox *combo = nullptr;
    QMenu *menu = nullptr;
    controls::GraphicButton *picture = nullptr;
    controls::ProgressBar *bar = nullptr;
    controls::Label3D *relief = nullptr;

    SmallWindow()
    {
        // Controls that set no font of their own inherit this one; the button's expected 9 points
        // come from here.
        window.setFont(QFont(QStringLiteral("Tahoma"), 9));
        auto *central = new QWidget(&window);
        auto *layout = new QVBoxLayout(central);
        label = new QLabel(QStringLiteral("Label"), central);
        QFont big(QStringLiteral("Tahoma"), 14);
        big.setBold(true);
        label->setFont(big);
        button = new QPushButton(QStringLiteral("Button"), central);
        group = new QGroupBox(QStringLiteral("Group"), central);
        auto *inner = new QVBoxLayout(group);
        edit = new QLineEdit(group);
        QFont italic(QStringLiteral("Tahoma"), 7);
        italic.setItalic(true);
        // The edit has its own font inside a group that only inherits, so a change to the group
        // must not wipe out its 7 points or its italics.
        edit->setFont(italic);
        inner->addWidget(edit);
        // A relief label inside a container whose font changes.
        relief = new controls::Label3D(group);
        relief->Caption(QStringLiteral("00:00"));
        inner->addWidget(relief);
        picture = new controls::GraphicButton(central);
        QFont pictureFont(QStringLiteral("Tahoma"), 11);
        pictureFont.setBold(true);
        // Set through the control's own Font setter, the counterpart of the getter that the tests
        // read.
        picture->Font(pictureFont);
        bar = new controls::ProgressBar(central);
        combo = new QComboBox(central);
        combo->addItem(QStringLiteral("one"));
        layout->addWidget(label);
        layout->addWidget(button);
        layout->addWidget(group);
        layout->addWidget(combo);
        layout->addWidget(picture);
        layout->addWidget(bar);
        window.setCentralWidget(central);
        menu = window.menuBar()->addMenu(QStringLiteral("File"));
        menu->addAction(QStringLiteral("Open"));
    }
};

} // namespace

TEST_F(WaveTest, FallbackFontChangesOnlyTheFamily)
{
    shared::declare().TahomaInstalled = false;
    SmallWindow w;
    // Fonts of the relief label and its inner widgets are saved before the call. The label sits in
    // the group, whose font does change, so plain Qt inheritance would alter it unless it is kept
    // apart.
    std::vector<std::pair<QWidget *, QFont>> reliefFonts{{w.relief, w.relief->font()}};
    for (QWidget *inner : w.relief->findChildren<QWidget *>())
        reliefFonts.emplace_back(inner, inner->font());
    const QFont menuFont = w.menu->font();
    const QFont menuBarFont = w.window.menuBar()->font();
    shared::ApplyFallbackFont(&w.window);

    const QString family = QStringLiteral("MS Sans Serif");
    EXPECT_EQ(w.label->font().family(), family);
    EXPECT_EQ(w.label->font().pointSize(), 14);
    EXPECT_TRUE(w.label->font().bold());
    EXPECT_EQ(w.button->font().family(), family);
    EXPECT_EQ(w.button->font().pointSize(), 9);
    EXPECT_EQ(w.group->font().family(), family);
    EXPECT_EQ(w.edit->font().family(), family);
    EXPECT_EQ(w.edit->font().pointSize(), 7);
    EXPECT_TRUE(w.edit->font().italic());
    EXPECT_EQ(w.combo->font().family(), family);
    EXPECT_EQ(w.picture->Font().family(), family);
    EXPECT_EQ(w.picture->Font().pointSize(), 11);
    EXPECT_TRUE(w.picture->Font().bold());
    // The new font must also reach the inner widget of the picture button, not just the value that
    // Font() reports.
    EXPECT_EQ(w.picture->findChild<QWidget *>(QStringLiteral("Bouton"))->font().family(), family);
    EXPECT_EQ(w.bar->Font().family(), family);
    for (const auto &[widget, font] : reliefFonts)
        EXPECT_EQ(widget->font(), font) << "Label3D keeps its own font: " << widget->objectName().toStdString();
    EXPECT_EQ(w.menu->font(), menuFont) << "menus are skipped";
    EXPECT_EQ(w.window.menuBar()->font(), menuBarFont);
    EXPECT_EQ(w.window.font().family(), QStringLiteral("Tahoma")) << "the window itself is no control";
}

TEST_F(WaveTest, FallbackFontDoesNothingWithTahoma)
{
    shared::declare().TahomaInstalled = true;
    SmallWindow w;
    shared::ApplyFallbackFont(&w.window);
    EXPECT_EQ(w.label->font().family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(w.button->font().family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(w.edit->font().family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(w.picture->Font().family(), QStringLiteral("Tahoma"));
    // A null window must be accepted; here that is tried with the flag true, when there is nothing
    // to replace.
    shared::ApplyFallbackFont(nullptr);
}
