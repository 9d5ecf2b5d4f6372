/*
 * Finds the method that a Java call reaches among overloads. callAt starts from a name node, finds
 * the call around it, gathers candidates and arguments and hands both to choose. choose goes
 * through the phases in order, filters the candidates with applicable and compares those left with
 * atLeastAsSpecific. Types travel as text, so whether one fits another is asked of methodAccepts
 * and parameterAccepts, with the file at hand for the names. argumentOfValue makes an argument
 * from written text alone, for a value that has no node.
 */
#include "refactor/OverloadChoice.h"

#include "analysis/ArgumentChecks.h"
#include "analysis/ExpressionTyping.h"
#include "analysis/QuietErrors.h"
#include "analysis/SourceFileInfo.h"
#include "analysis/SymbolAtNode.h"
#include "analysis/TreeNodeHandle.h"
#include "codemodel/ClassInfo.h"
#include "codemodel/QualifiedName.h"
#include "codemodel/SymbolsTable.h"
#include "parsers/java/TNode.h"
#include "refactor/AstQueries.h"
#include "refactor/OverrideCollector.h"

#include "JavaTokenTypes.hpp"

#include <QRegularExpression>

#include <algorithm>

using antlr::RefAST;

namespace {

String parameterText(const MethodInfo& method, int index)
{
    return method.getParameterType(index).toString();
}

// The type of the index-th argument place of a variable-arity call: a fixed parameter, then
// the array's element for every trailing place.
String variablePlaceText(const MethodInfo& method, int index)
{
    // For f(String, int...) place 0 is String, and places 1, 2 and on are int. The dimension is
    // lowered on a local copy, so the method keeps its array type.
    const int n = method.getParameterCount();
    if (index < n - 1)
        return parameterText(method, index);
    JavaType element = method.getParameterType(n - 1);
    element.dimensions -= 1;
    return element.toString();
}

// The array ending is tested first because int[] is a reference type although its element is
// primitive.
bool isReferenceText(const String& text)
{
    const QString t = text.isNull() ? QString() : QString(text.toCString());
    return t.endsWith(QLatin1String("[]")) || !isPrimitiveTypeName(text);
}

// f(int[]) and f(int...) count as different here, since variable arity must agree as well as the
// type names.
bool sameParameterTypes(const MethodInfo& a, const MethodInfo& b)
{
    if (a.getParameterCount() != b.getParameterCount() || isVariableArity(a) != isVariableArity(b))
        return false;
    for (int i = 0; i < a.getParameterCount(); ++i)
        if (!typeNamesMatch(parameterText(a, i), parameterText(b, i)))
            return false;
    return true;
}

// The node that names what a call calls: the method's name (after its qualifier), the class's
// name after new, the node of this(...) or super(...) itself; null for new T[n].
RefAST calledName(const RefAST& root)
{
    switch (root->getType()) {
    case JavaTokenTypes::CTOR_CALL:
    case JavaTokenTypes::SUPER_CTOR_CALL:
        return root;
    case JavaTokenTypes::METHOD_CALL:
    case JavaTokenTypes::LITERAL_new:
        break;
    default:
        return RefAST();
    }
    RefAST name = root->getFirstChild();
    bool arguments = false;
    // The array form of new is told apart by having no argument list among its children.
    for (RefAST c = name; c; c = c->getNextSibling())
        arguments = arguments || c->getType() == JavaTokenTypes::ELIST;
    if (!arguments)
        return RefAST();
    if (name && name->getType() == JavaTokenTypes::DOT) {
        RefAST last = name->getFirstChild();
        while (last && last->getNextSibling())
            last = last->getNextSibling();
        name = last;
    }
    return name;
}

} // namespace

