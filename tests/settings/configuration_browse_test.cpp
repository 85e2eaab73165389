// The work folder of the configuration dialog: the write probe and the
// folder chooser with its refusals and errors.

#include "ConfigKit.h"

#include <QDir>
#include <QFile>

#include <ostream>

#include <unistd.h>

namespace configtest {
namespace {

using shared::declare;

// Lists what a write probe would leave behind: plain and hidden files whose names begin with YRN_.
// QDir gives an empty list for a folder that does not exist too, so an empty result says nothing
// about the folder itself.
QStringList probeFiles(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("YRN_*")}, QDir::Files | QDir::Hidden);
}

// A folder nothing can be created in: /proc/ for root (whom modes do not
// stop), else a folder of mode 0555.
struct ReadOnlyFolder {
    ReadOnlyFolder()
    {
        if (geteuid() == 0) {
            path = QStringLiteral("/proc/");
            return;
        }
        // Reading and entering stay allowed in this folder, so a listing works and just the
        // creation of files fails.
        path = dir.path() + QStringLiteral("/ro/");
        QDir().mkpath(path);
        QFile::setPermissions(path,
                              QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                  | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
    }
    ~ReadOnlyFolder()
    {
        // Must make the same choice as the constructor, or root would change the mode of /proc/.
        // The body runs before dir is destroyed, so the subfolder is writable again when the
        // temporary tree is removed.
        if (geteuid() != 0)
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QTemporaryDir dir;
    // Ends in a slash in both branches, like the other folder names given to IsFolderWritable
    // here.
    QString path;
};

// Three folders in turn: a writable one, which must hold no probe afterwards, a read-only one and
// a missing one.
TEST(IsFolderWritable, CreatesWritesAndDeletesItsProbe)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    EXPECT_TRUE(settings::IsFolderWritable(folder));
    EXPECT_TRUE(probeFiles(folder).isEmpty());

    ReadOnlyFolder readOnly;
    EXPECT_FALSE(settings::IsFolderWritable(readOnly.path));
    EXPECT_TRUE(probeFiles(readOnly.path).isEmpty());

    // The probe must not create the folder in order to write to it, so the test also looks for the
    // folder afterwards.
    EXPECT_FALSE(settings::IsFolderWritable(folder + QStringLiteral("missing/")));
    EXPECT_FALSE(QDir(folder + QStringLiteral("missing")).exists());
}

// Picks the folder choosers out of the recorded modal windows; the message boxes are read
// separately through messages().
std::vector<ModalRecord> choosers()
{
    return platform::ModalScript::records(ModalRecord::Kind::Folder);
}

TEST_F(ConfigTest, BrowseShowsAWritableFolderUntilItIsApplied)
{
    QTemporaryDir w;
    const QString W = w.path();
    // The answer has to be queued before the dialog runs, because the chooser opens inside the
    // press of Browse. W has no slash at its end; the dialog adds it.
    answerChooser(W);
    // Kept for comparing addresses with the chooser's owner after the run; it is not dereferenced
    // there.
    const QWidget *dialog = nullptr;
    run([&](Configuration &c) {
        dialog = &c;
        testsupport::press(&c, "Browse");
        EXPECT_EQ(c.ui().OutFolderName->text(), W + QLatin1Char('/'));
        EXPECT_EQ(c.ui().OutFolderName->toolTip(), W + QLatin1Char('/'));
        EXPECT_EQ(declare().WorkFolder, P()) << "the running folder changes only when applied";
        testsupport::press(&c, "CloseConfig");
    });
    EXPECT_EQ(declare().WorkFolder, W + QLatin1Char('/'));
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(probeFiles(W).isEmpty());
    const auto asked = choosers();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, QStringLiteral("Select destination folder"));
    EXPECT_EQ(asked[0].owner, dialog);
    // Browse and CloseConfig; choosing the folder adds no click of its own.
    EXPECT_EQ(clicks(), 2);
    // CloseConfig applies the folder to the session and leaves the settings file alone.
    EXPECT_EQ(iniBytes(), defaultFile);
}

// A folder whose name holds a line break cannot be a line of the settings
// file: Save says so, naming it, and writes nothing; the folder still serves
// this session once the dialog is closed.
TEST_F(ConfigTest, AFolderWithALineBreakIsRefusedAsTheDefaultButServesTheSession)
{
    QTemporaryDir w;
    const QString W = w.path() + QStringLiteral("/two\nlines");
    ASSERT_TRUE(QDir().mkdir(W));
    answerChooser(W);
    answerBox(platform::answer::Ok);
    bool open = false;
    run([&](Configuration &c) {
        testsupport::press(&c, "Browse");
        testsupport::press(&c, "SaveSettings");
        // Read between Save and CloseConfig: a refused save has to leave the dialog open for the
        // folder to be applied.
        open = c.isVisible();
        testsupport::press(&c, "CloseConfig");
    });
    EXPECT_TRUE(open);
    const auto shown = messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].prompt, shared::GetLocalString(372) + QStringLiteral("\r\n\r\n") + W + QLatin1Char('/'));
    // Tells this refusal from a write that failed, whose box carries an error code.
    EXPECT_FALSE(shown[0].prompt.contains(QStringLiteral("Error code")));
    EXPECT_EQ(shown[0].title, QStringLiteral("Warning"));
    EXPECT_EQ(shown[0].style, 48);
    EXPECT_EQ(iniBytes(), defaultFile);
    EXPECT_EQ(declare().WorkFolder, W + QLatin1Char('/'));
}

