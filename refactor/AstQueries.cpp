#include "refactor/AstQueries.h"

#include "analysis/TreeNodeHandle.h"

#include "analysis/SymbolAtNode.h"
#include "analysis/SourceFileInfo.h"
#include "codemodel/ClassInfo.h"
#include "codemodel/PackageManager.h"
#include "codemodel/MethodInfo.h"
#include "codemodel/ScopeLookup.h"
#include "parsers/java/TNode.h"

#include <algorithm>
#include <cctype>

#include "JavaTokenTypes.hpp"

using antlr::RefAST;

AstPosition nodeStart(const RefAST& node)
{
    TNode* t = asTNode(node);
    return t ? AstPosition{t->getStartLine(), t->getStartColumn()} : AstPosition{};
}

AstPosition nodeEnd(const RefAST& node)
{
    TNode* t = asTNode(node);
    // With true the column lies behind the last token; collectListPositions passes false to get
    // the start of that token.
    return t ? AstPosition{t->getEndLine(), t->getEndColumn(true)} : AstPosition{};
}

// Looks at direct children only and returns the first match, or null when there is none or the
// node itself is null.
RefAST childOfType(const RefAST& node, int type)
{
    for (RefAST c = node ? node->getFirstChild() : RefAST(); c; c = c->getNextSibling())
        if (c->getType() == type)
            return c;
    return RefAST();
}

AstRange getNodeRange(const RefAST& node)
{
    return {nodeStart(node), nodeEnd(node)};
}

// Takes the furthest end among the leaves below the node, which must not be null. A leaf "String"
// at column 10 ends at 16. Inner nodes count only through their children, so a closing token
// without a node of its own is not covered.
AstPosition subtreeEnd(const RefAST& node)
{
    AstPosition end;
    for (RefAST c = node->getFirstChild(); c; c = c->getNextSibling())
        end = std::max(end, subtreeEnd(c));
    TNode* t = asTNode(node);
    if (t && t->getLine() > 0 && !node->getFirstChild()) // an imaginary node's text is its kind's name
        end = std::max(end, AstPosition{t->getLine(), t->getColumn() + int(node->getText().size())});
    return end;
}

AstPosition subtreeStart(const RefAST& node)
{
    AstPosition start;
    const auto consider = [&start](const AstPosition& p) {
        if (p.line > 0 && (start.line == 0 || p < start))
            start = p;
    };
    if (TNode* t = asTNode(node)) {
        // Unlike subtreeEnd, this also uses the recorded range of inner nodes, but only when they
        // have one.
        if (t->hasTokenRange())
            consider(nodeStart(node));
        if (t->getLine() > 0 && !node->getFirstChild())
            consider({t->getLine(), t->getColumn()});
    }
    for (RefAST c = node->getFirstChild(); c; c = c->getNextSibling())
        consider(subtreeStart(c));
    return start;
}

// Returns the list only if it stands at its expected place among the call's children. For a method
// call or new that is the second child, or the third after type arguments; a different node there
// gives null, with no search further down.
RefAST getCallArgumentList(const RefAST& call)
{
    if (!call)
        return RefAST();
    switch (call->getType()) {
    case JavaTokenTypes::METHOD_CALL:
    case JavaTokenTypes::LITERAL_new: {
        RefAST first = call->getFirstChild();
        RefAST second = first ? first->getNextSibling() : RefAST();
        if (second && second->getType() == JavaTokenTypes::TYPE_ARGUMENTS)
            second = second->getNextSibling();
        return second && second->getType() == JavaTokenTypes::ELIST ? second : RefAST();
    }
    case JavaTokenTypes::SUPER_CTOR_CALL:
    case JavaTokenTypes::CTOR_CALL: {
        // A qualified superclass constructor call (outer.super(...)) has its qualifier first.
        RefAST first = call->getFirstChild();
        if (first && first->getType() == JavaTokenTypes::DOT)
            first = first->getNextSibling();
        return first && first->getType() == JavaTokenTypes::ELIST ? first : RefAST();
    }
    default:
        return RefAST();
    }
}

