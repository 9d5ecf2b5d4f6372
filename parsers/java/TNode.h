#pragma once

#include "parsers/java/SmallObjectCache.h"

#include <antlr/ASTRefCount.hpp>
#include <antlr/CommonAST.hpp>
#include <antlr/TokenRefCount.hpp>
#include <antlr/Token.hpp>

#include <string>
#include <utility>

class TreeCodeUnit;
class TNode;
typedef antlr::ASTRefCount<TNode> RefTNode;

// The node of every syntax tree: a common AST with back links, a token range, a position that
// follows its source token, the code unit the tree walker built from it and two flag bits.
class TNode : public antlr::CommonAST
{
    struct NodeBlocksTag;
    // The block fits the largest node class (TSpNode) and no more: a syntax tree holds more
    // than a million nodes per few thousand files, and every spare byte of a block is kept
    // (136 bytes take a 144-byte heap chunk, 144 bytes a 160-byte one).
    typedef SmallObjectCache<136, NodeBlocksTag> NodeBlocks;

public:
    TNode();
    TNode(const TNode& other);
    ~TNode() override;

    // Nodes (and the derived node classes) come from a per-thread block cache.
    static void* operator new(std::size_t size) { return NodeBlocks::allocate(size); }
    static void operator delete(void* p, std::size_t size) { NodeBlocks::release(p, size); }

    // antlr::AST
    antlr::RefAST clone() const override;
    void addChild(antlr::RefAST c) override;
    void initialize(antlr::RefToken t) override;
    void initialize(antlr::RefAST t) override;
    void initialize(int t, const std::string& txt) override;
    void setFirstChild(antlr::RefAST c) override;
    void setNextSibling(antlr::RefAST n) override;
    std::string toString() const override;
    const char* typeName() const override { return "TNode"; }

    // Positions
    virtual int getLine() const;
    virtual void setLine(int line);
    virtual int getColumn() const;
    virtual void setColumn(int column);
    virtual int getStartLine() const;
    virtual int getStartColumn() const;
    virtual int getEndLine() const;
    virtual int getEndColumn(bool withText = false) const;
    virtual void setSectionStart(antlr::RefToken token);
    virtual void setSectionStop(antlr::RefToken token);
    virtual void setTokenRange(antlr::RefToken start, antlr::RefToken end);

    const antlr::RefToken& getStartToken() const { return startToken; }
    const antlr::RefToken& getEndToken() const { return endToken; }

    TNode* getParent() const { return parent; }
    TNode* getPreviousSibling() const { return previousSibling; }
    TreeCodeUnit* getCodeUnit() const { return codeUnit; }
    void setCodeUnit(TreeCodeUnit* unit) { codeUnit = unit; }
    antlr::Token* getSourceToken() const { return (flags & SourceTokenFlag) ? position.token.get() : nullptr; }

    bool isMarked() const { return (flags & MarkedFlag) != 0; }
    // Marks this node, its descendants and its following siblings with theirs.
    void markSubtree(bool on);

    // Sets the parent links below this node again and clears every code unit, for a subtree taken
    // over from a previous parse.
    void resetSubtreeLinks();
    // Ends the sibling chain after this node without touching the rest of the old chain (whose
    // nodes are linked anew where they are taken over), in constant time.
    void detachNextSibling();

    std::string toDebugString() const;

    static antlr::RefAST factory();
    static RefTNode getLastSibling(const RefTNode& node);
    static RefTNode getLastChild(const RefTNode& node);
    static std::pair<int, int> getStartPosition(RefTNode node);
    static std::pair<int, int> getEndPosition(bool withText, RefTNode node);
    static void setParentheses(antlr::RefAST node, antlr::RefAST open, antlr::RefAST close);
    static std::pair<antlr::RefAST, antlr::RefAST> getParentheses(antlr::RefAST node);
    static TreeCodeUnit* getEnclosingCodeUnit(TNode* node);

    // Whether a token is a source token whose current position a node follows (the incremental
    // token of the source analysis registers itself through this hook).
    typedef bool (*SourceTokenTest)(const antlr::Token*);
    static void setSourceTokenTest(SourceTokenTest test);

protected:
    enum : unsigned char { MarkedFlag = 1, ParenthesesFlag = 2, SourceTokenFlag = 4 };

private:
    void releaseLinks() noexcept;
    // Follows the token (null: stops following and keeps line and column 0).
    void setSourceToken(const antlr::RefToken& token);
    void setPosition(int line, int column);

protected:

    TreeCodeUnit* codeUnit = nullptr;
    TNode* parent = nullptr;
    TNode* previousSibling = nullptr;
    antlr::RefToken startToken;
    antlr::RefToken endToken;

private:
    // A node follows its source token or keeps its own line and column, never both: the token
    // is held so that a node of an old tree never points at a token a re-lex dropped.
    union Position
    {
        Position() : at{0, 0} {}
        ~Position() {}
        antlr::RefToken token; // while SourceTokenFlag is set
        struct
        {
            int line;
            int column;
        } at;
    } position;

protected:
    unsigned char flags = 0;

};

inline TNode* asTNode(const antlr::RefAST& node)
{
    return dynamic_cast<TNode*>(node.get());
}

antlr::RefAST getLastSibling(antlr::RefAST node);
antlr::RefAST getLastChild(antlr::RefAST node);
