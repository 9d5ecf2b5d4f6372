/*
 * Keeps the state a walk over an ES3 syntax tree needs and turns expression nodes into text.
 * Entering the file scope creates the file unit if there is none and makes one of its holders both
 * statement holder and current scope; guards then swap the current scope for nested rules and put
 * it back. Node texts are converted through a per-walker cache, and errors and warnings meet in
 * one counted report. The free functions at the end rebuild a member chain from its nodes, using
 * the quote and identifier tests to decide how an index is written.
 */
#include "webmodel/ES3WalkerBase.h"

#include "webmodel/GenericStatementHolder.h"
#include "webmodel/JsClass.h"

#include "foundation/KillThreadException.h"

#include "grammars/ES3TokenTypes.hpp"

#include <antlr/RecognitionException.hpp>

#include <iostream>
#include <vector>

// The class and interface are plain pointers taken from the type, so all three fields must change
// together; a null type clears them all.
void ScopeContext::Slot::set(parsedinfo::Type* type)
{
    scope = type;
    cls = type ? type->asJsClass() : nullptr;
    api = type ? type->getTypeAPI() : nullptr;
}

void ScopeGuard::enter(parsedinfo::Type* holder)
{
    if (holder) {
        m_scope.setCurrentScope(holder);
        return;
    }
    // One placeholder serves every guard; the static reference keeps it alive after a guard
    // restores its saved scope.
    static ParsedTypeRef placeholder(new parsedinfo::Type);
    m_scope.setCurrentScope(placeholder.get());
}

ES3WalkerBase::ES3WalkerBase() = default;

ES3WalkerBase::~ES3WalkerBase()
{
    // Both slots are emptied before the file unit is released, because the holders they refer to
    // came from it.
    scope.setStatementHolder(nullptr);
    scope.setCurrentScope(nullptr);
    scope.fileUnit = nullptr;
}

void ES3WalkerBase::enterFileScope(bool local)
{
    // With a holder already set, a non-local call changes nothing, so a walk that has gone local
    // stays local.
    if (!scope.getStatementHolder()) {
        if (!scope.fileUnit)
            scope.fileUnit = new JsFileUnit;
        JsClass* holder = local ? scope.fileUnit->localHolder() : scope.fileUnit->globalHolder();
        scope.setStatementHolder(holder);
        scope.setCurrentScope(holder);
    }
    if (local) {
        scope.setStatementHolder(scope.fileUnit->localHolder());
        scope.setCurrentScope(scope.fileUnit->localHolder());
    }
}

// The returned reference stays valid while later texts are added, since a rehash of the map does
// not move its elements.
const String& ES3WalkerBase::textString(const std::string& text)
{
    auto it = m_texts.find(text);
    if (it == m_texts.end())
        it = m_texts.emplace(text, String::fromStdString(text)).first;
    return it->second;
}

void ES3WalkerBase::checkStop()
{
    if (m_stopTest && m_stopTest())
        throw KillThreadException();
}

void ES3WalkerBase::reportError(const antlr::RecognitionException& ex)
{
    reportError(ex.toString());
}

void ES3WalkerBase::reportError(const std::string& s)
{
    // Counted whether or not a sink is set; warnings are forwarded here and raise the same count.
    ++m_reports;
    if (m_sink)
        m_sink(s);
    else
        std::cerr << s << std::endl;
}

void ES3WalkerBase::reportWarning(const std::string& s)
{
    reportError(s);
}

JsTypeRef makeDeferredJsType(const String& text, JsClass* scope)
{
    JsTypeRef deferred;
    deferred.setExpression(text, scope);
    return JsTypeRef(deferred);
}

bool isQuotedString(const String& text)
{
    if (text.isNull())
        throw String::StringNullDereference;
    const int n = text.length();
    // A lone quote character would otherwise match itself as both first and last.
    if (n < 2)
        return false;
    char16_t first = text.charAt(0);
    return (first == u'"' || first == u'\'') && text.charAt(n - 1) == first;
}

String unquoteString(const String& text)
{
    // Null is tested first because isQuotedString throws on it. Only escaped quotes are undone
    // below: 'it\'s' gives it's, while a backslash before another character stays.
    if (text.isNull() || !isQuotedString(text))
        return text;
    QString inner = text.toCString().mid(1, text.length() - 2);
    inner.replace(QLatin1String("\\\""), QLatin1String("\""));
    inner.replace(QLatin1String("\\'"), QLatin1String("'"));
    return String(inner);
}

bool isJavaIdentifier(const String& text)
{
    if (text.isNull())
        throw String::StringNullDereference;
    const QString s = text.toCString();
    if (s.isEmpty() || (s[0] >= QLatin1Char('0') && s[0] <= QLatin1Char('9')))
        return false;
    for (QChar c : s) {
        bool ok = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_');
        if (!ok)
            return false;
    }
    return true;
}

// Walks from the outermost node down through first children, the object each access applies to.
// For a["b"].c() it collects "()", ".c", ".b" and "a", which joined in reverse give a.b.c(). A
// null node gives an empty text.
std::string memberChainText(antlr::RefAST node)
{
    // Built from the right; the pieces are collected first and joined in reverse.
    std::vector<std::string> pieces;
    pieces.reserve(8);
    antlr::RefAST n = node;
    while (n) {
        const int type = n->getType();
        antlr::RefAST first = n->getFirstChild();
        if (type == ES3TokenTypes::CALL) {
            pieces.push_back("()");
        } else if (type == ES3TokenTypes::BYFIELD) {
            antlr::RefAST field = first ? first->getNextSibling() : antlr::RefAST();
            pieces.push_back("." + (field ? field->getText() : std::string()));
        } else if (type == ES3TokenTypes::BYINDEX) {
            antlr::RefAST index = first ? first->getNextSibling() : antlr::RefAST();
            String text = String::fromStdString(index ? index->getText() : std::string());
            if (isQuotedString(text)) {
                String name = unquoteString(text);
                // A quoted name reads like a field access, so a["b"] becomes a.b; a["x-y"] and
                // a[i] fall through to a[0].
                if (isJavaIdentifier(name)) {
                    pieces.push_back("." + name.toUtf8());
                    n = first;
                    continue;
                }
            }
            pieces.push_back("[0]");
        } else if (type == ES3TokenTypes::LITERAL_new) {
            pieces.push_back("new " + (first ? first->getText() : std::string()));
            // The constructed name ends the chain, so constructor arguments do not appear in the
            // text.
            break;
        } else {
            pieces.push_back(n->getText());
            break;
        }
        n = first;
    }
    size_t size = 0;
    for (const std::string& piece : pieces)
        size += piece.size();
    std::string text;
    text.reserve(size);
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it)
        text += *it;
    return text;
}
