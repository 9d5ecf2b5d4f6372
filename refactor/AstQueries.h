#pragma once

// Read-only queries over the Java syntax tree that the member refactorings share: where the
// arguments of a call or the parameters of a declaration begin and end, where a method
// header's access keyword and return type lie, where a class header takes an implements list,
// and the static type of an expression. Positions are (line, column) from 1, the end just
// after the last character. The caller holds the code-model lock.

#include "codemodel/JavaType.h"

#include <antlr/AST.hpp>

#include <QString>

#include <vector>

class ClassInfo;
class MethodInfo;
class SourceFileInfo;
class TNode;

struct AstPosition
{
    int line = 0;
    int column = 0;
    bool operator==(const AstPosition& o) const { return line == o.line && column == o.column; }
    bool operator!=(const AstPosition& o) const { return !(*this == o); }
    bool operator<(const AstPosition& o) const { return line < o.line || (line == o.line && column < o.column); }
    bool operator<=(const AstPosition& o) const { return !(o < *this); }
};

struct AstRange
{
    AstPosition start;
    AstPosition end;
    bool isEmpty() const { return start == end; }
};

// The places of a call's arguments or a declaration's parameters: k starts and k ends, each
// list closed by the position of the list's closing parenthesis (k + 1 entries); the types of
// a call's arguments closed by a void entry.
struct ArgumentPositions
{
    std::vector<AstPosition> starts;
    std::vector<AstPosition> ends;
    std::vector<JavaType> types;
};

struct MethodHeaderRecord
{
    std::vector<AstPosition> starts;
    std::vector<AstPosition> ends;
    AstRange returnType;
    AstRange modifiers;
    AstRange access;
};

AstPosition nodeStart(const antlr::RefAST& node);
AstPosition nodeEnd(const antlr::RefAST& node);
// The node's recorded range; four zeros for a null node.
AstRange getNodeRange(const antlr::RefAST& node);
// The end of a subtree's last own token and the start of its first (own tokens and recorded
// ranges); a zero place for a subtree without tokens.
AstPosition subtreeEnd(const antlr::RefAST& node);
AstPosition subtreeStart(const antlr::RefAST& node);

// The ELIST of a METHOD_CALL, "new", CTOR_CALL or SUPER_CTOR_CALL; null otherwise.
antlr::RefAST getCallArgumentList(const antlr::RefAST& call);
// The PARAMETERS of a METHOD_DEF or CTOR_DEF; null otherwise.
antlr::RefAST getParametersNode(const antlr::RefAST& declaration);
void collectCallArgumentPositions(ArgumentPositions& record, const antlr::RefAST& call);
void collectParameterPositions(ArgumentPositions& record, const antlr::RefAST& declaration);
// Declarations (isCall false) and calls (isCall true); false for other nodes, lists untouched.
bool collectArgumentPositions(const antlr::RefAST& node, ArgumentPositions& record, bool& isCall);

void collectMethodHeaderRanges(MethodHeaderRecord& record, const antlr::RefAST& method);
// The access keyword (an empty range at the modifiers' start without one) and the return type.
void getMethodHeaderRanges(AstRange& returnType, AstRange& access, const antlr::RefAST& method);
// From the modifiers to the end of the child before the body; the node's type (nothing
// filled unless it is a METHOD_DEF).
int getMethodHeaderExtent(const antlr::RefAST& method, AstRange& range);
// Where an implements list is written after a class header (CLASS_DEF only; false else).
bool getImplementsInsertPosition(const antlr::RefAST& classNode, AstPosition& position);
// The range of the extends and implements clauses; an empty range after the name with the
// replacement text " " when there are none.
bool getClassClausesRange(const antlr::RefAST& classNode, AstPosition& start, AstPosition& end, QString& text);

// The first child of the node that has the type; null when none.
antlr::RefAST childOfType(const antlr::RefAST& node, int type);

// Calls visit for every node of the forest from the node on (the node, its children, then its
// following siblings), in document order.
template <class Visit>
void walkTree(const antlr::RefAST& node, Visit visit)
{
    for (antlr::RefAST c = node; c; c = c->getNextSibling()) {
        visit(c);
        walkTree(c->getFirstChild(), visit);
    }
}

// Calls visit for the node and every node below it, in document order.
template <class Visit>
void walkSubtree(const antlr::RefAST& node, Visit visit)
{
    if (!node)
        return;
    visit(node);
    walkTree(node->getFirstChild(), visit);
}

// The static type of an expression: operators with Java's promotions ("a" + n is String,
// byte + byte is int), names and calls through the expression typing.
JavaType computeExpressionType(const antlr::RefAST& node);
// The array type of the receiver when the node is a call of an array's clone() (which returns
// that type and throws nothing); NoType otherwise.
JavaType arrayCloneType(const antlr::RefAST& call);
void collectArgumentTypes(ArgumentPositions& record, const antlr::RefAST& call);
// The parsed file that a found node lies in: its enclosing code unit's, or, for a node of the
// file's header (an import), the file of the first type declared after it; null when none.
SourceFileInfo* sourceFileOfNode(TNode* node);
// A dotted name as written ("a.b.C"): an identifier, or DOT nodes of them (a TYPE node stands
// for its name, type arguments left out).
QString dottedText(const antlr::RefAST& node);
// A class named from the method's scope (a dotted name from its package); null when none.
ClassInfo* resolveClassByName(MethodInfo* method, const QString& typeText);
