#pragma once
// Helpers shared by the test suites.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class QProcess;

namespace testsupport {

// Creates the private HOME and XDG folders and sets the environment, the
// C.UTF-8 locale included (called by the common main() before QApplication
// exists). Returns the HOME path.
QByteArray prepareEnvironment();

// The screens of the offscreen desktop a test program runs on. By default
// an 800 x 600 primary screen at (0, 0) and a 3840 x 2160 screen to its
// right. A program that needs other screens names them once, at file level,
// in the offscreen platform's configuration format:
//     const testsupport::Desktop desktop(R"({"screens": [...]})");
// prepareEnvironment() reads them before the application starts, so they
// hold for every test of that program.
class Desktop {
public:
    explicit Desktop(const char *screensJson);
};

// The language `code` in force for the life of the object, its table read
// from the program folder `programFolder`; then English and no program
// folder again, as every test starts.
class LanguageInForce {
public:
    LanguageInForce(const QString &programFolder, const QString &code);
    ~LanguageInForce();
    LanguageInForce(const LanguageInForce &) = delete;
    LanguageInForce &operator=(const LanguageInForce &) = delete;
};

// Writes `bytes` to `path`, creating the folders; returns success.
bool writeFile(const QString &path, const QByteArray &bytes);
QByteArray readFile(const QString &path);

// Lays out a folder in which the real program runs apart from every other
// test: home/ with its configuration, data and runtime folders and a silent
// sound device, tmp/, work/ and `extraFolders`, and the program itself at
// root/sonvarik (a link to `programFile`, or a copy), since the settings file
// lives in the program's own folder. Returns the program's path.
QString makeProgramFolder(const QString &root, const QString &programFile, const QStringList &extraFolders = {});

// Polls `reached` every `pollMs` while `process` runs, for at most `boundMs`;
// false when the process ended first or the time ran out.
bool waitWhileRunning(QProcess &process, int boundMs, const std::function<bool()> &reached, int pollMs = 20);

// Waits until `process` holds the file `path` (platform::HeldTemporaryFile:
// its conversion has begun writing it); false when the process ended first
// or a minute went by.
bool waitUntilHeld(const QProcess &process, const QString &path);

// A canonical 44-byte PCM wave header followed by `data`: the default
// testsupport::WaveSpec with these fields.
QByteArray makeWave(int channels, int sampleRate, int bits, const QByteArray &data);

// Names of an old music collection: below `root`, the folder "m\xfasica" and
// in it the wave file "caf\xe9.wav" holding `wave` (Latin-1 bytes, not valid
// UTF-8), made with the system's own calls. The paths are as the program
// holds them (platform/core/PathCodec.h).
// The folder and what a test added to it go with the object (QTemporaryDir
// cannot remove names that are not UTF-8).
struct Latin1Tree {
    QString folder; // root + "/m\xfasica"
    QString wave;   // folder + "/caf\xe9.wav"
    ~Latin1Tree();
};
Latin1Tree makeLatin1Tree(const QString &root, const QByteArray &wave);

// The names in `folder` exactly as the system lists them (readdir), "." and
// ".." left out, sorted.
std::vector<QByteArray> folderNameBytes(const QString &folder);

// Little-endian helpers for building fixtures by hand.
void putU16(QByteArray &b, uint16_t v);
void putU32(QByteArray &b, uint32_t v);

} // namespace testsupport
