#pragma once

#include "refactor/AstQueries.h"

#include <QStringList>

class MethodInfo;

// The checked exceptions that the code of a range can throw and does not catch itself: those
// that the called methods and constructors declare, those of its throw statements (a catch
// parameter thrown again as Java narrows it: what its try block can throw), and those of
// nothing else: code of classes declared inside the range runs elsewhere. In the order they
// first occur, each written as the scope's code can name it (the simple name when that names
// the class there, else the qualified name). When a call, an exception type or a thrown value
// cannot be resolved, the list may be short: refusal() names what is unknown.
class CheckedExceptions
{
public:
    // body: the tree that holds the range (a method's body); scope: the method whose code it is.
    CheckedExceptions(const antlr::RefAST& body, const AstRange& range, MethodInfo* scope);

    const QStringList& names() const { return found; }
    // Empty when every exception of the range is known.
    const QString& refusal() const { return unknown; }

private:
    // Where a walk gathers: the whole range, or one try block of it (limit set) whose own
    // exceptions a rethrow narrows to.
    struct Walk
    {
        TNode* limit = nullptr;
        std::vector<ClassInfo*> classes;
    };

    void visit(const antlr::RefAST& node, Walk& walk);
    void called(const antlr::RefAST& call, Walk& walk);
    void thrownValue(const antlr::RefAST& throwNode, Walk& walk);
    std::vector<ClassInfo*> declaredExceptions(MethodInfo& method);
    std::vector<ClassInfo*> rethrown(const antlr::RefAST& catchNode, ClassInfo& declared);
    void thrown(ClassInfo* exception, const antlr::RefAST& at, Walk& walk);
    bool isChecked(ClassInfo& exception) const;
    bool caughtInside(ClassInfo& exception, const antlr::RefAST& at, const Walk& walk);
    ClassInfo* caughtType(const antlr::RefAST& catchNode);
    QString writtenName(ClassInfo& exception) const;
    void refuse(const QString& reason);

    AstRange range;
    MethodInfo* scope;
    QStringList found;
    QString unknown;
};
