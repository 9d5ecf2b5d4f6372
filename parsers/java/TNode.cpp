#include "parsers/java/TNode.h"

#include "parsers/java/JavaToken.h"
#include "parsers/java/NodeBlockPool.h"
#include "parsers/java/PointerMap.h"
#include "parsers/java/ReferenceBlocks.h"
#include "parsers/java/SmallObjectCache.h"
#include "parsers/java/TAdvNode.h"
#include "parsers/java/TSpNode.h"
#include "parsers/java/TokenRange.h"
#include "parsers/java/TreeCodeUnit.h"

#include <atomic>
#include <cstddef>
#include <cstring>
#include <memory>
#include <mutex>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace {

// Parentheses around expression nodes, keyed by node identity. Parses run on several threads at
// once, so the table has its own lock.
struct ParenthesesTable
{
    std::mutex mutex;
    std::unordered_map<const TNode*, std::pair<antlr::RefAST, antlr::RefAST>> entries;
};

ParenthesesTable& parenthesesTable()
{
    static ParenthesesTable* table = new ParenthesesTable; // outlives every static tree
    return *table;
}

// Code units of nodes that the node pool keeps no value for (nodes outside it), keyed by node
// identity; their own lock, for the same reason, guards the pool's values too.
struct CodeUnitTable
{
    std::mutex mutex;
    PointerMap entries;
};

CodeUnitTable& codeUnitTable()
{
    static CodeUnitTable* table = new CodeUnitTable; // outlives every static tree
    return *table;
}

// Set by every incremental token stream as it starts, while other threads parse.
std::atomic<TNode::SourceTokenTest> sourceTokenTest{ nullptr };

bool isSourceToken(const antlr::Token* token)
{
    const TNode::SourceTokenTest test = sourceTokenTest.load(std::memory_order_relaxed);
    return test && test(token);
}
thread_local bool sectionTokensKept = false;

// Whether a section end keeps the token itself rather than its position.
inline bool keepsSectionToken(const antlr::Token* token)
{
    return sectionTokensKept || isSourceToken(token);
}

// Links of dying nodes that the outermost dying node of this thread releases one by one, so that
// a long sibling chain or a deep tree is freed without one stack frame per node: the counted
// references they held, each still to be given up.
thread_local std::vector<antlr::ASTRef*>* releasingLinks = nullptr;
constexpr std::size_t ReleaseQueueStart = 64;
// The queue's block is kept between releases: a page's parse lets go of thousands of small
// trees, and a block for each (grown again at every doubling for a large one) was a good part of
// the release. A block grown past this many links by an unusually large tree is given back.
constexpr std::size_t ReleaseQueueKept = std::size_t(1) << 16;

// The thread's kept queue block. A thread's own objects may still let go of trees while its
// thread-local objects end, after this one has: the flag (trivially destructible, so readable
// to the end) sends those releases to a queue of their own.
thread_local bool releaseQueueGone = false;
struct KeptReleaseQueue
{
    std::vector<antlr::ASTRef*> links;
    ~KeptReleaseQueue() { releaseQueueGone = true; }
};
thread_local KeptReleaseQueue keptReleaseQueue;

// Moves the counted reference out of a link (left null) without touching the count: the release
// of a tree visits every node, and a copy and release of each link touched each record twice more.
// A reference is the record's address alone.
antlr::ASTRef* takeLinkReference(antlr::RefBaseAST& link) noexcept
{
    static_assert(sizeof(antlr::RefBaseAST) == sizeof(antlr::ASTRef*));
    static_assert(std::is_trivially_copyable_v<antlr::ASTRef*>);
    antlr::ASTRef* record = nullptr;
    std::memcpy(&record, static_cast<const void*>(&link), sizeof record);
    antlr::ASTRef* const none = nullptr;
    std::memcpy(static_cast<void*>(&link), &none, sizeof none);
    return record;
}

// Whether a link holds a reference, without reading the record it holds.
inline bool hasLink(const antlr::RefBaseAST& link) noexcept
{
    antlr::ASTRef* record = nullptr;
    std::memcpy(&record, static_cast<const void*>(&link), sizeof record);
    return record != nullptr;
}

