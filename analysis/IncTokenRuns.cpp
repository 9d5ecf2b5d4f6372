#include "analysis/IncTokenRuns.h"

#include <algorithm>
#include <cstring>

namespace {

// Tokens of one run when a list is put into runs: a split or a join re-anchors about this many.
constexpr size_t RunLength = 512;

IncToken* inc(const antlr::RefToken& token)
{
    return static_cast<IncToken*>(token.get());
}

// A counted token reference is one pointer to its count record, with no other state: moving its
// bytes moves the reference, and all-zero bytes are the null reference. The runtime's references
// copy (raise and lower the count) on every move, which would touch every token behind a change.
static_assert(sizeof(antlr::RefToken) == sizeof(void*), "a token reference is one pointer");

void moveReferences(antlr::RefToken* to, antlr::RefToken* from, size_t count)
{
    std::memmove(static_cast<void*>(to), static_cast<const void*>(from), count * sizeof(antlr::RefToken));
}

// Makes references whose bytes were moved elsewhere null, without giving up what they held.
void forgetReferences(antlr::RefToken* at, size_t count)
{
    std::memset(static_cast<void*>(at), 0, count * sizeof(antlr::RefToken));
}

// Replaces [first, end) of the list by `inserted`, moving the references behind without copies.
void splice(std::vector<antlr::RefToken>& tokens, size_t first, size_t end, const std::vector<antlr::RefToken>& inserted)
{
    const size_t size = tokens.size();
    const size_t removed = end - first;
    if (inserted.size() > removed) {
        const size_t grow = inserted.size() - removed;
        tokens.resize(size + grow); // null references, overwritten by the move
        moveReferences(tokens.data() + end + grow, tokens.data() + end, size - end);
        forgetReferences(tokens.data() + end, grow);
    } else if (inserted.size() < removed) {
        const size_t shrink = removed - inserted.size();
        const size_t gap = first + inserted.size();
        for (size_t i = gap; i < end; ++i)
            tokens[i] = antlr::RefToken();
        moveReferences(tokens.data() + gap, tokens.data() + end, size - end);
        forgetReferences(tokens.data() + size - shrink, shrink);
        tokens.resize(size - shrink);
    }
    std::copy(inserted.begin(), inserted.end(), tokens.begin() + static_cast<std::ptrdiff_t>(first));
}

} // namespace

IncTokenRuns::~IncTokenRuns() = default;

void IncTokenRuns::rebuild(const std::vector<antlr::RefToken>& tokens)
{
    release(tokens);
    addRuns(tokens, 0, 0, tokens.size());
}

void IncTokenRuns::release(const std::vector<antlr::RefToken>& tokens)
{
    for (const antlr::RefToken& t : tokens)
        inc(t)->attach(nullptr);
    runs.clear();
}

void IncTokenRuns::drop(IncToken* token)
{
    token->attach(nullptr);
    token->setIndex(-1);
}

size_t IncTokenRuns::runAt(size_t position) const
{
    const auto after = std::upper_bound(runs.begin(), runs.end(), position, [](size_t p, const Run& r) { return p < r.start; });
    return static_cast<size_t>(after - runs.begin()) - 1;
}

size_t IncTokenRuns::runEnd(size_t run, size_t listSize) const
{
    return run + 1 < runs.size() ? runs[run + 1].start : listSize;
}

void IncTokenRuns::splitAt(const std::vector<antlr::RefToken>& tokens, size_t position)
{
    if (runs.empty() || position >= tokens.size())
        return;
    const size_t run = runAt(position);
    if (runs[run].start == position)
        return;
    const size_t end = runEnd(run, tokens.size());
    const IncToken::Anchor* old = runs[run].anchor.get();
    auto anchor = std::make_unique<IncToken::Anchor>(*old);
    for (size_t i = position; i < end; ++i) {
        IncToken* t = inc(tokens[i]);
        if (t->anchoredTo() == old) // a token dropped already keeps its own place
            t->attach(anchor.get());
    }
    runs.insert(runs.begin() + static_cast<std::ptrdiff_t>(run + 1), Run{position, std::move(anchor)});
}

void IncTokenRuns::addRuns(const std::vector<antlr::RefToken>& tokens, size_t at, size_t first, size_t end)
{
    std::vector<Run> added;
    for (size_t start = first; start < end; start += RunLength) {
        auto anchor = std::make_unique<IncToken::Anchor>();
        const size_t stop = std::min(end, start + RunLength);
        for (size_t i = start; i < stop; ++i)
            inc(tokens[i])->attach(anchor.get());
        added.push_back(Run{start, std::move(anchor)});
    }
    runs.insert(runs.begin() + static_cast<std::ptrdiff_t>(at), std::make_move_iterator(added.begin()),
        std::make_move_iterator(added.end()));
}

void IncTokenRuns::joinAround(const std::vector<antlr::RefToken>& tokens, size_t fromRun, size_t toRun)
{
    toRun = std::min(toRun, runs.size());
    for (size_t r = fromRun; r + 1 < toRun && r + 1 < runs.size();) {
        const size_t end = runEnd(r + 1, tokens.size());
        if (end - runs[r].start > RunLength) {
            ++r;
            continue;
        }
        const IncToken::Anchor* into = runs[r].anchor.get();
        for (size_t i = runs[r + 1].start; i < end; ++i)
            inc(tokens[i])->attach(into);
        runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(r + 1));
        --toRun;
    }
}

void IncTokenRuns::replace(std::vector<antlr::RefToken>& tokens, size_t first, size_t end, const std::vector<antlr::RefToken>& inserted,
    int offsetShift, int lineShift)
{
    const int countShift = static_cast<int>(inserted.size()) - static_cast<int>(end - first);
    splitAt(tokens, first);
    splitAt(tokens, end);
    // The runs of the replaced tokens go; those behind move.
    const auto gone = std::lower_bound(runs.begin(), runs.end(), first, [](const Run& r, size_t p) { return r.start < p; });
    const auto kept = std::lower_bound(gone, runs.end(), end, [](const Run& r, size_t p) { return r.start < p; });
    for (auto r = kept; r != runs.end(); ++r) {
        r->anchor->offset += offsetShift;
        r->anchor->line += lineShift;
        r->anchor->index += countShift;
        r->start = static_cast<size_t>(static_cast<std::ptrdiff_t>(r->start) + countShift);
    }
    const size_t at = static_cast<size_t>(runs.erase(gone, kept) - runs.begin());

    splice(tokens, first, end, inserted);
    const size_t before = runs.size();
    addRuns(tokens, at, first, first + inserted.size());
    const size_t added = runs.size() - before;
    joinAround(tokens, at > 0 ? at - 1 : 0, at + added + 1);
}
