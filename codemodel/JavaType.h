#pragma once

#include "codemodel/JavaModifiers.h"
#include "codemodel/QualifiedName.h"
#include "foundation/RefCount.h"

#include <string>
#include <vector>

class TypeArgument;
class CodeUnit;

// A type as written in a declaration: a primitive kind or a class name, array
// dimensions and at most two generic type arguments.
class JavaType
{
public:
    enum Kind { Void = 0, Boolean = 1, Byte = 2, Char = 3, Short = 4, Int = 5, Long = 6, Float = 7, Double = 8, NoType = 9, ClassType = 10 };

    explicit JavaType(int kind = NoType);
    JavaType(const JavaType& other);
    JavaType& operator=(const JavaType& other);
    ~JavaType();

    template <class Node>
    static JavaType fromAst(const Node& node, bool nodeIsType);
    static JavaType fromString(const String& text);
    static JavaType fromDescriptor(const String& descriptor);
    static bool parseFieldDescriptor(int limit, int& position, JavaType& out, const String& text);
    static bool parseMethodDescriptor(const String& text, std::vector<JavaType>& parameters, JavaType& result, bool& isMethod);

    String toString() const { return toTypeName(false, nullptr); }
    String toQualifiedString(CodeUnit* scope) const { return toTypeName(true, scope); }
    String toTypeName(bool resolve, CodeUnit* scope) const;
    String typeArgumentsText() const;
    // The field descriptor of the type; class names are joined with '/' (the model
    // does not keep which separators were '$').
    std::string toDescriptor() const;
    static String arraySuffix(int count);
    String defaultValueText() const;
    bool equals(const JavaType& other) const;
    // True when toString of both gives the same text, found without making the texts (false
    // may still be the same text: compare the texts then).
    bool sameTextAs(const JavaType& other) const;
    bool isSmallNumeric() const { return kind >= 2 && kind <= 7 && dimensions == 0; }
    bool widensTo(const JavaType& target) const
    {
        return target.kind >= 5 && target.kind <= 8 && kind >= 2 && kind < target.kind && dimensions == 0 && target.dimensions == 0;
    }
    static int kindOfToken(int tokenType);
    static int kindOfDescriptorChar(char16_t c);

    static const char* const primitiveNames[11];

    int kind;
    int dimensions = 0;
    QualifiedName name;
    antlr_improved::RefCount<TypeArgument> firstArgument;
    antlr_improved::RefCount<TypeArgument> secondArgument;

private:
    template <class Node>
    static void readTypeArguments(JavaType& result, Node node);
};
