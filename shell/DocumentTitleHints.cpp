#include "shell/DocumentTitleHints.h"

#include <QDir>
#include <QHash>
#include <QSet>

namespace {

// The last count parts of a path ("a/b/c", 2 gives "b/c"); the whole path when it has fewer.
QString lastParts(const QStringList& parts, int count)
{
    return parts.mid(qMax(0, int(parts.size()) - count)).join(QLatin1Char('/'));
}

} // namespace

QStringList DocumentTitleHints::distinctNames(const QStringList& paths)
{
    QList<QStringList> parts;
    QHash<QString, QList<int>> byName;
    for (int i = 0; i < paths.size(); ++i) {
        parts.append(QDir::fromNativeSeparators(QDir::cleanPath(paths.at(i))).split(QLatin1Char('/'), Qt::SkipEmptyParts));
        if (!paths.at(i).isEmpty() && !parts.last().isEmpty())
            byName[parts.last().last()].append(i);
    }
    QStringList names(paths.size());
    for (auto it = byName.cbegin(); it != byName.cend(); ++it) {
        const QList<int>& group = it.value();
        int depth = 1;
        if (group.size() > 1) {
            int longest = 0;
            for (int i : group)
                longest = qMax(longest, int(parts.at(i).size()));
            // One more folder at a time, the same for the whole group, until no two are equal.
            for (depth = 2; depth < longest; ++depth) {
                QSet<QString> seen;
                for (int i : group)
                    seen.insert(lastParts(parts.at(i), depth));
                if (seen.size() == group.size())
                    break;
            }
        }
        for (int i : group)
            names[i] = lastParts(parts.at(i), depth);
    }
    return names;
}
