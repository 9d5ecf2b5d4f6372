/*
 * Walks candidate AST nodes and stops at those that refer to a wanted symbol; further functions
 * tell whether a method is tied to declarations outside the project. start gathers the targets and
 * the first candidate source, settle passes from an exhausted source to the next, and nextMatch
 * tests candidates with isTarget, while mode, source and position keep the place between calls.
 * The caller reads the current node, then calls advance and nextMatch in that order. The refusal
 * functions at the end combine the family walk of OverrideCollector with a check for supertypes
 * the model cannot find.
 */
#include "refactor/ReferenceSearch.h"

#include "analysis/SourceFileInfo.h"
#include "analysis/SymbolAtNode.h"
#include "analysis/TreeNodeHandle.h"
#include "codemodel/ClassInfo.h"
#include "codemodel/CommonInfo.h"
#include "codemodel/MethodInfo.h"
#include "codemodel/PackageInfo.h"
#include "codemodel/PackageManager.h"
#include "parsers/java/TNode.h"
#include "refactor/AstQueries.h"
#include "refactor/OverloadChoice.h"
#include "refactor/OverrideCollector.h"
#include "refactor/RefactorMessages.h"

#include "JavaTokenTypes.hpp"

#include <algorithm>
#include <set>
#include <tuple>
#include <unordered_map>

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

// The candidates in source order: by the path of their file, then line and column; nodes of
// no file last. The code model keeps them by address, so without this the order of the found
// references, and with it the order of a refactoring's files, would change from run to run.
void sortBySource(std::vector<const void*>& nodes)
{
    struct Keyed
    {
        const QString* path; // null: the node belongs to no file
        int line;
        int column;
        const void* node;
    };
    // Holds each file's path once. Keyed keeps pointers to these strings, which stay valid because
    // an unordered_map does not move its elements when it grows.
    std::unordered_map<const SourceFileInfo*, QString> paths;
    std::vector<Keyed> keyed;
    keyed.reserve(nodes.size());
    for (const void* candidate : nodes) {
        // The untyped pointer is taken back to antlr::AST first and only then cast to TNode; a
        // direct static_cast from void to TNode would skip any pointer adjustment between the two
        // types.
        auto* node = dynamic_cast<TNode*>(static_cast<antlr::AST*>(const_cast<void*>(candidate)));
        const SourceFileInfo* file = sourceFileOfNode(node);
        const QString* path = nullptr;
        if (file && !file->filePath.isNull()) {
            auto it = paths.find(file);
            if (it == paths.end())
                it = paths.emplace(file, file->filePath.toCString()).first;
            path = &it->second;
        }
        keyed.push_back({path, node ? node->getLine() : 0, node ? node->getColumn() : 0, candidate});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        // A node with a path goes before one without. Two nodes without a path compare as equal,
        // so the stable sort leaves them in the order they came in.
        if (!a.path || !b.path)
            return a.path && !b.path;
        // Nodes of one file share the same string, so the pointer test saves a text comparison.
        // Two file objects may still carry equal paths; those fall through to line and column.
        if (a.path != b.path) {
            const int byPath = QString::compare(*a.path, *b.path, Qt::CaseSensitive);
            if (byPath != 0)
                return byPath < 0;
        }
        return std::tie(a.line, a.column) < std::tie(b.line, b.column);
    });
    for (size_t i = 0; i < keyed.size(); ++i)
        nodes[i] = keyed[i].node;
}

std::vector<const void*> nodesOf(const ClassInfoRef& cls)
{
    std::vector<const void*> nodes;
    if (cls)
        for (const auto& set : cls->nodeSets)
            nodes.insert(nodes.end(), set.begin(), set.end());
    sortBySource(nodes);
    return nodes;
}

// Has to count the same sets that nodesOf returns, or progress() would not end at 1.
int nodeCount(const ClassInfoRef& cls)
{
    return cls ? int(cls->nodeSets[0].size() + cls->nodeSets[1].size()) : 0;
}

} // namespace

