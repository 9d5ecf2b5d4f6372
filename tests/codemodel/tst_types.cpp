// Modifiers, types and qualified names: conversions from descriptors, text and flags.

#include "codemodel/JavaModifiers.h"
#include "codemodel/JavaType.h"
#include "codemodel/JavaTypeAst.h"
#include "codemodel/QualifiedName.h"
#include "codemodel/TypeArgument.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks how Java modifiers, types and qualified names are built from access flags, descriptors,
// plain text and syntax trees, mainly by comparing their printed form. This helper turns the code
// model's String into a QString so that both sides compare as Qt strings. The tree conversions run
// on a small Node type defined here in place of a parser's tree. Many tests walk a table of cases
// and stream the input into the assertion, so a failure names its case.
QString q(const String& s)
{
    return s.toCString();
}

TEST(JavaModifiers, PrintOrderAndUnnamedCodes)
{
    JavaModifiers m;
    for (int code : {JavaModifiers::Private, JavaModifiers::Static, JavaModifiers::Final, JavaModifiers::Abstract})
        m.set(code);
    // The codes were set as private, static, final, abstract; the text follows a fixed print order
    // instead, with abstract before static.
    EXPECT_EQ(q(m.toString()), QStringLiteral("private abstract static final"));

    JavaModifiers i;
    i.set(JavaModifiers::Public);
    i.set(JavaModifiers::Interface);
    EXPECT_EQ(q(i.toString()), QStringLiteral("public ")) << "the unnamed interface code adds a blank";

    JavaModifiers t;
    t.set(JavaModifiers::Threadsafe);
    // A null and an empty QString compare equal, so this checks for no text without telling the
    // two apart.
    EXPECT_EQ(q(t.toString()), QString());
    EXPECT_EQ(t.toAccessFlags(), 0);
    JavaModifiers e;
    // These two codes can be set but contribute no bit to the access flags.
    e.set(JavaModifiers::Annotation);
    e.set(JavaModifiers::Enum);
    EXPECT_EQ(e.toAccessFlags(), 0);
    // A code outside the known range is ignored by set and reads as not set, rather than touching
    // other codes.
    e.set(99);
    EXPECT_FALSE(e.test(99));
}

TEST(JavaModifiers, AccessFlags)
{
    // 0x0021 is 0x0001 (public) plus 0x0020. The second bit is read as synchronized here, though
    // in class flags the same bit means super.
    JavaModifiers m = JavaModifiers::fromAccessFlags(0x0021);
    EXPECT_TRUE(m.test(JavaModifiers::Public));
    EXPECT_TRUE(m.test(JavaModifiers::Synchronized));
    EXPECT_EQ(JavaModifiers::fromAccessFlags(0xF001).toAccessFlags(), 0x0001) << "bits 12 to 15 are dropped";
    // 0x0409 is 0x0400 (abstract) + 0x0008 (static) + 0x0001 (public). The second argument decides
    // how ambiguous bits are read: 0x0020 prints as "super" with 0 and is left out with 1.
    EXPECT_EQ(accessFlagsText(0x0409, 2), "public static abstract");
    EXPECT_EQ(accessFlagsText(0x0021, 0), "public super");
    EXPECT_EQ(accessFlagsText(0x0021, 1), "public");
    EXPECT_EQ(accessFlagsText(0x0800, 2), "strict");
}

// A minimal tree for the AST conversions.
struct Node;
using NodeRef = std::shared_ptr<Node>;
// Children form a singly linked list: first leads to the first child and next to the following
// sibling, so a node can stand in one child list only.
struct Node
{
    int type;
    std::string text;
    NodeRef first, next;
    int getType() const { return type; }
    std::string getText() const { return text; }
    NodeRef getFirstChild() const { return first; }
    NodeRef getNextSibling() const { return next; }
};
// Links the children from last to first, each one put in front of the list so far, which keeps the
// given order: for a, b, c the list grows as c, then b-c, then a-b-c. It overwrites each child's
// next, so a sibling link set by hand must come after this call.
NodeRef node(int type, std::string text, std::vector<NodeRef> children = {})
{
    auto n = std::make_shared<Node>(Node{type, std::move(text), nullptr, nullptr});
    // The index is tested before it is decremented, so the unsigned counter ends cleanly at 0 and
    // an empty list runs no pass.
    for (size_t i = children.size(); i-- > 0;) {
        children[i]->next = n->first;
        n->first = children[i];
    }
    return n;
}
constexpr int IDENT = 67;

