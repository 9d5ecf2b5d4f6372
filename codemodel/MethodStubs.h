#pragma once

#include <QString>
#include <QStringList>

class FieldInfo;
class JavaType;
class MethodInfo;

// Member texts of generated Java sources (the prototype of a class without source, the stubs
// of the new-class wizard). Types are written with their simple names and type arguments;
// when an import list is given, each class a type names is added to it once, in order,
// as its dotted name without "[]" or type arguments.

// "\t" + modifiers + type + " " + name + ";".
QString FormatFieldDeclaration(const FieldInfo& field, QStringList* importList);

// Which types a stub writes: as declared (type variables and arguments), or erased, for a
// class that names its supertype raw and so knows none of the supertype's type variables.
enum class StubTypes { Declared, Erased };

// A method or constructor stub; with declarationOnly it ends with ");" and has no body.
// The body returns the default value of the return type ("null" for arrays and classes).
QString GenerateMethodStubs(const MethodInfo& method, QStringList* importList, bool declarationOnly,
                            StubTypes types = StubTypes::Declared);

// "Type1 a1, Type2 a2" (empty for no parameters).
QString FormatParameterList(const MethodInfo& method, QStringList* importList, StubTypes types = StubTypes::Declared);

// The simple-name text of a type with its type arguments and dimensions, collecting the
// classes it names into the import list.
QString FormatTypeName(const JavaType& type, QStringList* importList);

// Whether an imported name needs an import line: not a class directly in java.lang.
bool NeedsImport(const QString& dottedName);