// Clears the state of an earlier search first, so one object can be started again. With no scope
// or symbol it stays Finished and hasCurrent() is false at once. Otherwise it ends on the first
// match, which the caller must read before calling advance.
void ReferenceSearch::start(PackageManager* scope, const LSymbolRef& symbol, const ReferenceSearchOptions& options)
{
    targetList.clear();
    targetSymbols.clear();
    occurrences.clear();
    constructorClass = nullptr;
    subtypes.clear();
    methodTargets = false;
    mode = Finished;
    currentNode = nullptr;
    examined = 0;
    total = 0;
    if (!scope || !symbol)
        return;
    // Only methods and constructors go through the family walk; another symbol is its own single
    // target.
    if (dynamic_cast<MethodInfo*>(symbol.get())) {
        OverrideCollector collector(options, scope);
        collector.collect(symbol);
        targetList = collector.result();
    } else {
        targetList.push_back(symbol);
    }
    for (const LSymbolRef& target : targetList)
        targetSymbols.insert(target.get());
    methodTargets = dynamic_cast<MethodInfo*>(symbol.get()) != nullptr;

    // This is the key into the occurrence index. The model names a constructor "<init>", but
    // source code writes the class name, so that is looked up instead. Calls written this(...) or
    // super(...) do not contain the name; the node sets of the class and its direct subtypes
    // supply those.
    QString name = textOf(symbol->name);
    if (isConstructor(symbol)) {
        ClassInfo* cls = symbol->getEnclosingClass();
        name = cls ? textOf(cls->name) : QString();
        constructorClass = ClassInfoRef(cls);
        subtypes = OverrideCollector::directSubtypes(scope, cls);
    }
    occurrences = scope->getReferences(name);
    sortBySource(occurrences);
    // Counts candidates, not matches: 10 occurrences, 2 nodes of the class and 3 of its subtypes
    // give 15. After 6 tests progress() is 0.4.
    total = int(occurrences.size());
    if (constructorClass) {
        total += nodeCount(constructorClass);
        for (const ClassInfoRef& sub : subtypes)
            total += nodeCount(sub);
    }
    source = occurrences;
    position = 0;
    subtypeIndex = 0;
    mode = Occurrences;
    // The occurrence list may be empty, so settle has to find a source with a candidate before
    // nextMatch tests anything.
    settle();
    if (mode != Finished)
        nextMatch();
}

// Sets position back to 0 together with the new list; the result may be empty, so only settle
// calls this, and its loop checks again.
void ReferenceSearch::enterSource(Mode next)
{
    mode = next;
    position = 0;
    if (next == ConstructorClass)
        source = nodesOf(constructorClass);
    else if (next == Subtypes)
        source = subtypeIndex < subtypes.size() ? nodesOf(subtypes[subtypeIndex]) : std::vector<const void*>();
}