// Steps over the children by position. For "<T> T f(int a)" it goes from the modifiers over the
// type parameters and the return type to the name, and then to the parameters. A constructor has
// no return type, so that step is left out and the walk is at the name one step earlier.
RefAST getParametersNode(const RefAST& declaration)
{
    if (!declaration || (declaration->getType() != JavaTokenTypes::METHOD_DEF && declaration->getType() != JavaTokenTypes::CTOR_DEF))
        return RefAST();
    RefAST node = declaration->getFirstChild(); // the modifiers
    node = node ? node->getNextSibling() : RefAST();
    if (node && node->getType() == JavaTokenTypes::TYPE_PARAMETERS)
        node = node->getNextSibling();
    if (node && declaration->getType() == JavaTokenTypes::METHOD_DEF)
        node = node->getNextSibling(); // over the return type to the name
    node = node ? node->getNextSibling() : RefAST();
    return node && node->getType() == JavaTokenTypes::PARAMETERS ? node : RefAST();
}

namespace {

// Records one start and end for each child and one more pair for the closing position, so two
// arguments give three entries. The extra pair also gives an empty list a place where a first
// argument can go.
void collectListPositions(ArgumentPositions& record, const RefAST& list)
{
    if (!list)
        return;
    AstPosition lastEnd;
    for (RefAST c = list->getFirstChild(); c; c = c->getNextSibling()) {
        record.starts.push_back(nodeStart(c));
        record.ends.push_back(nodeEnd(c));
        lastEnd = std::max(lastEnd, nodeEnd(c));
    }
    // The closing parenthesis: where the list's range ends with it, the start of its last token.
    AstPosition closing = nodeEnd(list);
    TNode* t = asTNode(list);
    // Otherwise the range stops at the last argument, and its end is used unchanged. In an empty
    // list lastEnd stays unset, so a known end takes this branch. The pointer needs no check:
    // without a TNode, closing is unset too and the comparison fails.
    if (lastEnd < closing)
        closing = {t->getEndLine(), t->getEndColumn(false)};
    record.starts.push_back(closing);
    record.ends.push_back(closing);
}

// Passes over at most one sibling of the skipped type, which suits an optional child.
RefAST nextSkipping(const RefAST& node, int skipped)
{
    RefAST next = node ? node->getNextSibling() : RefAST();
    if (next && next->getType() == skipped)
        next = next->getNextSibling();
    return next;
}

bool isAccessKeyword(int type)
{
    return type == JavaTokenTypes::LITERAL_private || type == JavaTokenTypes::LITERAL_public || type == JavaTokenTypes::LITERAL_protected;
}

// Where the last token of a subtree ends, by the nodes' own tokens (the closing '>' of type
// parameters is a node of its own).

// The class header's name, extends and implements clauses.
bool classClauses(const RefAST& classNode, RefAST& name, RefAST& extends, RefAST& implements)
{
    // Refuses everything but a class declaration and then leaves the three results untouched. For
    // a class they are cleared first, so a clause that is absent comes back null.
    if (!classNode || classNode->getType() != JavaTokenTypes::CLASS_DEF)
        return false;
    name = extends = implements = RefAST();
    for (RefAST c = classNode->getFirstChild(); c; c = c->getNextSibling()) {
        if (c->getType() == JavaTokenTypes::IDENT && !name)
            name = c;
        else if (c->getType() == JavaTokenTypes::EXTENDS_CLAUSE)
            extends = c;
        else if (c->getType() == JavaTokenTypes::IMPLEMENTS_CLAUSE)
            implements = c;
    }
    return name != nullptr;
}

// A clause is "empty" when it has no child: its recorded range then says nothing.
bool clauseEmpty(const RefAST& clause)
{
    return !clause || !clause->getFirstChild() || getNodeRange(clause).isEmpty();
}

AstPosition nameEnd(const RefAST& name)
{
    // Prefers the recorded range. Without one the end is counted from the text: "Foo" at column 7
    // ends at 10.
    AstRange r = getNodeRange(name);
    if (!r.isEmpty())
        return r.end;
    TNode* t = asTNode(name);
    return t ? AstPosition{t->getLine(), t->getColumn() + int(name->getText().size())} : AstPosition{};
}

// After the class's name and its type parameters when it has them.
AstPosition headerNameEnd(const RefAST& classNode, const RefAST& name)
{
    // For "class Box<T>" the position moves from behind "Box" to behind ">", so that a clause
    // inserted there does not split the name from its type parameters.
    AstPosition position = nameEnd(name);
    for (RefAST c = classNode->getFirstChild(); c; c = c->getNextSibling())
        if (c->getType() == JavaTokenTypes::TYPE_PARAMETERS && c->getFirstChild())
            position = std::max(position, subtreeEnd(c));
    return position;
}

} // namespace

