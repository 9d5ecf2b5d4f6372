/*
 * Flattens a change set into the items of a preview list and counts its changes.
 * buildPreviewTree() makes one pass each for new files, renamed files and changed files, with
 * rootFor() merging neighbours of the same path inside a pass. The items hold plain pointers into
 * the change set, which must therefore outlive them.
 */
#include "refactor/PreviewTree.h"

#include "refactor/ChangeSet.h"
#include "refactor/CreateFileChange.h"
#include "refactor/RenameFileChange.h"

namespace {

// The previous root of this step, or a new one, for a path.
PreviewItem& rootFor(std::vector<PreviewItem>& roots, size_t firstOfStep, const QString& text, const QString& path, Change* change,
                     FileChange* file)
{
    // firstOfStep keeps a root of an earlier pass from being reused, say when a new file's path is
    // also the first changed one. The returned reference is good only until the next root is
    // pushed.
    if (roots.size() > firstOfStep && roots.back().note.compare(path, Qt::CaseInsensitive) == 0)
        return roots.back();
    roots.push_back({text, path, change, file, {}});
    return roots.back();
}

} // namespace

std::vector<PreviewItem> buildPreviewTree(ChangeSet& changes)
{
    std::vector<PreviewItem> roots;
    size_t first = roots.size();
    for (const auto& op : changes.fileOperations)
        if (auto* created = dynamic_cast<CreateFileChange*>(op.get())) {
            rootFor(roots, first, QStringLiteral("[new file] - ") + created->path, created->path, created, created);
            if (!created->getDocument())
                created->loadDocument();
            created->applyToDocument(true, created->getDocument());
        }
    first = roots.size();
    for (const auto& op : changes.fileOperations)
        if (auto* renamed = dynamic_cast<RenameFileChange*>(op.get()))
            rootFor(roots, first, QStringLiteral("[rename file] - ") + renamed->path, renamed->path, renamed, nullptr);
    first = roots.size();
    for (const auto& file : changes.fileChanges) {
        PreviewItem& root = rootFor(roots, first, file->path, file->path, file.get(), file.get());
        file->loadDocument();
        file->applyToDocument(true, file->getDocument());
        if (const TextChangeList* listed = file->getListedChanges())
            for (const auto& c : *listed)
                root.children.push_back({QStringLiteral("%1:%2 %3")
                                             .arg(c->startLine + 1)
                                             .arg(c->startColumn + 1)
                                             .arg(c->describeHtml(*file->getDocument()).trimmed()),
                                         QString(), c.get(), file.get(), {}});
    }
    return roots;
}

ChangeCounts countChanges(const ChangeSet& changes)
{
    ChangeCounts counts;
    for (const auto& file : changes.fileChanges) {
        // Counts textChanges, not the listed changes, so the sum can differ from the number of
        // children in the tree.
        counts.changes += int(file->textChanges.size());
        counts.files += file->textChanges.empty() ? 0 : 1;
    }
    for (const auto& op : changes.fileOperations) {
        counts.created += dynamic_cast<CreateFileChange*>(op.get()) ? 1 : 0;
        counts.renamed += dynamic_cast<RenameFileChange*>(op.get()) ? 1 : 0;
    }
    return counts;
}
