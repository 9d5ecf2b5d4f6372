/*
 * Models a Java class, whether declared in source or read from a class file, and answers name
 * lookup, symbol collection, naming and subtype questions about it. Members sit in symbol tables
 * for fields, methods and inner classes, while children holds the nested classes that came from
 * class files or the system. Supertypes are stored as names and resolved when asked for, so walks
 * over the hierarchy carry a visited set to survive cycles. Flat names are computed from the
 * enclosing classes outward in and then kept. An in-place update ages the members, declares the
 * new ones, and then removes the stale ones.
 */
#include "codemodel/ClassInfo.h"

#include "codemodel/ClassEntry.h"
#include "codemodel/ConstPool.h"
#include "codemodel/Delta.h"
#include "codemodel/PackageInfo.h"
#include "codemodel/SymbolsLockState.h"

#include <set>

namespace {
const char* const InvalidParentError = "ClassInfo() : Invalid argument.";

RefArray<LSymbol> tableSnapshot(const SymbolsTable& table)
{
    RefArray<LSymbol> array(int_cast(table.getCount()));
    table.fillArray(array);
    return array;
}

// Returns the first hit in table order, or null when no entry contains the position.
CodeUnitRef firstContaining(SymbolsTable& table, int line, int column)
{
    for (auto& entry : table)
        if (CodeUnitRef hit = memberContainsPosition(line, column, CodeUnitRef(entry.second)))
            return hit;
    return nullptr;
}
}

// ---- ClassDef

namespace {
// Split once: every class made starts with it, and reading an archive makes two per class.
// Never destroyed: a class loader may still make classes while the process's statics go at
// exit, before the loaders are stopped.
const QualifiedName& objectClassName()
{
    static const QualifiedName* name = new QualifiedName(String("java.lang.Object"));
    return *name;
}
}

// Fields and methods share the global member index. The superclass starts as java.lang.Object, so
// a class that declares none still inherits from it.
ClassDef::ClassDef() : fields(&getGlobalMemberIndex()), methods(&getGlobalMemberIndex())
{
    superclass = objectClassName();
    fields.keepGroupIndex();
    methods.keepGroupIndex();
}

ClassDef::~ClassDef() = default;

LSymbolRef ClassDef::addField(const LSymbolRef& field, TemplateUse use)
{
    return declareSymbol(field, fields, use);
}

LSymbolRef ClassDef::addMethod(const LSymbolRef& method, TemplateUse use)
{
    return declareSymbol(method, methods, use);
}

RefArray<LSymbol> ClassDef::getFields() const
{
    return tableSnapshot(fields);
}

RefArray<LSymbol> ClassDef::getMethods() const
{
    return tableSnapshot(methods);
}

// ---- ClassInfoBase

ClassInfoBase::ClassInfoBase() = default;
ClassInfoBase::~ClassInfoBase() = default;

void ClassInfoBase::setConstPool(const antlr_improved::RefCount<ConstPool>& pool)
{
    constantPool = pool;
}

// ---- ClassInfo

ClassInfo::ClassInfo()
{
    innerClasses.keepGroupIndex();
}

// Nested classes are reference counted and may outlive this one, while their parent pointer does
// not keep it alive. The pointer is cleared here so that it does not dangle, but only where it
// still names this class: a member since moved under another parent keeps that parent.
ClassInfo::~ClassInfo()
{
    for (auto& entry : innerClasses)
        if (entry.second && entry.second->parent == this)
            entry.second->parent = nullptr;
    for (const auto& child : children)
        if (child && child->parent == this)
            child->parent = nullptr;
}

// A class sitting directly in its package is looked up through its source file's scope when it has
// one; otherwise the parent itself is the next scope outward.
CodeUnit* ClassInfo::getScopeParent() const
{
    if (parent && parent == static_cast<CodeUnit*>(package) && sourceFileScope)
        return sourceFileScope;
    return parent;
}

// The bits add up: an annotation that is also marked as an interface gives KindClass with 0x10 and
// 0x20 both set.
int ClassInfo::getKind() const
{
    int kind = KindClass;
    if (modifiers.test(JavaModifiers::Interface))
        kind |= 0x10;
    if (modifiers.test(JavaModifiers::Annotation))
        kind |= 0x20;
    if (modifiers.test(JavaModifiers::Enum))
        kind |= 0x40;
    return kind;
}