TEST(JavaModifiers, FromTreeSkipsAnnotations)
{
    NodeRef mods = node(JavaTokens::MODIFIERS, "MODIFIERS", {node(95, "public"), node(JavaTokens::ANNOTATION, "ANNOTATION"), node(43, "final")});
    JavaModifiers m = JavaModifiers::fromAst(mods);
    // 0x0011 is public (0x0001) plus final (0x0010): the annotation between them adds nothing and
    // does not end the walk over the siblings.
    EXPECT_EQ(m.toAccessFlags(), 0x0011);
    EXPECT_TRUE(JavaModifiers::fromAst(NodeRef()).isEmpty());
}

TEST(JavaType, FromTreeKeepsArgumentsOfTheLeftmostName)
{
    // Map<K, ? extends Number>[]
    NodeRef args = node(JavaTokens::TYPE_ARGUMENTS, "TYPE_ARGUMENTS",
                        {node(JavaTokens::TYPE_ARGUMENT, "TYPE_ARGUMENT", {node(JavaTokens::TYPE, "TYPE", {node(IDENT, "K")})}),
                         node(JavaTokens::TYPE_ARGUMENT, "TYPE_ARGUMENT",
                              {node(JavaTokens::WILDCARD_TYPE, "?",
                                    {node(JavaTokens::TYPE_UPPER_BOUNDS, "TYPE_UPPER_BOUNDS", {node(IDENT, "Number")})})})});
    NodeRef map = node(IDENT, "Map");
    // The array declarator wraps the element type as its child, so this single level gives one
    // dimension.
    NodeRef type = node(JavaTokens::TYPE, "TYPE", {node(JavaTokens::ARRAY_DECLARATOR, "[", {map})});
    // Must follow the node() call above, which sets the link of its only child to null. The
    // arguments become the sibling of the name, inside the array declarator.
    map->next = args;
    JavaType t = JavaType::fromAst(type, false);
    EXPECT_EQ(t.kind, JavaType::ClassType);
    EXPECT_EQ(t.dimensions, 1);
    EXPECT_EQ(q(t.toString()), QStringLiteral("Map<K, ? extends Number>[]"));

    // Dots nest to the left, as (java.util).List, so the conversion has to go down the left side
    // first to get the components in reading order.
    NodeRef dotted = node(JavaTokens::TYPE, "TYPE", {node(JavaTokens::DOT, ".", {node(JavaTokens::DOT, ".", {node(IDENT, "java"), node(IDENT, "util")}), node(IDENT, "List")})});
    EXPECT_EQ(q(JavaType::fromAst(dotted, false).toString()), QStringLiteral("java.util.List"));
    EXPECT_EQ(JavaType::fromAst(node(JavaTokens::TYPE, "TYPE", {node(90, "int")}), false).kind, JavaType::Int);
}

struct FromStringCase
{
    const char* text;
    int kind;
    int components;
};

TEST(JavaType, FromString)
{
    // Only the exact keyword gives a primitive; a keyword followed by a blank gives no type at
    // all. Brackets are not parsed, so "int[]" becomes a class name of one component, and empty
    // text a class name with one empty component.
    const FromStringCase cases[] = {{"int", JavaType::Int, 0}, {"int ", JavaType::NoType, 0}, {"int x", JavaType::NoType, 0},
                                    {"java.util.List", JavaType::ClassType, 3}, {"", JavaType::ClassType, 1},
                                    {"int[]", JavaType::ClassType, 1}, {"long", JavaType::Long, 0}};
    for (const FromStringCase& c : cases) {
        JavaType t = JavaType::fromString(String(c.text));
        EXPECT_EQ(t.kind, c.kind) << c.text;
        EXPECT_EQ(t.name.size(), c.components) << c.text;
    }
}

