#pragma once

#include "codemodel/AstNodeHandle.h"
#include "codemodel/CodeUnit.h"
#include "parsers/java/TNode.h"
#include "parsers/java/TreeCodeUnit.h"

#include <antlr/AST.hpp>

// The syntax node of a declaration or statement as the model holds it. It keeps the node
// alive and links it back to its code unit: the node's code-unit link points at a small
// adapter owned by this handle, so the node never points at a unit that has gone away.
class TreeNodeHandle : public AstNodeHandle
{
public:
    explicit TreeNodeHandle(const antlr::RefAST& node);
    ~TreeNodeHandle() override;

    // A walk makes a handle for every declaration and statement and the next parse frees them
    // all: they take blocks of the syntax nodes' pool, beside the nodes they hold, rather than
    // the general heap's (which they use when the pool is off or full).
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    bool getStart(int& line, int& column) const override;
    bool getEnd(int& line, int& column) const override;
    CodeUnit* getCodeUnit() const override { return link.unit; }
    void setCodeUnit(CodeUnit* unit) override;

    const antlr::RefAST& getNode() const { return node; }
    TNode* getTNode() const { return asTNode(node); }

    // The code unit linked to a node through a handle, or null.
    static CodeUnit* codeUnitOf(TNode* node);
    static CodeUnit* enclosingCodeUnitOf(TNode* node);

private:
    class Link final : public TreeCodeUnit
    {
    public:
        int getKind() const override { return unit ? unit->getKind() : 0; }
        TreeCodeUnit* getScopeParent() const override { return nullptr; }
        CodeUnit* unit = nullptr;
    };

    antlr::RefAST node;
    Link link;
};

using TreeNodeHandleRef = antlr_improved::RefCount<TreeNodeHandle>;

TreeNodeHandleRef makeNodeHandle(const antlr::RefAST& node);