// First half of an in-place update, closed by removeStaleMembers. The children list is emptied
// outright, so those classes have to be added again through addInnerClass, whereas table members
// are only aged.
void ClassInfo::ageMembers()
{
    children.removeAll();
    ageTableMembers(fields);
    ageTableMembers(methods);
    ageTableMembers(innerClasses);
}

void ClassInfo::removeStaleMembers()
{
    removeStaleTableMembers(fields);
    removeStaleTableMembers(methods);
    // Inner classes that came from a class file are marked as declared before the stale ones are
    // removed. Doing this after the removal would be too late to keep them.
    if (!innerClasses.isEmpty() && classFileAvailable)
        for (auto& entry : innerClasses)
            if (ClassInfo* inner = dynamic_cast<ClassInfo*>(entry.second.get()))
                if (inner->fromClassFile)
                    inner->generation = GenerationDeclared;
    removeStaleTableMembers(innerClasses);
    checkDuplicateMethods();
}

void ClassInfo::checkDuplicateMethods()
{
    // Reported through the source analysis once it exists; the class-file path has no
    // source file and never reports.
}

// Initializer blocks are tried first, then inner classes, then methods. A position in a field
// declaration outside these gives null.
CodeUnitRef ClassInfo::getChildAt(int line, int column)
{
    if (initializers.size())
        for (const auto& init : initializers)
            if (CodeUnitRef hit = memberContainsPosition(line, column, CodeUnitRef(init)))
                return hit;
    if (CodeUnitRef hit = firstContaining(innerClasses, line, column))
        return hit;
    return firstContaining(methods, line, column);
}

void ClassInfo::collectSymbols(SymbolsTable& target, VisitedSet& visited, VisitedMap& visitedMap, int line, int column, int kinds,
                               int staticFilter, bool ownClassOnly, int mode)
{
    // Each class contributes once, which ends cycles of supertypes and avoids repeating an
    // interface reached along two paths.
    if (!visited.insert(this).second)
        return;
    const bool scopeless = mode != 0;
    if (kinds & KindField)
        fields.copyInto(target, staticFilter, scopeless);
    if (kinds & KindMethod)
        methods.copyInto(target, staticFilter, scopeless);
    if (kinds & KindClass) {
        // Nested classes of a class-file class are read lazily, so they are loaded before copying;
        // otherwise those not yet used would be left out of the target.
        if (fromClassFile && package)
            if (ClassEntryRef entry = package->findEntryOfClass(ClassInfoRef(this)))
                entry->loadNestedClasses();
        innerClasses.copyInto(target, 0, scopeless);
        for (const auto& child : children)
            if (LSymbolRef symbol = LSymbolRef(child))
                target.add(symbol, mode);
    }
    // Stops before the supertypes; the class's own nested classes are already collected by now.
    if (ownClassOnly)
        return;
    if (ClassInfoRef super = getSuperclass())
        super->collectSymbols(target, visited, visitedMap, line, column, kinds, staticFilter, ownClassOnly, mode);
    for (const QualifiedName& name : interfaces)
        if (ClassInfoRef i = resolveInterface(name))
            i->collectSymbols(target, visited, visitedMap, line, column, kinds, staticFilter, ownClassOnly, mode);
}

void ClassInfo::addClassLookupScopes(LookupScopeList& list, int& counter, VisitedMap& visited, bool staticFlag)
{
    if (visited.count(this))
        return;
    // Classes are numbered from 1 in the order they are reached.
    visited.emplace(this, int(visited.size()) + 1);
    list.push_back(LookupScope{this, counter++, staticFlag, false});
    if (ClassInfoRef super = getSuperclass())
        super->addClassLookupScopes(list, counter, visited, staticFlag);
    for (const QualifiedName& name : interfaces)
        if (ClassInfoRef i = resolveInterface(name))
            i->addClassLookupScopes(list, counter, visited, staticFlag);
}

