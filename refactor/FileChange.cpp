/*
 * Collects the edits planned for one file and carries them out on a preview document, an open
 * editor or the file on disk. addChange settles a new edit against those already filed: it is
 * merged into a deletion, nested in a move, dropped or appended to textChanges. Places are
 * compared on the document that loadDocument reads. applyToDocument walks the list from its end,
 * and for a preview computePreviewPositions then works out where the edits show. apply adds the
 * reading, journaling, writing and reporting of a real run.
 */
#include "refactor/FileChange.h"
#include "foundation/RegularFile.h"

#include "refactor/ApplyJournal.h"
#include "refactor/ApplyReport.h"
#include "refactor/DeleteChange.h"
#include "refactor/InsertChange.h"
#include "refactor/OpenDocuments.h"

#include "foundation/FileUtils.h"
#include "foundation/FileWriteTime.h"

#include <QFile>

#include <algorithm>

FileChange::FileChange(QString filePath, int page, int tabs) : ChangeFile(std::move(filePath)), codePage(page), tabWidth(tabs) {}

void FileChange::addChange(std::unique_ptr<TextChange> change)
{
    if (!document)
        loadDocument();
    // A merged deletion is not filed itself: the one it joined now has the whole range. Moves skip
    // the merge, since their text is still wanted at the destination.
    if (auto* deletion = dynamic_cast<DeleteChange*>(change.get()); deletion && !deletion->moveTarget && mergeDeletion(*deletion))
        return;
    DeleteChange* covering = nullptr;
    for (const auto& c : textChanges) {
        auto* d = dynamic_cast<DeleteChange*>(c.get());
        if (d && d->covers(*document, *change)) {
            covering = d;
            break;
        }
    }
    if (!covering) {
        // The change belongs to the group filed last, so a group must be added before its changes.
        if (!groupChanges.empty())
            change->group = groupChanges.back().get();
        textChanges.push_back(std::move(change));
        return;
    }
    if (!covering->moveTarget)
        return; // the text it would touch is deleted anyway
    for (;;) {
        DeleteChange* inner = nullptr;
        for (const auto& c : covering->nestedChanges) {
            auto* d = dynamic_cast<DeleteChange*>(c.get());
            if (d && d->moveTarget && d->covers(*document, *change)) {
                inner = d;
                break;
            }
        }
        if (!inner)
            break;
        covering = inner;
    }
    covering->nestedChanges.push_back(std::move(change));
}

namespace {

DeleteChange* plainDeletion(TextChange* change)
{
    auto* d = dynamic_cast<DeleteChange*>(change);
    return d && !d->moveTarget ? d : nullptr;
}

} // namespace

bool FileChange::mergeDeletion(const DeleteChange& deletion)
{
    // Positions are offsets in the loaded document, with the end exclusive. With 10-20 and 30-40
    // filed, a new deletion of 15-35 first joins 10-20 and becomes 10-35, then reaches 30-40 and
    // becomes 10-40; the first one is the keeper and the second is erased.
    int start = deletion.startPosition(*document);
    int end = start + deletion.rangeLength(*document);
    int startLine = deletion.startLine;
    int startColumn = deletion.startColumn;
    DeleteChange* keeper = nullptr;
    // Every plain deletion that shares text with the union joins it, until none is left.
    for (bool joined = true; joined;) {
        joined = false;
        for (auto it = textChanges.begin(); it != textChanges.end(); ++it) {
            DeleteChange* d = plainDeletion(it->get());
            if (!d || d == keeper)
                continue;
            const int s = d->startPosition(*document);
            const int e = s + d->rangeLength(*document);
            // Both comparisons are strict, so deletions that merely touch, such as 10-20 and
            // 20-30, stay apart.
            if (!(s < end && start < e))
                continue;
            if (s < start) {
                start = s;
                startLine = d->startLine;
                startColumn = d->startColumn;
            }
            end = std::max(end, e);
            if (!keeper)
                keeper = d;
            else
                textChanges.erase(it);
            // The union may have grown and erase may have invalidated the iterator, so the search
            // starts again from the front; a deletion passed over earlier may share text with the
            // union now.
            joined = true;
            break;
        }
    }
    if (!keeper)
        return false;
    // The union, by its first place and the text it removes (which the preview shows).
    keeper->startLine = startLine;
    keeper->startColumn = startColumn;
    keeper->endLine = keeper->endColumn = -1;
    keeper->oldText = document->textRange(start, end);
    // A change strictly inside the union would touch text that goes.
    textChanges.erase(std::remove_if(textChanges.begin(), textChanges.end(),
                                     [&](const std::unique_ptr<TextChange>& c) {
                                         // Both halves of a move stay, because they point at each
                                         // other without owning, and the other half would be left
                                         // with a dead pointer. For a union of 10-40 an insertion
                                         // at 10 or at 40 stays too, while one at 11 goes.
                                         auto* insert = dynamic_cast<InsertChange*>(c.get());
                                         if (c.get() == keeper || (dynamic_cast<DeleteChange*>(c.get()) && !plainDeletion(c.get()))
                                             || (insert && insert->moveSource))
                                             return false;
                                         const int p = c->startPosition(*document);
                                         return start < p && p < end;
                                     }),
                      textChanges.end());
    return true;
}