bool OverloadChoice::callAt(const RefAST& node, const MethodInfoRef& reached, Call& call)
{
    TNode* t = asTNode(node);
    SourceFileInfo* file = sourceFileOfNode(t);
    const RefAST root = getQualifiedNameRoot(node);
    if (!t || !file || !root)
        return false;
    const RefAST name = calledName(root);
    // The node itself must match, not just its text: in m.m() the qualifier reads like the
    // method's name but must not pass.
    if (!name || name.get() != node.get())
        return false;
    // From here the result is filled step by step, so when a later check returns false its
    // contents are partial and not for use.
    call = Call();
    call.root = root;
    call.file = file;
    call.site = TreeNodeHandle::enclosingCodeUnitOf(t);
    QuietErrors quiet(file);
    // The order matters: this sets the type in which the name is then resolved, and resolving
    // fills the table the candidates are read from.
    evaluateExpressionType(node, call.lookup);
    SymbolsTable table;
    const LSymbolRef first = resolveReferencedSymbol(call.lookup, node, &table, nullptr, nullptr);
    call.candidates = methodCandidates(table);
    if (reached && std::find(call.candidates.begin(), call.candidates.end(), reached) == call.candidates.end())
        call.candidates.push_back(reached);
    if (!first || call.candidates.empty())
        return false;
    // A constructor's name may resolve to something other than a method, so the kind is required
    // of METHOD_CALL only.
    if (root->getType() == JavaTokenTypes::METHOD_CALL && !(first->getKind() & CodeUnit::KindMethod))
        return false;
    call.arguments = argumentsOf(*file, root);
    call.choice = OverloadChoice(*file, call.site).choose(call.candidates, call.arguments);
    // True says only that the node names a call; the choice may still be ambiguous or have no
    // applicable method.
    return true;
}

OverloadChoice::OverloadChoice(SourceFileInfo& f, CodeUnit* s) : file(f), site(s) {}

std::vector<CallArgument> OverloadChoice::argumentsOf(SourceFileInfo& file, const RefAST& call)
{
    std::vector<CallArgument> list;
    const std::vector<String> types = argumentTypes(file, call);
    RefAST elist;
    for (RefAST c = call ? call->getFirstChild() : RefAST(); c; c = c->getNextSibling())
        if (c->getType() == JavaTokenTypes::ELIST)
            elist = c;
    RefAST argument = elist ? elist->getFirstChild() : RefAST();
    // The types lead and the argument nodes run beside them, so the list has one entry per type
    // even if the nodes run out; such an entry is not marked null.
    for (const String& type : types) {
        CallArgument a;
        a.type = type;
        const RefAST expression = argument ? argument->getFirstChild() : RefAST();
        a.isNull = expression && expression->getType() == JavaTokenTypes::LITERAL_null;
        list.push_back(a);
        if (argument)
            argument = argument->getNextSibling();
    }
    return list;
}

CallArgument OverloadChoice::argumentOfValue(const QString& value, const QString& declaredType)
{
    // The number patterns match whole values and do not overlap: 0x1F is int, 10L long, 1f float,
    // and 1.5, 1e3 and 2d are double. An expression such as 1+2 matches none of them and takes the
    // declared type.
    static const QRegularExpression intLiteral(QStringLiteral("^[-+]?(0[xX][0-9a-fA-F_]+|0[bB][01_]+|[0-9][0-9_]*)$"));
    static const QRegularExpression longLiteral(QStringLiteral("^[-+]?(0[xX][0-9a-fA-F_]+|0[bB][01_]+|[0-9][0-9_]*)[lL]$"));
    static const QRegularExpression floatLiteral(QStringLiteral("^[-+]?([0-9][0-9_]*\\.?[0-9_]*|\\.[0-9][0-9_]*)([eE][-+]?[0-9]+)?[fF]$"));
    static const QRegularExpression doubleLiteral(
        QStringLiteral("^[-+]?(([0-9][0-9_]*\\.[0-9_]*|\\.[0-9][0-9_]*)([eE][-+]?[0-9]+)?|[0-9][0-9_]*[eE][-+]?[0-9]+|[0-9][0-9_]*\\.?[0-9_]*([eE][-+]?[0-9]+)?[dD])$"));
    const QString v = value.trimmed();
    CallArgument a;
    if (v == QLatin1String("null")) {
        a.type = String::emptyString();
        a.isNull = true;
    } else if (v == QLatin1String("true") || v == QLatin1String("false")) {
        a.type = String("boolean");
    } else if (intLiteral.match(v).hasMatch()) {
        a.type = String("int");
    } else if (longLiteral.match(v).hasMatch()) {
        a.type = String("long");
    } else if (floatLiteral.match(v).hasMatch()) {
        a.type = String("float");
    } else if (doubleLiteral.match(v).hasMatch()) {
        a.type = String("double");
    } else if (v.size() >= 3 && v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\''))) {
        a.type = String("char");
    } else if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"'))) {
        a.type = String("String");
    } else {
        QString declared = declaredType.trimmed();
        // A variable-arity parameter is seen as its array: int... gives int[].
        if (declared.endsWith(QLatin1String("...")))
            declared = declared.chopped(3).trimmed() + QStringLiteral("[]");
        a.type = String(declared);
    }
    return a;
}

