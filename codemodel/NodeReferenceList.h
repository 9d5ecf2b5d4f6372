#pragma once

#include <cstddef>
#include <vector>

// The syntax nodes indexed under one name, as a set of addresses listed in address order.
// Nodes come in the order a walk meets them, which is not address order when the node
// allocator hands out reused blocks: a single sorted array would move half its entries for
// every node added. New nodes go to a small sorted side array instead, merged into the main
// one whenever it grows past about the square root of the main one's size, so adding costs
// that square root (amortised) rather than the list's length.
class NodeReferenceList
{
public:
    // False when the node was already listed.
    bool insert(const void* node);
    // False when the node was not listed.
    bool remove(const void* node);
    // Removes the nodes given (sorted, repeats and nodes never listed allowed) in one pass
    // over each array.
    void removeSorted(const std::vector<const void*>& nodes);
    bool contains(const void* node) const;
    bool isEmpty() const { return main.empty() && recent.empty(); }
    size_t size() const { return main.size() + recent.size(); }
    // Every node, in address order.
    std::vector<const void*> toVector() const;

private:
    void mergeRecent();

    std::vector<const void*> main;
    std::vector<const void*> recent;
};