void collectCallArgumentPositions(ArgumentPositions& record, const RefAST& call)
{
    collectListPositions(record, getCallArgumentList(call));
}

void collectParameterPositions(ArgumentPositions& record, const RefAST& declaration)
{
    collectListPositions(record, getParametersNode(declaration));
}

// Chooses the collector by node type and tells through isCall which one ran. A true result means
// that the type fits, not that a list was found: a call without one leaves the record as it was.
// With false, isCall is not set.
bool collectArgumentPositions(const RefAST& node, ArgumentPositions& record, bool& isCall)
{
    if (!node)
        return false;
    switch (node->getType()) {
    case JavaTokenTypes::CTOR_DEF:
    case JavaTokenTypes::METHOD_DEF:
        collectParameterPositions(record, node);
        isCall = false;
        return true;
    case JavaTokenTypes::METHOD_CALL:
    case JavaTokenTypes::SUPER_CTOR_CALL:
    case JavaTokenTypes::CTOR_CALL:
    case JavaTokenTypes::LITERAL_new:
        collectCallArgumentPositions(record, node);
        isCall = true;
        return true;
    default:
        return false;
    }
}

void collectMethodHeaderRanges(MethodHeaderRecord& record, const RefAST& method)
{
    RefAST modifiers = method ? method->getFirstChild() : RefAST();
    if (!modifiers)
        return;
    record.modifiers = getNodeRange(modifiers);
    // Starts as an empty range before the first modifier, the place for a keyword when there are
    // others, such as static, but no access keyword. If one is found, the range covers it:
    // "private" at column 5 gives 5 to 12.
    record.access = {record.modifiers.start, record.modifiers.start};
    for (RefAST c = modifiers->getFirstChild(); c; c = c->getNextSibling())
        if (isAccessKeyword(c->getType())) {
            TNode* t = asTNode(c);
            record.access.start = {t->getLine(), t->getColumn()};
            record.access.end = {t->getLine(), t->getColumn() + int(c->getText().size())};
            break;
        }
    if (record.modifiers.start.line == 0 || modifiers->getFirstChild() == nullptr) {
        // Without any modifier the keyword goes where the header starts (before the return type
        // or the type parameters).
        RefAST next = modifiers->getNextSibling();
        record.access.start = record.access.end = next ? nodeStart(next) : record.modifiers.start;
    }
    // Expects a method. In a constructor the child reached here is the name, as there is no return
    // type.
    record.returnType = getNodeRange(nextSkipping(modifiers, JavaTokenTypes::TYPE_PARAMETERS));
}

// Both results are overwritten even when the method is null or has no children; they are then
// default ranges.
void getMethodHeaderRanges(AstRange& returnType, AstRange& access, const RefAST& method)
{
    MethodHeaderRecord record;
    collectMethodHeaderRanges(record, method);
    returnType = record.returnType;
    access = record.access;
}

// Returns the node's type, or 0 for null, and sets the range only for METHOD_DEF. A caller must
// compare the result with that type before using the range.
int getMethodHeaderExtent(const RefAST& method, AstRange& range)
{
    if (!method)
        return 0;
    if (method->getType() != JavaTokenTypes::METHOD_DEF)
        return method->getType();
    RefAST first = method->getFirstChild();
    // Ends on the last child but one, which keeps the body out of the header. With modifiers,
    // type, name, parameters and body it stops at the parameters; a single child is both start and
    // end.
    RefAST beforeLast = first;
    for (RefAST c = first; c && c->getNextSibling(); c = c->getNextSibling())
        beforeLast = c;
    range.start = nodeStart(first);
    range.end = nodeEnd(beforeLast);
    return method->getType();
}

