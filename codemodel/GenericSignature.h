#pragma once

#include "codemodel/JavaType.h"
#include "foundation/String.h"

#include <vector>

class CommonInfo;

// The generic signatures of class files (the Signature attribute): what the erased
// descriptors leave out, type variables and type arguments. A type variable becomes a class
// type whose name is the variable's name alone; a wildcard argument keeps its bound.
class GenericSignature
{
public:
    // The type of a field signature; NoType when the text is malformed.
    static JavaType fieldType(const String& signature);
    // The result type of a method signature; NoType when the text is malformed.
    static JavaType methodResultType(const String& signature);
    // The parameter types of a method signature, in order; empty when malformed.
    static std::vector<JavaType> methodParameterTypes(const String& signature);
    // The signature a class file gave a method (kept raw among its attributes); null when none.
    static String ofMethod(const CommonInfo& method);
    // The type parameter names of a class or method signature, in order.
    static std::vector<String> typeParameterNames(const String& signature);
    // The superclass and the interfaces of a class signature, in order; empty when malformed.
    static std::vector<JavaType> classSupertypes(const String& signature);

private:
    explicit GenericSignature(const QString& text) : text(text) {}
    bool readType(JavaType& out);
    bool readClassType(JavaType& out);
    bool readTypeArgument(JavaType& type, int index);
    // As readType, accepting and rejecting the same texts, for a type nobody keeps
    // (parameters before a result, bounds): nothing is built.
    bool skipType();
    bool skipClassType();
    bool skipTypeParameters(std::vector<String>* names);
    bool at(char c) const { return position < text.size() && text[position] == QLatin1Char(c); }

    const QString text; // const: indexing a shared copy would detach it
    int position = 0;
};
