#include "refactor/UnreadCodeGuard.h"

#include "refactor/AstQueries.h"
#include "refactor/MethodNameUses.h"
#include "refactor/OverrideCollector.h"
#include "refactor/PageJavaParts.h"
#include "refactor/RefactorOperation.h"
#include "refactor/UnreadCodeCheck.h"

#include "analysis/ArgumentChecks.h"
#include "analysis/SourceFileInfo.h"
#include "analysis/SymbolAtNode.h"
#include "codemodel/ClassInfo.h"
#include "codemodel/MethodInfo.h"
#include "codemodel/PackageManager.h"
#include "parsers/java/TNode.h"

#include "JavaTokenTypes.hpp"

#include <algorithm>
#include <optional>
#include <tuple>
#include <vector>

namespace {

// Whether an occurrence of a method's name that no symbol answers for may still be a use of the
// method: not the receiver of a call, and a call with as many arguments as the method takes.
bool mayUseMethod(const MethodNameUses& uses, TNode* node)
{
    TNode* call = node->getParent();
    if (call && call->getType() == JavaTokenTypes::DOT) {
        if (asTNode(call->getFirstChild()) == node)
            return false; // a variable, a field or a class in front of the dot
        call = call->getParent();
    }
    if (!call || call->getType() != JavaTokenTypes::METHOD_CALL)
        return true;
    const antlr::RefAST arguments = getCallArgumentList(antlr::RefAST(call));
    int count = 0;
    for (antlr::RefAST a = arguments ? arguments->getFirstChild() : antlr::RefAST(); a; a = a->getNextSibling())
        ++count;
    return uses.mayTake(count);
}

// What may stand for a method. A member of its family may take the last parameter as a
// variable arity where the method itself takes an array.
MethodNameUses methodNameUses(PackageManager* scope, const LSymbolRef& symbol, const MethodInfo& method)
{
    bool variableArity = isVariableArity(method);
    if (!variableArity && method.getParameterCount() > 0 && method.getParameterType(method.getParameterCount() - 1).dimensions > 0) {
        OverrideCollector family(ReferenceSearchOptions::wholeFamily(), scope);
        family.collect(symbol);
        for (const LSymbolRef& member : family.result())
            if (auto* m = dynamic_cast<MethodInfo*>(member.get()); m && isVariableArity(*m))
                variableArity = true;
    }
    return MethodNameUses(method.getParameterCount(), variableArity, method.getModifiers().test(JavaModifiers::Static));
}

std::vector<UnreadCodeCheck::Position> errorPlaces(SourceFileInfo& file)
{
    std::vector<UnreadCodeCheck::Position> errors;
    for (const SourceError& e : file.getErrorLists().syntax())
        errors.push_back(e.token ? UnreadCodeCheck::Position{e.token->getLine(), e.token->getColumn()} : UnreadCodeCheck::Position{0, 0});
    std::sort(errors.begin(), errors.end());
    return errors;
}

} // namespace

QString UnreadCodeGuard::refusal(PackageManager* scope, const LSymbolRef& symbol, const QString& text)
{
    if (!symbol || !scope)
        return QString();
    auto* method = dynamic_cast<MethodInfo*>(symbol.get());
    const bool constructor = method && method->isConstructor();
    LSymbol* named = symbol.get();
    if (auto* owner = constructor ? dynamic_cast<ClassInfo*>(symbol->parent) : nullptr)
        named = owner;
    if (constructor)
        method = nullptr;
    QStringList files;
    if (symbol->getModifiers().test(JavaModifiers::Private)) {
        int codePage = 0;
        const QString own = sourcePathOf(symbol->getSourceFile(), codePage);
        if (!own.isEmpty())
            files << own;
    } else {
        files = UnreadCodeCheck::sourceFilesOf(scope) + PageJavaParts::pagesOf(scope);
    }
    const String spelled = named->getSymbolName();
    const QString name = spelled.isNull() ? QString() : QString(spelled.toCString());
    const std::optional<MethodNameUses> uses = method ? std::optional<MethodNameUses>(methodNameUses(scope, symbol, *method)) : std::nullopt;
    // An element of an annotation type is also named before "=" in an annotation: every token
    // of its name may be an occurrence.
    const ClassInfo* owner = symbol->getEnclosingClass();
    const bool annotationElement = owner && (owner->getKind() & CodeUnit::KindAnnotation);
    UnreadCodeCheck check = uses && !annotationElement ? UnreadCodeCheck(files, name, *uses) : UnreadCodeCheck(files, name);
    // What the index holds of a file that has syntax errors may still stand where no symbol
    // answers for it (a member the recovery left outside its class): the search cannot tell
    // where such an occurrence goes. A constructor's this(...) and super(...) calls are not
    // indexed under any name: in a file of the class's name every syntax error counts.
    std::vector<std::tuple<QString, int, int>> unresolved;
    for (const void* candidate : scope->getReferences(name)) {
        TNode* node = dynamic_cast<TNode*>(static_cast<antlr::AST*>(const_cast<void*>(candidate)));
        SourceFileInfo* file = node ? sourceFileOfNode(node) : nullptr;
        int codePage = 0;
        const QString path = sourcePathOf(file, codePage);
        if (path.isEmpty())
            continue;
        const UnreadCodeCheck::Position place{node->getLine(), node->getColumn()};
        check.noteIndexed(path, place);
        if (file->getErrorLists().syntax().empty())
            continue;
        const std::vector<UnreadCodeCheck::Position> errors = errorPlaces(*file);
        if (constructor) {
            unresolved.emplace_back(path, UnreadCodeCheck::errorLineBefore(errors, errors.front()), 0);
            continue;
        }
        if ((uses && !mayUseMethod(*uses, node)) || findReferencedSymbol(antlr::RefAST(node)))
            continue;
        unresolved.emplace_back(path, UnreadCodeCheck::errorLineBefore(errors, place), place.first);
    }
    if (const UnreadCodeCheck::Place unindexed = check.firstUnindexed(); !unindexed.path.isEmpty())
        return check.refusal(unindexed, text);
    if (unresolved.empty())
        return QString();
    const auto& [path, line, at] = *std::min_element(unresolved.begin(), unresolved.end());
    return check.refusal({path, line}, text);
}
