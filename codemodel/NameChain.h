#pragma once

#include <QSharedData>
#include <QString>

#include <cstdint>

class NameChain;
using NameChainRef = QExplicitlySharedDataPointer<const NameChain>;

// A text kept as an outer text and a last part: the flat name of a nested class is its
// enclosing class's flat name and "$Inner". The flat names of a deep nest share their
// common starts this way instead of each holding the whole text.
class NameChain : public QSharedData
{
public:
    static constexpr int HeadUnits = 4;

    NameChain(NameChainRef outer, QString part);
    ~NameChain();
    NameChain(const NameChain&) = delete;
    NameChain& operator=(const NameChain&) = delete;

    const NameChain* outer() const { return outerLink.data(); }
    const NameChainRef& outerRef() const { return outerLink; }
    const QString& part() const { return lastPart; }
    // The length of the whole text.
    qsizetype length() const { return total; }
    // The first four code units of the whole text, big-endian and zero-padded.
    uint64_t head() const { return headUnits; }
    QString text() const;

    // Three-way comparison of the whole texts, unit by unit (unsigned 16-bit values), as the
    // joined texts would compare.
    static int compare(const NameChain& a, const NameChain& b);
    static int compare(const NameChain& a, QStringView b);

private:
    // The outer link `wanted` links from the first (this one when it is not that deep).
    const NameChain* linkAtDepth(int wanted) const;

    NameChainRef outerLink;
    QString lastPart;
    qsizetype total = 0;
    uint64_t headUnits = 0;
    int depth = 0; // links before this one
    const NameChain* jump = nullptr; // an outer link (kept by outerLink's chain) for long steps
};
