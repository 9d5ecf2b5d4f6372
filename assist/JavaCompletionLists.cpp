/*
 * Gathers the symbols Java completion can offer at a place and turns them into list items and tip
 * text. Collecting fills a SymbolsTable, either from the class or package in front of a '.' or
 * from what is visible at a position. That table is then flattened into sorted pairs, the pairs
 * can be thinned by access rules, and the rest is written out as text with an image digit. The
 * CollectResult filled while collecting ties these steps together: access filtering reads its
 * qualifier, and item building needs its package prefix length.
 */
#include "assist/JavaCompletionLists.h"

#include "analysis/SourceFileInfo.h"
#include "analysis/SymbolAtNode.h"
#include "assist/EditorAutoCodeCompletion.h"
#include "assist/MemberAccess.h"
#include "codemodel/ClassInfo.h"
#include "codemodel/FieldInfo.h"
#include "codemodel/GlobalSymbolsDatabase.h"
#include "codemodel/MethodInfo.h"
#include "codemodel/PackageInfo.h"
#include "codemodel/ScopeLookup.h"
#include "parsers/java/TNode.h"

#include "JavaTokenTypes.hpp"

#include <algorithm>

namespace JavaCompletionLists {

namespace {

constexpr int AllKinds = CodeUnit::KindField | CodeUnit::KindMethod | CodeUnit::KindClass;
// Lists show each method signature once (an override hides what it overrides).
constexpr int BySignature = 2;
// The generated page class of a JSP file.
const QString JspPageClass = QStringLiteral("<JspServlet>");

QString textOf(const String& s)
{
    return s.isNull() ? QString() : s.toCString();
}

// Has two modes. With topLevelOnly false it shares the index's own entries whose names start with
// the prefix. With topLevelOnly true it cuts each name at its first dot and adds a newly made
// PackageInfo for that part, so java.io followed by java.util gives one item, java. A null index
// adds nothing.
void addPackages(SymbolsTable* index, const QString& prefix, bool topLevelOnly, PackageOwner* owner, SymbolsTable& symbols)
{
    if (!index)
        return;
    QString previous;
    for (auto& entry : *index) {
        auto* package = dynamic_cast<PackageInfo*>(entry.second.get());
        if (!package || package->moduleHidden)
            continue;
        const QString name = textOf(package->name);
        if (!name.startsWith(prefix))
            continue;
        if (!topLevelOnly) {
            // A name equal to the prefix would leave an empty item once the prefix is cut off.
            if (name.size() > prefix.size())
                symbols.add(entry.second);
            continue;
        }
        const QString top = name.section(QLatin1Char('.'), 0, 0);
        // Only the last top name is remembered, so repeats are skipped when packages with the same
        // first part follow one another in the index.
        if (top.isEmpty() || top == previous)
            continue;
        previous = top;
        PackageInfoRef made(new PackageInfo(owner));
        made->name = String(top);
        symbols.add(LSymbolRef(made));
    }
}

} // namespace

// Climbs from the node's parent, not the node itself, and goes on only through the node types that
// make up a dotted name. The first ancestor of another type settles the answer.
bool isInsideStaticImport(const antlr::RefAST& node)
{
    TNode* t = asTNode(node);
    for (TNode* p = t ? t->getParent() : nullptr; p; p = p->getParent()) {
        const int type = p->getType();
        if (type == JavaTokenTypes::STATIC_IMPORT)
            return true;
        if (type != JavaTokenTypes::DOT && type != JavaTokenTypes::SPLIT_ERROR_EXPR)
            return false;
    }
    return false;
}

// The tip form leaves the work to findTipSymbols and returns true even if no symbol came back, so
// the caller has to look at the result. The list form tries a class first and turns to a package
// only when there is none; false means that neither was found.
bool collectSymbolsAt(int indexDepth, bool listForm, const antlr::RefAST& node, bool callSuffix, SymbolsTable& symbols,
                      CollectResult& result)
{
    result = CollectResult();
    if (!listForm) {
        result.symbol = findTipSymbols(node, symbols, result.isPackage);
        return true;
    }
    bool staticAccess = false;
    int kindMask = 0;
    PackageInfoRef package;
    ClassInfoRef cls = findCompletionClass(node, std::max(indexDepth, 0), callSuffix, staticAccess, kindMask, package,
                                           &result.selfQualifier);
    result.qualifier = cls;
    if (cls) {
        // The text after the '.' is not typed yet: every kind of member may follow.
        const bool staticOnly = staticAccess || isInsideStaticImport(node);
        collectVisibleSymbols(cls.get(), symbols, 0, 0, AllKinds, staticOnly ? 1 : 0, false, BySignature);
        return true;
    }
    if (!package)
        return false;
    // A hidden package offers no classes of its own, but its sub-packages are still searched
    // below, where each one's own flag decides.
    if (!package->moduleHidden) {
        CodeUnit::VisitedSet visited;
        CodeUnit::VisitedMap visitedMap;
        package->collectSymbols(symbols, visited, visitedMap, 0, 0, CodeUnit::KindClass, 0, false, 0);
    }
    // The dot belongs to the prefix, so that package java matches java.util but not javax. Its
    // length, 5 here, is later cut from the item, which then reads util.
    const QString prefix = textOf(package->name) + QLatin1Char('.');
    addPackages(package->getPackageIndex(), prefix, false, package->owner, symbols);
    result.packagePrefixLength = int(prefix.size());
    result.isPackage = true;
    return true;
}

// The file must not be null, whereas a null packageManager merely leaves the package names out.
void collectIdentifierSymbols(SourceFileInfo* file, CodeUnit* unit, int line, int column, bool staticContext, bool withPackages,
                              SymbolsTable& symbols)
{
    collectVisibleSymbols(unit, symbols, line, column, AllKinds, staticContext ? 1 : 0, true, BySignature);
    file->collectVisibleClasses(symbols);
    if (withPackages) {
        SymbolsTable packages;
        addPackages(file->packageManager ? file->packageManager->getPackageIndex() : nullptr, QString(), true, file->packageManager,
                    packages);
        for (auto& entry : packages)
            symbols.add(entry.second);
    }
}

// Dereferences the symbol of each pair, so the pairs must hold no null ones; sortedPairs leaves
// those out. The order of the remaining pairs is kept, so a sorted list stays sorted. When no
// class surrounds the place, access is judged with a null class.
void dropInaccessible(SymbolPairs& pairs, SourceFileInfo* file, int line, int column, const CollectResult& collected)
{
    CodeUnit* unit = file ? file->findCodeUnitAt(line, column) : nullptr;
    ClassInfoRef arrays = getGlobalSymbolsDatabase().getArrayClass();
    const MemberAccess access(unit ? unit->getEnclosingClass() : nullptr, collected.qualifier.get(), collected.selfQualifier,
                              arrays.get());
    pairs.erase(std::remove_if(pairs.begin(), pairs.end(), [&access](const auto& pair) { return !access.allows(*pair.second); }),
                pairs.end());
}

bool listNameLess(const QString& a, const QString& b)
{
    // Case decides only between names that are otherwise equal: Index and index compare as 0 here,
    // and the loop below then puts Index first because 'I' has the lower code.
    const int folded = a.compare(b, Qt::CaseInsensitive);
    if (folded != 0)
        return folded < 0;
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i)
        if (a[i] != b[i])
            return a[i] < b[i];
    return a.size() < b.size();
}

