#include "refactor/ReferenceSearch.h"

#include "analysis/SymbolAtNode.h"
#include "codemodel/CommonInfo.h"
#include "codemodel/MethodInfo.h"
#include "codemodel/PackageManager.h"
#include "refactor/OverrideCollector.h"

namespace {

QString textOf(const String& s)
{
    return s.isNull() ? QString() : s.toCString();
}

bool isConstructor(const LSymbolRef& symbol)
{
    auto* method = dynamic_cast<MethodInfo*>(symbol.get());
    return method && textOf(method->name) == QLatin1String("<init>");
}

std::vector<const void*> nodesOf(const ClassInfoRef& cls)
{
    std::vector<const void*> nodes;
    if (cls)
        for (const auto& set : cls->nodeSets)
            nodes.insert(nodes.end(), set.begin(), set.end());
    return nodes;
}

} // namespace

void ReferenceSearch::start(PackageManager* scope, const LSymbolRef& symbol, const ReferenceSearchOptions& options)
{
    targetList.clear();
    targetSymbols.clear();
    occurrences.clear();
    constructorClass = nullptr;
    subtypes.clear();
    mode = Finished;
    currentNode = nullptr;
    examined = 0;
    total = 0;
    if (!scope || !symbol)
        return;
    if (dynamic_cast<MethodInfo*>(symbol.get())) {
        OverrideCollector collector(options, scope);
        collector.collect(symbol);
        targetList = collector.result();
    } else {
        targetList.push_back(symbol);
    }
    for (const LSymbolRef& target : targetList)
        targetSymbols.insert(target.get());

    QString name = textOf(symbol->name);
    if (isConstructor(symbol)) {
        ClassInfo* cls = symbol->getEnclosingClass();
        name = cls ? textOf(cls->name) : QString();
        constructorClass = ClassInfoRef(cls);
        subtypes = OverrideCollector::directSubtypes(scope, cls);
    }
    occurrences = scope->getReferences(name);
    total = int(occurrences.size());
    if (constructorClass) {
        total += int(nodesOf(constructorClass).size());
        for (const ClassInfoRef& sub : subtypes)
            total += int(nodesOf(sub).size());
    }
    source = occurrences;
    position = 0;
    subtypeIndex = 0;
    mode = Occurrences;
    settle();
    if (mode != Finished)
        nextMatch();
}

void ReferenceSearch::enterSource(Mode next)
{
    mode = next;
    position = 0;
    if (next == ConstructorClass)
        source = nodesOf(constructorClass);
    else if (next == Subtypes)
        source = subtypeIndex < subtypes.size() ? nodesOf(subtypes[subtypeIndex]) : std::vector<const void*>();
}

void ReferenceSearch::settle()
{
    while (mode != Finished && position >= source.size()) {
        if (mode == Occurrences) {
            if (constructorClass)
                enterSource(ConstructorClass);
            else
                mode = Finished;
        } else if (mode == ConstructorClass) {
            subtypeIndex = 0;
            if (subtypes.empty())
                mode = Finished;
            else
                enterSource(Subtypes);
        } else if (++subtypeIndex < subtypes.size()) {
            enterSource(Subtypes);
        } else {
            mode = Finished;
        }
    }
    currentNode = mode == Finished ? antlr::RefAST() : antlr::RefAST(static_cast<antlr::AST*>(const_cast<void*>(source[position])));
}

void ReferenceSearch::advance()
{
    if (mode == Finished)
        return;
    ++position;
    settle();
}

void ReferenceSearch::nextMatch()
{
    while (mode != Finished) {
        ++examined;
        if (isTarget(currentNode))
            return;
        ++position;
        settle();
    }
}

bool ReferenceSearch::isTarget(const antlr::RefAST& node) const
{
    if (!node)
        return false;
    LSymbolRef symbol = findReferencedSymbol(node);
    return symbol && targetSymbols.count(symbol.get()) > 0;
}

bool isMethodAlsoInObject(PackageManager* scope, const LSymbolRef& symbol, const ReferenceSearchOptions& options)
{
    auto* method = dynamic_cast<MethodInfo*>(symbol.get());
    if (!method || isConstructor(symbol))
        return false;
    ClassInfoRef object = OverrideCollector::javaLangObject();
    if (!object || method->getEnclosingClass() == object.get())
        return false;
    OverrideCollector collector(options, scope);
    return collector.objectDeclares(symbol);
}
