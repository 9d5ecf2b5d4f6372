#pragma once

#include "codemodel/CommonInfo.h"

// A generic type parameter of a class or method; bounds hold the text after extends.
class TypeParameterInfo : public CommonInfo
{
public:
    TypeParameterInfo() = default;
    TypeParameterInfo(const String& name, const String& bounds);

    int getKind() const override { return KindTypeParameter; }
    LSymbolRef newInstance() const override { return LSymbolRef(new TypeParameterInfo()); }
    String getDisplayName() const override;
    String getSignatureText(bool withoutQualifier) const override;

    String bounds = String::sharedNull();
};
