// The parser frame: vocabulary, node classes of the factory, TNode links and positions, the
// factory's tree building against the runtime's, the binary-expression builder, the declaration
// look-ahead, cancellation and the shared factory.

#include "JavaTestUtil.h"

#include "parsers/java/JavaParserASTFactory.h"
#include "parsers/java/TSpNode.h"
#include "parsers/java/TreeCodeUnit.h"

#include "foundation/KillThreadException.h"

#include "grammars/JavaLexer.hpp"
#include "grammars/JavaParser.hpp"

#include <antlr/ASTArray.hpp>
#include <antlr/CharInputBuffer.hpp>
#include <antlr/CommonToken.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <thread>
#include <tuple>

namespace {

// A parser over a text, set up as a parse would be.
struct ParserFixture
{
    // The parser reads through the lexer, the lexer through the input buffer, and the buffer
    // straight from the characters of text. The last argument, false, leaves those characters
    // owned by text, so the fixture has to stay alive and in place for as long as its parser is
    // used.
    explicit ParserFixture(const std::string& source)
        : text(source)
        , input(reinterpret_cast<unsigned char*>(const_cast<char*>(text.data())), text.size(), false)
        , lexer(input)
        , parser(lexer)
    {
        initJavaParser(parser, lexer, &errors, "T.java", 8);
    }
    // Members are constructed in the order they are declared, not in the order of the initializer
    // list. text must therefore come before input, which takes its data pointer and size, and
    // input before lexer, lexer before parser.
    std::string text;
    antlr::CharInputBuffer input;
    JavaLexer lexer;
    JavaParser parser;
    // The parser gets the address of this vector in the constructor body, when all members already
    // exist, so its place after parser does no harm.
    std::vector<ParseErrorRecord> errors;
};

// Nodes come from the shared factory rather than from new, so a node has the class the factory
// picks for its type, as it would in a parse.
antlr::RefAST node(int type, const std::string& text)
{
    return sharedJavaParserASTFactory()->create(type, text);
}

// Builds the chain a, b, c under the parent and hands back a counted reference to each node. Those
// references keep the nodes alive after a test unlinks them, so their links can still be read.
std::tuple<antlr::RefAST, antlr::RefAST, antlr::RefAST> addThreeChildren(const antlr::RefAST& parent)
{
    antlr::RefAST a = node(JavaTokenTypes::IDENT, "a");
    antlr::RefAST b = node(JavaTokenTypes::IDENT, "b");
    antlr::RefAST c = node(JavaTokenTypes::IDENT, "c");
    parent->addChild(a);
    parent->addChild(b);
    parent->addChild(c);
    return {a, b, c};
}

TEST(JavaVocabularyTest, NamesAndNumbers)
{
    // Nothing is parsed here; the empty source is enough to reach the token tables.
    ParserFixture f("");
    EXPECT_EQ(f.parser.getNumTokens(), 179);
    EXPECT_STREQ(f.parser.getTokenName(178), "FLOAT_SUFFIX");
    EXPECT_STREQ(f.parser.getTokenName(68), "an identifier");
    EXPECT_STREQ(f.parser.getTokenName(71), "';'");
    EXPECT_STREQ(f.parser.getTokenName(67), "\"package\"");
    EXPECT_STREQ(f.parser.getTokenName(80), "LT_");
    EXPECT_STREQ(f.parser.getTokenName(0), "<0>");
    // The table has 179 names, numbered 0 to 178, so 179 is the first number outside it. Numbers
    // beyond the end give null instead of reading past the table.
    EXPECT_EQ(f.parser.getTokenName(179), nullptr);
    EXPECT_EQ(f.parser.getTokenName(500), nullptr);
    EXPECT_EQ(JavaTokenTypes::SPLIT_ERROR_EXPR, 30);
    EXPECT_EQ(JavaTokenTypes::CASE_ERROR, 36);
    EXPECT_EQ(JavaTokenTypes::MISSING_ERROR_EXPR, 38);
    EXPECT_EQ(JavaTokenTypes::ERROR_TOKEN, 66);
    EXPECT_EQ(JavaTokenTypes::NUM_DOUBLE, 170);
    EXPECT_EQ(JavaTokenTypes::LITERAL_instanceof, 156);
    // The raw name array carries a null after its last name, at index 179, so it can be walked
    // without knowing its length.
    EXPECT_EQ(f.parser.getTokenNames()[179], nullptr);
}

TEST(JavaNodeFactoryTest, NodeClassFollowsTheCreationType)
{
    // The cases come in near pairs, so that a factory which sorted types by similarity would fail:
    // an opening brace gets a TAdvNode and a closing one a TNode, and += differs from -= in the
    // same way.
    EXPECT_STREQ(node(JavaTokenTypes::LCURLY, "{")->typeName(), "TAdvNode");
    EXPECT_STREQ(node(JavaTokenTypes::RCURLY, "}")->typeName(), "TNode");
    EXPECT_STREQ(node(JavaTokenTypes::PLUS_ASSIGN, "+=")->typeName(), "TAdvNode");
    EXPECT_STREQ(node(JavaTokenTypes::MINUS_ASSIGN, "-=")->typeName(), "TNode");
    EXPECT_STREQ(node(JavaTokenTypes::LPAREN, "(")->typeName(), "TSpNode");
    EXPECT_STREQ(node(JavaTokenTypes::QUESTION, "?")->typeName(), "TSpNode");
}

TEST(JavaNodeFactoryTest, PartnersAndClones)
{
    antlr::RefAST plain = node(JavaTokenTypes::IDENT, "a");
    antlr::RefAST open = node(JavaTokenTypes::LPAREN, "(");
    antlr::RefAST close = node(JavaTokenTypes::RPAREN, ")");
    linkSpNode(plain, close); // no effect on a plain node
    // Linking to a null reference is allowed and leaves the node without a partner.
    linkSpNode(open, antlr::RefAST());
    EXPECT_FALSE(dynamic_cast<TSpNode*>(open.get())->getPartner());
    linkSpNode(open, close);
    // The copy refers to the very same closing node, not to a copy of it.
    antlr::RefAST copy = open->clone();
    EXPECT_EQ(dynamic_cast<TSpNode*>(copy.get())->getPartner(), close);
}

TEST(JavaNodeTest, LinksFollowTheTree)
{
    antlr::RefAST parent = node(JavaTokenTypes::SLIST, "{");
    const auto [a, b, c] = addThreeChildren(parent);
    for (const auto& n : {a, b, c})
        EXPECT_EQ(asTNode(n)->getParent(), asTNode(parent));
    EXPECT_TRUE(asTNode(b)->hasPreviousSibling());
    EXPECT_FALSE(asTNode(a)->hasPreviousSibling());
    // Replacing the first child drops the whole old chain, not just its head. b and c hang on the
    // parent only through a, yet their parent pointers must be cleared as well, or they would name
    // a parent that no longer lists them.
    parent->setFirstChild(node(JavaTokenTypes::IDENT, "d"));
    for (const auto& n : {a, b, c})
        EXPECT_EQ(asTNode(n)->getParent(), nullptr);
}

TEST(JavaNodeTest, PositionsAndRanges)
{
    antlr::RefAST parent = node(JavaTokenTypes::EXPR, "EXPR");
    antlr::RefToken tok(new antlr::CommonToken(JavaTokenTypes::LITERAL_return, "return"));
    tok->setLine(12);
    tok->setColumn(4);
    antlr::RefAST leaf = sharedJavaParserASTFactory()->create(tok);
    parent->addChild(leaf);
    EXPECT_EQ(asTNode(parent)->getLine(), 12);
    EXPECT_EQ(asTNode(node(JavaTokenTypes::EXPR, "EXPR"))->getLine(), 0);
    asTNode(parent)->setTokenRange(tok, tok);
    // The flag decides whether the length of the end token is counted: "return" starts at column 4
    // and has 6 characters, so the end is 10 with it and 4 without.
    EXPECT_EQ(asTNode(parent)->getEndColumn(true), 10);
    EXPECT_EQ(asTNode(parent)->getEndColumn(false), 4);
    asTNode(parent)->setTokenRange(tok, emptyRangeToken());
    EXPECT_EQ(asTNode(parent)->getEndLine(), 12);
    EXPECT_EQ(asTNode(parent)->getEndColumn(true), 4);
    // Both nodes have the same type, so it is the text that decides about the quotes: "{" is
    // printed in quotes and "{{" bare.
    EXPECT_EQ(asTNode(node(JavaTokenTypes::LCURLY, "{"))->toString(), "\"{\"");
    EXPECT_EQ(asTNode(node(JavaTokenTypes::LCURLY, "{{"))->toString(), "{{");
}

// A node follows its source token (a token the source-token test accepts) or keeps a line and
// column of its own; copies and re-initialisations carry the one or the other over.
TEST(JavaNodeTest, SourceTokenOrOwnPosition)
{
    // The source-token test is static state of TNode. The guard sets it back to null when the
    // scope is left, by an exception too, so that later tests in the process do not inherit it.
    struct TestReset
    {
        ~TestReset() { TNode::setSourceTokenTest(nullptr); }
    } reset;
    // With this test an IDENT token is followed, while a token of another type, such as the return
    // below, gives its position to the node once and is not held.
    TNode::setSourceTokenTest([](const antlr::Token* t) { return t->getType() == JavaTokenTypes::IDENT; });
    antlr::RefToken followed(new antlr::CommonToken(JavaTokenTypes::IDENT, "x"));
    followed->setLine(3);
    followed->setColumn(7);
    antlr::RefToken fixed(new antlr::CommonToken(JavaTokenTypes::LITERAL_return, "return"));
    fixed->setLine(5);
    fixed->setColumn(2);

    antlr::RefAST follows = sharedJavaParserASTFactory()->create(followed);
    antlr::RefAST keeps = sharedJavaParserASTFactory()->create(fixed);
    TNode* f = asTNode(follows);
    TNode* k = asTNode(keeps);
    EXPECT_EQ(f->getSourceToken(), followed.get());
    EXPECT_EQ(k->getSourceToken(), nullptr);
    // A re-lex moves the token: the node that follows it moves along, the other stays.
    followed->setLine(4);
    followed->setColumn(9);
    fixed->setLine(6);
    EXPECT_EQ(std::make_pair(f->getLine(), f->getColumn()), std::make_pair(4, 9));
    EXPECT_EQ(std::make_pair(k->getLine(), k->getColumn()), std::make_pair(5, 2));
    // Setting a position changes only a node without a source token.
    f->setLine(40);
    k->setLine(50);
    k->setColumn(20);
    EXPECT_EQ(f->getLine(), 4);
    EXPECT_EQ(std::make_pair(k->getLine(), k->getColumn()), std::make_pair(50, 20));

    // A copy takes over the way its original is placed: the first shares the token x, the second
    // gets the line and column set by hand just above.
    antlr::RefAST followsCopy = follows->clone();
    antlr::RefAST keepsCopy = keeps->clone();
    EXPECT_EQ(asTNode(followsCopy)->getSourceToken(), followed.get());
    EXPECT_EQ(asTNode(keepsCopy)->getLine(), 50);

    antlr::RefAST taken = node(JavaTokenTypes::EXPR, "EXPR");
    taken->initialize(follows);
    followed->setLine(8);
    EXPECT_EQ(asTNode(taken)->getLine(), 8);
    // Going from a followed token to an own position must let go of the token, because a token
    // that stayed behind would override the 50 and 20 taken from keeps.
    taken->initialize(keeps);
    EXPECT_EQ(asTNode(taken)->getSourceToken(), nullptr);
    EXPECT_EQ(std::make_pair(asTNode(taken)->getLine(), asTNode(taken)->getColumn()), std::make_pair(50, 20));
    follows->initialize(JavaTokenTypes::EXPR, "EXPR");
    EXPECT_EQ(f->getSourceToken(), nullptr);
    EXPECT_EQ(f->getLine(), 0);
    // The tokens outlive nothing they should not: the copy still holds its token.
    followed = antlr::RefToken();
    EXPECT_EQ(asTNode(followsCopy)->getLine(), 8);
}

// A token that reports its end, to see which nodes still hold it.
class WatchedToken : public antlr::CommonToken
{
public:
    // The flag belongs to the caller and must outlive the token, because the destructor writes to
    // it.
    WatchedToken(int type, const std::string& text, int line, int column, bool* alive)
        : antlr::CommonToken(type, text)
        , aliveFlag(alive)
    {
        setLine(line);
        setColumn(column);
        *aliveFlag = true;
    }
    ~WatchedToken() override { *aliveFlag = false; }

private:
    bool* aliveFlag;
};

// The section of a full parse keeps the positions of its end tokens and lets the tokens go; an
// incremental parse (whose tokens move with edits) keeps the tokens and follows them.
TEST(JavaNodeTest, SectionEndsKeepPositionsOrTheirTokens)
{
    for (const bool incremental : {false, true}) {
        SCOPED_TRACE(incremental ? "incremental" : "full");
        // SectionTokensKept works by its lifetime: sections set while such an object exists keep
        // their tokens. The pointer makes the object in the incremental pass alone and ends it
        // with that pass, so the first pass runs without it.
        std::unique_ptr<TNode::SectionTokensKept> kept;
        if (incremental)
            kept = std::make_unique<TNode::SectionTokensKept>();
        bool startAlive = false, endAlive = false;
        antlr::RefToken start(new WatchedToken(JavaTokenTypes::LCURLY, "{", 3, 5, &startAlive));
        antlr::RefToken end(new WatchedToken(JavaTokenTypes::RCURLY, "}", 7, 2, &endAlive));
        antlr::RefAST block = node(JavaTokenTypes::SLIST, "{");
        setNodeSection(block, start, end);
        TNode* n = asTNode(block);
        ASSERT_TRUE(n->hasTokenRange());
        start->setLine(4);
        end->setColumn(6);
        const int expectedStartLine = incremental ? 4 : 3;
        const int expectedEndColumn = incremental ? 6 : 2;
        // Once the local references are gone, the node is the one place that can still hold the
        // tokens, so the alive flags show directly whether it does.
        start = antlr::RefToken();
        end = antlr::RefToken();
        EXPECT_EQ(startAlive, incremental);
        EXPECT_EQ(endAlive, incremental);
        EXPECT_EQ(std::make_pair(n->getStartLine(), n->getStartColumn()), std::make_pair(expectedStartLine, 5));
        EXPECT_EQ(std::make_pair(n->getEndLine(), n->getEndColumn(false)), std::make_pair(7, expectedEndColumn));
        // The closing brace is one character long, so the inclusive end is one column further: 3
        // in the full pass and 7 in the incremental one. In the full pass the token is gone by
        // now, so its length must have been stored along with the position.
        EXPECT_EQ(n->getEndColumn(true), expectedEndColumn + 1);
        EXPECT_EQ(n->getHeldStartToken() != nullptr, incremental);
        // A clone of a plain node takes the section along.
        antlr::RefAST plain = node(JavaTokenTypes::IDENT, "x");
        asTNode(plain)->setTokenRange(
            antlr::RefToken(new antlr::CommonToken(JavaTokenTypes::IDENT, "x")), emptyRangeToken());
        // Both ends have to survive the copy, including the fact that the end is the empty marker,
        // which is not the same as having no end.
        antlr::RefAST copy = plain->clone();
        EXPECT_TRUE(asTNode(copy)->hasRangeStart());
        EXPECT_TRUE(asTNode(copy)->isRangeEndEmpty());
    }
    {
        // An end token too long to note its length beside the position is kept.
        antlr::RefToken start(new antlr::CommonToken(JavaTokenTypes::IDENT, "s"));
        start->setLine(1);
        // No SectionTokensKept exists at this point, so it is the length alone that makes the node
        // keep the token. Starting at column 9 with 70000 characters, the inclusive end is 70009,
        // and a shortened length would show at once.
        antlr::RefToken literal(new antlr::CommonToken(JavaTokenTypes::STRING_LITERAL, std::string(70000, 'a')));
        literal->setLine(1);
        literal->setColumn(9);
        antlr::RefAST e = node(JavaTokenTypes::EXPR, "EXPR");
        asTNode(e)->setTokenRange(start, literal);
        EXPECT_EQ(asTNode(e)->getEndColumn(true), 9 + 70000);
        EXPECT_EQ(asTNode(e)->getEndColumn(false), 9);
    }
}

// Node texts short enough to stay in the node and long ones kept apart read back whole, through
// copies and replacements.
TEST(JavaNodeTest, TextsOfEveryLengthReadBack)
{
    // The lengths 13 to 16 go up one character at a time, so a slip by one at the change between
    // the two ways of storing shows up. The last text gives its length of 3 explicitly, since a
    // plain literal would end at the null character and leave just "a".
    const std::string texts[] = {"", "x", std::string(13, 'a'), std::string(14, 'b'), std::string(15, 'c'),
                                 std::string(16, 'd'), std::string(300, 'e'), std::string("a\0b", 3)};
    for (const std::string& text : texts) {
        antlr::RefAST n = node(JavaTokenTypes::IDENT, text);
        EXPECT_EQ(n->getText(), text);
        EXPECT_EQ(n->clone()->getText(), text);
        // Eight texts against eight replacements give 64 changes, between short and long texts in
        // both directions. The original is read again after each one, because a copy that shared
        // its storage would change it too.
        for (const std::string& other : texts) {
            antlr::RefAST m = n->clone();
            m->setText(other);
            EXPECT_EQ(m->getText(), other);
            EXPECT_EQ(n->getText(), text);
        }
    }
}

TEST(JavaNodeTest, MarkSubtreeMarksFollowingSiblingsOnly)
{
    antlr::RefAST parent = node(JavaTokenTypes::SLIST, "{");
    const auto [a, b, c] = addThreeChildren(parent);
    b->addChild(node(JavaTokenTypes::IDENT, "x"));
    // Marking starts at b and goes down to x and on to the following sibling c. Neither the
    // earlier sibling a nor the parent is touched.
    asTNode(b)->markSubtree(true);
    EXPECT_FALSE(asTNode(a)->isMarked());
    EXPECT_TRUE(asTNode(b)->isMarked());
    EXPECT_TRUE(asTNode(b->getFirstChild())->isMarked());
    EXPECT_TRUE(asTNode(c)->isMarked());
    EXPECT_FALSE(asTNode(parent)->isMarked());
    // The copy takes the mark but not the child: clone copies a single node, not its subtree.
    antlr::RefAST copy = b->clone();
    EXPECT_TRUE(asTNode(copy)->isMarked());
    EXPECT_FALSE(copy->getFirstChild());
}

// A node class that tells when it dies.
template <typename Base>
class WatchedNode : public Base
{
public:
    // clone is not overridden here, so a copy made of a watched node is not watched itself, and
    // the flag speaks for this one object.
    explicit WatchedNode(bool* alive)
        : aliveFlag(alive)
    {
        *aliveFlag = true;
    }
    ~WatchedNode() override { *aliveFlag = false; }

private:
    bool* aliveFlag;
};

// Every node class, however it is made and referred to (counted references made from the node,
// from its raw pointer, copied, typed), lives exactly until its last reference goes.
template <typename Base>
void checkNodeLifetime()
{
    bool alive = false;
    bool childAlive = false;
    {
        antlr::RefAST first(new WatchedNode<Base>(&alive));
        ASSERT_TRUE(alive);
        // A reference made from the raw pointer has to join the count the node already has. With a
        // count of its own, the node would be deleted as soon as one of the two groups of
        // references ran out.
        antlr::RefAST fromRaw(first.get());
        RefTNode typed(fromRaw.get());
        antlr::RefAST copied = typed.get();
        // Three of the four references go, in the order they were made, and copied alone must keep
        // the node alive.
        first = antlr::RefAST();
        fromRaw = antlr::RefAST();
        typed = RefTNode();
        EXPECT_TRUE(alive) << Base().typeName();
        // The parent holds the sole reference to this child, so the child's flag also tells
        // whether the parent lets go of its children when it dies.
        copied->addChild(antlr::RefAST(new WatchedNode<TNode>(&childAlive)));
        EXPECT_TRUE(childAlive);
        // The copy outlives the original on purpose. If it held on to the original or to the
        // child, their flags would still be true below.
        antlr::RefAST copy = copied->clone();
        copied = antlr::RefAST();
        EXPECT_FALSE(alive) << Base().typeName();
        EXPECT_FALSE(childAlive) << "a child dies with the last reference to its parent";
        EXPECT_EQ(copy->getText(), std::string());
    }
    EXPECT_FALSE(alive);
}

TEST(JavaNodeTest, NodesLiveUntilTheirLastReference)
{
    checkNodeLifetime<TNode>();
    checkNodeLifetime<TAdvNode>();
    checkNodeLifetime<TSpNode>();
}

// A node class that counts the living nodes made with it.
class CountedNode : public TNode
{
public:
    // The parameter hides the member of the same name. Both are the same pointer, so the increment
    // in the body and the decrement in the destructor reach one counter, which must outlive the
    // nodes.
    explicit CountedNode(int* living)
        : living(living)
    {
        ++*living;
    }
    ~CountedNode() override { --*living; }

private:
    int* living;
};

// The nodes reachable from a node over child and sibling links, and their texts in walk order.
void collectReachable(TNode* from, std::set<const TNode*>& nodes, std::string* texts)
{
    std::vector<TNode*> pending{from};
    while (!pending.empty()) {
        TNode* n = pending.back();
        pending.pop_back();
        nodes.insert(n);
        if (texts)
            *texts += n->getText() + (n->getFirstChild() ? "(" : " ");
        if (TNode* next = n->nextSiblingNode())
            pending.push_back(next);
        if (TNode* child = static_cast<TNode*>(n->getFirstChild().get()))
            pending.push_back(child);
    }
}

// Releasing a tree frees every node nothing else refers to, also in trees far wider than the
// release's queue is kept at, and leaves whole every part still referred to from outside: a kept
// node with its subtree and the siblings it links to.
TEST(JavaNodeTest, ReleasingATreeKeepsOnlyThePartsStillReferredTo)
{
    int living = 0;
    std::vector<antlr::RefAST> kept;
    std::vector<std::string> keptTexts;
    size_t reachable = 0;
    {
        // This vector refers to each node while the tree is built, so nothing is freed before the
        // block ends, and it also serves as the breadth-first queue.
        std::vector<antlr::RefAST> all{antlr::RefAST(new CountedNode(&living))};
        // Breadth first: node i gets 0 to 4 children, until the tree has 30000 nodes.
        for (size_t i = 0; all.size() < 30000; ++i) {
            // The number of children repeats in a cycle of five as i grows: 3, 0, 2, 4, 1. Five
            // parents add ten nodes, so the list grows faster than i moves along it and all[i]
            // always exists.
            for (size_t c = 0; c < (i * 7 + 3) % 5; ++c) {
                antlr::RefAST child(new CountedNode(&living));
                child->setText("n" + std::to_string(all.size()));
                all[i]->addChild(child);
                all.push_back(child);
            }
        }
        std::set<const TNode*> keptNodes;
        // Keeps every 389th node from index 17 on. One kept node can be reached from another, so
        // the nodes are gathered in one set, which counts them once; the texts are recorded per
        // kept node for the comparison after the release.
        for (size_t i = 17; i < all.size(); i += 389) {
            kept.push_back(all[i]);
            keptTexts.emplace_back();
            collectReachable(static_cast<TNode*>(all[i].get()), keptNodes, &keptTexts.back());
        }
        reachable = keptNodes.size();
        // Checks the sample itself: some kept nodes must bring others along, and more than half of
        // the tree must be left to free, or the counts below would prove little.
        ASSERT_GT(reachable, kept.size());
        ASSERT_LT(reachable, all.size() / 2);
        EXPECT_EQ(static_cast<size_t>(living), all.size());
    } // the root's last reference ends here
    EXPECT_EQ(static_cast<size_t>(living), reachable) << "freed: every node no kept node links to";
    for (size_t k = 0; k < kept.size(); ++k) {
        std::set<const TNode*> nodes;
        std::string texts;
        // The same walk after the release must give the same text. A child or sibling link cut too
        // eagerly would shorten it.
        collectReachable(static_cast<TNode*>(kept[k].get()), nodes, &texts);
        EXPECT_EQ(texts, keptTexts[k]) << "kept node " << k;
    }
    kept.clear();
    EXPECT_EQ(living, 0);
}

TEST(JavaNodeTest, ParenthesesEntryDiesWithItsNode)
{
    antlr::RefAST open = node(JavaTokenTypes::LPAREN, "(");
    antlr::RefAST close = node(JavaTokenTypes::RPAREN, ")");
    {
        antlr::RefAST e = node(JavaTokenTypes::IDENT, "e");
        TNode::setParentheses(e, open, close);
        EXPECT_EQ(TNode::getParentheses(e).first, open);
    }
    // The allocator may give this node the memory e has just left. An entry that outlived e would
    // then appear to belong to the new node.
    antlr::RefAST fresh = node(JavaTokenTypes::IDENT, "f");
    EXPECT_FALSE(TNode::getParentheses(fresh).first);
}

class FakeUnit : public TreeCodeUnit
{
public:
    // Reports the kind and scope parent it is given. The parent is a plain pointer that is not
    // owned, so it must outlive this unit.
    FakeUnit(int kind, TreeCodeUnit* parent)
        : kind(kind)
        , parent(parent)
    {
    }
    int getKind() const override { return kind; }
    TreeCodeUnit* getScopeParent() const override { return parent; }

private:
    int kind;
    TreeCodeUnit* parent;
};

TEST(JavaNodeTest, EnclosingCodeUnitOfClassHeaderIsTheOuterScope)
{
    FakeUnit file(0, nullptr);
    FakeUnit cls(TreeCodeUnit::ClassKindBit, &file);
    antlr::RefAST classDef = node(JavaTokenTypes::CLASS_DEF, "CLASS_DEF");
    antlr::RefAST name = node(JavaTokenTypes::IDENT, "A");
    antlr::RefAST body = node(JavaTokenTypes::OBJBLOCK, "OBJBLOCK");
    antlr::RefAST field = node(JavaTokenTypes::VARIABLE_DEF, "VARIABLE_DEF");
    classDef->addChild(name);
    classDef->addChild(body);
    body->addChild(field);
    // The unit sits on the CLASS_DEF node, which is the direct parent of both name and body. The
    // lookup must therefore tell by which child it came up: from the name it passes on to the
    // scope parent, file, while from the body or the field inside it the answer is cls.
    asTNode(classDef)->setCodeUnit(&cls);
    EXPECT_EQ(TNode::getEnclosingCodeUnit(asTNode(name)), &file);
    EXPECT_EQ(TNode::getEnclosingCodeUnit(asTNode(field)), &cls);
    EXPECT_EQ(TNode::getEnclosingCodeUnit(asTNode(body)), &cls);
}

// Whether a node follows a sibling, after each kind of relinking: the parser's error recovery
// copies a partial subtree that still hangs in a chain instead of linking it twice.
TEST(JavaNodeTest, PreviousSiblingMarkFollowsRelinking)
{
    antlr::RefAST parent = node(JavaTokenTypes::SLIST, "{");
    const auto [a, b, c] = addThreeChildren(parent);
    antlr::RefAST d = node(JavaTokenTypes::IDENT, "d");
    struct Step
    {
        std::function<void()> change;
        // The expected answers of hasPreviousSibling after the change, in the order a, b, c, d.
        std::vector<bool> preceded; // a, b, c, d
    };
    // The steps build on one another and must run in order. Linking a to d takes the mark from b
    // and gives it to d, while c still follows b; detaching a clears d. Making b the first child
    // changes no mark, ending b's chain clears c, and linking d to c sets c again. The captures of
    // the form a = a are there because a lambda in C++17 cannot capture a structured binding by
    // default.
    const std::vector<Step> steps = {
        {[] {}, {false, true, true, false}},
        {[&, a = a] { a->setNextSibling(d); }, {false, false, true, true}},
        {[&, a = a] { asTNode(a)->detachNextSibling(); }, {false, false, true, false}},
        {[&, b = b] { parent->setFirstChild(b); }, {false, false, true, false}},
        {[&, b = b] { b->setNextSibling(antlr::nullAST); }, {false, false, false, false}},
        {[&, c = c] { d->setNextSibling(c); }, {false, false, true, false}},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        steps[i].change();
        const std::vector<bool> got = {asTNode(a)->hasPreviousSibling(), asTNode(b)->hasPreviousSibling(),
                                       asTNode(c)->hasPreviousSibling(), asTNode(d)->hasPreviousSibling()};
        EXPECT_EQ(got, steps[i].preceded) << "step " << i;
    }
    // c follows d at this point, but its copy stands in no chain and so must not carry the mark.
    EXPECT_FALSE(asTNode(c->clone())->hasPreviousSibling());
}

// Code units live beside the nodes: a copy has none, a reset subtree loses its units.
TEST(JavaNodeTest, CodeUnitsStayWithTheirNodes)
{
    FakeUnit file(0, nullptr);
    FakeUnit method(0, &file);
    antlr::RefAST body = node(JavaTokenTypes::SLIST, "{");
    antlr::RefAST inner = node(JavaTokenTypes::SLIST, "{");
    body->addChild(inner);
    asTNode(body)->setCodeUnit(&method);
    asTNode(inner)->setCodeUnit(&file);
    EXPECT_EQ(asTNode(body)->getCodeUnit(), &method);
    // The original still has its unit here, so the null comes from the copying alone.
    EXPECT_EQ(asTNode(body->clone())->getCodeUnit(), nullptr);
    // The reset reaches inner as well as body, so a lookup that climbs from inner finds no unit on
    // the way up.
    asTNode(body)->resetSubtreeLinks();
    EXPECT_EQ(asTNode(body)->getCodeUnit(), nullptr);
    EXPECT_EQ(asTNode(inner)->getCodeUnit(), nullptr);
    EXPECT_EQ(TNode::getEnclosingCodeUnit(asTNode(inner)), nullptr);
    // A node can be given a unit again after the reset, and the lookup starts at the node itself,
    // not at its parent.
    asTNode(inner)->setCodeUnit(&method);
    EXPECT_EQ(TNode::getEnclosingCodeUnit(asTNode(inner)), &method);
}

// Writes a leaf as its text and any other node as "(text child child)", for example "(+ a (* b
// c))". Siblings of the node passed in are left out, so a caller who cares about them must check
// them separately.
std::string shape(const antlr::RefAST& n)
{
    if (!n->getFirstChild())
        return n->getText();
    std::string s = "(" + n->getText();
    for (antlr::RefAST c = n->getFirstChild(); c; c = c->getNextSibling())
        s += " " + shape(c);
    return s + ")";
}

// Links the items as siblings without a parent, operands and operators alternating as the callers
// list them. An empty list gives a null reference.
antlr::RefAST flatList(const std::vector<std::pair<int, std::string>>& items)
{
    antlr::RefAST first;
    antlr::RefAST last;
    for (const auto& [type, text] : items) {
        antlr::RefAST n = node(type, text);
        if (last)
            last->setNextSibling(n);
        else
            first = n;
        last = n;
    }
    return first;
}

// Each child list as a list of sibling chains ("" a null child), e.g. {"a b", "", "c"}.
using ChainTexts = std::vector<std::string>;

// An empty text runs the inner loop zero times and still adds its null chain, so positions in the
// result match those in the input. Each call makes new nodes, which matters because building a
// tree relinks the nodes it is given.
std::vector<antlr::RefAST> makeChains(const ChainTexts& texts)
{
    std::vector<antlr::RefAST> chains;
    for (const std::string& chain : texts) {
        antlr::RefAST first;
        antlr::RefAST last;
        std::istringstream names(chain);
        for (std::string name; names >> name;) {
            antlr::RefAST n = node(JavaTokenTypes::IDENT, name);
            if (last)
                last->setNextSibling(n);
            else
                first = n;
            last = n;
        }
        chains.push_back(first);
    }
    return chains;
}

// A null tree is a valid result here, for instance the child of a pair to which nothing was added,
// so it gets a text of its own instead of being dereferenced.
std::string treeText(const antlr::RefAST& tree)
{
    return tree ? tree->toStringList() : "null";
}

// Every node under `tree` names its parent, the first of each sibling list has no previous mark.
bool linksAreConsistent(const antlr::RefAST& tree)
{
    for (antlr::RefAST child = tree->getFirstChild(); child; child = child->getNextSibling()) {
        if (asTNode(child)->getParent() != asTNode(tree)
            || asTNode(child)->hasPreviousSibling() != (child != tree->getFirstChild()))
            return false;
    }
    return true;
}

TEST(JavaTreeBuildingTest, FactoryLinksAsTheRuntimeDoes)
{
    ParserFixture f("");
    // Both references name the same factory object. Through the base type the calls below reach
    // the runtime's own functions, through the derived type the Java ones, so the nodes are made
    // alike and any difference comes from the linking.
    antlr::ASTFactory& runtime = *sharedJavaParserASTFactory();
    JavaParserASTFactory& java = *sharedJavaParserASTFactory();
    // The lists run from no children to four, with null chains at the start, in the middle and at
    // the end, and with chains of several siblings that have to be joined at their last node.
    const std::vector<ChainTexts> cases = {
        {}, {""}, {"a"}, {"a b c"}, {"a", "b"}, {"a b c", "d e", "f"}, {"", "a b", "", "c"}, {"a", "", ""},
    };
    for (const ChainTexts& texts : cases) {
        SCOPED_TRACE(::testing::PrintToString(texts));
        // makeTree against the runtime's make over the same children.
        const std::vector<antlr::RefAST> ours = makeChains(texts);
        antlr::RefAST built;
        // The children are passed as a braced list, whose length is fixed when compiling, hence
        // one call for each size. The last branch takes four, and the assertion after the switch
        // stops a longer case from being compared in part.
        switch (ours.size()) {
        case 0: built = f.parser.makeTree(JavaTokenTypes::EXPR, "EXPR", {}); break;
        case 1: built = f.parser.makeTree(JavaTokenTypes::EXPR, "EXPR", {ours[0]}); break;
        case 2: built = f.parser.makeTree(JavaTokenTypes::EXPR, "EXPR", {ours[0], ours[1]}); break;
        case 3: built = f.parser.makeTree(JavaTokenTypes::EXPR, "EXPR", {ours[0], ours[1], ours[2]}); break;
        default: built = f.parser.makeTree(JavaTokenTypes::EXPR, "EXPR", {ours[0], ours[1], ours[2], ours[3]}); break;
        }
        ASSERT_LE(ours.size(), 4u);
        // One slot more than there are chains, because the root goes in first. The runtime's make
        // deletes the array, so there is no delete here.
        auto* array = new antlr::ASTArray(static_cast<int>(texts.size()) + 1);
        array->add(node(JavaTokenTypes::EXPR, "EXPR"));
        // New chains are needed, as the nodes in ours already hang under built.
        for (const antlr::RefAST& chain : makeChains(texts))
            array->add(chain);
        EXPECT_EQ(treeText(built), treeText(runtime.make(array)));
        EXPECT_TRUE(linksAreConsistent(built));

        // addASTChild and makeASTRoot over the chains in turn, against the runtime's.
        antlr::ASTPair mine;
        antlr::ASTPair theirs;
        const std::vector<antlr::RefAST> a = makeChains(texts);
        const std::vector<antlr::RefAST> b = makeChains(texts);
        for (size_t i = 0; i < texts.size(); ++i) {
            java.addASTChild(mine, a[i]);
            runtime.addASTChild(theirs, b[i]);
            EXPECT_EQ(treeText(mine.child), treeText(theirs.child));
        }
        java.makeASTRoot(mine, node(JavaTokenTypes::SLIST, "{"));
        runtime.makeASTRoot(theirs, node(JavaTokenTypes::SLIST, "{"));
        EXPECT_EQ(treeText(mine.root), treeText(theirs.root));
        EXPECT_EQ(treeText(mine.child), treeText(theirs.child));
        EXPECT_TRUE(linksAreConsistent(mine.root));
    }
}

TEST(JavaTreeBuildingTest, ParserTakesOnlyTheJavaFactory)
{
    ParserFixture f("");
    antlr::ASTFactory other;
    // A plain runtime factory is refused with an exception at the moment it is set, not later
    // during a parse.
    EXPECT_THROW(f.parser.setASTFactory(&other), std::invalid_argument);
    f.parser.setASTFactory(sharedJavaParserASTFactory());
    EXPECT_EQ(f.parser.getASTFactory(), sharedJavaParserASTFactory());
}

TEST(JavaTreeBuildingTest, EmptyRangeMarkerIsSharedPerThreadOnly)
{
    // This reference is held to the end of the test, so the marker made in the other thread cannot
    // happen to get the same address.
    const antlr::RefToken here = emptyRangeToken();
    EXPECT_EQ(emptyRangeToken(), here);
    EXPECT_TRUE(isEmptyRangeToken(here));
    antlr::Token* there = nullptr;
    bool recognised = false;
    // The thread's marker may be gone once the thread has ended. Its recognition is therefore
    // tested inside the thread, and outside just the address is compared, without being
    // dereferenced.
    std::thread([&] {
        const antlr::RefToken own = emptyRangeToken();
        there = own.get();
        recognised = isEmptyRangeToken(own);
    }).join();
    EXPECT_NE(there, here.get());
    EXPECT_TRUE(recognised);
    // A token of the same (invalid) type is not the marker.
    EXPECT_FALSE(isEmptyRangeToken(antlr::RefToken(new antlr::CommonToken(0, ""))));
    EXPECT_FALSE(isEmptyRangeToken(antlr::RefToken()));
}

TEST(JavaBinaryExpressionTest, PrecedenceAndAssociativity)
{
    using T = JavaTokenTypes;
    const int id = T::IDENT;
    struct Case
    {
        std::vector<std::pair<int, std::string>> list;
        const char* expected;
    };
    // The long case has ten operators, one from each binding level, from || as the loosest to * as
    // the tightest, so each nests inside the right operand of the one before. Equal levels group
    // to the left: a - b - c gives (- (- a b) c). instanceof binds tighter than ==, as < does.
    const Case cases[] = {
        {{{id, "a"}}, "a"},
        {{{id, "a"}, {T::MINUS, "-"}, {id, "b"}, {T::MINUS, "-"}, {id, "c"}}, "(- (- a b) c)"},
        {{{id, "a"}, {T::PLUS, "+"}, {id, "b"}, {T::STAR, "*"}, {id, "c"}}, "(+ a (* b c))"},
        {{{id, "a"}, {T::STAR, "*"}, {id, "b"}, {T::PLUS, "+"}, {id, "c"}}, "(+ (* a b) c)"},
        {{{id, "x"}, {T::LITERAL_instanceof, "instanceof"}, {T::TYPE, "T"}, {T::EQUAL, "=="}, {id, "y"},
             {T::LOR, "||"}, {id, "z"}},
            "(|| (== (instanceof x T) y) z)"},
        {{{id, "a"}, {T::LOR, "||"}, {id, "b"}, {T::LAND, "&&"}, {id, "c"}, {T::BOR, "|"}, {id, "d"},
             {T::BXOR, "^"}, {id, "e"}, {T::BAND, "&"}, {id, "f"}, {T::EQUAL, "=="}, {id, "g"}, {T::LT_, "<"},
             {id, "h"}, {T::SL, "<<"}, {id, "i"}, {T::PLUS, "+"}, {id, "j"}, {T::STAR, "*"}, {id, "k"}},
            "(|| a (&& b (| c (^ d (& e (== f (< g (<< h (+ i (* j k))))))))))"},
        {{{id, "a"}, {T::EQUAL, "=="}, {id, "b"}, {T::LT_, "<"}, {id, "c"}}, "(== a (< b c))"},
        {{{id, "a"}, {T::BAND, "&"}, {id, "b"}, {T::BOR, "|"}, {id, "c"}, {T::BXOR, "^"}, {id, "d"}}, "(| (& a b) (^ c d))"},
    };
    for (const Case& c : cases) {
        antlr::RefAST built = JavaParserBase::buildBinaryExpression(flatList(c.list));
        EXPECT_EQ(shape(built), c.expected);
        // The operands came in as one sibling chain. A link left on the result would drag old
        // operands along when it is put into a tree, and shape does not show the siblings of the
        // top node.
        EXPECT_FALSE(built->getNextSibling());
    }
}

TEST(JavaDeclarationAheadTest, Table)
{
    // Similar beginnings must be told apart by what follows: "static int x" is a declaration and
    // "static {" is not, "a b" is one and "a (" is not. Type arguments, wildcards, dotted names
    // and array brackets have to be passed over to reach the name that decides.
    const std::pair<const char*, bool> cases[] = {
        {"int x", true}, {"int [ ] x", true}, {"a . b < c > x", true}, {"a < ? , b > x", true},
        {"static int x", true}, {"static {", false}, {"synchronized (", false}, {"x = 1", false},
        {"a . b ( )", false}, {"final x", true}, {"a [ ] [ ] b", true}, {"a b", true}, {"a (", false},
    };
    for (const auto& [text, expected] : cases) {
        ParserFixture f(text);
        EXPECT_EQ(f.parser.isDeclarationAhead(), expected) << text;
    }
}

TEST(JavaParserFrameTest, SetStopFlagEndsTheParseWithoutErrors)
{
    std::atomic<bool> other{false};
    std::atomic<bool> stop{true};
    // The flag that is set comes second, behind one that is not, so a parser that looked at the
    // first flag alone would not stop.
    JavaParserBase::StopFlags flags{&other, &stop};
    JavaParseOptions options;
    options.stopFlags = &flags;
    EXPECT_THROW(parseJavaText("class A { void m() { } }", options), KillThreadException);
    // The options hold a pointer to flags, which points to the atomics. Clearing the flag is
    // enough for the next parse to run through, and both must outlive the parses.
    stop = false;
    const JavaParseResult result = parseJavaText("class A { void m() { } }", options);
    EXPECT_TRUE(result.errors.empty());
}

TEST(JavaParserFrameTest, ErrorRecordSitsAtTheLookAheadToken)
{
    // The semicolon after the import is missing, which the parser notices when it meets class. The
    // record holds that token, and the parse goes on far enough for the class to be in the tree.
    const JavaParseResult result = parseText("import a.b\nclass A {}");
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors[0].token->getText(), "class");
    EXPECT_EQ(result.errors[0].message, "unexpected token: class");
    EXPECT_NE(dumpJavaTree(result.tree).find("CLASS_DEF"), std::string::npos);
}

