/*
 * Gives units and symbols their common behaviour: most questions about package, class or position
 * are answered by climbing the parent links. Symbols enter a scope through declareSymbol, which
 * merges a template from a parse into the symbol already in the table, or fills an empty slot, and
 * records the difference as a delta. Ageing lowers the generation of a table's members, and
 * declaring them again raises it. The free functions at the end compare source positions and look
 * after these tables.
 */
#include "codemodel/CodeUnit.h"

#include "codemodel/ClassEntry.h"
#include "codemodel/ClassInfo.h"
#include "codemodel/Delta.h"
#include "codemodel/LSymbol.h"
#include "codemodel/MethodInfo.h"
#include "codemodel/PackageInfo.h"
#include "codemodel/SymbolsTable.h"

#include <new>

// ---- CodeUnitBase

PackageInfo* CodeUnitBase::getPackage() const
{
    // The question climbs until a unit that overrides it answers; a ClassInfo, for one, gives its
    // own package. A chain that ends without an answer gives null.
    return parent ? parent->getPackage() : nullptr;
}

ClassInfo* CodeUnitBase::getEnclosingClass() const
{
    return parent ? parent->getEnclosingClass() : nullptr;
}

void CodeUnitBase::getEndPosition(int& line, int& column) const
{
    const PositionRecord* record = getPositionRecord();
    line = record ? record->endLine : 0;
    column = record ? record->endColumn : 0;
}

String CodeUnitBase::getName() const
{
    return String::sharedNull();
}

CodeUnit* CodeUnitBase::getScopeParent() const
{
    return parent;
}

SourceFileInfo* CodeUnitBase::getSourceFile() const
{
    ClassInfo* cls = getEnclosingClass();
    return cls ? cls->sourceFile : nullptr;
}

ClassInfo* CodeUnitBase::getTopLevelClass() const
{
    ClassInfo* c = getEnclosingClass();
    while (c) {
        // The step goes through the parent because a ClassInfo names itself as its enclosing
        // class; asking the class directly would never get further out. For a local class the
        // parent's scopes lead on to the class around them.
        CodeUnit* p = c->parent;
        if (!p)
            return c;
        ClassInfo* q = p->getEnclosingClass();
        if (!q)
            return c;
        c = q;
    }
    return nullptr;
}

CodeUnit* CodeUnitBase::getOwnerUnit() const
{
    // A package does not count as an owner, so a class directly in a package has none.
    if (parent && dynamic_cast<PackageInfo*>(parent))
        return nullptr;
    return parent;
}

// ---- CodeUnit

bool CodeUnit::isCoreSymbol() const
{
    PackageInfo* package = getPackage();
    return package && package->owner && package->owner->isCoreManager();
}

void CodeUnit::collectLookupScopes(LookupScopeList& list, int& counter, VisitedMap& visited, bool staticFlag)
{
    // A unit already listed is not listed twice, but the climb goes on from it all the same.
    if (visited.find(this) == visited.end()) {
        visited.emplace(this, int(visited.size()) + 1);
        list.push_back(LookupScope{this, counter++, staticFlag, false});
    }
    // Worked out after this unit was listed, so being static affects the scopes outside it and not
    // its own: a static method reached with false is listed with false, and its parent is asked
    // with true.
    bool flag = staticFlag || isStatic();
    if (parent)
        parent->collectLookupScopes(list, counter, visited, flag);
}

SymbolsTable& CodeUnit::getNestedScopes()
{
    // One table serves all units without nested scopes, so nothing may be added to it: it would
    // show up in each of them.
    static SymbolsTable* empty = new SymbolsTable();
    return *empty;
}

void CodeUnit::getStartPosition(int& line, int& column) const
{
    const PositionRecord* record = getPositionRecord();
    line = record ? record->startLine : 0;
    column = record ? record->startColumn : 0;
}

void CodeUnit::setStartPosition(int line, int column)
{
    if (PositionRecord* record = getPositionRecord()) {
        record->startLine = line;
        record->startColumn = column;
    }
}

bool CodeUnit::isInside(const CodeUnit* other) const
{
    // A unit counts as inside itself, since the climb starts with this; isInStatement starts with
    // the parent instead.
    for (const CodeUnit* u = this; u; u = u->parent)
        if (u == other)
            return true;
    return false;
}

