#pragma once

// Element numbers of a page by a key (a line, a tag name), in key order and, within a key, in
// the order they were added (once in order, see add): what a multimap of the same entries
// iterates, in one array. A page
// has thousands of elements and is parsed again and again; the array is filled and freed in a
// few allocations where a tree takes one per entry.

#include <algorithm>
#include <utility>
#include <vector>

template <class Key>
class PageKeyIndex
{
public:
    using value_type = std::pair<Key, int>;
    using const_iterator = typename std::vector<value_type>::const_iterator;
    using Range = std::pair<const_iterator, const_iterator>;

    // At the end. An entry whose key is less than the last one's leaves the table out of order
    // until restoreOrder: a JSP page's elements come first, then the tags of its HTML parse, and
    // putting each tag in place at once would move the elements after it every time.
    void add(Key key, int id)
    {
        if (!entries.empty() && key < entries.back().first)
            inOrder = false;
        entries.emplace_back(std::move(key), id);
    }
    // Puts the entries in key order, those of equal keys in the order they were added (where a
    // multimap's insertion puts them).
    void restoreOrder()
    {
        if (inOrder)
            return;
        std::stable_sort(entries.begin(), entries.end(), [](const value_type& a, const value_type& b) { return a.first < b.first; });
        inOrder = true;
    }
    void reserve(size_t n) { entries.reserve(n); }
    void clear()
    {
        entries.clear();
        inOrder = true;
    }

    const_iterator begin() const { return entries.begin(); }
    const_iterator end() const { return entries.end(); }
    bool empty() const { return entries.empty(); }
    size_t size() const { return entries.size(); }

    template <class K>
    const_iterator lower_bound(const K& key) const
    {
        return std::lower_bound(entries.begin(), entries.end(), key, [](const value_type& e, const K& k) { return e.first < k; });
    }
    template <class K>
    const_iterator upper_bound(const K& key) const
    {
        return std::upper_bound(entries.begin(), entries.end(), key, [](const K& k, const value_type& e) { return k < e.first; });
    }
    template <class K>
    Range equal_range(const K& key) const
    {
        return {lower_bound(key), upper_bound(key)};
    }
    template <class K>
    size_t count(const K& key) const
    {
        const Range r = equal_range(key);
        return size_t(r.second - r.first);
    }

private:
    std::vector<value_type> entries;
    bool inOrder = true;
};