// Points a link at a node as the runtime's assignment of the raw node does (the new reference is
// counted before the old one is given up), with the record the caller's reference already holds
// instead of looking it up from the node again: links are made for every node of a parse.
void assignLink(antlr::RefBaseAST& link, const antlr::RefAST& node) noexcept
{
    static_assert(sizeof(antlr::RefAST) == sizeof(antlr::ASTRef*));
    antlr::ASTRef* record = nullptr;
    std::memcpy(&record, static_cast<const void*>(&node), sizeof record);
    if (record)
        record->increment();
    antlr::ASTRef* old = takeLinkReference(link);
    std::memcpy(static_cast<void*>(&link), &record, sizeof record);
    if (old && old->decrement())
        delete old;
}

// Children and siblings linked under a TNode are TNodes (every node class of the recognisers
// derives from it), so the link maintenance does without a dynamic type test.
inline TNode* linked(const antlr::RefAST& node)
{
    return static_cast<TNode*>(node.get());
}

inline TNode* linked(antlr::AST* node)
{
    return static_cast<TNode*>(node);
}

typedef ReferenceBlocks<antlr::ASTRef> NodeReferenceBlocks;

} // namespace

constinit const std::type_info* const TNode::nodeClasses[3] = {&typeid(TNode), &typeid(TAdvNode), &typeid(TSpNode)};

void* TNode::operator new(std::size_t size)
{
    return NodeReferenceBlocks::allocate(size, NodeBlockPool::Kind::Node);
}

void TNode::operator delete(void* p, std::size_t size) noexcept
{
    NodeReferenceBlocks::release(p, size);
}

void TNode::adoptBirthReference()
{
    NodeReferenceBlocks::adopt(this);
}

TNode::TNode()
{
    adoptBirthReference();
}

TNode::TNode(const TNode& other)
    : antlr::BaseAST(other)
    , ttype(other.ttype)
    , flags(other.flags & MarkedFlag)
    , text(other.text)
{
    if (other.flags & SourceTokenFlag)
        setSourceToken(other.position.token);
    else
        position.at = other.position.at;
    adoptBirthReference();
}

TNode::~TNode()
{
    if (flags & ParenthesesFlag) {
        std::pair<antlr::RefAST, antlr::RefAST> removed;
        {
            auto& table = parenthesesTable();
            std::lock_guard<std::mutex> lock(table.mutex);
            auto it = table.entries.find(this);
            if (it != table.entries.end()) {
                removed = std::move(it->second);
                table.entries.erase(it);
            }
        }
    }
    if (flags & CodeUnitFlag)
        setCodeUnit(nullptr);
    if (rangeFlags & (StartHeld | EndHeld))
        releaseRangeTokens();
    // A node released by the loop of releaseLinks has no links left by now.
    if (hasLink(down) || hasLink(right))
        releaseLinks();
    if (flags & SourceTokenFlag)
        std::destroy_at(&position.token);
}

void TNode::setSourceToken(const antlr::RefToken& token)
{
    if (flags & SourceTokenFlag) {
        if (token) {
            position.token = token;
            return;
        }
        std::destroy_at(&position.token);
        flags &= ~SourceTokenFlag;
        position.at = {0, 0};
    } else if (token) {
        new (&position.token) antlr::RefToken(token);
        flags |= SourceTokenFlag;
    }
}

void TNode::setPosition(int l, int c)
{
    if (flags & SourceTokenFlag)
        setSourceToken(antlr::RefToken());
    position.at = {l, c};
}

void TNode::setRangeStart(const antlr::RefToken& token)
{
    if (rangeFlags & StartHeld) {
        if (token && keepsSectionToken(token.get())) {
            rangeStart.token = token;
            return;
        }
        std::destroy_at(&rangeStart.token);
    }
    rangeFlags &= ~(StartHeld | StartAt);
    rangeStart.at = {0, 0};
    if (!token)
        return;
    if (keepsSectionToken(token.get())) {
        new (&rangeStart.token) antlr::RefToken(token);
        rangeFlags |= StartHeld;
    } else {
        rangeStart.at = {token->getLine(), token->getColumn()};
        rangeFlags |= StartAt;
    }
}