void FileChange::addGroupChange(std::unique_ptr<TextChange> change)
{
    groupChanges.push_back(std::move(change));
}

void FileChange::addMove(bool withDeleteBefore, int srcLine, int srcColumn, int destLine, int destColumn, int srcEndLine, int srcEndColumn,
                         int beforeLine, int beforeColumn, int splitLine, int splitColumn)
{
    // Callers count lines and columns from 1, the changes from 0. The two halves are linked before
    // they are filed, so that addChange sees the deletion as a move and does not merge it.
    auto insert = std::make_unique<InsertChange>(destLine - 1, destColumn - 1, QByteArray());
    auto remove = std::make_unique<DeleteChange>(srcLine - 1, srcColumn - 1, srcEndLine - 1, srcEndColumn - 1);
    remove->splitLine = splitLine - 1;
    remove->splitColumn = splitColumn - 1;
    insert->moveSource = remove.get();
    remove->moveTarget = insert.get();
    DeleteChange* move = remove.get();
    if (withDeleteBefore)
        addDeleteBefore(move, beforeLine, beforeColumn);
    addChange(std::move(insert));
    addChange(std::move(remove));
}

void FileChange::addDeleteBefore(DeleteChange* move, int line, int column)
{
    addChange(std::make_unique<DeleteChange>(line - 1, column - 1, move->startLine, move->startColumn));
}

bool FileChange::loadDocument()
{
    // Loading again replaces the document, and with it the edits applied to it so far. source is
    // replaced too, which writeText needs for encoding the text.
    source = ClosedFileText::load(getSourcePath());
    document = std::make_unique<TextDocument>(source ? source->text() : QByteArray(), tabWidth);
    if (source && encoding == 0)
        encoding = source->encoding();
    return source.has_value();
}

void FileChange::applyToDocument(bool preview, ChangeDocument* target)
{
    if (!enabled || !target)
        return;
    if (!preview)
        target->beginUndoAction();
    for (const auto& g : groupChanges)
        g->recordPosition(*target);
    // Going from the end, an edit leaves the places of the changes still to come as they were, as
    // long as the list is in text order.
    for (auto it = textChanges.rbegin(); it != textChanges.rend(); ++it) {
        TextChange& change = **it;
        if (!change.enabled)
            continue;
        change.recordPosition(*target);
        if (preview && !change.isApplicable())
            continue;
        change.apply(*target);
    }
    if (preview) {
        // computePreviewPositions goes through the groups with a single index and so needs them
        // ordered by position.
        std::stable_sort(groupChanges.begin(), groupChanges.end(),
                         [](const auto& a, const auto& b) { return a->recordedStart < b->recordedStart; });
        computePreviewPositions();
    } else {
        target->endUndoAction();
    }
}

void FileChange::computePreviewPositions()
{
    // total is the growth caused by the changes before the current one. If a change at 10 adds 4
    // characters, the next one at 30 shows at 34, and a group recorded at 20 shows at 24.
    int total = 0;
    size_t group = 0;
    for (const auto& c : textChanges) {
        if (!c->enabled)
            continue;
        c->previewPosition = c->recordedStart + total;
        while (group < groupChanges.size() && groupChanges[group]->previewPosition == -1
               && groupChanges[group]->recordedStart <= c->recordedStart) {
            groupChanges[group]->previewPosition = groupChanges[group]->recordedStart + total;
            ++group;
        }
        if (c->isApplicable())
            total += c->recordedDelta;
    }
}

