#pragma once

#include <QList>
#include <QString>

class AdmBase;

// The items of the project manager's context menu for a selection: by the kind of the
// first selected node, when every selected node is of that kind.
namespace ProjectContextMenu {

struct Entry {
    int id = 0; // 0 for a separator
    QString text;
    bool operator==(const Entry& other) const { return id == other.id && text == other.text; }
};

QList<Entry> entriesFor(const QList<AdmBase*>& selection);
// The ids of the entries, separators as 0 (for tables in tests and dumps).
QList<int> idsOf(const QList<Entry>& entries);

} // namespace ProjectContextMenu
