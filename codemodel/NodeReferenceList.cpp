#include "codemodel/NodeReferenceList.h"

#include <algorithm>
#include <cmath>

namespace {

// The side array's size at which it is merged: at least this, else the square root of the
// main array's size.
const size_t MinimumRecentLimit = 64;

bool sortedContains(const std::vector<const void*>& list, const void* node)
{
    return std::binary_search(list.begin(), list.end(), node);
}

bool sortedRemove(std::vector<const void*>& list, const void* node)
{
    auto at = std::lower_bound(list.begin(), list.end(), node);
    if (at == list.end() || *at != node)
        return false;
    list.erase(at);
    return true;
}

// Both sorted: each node is found by descent from the last one, and the kept entries after
// the first removed one move once.
void sortedRemoveAll(std::vector<const void*>& list, const std::vector<const void*>& nodes)
{
    if (list.empty() || nodes.empty())
        return;
    auto read = std::lower_bound(list.begin(), list.end(), nodes.front());
    auto write = read;
    for (const void* node : nodes) {
        auto at = std::lower_bound(read, list.end(), node);
        write = std::move(read, at, write);
        read = at;
        if (read != list.end() && *read == node)
            ++read;
    }
    write = std::move(read, list.end(), write);
    list.erase(write, list.end());
}

} // namespace

bool NodeReferenceList::insert(const void* node)
{
    // Nodes met in address order (fresh allocations) append to the main array.
    if (recent.empty() && (main.empty() || main.back() < node)) {
        main.push_back(node);
        return true;
    }
    if (sortedContains(main, node))
        return false;
    auto at = std::lower_bound(recent.begin(), recent.end(), node);
    if (at != recent.end() && *at == node)
        return false;
    recent.insert(at, node);
    const size_t limit = std::max(MinimumRecentLimit, size_t(std::sqrt(double(main.size()))));
    if (recent.size() >= limit)
        mergeRecent();
    return true;
}

bool NodeReferenceList::remove(const void* node)
{
    return sortedRemove(main, node) || sortedRemove(recent, node);
}

void NodeReferenceList::removeSorted(const std::vector<const void*>& nodes)
{
    sortedRemoveAll(main, nodes);
    sortedRemoveAll(recent, nodes);
}

bool NodeReferenceList::contains(const void* node) const
{
    return sortedContains(main, node) || sortedContains(recent, node);
}

std::vector<const void*> NodeReferenceList::toVector() const
{
    std::vector<const void*> all;
    all.reserve(size());
    std::merge(main.begin(), main.end(), recent.begin(), recent.end(), std::back_inserter(all));
    return all;
}

void NodeReferenceList::mergeRecent()
{
    // In place from the back: the main array grows within its capacity (no fresh block, whose
    // pages would all be new, for every merge) and each entry moves at most once.
    size_t from = main.size();
    size_t taken = recent.size();
    main.resize(main.size() + recent.size());
    size_t to = main.size();
    while (taken > 0) {
        if (from > 0 && recent[taken - 1] < main[from - 1])
            main[--to] = main[--from];
        else
            main[--to] = recent[--taken];
    }
    recent.clear();
}
