#pragma once

#include "codemodel/CommonInfo.h"
#include "codemodel/FieldInfo.h"
#include "codemodel/MethodInfo.h"
#include "codemodel/QualifiedName.h"
#include "codemodel/SymbolsTable.h"
#include "foundation/RefArray.h"
#include "foundation/RefVector.h"

#include <set>
#include <vector>

class ConstPool;

// The declaration part of a class: supertypes and member tables.
class ClassDef : public CommonInfo
{
public:
    ClassDef();
    ~ClassDef() override;

    virtual SymbolsTable& getFieldScope() { return fields; }
    virtual SymbolsTable& getMethodScope() { return methods; }

    LSymbolRef addField(const LSymbolRef& field, TemplateUse use = TemplateUse::Copy);
    LSymbolRef addMethod(const LSymbolRef& method, TemplateUse use = TemplateUse::Copy);
    RefArray<LSymbol> getFields() const;
    RefArray<LSymbol> getMethods() const;
    void setSuperclassName(const QualifiedName& name) { superclass = name; }
    void addInterfaceName(const QualifiedName& name) { interfaces.push_back(name); }

    QualifiedName superclass;
    std::vector<QualifiedName> interfaces;
    // The supertypes as written, with their type arguments (superclass first when there is
    // one); empty when no supertype has arguments to tell.
    std::vector<JavaType> genericSupertypes;
    SymbolsTable fields;
    SymbolsTable methods;
};

// Children and what is kept of a class file.
class ClassInfoBase : public ClassDef
{
public:
    ClassInfoBase();
    ~ClassInfoBase() override;

    void setConstPool(const antlr_improved::RefCount<ConstPool>& pool);
    void setInnerClassRecords(const RefArray<Object>& records) { extraMembers = records; }

    RefVector<CodeUnit> children;
    antlr_improved::RefCount<ConstPool> constantPool;
    RefArray<Object> extraMembers;
};

// A class of the model, read from a class file or built from source.
class ClassInfo : public ClassInfoBase
{
public:
    ClassInfo();
    ~ClassInfo() override;

    String toString() const override { return toSourceText(0); }
    PackageInfo* getPackage() const override { return package; }
    ClassInfo* getEnclosingClass() const override { return const_cast<ClassInfo*>(this); }
    CodeUnit* getScopeParent() const override;
    SourceFileInfo* getSourceFile() const override { return sourceFile; }
    int getKind() const override;
    bool isStaticContext() const override { return false; }
    void ageMembers() override;
    void removeStaleMembers() override;
    CodeUnitRef getChildAt(int line, int column) override;
    void collectSymbols(SymbolsTable& target, VisitedSet& visited, VisitedMap& visitedMap, int line, int column, int kinds,
                        int staticFilter, bool ownClassOnly, int mode) override;
    void collectLookupScopes(LookupScopeList& list, int& counter, VisitedMap& visited, bool staticFlag) override;
    LSymbolRef lookupIdentifierInTheSameScope(const String& name, int kinds, int flags, bool loopFlag) override;
    bool equals(const LSymbol& other) const override;
    void copyFrom(const LSymbol& other) override;
    void reset(const String& newName) override;
    LSymbolRef newInstance() const override;
    String toDeclarationString(int flags) const override;
    String toSourceText(int flags) const override;

    void setQualifiedName(const QualifiedName& name);
    void setScopeParent(CodeUnit* unit);
    String getSourcePath() const;
    String getSourceFileName() const;
    // The flat (binary) name, worked out on first use and kept: Outer$Inner, Outer$1Local.
    String getFlatName(SymbolsTable* packageTable);
    // Works the flat name out when none is kept yet (into flatName or flatChain).
    void settleFlatName(SymbolsTable* packageTable);
    // The flat name as a chain: the nearest enclosing class whose flat name is known, then
    // each nested class's part.
    NameChainRef computeFlatChain(SymbolsTable* packageTable) const;
    // The flat name kept (null when none is yet).
    String knownFlatName() const;
    // A flat name is kept and names a nested class.
    bool hasNestedFlatName() const;
    void addInitializerBlock(const char* name, bool isStatic, const CodeUnitRef& scope,
                             const antlr_improved::RefCount<AstNodeHandle>& node);
    antlr_improved::RefCount<ClassInfo> addInnerClass(const antlr_improved::RefCount<ClassInfo>& cls);
    void addClinitBlock(const CodeUnitRef& scope, const antlr_improved::RefCount<AstNodeHandle>& node);
    void addInitBlock(const CodeUnitRef& scope, const antlr_improved::RefCount<AstNodeHandle>& node);
    // Inserts a syntax node into node set 0 or 1 (filled by the semantic checks).
    void addNodeRef(int index, const void* node);
    antlr_improved::RefCount<ClassInfo> getSuperclass() const;
    antlr_improved::RefCount<ClassInfo> resolveInterface(const QualifiedName& name) const;
    void addClassLookupScopes(LookupScopeList& list, int& counter, VisitedMap& visited, bool staticFlag);
    // A member class by simple name: declared in source, or a child read from class files.
    LSymbolRef findMemberClass(const String& simpleName) const;
    void checkDuplicateMethods();
    void setOriginPath(const String& path) { assignUnchecked(originPath, path); }
    // Source path and flat name of a class of a source file: tells the index where it lives.
    void setSourcePathText(const String& path) { assignUnchecked(sourcePath, path); }

    String sourceFileName = String::sharedNull();
    String sourcePath = String::sharedNull();
    QualifiedName qualifiedName;
    // The flat name whole, or null: a nested class of a source keeps it in flatChain.
    String flatName = String::sharedNull();
    NameChainRef flatChain;
    RefVector<MethodInfo> initializers;
    SymbolsTable innerClasses;
    PackageInfo* package = nullptr;
    SourceFileInfo* sourceFile = nullptr;
    // The same source file seen as a scope (set together with sourceFile).
    CodeUnit* sourceFileScope = nullptr;
    uint8_t fromClassFile = 1;
    uint8_t classFileAvailable = 0;
    String originPath = String::sharedNull();
    std::set<const void*> nodeSets[2];
};

class EnumInfo : public ClassInfo
{
public:
    LSymbolRef newInstance() const override { return LSymbolRef(new EnumInfo()); }
};

class InterfaceInfo : public ClassInfo
{
public:
    LSymbolRef newInstance() const override { return LSymbolRef(new InterfaceInfo()); }
};

using ClassInfoRef = antlr_improved::RefCount<ClassInfo>;

bool isSubtypeOf(const ClassInfo& target, const ClassInfo& cls);
bool isAnonymousName(const LSymbol& symbol);
