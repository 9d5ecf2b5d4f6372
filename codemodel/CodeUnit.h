#pragma once

#include "foundation/Object.h"
#include "foundation/RefCount.h"
#include "foundation/String.h"

#include <list>
#include <map>
#include <set>
#include <vector>

class CodeUnit;
class LSymbol;
class PackageInfo;
class ClassInfo;
class SourceFileInfo;
class SymbolsTable;

// The position record of a declaration: start line, start column, end line, end column.
struct PositionRecord
{
    int startLine = 0;
    int startColumn = 0;
    int endLine = 0;
    int endColumn = 0;
};

// Root of every node of the code model: the parent link and the scope questions.
class CodeUnitBase : public Object
{
public:
    CodeUnitBase() = default;
    ~CodeUnitBase() override = default;

    virtual PackageInfo* getPackage() const;
    virtual ClassInfo* getEnclosingClass() const;
    virtual void getEndPosition(int& line, int& column) const;
    virtual String getName() const;
    virtual CodeUnit* getScopeParent() const;
    virtual SourceFileInfo* getSourceFile() const;
    virtual ClassInfo* getTopLevelClass() const;
    virtual CodeUnit* getOwnerUnit() const;
    virtual PositionRecord* getPositionRecord() { return nullptr; }
    const PositionRecord* getPositionRecord() const { return const_cast<CodeUnitBase*>(this)->getPositionRecord(); }

    CodeUnit* parent = nullptr;
};

class CodeUnit : public CodeUnitBase
{
public:
    // Kind bits.
    enum Kind { KindField = 1, KindMethod = 2, KindClass = 4, KindInterface = 0x10, KindAnnotation = 0x20, KindEnum = 0x40, KindTypeParameter = 0x84 };

    // One scope of a lookup, in the order the lookup passes them.
    struct LookupScope
    {
        CodeUnit* unit = nullptr;
        int order = 0;
        bool staticContext = false;
        bool classesOnly = false;
        // When set, only these names (sorted ascending) are taken from this scope.
        const std::vector<String>* names = nullptr;
    };
    using LookupScopeList = std::list<LookupScope>;
    using VisitedMap = std::map<const CodeUnit*, int>;
    using VisitedSet = std::set<const CodeUnit*>;

    virtual int getKind() const { return 0; }
    virtual bool isStaticContext() const { return true; }
    virtual bool isStatic() const { return true; }
    virtual bool isCoreSymbol() const;
    virtual void ageMembers() {}
    virtual void removeStaleMembers() {}
    virtual antlr_improved::RefCount<CodeUnit> getChildAt(int line, int column) { return nullptr; }
    virtual void collectSymbols(SymbolsTable& target, VisitedSet& visited, VisitedMap& visitedMap, int line, int column,
                                int kinds, int staticFilter, bool ownClassOnly, int mode) {}
    virtual void collectLookupScopes(LookupScopeList& list, int& counter, VisitedMap& visited, bool staticFlag);
    virtual antlr_improved::RefCount<LSymbol> lookupIdentifierInTheSameScope(const String& name, int kinds, int flags, bool loopFlag)
    {
        return nullptr;
    }
    virtual SymbolsTable& getNestedScopes();

    void getStartPosition(int& line, int& column) const;
    void setStartPosition(int line, int column);
    bool isInside(const CodeUnit* other) const;
    bool isInStatement() const;
    String getRelativeSourcePath() const;

    // What becomes of a template given to declareSymbol when no symbol of the previous parse
    // or read takes it: a copy of it is stored, or, when the caller hands it over (keeps no
    // use of it but the symbol returned), the template itself.
    enum class TemplateUse { Copy, HandOver };

    // Enters a declaration into one of this scope's tables; a matching symbol of the
    // previous parse or read takes the declaration and is kept (recorded as changed
    // when it differs), a new one is recorded as added.
    antlr_improved::RefCount<LSymbol> declareSymbol(const antlr_improved::RefCount<LSymbol>& symbol, SymbolsTable& table,
                                                    TemplateUse use = TemplateUse::Copy);

    // This unit as a symbol, null when it is none (a statement): a cast, without its search.
    virtual const LSymbol* asSymbol() const { return nullptr; }

    // Tells statement scopes apart without this layer knowing their classes.
    virtual bool isStatementScope() const { return false; }
    virtual bool isStatementBlock() const { return false; }
};

using CodeUnitRef = antlr_improved::RefCount<CodeUnit>;
