#pragma once

// What a syntax-tree node needs of the code unit (package, class, method, field, statement scope)
// that the tree walker builds from it. The code model implements it; the parser only stores the
// pointer and walks up scopes.
class TreeCodeUnit
{
public:
    // Kind bit of class-like units.
    static constexpr int ClassKindBit = 4;

    virtual ~TreeCodeUnit() = default;
    virtual int getKind() const = 0;
    virtual TreeCodeUnit* getScopeParent() const = 0;
};
