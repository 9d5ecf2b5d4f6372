/*
 * Answers questions about one syntax node for callers outside: which symbol it names, whether a
 * call's arguments fit a method, which class or package completion should draw from, and what type
 * its expression has. The queries fill a local ExpressionType through evaluateExpressionType and
 * resolve from there, so nothing is kept between calls. For overloads, getQualifiedNameRoot climbs
 * from the name to the node that holds the arguments, typesAtRoot turns these into type texts
 * once, and matchLevel grades each candidate against them. A null node gives an empty or zero
 * answer.
 */
#include "analysis/SymbolAtNode.h"

#include "analysis/ArgumentChecks.h"
#include "analysis/ExpressionTyping.h"
#include "analysis/QuietErrors.h"
#include "analysis/SourceFileInfo.h"
#include "codemodel/JavaTypeAst.h"
#include "codemodel/MethodInfo.h"
#include "codemodel/PackageInfo.h"
#include "parsers/java/TNode.h"

#include "JavaTokenTypes.hpp"

using antlr::RefAST;

namespace {

// Null at the top of the tree and for a node that is no TNode, so loops can climb without checking
// first.
RefAST parentOf(const RefAST& node)
{
    TNode* t = asTNode(node);
    return t && t->getParent() ? RefAST(t->getParent()) : RefAST();
}

// Looks at direct children only; a null node has none, so lookups can be chained.
RefAST childOfType(const RefAST& node, int type)
{
    for (RefAST c = node ? node->getFirstChild() : RefAST(); c; c = c->getNextSibling())
        if (c->getType() == type)
            return c;
    return RefAST();
}

// In new a.b.C() the name sits under nested DOT nodes, so these are climbed before the parent is
// tested for new.
bool isConstructorName(const RefAST& node)
{
    RefAST p = parentOf(node);
    while (p && p->getType() == JavaTokenTypes::DOT)
        p = parentOf(p);
    return p && p->getType() == JavaTokenTypes::LITERAL_new;
}

// Null when the expression has no source file behind it; typesAtRoot and expressionTypeText both
// branch on that.
SourceFileInfo* fileOf(const ExpressionType& e)
{
    return sourceFileOf(e.origin.get());
}

} // namespace

// From any part of a.b.f in a.b.f(x) this climbs the DOT nodes to the METHOD_CALL. An argument
// such as x has the argument list as its parent and gives null, as does a name used outside a
// call, new or declaration.
RefAST getQualifiedNameRoot(const RefAST& node)
{
    if (!node)
        return RefAST();
    switch (node->getType()) {
    // These nodes are the call themselves, with no name below them to climb from.
    case JavaTokenTypes::CTOR_CALL:
    case JavaTokenTypes::SUPER_CTOR_CALL:
        return node;
    default:
        break;
    }
    RefAST p = parentOf(node);
    while (p && p->getType() == JavaTokenTypes::DOT)
        p = parentOf(p);
    if (!p)
        return RefAST();
    switch (p->getType()) {
    case JavaTokenTypes::METHOD_CALL:
    case JavaTokenTypes::LITERAL_new:
    case JavaTokenTypes::METHOD_DEF:
    case JavaTokenTypes::CTOR_DEF:
        return p;
    default:
        return RefAST();
    }
}

namespace {
// The parameter type texts of a declaration root (METHOD_DEF or CTOR_DEF).
std::vector<String> declaredParameterTypes(const RefAST& root)
{
    std::vector<String> declared;
    RefAST parameters = childOfType(root, JavaTokenTypes::PARAMETERS);
    for (RefAST p = parameters ? parameters->getFirstChild() : RefAST(); p; p = p->getNextSibling()) {
        // A variable-arity parameter is an array inside the method: String... gets one dimension
        // more than its written type, so that it compares as an array.
        JavaType type = JavaType::fromAst(childOfType(p, JavaTokenTypes::TYPE), false);
        if (p->getType() == JavaTokenTypes::VARIABLE_PARAMETER_DEF)
            type.dimensions += 1;
        declared.push_back(type.toString());
    }
    return declared;
}

bool isDeclaration(const RefAST& root)
{
    return root->getType() == JavaTokenTypes::METHOD_DEF || root->getType() == JavaTokenTypes::CTOR_DEF;
}

// The argument (or declared parameter) texts at a root, typed once for all candidates.
bool typesAtRoot(const RefAST& root, std::vector<String>& types, SourceFileInfo*& file)
{
    // The file stays as the caller set it (null here), which makes matchLevel compare declared
    // types by name.
    if (isDeclaration(root)) {
        types = declaredParameterTypes(root);
        return true;
    }
    ExpressionType e;
    evaluateExpressionType(root, e);
    file = fileOf(e);
    RefAST list = childOfType(root, JavaTokenTypes::ELIST);
    // Without a file the arguments cannot be typed. One empty text per argument keeps the count,
    // two for f(a, b), and the false answer tells matchLevel to use nothing but that count.
    if (!file) {
        for (RefAST a = list ? list->getFirstChild() : RefAST(); a && a->getFirstChild(); a = a->getNextSibling())
            types.push_back(String::emptyString());
        return false;
    }
    QuietErrors quiet(file);
    types = argumentTypes(*file, root);
    return true;
}

// Grades one method: 0 when the argument count cannot fit, 1 when the types fit in this phase, 2
// when only the count is known to fit.
int matchLevel(const RefAST& root, MethodInfo& method, const std::vector<String>& types, bool typed, SourceFileInfo* file, int phase)
{
    const bool declaration = isDeclaration(root);
    // A declaration needs exactly its own parameter count, which also keeps the index into types
    // within range below; a call may differ where takesArgumentCount allows it.
    if (declaration ? int(types.size()) != method.getParameterCount() : !takesArgumentCount(method, int(types.size())))
        return 0;
    if (!typed)
        return 2;
    if (declaration || !file) {
        for (int i = 0; i < method.getParameterCount(); ++i)
            if (!typeNamesMatch(types[size_t(i)], method.getParameterType(i).toString()))
                return 2;
        return 1;
    }
    return methodAccepts(*file, method, types, phase) ? 1 : 2;
}
} // namespace

