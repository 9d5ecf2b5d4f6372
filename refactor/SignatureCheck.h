#pragma once

#include "refactor/OverloadChoice.h"

#include "codemodel/MethodInfo.h"

#include <QString>
#include <QStringList>

#include <set>
#include <vector>

class PackageManager;
namespace antlr {
class AST;
}

// One row of the new signature: an old parameter (its index) or an added one (-1 with its
// type, name and the default value the calls pass).
struct SignatureRow
{
    int oldIndex = -1;
    QString type;
    QString name;
    QString value;
};

// What a new name or new parameters of a method and its family do beyond the text they
// rewrite: a method of another family that already has the new signature, and every call whose
// method would change (Java's choice among overloads before and after, the rewritten calls
// with their new name and arguments). A rename is the change that keeps the parameters.
class SignatureCheck
{
public:
    // newName: empty keeps the name; a constructor keeps its class's.
    SignatureCheck(PackageManager* scope, const MethodInfoRef& method, const QString& newName, const std::vector<SignatureRow>& rows);

    // The rows of the method's parameters as they are.
    static std::vector<SignatureRow> currentRows(const MethodInfo& method);
    // A method as the possible errors name it: its name and parameters as declared ("T... name"
    // for a variable arity).
    static QString declaredText(const MethodInfo& method);

    // "%s already exists in class %s" for a method of the new signature that a class of the
    // family declares or inherits, or that a subclass would override it with; empty when none.
    QString clashText() const;
    // The calls of either name whose method changes with the signature (a call of another
    // method that the changed one would take, a changed call that another method would take,
    // a call that would be ambiguous), as texts for the operation's possible errors; changed:
    // the nodes whose calls the change rewrites.
    QStringList callsReachingTheChange(const std::set<const antlr::AST*>& changed) const;

private:
    // The super() that subclasses' constructors (or their default constructors) call without
    // writing it, when it would reach another constructor or none.
    QStringList impliedSuperCallsReachingTheChange() const;
    // A call's arguments as the change rewrites them.
    std::vector<CallArgument> rewrittenArguments(const std::vector<CallArgument>& old) const;
    // A member of the family as the change leaves it (not entered in the model).
    MethodInfoRef changedCopy(const MethodInfo& member) const;

    PackageManager* scope = nullptr;
    MethodInfoRef method;
    QString oldName;
    QString givenName;
    std::vector<SignatureRow> rows;
    bool variableArity = false;
};
