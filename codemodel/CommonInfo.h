#pragma once

#include "codemodel/AstNodeHandle.h"
#include "codemodel/LSymbol.h"
#include "foundation/RefVector.h"

class TypeParameterInfo;

// What every declaration carries: its node, span, modifiers, type parameters, line,
// column, name length and the class-file marks deprecated and synthetic.
class CommonInfo : public LSymbol
{
public:
    CommonInfo();
    ~CommonInfo() override;

    PositionRecord* getPositionRecord() override { return &position; }
    int getKind() const override { return 0; }
    bool isStatic() const override { return modifiers.test(JavaModifiers::Static); }
    int getLine() const override { return line; }
    int getColumn() const override { return column; }
    const JavaModifiers& getModifiers() const override { return modifiers; }
    bool matches(const LSymbol& other) const override { return other.getKind() == getKind(); }
    bool equals(const LSymbol& other) const override;
    void copyFrom(const LSymbol& other) override;
    void reset(const String& newName) override;
    LSymbolRef newInstance() const override;
    String toDeclarationString(int flags) const override;
    String getDisplayName() const override { return displayNameCore(); }
    // The parts of equals and copyFrom that every declaration shares, for a member of
    // one's own class (already cast).
    bool equalsCommon(const CommonInfo& other) const;
    void copyCommon(const CommonInfo& other);

    void setAstNode(const antlr_improved::RefCount<AstNodeHandle>& node) { astNode = node; }
    antlr_improved::RefCount<AstNodeHandle> getDeclarationNode() const { return astNode; }
    bool getAstStart(int& line, int& column) const;
    bool getAstEnd(int& line, int& column) const;
    bool isConstructor() const;
    bool isStaticInitializer() const;
    void setAccessFlags(uint16_t mask) { modifiers = JavaModifiers::fromAccessFlags(mask); }
    void addTypeParameter(const antlr_improved::RefCount<TypeParameterInfo>& parameter);
    void registerTypeParameters();
    void unregisterTypeParameters();
    void appendTypeParameters(QString& text, bool trailingBlank) const;
    String displayNameCore() const;

    antlr_improved::RefCount<AstNodeHandle> astNode;
    PositionRecord position;
    int markCount = 0;
    JavaModifiers modifiers;
    // Made on first use: most members have neither.
    RefVector<TypeParameterInfo> typeParameters;
    RefVector<Object> attributes;
    int line = 0;
    int column = 0;
    int nameLength = 0;
    bool typeParametersRegistered = false;
    bool deprecated = false;
    bool synthetic = false;
    // The class view's handle of the node that shows this symbol, 0 when none. The view
    // empties it when it deletes that node and answers only handles it still holds, so a
    // reader (the editors' caret synchronisation) never reaches a deleted node.
    quint64 symbolTreeItem = 0;
};
