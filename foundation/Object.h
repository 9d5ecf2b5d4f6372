#pragma once

// Java-like root of the counted model classes: every object can describe itself as
// text and, where a class allows it, clone itself.

#include "foundation/RefCount.h"
#include "foundation/String.h"

class Object : public antlr_improved::RefObject
{
public:
    Object() = default;
    Object(const Object&) = default;
    Object& operator=(const Object&) = default;
    ~Object() override = default;

    // Dynamic type name, "<", the object's address in upper-case hexadecimal, ">".
    virtual String toString() const;
    // Throws a new Exception by pointer, "clone not support for class " + the type name;
    // classes that can be cloned override it.
    virtual antlr_improved::RefCount<Object> clone() const;

    // The readable name of this object's dynamic type.
    QString typeName() const;
};
