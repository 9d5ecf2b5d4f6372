#pragma once

#include "codemodel/ClassInfo.h"
#include "codemodel/JavaType.h"
#include "codemodel/LSymbol.h"
#include "codemodel/PackageInfo.h"

#include <functional>

// What expression typing knows of an expression read from left to right: the static type,
// the symbol it names, the scope of the next member lookup, and whether the text so far is
// a package prefix (java.util) rather than a value.
class ExpressionType
{
public:
    enum State { Plain = 0, ClassValue = 1, This = 2, Super = 3, PackagePrefix = 4 };
    enum Flag { MemberScopeEntered = 1, HasType = 2, Untyped = 4, PrefixOpen = 8 };
    enum Options { OrdinaryAccess = 1, StaticAccess = 5, ValueAccess = 12 };
    // Node type of a name that may also be a package (written by expression typing).
    static constexpr int PackageNameNode = 31;

    ExpressionType() = default;

    void setContext(CodeUnit* unit, int options);
    void setType(const JavaType& newType, CodeUnit* unit);
    void setSymbol(const LSymbolRef& symbol);
    void clear();
    void setFromTypeText(const String& typeText);
    // A type as written at the origin (a cast's type, with its dimensions and arguments).
    void setFromType(const JavaType& written);
    void typeStringLiteral();
    void typeClassLiteral();
    void typeThisOrSuper(int newState);
    void takeClassInstance();
    void applyCall();
    void applyIndex();
    void applySelector(const String& name);
    // Picks among several candidates of a call; may be empty (then several candidates
    // give no symbol).
    using OverloadChooser = std::function<LSymbolRef(SymbolsTable& candidates)>;
    void applyMethodCall(const String& name, const OverloadChooser& chooseOverload = {});
    void enterMemberScope();
    ClassInfoRef getResolvedClass();
    LSymbolRef lookupMember(const String& name);
    String getPrefixText(SymbolsTable** index) const;
    PackageInfoRef getPrefixPackage() const;
    static bool isPackagePrefix(const String& name, SymbolsTable& index);
    bool canExtendPackage(const String& name) const;
    void applyPackageSelector(const String& name);
    CodeUnitRef resolveScopeOfType();

    bool hasFlag(int flag) const { return (flags & flag) != 0; }

    int wantedKinds = -1;
    int nodeType = 0;
    int lookupFirst = 0;
    int lookupSecond = 0;
    JavaType type{JavaType::Void};
    LSymbolRef denoted;
    CodeUnitRef context;
    int memberKinds = 7;
    int lookupOptions = OrdinaryAccess;
    int state = Plain;
    uint16_t flags = Untyped;
    CodeUnitRef origin;
    int codePage = 0;
    // The type of the value whose members are looked up (with its type arguments), and the
    // unit its names resolve from; NoType for a class or package scope.
    JavaType receiver{JavaType::NoType};
    CodeUnitRef receiverScope;
    CodeUnitRef receiverClass;

private:
    SymbolsTable* packageIndexOfContext() const;
    // Sets the type of a member (a field's or a method's result) as the receiver's type
    // arguments make it.
    void setMemberType(const JavaType& declared, const JavaType& generic, const LSymbolRef& member);
};