// Answers matchLevel's grade for a single method, and 0 for a null root or a symbol that is no
// method.
int argumentsMatchParameters(const RefAST& root, const LSymbolRef& symbol)
{
    auto* method = dynamic_cast<MethodInfo*>(symbol.get());
    if (!root || !method)
        return 0;
    std::vector<String> types;
    SourceFileInfo* file = nullptr;
    const bool typed = typesAtRoot(root, types, file);
    int level = 0;
    // Only a 2 goes on to the variable-arity phase: 1 is already a fit, and 0 comes from the count
    // test, which no phase changes.
    for (int phase : {BoxingMatch, VariableArityMatch})
        if ((level = matchLevel(root, *method, types, typed, file, phase)) != 2)
            break;
    return level;
}

LSymbolRef findReferencedSymbol(const RefAST& node, bool* isPackage)
{
    if (isPackage)
        *isPackage = false;
    if (!node)
        return nullptr;
    ExpressionType e;
    evaluateExpressionType(node, e);
    SymbolsTable candidates;
    LSymbolRef result;
    {
        QuietErrors quiet(fileOf(e));
        result = resolveReferencedSymbol(e, node, &candidates, nullptr, nullptr);
    }
    if (dynamic_cast<MethodInfo*>(result.get()) && !candidates.isEmpty()) {
        RefAST root = getQualifiedNameRoot(node);
        // A method declaration with a single candidate keeps the symbol already resolved.
        // Otherwise the result is chosen afresh, even if that leaves none.
        if (root && !(root->getType() == JavaTokenTypes::METHOD_DEF && candidates.getCount() == 1)) {
            // The first overload that takes the arguments (as they are, then widened, then
            // boxed, then as a variable-arity call: as Java tries them), else the last one
            // with a fitting argument count.
            result = nullptr;
            const std::vector<MethodInfoRef> methods = methodCandidates(candidates);
            std::vector<String> types;
            SourceFileInfo* file = nullptr;
            const bool typed = typesAtRoot(root, types, file);
            LSymbolRef rightCount;
            // Phases are the outer loop so that a closer fit wins over declaration order: with
            // f(long) listed before f(int), f(1) passes over f(long) in the exact phase and takes
            // f(int).
            for (int phase : {ExactMatch, WideningMatch, BoxingMatch, VariableArityMatch}) {
                for (const MethodInfoRef& method : methods) {
                    const int level = matchLevel(root, *method, types, typed, file, phase);
                    if (level == 1) {
                        result = LSymbolRef(method);
                        break;
                    }
                    if (level == 2)
                        rightCount = LSymbolRef(method);
                }
                if (result)
                    break;
            }
            if (!result)
                result = rightCount;
        }
    }
    // A name that resolved to nothing may still be the start of a package name; the answer can be
    // null while isPackage is true.
    if (!result && e.state == ExpressionType::PackagePrefix) {
        if (isPackage)
            *isPackage = true;
        result = LSymbolRef(e.getPrefixPackage());
    }
    return result;
}

