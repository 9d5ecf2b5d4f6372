// The source file as the outermost scope of its code: what its imports and its package
// make visible, the classes completion offers, the locals a range of code uses and the
// identifier index of the package manager.

#include "analysis/SourceFileInfo.h"

#include "analysis/SymbolAtNode.h"
#include "codemodel/FieldInfo.h"
#include "codemodel/GlobalSymbolsDatabase.h"
#include "codemodel/MethodInfo.h"
#include "codemodel/PackageManager.h"
#include "codemodel/SymbolsLockState.h"
#include "parsers/java/TNode.h"

#include <QVarLengthArray>

#include <algorithm>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

void SourceFileInfo::collectLookupScopes(LookupScopeList& list, int& counter, VisitedMap& visited, bool)
{
    // Single static imports: the member (or class) through its owner, in a static context.
    for (const LSymbolRef& symbol : classImports) {
        if (!symbol || visited.count(symbol.get()))
            continue;
        visited.emplace(symbol.get(), int(visited.size()) + 1);
        if (symbol->parent)
            list.push_back(LookupScope{symbol->parent, counter++, true, false, nameFilterFor(symbol->name)});
    }
    // Single-type imports: the class through its package or outer class.
    RefVector<ClassInfo> imported = RefVector<ClassInfo>::allocate();
    collectImportedClasses(imported);
    for (const ClassInfoRef& cls : imported)
        if (cls->parent)
            list.push_back(LookupScope{cls->parent, counter++, false, true, nameFilterFor(cls->name)});
    // The own package shadows the on-demand imports.
    if (package)
        package->collectLookupScopes(list, counter, visited, true);
    for (const LSymbolRef& scope : staticOnDemandImports)
        if (scope && visited.emplace(scope.get(), int(visited.size()) + 1).second)
            list.push_back(LookupScope{scope.get(), counter++, true, false, nullptr});
    for (const PackageInfoRef& onDemand : onDemandPackages)
        if (onDemand && visited.emplace(onDemand.get(), int(visited.size()) + 1).second)
            list.push_back(LookupScope{onDemand.get(), counter++, false, true, nullptr});
}

void SourceFileInfo::collectSymbols(SymbolsTable& target, VisitedSet& visited, VisitedMap& visitedMap, int line, int column,
                                    int kinds, int staticFilter, bool ownClassOnly, int mode)
{
    if (ownClassOnly) {
        if (kinds & ~3)
            classes.copyInto(target, staticFilter, mode != 0);
        return;
    }
    // The package lists the file's classes too: they are registered there.
    if (package)
        package->collectSymbols(target, visited, visitedMap, line, column, kinds, staticFilter, ownClassOnly, mode);
}

LSymbolRef SourceFileInfo::lookupIdentifierInTheSameScope(const String& name, int kinds, int flags, bool loopFlag)
{
    if (flags & 1)
        return (kinds & KindClass) ? classes.get(name) : LSymbolRef();
    // A class named in a supertype clause resolves while the file's lookup scopes are being
    // collected, so the imports must answer here too: single-type imports shadow the
    // package's classes, which shadow on-demand imports and java.lang.
    if (kinds & KindClass)
        if (LSymbolRef imported = importedClassNamed(name))
            return imported;
    LSymbolRef own = package ? package->lookupIdentifierInTheSameScope(name, kinds, flags, loopFlag) : LSymbolRef();
    if (own || !(kinds & KindClass))
        return own;
    auto classOf = [](const LSymbolRef& symbol) -> LSymbolRef {
        if (auto* stub = dynamic_cast<ClassStub*>(symbol.get()))
            return stub->entry ? LSymbolRef(stub->entry->getClassInfo()) : LSymbolRef();
        return symbol;
    };
    for (const PackageInfoRef& onDemand : onDemandPackages)
        if (onDemand)
            if (LSymbolRef found = classOf(onDemand->lookupIdentifierInTheSameScope(name, KindClass, flags, loopFlag)))
                return found;
    if (PackageInfoRef javaLang = getGlobalSymbolsDatabase().getJavaLangPackage())
        return classOf(javaLang->lookupIdentifierInTheSameScope(name, KindClass, flags, loopFlag));
    return LSymbolRef();
}

LSymbolRef SourceFileInfo::importedClassNamed(const String& name)
{
    const QString suffix = QLatin1Char('.') + name.toCString();
    for (const auto& item : importedClassEntries) {
        if (!item.first.endsWith(suffix) && item.first != name.toCString())
            continue;
        for (const auto& element : item.second)
            if (element.second)
                if (ClassInfoRef cls = element.second->getClassInfo(); cls && cls->name == name)
                    return LSymbolRef(cls);
    }
    return LSymbolRef();
}

