#pragma once

#include "codemodel/ExpressionType.h"
#include "codemodel/MethodInfo.h"
#include "foundation/String.h"

#include <antlr/AST.hpp>

#include <vector>

class CodeUnit;
class SourceFileInfo;

// An argument of a call as the choice among overloads sees it: its type text, or the null
// literal, which every reference type takes and no primitive does.
struct CallArgument
{
    String type;
    bool isNull = false;
};

// Java's choice among overloads for one call: the methods that take the arguments in the
// first phase that has any (subtyping and primitive widening only; then boxing and unboxing;
// then variable arity), and among them the most specific one. Two methods none of which is
// more specific than the other make the call ambiguous, unless their parameter types are the
// same (an override and its overridden method are one choice).
class OverloadChoice
{
public:
    enum class Outcome { Chosen, NoneApplicable, Ambiguous };
    struct Result
    {
        Outcome outcome = Outcome::NoneApplicable;
        MethodInfoRef method;
    };

    // A call (of a method, or of a constructor by new, this(...) or super(...)) as the name at
    // a node sees it: the methods the name can reach there, the arguments, and Java's choice.
    struct Call
    {
        antlr::RefAST root;
        SourceFileInfo* file = nullptr;
        CodeUnit* site = nullptr;
        ExpressionType lookup; // where the name was looked up
        std::vector<MethodInfoRef> candidates;
        std::vector<CallArgument> arguments;
        Result choice;
    };
    // False when the node is not the name of such a call. reached: what the node resolves to
    // otherwise; it joins the candidates when the lookup left it out.
    static bool callAt(const antlr::RefAST& node, const MethodInfoRef& reached, Call& call);

    // site: where the arguments' class names resolve.
    OverloadChoice(SourceFileInfo& file, CodeUnit* site);

    Result choose(const std::vector<MethodInfoRef>& candidates, const std::vector<CallArgument>& arguments) const;

    // The arguments of a call node (METHOD_CALL) with their type texts.
    static std::vector<CallArgument> argumentsOf(SourceFileInfo& file, const antlr::RefAST& call);
    // The argument a value written in the source passes (a default value of an added
    // parameter): literals by their own type, anything else as the parameter's declared type.
    static CallArgument argumentOfValue(const QString& value, const QString& declaredType);

private:
    bool applicable(MethodInfo& method, const std::vector<CallArgument>& arguments, int phase) const;
    // Whether a is at least as specific as b for a call of count arguments (variable: both
    // taken with variable arity).
    bool atLeastAsSpecific(MethodInfo& a, MethodInfo& b, int count, bool variable) const;

    SourceFileInfo& file;
    CodeUnit* site;
};
