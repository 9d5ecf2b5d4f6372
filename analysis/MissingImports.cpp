// The missing-imports search: every class name the file uses is matched with the classes
// that could be imported for it, and the import block is written from the result.

#include "analysis/MissingImports.h"

#include "analysis/SourceFileInfo.h"
#include "codemodel/ScopeLookup.h"
#include "codemodel/SymbolsLockState.h"
#include "foundation/Log.h"
#include "parsers/java/TNode.h"

#include "JavaTokenTypes.hpp"

#include <algorithm>
#include <vector>

namespace {

// An identifier that stands for a class: a type, the class of "new", a thrown type, a
// supertype, or the first part of a dotted name.
bool isClassNameUse(const antlr::RefAST& node)
{
    TNode* t = asTNode(node);
    if (!t || node->getType() != JavaTokenTypes::IDENT)
        return false;
    TNode* parent = t->getParent();
    if (!parent)
        return false;
    switch (parent->getType()) {
    case JavaTokenTypes::TYPE:
    case JavaTokenTypes::LITERAL_new:
    case JavaTokenTypes::LITERAL_throws:
    case JavaTokenTypes::EXTENDS_CLAUSE:
    case JavaTokenTypes::IMPLEMENTS_CLAUSE:
        return true;
    case JavaTokenTypes::DOT:
        return parent->getFirstChild().get() == node.get() && node->getText() != "sym";
    default:
        return false;
    }
}

QString packageNameOf(const ClassEntry& entry)
{
    return entry.packageName.isNull() ? QString() : entry.packageName.toCString();
}

// Whether code of another package may import the class: it and every class around it are
// public (members of interfaces are public without saying so).
bool isImportable(const ClassInfo& cls)
{
    for (const ClassInfo* c = &cls; c;) {
        const ClassInfo* outer = dynamic_cast<const ClassInfo*>(c->parent);
        const bool interfaceMember = outer && (outer->getKind() & (CodeUnit::KindInterface | CodeUnit::KindAnnotation));
        if (!c->getModifiers().test(JavaModifiers::Public) && !interfaceMember)
            return false;
        c = outer;
    }
    return true;
}

// A class named in the global class index that this file could import: a named package
// that the file's package manager holds and its module exports, no local or anonymous
// class, an accessible class.
bool isImportCandidate(SourceFileInfo& file, ClassEntry& entry)
{
    if (entry.released)
        return false;
    PackageInfo* package = entry.getPackage();
    const QString packageName = packageNameOf(entry);
    if (!package || packageName.isEmpty())
        return false; // the unnamed package cannot be imported from
    if (package->moduleHidden)
        return false; // a module keeps the package to itself
    SymbolsTable* index = file.packageManager ? file.packageManager->getPackageIndex() : nullptr;
    if (!index || index->get(String(packageName)).get() != package)
        return false; // another project's class path
    bool removedDigits = false;
    ClassEntry::stubNameOf(entry.getFlatName(), nullptr, &removedDigits);
    if (removedDigits)
        return false;
    ClassInfoRef cls = entry.getClassInfo();
    return !cls || isImportable(*cls);
}

// Whether the imported entry stands for the class: by its nested name, or as its entry.
bool entryNamesClass(const ClassEntry& entry, const ClassInfo& cls)
{
    const QString flat = entry.getFlatName().toCString();
    QString nested = flat;
    nested.replace(QLatin1Char('$'), QLatin1Char('.'));
    if (!cls.name.isNull() && nested == cls.name.toCString())
        return true;
    const String known = cls.knownFlatName();
    return cls.package == entry.getPackage() && !known.isNull() && known.toCString() == flat;
}

} // namespace

