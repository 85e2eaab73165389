// The file choosers of the modal layer: filters in Qt's form, scripted
// answers, and the real chooser under the offscreen platform.

#include "platform/Modal.h"

#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>

// Without this, googletest would print a QString as a list of its characters in a failure message.
// It has to be in the global namespace, where QString lives, because googletest finds PrintTo
// through the namespace of the argument.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']';
}

using namespace platform;

namespace {

// Names and patterns alternate between the bars, so this holds two filters. The names already
// carry a pattern in brackets, and the Qt form adds a second one.
const QString PlaylistFilter = QStringLiteral("Sonvarik Files (*.yrn)|*.yrn|All Files (*.*)|*.*");

// Each name|patterns pair becomes "name (patterns)", with the semicolons between patterns turned
// into spaces. An empty pattern and "*.*" both become "*", since in Qt "*.*" would miss files
// without a dot. A name with no bar after it has no patterns and is dropped: "A|*.a|B" leaves only
// the filter for A.
TEST(NameFilters, WindowsFormBecomesQtForm)
{
    struct Case {
        QString windows;
        QStringList qt;
    };
    const Case cases[] = {
        {PlaylistFilter, {QStringLiteral("Sonvarik Files (*.yrn) (*.yrn)"), QStringLiteral("All Files (*.*) (*)")}},
        {QStringLiteral("Waves|*.wav;*.WAV"), {QStringLiteral("Waves (*.wav *.WAV)")}},
        {QStringLiteral("Anything|"), {QStringLiteral("Anything (*)")}},
        {QStringLiteral("Lone name"), {}},
        {QStringLiteral("A|*.a|B"), {QStringLiteral("A (*.a)")}},
        {QString(), {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(qtNameFilters(c.windows), c.qt) << c.windows.toStdString();
}

TEST(ScriptedChoosers, AnswerAndRecordTheRequest)
{
    // From here the choosers take their results from the queued answers and open no window.
    // Answers are used in the order given, and an empty string stands for a cancelled chooser.
    ModalScript::begin();
    QWidget owner;
    ModalScript::answerFile(QStringLiteral("/p/list.yrn"));
    ModalScript::answerFile(QString());
    EXPECT_EQ(getSaveFileName(&owner, QStringLiteral("Save playlist as"), QStringLiteral("/p/"), PlaylistFilter,
                              QStringLiteral("*.yrn"), true),
              QStringLiteral("/p/list.yrn"));
    EXPECT_EQ(getOpenFileName(nullptr, QStringLiteral("Load playlist"), QStringLiteral("/p/"), PlaylistFilter,
                              QStringLiteral("list.yrn")),
              QString());

    const auto &r = ModalScript::records();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].kind, ModalRecord::Kind::SaveFile);
    EXPECT_EQ(r[0].title, QStringLiteral("Save playlist as"));
    EXPECT_EQ(r[0].owner, &owner);
    EXPECT_EQ(r[0].folder, QStringLiteral("/p/"));
    // The record holds the converted filter, with ";;" between entries as Qt expects, and not the
    // text the caller passed.
    EXPECT_EQ(r[0].filter, QStringLiteral("Sonvarik Files (*.yrn) (*.yrn);;All Files (*.*) (*)"));
    EXPECT_EQ(r[0].defaultName, QStringLiteral("*.yrn"));
    EXPECT_TRUE(r[0].confirmOverwrite);
    EXPECT_EQ(r[0].fileName, QStringLiteral("/p/list.yrn"));
    EXPECT_EQ(r[1].kind, ModalRecord::Kind::OpenFile);
    EXPECT_FALSE(r[1].confirmOverwrite);
    EXPECT_EQ(r[1].fileName, QString());
    // Zero means that both answers were used up; a chooser that failed to ask would leave one
    // here.
    EXPECT_EQ(ModalScript::pending(), 0);
}

TEST(ScriptedChoosers, FolderChooser)
{
    ModalScript::begin();
    QWidget owner;
    ModalScript::answerFolder(QStringLiteral("/music/live"));
    ModalScript::answerFile(QString()); // a file answer fits the folder chooser too
    EXPECT_EQ(getExistingFolder(&owner, QStringLiteral("Select search start folder"), QStringLiteral("/music")),
              QStringLiteral("/music/live"));
    EXPECT_EQ(getExistingFolder(&owner, QStringLiteral("Select destination folder")), QString());
    const auto &r = ModalScript::records();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].kind, ModalRecord::Kind::Folder);
    EXPECT_EQ(r[0].title, QStringLiteral("Select search start folder"));
    EXPECT_EQ(r[0].owner, &owner);
    EXPECT_EQ(r[0].folder, QStringLiteral("/music"));
    EXPECT_EQ(r[0].fileName, QStringLiteral("/music/live"));
    EXPECT_EQ(r[1].fileName, QString());

