#pragma once

#include "refactor/AstQueries.h"

#include <antlr/AST.hpp>

#include <QByteArray>
#include <QString>

// How the statements of a selection meet the rest of their method: jumps that leave the
// selection, whether a local declared before it is definitely assigned when the selection
// starts (Java's definite-assignment rules, where they can be followed from the source alone),
// and whether a value the selection assigns can be read again after it, by the code that
// follows or by the next turn of a loop around it. The caller holds the code-model lock.
class SelectionFlow
{
public:
    // body: the tree of the method or initializer body that holds the selection.
    SelectionFlow(const antlr::RefAST& body, const AstRange& selection);

    // The first break or continue of the selection whose target (a loop, a switch or a
    // labelled statement) lies outside it, as written ("break", "continue outer"); empty when
    // none.
    QString leavingJump() const;

    enum class Assignment { Definitely, Never, Unknown };
    // A local declared at the place given (its name's token), before the selection: whether it
    // is definitely assigned where the selection starts, never assigned before it on any path,
    // or neither that the source shows.
    Assignment assignedBefore(const QString& name, const AstPosition& declaredAt) const;

    // Whether a local declared at the place given, that the selection assigns, may be read
    // with the value the selection left: after the selection, or in a loop around the
    // selection that lies in the local's scope (before the selection, or in the selection
    // itself before the selection assigns it again).
    bool readAfterAssignment(const QString& name, const AstPosition& declaredAt) const;

    // Whether the selection's first statement that names the local assigns it without
    // reading it: the value it had before the selection is never seen in it.
    bool assignsBeforeReading(const QString& name) const;

    // Whether the selected text opens and closes its braces, brackets and parentheses
    // itself (strings, characters and comments left aside).
    static bool isBalanced(const QByteArray& text);

    enum class Completion { Normal, Never, Unknown };
    // Whether a statement can complete normally by the rules of the Java language (the code
    // after it is reachable): never for a jump, a return, a throw, a loop that only a constant
    // true condition ends without a break that leaves it, and the statements made of those;
    // unknown where a loop's condition may be a constant expression that the text alone does
    // not settle (the names in it are all final). Names are resolved: the caller holds the
    // code-model lock.
    static Completion completion(const antlr::RefAST& statement);

private:
    bool inside(const antlr::RefAST& node) const;
    antlr::RefAST declarationOf(const QString& name, const AstPosition& declaredAt) const;
    // The statement of a statement list that holds the selection's start, and its list.
    bool definitelyAssignedTowards(const antlr::RefAST& statement, const QString& name, bool before) const;

    antlr::RefAST body;
    AstRange range;
};