// Elsewhere a chosen "/x" is shown as "/x/". The root already ends in its slash and must not turn
// into "//".
TEST_F(ConfigTest, BrowseKeepsTheRootAsItIs)
{
    // For an ordinary user the root would be refused with a box, and no answer is queued for one
    // here.
    if (!settings::IsFolderWritable(QStringLiteral("/")))
        GTEST_SKIP() << "the root folder is not writable for this user";
    answerChooser(QStringLiteral("/"));
    run([&](Configuration &c) {
        testsupport::press(&c, "Browse");
        EXPECT_EQ(c.ui().OutFolderName->text(), QStringLiteral("/"));
        testsupport::press(&c, "Cancel");
    });
    EXPECT_TRUE(messages().empty());
}

TEST_F(ConfigTest, BrowseRefusesAFolderItCannotWriteTo)
{
    QTemporaryDir w;
    const QString W = w.path() + QLatin1Char('/');
    ReadOnlyFolder readOnly;
    // Answers are taken in the order they were queued: the writable folder, the read-only one with
    // its box, then the cancelled chooser, one chooser for each of the three presses of Browse.
    answerChooser(w.path());
    answerChooser(readOnly.path);
    answerBox(platform::answer::Ok);
    answerChooser(QString()); // cancelled
    run([&](Configuration &c) {
        testsupport::press(&c, "Browse");
        ASSERT_EQ(c.ui().OutFolderName->text(), W);
        testsupport::press(&c, "Browse");
        // The running folder, not the one browsed before.
        EXPECT_EQ(c.ui().OutFolderName->text(), P());
        EXPECT_EQ(c.ui().OutFolderName->toolTip(), P());
        testsupport::press(&c, "Browse");
        EXPECT_EQ(c.ui().OutFolderName->text(), P()) << "a cancelled chooser changes nothing";
        testsupport::press(&c, "Cancel");
    });
    const auto shown = messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].prompt, QStringLiteral("Selection denied : destination folder is read only !"));
    EXPECT_EQ(shown[0].style, 48);
    EXPECT_EQ(shown[0].title, QStringLiteral("Warning"));
    EXPECT_TRUE(probeFiles(readOnly.path).isEmpty());
    EXPECT_EQ(declare().WorkFolder, P());
}

// One folder that fails to answer and the box expected for it. A style of 49 also tells the test
// to expect the box twice.
struct ProbeCase {
    const char *name;
    const char *below; // the chosen folder, below the program folder
    int injected;      // a listing failure injected through the fault seam, or 0
    const char *text;  // the box's text
    int style;
};
// Used by the test framework when it prints a parameter; the suite has no name generator, so this
// is where a case's name shows.
std::ostream &operator<<(std::ostream &os, const ProbeCase &c)
{
    return os << c.name;
}

class BrowseProbe : public ConfigTest, public ::testing::WithParamInterface<ProbeCase> {};

// A folder that does not answer: its box (for 212 OK lists again, then
// Cancel), then the chooser again over the running folder.
TEST_P(BrowseProbe, SendsTheUserBackToTheChooser)
{
    const ProbeCase &p = GetParam();
    const QString chosen = P() + QString::fromLatin1(p.below);
    // The two cases without a fault fail because their folder is not there. The others get a real
    // folder, so that nothing but its listing fails.
    if (p.injected) {
        QDir().mkpath(chosen);
        platform::FileFault fault;
        fault.path = chosen;
        fault.operation = platform::FileOperation::List;
        fault.error = p.injected;
        // The fault must outlast the first listing: after OK the folder is listed again, and a
        // fault used up by then would let it through.
        fault.times = platform::FileFaults::Always;
        platform::FileFaults::add(fault);
    }
    const bool retries = p.style == 49;
    // For "NoDisk" the queue is chooser, OK, Cancel, cancelled chooser: two boxes and two
    // choosers. For "Network" the second box drops out and one box is left.
    answerChooser(chosen);
    answerBox(platform::answer::Ok);
    if (retries)
        answerBox(platform::answer::Cancel);
    answerChooser(QString());
    run([&](Configuration &c) {
        testsupport::press(&c, "Browse");
        EXPECT_EQ(c.ui().OutFolderName->text(), P());
        EXPECT_EQ(c.ui().OutFolderName->toolTip(), P());
        testsupport::press(&c, "Cancel");
    });
    // Faults are kept outside the test object, so they are removed before an assertion can end the
    // test early.
    platform::FileFaults::clear();
    const auto shown = messages();
    ASSERT_EQ(shown.size(), retries ? 2u : 1u);
    for (const ModalRecord &box : shown) {
        EXPECT_EQ(box.prompt, QString::fromLatin1(p.text));
        EXPECT_EQ(box.style, p.style);
        EXPECT_EQ(box.title, QStringLiteral("Access failure"));
    }
    EXPECT_EQ(choosers().size(), 2u);
    // The test presses Browse once. The second click comes from the return to the chooser, which
    // counts as another Browse.
    EXPECT_EQ(clicks(), 3) << "Browse, Browse again, Cancel";
    EXPECT_EQ(declare().WorkFolder, P());
}

// The first two cases differ in the parent alone: "missing" does not exist, which gives the box
// that can retry, while "gone" lies directly in the existing program folder and gives the final
// one.
INSTANTIATE_TEST_SUITE_P(
    Table, BrowseProbe,
    ::testing::Values(ProbeCase{"GoneWithItsParent", "missing/gone", 0,
                                "Insert a disk in the drive and close the door.", 49},
                      ProbeCase{"GoneFromItsParent", "gone", 0, "Drive not available.", 16},
                      ProbeCase{"NoDisk", "disk", 71, "Insert a disk in the drive and close the door.", 49},
                      ProbeCase{"Network", "share", 68, "Device not available or network disconnected.", 48},
                      ProbeCase{"DeviceError", "broken", 57, "Drive not available.", 16}));

} // namespace
} // namespace configtest
