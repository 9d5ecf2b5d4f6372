#pragma once

#include "analysis/TreeNodeHandle.h"
#include "codemodel/ClassInfo.h"
#include "codemodel/CodeUnit.h"
#include "codemodel/SymbolsTable.h"
#include "foundation/RefVector.h"

#include <antlr/AST.hpp>

#include <memory>

class JavaStatementBlock;
class MethodInfo;

// The locals and local classes that one statement declares directly. The lists stay null
// until their first entry (most scopes declare few or none).
struct StatementScope
{
    SymbolsTable localClasses;
    SymbolsTable localVariables;
    RefVector<LSymbol> localClassOrder;
    RefVector<LSymbol> localVariableOrder;
    RefVector<ClassInfo> anonymousLocalClasses;
};

// One statement of a method body, initializer block or scriptlet, as far as scope lookups
// and position queries need it: its range, its locals and its nesting.
class JavaStatement : public CodeUnit
{
public:
    // Statement kinds.
    enum StatementKind
    {
        ExpressionKind = 1, LabeledKind = 2, IfKind = 3, ForKind = 4, ForEachKind = 5, WhileKind = 6, DoKind = 7,
        BreakKind = 8, ContinueKind = 9, ReturnKind = 10, SynchronizedKind = 13, CatchKind = 15, BlockKind = 16,
        EmptyKind = 18, VariableKind = 19
    };

    JavaStatement() = default;
    ~JavaStatement() override;

    PackageInfo* getPackage() const override;
    ClassInfo* getEnclosingClass() const override;
    String getName() const override;
    PositionRecord* getPositionRecord() override { return &range; }
    int getKind() const override { return 0; }
    bool isStaticContext() const override;
    bool isStatic() const override;
    void ageMembers() override {}
    void removeStaleMembers() override {}
    CodeUnitRef getChildAt(int line, int column) override;
    void collectSymbols(SymbolsTable& target, VisitedSet& visited, VisitedMap& visitedMap, int line, int column, int kinds,
                        int staticFilter, bool ownClassOnly, int mode) override;
    LSymbolRef lookupIdentifierInTheSameScope(const String& name, int kinds, int flags, bool loopFlag) override;
    bool isStatementScope() const override { return true; }

    virtual void addChild(const antlr_improved::RefCount<JavaStatement>& child);
    virtual bool isLeaf() const { return true; }
    virtual bool hasScope() const { return false; }
    virtual bool isCompound() const { return false; }
    virtual RefVector<JavaStatement> getChildren() const { return RefVector<JavaStatement>(); }
    virtual const char* getLabel() const { return nullptr; }
    virtual String getText() const { return String::emptyString(); }
    virtual void setAstNode(int statementKind, const antlr::RefAST& node);

    static antlr_improved::RefCount<JavaStatement> createStatement(int statementKind, const antlr::RefAST& node, int depth);

    antlr::RefAST getAstNode() const { return astNode ? astNode->getNode() : antlr::RefAST(); }
    // Makes the statement the code unit of its syntax node.
    void linkNode();
    // Declares a local variable; the reference becomes the symbol the scope keeps.
    void declareLocalVariable(LSymbolRef& variable, TemplateUse use = TemplateUse::Copy);
    void declareLocalClass(antlr_improved::RefCount<ClassInfo>& cls);
    MethodInfo* getOwnerMethod() const;

    PositionRecord range;
    std::unique_ptr<StatementScope> scope;
    int kind = 0;
    JavaStatementBlock* rootBlock = nullptr;
    TreeNodeHandleRef astNode;

protected:
    void attach(JavaStatement* child);
    CodeUnitRef findInChildren(const RefVector<JavaStatement>& list, int line, int column) const;
    CodeUnitRef findInLocalClasses(int line, int column) const;
};

using JavaStatementRef = antlr_improved::RefCount<JavaStatement>;

// A statement that holds others and has a scope of its own.
class CompoundJavaStatement : public JavaStatement
{
public:
    bool isLeaf() const override { return false; }
    bool hasScope() const override { return true; }
    bool isCompound() const override { return true; }
};

class JavaStatementBlock : public CompoundJavaStatement
{
public:
    explicit JavaStatementBlock(int depth = 0) : depth(depth) {}

    String toString() const override;
    String getName() const override;
    CodeUnitRef getChildAt(int line, int column) override;
    bool isStatementBlock() const override { return true; }
    void addChild(const JavaStatementRef& child) override;
    RefVector<JavaStatement> getChildren() const override { return statements; }

    static antlr_improved::RefCount<JavaStatementBlock> create(const antlr::RefAST& node, int depth);
    // Turns a replaced body into a free-standing root kept by the open delta.
    static void detach(const antlr_improved::RefCount<JavaStatementBlock>& block);
    // Makes the block the body of a method (a previous body is detached first).
    static void setMethodBody(MethodInfo& method, const antlr_improved::RefCount<JavaStatementBlock>& block);

    RefVector<JavaStatement> statements = RefVector<JavaStatement>::allocate();
    int depth = 0;
};

using JavaStatementBlockRef = antlr_improved::RefCount<JavaStatementBlock>;

class Degree1JavaStatement : public CompoundJavaStatement
{
public:
    CodeUnitRef getChildAt(int line, int column) override;
    void addChild(const JavaStatementRef& c) override;
    RefVector<JavaStatement> getChildren() const override;

    JavaStatementRef child;
};

class Degree1ExJavaStatement : public Degree1JavaStatement
{
};

class Degree2JavaStatement : public CompoundJavaStatement
{
public:
    CodeUnitRef getChildAt(int line, int column) override;
    void addChild(const JavaStatementRef& c) override;
    RefVector<JavaStatement> getChildren() const override;

    JavaStatementRef first;
    JavaStatementRef second;
};

// Whether the node has both a start and an end token.
bool hasTokenRange(const antlr::RefAST& node);