    // A folder answer is no answer for a file chooser: that one is reported
    // and cancelled, and the answer waits for its folder chooser.
    std::vector<ModalRecord> unanswered;
    // Replaces the handler that fails the test, so that the unanswered request can be counted. The
    // lambda holds a reference to the local vector and must not outlive this test.
    ModalScript::setUnansweredHandler([&](const ModalRecord &rec) { unanswered.push_back(rec); });
    ModalScript::answerFolder(QStringLiteral("/x"));
    EXPECT_EQ(
        getOpenFileName(nullptr, QStringLiteral("Load playlist"), QStringLiteral("/p/"), PlaylistFilter, QString()),
        QString());
    EXPECT_EQ(unanswered.size(), 1u);
    // The file chooser above passed over this answer without using it up, so it is still first in
    // the queue.
    EXPECT_EQ(getExistingFolder(nullptr, QStringLiteral("t")), QStringLiteral("/x"));
    // Puts a failing handler back in place of the one bound to the local vector. Leaving that one
    // installed would hide unanswered windows in later tests and write to a vector that no longer
    // exists.
    ModalScript::setUnansweredHandler([](const ModalRecord &rec) {
        ADD_FAILURE() << "A modal window was opened without a scripted answer: " << rec.prompt.toStdString();
    });
    EXPECT_EQ(ModalScript::pending(), 0);
}

// ---- the real chooser --------------------------------------------------------

class RealChooser : public testing::Test {
protected:
    void SetUp() override
    {
        // Leaves the scripted mode so that real windows open.
        ModalScript::end();
        ASSERT_TRUE(dir.isValid());
    }
    // Back to the scripted mode, whatever the test did. A later test that opens a window by
    // mistake then gets a reported failure instead of a window that waits for a person.
    void TearDown() override { ModalScript::begin(); }

    // Runs `open` while `drive` gets the chooser once it shows; a chooser
    // left open is closed so the test cannot block.
    QString run(const std::function<QString()> &open, const std::function<void(QFileDialog &)> &drive)
    {
        int tries = 0;
        QTimer poll;
        poll.setInterval(5);
        // `open` does not return until the chooser is closed, so the chooser has to be driven from
        // within its own event loop, which runs this timer. Capturing by reference is fine because
        // the timer ends with this function.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *chooser = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (chooser && chooser->isVisible()) {
                // Stopped before `drive`, which may run events itself; a further tick would drive
                // the same chooser twice.
                poll.stop();
                drive(*chooser);
                if (chooser->isVisible()) {
                    ADD_FAILURE() << "the chooser stayed open";
                    chooser->reject();
                }
            } else if (++tries > 2000) {
                poll.stop();
                ADD_FAILURE() << "the chooser never showed";
            }
        });
        // Has to start before `open`, which blocks.
        poll.start();
        return open();
    }

    QTemporaryDir dir;
};

