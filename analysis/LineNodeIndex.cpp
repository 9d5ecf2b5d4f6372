/*
 * Keeps node lists by line in two stores, a vector for ordinary lines and a map for far ones, and
 * walks both through one numbering called a place. Places below the vector's size are line
 * numbers; the following ones count through the map's entries in key order. Growing or shifting
 * the vector renumbers the far places, so an iterator must not be kept across such a change.
 */
#include "analysis/LineNodeIndex.h"

#include <algorithm>
#include <iterator>

namespace {

const LineNodeIndex::Nodes& noNodes()
{
    static const LineNodeIndex::Nodes none;
    return none;
}

} // namespace

LineNodeIndex::Nodes& LineNodeIndex::operator[](int line)
{
    if (line < 0 || line >= DenseLimit)
        return far[line];
    if (static_cast<size_t>(line) >= dense.size())
        dense.resize(static_cast<size_t>(line) + 1);
    return dense[static_cast<size_t>(line)];
}

LineNodeIndex::iterator LineNodeIndex::find(int line)
{
    // A list that exists but is empty counts as missing, because clear() and erase() leave empty
    // lists behind.
    if (line >= 0 && line < DenseLimit) {
        if (static_cast<size_t>(line) < dense.size() && !dense[static_cast<size_t>(line)].empty())
            return iterator(this, line);
        return end();
    }
    const auto it = far.find(line);
    if (it == far.end() || it->second.empty())
        return end();
    // With 10 dense lists, the second far entry gets place 10 + 1 = 11.
    return iterator(this, static_cast<long long>(dense.size()) + std::distance(far.begin(), it));
}

LineNodeIndex::const_iterator LineNodeIndex::find(int line) const
{
    return const_cast<LineNodeIndex*>(this)->find(line);
}

const LineNodeIndex::Nodes& LineNodeIndex::at(int line) const
{
    const const_iterator it = find(line);
    return it == end() ? noNodes() : listAt(it.place);
}

LineNodeIndex::iterator LineNodeIndex::erase(iterator it)
{
    // Swapping with a temporary frees the list's memory, which clear() would keep. The emptied
    // entry itself stays, so no other place moves and the next one is place + 1.
    Nodes().swap(listAt(it.place));
    return iterator(this, it.place + 1);
}

void LineNodeIndex::clear()
{
    for (Nodes& nodes : dense)
        nodes.clear();
    far.clear();
}

bool LineNodeIndex::canShiftLines(int first, int delta) const
{
    if (delta >= 0 || first < 0 || static_cast<size_t>(first) >= dense.size())
        return true;
    if (first + delta < 0)
        return false;
    const auto at = dense.begin() + first;
    // For first = 10 and delta = -3, lists 7, 8 and 9 must be empty, since list 10 is to become
    // list 7.
    return std::all_of(at + delta, at, [](const Nodes& nodes) { return nodes.empty(); });
}

bool LineNodeIndex::shiftLines(int first, int delta)
{
    if (!canShiftLines(first, delta))
        return false;
    if (delta == 0 || first < 0 || static_cast<size_t>(first) >= dense.size())
        return true;
    const auto at = dense.begin() + first;
    if (delta > 0)
        dense.insert(at, static_cast<size_t>(delta), Nodes());
    else
        dense.erase(at + delta, at);
    return true;
}

long long LineNodeIndex::nextFilled(long long place) const
{
    const long long denseEnd = static_cast<long long>(dense.size());
    for (; place < denseEnd; ++place)
        if (!dense[static_cast<size_t>(place)].empty())
            return place;
    // Without this check farAt() could step beyond the map's end.
    if (place >= endPlace())
        return endPlace();
    // The place advances together with the map iterator, so what is returned still names the entry
    // found.
    for (auto it = farAt(place); it != far.end(); ++it, ++place)
        if (!it->second.empty())
            return place;
    return endPlace();
}

std::map<int, LineNodeIndex::Nodes>::const_iterator LineNodeIndex::farAt(long long place) const
{
    return std::next(far.begin(), static_cast<std::ptrdiff_t>(place - static_cast<long long>(dense.size())));
}

int LineNodeIndex::lineAt(long long place) const
{
    if (place < static_cast<long long>(dense.size()))
        return static_cast<int>(place);
    return farAt(place)->first;
}

const LineNodeIndex::Nodes& LineNodeIndex::listAt(long long place) const
{
    if (place < static_cast<long long>(dense.size()))
        return dense[static_cast<size_t>(place)];
    return farAt(place)->second;
}

LineNodeIndex::Nodes& LineNodeIndex::listAt(long long place)
{
    return const_cast<Nodes&>(static_cast<const LineNodeIndex*>(this)->listAt(place));
}
