#pragma once

#include <QString>

class CompletionHost;
class JsClass;
class JsCollection;

// The pieces of JavaScript completion that the engine, the views and the tools share: reading
// the expression in front of a place, collecting what a list offers, and the event-handler
// attribute names of markup.
namespace JsAssist {

// The member chain that ends in front of position ("a.b(x).c." gives "a.b().c."): a call keeps
// empty brackets so that its result is evaluated, unquoted indexes and grouping brackets are
// cut out, a quoted index a["b"] reads as a.b, and "new X" stays whole.
// False when a ')' or ']' has no partner.
bool extractJsExpressionBeforeCaret(CompletionHost& host, int position, bool directCall, QString& text);

// The members of a type (its own and inherited ones), as a new view owning nothing.
JsCollection* collectJsTypeMembers(JsClass* type);
// The names visible in a scope: its own and those of its enclosing scopes.
JsCollection* collectJsScopeIdentifiers(JsClass* scope);
// Display order, each name once.
void sortUnique(JsCollection& collection);

// Whether the attribute name (blanks around it ignored) is one of the event-handler attributes
// of the HTML parser (HtmlEventAttributes).
bool isEventAttribute(const QString& name);

// The DOM interface of an element, by its tag name (case ignored): what `this` is in the
// element's event handlers.
QString handlerElementTypeName(const QString& tagName);

// The end of the identifier that holds or starts at position.
int wordEndAt(CompletionHost& host, int position, bool directCall);

} // namespace JsAssist
