#pragma once

#include "codemodel/ClassFileRecords.h"
#include "codemodel/CommonInfo.h"
#include "codemodel/FieldInfo.h"
#include "codemodel/JavaType.h"
#include "foundation/StringArray.h"

#include <memory>
#include <string>
#include <vector>

class ConstPoolEntry;

// A method or constructor ("<init>"; "<clinit>" for the static initialiser).
class MethodInfo : public CommonInfo
{
public:
    MethodInfo();
    MethodInfo(const String& name, const JavaModifiers& modifiers);
    ~MethodInfo() override;

    String toString() const override;
    PackageInfo* getPackage() const override;
    int getKind() const override { return KindMethod; }
    bool isStaticContext() const override { return modifiers.test(JavaModifiers::Static); }
    CodeUnitRef getChildAt(int line, int column) override { return body; }
    void collectSymbols(SymbolsTable& target, VisitedSet& visited, VisitedMap& visitedMap, int line, int column, int kinds,
                        int staticFilter, bool ownClassOnly, int mode) override;
    bool matches(const LSymbol& other) const override;
    bool equals(const LSymbol& other) const override;
    void copyFrom(const LSymbol& other) override;
    void enterAsDeclared() override;
    void reset(const String& newName) override;
    LSymbolRef newInstance() const override;
    String toDeclarationString(int flags) const override;
    String getDisplayName() const override;
    String toSourceText(int flags) const override;
    virtual String getSignatureKey() const;

    void setResultType(const JavaType& type) { resultType = type; }
    String getResultTypeText(bool resolve) const;
    int getParameterCount() const { return parameters.size(); }
    const JavaType& getParameterType(int index) const { return parameters.get(index)->type; }
    const String& getParameterName(int index) const { return parameters.get(index)->name; }
    FieldInfoRef getParameter(int index) const { return parameters.get(index); }
    void addParameter(const FieldInfoRef& parameter, bool registerIt);
    void newParameter(const JavaModifiers& modifiers, const String& name, const JavaType& type);
    // Raises the bool false for a text that is not a method descriptor.
    void setDescriptor(const String& descriptor);
    // The same for a descriptor of a class file's constant pool.
    void setDescriptor(const ConstPoolEntry& descriptor);
    void setBody(const CodeUnitRef& body);
    const CodeUnitRef& getBody() const { return body; }
    void addThrownName(const std::string& slashName) { thrownTypes.push_back(slashName); }
    const std::vector<std::string>& getThrownNames() const { return thrownTypes; }
    StringArray getThrownTypes() const;
    void appendParameterList(QString& text, bool typesOnly, bool resolve, bool numberUnnamed) const;
    String getParameterListText(bool typesOnly, bool resolve) const;
    void releaseMembers();
    // The Code attribute as read from the class file; a later one replaces it.
    void setCodeInfo(const antlr_improved::RefCount<CodeInfo>& code);
    // The Code attribute kept as its bytes inside the class file they came from (already
    // checked as reading would check them), read when asked: nothing but a request for
    // it looks at a method's code, and most of an archive's methods are never asked.
    void setCodeAttribute(ByteBuffer body);
    // The Code attribute: the one set, or one read now from the kept bytes (each call
    // reads anew); null when the method has none.
    antlr_improved::RefCount<CodeInfo> getCodeInfo() const;

    JavaType resultType;
    // The result type with type variables and arguments, from a class file's generic
    // signature; NoType when it has none (the source's resultType keeps them itself).
    JavaType genericResultType;
    RefVector<FieldInfo> parameters;

private:
    // Whether this method's parameters can take other's declarations in place.
    bool keepsParametersOf(const MethodInfo& other) const;

    std::vector<std::string> thrownTypes;
    antlr_improved::RefCount<CodeInfo> codeInfo;
    ByteBuffer codeAttribute;
    CodeUnitRef body;
    // How many named parameters this method entered in the member index (a declared
    // method's all; a template's none). Entered ones stay there while their names do.
    int enteredParameters = 0;
};

using MethodInfoRef = antlr_improved::RefCount<MethodInfo>;

int compareMethods(const MethodInfo& a, const MethodInfo& b, bool ignoreNames);
