#pragma once

// What a class of the JavaScript model owns, freed after the class itself: the members of one
// class hold the types of the next, so a chain of members ("a.b.b...") or of functions in
// functions would otherwise be freed by a recursion as deep as the chain. The first class that
// goes on a thread frees what it owned, and what the classes freed meanwhile owned, one after
// the other before it returns; a class freed during that only hands its parts over.

#include "webmodel/JsTypeRef.h"

#include "foundation/RefVector.h"

#include <array>
#include <cstddef>

class JsCollection;
class JsNodeList;

class JsClassTeardown
{
public:
    JsClassTeardown() = default;
    JsClassTeardown(JsClassTeardown&& other) noexcept;
    JsClassTeardown& operator=(JsClassTeardown&& other) = delete;
    JsClassTeardown(const JsClassTeardown&) = delete;
    JsClassTeardown& operator=(const JsClassTeardown&) = delete;
    // Frees the parts (only ever called for parts that the teardown loop took).
    ~JsClassTeardown();

    void takeCollections(JsCollection*& fields, JsCollection*& functions, JsNodeList*& owned);
    void takeRetained(RefVector<Object>& retained) { m_retained = std::move(retained); }
    // A class the going class refers to (its element type, a function's body scope or return type).
    void takeClass(JsClassRef&& cls);

    // Frees the parts now, or after the class being freed on this thread.
    static void release(JsClassTeardown&& parts);

private:
    JsCollection* m_fields = nullptr;
    JsCollection* m_functions = nullptr;
    JsNodeList* m_owned = nullptr;
    RefVector<Object> m_retained;
    std::array<JsClassRef, 3> m_classes;
    size_t m_classCount = 0;
    JsClassTeardown* m_next = nullptr; // in the list of parts waiting to be freed
};