SymbolPairs sortedPairs(SymbolsTable& symbols)
{
    SymbolPairs pairs;
    for (auto& entry : symbols)
        if (entry.second)
            pairs.emplace_back(String(entry.first.name), entry.second);
    // A stable sort keeps entries of the same name, such as overloads, in the order the table gave
    // them.
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const auto& a, const auto& b) { return listNameLess(textOf(a.first), textOf(b.first)); });
    return pairs;
}

QString trimParameterQualifiers(QString text)
{
    if (!text.endsWith(QLatin1Char(')')))
        return text;
    const qsizetype open = text.lastIndexOf(QLatin1Char('('));
    if (open < 0)
        return text;
    // Scanning from the right means a cut shifts only characters already handled. In
    // f(java.lang.String) the dot at 11 is met first, from runs back to 2, and ten characters go
    // at once, leaving f(String); i continues from there.
    for (qsizetype i = text.size() - 1; i > open; --i) {
        if (text[i] != QLatin1Char('.'))
            continue;
        // The qualifier runs back to a blank, '(' or the start of a type argument or of the
        // next argument.
        qsizetype from = i;
        while (from > open) {
            const QChar c = text[from - 1];
            if (c == QLatin1Char(' ') || c == QLatin1Char('(') || c == QLatin1Char('<') || c == QLatin1Char(','))
                break;
            --from;
        }
        text.remove(from, i + 1 - from);
        i = from;
    }
    return text;
}

