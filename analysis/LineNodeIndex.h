#pragma once

#include <antlr/AST.hpp>

#include <cstddef>
#include <iterator>
#include <map>
#include <type_traits>
#include <vector>

// Syntax nodes by the line they were recorded at, as the node index of a source file keeps
// them. Lines run densely from 1 to the file's last, so the lists sit in a vector by line
// number rather than a hash table; clearing the index before the next walk keeps every list's
// room, so that a walk of an unchanged file fills the same lists again without allocating.
// Iteration visits the lines that hold nodes, in ascending order, as (line, nodes) pairs.
class LineNodeIndex
{
public:
    using Nodes = std::vector<antlr::RefAST>;

    template <bool Const> class Iterator
    {
        using Owner = std::conditional_t<Const, const LineNodeIndex, LineNodeIndex>;
        using NodesRef = std::conditional_t<Const, const Nodes&, Nodes&>;

    public:
        struct Entry;
        struct Arrow;
        using iterator_category = std::forward_iterator_tag;
        using value_type = Entry;
        using difference_type = std::ptrdiff_t;
        using pointer = Arrow;
        using reference = Entry;

        struct Entry
        {
            int first;
            NodesRef second;
        };
        struct Arrow
        {
            Entry entry;
            const Entry* operator->() const { return &entry; }
        };

        Iterator(Owner* owner, long long place) : owner(owner), place(owner->nextFilled(place)) {}
        Entry operator*() const { return {owner->lineAt(place), owner->listAt(place)}; }
        Arrow operator->() const { return {**this}; }
        Iterator& operator++()
        {
            place = owner->nextFilled(place + 1);
            return *this;
        }
        bool operator==(const Iterator& other) const { return place == other.place; }
        bool operator!=(const Iterator& other) const { return place != other.place; }
        operator Iterator<true>() const { return Iterator<true>(owner, place); }

    private:
        friend class LineNodeIndex;
        Owner* owner;
        long long place; // a dense line, or past them an entry of the far lines
    };
    using iterator = Iterator<false>;
    using const_iterator = Iterator<true>;

    iterator begin() { return iterator(this, 0); }
    iterator end() { return iterator(this, endPlace()); }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, endPlace()); }

    // The list of a line, made when missing.
    Nodes& operator[](int line);
    // The line's entry, or end() when the line holds no node.
    iterator find(int line);
    const_iterator find(int line) const;
    const Nodes& at(int line) const;
    // How many nodes the line holds.
    size_t countAt(int line) const
    {
        if (line >= 0 && line < DenseLimit)
            return static_cast<size_t>(line) < dense.size() ? dense[static_cast<size_t>(line)].size() : 0;
        return at(line).size();
    }
    // Empties the line's list and lets its room go; answers the next line's entry.
    iterator erase(iterator it);

    bool empty() const { return begin() == end(); }
    // How many lines may hold nodes (room to reserve for a list of them).
    size_t size() const { return dense.size() + far.size(); }
    // Empties every list, keeping its room for the next walk.
    void clear();
    // Moves the lists of the lines from `first` on by `delta` lines (lines were inserted or
    // deleted before them). The lines that a negative delta drops must be empty: false, and
    // nothing moved, when one is not.
    bool shiftLines(int first, int delta);
    // Whether shiftLines(first, delta) would move the lines.
    bool canShiftLines(int first, int delta) const;

private:
    // Lines beyond this (or below 0) never come from a real file; they are kept apart.
    static constexpr int DenseLimit = 1 << 24;

    long long endPlace() const { return static_cast<long long>(dense.size() + far.size()); }
    long long nextFilled(long long place) const;
    int lineAt(long long place) const;
    const Nodes& listAt(long long place) const;
    Nodes& listAt(long long place);
    std::map<int, Nodes>::const_iterator farAt(long long place) const;

    std::vector<Nodes> dense;
    std::map<int, Nodes> far;
};
