#pragma once

#include "parsers/java/NodeText.h"

#include <antlr/ASTRefCount.hpp>
#include <antlr/BaseAST.hpp>
#include <antlr/TokenRefCount.hpp>
#include <antlr/Token.hpp>

#include <cstring>
#include <string>
#include <typeinfo>
#include <utility>

class TreeCodeUnit;
class TNode;
typedef antlr::ASTRefCount<TNode> RefTNode;

// The node of every syntax tree: type and text with back links, a token range, a position that
// follows its source token, the code unit the tree walker built from it and a few flag bits.
class TNode : public antlr::BaseAST
{
public:
    TNode();
    TNode(const TNode& other);
    ~TNode() override;

    // A node (of any node class) is born with its counted-reference record in front of it, in
    // one heap block: the runtime would otherwise allocate a separate record for every node on
    // its first reference. Nodes end only through their references, as every ANTLR tree does;
    // the record's deletion frees the whole block. Blocks come from NodeBlockPool (the heap for
    // node classes too large for its blocks). Under the sanitizers nodes are plain heap objects
    // with the runtime's own records.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    // antlr::AST
    antlr::RefAST clone() const override;
    void addChild(antlr::RefAST c) override;
    void initialize(antlr::RefToken t) override;
    // What initialize(RefToken) does, without the virtual call and the copied reference (no
    // node class changes it).
    void initializeFromToken(const antlr::RefToken& t);
    // What initialize(int, std::string) does, from a C string.
    void initializeAs(int type, const char* txt);
    void initialize(antlr::RefAST t) override;
    void initialize(int t, const std::string& txt) override;
    std::string getText() const override { return text.str(); }
    int getType() const override { return ttype; }
    void setText(const std::string& txt) override { text.assign(txt); }
    void setType(int type) override { ttype = type; }
    void setFirstChild(antlr::RefAST c) override;
    void setNextSibling(antlr::RefAST n) override;
    // The child and the sibling as references made from the records the links hold, without the
    // runtime's look-up of a node's record (an out-of-line call for every step of a tree walk).
    antlr::RefAST getFirstChild() const override { return referenceOfLink(down); }
    antlr::RefAST getNextSibling() const override { return referenceOfLink(right); }
    // What setFirstChild and setNextSibling do, without the virtual call and the copied reference
    // (no node class changes them).
    void linkFirstChild(const antlr::RefAST& c);
    void linkNextSibling(const antlr::RefAST& n);
    // Links a chain of siblings behind this node, the end of its own chain, leaving their parent
    // links to the node that takes the whole chain as its children (which sets them in one pass).
    void linkNextSiblingChain(const antlr::RefAST& n);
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

    // Whether the node has both ends of a source section.
    bool hasTokenRange() const { return hasRangeStart() && hasRangeEnd(); }
    bool hasRangeStart() const { return (rangeFlags & (StartHeld | StartAt)) != 0; }
    bool hasRangeEnd() const { return (rangeFlags & (EndHeld | EndAt | EndEmpty)) != 0; }
    // Whether the section is empty (its end reports the start position).
    bool isRangeEndEmpty() const { return (rangeFlags & EndEmpty) != 0; }
    // The end tokens themselves, kept only for source tokens (whose positions move with edits);
    // other ends keep just their positions, so the tokens of a parse die with the parse.
    antlr::Token* getHeldStartToken() const { return (rangeFlags & StartHeld) ? rangeStart.token.get() : nullptr; }
    antlr::Token* getHeldEndToken() const { return (rangeFlags & EndHeld) ? rangeEnd.token.get() : nullptr; }

    TNode* getParent() const { return parent; }
    // The next sibling and the first child without a counted reference (the links of a TNode
    // lead to TNodes).
    TNode* nextSiblingNode() const { return static_cast<TNode*>(right.get()); }
    TNode* firstChildNode() const { return static_cast<TNode*>(down.get()); }
    // Whether the node follows another in a sibling chain (the sibling itself is not kept: a
    // pointer more in every node of every tree costs more than the few walks that need it).
    bool hasPreviousSibling() const { return (flags & PrecededFlag) != 0; }
    // The code unit is kept in a side table (few nodes have one), marked by a flag bit.
    TreeCodeUnit* getCodeUnit() const;
    void setCodeUnit(TreeCodeUnit* unit);
    antlr::Token* getSourceToken() const { return (flags & SourceTokenFlag) ? position.token.get() : nullptr; }

    bool isMarked() const { return (flags & MarkedFlag) != 0; }
    // A mark for code that cuts subtrees out of a tree and must tell their nodes from the rest
    // while it does (a bit in the node, where a set of node addresses would cost an allocation
    // per node); it clears what it set. Copies do not take it.
    bool isCut() const { return (flags & CutFlag) != 0; }
    void setCut(bool on) { flags = on ? (flags | CutFlag) : (flags & ~CutFlag); }
    // Marks this node, its descendants and its following siblings with theirs.
    void markSubtree(bool on);