TEST(JavaParserFrameTest, PreviousAndInsertedTokens)
{
    ParserFixture f("a b c d");
    // Before the first token is consumed there is no previous one, and the result is a null
    // reference.
    EXPECT_FALSE(f.parser.previousToken());
    f.parser.consume();
    f.parser.consume();
    f.parser.consume();
    EXPECT_EQ(f.parser.previousToken()->getText(), "c");
    // Rewinding has to bring back the previous token along with the input position: it is d after
    // the extra step and c again after the rewind.
    const unsigned int m = f.parser.mark();
    f.parser.consume();
    EXPECT_EQ(f.parser.previousToken()->getText(), "d");
    f.parser.rewind(m);
    EXPECT_EQ(f.parser.previousToken()->getText(), "c");
    antlr::RefToken extra(new antlr::CommonToken(JavaTokenTypes::SEMI, ";"));
    // The inserted token goes in front of the look-ahead, so d moves from first to second place.
    // Once consumed, it counts as the previous token like any other.
    f.parser.insertToken(extra);
    EXPECT_EQ(f.parser.LA(1), JavaTokenTypes::SEMI);
    EXPECT_EQ(f.parser.LT(2)->getText(), "d");
    f.parser.consume();
    EXPECT_EQ(f.parser.previousToken(), extra);
}

