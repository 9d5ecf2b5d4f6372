/*
 * Reads the text of a Tomcat log and answers questions about one web application or the server's
 * start. The text is first cut into records, a level and a message with the lines that follow, and
 * the queries then match Tomcat's English wording. Nothing is remembered between calls, so each
 * one works through the log it is given from the start.
 */
#include "project/TomcatContextLog.h"

#include <QRegularExpression>

namespace {

// A record's first line: "14-Dec-2026 23:30:00.123 SEVERE [main] logger.method message" (the
// date in the server's locale).
const QRegularExpression& recordStart()
{
    // In the example above, group 1 takes "SEVERE" and group 2 "message"; the thread and the
    // logger are matched but not kept. A line without this shape, such as a stack frame, starts no
    // record.
    static const QRegularExpression re(
        QStringLiteral("^\\S+ \\d{2}:\\d{2}:\\d{2}\\.\\d{3} ([A-Z]+) \\[[^\\]]*\\] \\S+ (.*)$"));
    return re;
}

struct Record {
    QString level;
    QString message;
    QStringList more; // the continuation lines
};

// Lines before the first record, and those after a '>' line up to the next record, belong to no
// record and are dropped.
QList<Record> records(const QString& log)
{
    QList<Record> out;
    bool open = false; // the last record takes the lines that follow it
    const QStringList lines = log.split(QRegularExpression(QStringLiteral("\r?\n")));
    for (const QString& line : lines) {
        const QRegularExpressionMatch m = recordStart().match(line);
        if (m.hasMatch()) {
            out.append({m.captured(1), m.captured(2).trimmed(), {}});
            open = true;
        } else if (line.startsWith(u'>')) {
            open = false; // a line of this program's own among the server's
        } else if (open && !line.trimmed().isEmpty()) {
            out.last().more.append(line.trimmed());
        }
    }
    return out;
}

} // namespace

QStringList TomcatContextLog::failuresOf(const QString& log, const QString& contextName)
{
    // For "shop" these are "[/shop]" and "/shop.xml]"; the slash and bracket keep "shop2" from
    // matching.
    const QString context = QStringLiteral("[/") + contextName + QLatin1Char(']');
    const QString descriptor = QLatin1Char('/') + contextName + QStringLiteral(".xml]");
    const QString reload = QStringLiteral("Reloading Context with name ") + context;
    const QList<Record> all = records(log);
    // The latest deployment or reload of the context begins here.
    qsizetype begin = -1;
    // A later match overwrites an earlier one. Without a match begin stays -1, and records
    // anywhere in the log count if they name the context.
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QString& m = all[i].message;
        if ((m.startsWith(QLatin1String("Deploying deployment descriptor [")) && m.endsWith(descriptor))
            || (m.startsWith(reload) && m.endsWith(QLatin1String("has started"))))
            begin = i;
    }
    QStringList failures;
    bool inside = false;
    for (qsizetype i = 0; i < all.size(); ++i) {
        const Record& r = all[i];
        if (i == begin)
            inside = true;
        // Between start and end a SEVERE record counts even if it does not name the context; after
        // the end it has to. Failures before begin belong to an earlier attempt and are left out.
        const bool ours = inside || (i > begin && r.message.contains(context));
        if (ours && r.level == QLatin1String("SEVERE")) {
            QString text = r.message;
            // The exception's own message stands on the first continuation line.
            for (const QString& more : r.more) {
                if (more.startsWith(QLatin1String("at ")))
                    break;
                text += QLatin1Char('\n') + more;
                break;
            }
            failures.append(text);
        }
        // The end is tested after the record itself was judged, so the closing record still counts
        // as inside.
        if (inside && r.message.contains(descriptor) && r.message.contains(QLatin1String("has finished")))
            inside = false;
        if (inside && r.message.startsWith(reload) && r.message.contains(QLatin1String("is completed")))
            inside = false;
    }
    return failures;
}

bool TomcatContextLog::isReloading(const QString& log, const QString& contextName)
{
    const QString reload = QStringLiteral("Reloading Context with name [/") + contextName + QLatin1Char(']');
    bool reloading = false;
    // The last matching record decides: started, completed, started gives true.
    for (const Record& r : records(log)) {
        if (!r.message.startsWith(reload))
            continue;
        if (r.message.endsWith(QLatin1String("has started")))
            reloading = true;
        else if (r.message.endsWith(QLatin1String("is completed")))
            reloading = false;
    }
    return reloading;
}

bool TomcatContextLog::hasServerStarted(const QString& log)
{
    for (const Record& r : records(log)) {
        if (r.message.startsWith(QLatin1String("Server startup in ")))
            return true;
    }
    return false;
}

int TomcatContextLog::reloadsCompleted(const QString& log, const QString& contextName)
{
    const QString reload = QStringLiteral("Reloading Context with name [/") + contextName + QLatin1Char(']');
    int count = 0;
    for (const Record& r : records(log)) {
        if (r.message.startsWith(reload) && r.message.endsWith(QLatin1String("is completed")))
            ++count;
    }
    return count;
}