bool getImplementsInsertPosition(const RefAST& classNode, AstPosition& position)
{
    RefAST name, extends, implements;
    if (!classClauses(classNode, name, extends, implements))
        return false;
    // The furthest clause present decides, because implements follows extends in a Java header.
    // The position is left untouched when the function returns false.
    if (!clauseEmpty(implements))
        position = nodeEnd(implements);
    else if (!clauseEmpty(extends))
        position = nodeEnd(extends);
    else
        position = headerNameEnd(classNode, name);
    return true;
}

// Gives the stretch that new clauses replace. "class A extends B implements C" yields everything
// from "extends" to behind "C" with an empty text. A class without clauses yields an empty range
// behind its name, and the text is the blank needed to separate a clause from it.
bool getClassClausesRange(const RefAST& classNode, AstPosition& start, AstPosition& end, QString& text)
{
    RefAST name, extends, implements;
    if (!classClauses(classNode, name, extends, implements))
        return false;
    text.clear();
    if (!clauseEmpty(extends)) {
        start = nodeStart(extends);
        end = clauseEmpty(implements) ? nodeEnd(extends) : nodeEnd(implements);
    } else if (!clauseEmpty(implements)) {
        start = nodeStart(implements);
        end = nodeEnd(implements);
    } else {
        start = end = headerNameEnd(classNode, name);
        text = QStringLiteral(" ");
    }
    return true;
}

namespace {

bool isNumeric(const JavaType& t)
{
    // Rests on the order of the kinds in JavaType, so a kind added between Byte and Double becomes
    // numeric here. Boolean is excluded by name, and an array is never numeric.
    return t.kind >= JavaType::Byte && t.kind <= JavaType::Double && t.dimensions == 0 && t.kind != JavaType::Boolean;
}

JavaType typeOfText(const String& text)
{
    // Null or empty text becomes Void, so Void from computeExpressionType can also mean that no
    // type was found. NoType is kept for a missing node.
    const QString q = text.isNull() ? QString() : text.toCString();
    if (q.isEmpty())
        return JavaType(JavaType::Void);
    return JavaType::fromString(text);
}

} // namespace

JavaType computeExpressionType(const RefAST& node)
{
    if (!node)
        return JavaType(JavaType::NoType);
    switch (node->getType()) {
    case JavaTokenTypes::EXPR:
        return computeExpressionType(node->getFirstChild());
    case JavaTokenTypes::QUESTION: {
        // The value of either branch; a numeric conditional has the wider numeric type.
        RefAST condition = node->getFirstChild();
        RefAST whenTrue = condition ? condition->getNextSibling() : RefAST();
        RefAST whenFalse = whenTrue ? whenTrue->getNextSibling() : RefAST();
        JavaType t1 = computeExpressionType(whenTrue);
        JavaType t2 = computeExpressionType(whenFalse);
        if (isNumeric(t1) && isNumeric(t2)) {
            if (t1.kind < JavaType::Int && t2.kind < JavaType::Int && t1.kind != t2.kind)
                return JavaType(JavaType::Int);
            // Needs the kinds numbered from narrow to wide: int and double give double, and two
            // equal kinds give that kind.
            return t2.kind > t1.kind ? t2 : t1;
        }
        // A first branch that is unknown or Object tells little, so the second one decides. In "c
        // ? null : name" the null is typed as Object, and the result is the type of name. If the
        // second is unknown too, the first stays.
        if (t1.kind == JavaType::Void || (t1.kind == JavaType::ClassType && t1.toString().toCString() == QLatin1String("Object")))
            return t2.kind == JavaType::Void ? t1 : t2;
        return t1;
    }
    case JavaTokenTypes::LITERAL_null:
        return JavaType::fromString(String("Object"));
    case JavaTokenTypes::METHOD_CALL:
        // In Java, clone() on an array returns the array's own type, not Object, so this case is
        // tried before the general lookup. NoType says that the call is no such clone.
        if (const JavaType array = arrayCloneType(node); array.kind != JavaType::NoType)
            return array;
        return typeOfText(expressionTypeText(node));
    default:
        return typeOfText(expressionTypeText(node));
    }
}