void TNode::setRangeEnd(const antlr::RefToken& token)
{
    const bool held = token && !isEmptyRangeToken(token) && keepsSectionToken(token.get());
    if (rangeFlags & EndHeld) {
        if (held) {
            rangeEnd.token = token;
            return;
        }
        std::destroy_at(&rangeEnd.token);
    }
    rangeFlags &= ~(EndHeld | EndAt | EndEmpty);
    rangeEnd.at = {0, 0};
    endTextLength = 0;
    if (!token)
        return;
    if (held) {
        new (&rangeEnd.token) antlr::RefToken(token);
        rangeFlags |= EndHeld;
        return;
    }
    if (isEmptyRangeToken(token)) {
        rangeFlags |= EndEmpty;
        return;
    }
    // A plain JavaToken's text is measured in place, without a copy.
    const antlr::Token* raw = token.get();
    const bool plain = typeid(*raw) == typeid(JavaToken);
    const size_t length = plain ? static_cast<const JavaToken*>(raw)->textInPlace().size() : raw->getText().size();
    if (length > 0xFFFF) {
        // Too long to note beside the position: the token itself is kept.
        new (&rangeEnd.token) antlr::RefToken(token);
        rangeFlags |= EndHeld;
        return;
    }
    if (plain)
        rangeEnd.at = {static_cast<const JavaToken*>(raw)->lineInPlace(), static_cast<const JavaToken*>(raw)->columnInPlace()};
    else
        rangeEnd.at = {raw->getLine(), raw->getColumn()};
    endTextLength = static_cast<unsigned short>(length);
    rangeFlags |= EndAt;
}

void TNode::setRangeEndAt(int l, int c)
{
    setRangeEnd(antlr::RefToken());
    rangeEnd.at = {l, c};
    rangeFlags |= EndAt;
}

void TNode::copyRange(const TNode& other)
{
    clearRange();
    rangeFlags = other.rangeFlags;
    endTextLength = other.endTextLength;
    if (rangeFlags & StartHeld)
        new (&rangeStart.token) antlr::RefToken(other.rangeStart.token);
    else
        rangeStart.at = other.rangeStart.at;
    if (rangeFlags & EndHeld)
        new (&rangeEnd.token) antlr::RefToken(other.rangeEnd.token);
    else
        rangeEnd.at = other.rangeEnd.at;
}

void TNode::releaseRangeTokens() noexcept
{
    if (rangeFlags & StartHeld)
        std::destroy_at(&rangeStart.token);
    if (rangeFlags & EndHeld)
        std::destroy_at(&rangeEnd.token);
}

void TNode::clearRange()
{
    releaseRangeTokens();
    rangeFlags = 0;
    endTextLength = 0;
    rangeStart.at = {0, 0};
    rangeEnd.at = {0, 0};
}

void TNode::releaseLinks() noexcept
{
    // The links are queued as the counted references they hold, moved out of the node.
    antlr::ASTRef* const firstLink = takeLinkReference(down);
    antlr::ASTRef* const nextLink = takeLinkReference(right);
    if (!firstLink && !nextLink)
        return;
    if (std::vector<antlr::ASTRef*>* outer = releasingLinks) {
        if (firstLink)
            outer->push_back(firstLink);
        if (nextLink)
            outer->push_back(nextLink);
        return;
    }
    std::vector<antlr::ASTRef*> own;
    if (!releaseQueueGone)
        own.swap(keptReleaseQueue.links);
    // Room for a small tree's links at once: most releases are of a statement's or a
    // declaration's subtree, and growing the queue from nothing takes a block at every doubling.
    if (own.capacity() < ReleaseQueueStart)
        own.reserve(ReleaseQueueStart);
    if (firstLink)
        own.push_back(firstLink);
    if (nextLink)
        own.push_back(nextLink);
    releasingLinks = &own;
    // The nodes of a tree that was built a while ago have left the caches: each one is a memory
    // read, and following links one by one would wait for every read in turn. The queue is
    // worked in order, and the nodes a few places ahead are fetched while the next ones end.
    constexpr std::size_t Ahead = 8;
    // The part of the queue already worked through is dropped now and then, so that the queue
    // holds about the links still pending.
    constexpr std::size_t Compact = 4096;
    std::size_t head = 0;
    while (head < own.size()) {
        if (head + Ahead < own.size()) {
            const char* ahead = reinterpret_cast<const char*>(own[head + Ahead]);
            __builtin_prefetch(ahead, 1);
            __builtin_prefetch(ahead + 56, 1);
            __builtin_prefetch(ahead + 111, 1);
        }
        antlr::ASTRef* record = own[head++];
        if (head >= Compact && head * 2 >= own.size()) {
            own.erase(own.begin(), own.begin() + static_cast<std::ptrdiff_t>(head));
            head = 0;
        }
        if (!record->decrement())
            continue;
        // A last reference ends here: the node's links are queued before it ends, so that its
        // destructor finds none and the release of a tree stays in this one loop.
        TNode* node = linked(record->ptr);
        if (antlr::ASTRef* first = takeLinkReference(node->down))
            own.push_back(first);
        if (antlr::ASTRef* next = takeLinkReference(node->right))
            own.push_back(next);
        NodeReferenceBlocks::destroy<antlr::AST>(record);
    }
    releasingLinks = nullptr;
    own.clear();
    if (!releaseQueueGone && own.capacity() <= ReleaseQueueKept && keptReleaseQueue.links.capacity() < own.capacity())
        keptReleaseQueue.links.swap(own);
}