bool CodeUnit::isInStatement() const
{
    for (const CodeUnit* u = parent; u; u = u->parent)
        if (u->isStatementScope())
            return true;
    return false;
}

String CodeUnit::getRelativeSourcePath() const
{
    PackageInfo* package = getPackage();
    ClassInfo* cls = getEnclosingClass();
    if (!package || !cls)
        return String::emptyString();
    QString text;
    QualifiedName parts(package->name);
    // Class Map of java.util in Map.java gives "/java/util/Map.java". In the unnamed package the
    // folder part is left out, which gives "/Main.java".
    if (!parts.isEmpty() && !parts.at(0).toCString().isEmpty())
        for (int i = 0; i < parts.size(); ++i)
            text += QLatin1Char('/') + parts.at(i).toCString();
    text += QLatin1Char('/');
    String file = cls->getSourceFileName();
    if (file.isNull() || file.toCString().isEmpty())
        return String::emptyString();
    return String(text + file.toCString());
}

// Returns the symbol that stands in the table afterwards, which need not be the one given. A
// symbol already there keeps its identity and takes over the template's content, so references to
// it stay valid. A symbol that is no template goes into an empty slot as it is, and changes no
// content where the slot is taken.
LSymbolRef CodeUnit::declareSymbol(const LSymbolRef& symbol, SymbolsTable& table, TemplateUse use)
{
    // Noted now, because a handed-over template gets the declared generation further down.
    const bool undeclared = symbol->generation != GenerationDeclared;
    LSymbolRef* slot = table.findSlot(this, symbol->name, symbol.get());
    LSymbol* before = slot->get();
    const LSymbol* self = asSymbol();
    const bool systemScope = self && self->systemFlag;
    if (systemScope)
        symbol->systemFlag = true;

    LSymbolRef stored;
    bool created = false;
    bool handedOver = false;
    if (*slot)
        stored = *slot;
    else if (symbol->generation != GenerationTemplate)
        stored = symbol;
    else if (use == TemplateUse::HandOver) {
        // Nobody else uses the template: it becomes the declared symbol, without a copy.
        stored = symbol;
        created = handedOver = true;
    } else {
        // The new instance gets its content from copyFrom below, so the template stays separate
        // and its user can go on using it.
        stored = symbol->newInstance();
        created = true;
    }
    // For a handed-over template, stored is this same object and gets its new parent below.
    if (symbol->generation == GenerationTemplate)
        symbol->parent = nullptr;
    if (!*slot)
        *slot = stored;
    enum class Record { None, Added, Changed } record = Record::None;
    if (symbol->generation == GenerationTemplate) {
        // Deltas tell of classes and members; a statement's locals and local classes come
        // and go with every parse of the body (and their scopes with them).
        if (!symbol->systemFlag && self) {
            // The comparison has to come before copyFrom, after which the old content is gone and
            // a change could no longer be seen.
            if (created)
                record = Record::Added;
            else if (!stored->equals(*symbol))
                record = Record::Changed;
        }
        if (handedOver)
            stored->enterAsDeclared();
        else
            stored->copyFrom(*symbol);
        // Also set for a symbol that was there before, which undoes the ageing of members that a
        // new parse still declares.
        stored->generation = GenerationDeclared;
    }
    if (systemScope)
        stored->systemFlag = true;
    stored->parent = this;
    // Recorded once the symbol knows its parent, so the delta can keep its class alive.
    if (record == Record::Added)
        recordAdded(stored.get());
    else if (record == Record::Changed)
        recordChanged(stored.get());
    // A slot filled just now holds the symbol given (declared only now if it was not before)
    // or a new instance.
    if (slot->get() != before)
        table.replaceInChain(*slot, undeclared || slot->get() != symbol.get());
    return stored;
}

// ---- LSymbol

LSymbol::LSymbol() = default;

LSymbol::LSymbol(const String& n, CodeUnit* p) : name(n)
{
    parent = p;
    const LSymbol* parentSymbol = dynamic_cast<const LSymbol*>(p);
    systemFlag = parentSymbol && parentSymbol->systemFlag;
}

LSymbol::~LSymbol() = default;

String LSymbol::getName() const
{
    // A method without a parent is named by its signature key; once it has one, the display name
    // is used.
    if (!parent)
        if (const MethodInfo* method = dynamic_cast<const MethodInfo*>(this))
            return method->getSignatureKey();
    return getDisplayName();
}

