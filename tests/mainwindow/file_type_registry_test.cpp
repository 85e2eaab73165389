// Registration of the playlist file type with the desktop.

#include "platform/FileTypeRegistry.h"
#include "shared/Resources.h"

#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

using platform::FileTypeRegistration;
using platform::RegisterResult;

// Undoes the desktop-entry rules on an Exec value: first the string escape,
// then the quoting of arguments, then "%%" inside them. Returns the
// arguments; field codes outside quotes stay as they are ("%f").
QStringList execArguments(const QString &value)
{
    // The two passes must run in this order, because the writer applied them the other way round.
    // A dollar sign stands in the file as two backslashes and "$"; the first pass leaves one
    // backslash and "$", the second just "$".
    QString unescaped;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == QLatin1Char('\\') && i + 1 < value.size()) {
            // Taking the next character here keeps the second backslash of a pair from starting an
            // escape of its own. A lone backslash at the very end fails the length test and is
            // kept as it is.
            const QChar n = value.at(++i);
            if (n == QLatin1Char('s'))
                unescaped += QLatin1Char(' ');
            else if (n == QLatin1Char('n'))
                unescaped += QLatin1Char('\n');
            else if (n == QLatin1Char('t'))
                unescaped += QLatin1Char('\t');
            else if (n == QLatin1Char('r'))
                unescaped += QLatin1Char('\r');
            else if (n == QLatin1Char('\\'))
                unescaped += QLatin1Char('\\');
            else
                ADD_FAILURE() << "invalid string escape \\" << QString(n).toStdString();
            // An unknown escape adds nothing to the result, but parsing goes on so that the caller
            // still gets a list to compare.
            continue;
        }
        unescaped += c;
    }

    QStringList args;
    QString current;
    // inArgument is kept apart from current being non-empty, so that a quoted empty string still
    // counts as an argument.
    bool inQuotes = false, inArgument = false;
    for (qsizetype i = 0; i < unescaped.size(); ++i) {
        const QChar c = unescaped.at(i);
        if (inQuotes) {
            if (c == QLatin1Char('"')) {
                // Inside quotes a backslash escapes just these four characters. Before any other
                // character it falls through to the last branch and stays in the argument.
                inQuotes = false;
            } else if (c == QLatin1Char('\\') && i + 1 < unescaped.size()
                       && QStringLiteral("\"`$\\").contains(unescaped.at(i + 1))) {
                current += unescaped.at(++i);
            } else if (c == QLatin1Char('%')) {
                // A literal percent sign must be doubled here, so "50%%" gives "50%", while a
                // quoted "%f" fails the test.
                EXPECT_TRUE(i + 1 < unescaped.size() && unescaped.at(i + 1) == QLatin1Char('%'))
                    << "field code inside quotes";
                current += QLatin1Char('%');
                ++i;
            } else {
                current += c;
            }
        } else if (c == QLatin1Char(' ')) {
            // With several spaces in a row, the second finds inArgument false and adds no empty
            // argument.
            if (inArgument)
                args << current;
            current.clear();
            inArgument = false;
        } else if (c == QLatin1Char('"')) {
            // The text gathered so far is not flushed, so a quoted part joins the characters next
            // to it. After the closing quote inArgument stays true until a space or the end.
            inQuotes = inArgument = true;
        } else {
            current += c;
            inArgument = true;
        }
    }
    // EXPECT rather than ASSERT, since the fatal form returns without a value and cannot be used
    // in a function that returns a list.
    EXPECT_FALSE(inQuotes) << "unterminated quote";
    // The last argument has no space after it; "%f" at the end of an Exec line is added here.
    if (inArgument)
        args << current;
    return args;
}

QString dataHome()
{
    // Asked anew on each call, so the result follows the XDG_DATA_HOME that the fixture has set by
    // then.
    return platform::userDataFolder();
}

QString desktopFile()
{
    return dataHome() + QStringLiteral("/applications/sonvarik.desktop");
}

QString mimePackage()
{
    return dataHome() + QStringLiteral("/mime/packages/sonvarik.xml");
}

QString execLine(const QString &entryPath)
{
    const QStringList lines = QString::fromUtf8(testsupport::readFile(entryPath)).split(QLatin1Char('\n'));
    // The value comes back with its escapes untouched, ready for execArguments. Without an Exec
    // line the result is empty and parses to no arguments, so the comparison fails cleanly.
    for (const QString &line : lines)
        if (line.startsWith(QStringLiteral("Exec=")))
            return line.mid(5);
    return {};
}

FileTypeRegistration registration(const QString &program)
{
    // Filled by position, so the order has to match the declaration of the struct.
    return {QStringLiteral("Sonvarik"), QStringLiteral("Sonvarik File"), QStringLiteral(".yrn"), program,
            shared::programIconFiles()};
}