TEST_F(RealChooser, SaveShowsTitleFolderFiltersAndReturnsTheName)
{
    const QString chosen = run(
        [&] {
            return getSaveFileName(nullptr, QStringLiteral("Save playlist as"), dir.path(), PlaylistFilter,
                                   QStringLiteral("*.yrn"), true);
        },
        [&](QFileDialog &chooser) {
            EXPECT_EQ(chooser.windowTitle(), QStringLiteral("Save playlist as"));
            EXPECT_EQ(chooser.acceptMode(), QFileDialog::AcceptSave);
            // Both sides are made canonical because the temporary folder may be reached through a
            // symbolic link, and the two spellings would then differ.
            EXPECT_EQ(QDir(chooser.directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
            EXPECT_EQ(
                chooser.nameFilters(),
                (QStringList{QStringLiteral("Sonvarik Files (*.yrn) (*.yrn)"), QStringLiteral("All Files (*.*) (*)")}));
            // Shown as the string table has it; the first filter is selected.
            EXPECT_EQ(chooser.selectedNameFilter(), QStringLiteral("Sonvarik Files (*.yrn)"));
            EXPECT_TRUE(chooser.testOption(QFileDialog::HideNameFilterDetails));
            // The option is a negative one: false means that the question before overwriting is
            // on, as the last argument of the call asked.
            EXPECT_FALSE(chooser.testOption(QFileDialog::DontConfirmOverwrite));
            // This is the object name of the edit field in Qt's own dialog. A native dialog has no
            // such child.
            auto *name = chooser.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            // A failed ASSERT leaves only this lambda. The chooser is then still open, and run()
            // reports that and closes it.
            ASSERT_NE(name, nullptr);
            name->setText(QStringLiteral("party.yrn"));
            // accept() is protected in QFileDialog but public in QDialog, hence the cast. The call
            // is virtual, so the file dialog's own handling still runs. The file does not exist
            // yet, so no overwrite question comes up.
            static_cast<QDialog &>(chooser).accept();
        });
    EXPECT_EQ(chosen, dir.filePath(QStringLiteral("party.yrn")));
}

TEST_F(RealChooser, OpenWantsAnExistingFileAndCancelGivesNothing)
{
    const QString chosen = run(
        [&] {
            return getOpenFileName(nullptr, QStringLiteral("Load playlist"), dir.path(), PlaylistFilter, QString());
        },
        [&](QFileDialog &chooser) {
            EXPECT_EQ(chooser.windowTitle(), QStringLiteral("Load playlist"));
            EXPECT_EQ(chooser.acceptMode(), QFileDialog::AcceptOpen);
            EXPECT_EQ(chooser.fileMode(), QFileDialog::ExistingFile);
            // Escape cancels, and a cancelled chooser gives an empty string, the same result a
            // scripted empty answer gives.
            QTest::keyClick(&chooser, Qt::Key_Escape);
        });
    EXPECT_EQ(chosen, QString());
}

TEST_F(RealChooser, FolderChooserOffersFoldersAndReturnsTheChosenOne)
{
    // The chooser has to have a real folder to pick, and it must differ from the start folder, or
    // returning the start folder unchanged would pass too.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("live")));
    const QString chosen =
        run([&] { return getExistingFolder(nullptr, QStringLiteral("Select search start folder"), dir.path()); },
            [&](QFileDialog &chooser) {
                EXPECT_EQ(chooser.windowTitle(), QStringLiteral("Select search start folder"));
                EXPECT_EQ(chooser.fileMode(), QFileDialog::Directory);
                EXPECT_TRUE(chooser.testOption(QFileDialog::ShowDirsOnly));
                EXPECT_EQ(QDir(chooser.directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
                chooser.selectFile(dir.filePath(QStringLiteral("live")));
                static_cast<QDialog &>(chooser).accept();
            });
    EXPECT_EQ(QDir(chosen).canonicalPath(), QDir(dir.filePath(QStringLiteral("live"))).canonicalPath());
    // Checked on the raw result, because canonicalPath() in the line above would already have
    // removed a trailing slash.
    EXPECT_FALSE(chosen.endsWith(QLatin1Char('/')));

    // The start folder is set but not chosen; cancelling must give an empty string and not that
    // folder.
    const QString cancelled = run([&] { return getExistingFolder(nullptr, QStringLiteral("t"), dir.path()); },
                                  [](QFileDialog &chooser) { QTest::keyClick(&chooser, Qt::Key_Escape); });
    EXPECT_EQ(cancelled, QString());
}

} // namespace
