#pragma once

#include "codemodel/JavaType.h"
#include "foundation/Object.h"

// One generic type argument: a type, or a wildcard with an optional bound.
class TypeArgument : public Object
{
public:
    TypeArgument();
    ~TypeArgument() override;

    String toString() const override;
    // As JavaType::sameTextAs.
    bool sameTextAs(const TypeArgument& other) const;

    JavaType type;
    String wildcard = String::sharedNull();
    String boundKeyword = String::sharedNull();
    JavaType bound;
    String boundWildcard = String::sharedNull();
};
