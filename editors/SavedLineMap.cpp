#include "editors/SavedLineMap.h"

#include <algorithm>

namespace {

// Beyond this many inserted and deleted lines the pairing costs too much for a click; the
// lines around the edits are still paired from both ends.
constexpr int MaxEditDistance = 2000;

} // namespace

SavedLineMap::SavedLineMap(const QByteArray& edited, const QByteArray& saved)
{
    const QList<QByteArray> a = linesOf(edited);
    const QList<QByteArray> b = linesOf(saved);
    const int n = int(a.size());
    const int m = int(b.size());
    m_saved.assign(size_t(n), 0);
    int head = 0;
    while (head < n && head < m && a[head] == b[head]) {
        m_saved[size_t(head)] = head + 1;
        ++head;
    }
    int tail = 0;
    while (tail < n - head && tail < m - head && a[n - 1 - tail] == b[m - 1 - tail]) {
        m_saved[size_t(n - 1 - tail)] = m - tail;
        ++tail;
    }
    if (!pairCommonLines(a, b, head, n - tail, m - tail))
        pairReplacedLines(head, n - tail, head, m - tail);
}

int SavedLineMap::savedLineOf(int editedLine) const
{
    if (editedLine < 1 || editedLine > int(m_saved.size()))
        return 0;
    return m_saved[size_t(editedLine - 1)];
}

QList<QByteArray> SavedLineMap::linesOf(const QByteArray& text)
{
    QList<QByteArray> lines = text.split('\n');
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return lines;
}

bool SavedLineMap::pairCommonLines(const QList<QByteArray>& edited, const QList<QByteArray>& saved, int from, int editedEnd,
                                   int savedEnd)
{
    // The greedy shortest edit script over the middle part, keeping each round's furthest
    // reaches for the way back (their room grows with the square of the distance only).
    const int n = editedEnd - from;
    const int m = savedEnd - from;
    if (n == 0 || m == 0) {
        pairReplacedLines(from, editedEnd, from, savedEnd);
        return true;
    }
    const auto same = [&](int x, int y) { return edited[from + x] == saved[from + y]; };
    // Round d keeps the furthest edited line reached on each diagonal k = x - y in [-d, d]
    // (at k + d), -1 where no path of d steps inside the texts gets. A step takes one edited
    // line (from diagonal k - 1) or one saved line (from diagonal k + 1); the first position
    // of diagonal k in round d, and whether it came from k + 1:
    std::vector<std::vector<int>> rounds;
    const auto stepTo = [&](int d, int k, bool* fromAbove) {
        if (d == 0) {
            *fromAbove = false;
            return 0;
        }
        const std::vector<int>& before = rounds[size_t(d - 1)];
        int down = k + 1 <= d - 1 ? before[size_t(k + 1 + d - 1)] : -1;
        if (down >= 0 && down - k > m)
            down = -1;
        int right = k - 1 >= -(d - 1) ? before[size_t(k - 1 + d - 1)] : -1;
        if (right >= 0 && ++right > n)
            right = -1;
        *fromAbove = down >= right;
        return std::max(down, right);
    };
    int distance = -1;
    int endK = 0;
    for (int d = 0; d <= std::min(n + m, MaxEditDistance) && distance < 0; ++d) {
        std::vector<int> reach(size_t(2 * d + 1), -1);
        for (int k = -d; k <= d; k += 2) {
            bool fromAbove = false;
            int x = stepTo(d, k, &fromAbove);
            if (x < 0)
                continue;
            int y = x - k;
            while (x < n && y < m && same(x, y)) {
                ++x;
                ++y;
            }
            reach[size_t(k + d)] = x;
            if (x == n && y == m && distance < 0) {
                distance = d;
                endK = k;
            }
        }
        rounds.push_back(std::move(reach));
    }
    if (distance < 0)
        return false;
    // Back from the end: each round ends in a diagonal run of paired lines; what lies between
    // two runs was added, dropped or replaced.
    int x = n;
    int y = m;
    int k = endK;
    std::vector<std::pair<int, int>> pairs; // (edited, saved), from 0, end first
    for (int d = distance; d >= 0; --d) {
        bool fromAbove = false;
        const int runStartX = stepTo(d, k, &fromAbove);
        while (x > runStartX) {
            --x;
            --y;
            pairs.emplace_back(x, y);
        }
        if (d == 0)
            break;
        // Back over the step into the previous round's reach.
        if (fromAbove) {
            ++k;
            y -= 1;
        } else {
            --k;
            x -= 1;
        }
    }
    std::reverse(pairs.begin(), pairs.end());
    int editedAt = 0;
    int savedAt = 0;
    for (const auto& [e, s] : pairs) {
        pairReplacedLines(from + editedAt, from + e, from + savedAt, from + s);
        m_saved[size_t(from + e)] = from + s + 1;
        editedAt = e + 1;
        savedAt = s + 1;
    }
    pairReplacedLines(from + editedAt, editedEnd, from + savedAt, savedEnd);
    return true;
}

void SavedLineMap::pairReplacedLines(int editedFrom, int editedTo, int savedFrom, int savedTo)
{
    for (int e = editedFrom, s = savedFrom; e < editedTo && s < savedTo; ++e, ++s)
        m_saved[size_t(e)] = s + 1;
}
