#include "refactor/ChangeSet.h"

FileChange* ChangeSet::findFileChange(const QString& path) const
{
    for (const auto& f : fileChanges)
        if (f->path == path)
            return f.get();
    return nullptr;
}

void ChangeSet::applyAll(OpenDocuments& documents, ApplyReport& report)
{
    for (const auto& f : fileChanges)
        f->apply(documents, report);
    for (const auto& op : fileOperations)
        op->perform(documents, report);
}
