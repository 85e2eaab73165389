#pragma once
// What the benchmarks that drive the real windows share: a generated wave
// file, the options of a main window that touches nothing of the user's, a
// folder of their own for what they write, boxes answered from a script and
// the program's state as the start-up window leaves it.

#include "mainwindow/Main.h"
#include "platform/Modal.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/Sounds.h"
#include "shared/core/Declare.h"
#include "shared/core/Language.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace benchsupport {

inline void putU16(QByteArray &b, quint16 v)
{
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
}

inline void putU32(QByteArray &b, quint32 v)
{
    putU16(b, quint16(v & 0xFFFF));
    putU16(b, quint16(v >> 16));
}

// A stereo 16-bit 44.1 kHz wave file of `dataBytes` bytes of silence.
inline QByteArray wave(int dataBytes)
{
    QByteArray b("RIFF");
    putU32(b, quint32(36 + dataBytes));
    b.append("WAVEfmt ");
    putU32(b, 16);
    putU16(b, 1);
    putU16(b, 2);
    putU32(b, 44100);
    putU32(b, 176400);
    putU16(b, 4);
    putU16(b, 16);
    b.append("data");
    putU32(b, quint32(dataBytes));
    b.append(QByteArray(dataBytes, '\0'));
    return b;
}

// A main window that registers no file type and never quits the program.
inline mainwindow::MainOptions mainOptions()
{
    mainwindow::MainOptions options;
    options.arguments = QStringList{QStringLiteral("sonvarik")};
    options.registerFileType = [](const platform::FileTypeRegistration &) {};
    options.quit = [] {};
    return options;
}

// Writes a whole file; false on any failure.
inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The system's load averages ("0.52 0.58 0.59"), to print beside timings
// taken on a shared machine; "" where the system does not tell.
inline QString loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(f.readLine()).section(QLatin1Char(' '), 0, 2);
}

// Where a bench makes its folder `name`.XXXXXX: in $BENCH_DIR when set;
// else, with `memoryFirst`, on the memory file system when there is one;
// else in the temporary folder.
inline QString folderTemplate(const QString &name, bool memoryFirst)
{
    const QString leaf = QLatin1Char('/') + name + QStringLiteral(".XXXXXX");
    const QByteArray benchDir = qgetenv("BENCH_DIR");
    if (!benchDir.isEmpty())
        return QString::fromLocal8Bit(benchDir) + leaf;
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    if (memoryFirst && shm.isDir() && shm.isWritable())
        return QStringLiteral("/dev/shm") + leaf;
    return QDir::tempPath() + leaf;
}

// The program's store and desktop files go to the bench's own folder
// `work`, never the user's. Before the application exists.
inline void keepUserFilesOut(const QString &work)
{
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(work + QStringLiteral("/config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(work + QStringLiteral("/data")));
}

// Every box is answered from a script, so nothing waits for a person; one
// that shows up unanswered is counted. Sounds are recorded, not played.
// Once the application exists.
class ScriptedBoxes {
public:
    ScriptedBoxes()
    {
        platform::ModalScript::setUnansweredHandler([this](const platform::ModalRecord &) { ++m_unexpected; });
        platform::ModalScript::begin();
        platform::SoundLog::recordFiles(true);
        platform::SoundLog::recordSystemSounds(true);
    }
    int unexpected() const { return m_unexpected; }

private:
    int m_unexpected = 0;
};

// The program's state as the start-up window leaves it, its program folder
// `work`/program (made here) until the object goes.
class StartedProgram {
public:
    explicit StartedProgram(const QString &work)
    {
        auto &d = shared::declare();
        d.AppTitle = QStringLiteral("Sonvarik");
        d.AppShortName = QStringLiteral("YRN");
        d.TahomaInstalled = true;
        shared::SetLanguage(QStringLiteral("US"));
        const QString program = work + QStringLiteral("/program");
        QDir().mkpath(program);
        platform::setProgramFolder(program);
    }
    ~StartedProgram() { platform::setProgramFolder(QString()); }
    StartedProgram(const StartedProgram &) = delete;
    StartedProgram &operator=(const StartedProgram &) = delete;
};

} // namespace benchsupport
