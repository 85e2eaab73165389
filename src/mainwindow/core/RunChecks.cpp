/*
 * Builds output names, decides whether the outputs fit on the disk and words the refusal, and
 * reads or renames files around a conversion. The functions keep no state between calls.
 * BuildOutputName takes its stem from baseName, and its three patterns are repeated in the name
 * test of putBackSetAsideOutputs, so a change to one needs the other. A byte count such as
 * missingDiskBytes returns goes into diskSpaceMessage, which has formatMissingMegabytes write it.
 */
#include "mainwindow/core/RunChecks.h"

#include "platform/core/FileFaults.h"
#include "platform/core/FileSystem.h"
#include "platform/core/HeldTemporaryFile.h"
#include "platform/core/PathCodec.h"
#include "platform/core/RiffWalk.h"
#include "shared/core/Language.h"
#include "shared/core/TextNumbers.h"

#include <QFile>
#include <QLocale>

#include <cerrno>
#include <cmath>
#include <cstdio>

namespace mainwindow {

namespace txt = shared::txt;

using platform::FileFaults;
using platform::FileOperation;
using platform::Status;

namespace {
const QString CrLf = QStringLiteral("\r\n");
} // namespace

QString baseName(const QString &entryPath)
{
    // Four characters go whatever they are, so "/m/song.wav" gives "song"; a path of four
    // characters or fewer gives an empty name.
    QString stem = entryPath.size() > 4 ? entryPath.left(entryPath.size() - 4) : QString();
    const qsizetype slash = stem.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0)
        stem = stem.mid(slash + 1);
    return stem;
}

QString BuildOutputName(const QString &entryPath, const QString &workFolder, int namingOption)
{
    QString pattern;
    switch (namingOption) {
    case 2: pattern = QStringLiteral("_YRN_XXX.wav"); break;
    case 3: pattern = QStringLiteral("YRN_XXX.wav"); break;
    default: pattern = QStringLiteral("XXX_YRN.wav"); break;
    }
    // Replacing by position touches the placeholder alone, so an entry itself named "XXX" is not
    // expanded again.
    const qsizetype at = pattern.indexOf(QLatin1String("XXX"));
    pattern.replace(at, 3, baseName(entryPath));
    return workFolder + pattern;
}

std::optional<int64_t> missingDiskBytes(const DiskSpaceInput &in)
{
    const double freeBytes = double(in.freeBytes);
    const double needed = double(in.needed);
    if (freeBytes >= needed)
        return std::nullopt;
    if (in.autoDelete) {
        // The largest input is held back because its room may not be free yet when space is
        // tightest. With needed 100, free 50, sumLen 80 and maxLen 30, 50 + 80 - 30 = 100 fits;
        // with maxLen 40 only 90 is there and 10 are missing.
        if (freeBytes + double(in.sumLen) - double(in.maxLen) >= needed)
            return std::nullopt;
        return (in.needed + in.maxLen) - in.freeBytes - in.sumLen;
    }
    return in.needed - in.freeBytes;
}

QString formatMissingMegabytes(int64_t missingBytes)
{
    // Rounding happens once, on tenths: 1310720 bytes are 12.5 tenths, which round to 12 and show
    // as 1.2.
    const double tenths = std::nearbyint(double(missingBytes) / 1048576.0 * 10.0);
    const double mb = tenths / 10.0;
    const QLocale locale = shared::numberLocale();
    if (std::fmod(tenths, 10.0) == 0.0)
        return locale.toString(mb, 'f', 0);
    return locale.toString(mb, 'f', 1);
}

QString diskSpaceMessage(const QString &volumeRoot, int64_t missingBytes, bool autoDelete)
{
    using shared::GetLocalString;
    QString m = GetLocalString(txt::NotEnoughDiskSpace) + volumeRoot + GetLocalString(txt::Missing)
        + formatMissingMegabytes(missingBytes) + GetLocalString(txt::Megabytes) + QStringLiteral(".") + CrLf + CrLf
        + GetLocalString(txt::ToSolveThat) + CrLf + CrLf;
    for (int text : {txt::WorkFolderElsewhere, txt::ClearSomeTasks, txt::OtherOutputSettings})
        m += GetLocalString(text) + CrLf;
    if (!autoDelete)
        m += GetLocalString(txt::EnableAutoDelete) + CrLf;
    m += GetLocalString(txt::DeleteUnusedFiles) + CrLf + CrLf;
    return m;
}

int64_t roundBytes(double bytes)
{
    return int64_t(std::nearbyint(bytes));
}

bool hasReadOnlyAttribute(const QString &path)
{
    const platform::PathInfo info = platform::pathInfo(path);
    // A folder also answers false, whatever its permissions.
    return info.isFile && !info.ownerWritable;
}

int64_t fileLength(const QString &path)
{
    return platform::pathInfo(path).size;
}

std::optional<int16_t> readFormatTag(const QString &path)
{
    // Faults are checked before each real step, so an injected open or read error ends in the same
    // empty result as a true one.
    if (FileFaults::check(path, FileOperation::Open) != 0)
        return std::nullopt;
    QFile file;
    if (!platform::openFile(file, path, platform::OpenFor::Read))
        return std::nullopt;
    if (FileFaults::check(path, FileOperation::Read) != 0)
        return std::nullopt;
    platform::RiffHeader riff;
    platform::FormatRecord format;
    if (!platform::readHeaderRecords(file, riff, format))
        return std::nullopt;
    return format.FormatTag;
}

int putBackSetAsideOutputs(const QString &workFolder)
{
    if (workFolder.isEmpty())
        return 0;
    // "NAME" + "." + 8 lower-case hexadecimal digits + ".old"; NAME as
    // BuildOutputName makes it ("XXX_YRN.wav", "_YRN_XXX.wav", "YRN_XXX.wav").
    const auto originalName = [](const QByteArray &name) -> QByteArray {
        constexpr qsizetype Tail = 1 + 8 + 4;
        // The length test comes first: it keeps the index in range and guarantees a non-empty
        // NAME. In "song_YRN.wav.0a1b2c3d.old" the last 13 characters are the tail.
        if (name.size() <= Tail || !name.endsWith(".old") || name[name.size() - Tail] != '.')
            return {};
        for (qsizetype i = name.size() - Tail + 1; i < name.size() - 4; ++i) {
            const char c = name[i];
            if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
                return {};
        }
        const QByteArray original = name.left(name.size() - Tail);
        const bool outputName = original.endsWith(".wav")
            && (original.endsWith("_YRN.wav") || original.startsWith("_YRN_") || original.startsWith("YRN_"));
        return outputName ? original : QByteArray();
    };
    return platform::renameUnheldFiles(platform::pathBytes(workFolder), originalName);
}

} // namespace mainwindow
