#pragma once

// Choice among overloaded methods by the types of a call's arguments. Arguments are typed
// by a small system over type texts (a primitive name, a class name as written or declared,
// "[]" per dimension; the empty text is a type left open and accepted everywhere); the
// mistakes met on the way are recorded in the file's error lists.

#include "codemodel/ClassInfo.h"
#include "codemodel/MethodInfo.h"
#include "foundation/String.h"

#include <antlr/AST.hpp>

#include <string>
#include <vector>

class SourceFileInfo;
class SymbolsTable;

// Kind of convertPrimitiveType for a value of type short (beside the literal token types).
constexpr int ShortValueKind = 1000;
// Marks a narrowing that loses precision; a text carrying it matches no type name.
extern const char* const LossOfPrecisionSuffix;

// Chooses the first candidate of the call's name whose parameters accept the arguments.
bool matchArguments(SourceFileInfo& file, const antlr::RefAST& call, MethodInfoRef& chosen);
// Same, over candidates already collected (in their table order).
bool matchArguments(SourceFileInfo& file, const antlr::RefAST& call, SymbolsTable& candidates, MethodInfoRef& chosen);
// The type texts of the call's arguments (errors recorded once).
std::vector<String> argumentTypes(SourceFileInfo& file, const antlr::RefAST& call);
// Conversions a parameter may apply to its argument, tried in this order.
enum ArgumentMatch { ExactMatch = 0, WideningMatch = 1, BoxingMatch = 2, VariableArityMatch = 3 };
// Whether parameter text accepts argument text (method: where type variables are declared and
// the parameter's class names resolve; site: where the argument's class names resolve, the
// file when null).
bool parameterAccepts(SourceFileInfo& file, const String& parameter, const String& argument, CodeUnit* method = nullptr,
                      int phase = BoxingMatch, CodeUnit* site = nullptr);

String argumentType(SourceFileInfo& file, const antlr::RefAST& node, const String& expected, const antlr::RefAST& target);
// Whether the method's last parameter takes a variable number of arguments.
bool isVariableArity(const MethodInfo& method);
bool takesArgumentCount(const MethodInfo& method, int count);
// Whether the method takes the argument texts with the conversions of the phase.
bool methodAccepts(SourceFileInfo& file, MethodInfo& method, const std::vector<String>& arguments, int phase, CodeUnit* site = nullptr);
// The methods of a candidate table in its order.
std::vector<MethodInfoRef> methodCandidates(SymbolsTable& candidates);

bool isAssignable(String& value, SourceFileInfo& file, const antlr::RefAST& target, const antlr::RefAST& valueNode, const String& targetText);
String convertPrimitiveType(int kind, const String& target, String& value, bool strict);
bool isPrimitiveTypeName(const String& text);
int numericRank(const String& text);
ClassInfoRef classOfNamedSymbol(const antlr::RefAST& node, SourceFileInfo& file, const String& typeText);
ClassInfoRef classOfExpressionValue(const antlr::RefAST& node, SourceFileInfo& file);