bool FileChange::writeText(const QString& target, const QByteArray& text, QString& reason) const
{
    // Without a source there is no known encoding, and the bytes go out as they are. Otherwise a
    // text that cannot be encoded stops here, before the target is touched.
    if (!source)
        return writeFileAtomically(target, text, &reason);
    const std::optional<QByteArray> bytes = source->encodeExactly(text, reason);
    return bytes && writeFileAtomically(target, *bytes, &reason);
}

bool FileChange::hasWork() const
{
    return enabled && std::any_of(textChanges.begin(), textChanges.end(), [](const auto& c) { return c->enabled; });
}

bool FileChange::canPerform(OpenDocuments&, std::set<QString>&, QString& reason) const
{
    if (!hasWork())
        return true;
    reason = checkReplaceable(path);
    return reason.isEmpty();
}

namespace {

// The file's bytes as they are before it is written, for putting them back.
bool readBytes(const QString& path, QByteArray& bytes)
{
    std::optional<QByteArray> read = RegularFile::readWhole(path);
    if (!read)
        return false;
    bytes = std::move(*read);
    return true;
}

// The text with every line end (CR LF, CR, LF) as LF.
QByteArray withLfLineEnds(QByteArray text)
{
    // CR LF goes first: replacing the lone CR first would turn the pair into two line ends.
    return text.replace("\r\n", "\n").replace('\r', '\n');
}

} // namespace

bool FileChange::onlyLineEndsDiffer(const QByteArray& editorText)
{
    // Reads the file again, so document and source are replaced by this call. Equal texts give
    // false, which leaves the file to the editor path in apply.
    if (!loadDocument())
        return false;
    const QByteArray fileText = source->text();
    return editorText != fileText && withLfLineEnds(editorText) == withLfLineEnds(fileText);
}

bool FileChange::apply(OpenDocuments& documents, ApplyReport& report, ApplyJournal& journal)
{
    if (!hasWork())
        return true;
    QByteArray oldBytes;
    // Its time too: a change that is put back leaves the file as a build tool last saw it.
    const FileWriteTime oldTime = FileWriteTime::of(path);
    if (!readBytes(path, oldBytes)) {
        // Never written as if it were empty.
        report.add(ApplyEvent::Failed, path, QStringLiteral("cannot be read"));
        return false;
    }
    QString reason;
    const bool unsaved = documents.hasUnsavedChanges(path);
    ChangeDocument* open = documents.openText(path);
    // An editor that made the line ends of the file one when it opened it, and changed nothing
    // else: the file gets only the changed lines, each other byte as it was, and the editor
    // reads it again.
    bool reread = false;
    if (open && onlyLineEndsDiffer(open->textRange(0, open->length()))) {
        journal.editorChanged(path, QByteArray(), false);
        open = nullptr;
        reread = true;
    }
    if (open) {
        // The old text goes to the journal before the edit, because a failed save returns with the
        // changes already in the editor.
        journal.editorChanged(path, open->textRange(0, open->length()), unsaved);
        applyToDocument(false, open);
        if (!documents.saveApplied(path, reason)) {
            report.add(ApplyEvent::Failed, path, reason);
            return false;
        }
        journal.written(path, std::move(oldBytes), oldTime);
        report.add(ApplyEvent::Wrote, path);
        return true;
    }
    // A fresh load keeps edits that a preview made in the document out of the file.
    if (!loadDocument()) {
        report.add(ApplyEvent::Failed, path, QStringLiteral("cannot be read"));
        return false;
    }
    applyToDocument(false, document.get());
    if (!writeText(path, document->text(), reason)) {
        report.add(ApplyEvent::Failed, path, reason);
        return false;
    }
    journal.written(path, std::move(oldBytes), oldTime);
    report.add(ApplyEvent::Wrote, path);
    if (reread)
        documents.reloadKeepingMarks(path);
    return true;
}