void ClassInfo::collectLookupScopes(LookupScopeList& list, int& counter, VisitedMap& visited, bool staticFlag)
{
    addClassLookupScopes(list, counter, visited, staticFlag);
    // A static class adds the static flag for the scopes around it, not for its own scope or its
    // supertypes, which were listed above with the incoming flag. Once set, the flag is passed on
    // outward.
    bool flag = staticFlag || isStatic();
    if (CodeUnit* scopeParent = getScopeParent())
        scopeParent->collectLookupScopes(list, counter, visited, flag);
}

// When several kinds are asked for and a name is shared, a field wins over a method and a method
// over a member class.
LSymbolRef ClassInfo::lookupIdentifierInTheSameScope(const String& n, int kinds, int flags, bool loopFlag)
{
    LSymbolRef found;
    if (kinds & KindField)
        found = fields.get(n);
    if (!found && (kinds & KindMethod))
        found = methods.get(n);
    if (!found && (kinds & KindClass))
        found = findMemberClass(n);
    // A name the class does not declare is an ordinary miss: null, whatever the caller's
    // loop flag (supertypes come into a lookup through its lookup scopes).
    return found;
}

// Searches the declared inner classes, then the children, and last the package, where a class-file
// class looks for an entry named after itself: Outer with simple name Inner tries "Outer$Inner".
// That last step may read another class file, so a lookup can load classes even though the method
// is const. Null means none of the three had it.
LSymbolRef ClassInfo::findMemberClass(const String& simpleName) const
{
    if (LSymbolRef inner = innerClasses.get(simpleName))
        return inner;
    for (const auto& child : children) {
        const ClassInfo* cls = dynamic_cast<const ClassInfo*>(child.get());
        if (cls && !cls->name.isNull() && cls->name.equals(simpleName))
            return LSymbolRef(child);
    }
    // A member class of a class read from a class file is read on first use.
    if (fromClassFile && package && (!flatName.isNull() || flatChain) && !simpleName.isNull())
        if (ClassEntryRef entry = package->findEntry(String(knownFlatName().toCString() + QLatin1Char('$') + simpleName.toCString())))
            if (ClassInfoRef nested = entry->getClassInfo())
                return LSymbolRef(nested);
    return nullptr;
}

// Beyond the common part, this compares supertypes and the qualified name; it does not compare the
// member tables, the flat name or the origin path.
bool ClassInfo::equals(const LSymbol& other) const
{
    const ClassInfo& o = symbolCast<ClassInfo>(other);
    return equalsCommon(o) && superclass == o.superclass && interfaces == o.interfaces && qualifiedName == o.qualifiedName;
}

void ClassInfo::copyFrom(const LSymbol& other)
{
    const ClassInfo& o = symbolCast<ClassInfo>(other);
    copyCommon(o);
    superclass = o.superclass;
    // Skips the assignments when a class is copied onto itself. The field, method and inner class
    // tables are not assigned here.
    if (&o != this) {
        interfaces = o.interfaces;
        genericSupertypes = o.genericSupertypes;
        constantPool = o.constantPool;
        extraMembers = o.extraMembers;
        assignUnchecked(sourceFileName, o.sourceFileName);
        qualifiedName = o.qualifiedName;
        assignUnchecked(flatName, o.flatName);
        flatChain = o.flatChain;
        assignUnchecked(originPath, o.originPath);
    }
    // Initializer blocks belong to the class they were parsed for, with their parent pointing at
    // it, so they are dropped rather than copied.
    if (initializers.size())
        initializers.removeAll();
    fromClassFile = o.fromClassFile;
}

// Leaves the object marked as a class-file class whose file is not yet available. Unlike a newly
// constructed class it has no superclass, so getSuperclass gives null until one is set.
void ClassInfo::reset(const String& newName)
{
    CommonInfo::reset(newName);
    superclass.clear();
    interfaces.clear();
    genericSupertypes.clear();
    fields.clear();
    methods.clear();
    constantPool = nullptr;
    extraMembers = RefArray<Object>();
    sourceFileName = String::emptyString();
    flatName = String::emptyString();
    flatChain.reset();
    originPath = String::emptyString();
    qualifiedName.clear();
    if (initializers.size())
        initializers.removeAll();
    innerClasses.clear();
    package = nullptr;
    sourceFile = nullptr;
    fromClassFile = 1;
    classFileAvailable = 0;
}

