#pragma once

#include "analysis/HeaderDeclaration.h"
#include "analysis/JavaStatement.h"
#include "analysis/SourceFileInfo.h"
#include "codemodel/ClassInfo.h"
#include "codemodel/MethodInfo.h"
#include "foundation/TextConversions.h"
#include "parsers/java/JavaParserBase.h"

#include <antlr/TreeParser.hpp>

#include <list>
#include <string>

// One annotation of a declaration; only their number is kept.
struct AnnotationItem
{
};
using AnnotationList = std::list<AnnotationItem>;

// The hand-written half of the tree walker: its state, the match operations that feed the
// file's node index, the error report and the operations that every rule uses to create,
// link and register model objects. The rules are generated from grammars/javatree.g.
class JavaTreeParserBase : public virtual antlr::TreeParser
{
public:
    using StopFlags = JavaParserBase::StopFlags;

    JavaTreeParserBase();
    ~JavaTreeParserBase() override;

    void match(antlr::RefAST t, int ttype) override;
    void match(antlr::RefAST t, const antlr::BitSet& b) override;
    void matchNot(antlr::RefAST t, int ttype) override;
    void reportError(const antlr::RecognitionException& ex) override;
    void reportError(const std::string& s) override { antlr::TreeParser::reportError(s); }

    void resetState(CodeUnit* unit);
    void checkKillThread() const;
    String makeString(const std::string& text) const;
    QString makeCString(const std::string& text) const;
    String getDottedName(const antlr::RefAST& node) const;
    void setSuperclassName(const antlr::RefAST& node, ClassInfo* cls) const;
    void addInterfaceNames(const antlr::RefAST& node, ClassInfo* cls) const;
    // Keeps a supertype's name with the type arguments written after it.
    static void addGenericSupertype(const antlr::RefAST& node, ClassInfo* cls);
    void setDeclarationInfo(const antlr::RefAST& nameNode, CommonInfo* unit, AnnotationList& annotations) const;
    void initClassHeader(ClassInfo* cls, const antlr::RefAST& modifiersNode, const antlr::RefAST& nameNode,
                         AnnotationList& annotations) const;
    ClassInfoRef registerClass(CodeUnit* parentUnit, ClassInfoRef& cls);
    void attachUnitToNode(CommonInfo* unit) const;
    void setUnitRange(const antlr::RefAST& node, CodeUnit* unit) const;

    // Model steps of the rules.
    ClassInfoRef makeClassTemplate(int rootType) const;
    void declareField(const FieldInfoRef& field);
    FieldInfoRef makeParameter(const antlr::RefAST& modifiersNode, const antlr::RefAST& typeNode,
                               const antlr::RefAST& nameNode, AnnotationList& annotations, bool variableArity) const;
    void setTypeParameterBounds(TypeParameterInfo* parameter, const antlr::RefAST& boundsNode) const;
    antlr_improved::RefCount<TypeParameterInfo> makeTypeParameter(const antlr::RefAST& nameNode, CommonInfo* owner) const;
    // Enters the type parameters of a declared class or method (the object the model keeps) in
    // the member index, so that names inside it find them.
    static void registerTypeParametersOf(CommonInfo* owner);
    JavaStatementBlockRef openBlock(const antlr::RefAST& slist, JavaStatement* parent, ClassInfo* cls, bool isStatic,
                                    MethodInfo* method);
    void declareEnumConstant(const antlr::RefAST& nameNode);
    String anonymousClassName(const antlr::RefAST& typeNode) const;
    void reportDuplicate(const LSymbol& symbol) const;

    static bool isStatementStart(int type);

    antlr_improved::RefCount<PackageDeclaration> packageDeclaration;
    SourceFileInfo* sourceFile = nullptr;
    const StopFlags* stopFlags = nullptr;
    uint32_t codePage = CodePageUtf8;
    int blockDepth = 0;
    AnnotationList pendingAnnotations;
    CodeUnit* currentUnit = nullptr;
};

// Puts the walker's current unit back when a rule is left, also through an exception.
class ScopeRestorer
{
public:
    explicit ScopeRestorer(CodeUnit*& unit) : slot(unit), saved(unit) {}
    ~ScopeRestorer() { slot = saved; }
    CodeUnit* savedUnit() const { return saved; }

private:
    CodeUnit*& slot;
    CodeUnit* saved;
};

// The walk of a method or constructor, for the file's record of what each member put into its
// indexes: begun at the member's node, ended when the rule is left (also by an exception).
class MemberWalk
{
public:
    MemberWalk(SourceFileInfo* file, const antlr::RefAST& member, int depth) : file(file)
    {
        if (file)
            file->beginMemberWalk(member, depth);
    }
    ~MemberWalk()
    {
        if (file)
            file->endMemberWalk();
    }
    MemberWalk(const MemberWalk&) = delete;
    MemberWalk& operator=(const MemberWalk&) = delete;
    void declared(const LSymbolRef& symbol)
    {
        if (file)
            file->setMemberWalkDeclared(symbol);
    }

private:
    SourceFileInfo* file;
};

// Moves the block depth for the time of a construct.
class DepthGuard
{
public:
    DepthGuard(int& depth, int delta) : depth(depth), delta(delta) { depth += delta; }
    ~DepthGuard() { depth -= delta; }

private:
    int& depth;
    int delta;
};

// Whether the class is an enum declared in source (an EnumInfo); false for an empty reference.
bool isEnumClass(const ClassInfoRef& cls);