struct DescriptorCase
{
    const char* descriptor;
    int kind;
    int dimensions;
    const char* text;
};

TEST(JavaType, FromDescriptor)
{
    // Each leading "[" adds a dimension, and both "/" and "$" in a class name turn into dots. A
    // lone "[", a missing ";", an unknown letter and empty text all give NoType; for the lone "["
    // the dimension already read is not kept either.
    const DescriptorCase cases[] = {{"[[Ljava/lang/String;", JavaType::ClassType, 2, "java.lang.String[][]"},
                                    {"Ljava/util/Map$Entry;", JavaType::ClassType, 0, "java.util.Map.Entry"},
                                    {"J", JavaType::Long, 0, "long"},
                                    {"F", JavaType::Float, 0, "float"},
                                    {"[", JavaType::NoType, 0, ""},
                                    {"Ljava/lang/String", JavaType::NoType, 0, ""},
                                    {"Q", JavaType::NoType, 0, ""},
                                    {"", JavaType::NoType, 0, ""}};
    for (const DescriptorCase& c : cases) {
        JavaType t = JavaType::fromDescriptor(String(c.descriptor));
        EXPECT_EQ(t.kind, c.kind) << c.descriptor;
        EXPECT_EQ(t.dimensions, c.dimensions) << c.descriptor;
        EXPECT_EQ(q(t.toString()), QString::fromLatin1(c.text)) << c.descriptor;
    }
}

TEST(JavaType, MethodDescriptors)
{
    std::vector<JavaType> parameters;
    JavaType result;
    bool isMethod = false;
    // Splits into I, [J and Ljava/lang/Object; as the three parameters and V as the result, so
    // index 1 is the long array.
    ASSERT_TRUE(JavaType::parseMethodDescriptor(String("(I[JLjava/lang/Object;)V"), parameters, result, isMethod));
    EXPECT_TRUE(isMethod);
    ASSERT_EQ(parameters.size(), 3u);
    EXPECT_EQ(q(parameters[1].toString()), QStringLiteral("long[]"));
    EXPECT_EQ(result.kind, JavaType::Void);
    parameters.clear();
    // Text left over after the result type fails the parse, as does a ")" without its "(". A plain
    // type such as "I" succeeds, with isMethod telling the caller that it has no parameter list.
    EXPECT_FALSE(JavaType::parseMethodDescriptor(String("(I)V;"), parameters, result, isMethod));
    EXPECT_FALSE(JavaType::parseMethodDescriptor(String("I)"), parameters, result, isMethod));
    EXPECT_TRUE(JavaType::parseMethodDescriptor(String("I"), parameters, result, isMethod));
    EXPECT_FALSE(isMethod);
}

TEST(JavaType, TextsAndComparisons)
{
    JavaType ints(JavaType::Int);
    ints.dimensions = 10;
    EXPECT_EQ(q(ints.toString()), QStringLiteral("int") + QStringLiteral("[]").repeated(10));
    EXPECT_EQ(q(JavaType(JavaType::NoType).toString()), QString());
    EXPECT_EQ(q(ints.defaultValueText()), QStringLiteral("0"));
    EXPECT_EQ(q(JavaType(JavaType::Char).defaultValueText()), QStringLiteral("(char)0"));
    // A kind outside the known ones gives empty text instead of failing.
    EXPECT_EQ(q(JavaType(42).defaultValueText()), QString());

    JavaType noType1(JavaType::NoType), noType2(JavaType::NoType);
    // Dimensions do not count when both sides are NoType.
    noType2.dimensions = 3;
    EXPECT_TRUE(noType1.equals(noType2));
    JavaType list1 = JavaType::fromString(String("List")), list2 = list1;
    // list2 is a copy of list1, so this argument is the sole difference between them.
    list2.firstArgument = antlr_improved::RefCount<TypeArgument>(new TypeArgument());
    EXPECT_TRUE(list1.equals(list2)) << "arguments are not compared";
    EXPECT_TRUE(JavaType(JavaType::Int).widensTo(JavaType(JavaType::Long)));
    EXPECT_FALSE(JavaType(JavaType::Long).widensTo(JavaType(JavaType::Int)));
}