LSymbolRef ClassInfo::newInstance() const
{
    return LSymbolRef(new ClassInfo());
}

String ClassInfo::toDeclarationString(int flags) const
{
    String text = CommonInfo::toDeclarationString(flags);
    int kind = getKind();
    if (kind & 0x40)
        return text + String("enum ");
    // For interfaces and annotations no keyword is added here.
    if (!(kind & 0x30))
        return text + String("class ");
    return text;
}

// Renders an outline: java.lang.Object is left out as superclass, and methods appear without
// bodies, each closed by a semicolon.
String ClassInfo::toSourceText(int flags) const
{
    QString text = toDeclarationString(flags).toCString() + getDisplayName().toCString();
    if (!superclass.isEmpty() && superclass.toString().toCString() != QLatin1String("java.lang.Object"))
        text += QLatin1String(" extends ") + superclass.toString().toCString();
    if (!interfaces.empty()) {
        text += QLatin1String(" implements ");
        for (size_t i = 0; i < interfaces.size(); ++i) {
            if (i)
                text += QLatin1String(", ");
            text += interfaces[i].toString().toCString();
        }
    }
    text += QLatin1String("\n{\n");
    for (const auto& entry : fields)
        text += QLatin1String("    ") + entry.second->toSourceText(0).toCString() + QLatin1Char('\n');
    for (const auto& entry : methods)
        text += QLatin1String("    ") + entry.second->toSourceText(TextNoBody).toCString() + QLatin1String(";\n");
    for (const auto& member : extraMembers)
        if (member)
            text += QLatin1String("    ") + member->toString().toCString() + QLatin1Char('\n');
    text += QLatin1Char('}');
    return String(text);
}

void ClassInfo::setQualifiedName(const QualifiedName& n)
{
    qualifiedName = n;
    // The simple name follows the last component, so java.util.Map sets Map. An empty qualified
    // name leaves the current name alone.
    if (!n.isEmpty())
        assignUnchecked(name, n.last());
}

// Accepts null, another class or a statement block. Anything else throws a C string, so a handler
// has to catch const char*, not an exception type.
void ClassInfo::setScopeParent(CodeUnit* unit)
{
    if (unit && !dynamic_cast<ClassInfo*>(unit) && !unit->isStatementBlock())
        throw InvalidParentError;
    parent = unit;
}

String ClassInfo::getSourcePath() const
{
    if (!sourcePath.isNull())
        return sourcePath;
    if (!originPath.isNull())
        return originPath;
    return String::emptyString();
}

String ClassInfo::getSourceFileName() const
{
    if (fromClassFile)
        return sourceFileName;
    QString path = getSourcePath().toCString();
    while (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\')))
        path.chop(1);
    // Without a separator the index is -1 and the whole path is returned; "src/a/B.java" gives
    // "B.java".
    int cut = int(std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))));
    return String(path.mid(cut + 1));
}

String ClassInfo::getFlatName(SymbolsTable* packageTable)
{
    settleFlatName(packageTable);
    return knownFlatName();
}

// Runs its computation once: when either form of the name is already present, the call changes
// nothing and the table passed is ignored. Numbers given to local classes therefore stay fixed
// after the first call.
void ClassInfo::settleFlatName(SymbolsTable* packageTable)
{
    if (flatName.isNull() && !flatChain) {
        // Kept: a nested class as its enclosing class's flat name and its own part, so that
        // a deep nest keeps no name as long as its depth.
        NameChainRef chain = computeFlatChain(packageTable);
        if (chain->outer())
            flatChain = chain;
        else
            assignUnchecked(flatName, String(chain->part()));
    }
}

// Reads what is stored without computing it; use getFlatName when the name may not be settled yet.
String ClassInfo::knownFlatName() const
{
    return flatChain ? String(flatChain->text()) : flatName;
}

bool ClassInfo::hasNestedFlatName() const
{
    return flatChain || (!flatName.isNull() && flatName.indexOf(u'$') >= 0);
}