LSymbolRef LSymbol::resolve()
{
    return LSymbolRef(this);
}

const JavaModifiers& LSymbol::getModifiers() const
{
    static const JavaModifiers* empty = new JavaModifiers();
    return *empty;
}

bool LSymbol::equals(const LSymbol& other) const
{
    // Two null names are equal, and a null never equals a name; the tests come first so that
    // equals is not called with a null on either side.
    return name.isNull() == other.name.isNull() && (name.isNull() || name.equals(other.name));
}

void LSymbol::copyFrom(const LSymbol& other)
{
    if (PositionRecord* mine = getPositionRecord()) {
        // A source without a position clears this one's, so no old position is left beside the new
        // name.
        const PositionRecord* theirs = other.getPositionRecord();
        *mine = theirs ? *theirs : PositionRecord();
    }
    assignGuarded(name, other.name);
}

// Turns the symbol back into a nameable template without parent or position, so the object can be
// filled again.
void LSymbol::reset(const String& newName)
{
    if (PositionRecord* record = getPositionRecord())
        *record = PositionRecord();
    parent = nullptr;
    assignGuarded(name, newName);
    generation = GenerationTemplate;
    // The generation has gone down, which must be reported: for a class to ClassEntry, for other
    // symbols to SymbolsTable.
    if (dynamic_cast<ClassInfo*>(this))
        ClassEntry::classGenerationLowered();
    else
        SymbolsTable::generationsLowered();
}

LSymbolRef LSymbol::newInstance() const
{
    return LSymbolRef(new LSymbol());
}

String LSymbol::getSignatureText(bool withoutQualifier) const
{
    String text = toDeclarationString(TextNoAccess);
    if (!withoutQualifier)
        text += getQualifierPrefix();
    return text + getDisplayName();
}

String LSymbol::toSourceText(int flags) const
{
    String text = toDeclarationString(flags) + getDisplayName();
    if (!(flags & TextNoBody))
        text += String(";");
    return text;
}

void LSymbol::setName(const String& newName)
{
    assignGuarded(name, newName);
}

// Lists the enclosing units from the inside out and writes them in reverse, each with a dot after
// it: for a field of Entry inside Map in java.util this gives "java.util.Map.Entry.". A variable
// directly in a method gets no prefix.
String LSymbol::getQualifierPrefix() const
{
    const int kind = getKind();
    if ((kind & KindField) && parent && (parent->getKind() & KindMethod))
        return String::emptyString();
    const CodeUnit* unit = parent;
    if (!unit)
        return String::emptyString();
    // A class declared in a block is named through the unit around that block, so the block itself
    // is stepped over.
    if (!(kind & KindField) && unit->isStatementBlock())
        unit = unit->parent;
    std::vector<const CodeUnit*> collected;
    while (unit && (unit->getKind() & (KindClass | KindMethod))) {
        collected.push_back(unit);
        unit = unit->parent;
        if (unit && unit->isStatementBlock())
            unit = unit->parent;
    }
    if (const PackageInfo* package = dynamic_cast<const PackageInfo*>(unit))
        if (!package->name.isNull() && !package->name.toCString().isEmpty())
            collected.push_back(unit);
    QString text;
    for (auto it = collected.rbegin(); it != collected.rend(); ++it) {
        const LSymbol* symbol = dynamic_cast<const LSymbol*>(*it);
        if (!symbol)
            continue;
        String part = (symbol->getKind() & KindMethod) ? symbol->getDisplayName() : symbol->name;
        if (!part.isNull())
            text += part.toCString();
        text += QLatin1Char('.');
    }
    // A lone dot is left when the single unit collected has an empty or null name.
    if (text.size() == 1)
        text.clear();
    if (text.startsWith(QLatin1String("<JspServlet>0")))
        text.remove(text.left(21));
    return String(text);
}

// ---- free functions

void assignGuarded(String& target, const String& source)
{
    target = source; // String's assignment applies the uninitialised check
}

void assignUnchecked(String& target, const String& source)
{
    // Without this test, assigning a string to itself would destroy it before it is copied.
    if (&target == &source)
        return;
    // Destroying and building anew goes round String's assignment, and with it the uninitialised
    // check.
    target.~String();
    new (&target) String(source);
}