TEST(TypeArgument, Texts)
{
    TypeArgument bare;
    bare.wildcard = String("?");
    EXPECT_EQ(q(bare.toString()), QStringLiteral("?"));
    TypeArgument bounded;
    // The wildcard, the bound keyword and the bound are joined by single blanks; with the wildcard
    // alone, as above, no blank trails.
    bounded.wildcard = String("?");
    bounded.boundKeyword = String("super");
    bounded.bound = JavaType::fromString(String("Number"));
    EXPECT_EQ(q(bounded.toString()), QStringLiteral("? super Number"));
}

TEST(QualifiedName, SplittingAndJoining)
{
    EXPECT_EQ(QualifiedName(String("a.b.c")).size(), 3);
    // With true as second argument the text is split at "/" and at "$".
    EXPECT_EQ(q(QualifiedName(String("java/util/Map$Entry"), true).toString()), QStringLiteral("java.util.Map.Entry"));
    // Empty text still makes one component, an empty one, unlike a default-constructed name, which
    // has none.
    EXPECT_EQ(QualifiedName(String("")).size(), 1);
    QualifiedName doubled(String("a..b"));
    // The empty component between two dots is kept, so positions match the written text.
    ASSERT_EQ(doubled.size(), 3);
    EXPECT_EQ(q(doubled.at(1)), QString());
    EXPECT_EQ(q(QualifiedName().join(u'.')), QString());
    // Checked separately because the comparison above treats null and empty alike: joining no
    // components must give an empty string that is not null.
    EXPECT_FALSE(QualifiedName().join(u'.').isNull());
    // A null String is refused by throwing. The braces matter: with parentheses the statement
    // would declare a function and construct nothing.
    EXPECT_THROW(QualifiedName name{String()}, const char*);

    std::vector<String> parts{String("java"), String("util"), String("List")};
    // The offset is both input and output and counts no separators: 6 less the 4 letters of "java"
    // leaves 2, which lies in "util", component 1.
    int offset = 6;
    EXPECT_EQ(QualifiedName::componentAt(parts, offset), 1);
    EXPECT_EQ(offset, 2);
}