// Collects the classes from this one outward, stopping at the first whose flat name is known, then
// builds the chain back inward. An anonymous class inside Inner inside Outer becomes "Outer", then
// "Outer$Inner", then "Outer$Inner$1" if that number is free.
NameChainRef ClassInfo::computeFlatChain(SymbolsTable* packageTable) const
{
    std::vector<const ClassInfo*> stack;
    const ClassInfo* c = this;
    while (c) {
        stack.push_back(c);
        if (!c->flatName.isNull() || c->flatChain)
            break;
        const ClassInfo* outer = c->parent ? c->parent->getEnclosingClass() : nullptr;
        // A class reported as its own enclosing class would keep this loop running forever.
        if (outer == c)
            break;
        c = outer;
    }
    const ClassInfo* outermost = stack.back();
    NameChainRef chain = outermost->flatChain;
    // An outermost class with no settled flat name contributes its simple name.
    if (!chain)
        chain = NameChainRef(new NameChain(NameChainRef(), (!outermost->flatName.isNull() ? outermost->flatName : outermost->name).toCString()));
    // Starts one below the outermost class, which is already the base of the chain. If this class
    // is the outermost, nothing is appended.
    for (int i = int(stack.size()) - 2; i >= 0; --i) {
        const ClassInfo* b = stack[size_t(i)];
        const ClassInfo* before = stack[size_t(i) + 1];
        QString part(QLatin1Char('$'));
        // A named class whose parent is not the enclosing class itself, such as one declared in a
        // method's block, is numbered like an anonymous one but keeps its name after the number.
        if (isAnonymousName(*b) || b->parent != before) {
            QString bName = b->name.isNull() ? QString() : b->name.toCString();
            if (isAnonymousName(*b))
                bName.clear();
            // Local and anonymous classes are numbered: the first number whose name is free
            // in the package, or is this class's already.
            const QString text = chain->text() + part;
            int n = 1;
            // If "Outer$1Foo" belongs to another class, a local class Foo takes "Outer$2Foo".
            // Without a table there is nothing to compare with, and the number stays 1.
            for (;; ++n) {
                if (!packageTable)
                    break;
                LSymbolRef hit = packageTable->get(String(text + QString::number(n) + bName));
                if (!hit)
                    break;
                ClassEntry* entry = dynamic_cast<ClassEntry*>(hit.get());
                // Finding this very class under the name means the number is already its own, so
                // computing again gives the same name.
                if (entry && entry->details.get() == b)
                    break;
            }
            part += QString::number(n);
            part += bName;
        } else {
            part += b->name.toCString();
        }
        chain = NameChainRef(new NameChain(chain, part));
    }
    return chain;
}

ClassInfoRef ClassInfo::addInnerClass(const ClassInfoRef& cls)
{
    // System and class-file classes go into children instead of the inner class table, and the
    // identity check keeps one from being listed twice. Being marked as declared matches how
    // removeStaleMembers treats such classes.
    if (cls->systemFlag || cls->fromClassFile) {
        cls->setScopeParent(this);
        for (const auto& child : children)
            if (child.get() == cls.get())
                return cls;
        children.add(CodeUnitRef(cls));
        cls->generation = GenerationDeclared;
        return cls;
    }
    return ClassInfoRef(declareSymbol(LSymbolRef(cls), innerClasses));
}

// Each block is wrapped as a method and kept in initializers, not in the method table, so several
// blocks may share one name. The list is allocated on the first block.
void ClassInfo::addInitializerBlock(const char* name, bool isStatic, const CodeUnitRef& scope,
                                    const antlr_improved::RefCount<AstNodeHandle>& node)
{
    JavaModifiers m;
    if (isStatic)
        m.set(JavaModifiers::Static);
    MethodInfoRef method(new MethodInfo(String(name), m));
    method->setAstNode(node);
    method->setBody(scope);
    method->parent = this;
    if (initializers.isNull())
        initializers = RefVector<MethodInfo>::allocate();
    initializers.add(method);
}