// Points XDG_DATA_HOME at a fresh folder for one test.
class FreshDataHome : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The environment belongs to the whole process, so the old value is saved before it is
        // replaced.
        m_old = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", m_dir.path().toUtf8());
    }
    void TearDown() override { qputenv("XDG_DATA_HOME", m_old); }

    // Each test gets its own fixture object and so its own empty folder, which is deleted with the
    // object.
    QTemporaryDir m_dir;
    QByteArray m_old;
};

using Registration = FreshDataHome;

TEST_F(Registration, WritesTheMimePackageTheDesktopEntryAndTheIcon)
{
    ASSERT_EQ(platform::RegisterFileType(registration(QStringLiteral("/opt/sonvarik/sonvarik"))),
              RegisterResult::Registered);

    QXmlStreamReader xml(testsupport::readFile(mimePackage()));
    QString type, comment, glob, icon;
    // Start elements are matched by name at any depth, and a repeated element would overwrite the
    // earlier value.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QStringLiteral("mime-type"))
            type = xml.attributes().value(QStringLiteral("type")).toString();
        else if (xml.name() == QStringLiteral("glob"))
            glob = xml.attributes().value(QStringLiteral("pattern")).toString();
        else if (xml.name() == QStringLiteral("icon"))
            icon = xml.attributes().value(QStringLiteral("name")).toString();
        else if (xml.name() == QStringLiteral("comment"))
            comment = xml.readElementText();
    }
    // The loop also ends on malformed XML, so the error has to be checked before the values mean
    // anything.
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(type, QStringLiteral("application/x-sonvarik-playlist"));
    EXPECT_EQ(comment, QStringLiteral("Sonvarik File"));
    EXPECT_EQ(glob, QStringLiteral("*.yrn"));
    EXPECT_EQ(icon, QStringLiteral("sonvarik"));

    const QString entry = QString::fromUtf8(testsupport::readFile(desktopFile()));
    // Whole lines are compared, so a longer line that merely contains the text does not pass.
    for (const char *line : {"[Desktop Entry]", "Type=Application", "Name=Sonvarik", "Icon=sonvarik",
                             "MimeType=application/x-sonvarik-playlist;", "NoDisplay=true"})
        EXPECT_TRUE(entry.split(QLatin1Char('\n')).contains(QString::fromLatin1(line))) << line;
    EXPECT_EQ(execArguments(execLine(desktopFile())),
              (QStringList{QStringLiteral("/opt/sonvarik/sonvarik"), QStringLiteral("%f")}));

    // The icon the entry names, in the theme folder of each of its sizes.
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString installed = dataHome() + QStringLiteral("/icons/hicolor/%1x%1/apps/sonvarik.png").arg(size);
        // A missing or unreadable file loads as a null image of size 0x0, so this one check covers
        // presence, format and dimensions.
        EXPECT_EQ(QImage(installed).size(), QSize(size, size)) << installed.toStdString();
    }
    // Nothing chooses a default application.
    EXPECT_FALSE(QFileInfo::exists(dataHome() + QStringLiteral("/applications/mimeapps.list")));
}

TEST_F(Registration, AnIconThatIsNoSquarePictureIsAFailure)
{
    FileTypeRegistration r = registration(QStringLiteral("/opt/sonvarik/sonvarik"));
    // The program path is a valid one, so only the icons can cause the failure: first a file that
    // does not exist, then no files at all.
    r.iconFiles = QStringList{QStringLiteral(":/no/such/icon.png")};
    EXPECT_EQ(platform::RegisterFileType(r), RegisterResult::WriteFailed);
    r.iconFiles.clear();
    EXPECT_EQ(platform::RegisterFileType(r), RegisterResult::WriteFailed);
}

TEST_F(Registration, TheDescriptionIsEscapedForXml)
{
    FileTypeRegistration r = registration(QStringLiteral("/opt/s/sonvarik"));
    // Left unescaped, "<Sonvarik>" would be read as a child element and "&" as a broken entity.
    // The reader decodes the entities, so the original text must come back.
    r.description = QStringLiteral("Fichier <Sonvarik> & \"co\"");
    ASSERT_EQ(platform::RegisterFileType(r), RegisterResult::Registered);
    QXmlStreamReader xml(testsupport::readFile(mimePackage()));
    QString comment;
    while (xml.readNextStartElement() || !xml.atEnd()) {
        if (xml.isStartElement() && xml.name() == QStringLiteral("comment"))
            comment = xml.readElementText();
        else if (!xml.isStartElement())
            xml.readNext();
    }
    EXPECT_EQ(comment, r.description);
}

