// A playlist named on the command line.

#include "MainTestSupport.h"

#include "mainwindow/core/CommandLine.h"

#include "TestSupport.h"

#include <QDir>

#include <functional>

namespace {

using maintest::MainTest;

struct CommandCase {
    const char *name;
    // Builds the arguments after the program name from the fixture folder,
    // and the file that must open ("" = nothing).
    std::function<QStringList(const QString &folder, QString &opens)> make;
};

void PrintTo(const CommandCase &c, std::ostream *os)
{
    *os << c.name;
}

// Returns the path even if writing fails. The check is a non-fatal one because a fatal one cannot
// be used in a function that returns a value.
QString makeFile(const QString &path)
{
    EXPECT_TRUE(testsupport::writeFile(path, "playlist"));
    return path;
}

// A case that leaves opens untouched expects nothing to be opened, even when it creates files.
const CommandCase kCases[] = {
    {"PathWithBlanks",
     [](const QString &f, QString &opens) {
         opens = makeFile(f + QStringLiteral("/my lists/party mix.yrn"));
         return QStringList{opens};
     }},
    {"ThreeHundredCharacters",
     [](const QString &f, QString &opens) {
         // A folder and a name sharing what the temporary folder leaves of
         // the 300 characters, however long its path.
         const qsizetype room = 300 - f.size() - 1;
         // Taking off 5 for the second slash and ".yrn" shares the rest evenly. For a folder of 20
         // characters, room is 279, so 137 d's give a dir of 158; the name gets 141, of which 137
         // are n's, and 158 + 1 + 141 = 300. Two parts also keep each name below the 255 that
         // common file systems allow.
         const QString dir = f + QLatin1Char('/') + QString((room - 5) / 2, QLatin1Char('d'));
         const qsizetype nameLength = 300 - dir.size() - 1;
         const QString path =
             dir + QLatin1Char('/') + QString(nameLength - 4, QLatin1Char('n')) + QStringLiteral(".yrn");
         EXPECT_EQ(path.size(), 300);
         opens = makeFile(path);
         return QStringList{path};
     }},
    {"NameDifferingInCase",
     [](const QString &f, QString &opens) {
         // The path expected is the spelling on the disk, not that of the argument.
         opens = makeFile(f + QStringLiteral("/Party.YRN"));
         return QStringList{f + QStringLiteral("/party.yrn")};
     }},
    {"SplitIntoArgumentsByBlanks",
     [](const QString &f, QString &opens) {
         opens = makeFile(f + QStringLiteral("/a b.yrn"));
         // Joined again with one blank, the two arguments give the name of the file.
         return QStringList{f + QStringLiteral("/a"), QStringLiteral("b.yrn")};
     }},
    {"MissingFile", [](const QString &f, QString &) { return QStringList{f + QStringLiteral("/none.yrn")}; }},
    {"QuotedPath",
     [](const QString &f, QString &) {
         // The quotes count as part of the name, so the file is not found although it exists.
         const QString path = makeFile(f + QStringLiteral("/quoted.yrn"));
         return QStringList{QLatin1Char('"') + path + QLatin1Char('"')};
     }},
    {"TwoPaths",
     [](const QString &f, QString &) {
         // Joined into one string, the two paths name no file, and neither of them is opened.
         return QStringList{makeFile(f + QStringLiteral("/one.yrn")), makeFile(f + QStringLiteral("/two.yrn"))};
     }},
    {"TrailingBlank",
     [](const QString &f, QString &) {
         // The blank at the end is not trimmed, so the name matches no file.
         return QStringList{makeFile(f + QStringLiteral("/t.yrn")) + QLatin1Char(' ')};
     }},
    {"NoArgument", [](const QString &, QString &) { return QStringList{}; }},
};

class CommandLine : public MainTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(CommandLine, OpensOnlyAnExistingFileAsNamed)
{
    QTemporaryDir folder;
    QString opens;
    // Runs before the window is loaded, so that the files are there when the arguments are looked
    // at.
    const QStringList arguments = GetParam().make(folder.path(), opens);

    mainwindow::Main &m = loadMain(arguments);

    // No box of any kind: an unanswered one fails the test by itself.
    EXPECT_EQ(platform::ModalScript::records().size(), 0u);
    if (opens.isEmpty()) {
        EXPECT_TRUE(calls.loaded.isEmpty());
        // An unnamed document still has a path, so hasName() is what tells the two states apart.
        EXPECT_FALSE(m.document().hasName());
        EXPECT_EQ(m.document().path(), shared::declare().AppPath + QStringLiteral("Untitled"));
    } else {
        EXPECT_EQ(calls.loaded, QStringList{opens});
        EXPECT_TRUE(m.document().hasName());
        EXPECT_EQ(m.document().path(), opens);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CommandLine, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CommandCase> &info) {
                             return std::string(info.param.name);
                         });

TEST(GetCommandLine, JoinsTheArgumentsAfterTheProgramWithSingleBlanks)
{
    EXPECT_EQ(mainwindow::GetCommandLine({"prog"}), QString());
    EXPECT_EQ(mainwindow::GetCommandLine({"prog", "a"}), QStringLiteral("a"));
    // The two blanks inside the first argument are kept; one is added between the arguments.
    EXPECT_EQ(mainwindow::GetCommandLine({"prog", "a  b", "c"}), QStringLiteral("a  b c"));
    // A long argument comes through uncut.
    EXPECT_EQ(mainwindow::GetCommandLine({"prog", QString(1000, QLatin1Char('z'))}).size(), 1000);
}

} // namespace