void ClassInfo::addClinitBlock(const CodeUnitRef& scope, const antlr_improved::RefCount<AstNodeHandle>& node)
{
    addInitializerBlock("<clinit-block>", true, scope, node);
}

void ClassInfo::addInitBlock(const CodeUnitRef& scope, const antlr_improved::RefCount<AstNodeHandle>& node)
{
    addInitializerBlock("<init-block>", false, scope, node);
}

void ClassInfo::addNodeRef(int index, const void* node)
{
    // Other indexes are ignored.
    if (index == 0 || index == 1)
        nodeSets[index].insert(node);
}

ClassInfoRef ClassInfo::getSuperclass() const
{
    // No superclass name, or one whose last part is empty, means no superclass rather than a
    // failed lookup.
    if (superclass.isEmpty() || superclass.last().toCString().isEmpty())
        return nullptr;
    // The name is resolved from the enclosing scope where there is one, and from the class itself
    // only when it has no scope parent.
    return resolveClassName(getScopeParent() ? getScopeParent() : const_cast<ClassInfo*>(this), superclass, nullptr);
}

ClassInfoRef ClassInfo::resolveInterface(const QualifiedName& n) const
{
    return resolveClassName(getScopeParent() ? getScopeParent() : const_cast<ClassInfo*>(this), n, nullptr);
}

// Besides missing and empty names, one beginning with "new " counts as anonymous; the space keeps
// it from clashing with a Java identifier.
bool isAnonymousName(const LSymbol& symbol)
{
    if (symbol.name.isNull())
        return true;
    QString n = symbol.name.toCString();
    return n.isEmpty() || n.startsWith(QLatin1String("new "));
}

namespace {
bool namesMatchWhole(const QString& declared, const QString& target)
{
    // Names match on whole dotted components: one is the other, or ends with "." + the other.
    if (declared == target)
        return true;
    // The character before the suffix must be a dot: "java.util.Map" matches "Map", while
    // "HashMap" does not, as an "h" stands there.
    if (declared.size() > target.size())
        return declared.endsWith(target) && declared[declared.size() - target.size() - 1] == QLatin1Char('.');
    if (target.size() > declared.size())
        return target.endsWith(declared) && target[target.size() - declared.size() - 1] == QLatin1Char('.');
    return false;
}

// Compares the directly declared supertype names before resolving any of them, so a direct
// supertype is recognised even if its class cannot be found. Only then does it climb, superclass
// first, then interfaces. The visited set is shared by the whole search, so a class reached twice
// is examined once.
bool subtypeSearch(const ClassInfo& target, const ClassInfo& cls, std::set<const ClassInfo*>& visited)
{
    if (!visited.insert(&cls).second)
        return false; // a cycle of declared supertypes
    // Every class counts as a subtype of java.lang.Object, interfaces included, without looking at
    // its supertypes.
    const QString targetName = target.qualifiedName.toString().toCString();
    if (targetName == QLatin1String("java.lang.Object"))
        return true;
    if (&target == &cls)
        return true;
    const QString superName = cls.superclass.toString().toCString();
    if (!superName.isEmpty() && namesMatchWhole(superName, targetName))
        return true;
    for (const QualifiedName& i : cls.interfaces)
        if (namesMatchWhole(i.toString().toCString(), targetName))
            return true;
    // Climbing into java.lang.Object is skipped, since a search for Object itself has already
    // returned true.
    if (!superName.isEmpty() && superName != QLatin1String("java.lang.Object"))
        if (ClassInfoRef super = resolveClassName(const_cast<ClassInfo*>(&cls), cls.superclass, nullptr))
            if (subtypeSearch(target, *super, visited))
                return true;
    for (const QualifiedName& i : cls.interfaces)
        if (ClassInfoRef found = resolveClassName(const_cast<ClassInfo*>(&cls), i, nullptr))
            if (subtypeSearch(target, *found, visited))
                return true;
    return false;
}
}

// The possible supertype comes first: this asks whether cls is target or lies below it. A class
// counts as a subtype of itself.
bool isSubtypeOf(const ClassInfo& target, const ClassInfo& cls)
{
    std::set<const ClassInfo*> visited;
    return subtypeSearch(target, cls, visited);
}
