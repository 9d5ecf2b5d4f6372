/*
 * Builds the two top-level scopes of a script file and finds the function scope at a text
 * position. The constructor creates both scope classes, ties them to the unit, declares the common
 * names in them and puts the local scope inside the global one. The search then starts from either
 * scope and descends through nested function bodies.
 */
#include "webmodel/JsFileUnit.h"

#include "webmodel/GenericStatementHolder.h"
#include "webmodel/JsClass.h"
#include "webmodel/JsCollection.h"
#include "webmodel/JsField.h"
#include "webmodel/JsMethodType.h"

namespace {

const String windowTypeId("15");

void declareFileNames(JsClass* holder, JsTypeRef& scope, bool withThis)
{
    if (withThis)
        holder->addMember(JsTypeRef(scope), true, String("this"))->setReadOnly(true);
    else {
        holder->addMember(JsTypeRef(scope), true, String("self"));
        holder->addMember(JsTypeRef(scope), true, String("window"));
    }
}

} // namespace

JsFileUnit::JsFileUnit()
    : m_name(String::emptyString()), m_includes(RefVector<Object>::allocate()), m_globalScope(windowTypeId), m_localScope(windowTypeId)
{
    m_globalScope.bindTo(nullptr);
    m_localScope.bindTo(nullptr);
    JsClass* global = m_globalScope.resolveOrCreate(newScopeHolder, nullptr, nullptr);
    JsClass* local = m_localScope.resolveOrCreate(newScopeHolder, nullptr, nullptr);
    // The expression evaluation reaches the unit's overlay classes through this link from a scope.
    global->setFileUnit(this);
    local->setFileUnit(this);
    declareFileNames(global, m_globalScope, true);
    declareFileNames(local, m_localScope, true);
    declareFileNames(global, m_globalScope, false);
    declareFileNames(local, m_localScope, false);
    // A first name not found in the local scope is looked up in the global one through this link.
    local->setEnclosingScope(global);
}

JsFileUnit::~JsFileUnit() = default;

// Runs a binary search over the functions of one scope and repeats it inside the body that holds
// the position, until no nested body does. It relies on functions being in text order with
// separate bodies. Without a hit the starting scope is returned.
JsClassRef JsFileUnit::findScopeAt(int line, int column, bool local)
{
    JsClass* c = local ? localHolder() : globalHolder();
    bool descended = true;
    while (c && descended) {
        descended = false;
        const JsCollection* functions = c->getMethodCollection();
        int lo = 0;
        int hi = functions->size() - 1;
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            auto* member = static_cast<JsField*>(functions->get(mid));
            auto* fn = member ? dynamic_cast<JsMethodType*>(member->type().resolve()) : nullptr;
            if (!fn || fn->isBuiltin()) {
                // A slot without a script function has no body to compare, so the search goes on
                // to its right.
                lo = mid + 1;
                continue;
            }
            JsClass* body = fn->getBodyScope();
            // For a body from 3:10 to 5:1, position 3:10 goes left, 3:11 and 5:1 are inside, and
            // 5:2 goes right.
            if (line < body->startLine() || (line == body->startLine() && column <= body->startColumn())) {
                hi = mid - 1;
            } else if (line < body->endLine() || (line == body->endLine() && column <= body->endColumn())) {
                c = body;
                descended = true;
                break;
            } else {
                lo = mid + 1;
            }
        }
    }
    return JsClassRef(c);
}
