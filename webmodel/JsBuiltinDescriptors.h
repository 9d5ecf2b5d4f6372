#pragma once

// Descriptor texts of the built-in library. A head "Name=ID" is a plain type, "O Name=ID" a
// constructor function and "X Name=ID" a singleton object of the top-level object; a table ends
// with a null head.

struct JsTypeDescriptor
{
    const char* head;
    const char* descriptor;
};

namespace jsbuiltin {

extern const char* const objectDescriptor;
extern const char* const topLevelDescriptor;
// Window, Navigator, Screen, History, Location (heads "Name=ID").
extern const JsTypeDescriptor browserTypes[];
extern const JsTypeDescriptor coreTable[];
extern const JsTypeDescriptor domCoreTable[];
extern const JsTypeDescriptor htmlDomTable[];

} // namespace jsbuiltin