TEST(ExecValue, TheExampleComesOutExactly)
{
    // Traced for "50%\z": the percent sign is doubled, quoting makes the backslash two, and the
    // string escape makes those four. The apostrophe needs no escape, and "%f" stays outside the
    // quotes.
    EXPECT_EQ(platform::desktopExecValue(QStringLiteral("/tmp/it's \"odd\" $(x) `y`/50%\\z/sonvarik")),
              QStringLiteral("\"/tmp/it's \\\\\"odd\\\\\" \\\\$(x) \\\\`y\\\\`/50%%\\\\\\\\z/sonvarik\" %f"));
}

TEST(ExecValue, RefusesWhatTheRulesCannotExpress)
{
    // An empty result means refusal. The literal with \x7f is split because the "b" after it would
    // otherwise be read as another hex digit.
    for (const QString &path : {QStringLiteral("/opt/a=b/sonvarik"), QStringLiteral("/opt/a\nb/sonvarik"),
                                QStringLiteral("/opt/a\tb/sonvarik"),
                                QStringLiteral("/opt/a\x7f"
                                               "b/sonvarik"),
                                QString()})
        EXPECT_TRUE(platform::desktopExecValue(path).isEmpty()) << path.toStdString();
}

class HostilePath : public FreshDataHome, public ::testing::WithParamInterface<const char *> {};

TEST_P(HostilePath, UndoingTheRulesGivesThePathBack)
{
    // The parameters are UTF-8 bytes, as in the accented one, so they are decoded before being
    // joined to the path.
    const QString program = QStringLiteral("/opt/") + QString::fromUtf8(GetParam()) + QStringLiteral("/sonvarik");
    ASSERT_EQ(platform::RegisterFileType(registration(program)), RegisterResult::Registered);
    EXPECT_EQ(execArguments(execLine(desktopFile())), (QStringList{program, QStringLiteral("%f")}));

    // The validator is optional: where it is not installed, the round trip above is the whole
    // test.
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validator.isEmpty())
        return;
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(validator, {desktopFile()});
    ASSERT_TRUE(run.waitForFinished(30000));
    EXPECT_EQ(run.exitCode(), 0);
    // Output counts as a failure even when the exit code is 0, so warnings are caught too; the
    // merged channels bring both streams here.
    EXPECT_EQ(run.readAll().trimmed(), QByteArray()) << "desktop-file-validate complains";
}

INSTANTIATE_TEST_SUITE_P(Characters, HostilePath,
                         ::testing::Values("two words", "it's", "say \"hi\"", "back\\slash", "$HOME", "`id`", "100%",
                                           "a;b", "a&b", "a|b", "a*b", "#tag", "~user", "(x)", "caf\xc3\xa9",
                                           "it's \"odd\" $(x) `y`/50%\\z"),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // index stands in for the path: "two words" runs as path0. Reordering
                             // the values renames the tests.
                             return "path" + std::to_string(info.index);
                         });

TEST_F(Registration, MissingUpdateToolsFailNothing)
{
    const QByteArray oldPath = qgetenv("PATH");
    QTemporaryDir emptyBin;
    // With PATH naming an empty folder, a tool looked up through it cannot be found. The result is
    // stored so that PATH is back in place before the checks.
    qputenv("PATH", emptyBin.path().toUtf8());
    const RegisterResult result = platform::RegisterFileType(registration(QStringLiteral("/opt/s/sonvarik")));
    qputenv("PATH", oldPath);
    EXPECT_EQ(result, RegisterResult::Registered);
    EXPECT_TRUE(QFileInfo::exists(desktopFile()));
    EXPECT_TRUE(QFileInfo::exists(mimePackage()));
}

TEST_F(Registration, APathWithAnEqualsSignRegistersNothing)
{
    EXPECT_EQ(platform::RegisterFileType(registration(QStringLiteral("/opt/a=b/sonvarik"))),
              RegisterResult::UnsafeProgramPath);
    // Hidden entries are listed as well, so the check also catches a leftover dot file. The
    // refusal must come before the first folder is created.
    EXPECT_TRUE(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

TEST(UserDataFolder, FollowsXdgDataHomeOnlyWhenAbsolute)
{
    const QByteArray old = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", "/somewhere/data");
    EXPECT_EQ(platform::userDataFolder(), QStringLiteral("/somewhere/data"));
    // A relative value is ignored in favour of the default below the home folder, so the result
    // does not depend on the working directory.
    qputenv("XDG_DATA_HOME", "relative/data");
    EXPECT_EQ(platform::userDataFolder(), QDir::homePath() + QStringLiteral("/.local/share"));
    qputenv("XDG_DATA_HOME", old);
}

} // namespace
