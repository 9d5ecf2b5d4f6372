#pragma once

#include <QString>

#include <vector>

// What an apply or an undo did to the files, in order: the tool prints it, the preview
// reports the failures.
struct ApplyEvent
{
    enum Kind { Backup, Wrote, Created, Renamed, Failed, Restored, Deleted, RenamedBack, PutBack };
    Kind kind;
    QString path;
    // backup path, new path (the old one for RenamedBack) or the reason of a failure; PutBack: an
    // undo that failed half-way gave the file back what the refactoring had left in it
    QString detail;
};

class ApplyReport
{
public:
    void add(ApplyEvent::Kind kind, const QString& path, const QString& detail = QString()) { list.push_back({kind, path, detail}); }
    const std::vector<ApplyEvent>& events() const { return list; }
    int count(ApplyEvent::Kind kind) const
    {
        int n = 0;
        for (const ApplyEvent& e : list)
            n += e.kind == kind ? 1 : 0;
        return n;
    }
    // "P: REASON" of every failure, one per line.
    QString failures() const
    {
        QString text;
        for (const ApplyEvent& e : list)
            if (e.kind == ApplyEvent::Failed)
                text += e.path + QLatin1String(": ") + e.detail + QLatin1Char('\n');
        return text;
    }

private:
    std::vector<ApplyEvent> list;
};