TEST(JavaParserThreadTest, ConcurrentSetUpsShareOneFactory)
{
    // The vector has its full size before the threads start, so each thread writes an element of
    // its own and no lock is needed. The elements are read after the joins.
    std::vector<JavaParserASTFactory*> seen(8);
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&seen, i] { seen[i] = sharedJavaParserASTFactory(); });
    for (auto& t : threads)
        t.join();
    for (auto* f : seen)
        EXPECT_EQ(f, seen[0]);
}

TEST(JavaParserThreadTest, ParallelParsesWithParentheses)
{
    // The parentheses table is shared by all parses of the process.
    const std::string text = "class A { int m() { return (a + (b * (c - d))) + ((e)); } }";
    // The expected dump comes from a parse made before any thread starts. The text has nested and
    // doubled parentheses, so each parse uses the shared table several times.
    const std::string expected = dumpParse(parseText(text));
    std::vector<std::thread> threads;
    std::atomic<int> mismatches{0};
    for (int i = 0; i < 4; ++i) {
        // Four threads make 200 parses each, 800 in all, and count differences in an atomic that
        // is checked once after the joins. Capturing by reference is sound because the threads are
        // joined before these locals end.
        threads.emplace_back([&] {
            for (int n = 0; n < 200; ++n) {
                if (dumpParse(parseText(text)) != expected)
                    ++mismatches;
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(mismatches.load(), 0);
}

} // namespace
