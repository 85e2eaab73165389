// The settings-file reader and writer over any file: a key written reads
// back, and the keys not written keep the values they had.

#include "FuzzCheck.h"

#include "platform/core/ProfileFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

namespace {

const QTemporaryDir &folder()
{
    static const QTemporaryDir dir;
    return dir;
}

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
    const QString path = folder().filePath(QStringLiteral("YRN.ini"));
    {
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(file.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size));
    }
    const platform::ProfileFile profile(path);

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
        before << profile.readString(k.section, k.key, QStringLiteral("\x01none"), Buffer);

    // Write each key in turn; it reads back, and every other key, unless it
    // names the same setting, keeps its value.
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QString value = QStringLiteral("v%1").arg(i);
        if (!profile.writeString(keys[i].section, keys[i].key, value).ok())
            continue;
        FUZZ_CHECK(profile.readString(keys[i].section, keys[i].key, QString(), Buffer) == value);
        for (qsizetype j = 0; j < keys.size(); ++j) {
            const bool same = sameName(keys[j].section, keys[i].section) && sameName(keys[j].key, keys[i].key);
            if (same)
                before[j] = value;
            FUZZ_CHECK(profile.readString(keys[j].section, keys[j].key, QStringLiteral("\x01none"), Buffer)
                       == before[j]);
        }
    }
    return 0;
}