// Loops because several sources in a row may be empty. If the class has no nodes and the first of
// two subtypes has none either, one call passes both and stops on the first node of the second
// subtype. Afterwards currentNode is source[position], or null when Finished.
void ReferenceSearch::settle()
{
    while (mode != Finished && position >= source.size()) {
        if (mode == Occurrences) {
            if (constructorClass)
                enterSource(ConstructorClass);
            else
                mode = Finished;
        } else if (mode == ConstructorClass) {
            // The index restarts here because the last branch increments it before use; the first
            // subtype is entered by this branch, the later ones by that one.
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

// The node reached is only a candidate and may not refer to a target until nextMatch has run.
// After the end the call does nothing.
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
        // Each candidate is counted as it is tested, including the one that matches, so examined
        // reaches total when the search runs out.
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
    if (auto* reached = dynamic_cast<MethodInfo*>(symbol.get()); reached && methodTargets) {
        // A call reaches the overload Java chooses (the most specific), not the first that
        // takes the arguments.
        OverloadChoice::Call call;
        // When no call is found at the node, or no single overload is chosen, the symbol from
        // findReferencedSymbol stands.
        if (OverloadChoice::callAt(node, MethodInfoRef(reached), call) && call.choice.outcome == OverloadChoice::Outcome::Chosen)
            symbol = call.choice.method;
    }
    // Targets are compared by address, so both sides must come from the same code model. The
    // import test also runs when a symbol was found that is not a target.
    return (symbol && targetSymbols.count(symbol.get()) > 0) || isImportedTarget(node);
}

bool ReferenceSearch::isImportedTarget(const antlr::RefAST& node) const
{
    TNode* name = asTNode(node);
    TNode* dot = name ? name->getParent() : nullptr;
    if (!dot || dot->getType() != JavaTokenTypes::DOT || asTNode(dot->getFirstChild()) == name)
        return false; // the first component names a package
    // Climbs out of the nested DOT nodes to see what the whole dotted name belongs to; a dotted
    // name outside an import is turned away below.
    TNode* top = dot;
    while (top && top->getType() == JavaTokenTypes::DOT)
        top = top->getParent();
    if (!top || (top->getType() != JavaTokenTypes::IMPORT && top->getType() != JavaTokenTypes::STATIC_IMPORT))
        return false;
    // import a.b.C, import a.b.C.D, import static a.b.C.m: the class that the name up to the
    // node names, or the member of the class before it that a static import names.
    const QString owner = dottedText(dot->getFirstChild());
    // For import a.b.C.D, the node C has owner "a.b" and text "C", and the node D has owner
    // "a.b.C" and text "D", so the import counts as a reference to both the outer and the nested
    // class.
    const QString text = QString::fromStdString(node->getText());
    // A class's dotted name: its package's, then the names of its enclosing classes.
    const auto qualifiedNameOf = [](const LSymbol* symbol) {
        // The parent chain runs from the inside out, so names are prepended. A null symbol or one
        // that is not a class gives an empty string, which cannot equal the owner, dot and text
        // compared below.
        QStringList names;
        for (auto* cls = dynamic_cast<const ClassInfo*>(symbol); cls; cls = dynamic_cast<const ClassInfo*>(cls->parent))
            names.prepend(textOf(cls->name));
        if (names.isEmpty())
            return QString();
        PackageInfo* package = symbol->getPackage();
        // Package names are held with '/', while the import text is built with '.'.
        const QString packageName = package ? QString(textOf(package->name)).replace(QLatin1Char('/'), QLatin1Char('.')) : QString();
        return packageName.isEmpty() ? names.join(QLatin1Char('.')) : packageName + QLatin1Char('.') + names.join(QLatin1Char('.'));
    };
    // Only the last name of a static import can be a member: in import static a.b.C.m that is m,
    // as the DOT above C has another DOT for its parent.
    const bool staticMember = top->getType() == JavaTokenTypes::STATIC_IMPORT && dot->getParent() == top;
    return std::any_of(targetList.begin(), targetList.end(), [&](const LSymbolRef& target) {
        if (qualifiedNameOf(target.get()) == owner + QLatin1Char('.') + text)
            return true;
        return staticMember && textOf(target->name) == text && qualifiedNameOf(target->getEnclosingClass()) == owner;
    });
}

// Each group is in source order by itself, the class first and then each subtype; the joined list
// is not sorted again.
std::vector<const void*> constructorCallNodes(PackageManager* scope, ClassInfo* cls)
{
    std::vector<const void*> nodes = nodesOf(ClassInfoRef(cls));
    for (const ClassInfoRef& sub : OverrideCollector::directSubtypes(scope, cls)) {
        const std::vector<const void*> more = nodesOf(sub);
        nodes.insert(nodes.end(), more.begin(), more.end());
    }
    return nodes;
}

bool isMethodAlsoInObject(PackageManager* scope, const LSymbolRef& symbol, const ReferenceSearchOptions& options)
{
    auto* method = dynamic_cast<MethodInfo*>(symbol.get());
    if (!method || isConstructor(symbol))
        return false;
    ClassInfoRef object = OverrideCollector::javaLangObject();
    // A method declared by Object itself needs no question about Object.
    if (!object || method->getEnclosingClass() == object.get())
        return false;
    OverrideCollector collector(options, scope);
    return collector.objectDeclares(symbol);
}

MethodInfoRef libraryMethodOfFamily(PackageManager* scope, const LSymbolRef& symbol)
{
    auto* method = dynamic_cast<MethodInfo*>(symbol.get());
    if (!scope || !method || method->isConstructor() || method->isStaticInitializer())
        return MethodInfoRef();
    // Neither a private nor a static method overrides anything.
    const auto overrides = [](const MethodInfo& m) {
        return !m.getModifiers().test(JavaModifiers::Private) && !m.getModifiers().test(JavaModifiers::Static);
    };
    if (!overrides(*method))
        return MethodInfoRef();
    OverrideCollector collector(ReferenceSearchOptions::wholeFamily(), scope);
    collector.collect(symbol);
    for (const LSymbolRef& member : collector.result()) {
        auto* m = dynamic_cast<MethodInfo*>(member.get());
        // A member without a source file comes from a library. The family may also hold private or
        // static methods, which are passed over.
        if (m && !m->getSourceFile() && overrides(*m))
            return MethodInfoRef(m);
    }
    // java.lang.Object stays out of the family walk; its methods are library methods too.
    const ClassInfoRef object = OverrideCollector::javaLangObject();
    if (!object || method->getEnclosingClass() == object.get())
        return MethodInfoRef();
    const QString key = textOf(method->getSignatureKey());
    // The name finds all overloads in Object; the signature key then picks the one that is really
    // overridden, so a method that merely shares a name with one of Object's does not count.
    auto range = object->getMethodScope().equalRange(method->name);
    for (auto it = range.first; it != range.second; ++it) {
        auto* m = dynamic_cast<MethodInfo*>(it->second.get());
        if (m && overrides(*m) && textOf(m->getSignatureKey()) == key)
            return MethodInfoRef(m);
    }
    return MethodInfoRef();
}

namespace {

// Whether the declaration of a method carries @Override (or @java.lang.Override).
bool markedOverride(const MethodInfo& method)
{
    auto* handle = dynamic_cast<TreeNodeHandle*>(method.getDeclarationNode().get());
    const antlr::RefAST declaration = handle ? handle->getNode() : antlr::RefAST();
    bool found = false;
    for (antlr::RefAST c = declaration ? declaration->getFirstChild() : antlr::RefAST(); c && !found; c = c->getNextSibling()) {
        if (c->getType() != JavaTokenTypes::MODIFIERS)
            continue;
        // The visitor cannot end the walk, so the test of found keeps a later annotation from
        // overwriting a hit.
        walkSubtree(c, [&found](const antlr::RefAST& n) {
            if (found || n->getType() != JavaTokenTypes::ANNOTATION)
                return;
            antlr::RefAST name = n->getFirstChild();
            // For a dotted name the loop ends on the last child: java.lang.Override is a DOT whose
            // last child is Override.
            if (name && name->getType() == JavaTokenTypes::DOT)
                for (antlr::RefAST part = name->getFirstChild(); part; part = part->getNextSibling())
                    name = part;
            found = name && name->getText() == "Override";
        });
    }
    return found;
}

// The first supertype, as written, of the class or of its supertypes that the model cannot
// find; empty when every one is found.
QString unknownSupertypeOf(ClassInfo* cls)
{
    // The list is both queue and history: classes are appended while next moves along it. The seen
    // set lets a supertype reached by two paths, or by a cycle, be queued just once, so the loop
    // ends.
    std::vector<ClassInfoRef> pending{ClassInfoRef(cls)};
    std::set<const ClassInfo*> seen{cls};
    for (size_t next = 0; next < pending.size(); ++next) {
        ClassInfo* c = pending[next].get();
        const QString superName = textOf(c->superclass.toString());
        // An empty name means that no superclass is recorded, which is not the same as one that
        // cannot be found.
        if (!superName.isEmpty()) {
            ClassInfoRef super = c->getSuperclass();
            if (!super)
                return superName;
            if (seen.insert(super.get()).second)
                pending.push_back(super);
        }
        for (const QualifiedName& i : c->interfaces) {
            ClassInfoRef found = c->resolveInterface(i);
            if (!found)
                return textOf(i.toString());
            if (seen.insert(found.get()).second)
                pending.push_back(found);
        }
    }
    return QString();
}

} // namespace

QString unknownOverrideRefusal(const LSymbolRef& symbol)
{
    auto* method = dynamic_cast<MethodInfo*>(symbol.get());
    ClassInfo* owner = method ? method->getEnclosingClass() : nullptr;
    if (!owner || !markedOverride(*method))
        return QString();
    const QString missing = unknownSupertypeOf(owner);
    return missing.isEmpty() ? QString() : RefactorMessages::overrideOfUnknownType().arg(textOf(method->name), missing);
}

QString libraryFamilyRefusal(PackageManager* scope, const LSymbolRef& symbol)
{
    // Asked first because the family walk can only follow supertypes the model finds; with one
    // missing, the library lookup could come back empty and the method would seem free to change.
    if (const QString unknown = unknownOverrideRefusal(symbol); !unknown.isEmpty())
        return unknown;
    const MethodInfoRef library = libraryMethodOfFamily(scope, symbol);
    if (!library)
        return QString();
    ClassInfo* owner = library->getEnclosingClass();
    const QString ownerName = owner ? QString(textOf(owner->qualifiedName.toString())).replace(QLatin1Char('/'), QLatin1Char('.')) : QString();
    QString text = textOf(library->name);
    library->appendParameterList(text, true, false, false);
    return RefactorMessages::libraryOverride().arg(ownerName.isEmpty() ? text : ownerName + QLatin1Char('.') + text);
}
