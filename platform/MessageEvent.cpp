/*
 * Numbered messages share one Qt event type, which is how a receiver tells them from other events
 * before casting. The poster's handOver() and the receiver's from() are a release and acquire pair
 * on the event's address, compiled in only under the thread sanitizer.
 */
#include "platform/MessageEvent.h"

#if defined(__SANITIZE_THREAD__)
#define QUENDRAIL_THREAD_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define QUENDRAIL_THREAD_CHECKER 1
#endif
#endif

#ifdef QUENDRAIL_THREAD_CHECKER
extern "C" {
void __tsan_acquire(void* address);
void __tsan_release(void* address);
}
#endif

MessageEvent::MessageEvent(int message, quintptr wParam, qintptr lParam)
    : QEvent(eventType()), m_message(message), m_wParam(wParam), m_lParam(lParam)
{
}

QEvent::Type MessageEvent::eventType()
{
    // Registered once and kept: a second registration would give another number, and from() would
    // reject events built with the first.
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

MessageEvent* MessageEvent::from(QEvent* event)
{
    if (!event)
        return nullptr;
#ifdef QUENDRAIL_THREAD_CHECKER
    // Pairs with handOver(); an address nothing was handed over at is ignored by the checker.
    __tsan_acquire(event);
#endif
    return event->type() == eventType() ? static_cast<MessageEvent*>(event) : nullptr;
}

void MessageEvent::handOver()
{
#ifdef QUENDRAIL_THREAD_CHECKER
    __tsan_release(this);
#endif
}
