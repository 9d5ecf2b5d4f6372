#pragma once

// The built-in JavaScript and DOM library: the core objects, the DOM and HTML DOM interfaces,
// the browser objects and the top-level object, read from the descriptor tables by one explicit
// call before any reader or worker exists, and read-only afterwards.

#include "foundation/String.h"

class JsClass;
class JsCollection;
class JsNodeList;

struct JsTypeLibrary
{
    JsCollection* typesByName = nullptr;   // the plain types, in registration order
    JsCollection* globalObjects = nullptr; // constructors and singletons
    JsCollection* typesById = nullptr;     // every id, aliases included
    JsClass* topLevelObject = nullptr;
    JsClass* objectType = nullptr;
};

// Builds the library once (later calls give the same one).
const JsTypeLibrary& loadBuiltinJsTypes();
void unloadBuiltinJsTypes();
// The loaded library; empty before loadBuiltinJsTypes.
const JsTypeLibrary& jsTypeLibrary();

JsClass* lookupJsType(const String& id);
JsClass* lookupJsTypeByName(const String& name);
String getJsTypeIdByName(const String& name);
// The id under which position i of typesById is indexed.
String jsTypeIdAt(int position);

const JsCollection* emptyJsCollection();
const JsNodeList* emptyJsNodeList();

// Parts of the loader, also used by tests.
JsClass* parseJsTypeDescriptor(const char* descriptor, JsClass* cls, const String& name, const String& id);
// The text becomes its first token; rest receives the text after the delimiter that ended it.
void splitAtFirst(std::string& text, const char* delimiters, std::string& rest);
