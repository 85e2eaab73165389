#include "shared/core/Language.h"

#include "shared/core/Declare.h"

#include <QFile>
#include <QHash>

namespace shared {

namespace {
const QHash<int, QString> &englishTable()
{
    static const QHash<int, QString> table = [] {
        QHash<int, QString> t;
        QFile f(QStringLiteral(":/strings/en.tsv"));
        if (!f.open(QIODevice::ReadOnly))
            return t;
        const QByteArray all = f.readAll();
        for (const QByteArray &line : all.split('\n')) {
            const int tab = line.indexOf('\t');
            if (tab <= 0)
                continue;
            bool ok = false;
            const int n = line.left(tab).toInt(&ok);
            if (ok)
                t.insert(n, QString::fromUtf8(line.mid(tab + 1)));
        }
        return t;
    }();
    return table;
}
} // namespace

QString builtInString(int number)
{
    const auto &t = englishTable();
    const auto it = t.constFind(number);
    return it == t.constEnd() ? QStringLiteral("[X]") : *it;
}

QString GetLocalString(int number)
{
    // Text servers come with the language issue; until then the built-in table.
    return builtInString(number);
}

void DetectLanguage()
{
    declare().Language = QStringLiteral("US");
}

void SetLanguage(const QString &)
{
    declare().Language = QStringLiteral("US");
}

} // namespace shared