JavaType arrayCloneType(const RefAST& call)
{
    if (!call || call->getType() != JavaTokenTypes::METHOD_CALL)
        return JavaType(JavaType::NoType);
    const RefAST callee = call->getFirstChild();
    const RefAST receiver = callee && callee->getType() == JavaTokenTypes::DOT ? callee->getFirstChild() : RefAST();
    const RefAST name = receiver ? receiver->getNextSibling() : RefAST();
    const RefAST arguments = getCallArgumentList(call);
    // Only a qualified call of clone without arguments qualifies; a missing argument list counts
    // as an empty one.
    if (!name || name->getText() != "clone" || (arguments && arguments->getFirstChild()))
        return JavaType(JavaType::NoType);
    // Typed from text, an array type may keep its brackets in its name.
    const JavaType type = computeExpressionType(receiver);
    const bool array = type.dimensions > 0 || (type.kind == JavaType::ClassType && QString(type.toString().toCString()).endsWith(QLatin1Char(']')));
    return array ? type : JavaType(JavaType::NoType);
}

// Adds the type of each argument expression and a closing Void. That entry matches the extra
// closing pair of collectListPositions, so both lists have the same length as long as each child
// of the list is an EXPR.
void collectArgumentTypes(ArgumentPositions& record, const RefAST& call)
{
    RefAST list = getCallArgumentList(call);
    if (!list)
        return;
    for (RefAST c = list->getFirstChild(); c; c = c->getNextSibling())
        if (c->getType() == JavaTokenTypes::EXPR)
            record.types.push_back(computeExpressionType(c->getFirstChild()));
    record.types.push_back(JavaType(JavaType::Void));
}

SourceFileInfo* sourceFileOfNode(TNode* node)
{
    if (!node)
        return nullptr;
    if (CodeUnit* unit = TreeNodeHandle::enclosingCodeUnitOf(node))
        return unit->getSourceFile();
    // A node outside every code unit, as in an import, has none to ask. The search climbs to the
    // top of its tree and takes the first later sibling that has a code unit, so a node behind the
    // last one gives null.
    TNode* top = node;
    while (top->getParent())
        top = top->getParent();
    for (RefAST next = top->getNextSibling(); next; next = next->getNextSibling())
        if (CodeUnit* unit = TreeNodeHandle::codeUnitOf(asTNode(next)))
            return unit->getSourceFile();
    return nullptr;
}

QString dottedText(const RefAST& node)
{
    if (!node)
        return QString();
    // A qualified name is a nested pair: "java.util.List" is the pair of "java" and "util" paired
    // with "List". The recursion joins the parts from left to right. For other nodes, apart from
    // TYPE, only their own text counts, not their children.
    if (node->getType() == JavaTokenTypes::DOT) {
        const RefAST left = node->getFirstChild();
        const RefAST right = left ? left->getNextSibling() : RefAST();
        return dottedText(left) + QLatin1Char('.') + dottedText(right);
    }
    if (node->getType() == JavaTokenTypes::TYPE)
        return dottedText(node->getFirstChild());
    return QString::fromStdString(node->getText());
}

ClassInfo* resolveClassByName(MethodInfo* method, const QString& typeText)
{
    if (!method || typeText.isEmpty())
        return nullptr;
    LSymbolRef found;
    // A simple name is looked up in the scope of the method, where its meaning depends on the
    // surroundings; a dotted one goes to the package manager of the method's file. Without a file
    // or such a manager nothing is found.
    if (!typeText.contains(QLatin1Char('.'))) {
        LSymbolRef out;
        found = lookupSymbol(CodeUnit::KindClass, out, method, 0, 0, 0, true, String(typeText));
    } else if (SourceFileInfo* file = method->getSourceFile()) {
        if (auto* manager = dynamic_cast<PackageManager*>(file->packageManager))
            found = manager->resolveQualifiedIdentifier(typeText);
    }
    // A symbol that is not a class gives null, just like a name not found. The result is a plain
    // pointer, so the caller holds no reference through it.
    return dynamic_cast<ClassInfo*>(found.get());
}