    // Sets the parent links below this node again and clears every code unit, for a subtree taken
    // over from a previous parse.
    void resetSubtreeLinks();
    // Ends the sibling chain after this node without touching the rest of the old chain (whose
    // nodes are linked anew where they are taken over), in constant time.
    void detachNextSibling();
    // Lets go of the children. A child whose parent link still names this node loses it (the
    // node may go before the child does); a child linked into another tree since keeps its new
    // parent, and the siblings after it are not touched.
    void detachChildren();

    std::string toDebugString() const;

    // The node as a TNode, or null. The node classes of the recognisers (TNode and the two
    // derived from it) are told by their type alone: the walks and checks ask this of nearly
    // every node they pass, and the general cast walks the class hierarchy each time.
    static TNode* fromAst(antlr::AST* node)
    {
        if (!node)
            return nullptr;
        const std::type_info* type = &typeid(*node);
        if (type == nodeClasses[0] || type == nodeClasses[1] || type == nodeClasses[2])
            return static_cast<TNode*>(node);
        return dynamic_cast<TNode*>(node);
    }

    static antlr::RefAST factory();
    // The first counted reference to a node just made with new (node factories).
    static antlr::RefAST bornReference(TNode* node);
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

    // While one lives on this thread, section ends keep their tokens whatever their kind: the
    // tokens of an incremental token stream move when an edit shifts them.
    class SectionTokensKept
    {
    public:
        SectionTokensKept();
        ~SectionTokensKept();
        SectionTokensKept(const SectionTokensKept&) = delete;
        SectionTokensKept& operator=(const SectionTokensKept&) = delete;

    private:
        bool outer;
    };

protected:
    enum : unsigned char { MarkedFlag = 1, ParenthesesFlag = 2, SourceTokenFlag = 4, PrecededFlag = 8, CodeUnitFlag = 16, CutFlag = 32 };

private:
    // The types of TNode, TAdvNode and TSpNode.
    static const std::type_info* const nodeClasses[3];

    static antlr::RefAST referenceOfLink(const antlr::RefBaseAST& link)
    {
        static_assert(sizeof(antlr::RefBaseAST) == sizeof(antlr::ASTRef*) && sizeof(antlr::RefAST) == sizeof(antlr::ASTRef*));
        antlr::ASTRef* record = nullptr;
        std::memcpy(&record, static_cast<const void*>(&link), sizeof record);
        antlr::RefAST result;
        if (record) {
            record->increment();
            std::memcpy(static_cast<void*>(&result), &record, sizeof record);
        }
        return result;
    }
    // Gives up the held section tokens (the destructor's part of clearRange).
    void releaseRangeTokens() noexcept;
    // Fills the reference slot in front of a node made by operator new.
    void adoptBirthReference();
    void releaseLinks() noexcept;
    // Follows the token (null: stops following and keeps line and column 0).
    void setSourceToken(const antlr::RefToken& token);
    void setPosition(int line, int column);
    void copyRange(const TNode& other);
    void clearRange();

protected:
    enum : unsigned char { StartHeld = 1, StartAt = 2, EndHeld = 4, EndAt = 8, EndEmpty = 16 };

    int ttype = antlr::Token::INVALID_TYPE;
    unsigned char flags = 0;

private:
    unsigned char rangeFlags = 0;
    // Text length of the end token when only its position is kept.
    unsigned short endTextLength = 0;
    NodeText text;

protected:
    TNode* parent = nullptr;

    void setRangeStart(const antlr::RefToken& token);
    void setRangeEnd(const antlr::RefToken& token);
    // Makes the end a bare line and column (for nodes whose end is known only as a position).
    void setRangeEndAt(int line, int column);

private:
    // A node follows its source token or keeps its own line and column, never both: the token
    // is held so that a node of an old tree never points at a token a re-lex dropped. The ends of
    // the source section are kept the same way.
    union Position
    {
        Position() : at{0, 0} {}
        ~Position() {}
        antlr::RefToken token; // while the slot's token flag is set
        struct
        {
            int line;
            int column;
        } at;
    } position;
    Position rangeStart;
    Position rangeEnd;
};

inline TNode* asTNode(antlr::AST* node)
{
    return TNode::fromAst(node);
}

inline TNode* asTNode(const antlr::RefAST& node)
{
    return asTNode(node.get());
}

antlr::RefAST getLastSibling(antlr::RefAST node);
antlr::RefAST getLastChild(antlr::RefAST node);
