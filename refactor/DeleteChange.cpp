/*
 * Deletes a piece of text and, when it is the source of a move, hands that text to the insertion
 * at the target. The length comes from oldText or from the end position, and positions are looked
 * up in the document at each call. In a move, apply() first carries out the changes nested in the
 * range, gives the text before the split to moveTarget and then deletes the whole range.
 * movedText() computes that text on a copy. The sorting functions supply the order that nested
 * changes rely on.
 */
#include "refactor/DeleteChange.h"

#include "refactor/ChangeDocument.h"
#include "refactor/InsertChange.h"
#include "refactor/ReplaceChange.h"
#include "refactor/TextDocument.h"

#include <algorithm>

DeleteChange::DeleteChange(int line, int column, QByteArray old) : TextChange(line, column)
{
    oldText = std::move(old);
}

DeleteChange::DeleteChange(int line, int column, int toLine, int toColumn) : TextChange(line, column)
{
    endLine = toLine;
    endColumn = toColumn;
}

int DeleteChange::rangeLength(const ChangeDocument& document) const
{
    if (!hasEnd())
        return int(oldText.size());
    return endPosition(document) - startPosition(document);
}

int DeleteChange::lengthDelta(const ChangeDocument& document) const
{
    return -rangeLength(document);
}

bool DeleteChange::covers(const ChangeDocument& document, const TextChange& other) const
{
    const int s = startPosition(document);
    const int l = rangeLength(document);
    const int p = other.startPosition(document);
    // Strict at both ends: with s = 10 and l = 5, starts 11 to 14 are covered, 10 and 15 are not.
    if (s < p && p < s + l)
        return true;
    return p == s && dynamic_cast<const ReplaceChange*>(&other) != nullptr;
}

int DeleteChange::applyNested(ChangeDocument& document)
{
    sortChanges(nestedChanges, false);
    int total = 0;
    // From the last change to the first, so that one change does not shift the places of those
    // still to come. Each delta is read before its change alters the text.
    for (auto it = nestedChanges.rbegin(); it != nestedChanges.rend(); ++it) {
        total += (*it)->lengthDelta(document);
        (*it)->recordPosition(document);
        (*it)->apply(document);
    }
    return total;
}

QByteArray DeleteChange::movedText(const ChangeDocument& document) const
{
    TextDocument copy(document.textRange(0, document.length()), document.tabWidth());
    const int s = startPosition(copy);
    // k is the number of bytes behind the split, which do not belong to the moved text. Measured
    // from the end, it survives nested edits before the split: a range from 10 to 22 split at 20
    // gives k = 2, and nested changes that add 3 bytes give the text from 10 to 23.
    const int k = s + rangeLength(copy) - copy.findColumn(splitLine, splitColumn);
    int total = 0;
    // The nested changes are filed for this range only; applying them to the copy leaves the
    // originals to the real deletion.
    std::vector<TextChange*> order;
    for (const auto& c : nestedChanges)
        order.push_back(c.get());
    std::stable_sort(order.begin(), order.end(), [](const TextChange* a, const TextChange* b) { return changeOrderBefore(*a, *b); });
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if (!(*it)->isSwitchedOn())
            continue;
        total += (*it)->lengthDelta(copy);
        InsertChange* target = nullptr;
        auto* nestedMove = dynamic_cast<DeleteChange*>(*it);
        if (nestedMove)
            target = nestedMove->moveTarget;
        // Applying a nested move to the copy also fills its insertion's newText and clears its
        // moveSource, so both are kept here and put back.
        const QByteArray keep = target ? target->newText : QByteArray();
        DeleteChange* keepSource = target ? target->moveSource : nullptr;
        (*it)->apply(copy);
        if (target) { // the real application links them again
            target->newText = keep;
            target->moveSource = keepSource;
        }
    }
    const int e = s + rangeLength(document) + total;
    return copy.textRange(s, e - k);
}

bool DeleteChange::apply(ChangeDocument& document)
{
    if (!isSwitchedOn())
        return false;
    const int s = startPosition(document);
    int e = s + rangeLength(document);
    if (!moveTarget) {
        document.deleteText(s, e - s);
        return true;
    }
    const int k = e - document.findColumn(splitLine, splitColumn);
    e += applyNested(document);
    oldText = document.textRange(s, e);
    newText = document.textRange(s, e - k);
    // Only while the insertion still names this deletion as its source; clearing the link marks
    // the text as handed over.
    if (moveTarget->moveSource == this) {
        moveTarget->newText = newText + ", ";
        moveTarget->moveSource = nullptr;
    }
    document.deleteText(s, int(oldText.size()));
    return true;
}

QString DeleteChange::describeHtml(const ChangeDocument&) const
{
    QString text = QString::fromUtf8(oldText).trimmed();
    qsizetype cut = text.indexOf(QLatin1Char('\r'));
    if (cut < 0)
        cut = text.indexOf(QLatin1Char('\n'));
    if (cut >= 0)
        text.truncate(cut);
    return QLatin1String("<s>") + escapeChangeHtml(text) + QLatin1String("</s>");
}

bool changeOrderBefore(const TextChange& a, const TextChange& b)
{
    if (a.startLine != b.startLine)
        return a.startLine < b.startLine;
    if (a.startColumn != b.startColumn)
        return a.startColumn < b.startColumn;
    return dynamic_cast<const DeleteChange*>(&a) == nullptr && dynamic_cast<const DeleteChange*>(&b) != nullptr;
}

void sortChanges(std::vector<std::unique_ptr<TextChange>>& changes, bool stable)
{
    const auto before = [](const std::unique_ptr<TextChange>& a, const std::unique_ptr<TextChange>& b) { return changeOrderBefore(*a, *b); };
    if (stable)
        std::stable_sort(changes.begin(), changes.end(), before);
    else
        std::sort(changes.begin(), changes.end(), before);
}
