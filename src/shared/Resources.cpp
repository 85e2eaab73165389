#include "shared/Resources.h"

#include <QFile>

#include <array>

namespace shared {

namespace {

// One range of numbers of one kind, kept as "<folder><prefix><number><suffix>".
struct Range {
    ResourceKind kind;
    int first;
    int last;
    const char *folder;
    const char *prefix;
    const char *suffix;
};

// A range without a suffix is one file, named in full by its prefix.
constexpr std::array<Range, 9> Table{{
    {ResourceKind::Icon, 101, 108, ":/icons/", "icon", ".png"},        // the turning record
    {ResourceKind::Icon, 109, 111, ":/settings/", "icon", ".png"},     // microphones, small loudspeaker
    {ResourceKind::Icon, 112, 112, ":/icons/", "icon", ".png"},        // the record at rest
    {ResourceKind::Bitmap, 101, 122, ":/preview/", "bitmap", ".png"},  // the clock, digits with dim segments
    {ResourceKind::Bitmap, 123, 130, ":/about/", "bitmap", ".png"},    // the about box's animation
    {ResourceKind::Bitmap, 131, 136, ":/settings/", "bitmap", ".png"}, // the channel loudspeakers
    {ResourceKind::Bitmap, 137, 158, ":/preview/", "bitmap", ".png"},  // the clock, lit segments only
    {ResourceKind::Wave, 101, 101, ":/sounds/", "click.wav", nullptr},
    {ResourceKind::Midi, 101, 101, ":/sounds/", "tune.mid", nullptr},
}};

} // namespace

namespace {
constexpr std::array<int, 7> ProgramIconSizes = {16, 24, 32, 48, 64, 128, 256};
}

QStringList programIconFiles()
{
    QStringList files;
    for (int size : ProgramIconSizes)
        files << QStringLiteral(":/icons/sonvarik_%1.png").arg(size);
    return files;
}

QIcon programIcon()
{
    // With their sizes given, only the picture a window asks for is read.
    QIcon icon;
    for (int size : ProgramIconSizes)
        icon.addFile(QStringLiteral(":/icons/sonvarik_%1.png").arg(size), QSize(size, size));
    return icon;
}

QString resourcePath(ResourceKind kind, int number)
{
    for (const Range &r : Table) {
        if (r.kind != kind || number < r.first || number > r.last)
            continue;
        QString path = QString::fromLatin1(r.folder) + QString::fromLatin1(r.prefix);
        if (r.suffix)
            path += QString::number(number) + QString::fromLatin1(r.suffix);
        return path;
    }
    return {};
}

QByteArray resourceBytes(ResourceKind kind, int number)
{
    const QString path = resourcePath(kind, number);
    if (path.isEmpty())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QPixmap resourcePicture(ResourceKind kind, int number)
{
    if (kind != ResourceKind::Bitmap && kind != ResourceKind::Icon && kind != ResourceKind::Cursor)
        return {};
    const QString path = resourcePath(kind, number);
    return path.isEmpty() ? QPixmap() : QPixmap(path);
}

} // namespace shared