bool OverloadChoice::applicable(MethodInfo& method, const std::vector<CallArgument>& arguments, int phase) const
{
    const int n = method.getParameterCount();
    const bool variable = phase == VariableArityMatch;
    // With variable arity the trailing arguments may be missing: f(String, int...) has n = 2 and
    // takes one argument or more. In the earlier phases the counts must be equal, and such a
    // method takes part with its array as one ordinary parameter.
    if (variable ? !isVariableArity(method) || int(arguments.size()) < n - 1 : int(arguments.size()) != n)
        return false;
    std::vector<String> types;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const CallArgument& a = arguments[i];
        types.push_back(a.type);
        if (!a.isNull)
            continue;
        // The null literal: any reference type, never a primitive.
        const String place = variable ? variablePlaceText(method, int(i)) : parameterText(method, int(i));
        if (!isReferenceText(place))
            return false;
    }
    return methodAccepts(file, method, types, phase, site);
}

bool OverloadChoice::atLeastAsSpecific(MethodInfo& a, MethodInfo& b, int count, bool variable) const
{
    // a is at least as specific as b when each of its parameter types is a subtype of b's
    // (primitive widening counts as subtyping); with variable arity over the places of the
    // call, and b's next place too when b has one parameter more than the call has arguments.
    const auto subtype = [this, &a, &b](const String& of, const String& type) {
        // b's parameter is asked whether it takes a's type. Comparing f(int) with f(long), long
        // takes int but int does not take long, so f(int) is the more specific.
        return parameterAccepts(file, type, of, &b, WideningMatch, &a);
    };
    if (!variable) {
        // Both methods took the call's arguments one for one, so their parameter counts are equal
        // and a's serves for both.
        for (int i = 0; i < a.getParameterCount(); ++i)
            if (!subtype(parameterText(a, i), parameterText(b, i)))
                return false;
        return true;
    }
    for (int i = 0; i < count; ++i)
        if (!subtype(variablePlaceText(a, i), variablePlaceText(b, i)))
            return false;
    if (b.getParameterCount() == count + 1 && !subtype(variablePlaceText(a, count), variablePlaceText(b, count)))
        return false;
    return true;
}

OverloadChoice::Result OverloadChoice::choose(const std::vector<MethodInfoRef>& candidates, const std::vector<CallArgument>& arguments) const
{
    Result result;
    // The first phase with a match ends the search: for an int argument f(long) wins by widening,
    // and f(Integer), which needs boxing, has no say.
    for (int phase : {WideningMatch, BoxingMatch, VariableArityMatch}) {
        std::vector<MethodInfoRef> applicableOnes;
        for (const MethodInfoRef& m : candidates)
            if (m && applicable(*m, arguments, phase))
                applicableOnes.push_back(m);
        if (applicableOnes.empty())
            continue;
        const bool variable = phase == VariableArityMatch;
        const int count = int(arguments.size());
        std::vector<MethodInfoRef> maximal;
        for (const MethodInfoRef& m : applicableOnes) {
            bool beaten = false;
            // Only a one-sided win removes a method. Two with equal parameter types are each as
            // specific as the other, so both stay for the step below. For a null argument
            // f(String) beats f(Object).
            for (const MethodInfoRef& other : applicableOnes)
                if (other != m && atLeastAsSpecific(*other, *m, count, variable) && !atLeastAsSpecific(*m, *other, count, variable)) {
                    beaten = true;
                    break;
                }
            if (!beaten)
                maximal.push_back(m);
        }
        // Of methods with the same parameter types the one of the class below the others: an
        // override or a hiding static method.
        result.method = maximal.empty() ? MethodInfoRef() : maximal.front();
        for (const MethodInfoRef& m : maximal) {
            // Survivors with different parameter types leave no choice: given two String
            // arguments, f(Object, String) and f(String, Object) both survive, and the call is
            // ambiguous.
            if (!sameParameterTypes(*m, *maximal.front())) {
                result.method = MethodInfoRef();
                break;
            }
            ClassInfo* below = m->getEnclosingClass();
            ClassInfo* chosen = result.method->getEnclosingClass();
            // When neither class inherits from the other, the method met first stays.
            if (below && chosen && below != chosen && OverrideCollector::inheritsFrom(below, chosen))
                result.method = m;
        }
        result.outcome = result.method ? Outcome::Chosen : Outcome::Ambiguous;
        return result;
    }
    return result;
}