antlr::RefAST TNode::factory()
{
    return bornReference(new TNode);
}

antlr::RefAST TNode::bornReference(TNode* node)
{
    antlr::ASTRef* record = NodeReferenceBlocks::bornRecord(node);
    if (!record)
        return antlr::RefAST(node);
    static_assert(sizeof(antlr::RefAST) == sizeof record);
    record->increment();
    antlr::RefAST result;
    std::memcpy(static_cast<void*>(&result), &record, sizeof record);
    return result;
}

antlr::RefAST TNode::clone() const
{
    TNode* copy = new TNode(*this);
    if (hasTokenRange())
        copy->copyRange(*this);
    return antlr::RefAST(copy);
}

void TNode::addChild(antlr::RefAST c)
{
    if (!c)
        return;
    TNode* last = static_cast<TNode*>(down.get());
    if (!last) {
        linkFirstChild(c);
        return;
    }
    while (last->right)
        last = static_cast<TNode*>(last->right.get());
    last->linkNextSibling(c);
}

void TNode::initialize(antlr::RefToken t)
{
    initializeFromToken(t);
}

void TNode::initializeFromToken(const antlr::RefToken& t)
{
    // Made for every token of a parse: no node class changes how type and text are set.
    const antlr::Token* raw = t.get();
    ttype = raw->getType();
    if (isSourceToken(raw)) {
        text.assign(raw->getText());
        setSourceToken(t);
        return;
    }
    // Nearly every token is a plain JavaToken, whose text is read in place.
    if (typeid(*raw) == typeid(JavaToken)) {
        const auto* jt = static_cast<const JavaToken*>(raw);
        text.assign(jt->textInPlace());
        setPosition(jt->lineInPlace(), jt->columnInPlace());
    } else {
        text.assign(raw->getText());
        setPosition(raw->getLine(), raw->getColumn());
    }
}

void TNode::initialize(antlr::RefAST t)
{
    setType(t->getType());
    setText(t->getText());
    if (TNode* other = asTNode(t)) {
        if (other->flags & SourceTokenFlag)
            setSourceToken(other->position.token);
        else
            setPosition(other->getLine(), other->getColumn());
    }
}

void TNode::initializeAs(int type, const char* txt)
{
    ttype = type;
    text.assign(txt, std::strlen(txt));
    setPosition(0, 0);
}

void TNode::initialize(int t, const std::string& txt)
{
    setType(t);
    setText(txt);
    setPosition(0, 0);
}

void TNode::setFirstChild(antlr::RefAST c)
{
    linkFirstChild(c);
}

void TNode::linkFirstChild(const antlr::RefAST& c)
{
    for (TNode* old = static_cast<TNode*>(down.get()); old; old = static_cast<TNode*>(old->right.get()))
        old->parent = nullptr;
    TNode* const first = linked(c); // read before the old children may go
    assignLink(down, c);
    if (first) {
        first->flags &= ~PrecededFlag;
        for (TNode* n = first; n; n = static_cast<TNode*>(n->right.get()))
            n->parent = this;
    }
}

void TNode::setNextSibling(antlr::RefAST n)
{
    linkNextSibling(n);
}

void TNode::linkNextSibling(const antlr::RefAST& n)
{
    if (TNode* old = static_cast<TNode*>(right.get()))
        old->flags &= ~PrecededFlag;
    for (TNode* old = static_cast<TNode*>(right.get()); old; old = static_cast<TNode*>(old->right.get()))
        old->parent = nullptr;
    TNode* const next = linked(n); // read before the old siblings may go
    assignLink(right, n);
    if (next) {
        next->flags |= PrecededFlag;
        for (TNode* s = next; s; s = static_cast<TNode*>(s->right.get()))
            s->parent = parent;
    }
}

