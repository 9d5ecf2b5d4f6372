#pragma once

#include "codemodel/ClassInfo.h"
#include "codemodel/FieldInfo.h"
#include "codemodel/MethodInfo.h"
#include "foundation/RefVector.h"

#include <QString>

#include <string>

class MemberInsertionHost;
class SymbolsTable;

// Getters and setters for a private field, the member-insertion step they use, the abstract
// methods a new class has to implement, and the plain Java identifier test.
namespace GettersAndSetters {

QString makeGetterName(const QString& fieldName);
QString makeSetterName(const QString& fieldName);
// Whether the class's method scope holds anything under the accessor's name.
bool hasGetter(const QString& fieldName, SymbolsTable& methodScope);
bool hasSetter(const QString& fieldName, SymbolsTable& methodScope);
// The accessor texts, lines separated by "\r\n", no line end after the closing brace.
QString generateGetterText(const FieldInfo& field);
QString generateSetterText(const FieldInfo& field);
// The text generateGettersAndSetters inserts for the field (empty when the field does not
// qualify or both accessors exist), with "\r\n" line ends.
QString accessorText(ClassInfo& cls, const FieldInfo& field);
// The 1-based line after which a new member of the class goes.
int memberInsertionLine(ClassInfo& cls);
// Inserts the text after the class's last member; its "\r\n" become the document's line ends.
bool insertMemberText(MemberInsertionHost& document, ClassInfo& cls, const QString& text);
// The class must be the one parsed from the document's source. True when something was inserted.
bool generateGettersAndSetters(MemberInsertionHost& document, ClassInfo& cls, const FieldInfo& field);

RefVector<MethodInfo> collectAbstractMethods(ClassInfo* cls);

// Not empty, no leading digit, only ASCII letters, digits and '_'.
bool isJavaIdentifier(const QString& text);
// The length of the leading run of those characters.
int identifierCharacters(const QString& text);

} // namespace GettersAndSetters
