#include "codemodel/NameChain.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace {
// The parts of a chain from the outermost on.
void partsOf(const NameChain& chain, std::vector<QStringView>& out)
{
    out.clear();
    for (const NameChain* c = &chain; c; c = c->outer())
        out.push_back(c->part());
    std::reverse(out.begin(), out.end());
}

// Walks the units of a list of parts.
class PartCursor
{
public:
    explicit PartCursor(const std::vector<QStringView>& parts) : parts(parts) { skipEmpty(); }
    bool atEnd() const { return index >= parts.size(); }
    // The units left in the current part.
    std::u16string_view run() const
    {
        const QStringView p = parts[index];
        return std::u16string_view(reinterpret_cast<const char16_t*>(p.utf16()) + offset, size_t(p.size() - offset));
    }
    void advance(size_t n)
    {
        offset += qsizetype(n);
        skipEmpty();
    }

private:
    void skipEmpty()
    {
        while (index < parts.size() && offset >= parts[index].size()) {
            ++index;
            offset = 0;
        }
    }
    const std::vector<QStringView>& parts;
    size_t index = 0;
    qsizetype offset = 0;
};

int compareParts(const std::vector<QStringView>& a, const std::vector<QStringView>& b)
{
    PartCursor x(a), y(b);
    while (!x.atEnd() && !y.atEnd()) {
        const std::u16string_view rx = x.run(), ry = y.run();
        const size_t n = std::min(rx.size(), ry.size());
        const int c = rx.substr(0, n).compare(ry.substr(0, n));
        if (c != 0)
            return c < 0 ? -1 : 1;
        x.advance(n);
        y.advance(n);
    }
    if (x.atEnd() && y.atEnd())
        return 0;
    return x.atEnd() ? -1 : 1;
}

// Reused by the comparisons of one thread: a deep chain has thousands of parts.
thread_local std::vector<QStringView> leftParts;
thread_local std::vector<QStringView> rightParts;
}

NameChain::NameChain(NameChainRef outer, QString part) : outerLink(std::move(outer)), lastPart(std::move(part))
{
    const qsizetype before = outerLink ? outerLink->total : 0;
    total = before + lastPart.size();
    depth = outerLink ? outerLink->depth + 1 : 0;
    headUnits = outerLink ? outerLink->headUnits : 0;
    for (qsizetype i = before; i < HeadUnits && i < total; ++i)
        headUnits |= uint64_t(lastPart[i - before].unicode()) << (16 * (HeadUnits - 1 - i));
}

NameChain::~NameChain()
{
    // Released one link at a time: a chain as deep as the deepest nest would otherwise
    // release itself recursively.
    NameChainRef next = std::move(const_cast<NameChainRef&>(outerLink));
    while (next && next->ref.loadRelaxed() == 1) {
        NameChainRef after = std::move(const_cast<NameChainRef&>(next->outerLink));
        next.reset();
        next = std::move(after);
    }
}

QString NameChain::text() const
{
    QString out;
    out.resize(total);
    QChar* end = out.data() + total;
    for (const NameChain* c = this; c; c = c->outer()) {
        end -= c->lastPart.size();
        std::copy(c->lastPart.constBegin(), c->lastPart.constEnd(), end);
    }
    return out;
}

int NameChain::compare(const NameChain& a, const NameChain& b)
{
    if (&a == &b)
        return 0;
    // Two chains of one nest share the links of their common start: only the parts after
    // the deepest shared link can differ.
    const NameChain* x = &a;
    const NameChain* y = &b;
    while (x->depth > y->depth)
        x = x->outer();
    while (y->depth > x->depth)
        y = y->outer();
    if (x == y) // one chain goes on from the other: its text starts with the other's
        return a.total < b.total ? -1 : a.total > b.total ? 1 : 0;
    const NameChain* belowX = x;
    const NameChain* belowY = y;
    while (x != y) {
        belowX = x;
        belowY = y;
        x = x->outer();
        y = y->outer();
    }
    if (x) {
        // The first parts after the shared link start at the same place of both texts.
        const QString& px = belowX->lastPart;
        const QString& py = belowY->lastPart;
        const qsizetype n = std::min(px.size(), py.size());
        const int c = std::u16string_view(reinterpret_cast<const char16_t*>(px.constData()), size_t(n))
                          .compare(std::u16string_view(reinterpret_cast<const char16_t*>(py.constData()), size_t(n)));
        if (c != 0)
            return c < 0 ? -1 : 1;
    }
    partsOf(a, leftParts);
    partsOf(b, rightParts);
    return compareParts(leftParts, rightParts);
}

int NameChain::compare(const NameChain& a, QStringView b)
{
    partsOf(a, leftParts);
    rightParts.assign(1, b);
    return compareParts(leftParts, rightParts);
}
