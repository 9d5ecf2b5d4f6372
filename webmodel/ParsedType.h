#pragma once

// Root of the JavaScript model's counted types (object types, function types, scope holders).

#include "foundation/Object.h"

class JsClass;

namespace parsedinfo {

class TypeAPI;

class Type : public Object
{
public:
    // The tree walker's statement interface of a scope holder; none for any other type.
    virtual TypeAPI* getTypeAPI() { return nullptr; }
    // The type as a class of the JavaScript model (none for a placeholder).
    virtual JsClass* asJsClass() { return nullptr; }
    // A text of the type for diagnostics.
    virtual String dump() { return toString(); }
};

} // namespace parsedinfo