// The access level is added to a base, 2 for methods and 5 for fields: a private method gives 2, a
// protected field 6. A member without an access modifier counts like a public one.
int symbolImageNumber(const LSymbol& symbol)
{
    const int kind = symbol.getKind();
    const JavaModifiers& modifiers = symbol.getModifiers();
    const int access = modifiers.test(JavaModifiers::Private) ? 0 : modifiers.test(JavaModifiers::Protected) ? 1 : 2;
    if (kind & CodeUnit::KindClass)
        return 1;
    if (kind & CodeUnit::KindMethod)
        return 2 + access;
    if (kind & CodeUnit::KindField)
        return 5 + access;
    return -1;
}

QString itemText(const LSymbol& symbol, int packagePrefixLength)
{
    if (dynamic_cast<const PackageInfo*>(&symbol))
        return textOf(symbol.getDisplayName()).mid(packagePrefixLength);
    QString text;
    if (const auto* method = dynamic_cast<const MethodInfo*>(&symbol)) {
        // The parameter types alone: the names a source declaration gives are left out.
        QStringList types;
        for (int i = 0; i < method->getParameterCount(); ++i)
            types << textOf(method->getParameterType(i).toString());
        text = textOf(method->displayNameCore()) + QLatin1Char('(') + types.join(QStringLiteral(", ")) + QLatin1Char(')');
    } else {
        text = textOf(symbol.getDisplayName());
    }
    // Must happen before the type is appended, because trimming works only on text that ends in
    // ')'.
    text = trimParameterQualifiers(text);
    const JavaType* type = nullptr;
    if (const auto* field = dynamic_cast<const FieldInfo*>(&symbol))
        type = &field->type;
    else if (const auto* method = dynamic_cast<const MethodInfo*>(&symbol))
        type = &method->resultType;
    if (type && type->kind != JavaType::NoType && type->dimensions >= 0)
        text += QLatin1Char('\t') + textOf(type->toString());
    return text;
}

void addSymbolSuggestions(const SymbolPairs& pairs, int packagePrefixLength, std::string& listText,
                          std::vector<CodeCompletionSuggestion>& suggestions, int codePage, bool insideStaticImport)
{
    for (const auto& [name, symbol] : pairs) {
        const JavaModifiers& modifiers = symbol->getModifiers();
        // Members with no access modifier are not dropped here; only private and protected ones
        // are.
        if (insideStaticImport && (modifiers.test(JavaModifiers::Private) || modifiers.test(JavaModifiers::Protected)))
            continue;
        const QString key = textOf(name);
        if (key.isEmpty() || key.startsWith(JspPageClass))
            continue;
        const bool isPackage = dynamic_cast<const PackageInfo*>(symbol.get()) != nullptr;
        EditorAutoCodeCompletion::addSuggestion(itemText(*symbol, packagePrefixLength), codePage, listText, suggestions, 0,
                                                QString(), isPackage ? key.mid(packagePrefixLength) : key);
        const int image = isPackage ? PackageImage : symbolImageNumber(*symbol);
        // Goes straight after the item just added, so that the digit lands behind its text: a
        // class item ends in ?1, a package item in ?8. A symbol without an image gets no suffix at
        // all.
        if (image != -1)
            listText += TypeSeparator + std::to_string(image);
    }
}

std::string buildOverloadTipText(const LSymbolRef& symbol, SymbolsTable& overloads, int codePage, bool callTip)
{
    // With fewer than two overloads the set is ignored and the symbol alone gives the text, empty
    // if it is null. From two on, the symbol is ignored instead.
    if (overloads.getCount() < 2)
        return symbol ? symbol->getSignatureText(callTip).toStdString(codePage) : std::string();
    std::string text;
    for (auto& entry : overloads) {
        if (!entry.second)
            continue;
        if (!text.empty())
            text += "\n\n";
        text += entry.second->getSignatureText(callTip).toStdString(codePage);
    }
    return text;
}

} // namespace JavaCompletionLists