void TNode::linkNextSiblingChain(const antlr::RefAST& n)
{
    if (right) {
        linkNextSibling(n);
        return;
    }
    TNode* const next = linked(n);
    assignLink(right, n);
    if (next)
        next->flags |= PrecededFlag;
}

std::string TNode::toString() const
{
    const std::string text = getText();
    if (text.size() == 1) {
        switch (text[0]) {
        case '(': case ')': case '[': case ']': case '{': case '}':
            return "\"" + text + "\"";
        default:
            break;
        }
    }
    return text;
}

int TNode::getLine() const
{
    if (flags & SourceTokenFlag)
        return position.token->getLine();
    if (position.at.line != 0)
        return position.at.line;
    if (TNode* first = asTNode(getFirstChild()))
        return first->getLine();
    return 0;
}

void TNode::setLine(int l)
{
    // A node that follows its token has no line of its own.
    if (!(flags & SourceTokenFlag))
        position.at.line = l;
}

int TNode::getColumn() const
{
    if (flags & SourceTokenFlag)
        return position.token->getColumn();
    if (position.at.column != 0)
        return position.at.column;
    if (TNode* first = asTNode(getFirstChild()))
        return first->getColumn();
    return 0;
}

void TNode::setColumn(int c)
{
    if (!(flags & SourceTokenFlag))
        position.at.column = c;
}

int TNode::getStartLine() const
{
    if (rangeFlags & StartHeld)
        return rangeStart.token->getLine();
    return rangeStart.at.line;
}

int TNode::getStartColumn() const
{
    if (rangeFlags & StartHeld)
        return rangeStart.token->getColumn();
    return rangeStart.at.column;
}

int TNode::getEndLine() const
{
    if (rangeFlags & EndEmpty)
        return getStartLine();
    if (rangeFlags & EndHeld)
        return rangeEnd.token->getLine();
    return rangeEnd.at.line;
}

int TNode::getEndColumn(bool withText) const
{
    if (rangeFlags & EndEmpty)
        return getStartColumn();
    if (rangeFlags & EndHeld) {
        int c = rangeEnd.token->getColumn();
        if (withText)
            c += static_cast<int>(rangeEnd.token->getText().size());
        return c;
    }
    if (!(rangeFlags & EndAt))
        return 0;
    return rangeEnd.at.column + (withText ? endTextLength : 0);
}

void TNode::setSectionStart(antlr::RefToken)
{
}

void TNode::setSectionStop(antlr::RefToken)
{
}

void TNode::setTokenRange(antlr::RefToken start, antlr::RefToken end)
{
    setRangeStart(start);
    setRangeEnd(end);
}

void TNode::markSubtree(bool on)
{
    // Siblings are walked in a loop and children recursively, so a long list costs no stack.
    for (TNode* node = this; node; node = asTNode(node->getNextSibling())) {
        if (on)
            node->flags |= MarkedFlag;
        else
            node->flags &= ~MarkedFlag;
        if (TNode* child = asTNode(node->getFirstChild()))
            child->markSubtree(on);
    }
}

void TNode::detachNextSibling()
{
    if (TNode* next = static_cast<TNode*>(right.get()))
        next->flags &= ~PrecededFlag;
    antlr::BaseAST::setNextSibling(antlr::nullAST);
}

void TNode::detachChildren()
{
    for (TNode* child = static_cast<TNode*>(down.get()); child && child->parent == this;
         child = static_cast<TNode*>(child->right.get()))
        child->parent = nullptr;
    antlr::BaseAST::setFirstChild(antlr::nullAST);
}

void TNode::resetSubtreeLinks()
{
    // Runs over every node taken over in a re-parse: raw links without reference counting or type
    // tests, and a stack of (sibling still to visit, its parent) instead of recursion.
    setCodeUnit(nullptr);
    thread_local std::vector<std::pair<TNode*, TNode*>> pending;
    const size_t bottom = pending.size();
    TNode* node = static_cast<TNode*>(down.get());
    TNode* owner = this;
    for (;;) {
        while (node) {
            node->parent = owner;
            if (node->flags & CodeUnitFlag)
                node->setCodeUnit(nullptr);
            TNode* next = static_cast<TNode*>(node->right.get());
            if (TNode* child = static_cast<TNode*>(node->down.get())) {
                if (next)
                    pending.emplace_back(next, owner);
                owner = node;
                node = child;
            } else {
                node = next;
            }
        }
        if (pending.size() == bottom)
            break;
        node = pending.back().first;
        owner = pending.back().second;
        pending.pop_back();
    }
}