namespace {

// The steps of completion after typing started at node: its qualifier, the name with the
// kind its place gives (a method before a call suffix, a field before an index), the call and
// the index steps (the class name after new takes neither). False when the qualifier does not
// resolve; indexCount receives the index steps left undone.
bool applyCompletionSteps(ExpressionType& e, const RefAST& node, int& indexCount, bool memberAccess)
{
    if (!evaluateQualifier(e, node, nullptr))
        return false;
    int kind;
    // The class name after new is looked up as a plain name: no call is applied and the index
    // steps are dropped. Other names before a call are looked up as methods.
    if (memberAccess) {
        if (isConstructorName(node)) {
            memberAccess = false;
            indexCount = 0;
            kind = lookupKindOfName(node);
        } else {
            kind = NameMethod;
        }
    } else {
        kind = indexCount > 0 ? NameField : lookupKindOfName(node);
    }
    evaluateNode(e, node, kind, nullptr);
    if (memberAccess && e.hasFlag(ExpressionType::HasType))
        e.applyCall();
    // Stops as soon as the type is lost, for instance when the call gave none; the count left
    // above 0 tells findCompletionClass to give up.
    for (; indexCount > 0 && e.hasFlag(ExpressionType::HasType); --indexCount)
        e.applyIndex();
    return true;
}

// The package a prefix names; a prefix that only leads to packages ("java") has no package
// of its own in the index, so a package of that name without classes stands for it.
PackageInfoRef prefixPackageOf(const ExpressionType& e)
{
    if (PackageInfoRef package = e.getPrefixPackage())
        return package;
    SymbolsTable* index = nullptr;
    const String text = e.getPrefixText(&index);
    CodeUnit* unit = e.context ? e.context.get() : e.origin.get();
    PackageInfo* own = unit ? unit->getPackage() : nullptr;
    if (!index || !own || text.isNull() || text.length() == 0 || !ExpressionType::isPackagePrefix(text, *index))
        return nullptr;
    PackageInfoRef made(new PackageInfo(own->owner));
    made->name = text;
    return made;
}

} // namespace

// Answers the class whose members completion lists, or null with package set when the node is a
// package prefix. Both can be null when nothing resolves.
ClassInfoRef findCompletionClass(const RefAST& node, int indexCount, bool callSuffix, bool& staticAccess, int& kindMask,
                                 PackageInfoRef& package, bool* selfAccess)
{
    if (selfAccess)
        *selfAccess = false;
    // The outputs are reset before the first early return, so a failed lookup never leaves the
    // caller's old values in them.
    staticAccess = false;
    kindMask = 0;
    package = nullptr;
    if (!node)
        return nullptr;
    ExpressionType e;
    evaluateExpressionType(node, e);
    QuietErrors quiet(fileOf(e));
    if (!applyCompletionSteps(e, node, indexCount, callSuffix))
        return nullptr;
    if (indexCount > 0)
        return nullptr;
    // A name that denotes a class (not a value of it) gives static access to its members.
    staticAccess = e.lookupOptions == ExpressionType::StaticAccess
        || (e.state == ExpressionType::Plain && e.denoted && (e.denoted->getKind() & CodeUnit::KindClass));
    kindMask = e.memberKinds;
    if (selfAccess)
        *selfAccess = e.state == ExpressionType::This || e.state == ExpressionType::Super;
    ClassInfoRef cls = e.state == ExpressionType::PackagePrefix ? ClassInfoRef() : e.getResolvedClass();
    if (!cls && e.state == ExpressionType::PackagePrefix)
        package = prefixPackageOf(e);
    return cls;
}

// Unlike findReferencedSymbol this does not choose by arguments: the overloads found go to the
// caller beside the resolved symbol.
LSymbolRef findTipSymbols(const RefAST& node, SymbolsTable& overloads, bool& isPackage)
{
    isPackage = false;
    if (!node)
        return nullptr;
    ExpressionType e;
    evaluateExpressionType(node, e);
    LSymbolRef result;
    {
        QuietErrors quiet(fileOf(e));
        bool prefix = false;
        result = resolveReferencedSymbol(e, node, &overloads, &prefix, nullptr);
        // Stays true even when findClassInPackage then supplies a class as the result.
        isPackage = prefix || (!result && e.state == ExpressionType::PackagePrefix);
        if (!result && isPackage)
            result = LSymbolRef(findClassInPackage(e));
    }
    // A symbol without overloads is added itself, so a caller can list overloads alone whenever
    // there is a result.
    if (result && overloads.isEmpty())
        overloads.add(result);
    return result;
}

// Empty for a null node or an expression without a source file, since argumentType needs the file
// to type it.
String expressionTypeText(const RefAST& node)
{
    if (!node)
        return String::emptyString();
    ExpressionType e;
    evaluateExpressionType(node, e);
    SourceFileInfo* file = fileOf(e);
    if (!file)
        return String::emptyString();
    QuietErrors quiet(file);
    return argumentType(*file, node, String::emptyString(), RefAST());
}
