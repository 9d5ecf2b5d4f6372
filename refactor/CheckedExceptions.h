#pragma once

#include "refactor/AstQueries.h"

#include <QStringList>

class MethodInfo;

// The checked exceptions that the code of a range can throw and does not catch itself: those
// that the called methods and constructors declare and those of its throw statements, in the
// order they first occur, each written as the scope's code can name it (the simple name when
// that names the class there, else the qualified name).
class CheckedExceptions
{
public:
    // body: the tree that holds the range (a method's body); scope: the method whose code it is.
    CheckedExceptions(const antlr::RefAST& body, const AstRange& range, MethodInfo* scope);

    const QStringList& names() const { return found; }

private:
    void visit(const antlr::RefAST& node);
    void thrown(ClassInfo* exception, const antlr::RefAST& at);
    bool isChecked(ClassInfo& exception) const;
    bool caughtInside(ClassInfo& exception, const antlr::RefAST& at) const;
    QString writtenName(ClassInfo& exception) const;

    AstRange range;
    MethodInfo* scope;
    QStringList found;
    std::vector<ClassInfo*> seen;
};
