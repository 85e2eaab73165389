// The document commands with scripted answers: the save question on New,
// Open and Quit, the Save and Save As commands, and the two choosers.

#include "DocumentKit.h"

#include <QFile>

using namespace documentkit;
using platform::answer::Cancel;
using platform::answer::No;
using platform::answer::Yes;

namespace {

// Runs New, Open and Quit against each of the five ways the save question can end, then tests
// Save, Save As, Exit and the choosers on their own. A table row gives the command and the reply,
// and its remaining columns say what the window must look like afterwards. Each test sets up the
// fake window's playlist and flags, queues the answers in ModalScript, and only then calls the
// handler, because the handler takes its answers while it runs. What happened is read back from
// the window, the modal records, the sound log and the files on disk.
const QString CrLf = QStringLiteral("\r\n");

// flowName uses the enumerator's number as an index into its own table of names, so both must keep
// the same order.
enum class Command { New, Open, Quit };
// One value covers the answer to the question and, where Yes leads to Save As, what that chooser
// returns. The order is tied to the second table in flowName.
enum class Reply { YesNamed, YesSaveAsNamed, YesSaveAsCancelled, No, Cancel };

// The first two fields are the input of a case, the others its expected result.
struct Flow {
    Command command;
    Reply reply;
    // Afterwards:
    const char *caption;
    bool hasName;
    // Stays true wherever the playlist is kept without being written. That includes Quit answered
    // with No, which unloads the window but does not clear the flag.
    bool changed;
    // True only for Quit, and there only when the reply lets the command go on: a save that
    // succeeded, or No.
    bool unloaded;
    bool saved;  // the playlist was written (old.yrn or new.yrn)
    bool opened; // other.yrn was loaded
};

// Builds names such as Open_YesSaveAsNamed. GoogleTest accepts only letters, digits and
// underscores in a parameter name and requires each to be unique, which holds while no command and
// reply pair occurs twice in the table.
std::string flowName(const Flow &f)
{
    static const char *commands[] = {"New", "Open", "Quit"};
    static const char *replies[] = {"YesNamed", "YesSaveAsNamed", "YesSaveAsCancelled", "No", "Cancel"};
    return std::string(commands[int(f.command)]) + "_" + replies[int(f.reply)];
}

// The playlist is changed; it has the name old.yrn for YesNamed and Cancel,
// none otherwise. Open chooses other.yrn, which lists D/b.wav.
const Flow Flows[] = {
    {Command::New, Reply::YesNamed, " Sonvarik - Untitled", false, false, false, true, false},
    {Command::New, Reply::YesSaveAsNamed, " Sonvarik - Untitled", false, false, false, true, false},
    {Command::New, Reply::YesSaveAsCancelled, " Sonvarik - Untitled (changed)", false, true, false, false, false},
    {Command::New, Reply::No, " Sonvarik - Untitled", false, false, false, false, false},
    {Command::New, Reply::Cancel, " Sonvarik - old.yrn (changed)", true, true, false, false, false},
    {Command::Open, Reply::YesNamed, " Sonvarik - other.yrn", true, false, false, true, true},
    {Command::Open, Reply::YesSaveAsNamed, " Sonvarik - other.yrn", true, false, false, true, true},
    {Command::Open, Reply::YesSaveAsCancelled, " Sonvarik - Untitled (changed)", false, true, false, false, false},
    {Command::Open, Reply::No, " Sonvarik - other.yrn", true, false, false, false, true},
    {Command::Open, Reply::Cancel, " Sonvarik - old.yrn (changed)", true, true, false, false, false},
    {Command::Quit, Reply::YesNamed, " Sonvarik - old.yrn", true, false, true, true, false},
    {Command::Quit, Reply::YesSaveAsNamed, " Sonvarik - new.yrn", true, false, true, true, false},
    {Command::Quit, Reply::YesSaveAsCancelled, " Sonvarik - Untitled (changed)", false, true, false, false, false},
    {Command::Quit, Reply::No, " Sonvarik - Untitled (changed)", false, true, true, false, false},
    {Command::Quit, Reply::Cancel, " Sonvarik - old.yrn (changed)", true, true, false, false, false},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Flow.
// Without it a failing case would be shown as raw bytes.
void PrintTo(const Flow &f, std::ostream *os)
{
    *os << flowName(f);
}

// The parameter interface is mixed in here, so that the same DocumentTest fixture also serves the
// plain TEST_F cases below.
class DocumentFlow : public DocumentTest, public ::testing::WithParamInterface<Flow> {};

TEST_P(DocumentFlow, QuestionAnswersAndState)
{
    const Flow &f = GetParam();
    const QString a = wave(QStringLiteral("a.wav"));
    const QString b = wave(QStringLiteral("b.wav"));
    const QString oldFile = P(QStringLiteral("old.yrn"));
    const QString newFile = P(QStringLiteral("new.yrn"));
    const QString otherFile = P(QStringLiteral("other.yrn"));
    // The old file starts as a bare header with no entries. A save adds the entry for a.wav, so
    // its content alone tells whether it was written.
    ASSERT_TRUE(testsupport::writeFile(oldFile, header()));
    ASSERT_TRUE(testsupport::writeFile(otherFile, header() + shifted(D(QStringLiteral("b"))) + '\0'));

    const bool named = f.reply == Reply::YesNamed || f.reply == Reply::Cancel;
    window.playlist = {a};
    window.setPlaylistChanged(true);
    window.setPlaylistHasName(named);
    window.setPlaylistPath(named ? oldFile : mainwindow::DocumentState::untitledPath());
    // Guards the starting point: a wrong caption here would make the later comparison meaningless.
    ASSERT_EQ(window.caption,
              named ? QStringLiteral(" Sonvarik - old.yrn (changed)")
                    : QStringLiteral(" Sonvarik - Untitled (changed)"));
    // Must be read before the command runs, since New, Open and Save As replace the path while the
    // box carries the one valid when it was asked.
    const QString titleAsked = window.document.path();

    // Answers are queued in the order the windows open. Open with YesSaveAsNamed, for example,
    // queues Yes, then new.yrn for Save As, then other.yrn for the Open chooser.
    switch (f.reply) {
    case Reply::YesNamed: ModalScript::answerMessage(Yes); break;
    case Reply::YesSaveAsNamed:
        ModalScript::answerMessage(Yes);
        ModalScript::answerFile(newFile);
        break;
    case Reply::YesSaveAsCancelled:
        ModalScript::answerMessage(Yes);
        // An empty name is how a cancelled chooser is scripted.
        ModalScript::answerFile(QString());
        break;
    case Reply::No: ModalScript::answerMessage(No); break;
    case Reply::Cancel: ModalScript::answerMessage(Cancel); break;
    }
    // Yes followed by a cancelled Save As holds the command back just as Cancel does.
    const bool goesOn = f.reply == Reply::YesNamed || f.reply == Reply::YesSaveAsNamed || f.reply == Reply::No;
    if (f.command == Command::Open && goesOn)
        ModalScript::answerFile(otherFile);

    switch (f.command) {
    case Command::New: doc.MenuNew_Click(); break;
    case Command::Open: doc.MenuOpen_Click(); break;
    case Command::Quit: doc.Quit_Click(); break;
    }

    // The question.
    const ModalRecord &q = ModalScript::records().front();
    EXPECT_EQ(q.kind, ModalRecord::Kind::Message);
    EXPECT_EQ(q.prompt,
              QStringLiteral("The playlist has been changed.") + CrLf + CrLf
                  + QStringLiteral("Would you like to save the changes ?"));
    EXPECT_EQ(q.style, 51);
    EXPECT_EQ(q.title, titleAsked);
    EXPECT_EQ(window.caption, QString::fromUtf8(f.caption));
    EXPECT_EQ(window.document.hasName(), f.hasName);
    EXPECT_EQ(window.document.changed(), f.changed);
    EXPECT_EQ(window.unloaded, f.unloaded);
    // Saving and emptying the list on the way must add no click to the one of the command itself.
    EXPECT_EQ(platform::SoundLog::files().size(), 1u) << "one click";

    const QString written = f.reply == Reply::YesNamed ? oldFile : newFile;
    // One entry is the path without its extension, shifted, and closed by a zero byte.
    const QByteArray expected = header() + shifted(D(QStringLiteral("a"))) + '\0';
    if (f.saved) {
        EXPECT_EQ(testsupport::readFile(written), expected);
        // The saved file comes first even when Open adds other.yrn after it, which is why the
        // opened file is looked up at the back. value(0) yields an empty string instead of failing
        // on an empty list.
        EXPECT_EQ(window.recent.value(0), written);
    } else {
        EXPECT_EQ(testsupport::readFile(oldFile), header());
        EXPECT_FALSE(QFile::exists(newFile));
    }
    if (f.opened) {
        EXPECT_EQ(window.playlist, QStringList{b});
        EXPECT_EQ(window.document.path(), otherFile);
        EXPECT_TRUE(window.emptyListWasSilent);
        EXPECT_EQ(window.recent.back(), otherFile);
    } else if (f.command != Command::New || !goesOn) {
        // Reached when New or Open was held back, and for each Quit, because quitting leaves the
        // list as it is.
        EXPECT_EQ(window.playlist, QStringList{a});
    }
}

// Yields fifteen tests, with names like Table/DocumentFlow.QuestionAnswersAndState/New_Cancel.
INSTANTIATE_TEST_SUITE_P(Table, DocumentFlow, ::testing::ValuesIn(Flows),
                         [](const auto &info) { return flowName(info.param); });

// The question needs both a changed flag and at least one entry. Each half is tried without the
// other, and no answer is queued because no window may open.
TEST_F(DocumentTest, NoQuestionForAnEmptyOrUnchangedPlaylist)
{
    window.setPlaylistChanged(true); // empty
    EXPECT_EQ(doc.AskSaveChanges(), mainwindow::SaveResult::Proceed);
    window.setPlaylistChanged(false);
    window.playlist = {wave(QStringLiteral("a.wav"))};
    EXPECT_EQ(doc.AskSaveChanges(), mainwindow::SaveResult::Proceed);
    EXPECT_TRUE(ModalScript::records().empty());
}

TEST_F(DocumentTest, ExitRunsQuitWithOneClick)
{
    doc.MenuExit_Click();
    EXPECT_TRUE(window.unloaded);
    // Exit passes through Quit, so a second click would show up here as a size of 2.
    EXPECT_EQ(platform::SoundLog::files().size(), 1u);

    // A handler the program runs itself plays no click.
    platform::SoundLog::clear();
    window.SilentCall = true;
    doc.Quit_Click();
    EXPECT_TRUE(platform::SoundLog::files().empty());
}

TEST_F(DocumentTest, ChoosersStartInTheProgramFolderAndShareTheLastName)
{
    const QString a = wave(QStringLiteral("a.wav"));
    const QString chosen = P(QStringLiteral("mine.yrn"));
    window.playlist = {a};
    window.setPlaylistChanged(true);
    ModalScript::answerFile(chosen);
    doc.MenuSaveAs_Click();
    ModalScript::answerFile(QString()); // Open, cancelled
    doc.MenuOpen_Click();

    const auto &r = ModalScript::records();
    ASSERT_EQ(r.size(), 2u);
    const QString filter = QStringLiteral("Sonvarik Files (*.yrn) (*.yrn);;All Files (*.*) (*)");
    EXPECT_EQ(r[0].kind, ModalRecord::Kind::SaveFile);
    EXPECT_EQ(r[0].title, QStringLiteral("Save playlist as"));
    EXPECT_EQ(r[0].folder, shared::declare().AppPath);
    EXPECT_EQ(r[0].filter, filter);
    EXPECT_EQ(r[0].defaultName, QStringLiteral("*.yrn"));
    EXPECT_TRUE(r[0].confirmOverwrite);
    EXPECT_EQ(r[0].owner, &window.widget);
    EXPECT_EQ(r[1].kind, ModalRecord::Kind::OpenFile);
    EXPECT_EQ(r[1].title, QStringLiteral("Load playlist"));
    EXPECT_EQ(r[1].folder, shared::declare().AppPath);
    EXPECT_EQ(r[1].filter, filter);
    // The name picked in Save As is offered again by Open, although the folder is still the
    // program's and not taken from the last choice.
    EXPECT_EQ(r[1].defaultName, QStringLiteral("mine.yrn"));

    // The cancelled Open changed nothing.
    EXPECT_EQ(window.playlist, QStringList{a});
    EXPECT_EQ(window.document.path(), chosen);
    EXPECT_EQ(window.caption, QStringLiteral(" Sonvarik - mine.yrn"));
    EXPECT_TRUE(window.document.hasName());
    EXPECT_FALSE(window.document.changed());
    EXPECT_FALSE(window.called("EmptyList_Click"));
}

TEST_F(DocumentTest, SaveCommands)
{
    const QString a = wave(QStringLiteral("a.wav"));
    window.playlist = {a};
    window.setPlaylistChanged(true);
    ASSERT_EQ(window.caption, QStringLiteral(" Sonvarik - Untitled (changed)"));

    // Save without a name asks for one; cancelled, nothing changes.
    ModalScript::answerFile(QString());
    doc.MenuSave_Click();
    EXPECT_FALSE(window.document.hasName());
    EXPECT_TRUE(window.document.changed());
    EXPECT_EQ(window.caption, QStringLiteral(" Sonvarik - Untitled (changed)"));

    // Given a name, it writes, names the playlist and marks it clean.
    const QString file = P(QStringLiteral("s.yrn"));
    ModalScript::answerFile(file);
    doc.MenuSave_Click();
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_TRUE(window.document.hasName());
    EXPECT_FALSE(window.document.changed());
    EXPECT_EQ(window.document.path(), file);
    EXPECT_EQ(window.caption, QStringLiteral(" Sonvarik - s.yrn"));
    EXPECT_FALSE(window.menuSave);

    // Named: Save writes to the known file without a chooser.
    window.playlist.append(a);
    window.setPlaylistChanged(true);
    ASSERT_EQ(window.caption, QStringLiteral(" Sonvarik - s.yrn (changed)"));
    window.menuSave = true;
    // Each window that opens adds a record, so an unchanged count proves that no chooser appeared.
    const auto chooserCount = ModalScript::records().size();
    doc.MenuSave_Click();
    EXPECT_EQ(ModalScript::records().size(), chooserCount);
    // Each entry ends in one zero byte, and a.wav is now listed twice: duplicates are written as
    // they stand.
    EXPECT_EQ(testsupport::readFile(file).count('\0'), 2);
    EXPECT_FALSE(window.document.changed());
    EXPECT_EQ(window.caption, QStringLiteral(" Sonvarik - s.yrn"));
    // Each successful save reports its file, so the same name appears twice; the cancelled one
    // reported nothing.
    EXPECT_EQ(window.recent, (QStringList{file, file}));
}

} // namespace