int findImportCandidates(SourceFileInfo& file, const String& name, ImportStatements::ImportedEntries& candidates)
{
    const QString text = name.isNull() ? QString() : name.toCString();
    if (text.isEmpty() || text[0].unicode() >= 128 || text[0] < QLatin1Char('A') || text[0] > QLatin1Char('Z'))
        return ImportNameSkipped;

    for (const auto& item : candidates)
        if (item.first.mid(item.first.lastIndexOf(QLatin1Char('.')) + 1) == text)
            return 0;

    if (file.classes.get(name))
        return ImportNameIsOwnClass;
    if (file.package) {
        LSymbolRef own;
        lookupSymbol(CodeUnit::KindField | CodeUnit::KindMethod | CodeUnit::KindClass, own, file.package.get(), 0, 0, 0, false, name);
        if (own && (own->getKind() & CodeUnit::KindClass))
            return ImportNameIsOwnClass;
    }

    ImportStatements::ClassEntrySet found;
    LSymbolRef visible;
    lookupSymbol(CodeUnit::KindField | CodeUnit::KindMethod | CodeUnit::KindClass, visible, &file, 0, 0, 0, true, name);
    if (ClassInfoRef known = ClassInfoRef(visible)) {
        // Already visible: keep what provides it.
        for (const auto& item : file.importedClassEntries) {
            if (item.second.empty() || !item.second.begin()->second)
                continue;
            const ClassEntryRef& first = item.second.begin()->second;
            if (entryNamesClass(*first, *known))
                found.emplace(ImportStatements::fullNameOf(*first), first);
        }
        if (found.empty())
            for (const PackageInfoRef& onDemand : file.onDemandPackages) {
                ClassEntryRef entry = onDemand ? onDemand->findEntry(name) : ClassEntryRef();
                if (entry && entry->getClassInfo().get() == known.get())
                    found.emplace(ImportStatements::fullNameOf(*entry), entry);
            }
    } else if (!visible) {
        SymbolsTable::Range range = getGlobalClassIndex().equalRange(name);
        std::vector<ClassEntryRef> named;
        for (auto it = range.first; it != range.second; ++it)
            if (ClassStub* stub = dynamic_cast<ClassStub*>(it->second.get()))
                if (stub->entry)
                    named.push_back(ClassEntryRef(stub->entry));
        for (const ClassEntryRef& entry : named)
            if (isImportCandidate(file, *entry))
                found.emplace(ImportStatements::fullNameOf(*entry), entry);
    }

    if (!found.empty()) {
        const QString key = ImportStatements::importKeyOf(*found.begin()->second);
        ImportStatements::assignEntries(found, file.importedClassEntries[key]);
        candidates[key] = found;
        return 0;
    }
    if (!visible) {
        QLOG_INFO(ProjectMaintenance) << "MISSING: " << text;
        return ImportNameNotFound;
    }
    return 0;
}

int formatImportLines(SourceFileInfo& file, std::string& out)
{
    out.clear();
    int flags = 0;
    for (const auto& item : file.importedClassEntries) {
        bool first = true;
        for (const auto& element : item.second) {
            if (!element.second)
                continue;
            if (!first) {
                out += "  ";
                flags |= ImportNameAmbiguous;
            }
            first = false;
            // Files the program writes end their lines with "\n".
            out += "import " + ImportStatements::importKeyOf(*element.second).toStdString() + ";\n";
        }
    }
    return flags;
}

int SourceFileInfo::findMissingImports(std::string& out)
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    out.clear();
    if (!lock.isLocked() || identifierNodes.empty() || !packageManager)
        return 0;
    // A running check pass would read imports that are about to change.
    checkInProgress = false;

    ImportedEntries candidates;
    int flags = 0;
    std::vector<int> lines;
    lines.reserve(identifierNodes.size());
    for (const auto& item : identifierNodes)
        lines.push_back(item.first);
    std::sort(lines.begin(), lines.end());
    for (int line : lines)
        for (const antlr::RefAST& node : identifierNodes[line])
            if (isClassNameUse(node))
                flags |= findImportCandidates(*this, String::fromStdString(node->getText()), candidates);

    releaseEntries(importedClassEntries);
    std::swap(candidates, importedClassEntries);
    flags |= formatImportLines(*this, out);
    // The candidates never had their use counts raised; the old imports gave theirs back.
    onDemandPackages.removeAll();
    importedClassEntries.clear();
    candidates.clear();
    return flags;
}
