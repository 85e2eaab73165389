// The settings-file reader and writer over any file: a key written reads
// back, and the keys not written keep the values they had. The file is held
// in memory and goes through the same rules the program reads and writes its
// settings file with, so that no disk write (and no sync of a saved file)
// slows the search.

#include "FuzzCheck.h"

#include "platform/core/ProfileFile.h"

#include <cstdint>

namespace {

// The settings file's own blanks (no Unicode spaces).
QString trimBlanks(const QString &s)
{
    static const QString blanks = QStringLiteral(" \t\r\n\v\f");
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && blanks.contains(s[begin]))
        ++begin;
    while (end > begin && blanks.contains(s[end - 1]))
        --end;
    return s.mid(begin, end - begin);
}

bool sameName(const QString &a, const QString &b)
{
    return trimBlanks(a).compare(trimBlanks(b), Qt::CaseInsensitive) == 0;
}

struct Key {
    QString section;
    QString key;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray file(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto read = [&file](const Key &k, const QString &defaultValue, int bufferSize) {
        return platform::profileReadString(file, k.section, k.key, defaultValue, bufferSize);
    };

    // Names the program uses, and two taken from the file's first line.
    QList<Key> keys{{QStringLiteral("Options"), QStringLiteral("Language")},
                    {QStringLiteral("Options"), QStringLiteral("WorkFolder")},
                    {QStringLiteral("Main"), QStringLiteral("Top")},
                    {QStringLiteral(" options "), QStringLiteral("LANGUAGE")}};
    const QString firstLine = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size))
                                  .section(QLatin1Char('\n'), 0, 0)
                                  .left(40);
    const QString section = firstLine.section(QLatin1Char('='), 0, 0);
    const QString key = firstLine.section(QLatin1Char('='), 1, 1);
    keys.append({section, key});
    keys.append({key, section});

    constexpr int Buffer = 1 << 20;
    QStringList before;
    for (const Key &k : keys)
        before << read(k, QStringLiteral("\x01none"), Buffer);

    // Write each key in turn; it reads back, and every other key, unless it
    // names the same setting, keeps its value.
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QString value = QStringLiteral("v%1").arg(i);
        const QByteArray old = file;
        if (!platform::profileWriteString(file, keys[i].section, keys[i].key, value).ok()) {
            FUZZ_CHECK(file == old);
            continue;
        }
        FUZZ_CHECK(read(keys[i], QString(), Buffer) == value);
        for (qsizetype j = 0; j < keys.size(); ++j) {
            const bool same = sameName(keys[j].section, keys[i].section) && sameName(keys[j].key, keys[i].key);
            if (same)
                before[j] = value;
            FUZZ_CHECK(read(keys[j], QStringLiteral("\x01none"), Buffer) == before[j]);
        }
    }
    return 0;
}