CodeUnitRef memberContainsPosition(int line, int column, const CodeUnitRef& unit)
{
    const CommonInfo* member = dynamic_cast<const CommonInfo*>(unit.get());
    if (!member)
        return nullptr;
    int sl = 0, sc = 0, el = 0, ec = 0;
    if (member->getAstStart(sl, sc) && member->getAstEnd(el, ec)) {
        // the node's extent
    } else if (member->getKind() == CodeUnit::KindField) {
        sl = el = member->line;
        sc = member->column;
        ec = member->column + member->nameLength;
    } else {
        if (member->line > 0 && member->column > 0) {
            sl = member->line;
            sc = member->column;
        } else {
            sl = member->position.startLine;
            sc = member->position.startColumn;
        }
        el = member->position.endLine;
        ec = member->position.endColumn;
        // With no end recorded, the extent shrinks to the name at the start position.
        if (el == 0 && ec == 0) {
            el = sl;
            ec = sc + member->nameLength;
        }
    }
    bool afterStart = sl < line || (sl == line && column >= sc);
    bool beforeEnd = line < el || (line == el && column <= ec);
    return afterStart && beforeEnd ? unit : nullptr;
}

namespace {
// The member's own extent is tried first, and the recorded position is the fallback.
CodeUnitRef childAt(const CodeUnitRef& child, int line, int column, bool tryMembers)
{
    if (!child)
        return nullptr;
    if (tryMembers)
        if (CodeUnitRef member = memberContainsPosition(line, column, child))
            return member;
    const PositionRecord* r = child->getPositionRecord();
    PositionRecord p = r ? *r : PositionRecord();
    // Unlike in memberContainsPosition, the start column itself is outside: with a start at column
    // 10, column 10 misses and 11 hits.
    bool afterStart = p.startLine < line || (p.startLine == line && p.startColumn < column);
    bool beforeEnd = line < p.endLine || (line == p.endLine && column <= p.endColumn);
    return afterStart && beforeEnd ? child : nullptr;
}
}

CodeUnitRef findChildAt(const RefVector<CodeUnit>& children, int line, int column, bool tryMembers)
{
    // The first hit in the order of the children wins; only direct children are looked at, so a
    // caller must ask the result again to go deeper.
    for (const CodeUnitRef& child : children)
        if (CodeUnitRef hit = childAt(child, line, column, tryMembers))
            return hit;
    return nullptr;
}

CodeUnitRef findChildAtInTable(SymbolsTable& table, int line, int column, bool tryMembers)
{
    for (auto& entry : table)
        if (CodeUnitRef hit = childAt(CodeUnitRef(entry.second), line, column, tryMembers))
            return hit;
    return nullptr;
}

bool declaredBefore(const LSymbol& a, const LSymbol& b)
{
    int la = a.getLine(), lb = b.getLine();
    if (la == 0 || lb == 0)
        return la < lb;
    // A second symbol without a column never counts as later. On the same line, column 5 comes
    // before column 9.
    return b.getColumn() != 0 && (la < lb || (la == lb && a.getColumn() < b.getColumn()));
}

void ageTableMembers(SymbolsTable& table)
{
    SymbolsTable::generationsLowered();
    bool classLowered = false;
    for (auto& entry : table) {
        // The generation stops at 1; members at 0 or 1 are left as they are, however often the
        // table is aged.
        if (entry.second && unsigned(entry.second->generation) > 1u) {
            entry.second->generation -= 1;
            // (the kind first: a failing cast costs more than the whole step)
            classLowered = classLowered
                || ((entry.second->getKind() & CodeUnit::KindClass) && dynamic_cast<const ClassInfo*>(entry.second.get()));
        }
    }
    // Reported once for the whole table, and only if a class among the members was really lowered.
    if (classLowered)
        ClassEntry::classGenerationLowered();
}

void removeStaleTableMembers(SymbolsTable& table, std::vector<LSymbolRef>* removed)
{
    for (auto it = table.begin(); it != table.end();) {
        LSymbolRef symbol = it->second;
        ++it;
        if (symbol && symbol->generation == GenerationDeclared)
            continue;
        // System symbols leave no delta here, just as declareSymbol records none for them.
        if (symbol && !symbol->systemFlag)
            recordRemoved(symbol.get());
        if (removed && symbol)
            removed->push_back(symbol);
        it = table.erase(it);
    }
}
