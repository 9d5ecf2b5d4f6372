#pragma once

// The hand-written half of the ES3 tree walker: the scope context (file unit, current scope,
// statement holder), the guard that restores the current scope, the file-scope entry, the
// switchable report of recognition errors, and the text helpers of the expression rules.

#include "webmodel/JsFileUnit.h"
#include "webmodel/JsTypeRef.h"
#include "webmodel/ParsedType.h"

#include <antlr/TreeParser.hpp>

#include <functional>
#include <string>
#include <unordered_map>

class JsClass;
namespace parsedinfo { class TypeAPI; }

using ParsedTypeRef = antlr_improved::RefCount<parsedinfo::Type>;

// The current scope and the statement holder, each with its model class and statement
// interface found once when it is set (the rules ask for them at nearly every node).
class ScopeContext
{
public:
    JsFileUnitRef fileUnit;

    ParsedTypeRef getCurrentScope() const { return m_current.scope; }
    ParsedTypeRef getStatementHolder() const { return m_holder.scope; }
    parsedinfo::TypeAPI* getTypeAPI() const { return m_current.api; }
    // The current scope and holder as model classes (null for the placeholder).
    JsClass* currentClass() const { return m_current.cls; }
    JsClass* holderClass() const { return m_holder.cls; }
    void setCurrentScope(parsedinfo::Type* scope) { m_current.set(scope); }
    void setStatementHolder(parsedinfo::Type* holder) { m_holder.set(holder); }

    struct Slot
    {
        ParsedTypeRef scope;
        JsClass* cls = nullptr;
        parsedinfo::TypeAPI* api = nullptr;
        void set(parsedinfo::Type* type);
    };

private:
    friend class ScopeGuard;
    Slot m_current;
    Slot m_holder;
};

// Saves the current scope on construction and puts it back on destruction (also when an
// exception leaves the rule).
class ScopeGuard
{
public:
    explicit ScopeGuard(ScopeContext& scope) : m_scope(scope), m_saved(scope.m_current) {}
    ~ScopeGuard() { m_scope.m_current = std::move(m_saved); }
    ScopeGuard(const ScopeGuard&) = delete;
    ScopeGuard& operator=(const ScopeGuard&) = delete;
    // Makes the holder current; none makes a placeholder without statement interface current.
    void enter(parsedinfo::Type* holder);

private:
    ScopeContext& m_scope;
    ScopeContext::Slot m_saved;
};

// Where the walker's recognition errors go: one line each. Unset, the standard error stream.
using Es3WalkerSink = std::function<void(const std::string&)>;

class ES3WalkerBase : public virtual antlr::TreeParser
{
public:
    ES3WalkerBase();
    ~ES3WalkerBase() override;

    void enterFileScope(bool local);
    ScopeContext& scopeContext() { return scope; }
    void setReportSink(Es3WalkerSink sink) { m_sink = std::move(sink); }
    // Asked between top-level statements; true stops the walk with KillThreadException.
    void setStopTest(std::function<bool()> test) { m_stopTest = std::move(test); }
    void checkStop();
    int reportCount() const { return m_reports; }

    void reportError(const antlr::RecognitionException& ex) override;
    void reportError(const std::string& s) override;
    void reportWarning(const std::string& s) override;

protected:
    // The String of a node text, made once per walk for each distinct text (names repeat).
    const String& textString(const std::string& text);

    ScopeContext scope;

private:
    std::unordered_map<std::string, String> m_texts;
    Es3WalkerSink m_sink;
    std::function<bool()> m_stopTest;
    int m_reports = 0;
};

// The type of an expression text in a scope, evaluated when first resolved.
JsTypeRef makeDeferredJsType(const String& text, JsClass* scope);
// The member chain of a node: names joined by ".", "()" per call, "[0]" per index unless the
// index is a quoted identifier, "new " before a constructed chain.
std::string memberChainText(antlr::RefAST node);
// Whether a text is quoted by two equal quote characters; the text without them and with the
// backslash before an inner quote removed.
bool isQuotedString(const String& text);
String unquoteString(const String& text);
// Non-empty, not starting with a digit, ASCII letters, digits and "_" only.
bool isJavaIdentifier(const String& text);
