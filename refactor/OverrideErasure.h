#pragma once

#include "codemodel/ClassInfo.h"
#include "codemodel/JavaType.h"
#include "codemodel/MethodInfo.h"

#include <QString>

#include <unordered_map>
#include <vector>

// The parameter types of a method as a member of a class that inherits it, erased: the type
// arguments that the class and its supertypes pass up are put in for the type variables of the
// method's class on the way, then every type is taken to its erasure. Two methods of the same
// name whose erasures are equal as members of one class are one override family there, as the
// compiler decides it. The caller holds the code-model lock.
class OverrideErasure
{
public:
    // One erased type: a class's dotted name (only its simple name when it did not resolve) or
    // a primitive's, with its array dimensions; open for a type argument the model does not
    // keep, which then equals any type.
    struct Type
    {
        QString name;
        int dimensions = 0;
        bool simpleOnly = false;
        bool open = false;
        bool operator==(const Type& other) const;
    };
    using Signature = std::vector<Type>;

    // The classes that the context inherits from, itself first, each once.
    std::vector<ClassInfo*> ancestorsOf(ClassInfo* context);
    // False when the method's class is not the context or one of its ancestors.
    bool signatureIn(const MethodInfo& method, ClassInfo* context, Signature& out);

private:
    // A supertype reached from the context, with the erasures of the arguments its type
    // variables stand for there.
    struct Ancestor
    {
        ClassInfo* cls = nullptr;
        std::vector<Type> arguments;
    };
    struct View
    {
        std::vector<Ancestor> ancestors;
        std::unordered_map<const ClassInfo*, size_t> index;
    };
    // A supertype of a class with the type arguments written for it (none: raw or not generic).
    struct Written
    {
        ClassInfoRef cls;
        std::vector<JavaType> arguments;
        bool complete = true; // false when arguments past those kept are missing
    };

    const View& viewOf(ClassInfo* context);
    std::vector<Written> writtenSupertypes(ClassInfo* cls);
    // The erasure of a type written in scope (a method or a class), whose class owner sees its
    // own type variables as the given arguments.
    Type erase(const JavaType& type, CodeUnit* scope, ClassInfo* owner, const std::vector<Type>& ownerArguments, int depth);
    // The erasure of a type variable's bound (java.lang.Object without one).
    Type eraseBound(const LSymbol& variable, CodeUnit* scope, int depth);
    Type eraseClass(const JavaType& type, CodeUnit* scope);
    // The own type variables of a class, erased (as a raw use of it sees them).
    std::vector<Type> ownVariables(ClassInfo* cls);

    std::unordered_map<const ClassInfo*, View> views;
    std::vector<ClassInfoRef> keep;
};
