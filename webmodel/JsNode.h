#pragma once

// The common face of the JavaScript model's members and types: a name, the declaring
// position, the owner (a member's class, a class's enclosing scope) and the texts that
// completion, hover and the outline show.

#include "foundation/String.h"

#include <map>

class JsClass;
class JsFileUnit;
class JsNodeList;

// The page-local copies that stand for classes of other units (keyed by the class slot of a
// reference), and the scope being changed while members are merged.
struct JsOverlayMap
{
    // Classes merged into classes nest at most this deep: a member chain of a generated script
    // nests its classes as deep as it is long, and each level of a merge is a level of
    // recursion. Deeper members stay out of the copy.
    static constexpr int MaxMergeDepth = 400;

    std::map<const void*, void*> slotMap;
    JsClass* target = nullptr;
    int depth = 0; // of the merge running
};

class JsNode
{
public:
    enum Kind { MemberKind = 1, FunctionKind = 2, ObjectKind = 8 };

    explicit JsNode(int kind) : m_kind(kind) {}
    JsNode(const JsNode&) = delete;
    JsNode& operator=(const JsNode&) = delete;

    virtual void setName(const String& name) = 0;
    virtual String getName() const = 0;
    // A class's own flag; a member's owning class's flag.
    virtual bool isBuiltin() const = 0;
    // Built-in, or of another unit than the context's scope class (without a context: of any unit).
    bool isForeign(const JsNode* context) const;
    virtual ~JsNode() = default;
    // Hover text.
    virtual String getTypeText() const { return String::emptyString(); }
    // Completion-list text.
    virtual String getDescription() const { return getTypeText(); }
    // A new empty node of the same concrete class (not yet counted).
    virtual JsNode* newInstance() const = 0;
    // Takes over the other node's identity (name, parameters).
    virtual JsNode* assign(JsNode* other) { (void)other; return this; }
    // Merges the other node's content into this one.
    virtual void mergeFrom(JsNode* other, JsOverlayMap* map) { (void)other; (void)map; }
    // A member's class, a class itself.
    virtual JsClass* getScopeClass() const = 0;

    int kind() const { return m_kind; }
    JsClass* getOwner() const { return m_owner; }
    void setOwner(JsClass* owner) { m_owner = owner; }
    int declLine() const { return m_declLine; }
    int declColumn() const { return m_declColumn; }
    void setDeclPosition(int line, int column)
    {
        m_declLine = line;
        m_declColumn = column;
    }

private:
    JsClass* m_owner = nullptr;
    int m_declLine = 0;
    int m_declColumn = 0;
    int m_kind;
};