// A member's name shares its outer name's components: it reads, compares and joins as the
// same name written out, and the outer name's later changes do not reach it.
TEST(QualifiedName, MemberNameSharesItsOuterName)
{
    QualifiedName top(String("p.q.Outer"));
    const QualifiedName inner(top, String("Inner"));
    const QualifiedName deep(inner, String("Deep"));
    // Done before anything is compared, so a member name that saw changes to its outer name would
    // show "Later" in the checks below.
    top.append(String("Later"));
    const QualifiedName written(String("p.q.Outer.Inner.Deep"));
    ASSERT_EQ(deep.size(), 5);
    // Runs across the border between the shared components and the name's own ones.
    for (int i = 0; i < deep.size(); ++i)
        EXPECT_EQ(q(deep.at(i)), q(written.at(i))) << i;
    EXPECT_EQ(q(deep.last()), QStringLiteral("Deep"));
    EXPECT_EQ(q(deep.toString()), QStringLiteral("p.q.Outer.Inner.Deep"));
    EXPECT_EQ(q(deep.toString(true)), QStringLiteral("p/q/Outer/Inner/Deep"));
    // Compared both ways round, since one side is a chain of shared names and the other was split
    // from a single text.
    EXPECT_TRUE(deep == written && written == deep);
    EXPECT_EQ(q(inner.toString()), QStringLiteral("p.q.Outer.Inner"));

    struct Case
    {
        const char* other;
        bool equal;
    };
    // The differences sit in the middle, at the very front and in the last component, and two
    // cases are one component shorter or longer.
    const Case cases[] = {
        {"p.q.Outer.Inner.Deep", true}, {"p.q.Other.Inner.Deep", false}, {"x.q.Outer.Inner.Deep", false},
        {"p.q.Outer.Inner.Deeper", false}, {"p.q.Outer.Inner", false}, {"p.q.Outer.Inner.Deep.More", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(deep == QualifiedName(String(c.other)), c.equal) << c.other;
        EXPECT_EQ(QualifiedName(String(c.other)) == deep, c.equal) << c.other;
    }
    // Two members of the same outer name differ in their own component only.
    EXPECT_TRUE(QualifiedName(inner, String("Deep")) == deep);
    EXPECT_FALSE(QualifiedName(inner, String("Other")) == deep);

    // Growing a copy leaves the original alone.
    QualifiedName grown = deep;
    grown.append(String("More"));
    EXPECT_EQ(q(grown.toString()), QStringLiteral("p.q.Outer.Inner.Deep.More"));
    EXPECT_EQ(deep.size(), 5);

    // A member of an empty name, and a '$' split of a shared last component.
    EXPECT_EQ(q(QualifiedName(QualifiedName(), String("A")).toString()), QStringLiteral("A"));
    // Only the last component is split: "C$D" becomes C and D, while "A$B" belongs to the outer
    // name and stays whole.
    QualifiedName nested(QualifiedName(inner, String("A$B")), String("C$D"));
    nested.splitLastAtDollar();
    EXPECT_EQ(q(nested.toString()), QStringLiteral("p.q.Outer.Inner.A$B.C.D"));
    // The last component "Z" has no "$", and the one in the shared "X$Y" must not be split in its
    // place, so the size stays 2.
    QualifiedName onlyShared(QualifiedName(QualifiedName(), String("X$Y")), String("Z"));
    onlyShared.splitLastAtDollar();
    EXPECT_EQ(onlyShared.size(), 2);

    QualifiedName moved(std::move(grown));
    EXPECT_EQ(moved.size(), 6);
    moved.clear();
    EXPECT_TRUE(moved.isEmpty());
    EXPECT_EQ(q(moved.toString()), QString());
}

// The names of a nest far deeper than any source has are let go without a recursion as deep
// as the nest.
TEST(QualifiedName, VeryDeepChainIsLetGo)
{
    constexpr int depth = 300000;
    auto name = std::make_unique<QualifiedName>(String("Top"));
    // Each pass replaces the name by a member of itself, so the new name must hold on to the old
    // one before the assignment lets it go.
    for (int i = 0; i < depth; ++i)
        *name = QualifiedName(*name, String("C"));
    EXPECT_EQ(name->size(), depth + 1);
    EXPECT_EQ(q(name->at(0)), QStringLiteral("Top"));
    const QualifiedName copy = *name;
    EXPECT_TRUE(copy == *name);
    // The copy shares the chain and must keep it alive after the original is gone; the chain
    // itself is released when the copy goes out of scope.
    name.reset();
    EXPECT_EQ(copy.size(), depth + 1);
}

TEST(QualifiedName, TypeNamesMatchOnWholeComponents)
{
    struct Case
    {
        const char* a;
        const char* b;
        bool match;
    };
    // Names match when they are equal or when one is the tail of the other starting right after a
    // dot, so "MyString" does not match "String". An empty name matches whatever it is compared
    // with.
    const Case cases[] = {
        {"String", "java.lang.String", true}, {"java.lang.String", "String", true}, {"String", "String", true},
        {"", "int", true},                    {"int", "", true},                   {"MyString", "String", false},
        {"String", "MyString", false},        {"Map", "HashMap", false},           {"util.Map", "java.util.Map", true},
        {"int", "long", false},               {"int[]", "int", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.match, typeNamesMatch(String(c.a), String(c.b))) << c.a << " / " << c.b;
}

TEST(QualifiedName, FreeFunctions)
{
    // Both the folder part and ".class" are cut off; a path with another ending gives an empty
    // name.
    EXPECT_EQ(q(classNameFromPath(String("a/b/Foo.class"), u'/')), QStringLiteral("Foo"));
    EXPECT_EQ(q(classNameFromPath(String(".class"), u'/')), QString());
    EXPECT_EQ(q(classNameFromPath(String("Foo.java"), u'/')), QString());
    EXPECT_TRUE(isValidIdentifierStart("_x"));
    EXPECT_FALSE(isValidIdentifierStart("1x"));
}

} // namespace
