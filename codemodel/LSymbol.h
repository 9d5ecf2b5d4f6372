#pragma once

#include "codemodel/CodeUnit.h"
#include "codemodel/JavaModifiers.h"
#include "foundation/RefVector.h"

#include <typeinfo>

class NameChain;

// Text flags of the declaration texts.
enum SymbolTextFlags { TextNoAccess = 1, TextNoAbstract = 2, TextNoBody = 4, TextResolveTypes = 8 };

// Generations of a symbol across a re-parse or re-read.
enum SymbolGeneration { GenerationTemplate = 0, GenerationAged = 1, GenerationDeclared = 2 };

// A named code unit.
class LSymbol : public CodeUnit
{
public:
    LSymbol();
    LSymbol(const String& name, CodeUnit* parent);
    ~LSymbol() override;

    String toString() const override { return toSourceText(0); }
    String getName() const override;
    const LSymbol* asSymbol() const override { return this; }

    virtual antlr_improved::RefCount<LSymbol> resolve();
    virtual int getLine() const { return 0; }
    virtual int getColumn() const { return 0; }
    virtual const JavaModifiers& getModifiers() const;
    virtual bool matches(const LSymbol& other) const { return &other == this; }
    virtual bool equals(const LSymbol& other) const;
    virtual void copyFrom(const LSymbol& other);
    // A template handed over to its declaration becomes the declared symbol itself: it
    // enters whatever a copy of it would have entered (into the model's indexes).
    virtual void enterAsDeclared() {}
    virtual void reset(const String& newName);
    virtual antlr_improved::RefCount<LSymbol> newInstance() const;
    virtual String toDeclarationString(int flags) const { return String::emptyString(); }
    virtual String getDisplayName() const { return name; }
    virtual String getSignatureText(bool withoutQualifier) const;
    // The whole name as a chain when name holds only its last part (the entry of a nested
    // class keeps its flat name so); null for the others.
    virtual const NameChain* nameChain() const { return nullptr; }
    virtual String toSourceText(int flags) const;

    void setName(const String& newName);
    const String& getSymbolName() const { return name; }
    String getQualifierPrefix() const;

    bool systemFlag = false;
    String name;
    int generation = 0;
};

using LSymbolRef = antlr_improved::RefCount<LSymbol>;

// The symbol as a T, raising bad_cast when it is none, as dynamic_cast does; without the
// cast's search when the symbol is of that very class, which is the rule when declarations
// are compared and copied.
template <class T>
const T& symbolCast(const LSymbol& symbol)
{
    if (typeid(symbol) == typeid(T))
        return static_cast<const T&>(symbol);
    return dynamic_cast<const T&>(symbol);
}
template <class T>
const T* symbolCast(const LSymbol* symbol)
{
    if (symbol && typeid(*symbol) == typeid(T))
        return static_cast<const T*>(symbol);
    return dynamic_cast<const T*>(symbol);
}

// Copies a String the way the model's guarded copy does: a null String with empty
// text raises, any other (the shared null included) is copied with its null mark.
void assignGuarded(String& target, const String& source);
// Copies text and null mark without the guard.
void assignUnchecked(String& target, const String& source);

antlr_improved::RefCount<CodeUnit> memberContainsPosition(int line, int column, const antlr_improved::RefCount<CodeUnit>& unit);
// The child whose position record holds the position (start excluded, end included);
// with tryMembers, a member whose extent holds it is taken first.
antlr_improved::RefCount<CodeUnit> findChildAt(const RefVector<CodeUnit>& children, int line, int column, bool tryMembers);
antlr_improved::RefCount<CodeUnit> findChildAtInTable(SymbolsTable& table, int line, int column, bool tryMembers);
bool declaredBefore(const LSymbol& a, const LSymbol& b);
void ageTableMembers(SymbolsTable& table);
void removeStaleTableMembers(SymbolsTable& table, std::vector<LSymbolRef>* removed = nullptr);
