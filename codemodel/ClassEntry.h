#pragma once

#include "codemodel/LSymbol.h"
#include "codemodel/NameChain.h"
#include "foundation/RefVector.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class ClassEntry;
class ClassInfo;
class JarReader;

// Stands for a class in the scopes and the global class index while its details are
// not loaded.
class ClassStub : public LSymbol
{
public:
    ClassStub(const String& name, CodeUnit* parent, ClassEntry* entry);

    PackageInfo* getPackage() const override;
    int getKind() const override { return KindClass; }
    LSymbolRef resolve() override;

    ClassEntry* entry;
    uint8_t indexed = 0;
};

// One class of a package known by name; its details (a ClassInfo) are read on first
// use from the archive or class file; a class declared in source takes precedence.
class ClassEntry : public LSymbol
{
public:
    ClassEntry(PackageInfo* package, const String& name);
    // A nested class's entry keyed by its flat name as a chain: name holds the last part
    // ("$Inner").
    ClassEntry(PackageInfo* package, const NameChainRef& flatName);
    ~ClassEntry() override;

    const NameChain* nameChain() const override { return flatChain.data(); }
    // The class's flat (binary) name within its package: Outer$Inner.
    String getFlatName() const;

    PackageInfo* getPackage() const override;
    LSymbolRef newInstance() const override;

    void setFileName(const String& fileName);
    LSymbolRef getClassOrStub() const;
    const antlr_improved::RefCount<ClassInfo>& getClassInfo();
    antlr_improved::RefCount<ClassInfo> getDetailsFor(CodeUnit* unit) const;
    void loadClassDetails(bool force);
    void readClassFile(const String& path);
    bool attachBinary(const antlr_improved::RefCount<ClassInfo>& cls, JarReader* archive);
    antlr_improved::RefCount<ClassInfo> setSourceDetails(const antlr_improved::RefCount<ClassInfo>& cls);
    void detachSourceClass(const antlr_improved::RefCount<ClassInfo>& cls);
    void setDetails(antlr_improved::RefCount<ClassInfo>& slot, const antlr_improved::RefCount<ClassInfo>& cls);
    void dropBinaryDetails();
    void setEnclosing(CodeUnit* unit);
    void attachNestedEntries();
    void loadNestedClasses();
    // The entries of the classes declared directly in this one (Outer$Inner, not deeper).
    std::vector<antlr_improved::RefCount<ClassEntry>> directNestedEntries() const;
    bool relocate();
    bool canRemove() const;
    int rootKind() const;
    void release();
    // Users that hold the entry across a release of the model's lock; an entry in use
    // is never removed from its package.
    void addUse() { ++useCount; }
    void dropUse() { --useCount; }
    bool isInUse() const { return useCount > 0; }
    String getSimpleName() const;

    // A class went down a generation (aged for a new parse, or made a template again): what
    // the entries remember of the alternatives they passed is forgotten (and the symbols
    // tables' runs of declared entries with it).
    static void classGenerationLowered();

    // Name after the last '$' without leading digits; "" for anonymous classes.
    static String stubNameOf(const String& name, bool* hadDollar = nullptr, bool* removedDigits = nullptr);

    String fileName = String::sharedNull();
    String root = String::sharedNull();
    String packageName = String::sharedNull();
    antlr_improved::RefCount<ClassInfo> details;
    antlr_improved::RefCount<ClassStub> stub;
    RefVector<ClassInfo> alternatives;
    int releaseCount = 0;
    uint8_t stale = 0;
    uint8_t released = 0;
    // Why the last load gave no class (empty when it did, or none was tried).
    QString lastLoadError;
    // The flat name as a chain, or null when name holds it whole.
    NameChainRef flatChain;

private:
    void storeDetails(antlr_improved::RefCount<ClassInfo>& slot, const antlr_improved::RefCount<ClassInfo>& cls);
    // The entries named as declared directly in this one's class (Outer$Inner), whatever
    // their classes are.
    std::vector<antlr_improved::RefCount<ClassEntry>> nestedEntriesByName() const;
    // The flat name as a chain (one link for an entry named by its whole flat name).
    NameChainRef flatNameChain() const;
    // The entry's class going: the nested classes read from class files that hang in it are
    // dropped, and the nested entries' stubs that stand in it go where their classes are
    // declared now (or wait in their entries until the enclosing class is had again).
    void releaseNestedEntries(const ClassInfo& going);

    // Puts the stub where the entry's class is declared (its enclosing class or block, else
    // the package); an entry without a class keeps the stub where it was made for the name.
    void placeStubWithDetails();

    // The alternatives: where each stands, the first that may take a new declaration, the
    // first still held. A class declared thousands of times is entered and removed without
    // a walk of all its other declarations.
    int alternativeIndexOf(const ClassInfo* cls) const;
    int firstOpenAlternative();
    void storeAlternative(int index, const antlr_improved::RefCount<ClassInfo>& cls);
    antlr_improved::RefCount<ClassInfo> takeAlternative(int index);
    int firstHeldAlternative();
    void forgetAlternatives();

    int useCount = 0;
    std::unordered_map<const ClassInfo*, int> alternativeIndex;
    // The alternatives before openFrom were of the current parse when passed, as long as no
    // class went down a generation since (openStamp).
    int openFrom = 0;
    uint64_t openStamp = 0;
    // Removed alternatives leave a hole (null) until enough of them are compacted away; the
    // ones before firstHeld are all holes. No hole stands last.
    int holes = 0;
    int firstHeld = 0;
};

using ClassEntryRef = antlr_improved::RefCount<ClassEntry>;

void enterStubInClassIndex(ClassEntry& entry);
void removeStubFromClassIndex(ClassEntry& entry);