void SourceFileInfo::collectImportedClasses(RefVector<ClassInfo>& out)
{
    for (const auto& item : importedClassEntries)
        for (const auto& element : item.second) {
            if (!element.second)
                continue;
            ClassInfoRef cls = element.second->getClassInfo();
            if (cls && cls->package)
                out.add(cls);
        }
}

void SourceFileInfo::collectVisibleClasses(SymbolsTable& out)
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    RefVector<ClassInfo> imported = RefVector<ClassInfo>::allocate();
    collectImportedClasses(imported);
    for (const ClassInfoRef& cls : imported)
        out.add(LSymbolRef(cls));
    VisitedSet visited;
    VisitedMap visitedMap;
    const int allKinds = KindField | KindMethod | KindClass;
    for (const PackageInfoRef& onDemand : onDemandPackages)
        if (onDemand)
            onDemand->collectSymbols(out, visited, visitedMap, 0, 0, allKinds, 0, false, 0);
    if (PackageInfoRef javaLang = getGlobalSymbolsDatabase().getJavaLangPackage())
        javaLang->collectSymbols(out, visited, visitedMap, 0, 0, allKinds, 0, false, 0);
}

void SourceFileInfo::collectLocalsBefore(int startLine, int startColumn, int endLine, int endColumn, MethodInfo& method)
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    std::set<QString> added;
    for (int line = startLine; line <= endLine; ++line) {
        auto nodes = identifierNodes.find(line);
        if (nodes == identifierNodes.end())
            continue;
        // A copy: resolving may index nothing new, but the list must not move under the walk.
        const std::vector<antlr::RefAST> list = nodes->second;
        for (const antlr::RefAST& node : list) {
            TNode* t = asTNode(node);
            const int column = t ? t->getColumn() : 0;
            if ((line == startLine && column < startColumn) || (line == endLine && column >= endColumn))
                continue;
            FieldInfoRef variable(findReferencedSymbol(node));
            if (!variable || dynamic_cast<ClassInfo*>(variable->parent))
                continue; // not a local variable or parameter
            const int declaredLine = variable->getLine();
            const int declaredColumn = variable->getColumn();
            const bool before = declaredLine < startLine || (declaredLine == startLine && declaredColumn < startColumn);
            if (declaredLine == 0 || startColumn == 0 || !before)
                continue;
            if (added.insert(variable->name.toCString()).second)
                method.newParameter(JavaModifiers(), variable->name, variable->type);
        }
    }
}

namespace {

// An identifier's text in UTF-16. A name of ASCII letters, digits, '_' and '$' (the same bytes
// in every code page a source is read in) is widened into the buffer: every identifier of a
// parse passes here, and most are such names. Any other is converted.
QStringView identifierText(const std::string& bytes, int codePage, QVarLengthArray<char16_t, 64>& wide, QString& converted)
{
    const bool plain = std::all_of(bytes.begin(), bytes.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
    });
    if (!plain) {
        converted = String(bytes, codePage).toCString();
        return converted;
    }
    wide.resize(qsizetype(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), wide.begin());
    return QStringView(wide.data(), wide.size());
}

} // namespace

void SourceFileInfo::indexIdentifierNode(const antlr::RefAST& node)
{
    TNode* t = asTNode(node);
    if (!t || t->isMarked())
        return;
    if (PackageManager* manager = referenceIndex) {
        QVarLengthArray<char16_t, 64> wide;
        QString converted;
        manager->addReference(identifierText(node->getText(), int(codePage), wide, converted), node.get());
    }
}

void SourceFileInfo::unindexIdentifierNodes(const std::vector<const antlr::AST*>& nodes)
{
    auto* manager = dynamic_cast<PackageManager*>(packageManager);
    if (!manager || nodes.empty())
        return;
    // By text: each name is converted once and its list walked once. Grouped in a hash
    // table, not sorted: a whole file's identifiers leave the index at every parse.
    std::unordered_map<std::string, std::vector<const void*>> byName;
    byName.reserve(nodes.size() / 4 + 1);
    for (const antlr::AST* node : nodes)
        if (node)
            byName[node->getText()].push_back(node);
    QVarLengthArray<char16_t, 64> wide;
    QString converted;
    for (auto& [name, group] : byName)
        manager->removeReferences(identifierText(name, int(codePage), wide, converted), group);
}

void SourceFileInfo::unindexIdentifierNode(const antlr::RefAST& node)
{
    // No mark test here: a node marked after it was indexed must still leave the index.
    if (!node)
        return;
    if (auto* manager = dynamic_cast<PackageManager*>(packageManager)) {
        QVarLengthArray<char16_t, 64> wide;
        QString converted;
        manager->removeReference(identifierText(node->getText(), int(codePage), wide, converted), node.get());
    }
}
