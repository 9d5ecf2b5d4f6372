#include "codemodel/NameChain.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace {
// The parts of a chain from the outermost on, or from the link after `shared` on.
void partsOf(const NameChain& chain, std::vector<QStringView>& out, const NameChain* shared = nullptr)
{
    out.clear();
    for (const NameChain* c = &chain; c != shared; c = c->outer())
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
    // Skew-binary jumps: the jump of a link depends on its depth alone, and any outer link of
    // a chain is reached in a number of steps that grows with the log of the depth.
    const NameChain* o = outerLink.data();
    if (o && o->jump && o->jump->jump && o->depth - o->jump->depth == o->jump->depth - o->jump->jump->depth)
        jump = o->jump->jump;
    else
        jump = o;
}

const NameChain* NameChain::linkAtDepth(int wanted) const
{
    const NameChain* c = this;
    while (c && c->depth > wanted)
        c = c->jump && c->jump->depth >= wanted ? c->jump : c->outer();
    return c;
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
    // the deepest shared link can differ. The links at one depth and the deepest shared one
    // are found through the jumps, so a deep nest is not walked link by link.
    const NameChain* x = a.linkAtDepth(std::min(a.depth, b.depth));
    const NameChain* y = b.linkAtDepth(std::min(a.depth, b.depth));
    if (x == y) // one chain goes on from the other: its text starts with the other's
        return a.total < b.total ? -1 : a.total > b.total ? 1 : 0;
    // x and y are at one depth, so are their jumps.
    while (x->outer() != y->outer()) {
        if (x->jump != y->jump) {
            x = x->jump;
            y = y->jump;
        } else {
            x = x->outer();
            y = y->outer();
        }
    }
    const NameChain* shared = x->outer();
    if (shared) {
        // The first parts after the shared link start at the same place of both texts.
        const QString& px = x->lastPart;
        const QString& py = y->lastPart;
        const qsizetype n = std::min(px.size(), py.size());
        const int c = std::u16string_view(reinterpret_cast<const char16_t*>(px.constData()), size_t(n))
                          .compare(std::u16string_view(reinterpret_cast<const char16_t*>(py.constData()), size_t(n)));
        if (c != 0)
            return c < 0 ? -1 : 1;
        // A text that ends with the shorter part is a start of the other.
        if (px.size() < py.size() && x == &a)
            return -1;
        if (py.size() < px.size() && y == &b)
            return 1;
    }
    // Both texts are the same up to the end of the shared link (if any): the rest decides.
    partsOf(a, leftParts, shared);
    partsOf(b, rightParts, shared);
    return compareParts(leftParts, rightParts);
}

int NameChain::compare(const NameChain& a, QStringView b)
{
    partsOf(a, leftParts);
    rightParts.assign(1, b);
    return compareParts(leftParts, rightParts);
}
