#pragma once

#include "codemodel/CommonInfo.h"
#include "codemodel/JavaType.h"

// A field, a parameter or a local variable.
class FieldInfo : public CommonInfo
{
public:
    FieldInfo();
    FieldInfo(const String& name, const JavaModifiers& modifiers, const JavaType& type);
    ~FieldInfo() override;

    int getKind() const override { return KindField; }
    bool isStaticContext() const override { return false; }
    bool equals(const LSymbol& other) const override;
    void copyFrom(const LSymbol& other) override;
    void reset(const String& newName) override;
    LSymbolRef newInstance() const override;
    String toDeclarationString(int flags) const override;
    String getDisplayName() const override;
    String getSignatureText(bool withoutQualifier) const override;
    String toSourceText(int flags) const override;

    String getTypeText(bool resolve) const;
    void appendInitializer(QString& text) const;
    // Takes ownership of the initial value (its toString gives the text).
    void setInitializer(Object* value);
    Object* getInitializer() const { return initializer; }

    JavaType type;
    // The type with type variables and arguments, from a class file's generic signature;
    // NoType when it has none.
    JavaType genericType;

private:
    Object* initializer = nullptr;
};

using FieldInfoRef = antlr_improved::RefCount<FieldInfo>;
