#include "webmodel/JsClassTeardown.h"

#include "webmodel/JsClass.h"
#include "webmodel/JsCollection.h"

#include <utility>

JsClassTeardown::JsClassTeardown(JsClassTeardown&& other) noexcept
    : m_fields(std::exchange(other.m_fields, nullptr)),
      m_functions(std::exchange(other.m_functions, nullptr)),
      m_owned(std::exchange(other.m_owned, nullptr)),
      m_retained(std::move(other.m_retained)),
      m_classes(std::move(other.m_classes)),
      m_classCount(std::exchange(other.m_classCount, 0))
{
}

JsClassTeardown::~JsClassTeardown()
{
    delete m_fields;
    delete m_functions;
    delete m_owned;
}

void JsClassTeardown::takeCollections(JsCollection*& fields, JsCollection*& functions, JsNodeList*& owned)
{
    m_fields = std::exchange(fields, nullptr);
    m_functions = std::exchange(functions, nullptr);
    m_owned = std::exchange(owned, nullptr);
}

void JsClassTeardown::takeClass(JsClassRef&& cls)
{
    if (cls && m_classCount < m_classes.size())
        m_classes[m_classCount++] = std::move(cls);
}

void JsClassTeardown::release(JsClassTeardown&& parts)
{
    // Plain values: a class may go at the very end of a thread or of the program, after the
    // thread's objects with destructors have gone.
    thread_local JsClassTeardown* waiting = nullptr;
    thread_local bool freeing = false;
    if (freeing) {
        auto* held = new JsClassTeardown(std::move(parts));
        held->m_next = waiting;
        waiting = held;
        return;
    }
    freeing = true;
    {
        JsClassTeardown first(std::move(parts));
    }
    // Each part freed may free classes, which put their parts in the list.
    while (waiting) {
        JsClassTeardown* next = waiting;
        waiting = next->m_next;
        delete next;
    }
    freeing = false;
}