std::string TNode::toDebugString() const
{
    return "[\"" + getText() + "\",<" + std::to_string(getType()) + ">,line=" + std::to_string(getLine())
        + ",column=" + std::to_string(getColumn()) + "]";
}

RefTNode TNode::getLastSibling(const RefTNode& node)
{
    if (!node)
        return RefTNode();
    return RefTNode(::getLastSibling(antlr::RefAST(node)));
}

RefTNode TNode::getLastChild(const RefTNode& node)
{
    if (!node)
        return RefTNode();
    return RefTNode(::getLastChild(antlr::RefAST(node)));
}

std::pair<int, int> TNode::getStartPosition(RefTNode node)
{
    if (!node)
        return {0, 0};
    return {node->getStartLine(), node->getStartColumn()};
}

std::pair<int, int> TNode::getEndPosition(bool withText, RefTNode node)
{
    if (!node)
        return {0, 0};
    return {node->getEndLine(), node->getEndColumn(withText)};
}

void TNode::setParentheses(antlr::RefAST node, antlr::RefAST open, antlr::RefAST close)
{
    TNode* n = asTNode(node);
    if (!n)
        return;
    std::pair<antlr::RefAST, antlr::RefAST> previous;
    {
        auto& table = parenthesesTable();
        std::lock_guard<std::mutex> lock(table.mutex);
        auto& entry = table.entries[n];
        previous = std::move(entry);
        entry = {open, close};
    }
    n->flags |= ParenthesesFlag;
}

std::pair<antlr::RefAST, antlr::RefAST> TNode::getParentheses(antlr::RefAST node)
{
    TNode* n = asTNode(node);
    if (!n || !(n->flags & ParenthesesFlag))
        return {};
    auto& table = parenthesesTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    auto it = table.entries.find(n);
    if (it == table.entries.end())
        return {};
    return it->second;
}

TreeCodeUnit* TNode::getCodeUnit() const
{
    if (!(flags & CodeUnitFlag))
        return nullptr;
    auto& table = codeUnitTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    if (NodeBlockPool::owns(this))
        if (void* unit = NodeBlockPool::sideValue(this))
            return static_cast<TreeCodeUnit*>(unit);
    return static_cast<TreeCodeUnit*>(table.entries.find(this));
}

void TNode::setCodeUnit(TreeCodeUnit* unit)
{
    if (!unit && !(flags & CodeUnitFlag))
        return;
    auto& table = codeUnitTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    // A node of the pool keeps its unit beside its block; the table holds the rest (and a pool
    // node's unit when the pool had no room for its slab's array).
    if (NodeBlockPool::owns(this) && NodeBlockPool::setSideValue(this, unit))
        table.entries.erase(this);
    else
        table.entries.set(this, unit);
    if (unit)
        flags |= CodeUnitFlag;
    else
        flags &= ~CodeUnitFlag;
}

TreeCodeUnit* TNode::getEnclosingCodeUnit(TNode* node)
{
    TNode* child = nullptr;
    TNode* owner = node;
    while (owner && !(owner->flags & CodeUnitFlag)) {
        child = owner;
        owner = owner->parent;
    }
    if (!owner)
        return nullptr;
    TreeCodeUnit* unit = owner->getCodeUnit();
    const int objBlock = 6;
    if ((unit->getKind() & TreeCodeUnit::ClassKindBit) && owner->getType() != objBlock
        && !(child && child->getType() == objBlock))
        return unit->getScopeParent();
    return unit;
}

void TNode::setSourceTokenTest(SourceTokenTest test)
{
    sourceTokenTest.store(test, std::memory_order_relaxed);
}

TNode::SectionTokensKept::SectionTokensKept()
    : outer(sectionTokensKept)
{
    sectionTokensKept = true;
}

TNode::SectionTokensKept::~SectionTokensKept()
{
    sectionTokensKept = outer;
}

antlr::RefAST getLastSibling(antlr::RefAST node)
{
    if (!node)
        return node;
    antlr::RefAST next = node->getNextSibling();
    while (next) {
        node = next;
        next = node->getNextSibling();
    }
    return node;
}

antlr::RefAST getLastChild(antlr::RefAST node)
{
    if (!node)
        return antlr::RefAST();
    return getLastSibling(node->getFirstChild());
}
