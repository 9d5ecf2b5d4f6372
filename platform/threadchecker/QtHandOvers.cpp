// Built into every program of a thread-checker build, and only there (see the top-level
// CMakeLists.txt).
//
// Qt is not built with the thread checker: its event queues hand events from one thread to
// another under Qt's own locks (atomics and futexes), which the checker does not see, and the
// suppression list tells the checker to leave alone the memory work that Qt's own code does
// (tests/support/tsan-suppressions.txt). What our code hands over through Qt must then be
// told to the checker, or the receiver's first reading of it looks like a race. Each hand-over
// orders only what really travels through it, so that an unrelated emission or post never
// hides a race:
//
// - A signal's emission releases its sender; the delivery of a queued call acquires the
//   sender that the call carries. A slot queued in another thread thus sees what the
//   emitting thread wrote before the emission, and nothing is ordered for a timer or an
//   event that the emission did not queue.
// - Our own posts (QCoreApplication::postEvent) release the event itself, and its delivery
//   acquires it: the checker resets what it knows of an address when the event's memory is
//   freed, so a later event at the same address takes over nothing.
// - QObject::deleteLater releases the object, and the delivery of its deferred delete
//   acquires it.
// - A function that our code queues (QMetaObject::invokeMethod or QTimer::singleShot with a
//   function) travels in a slot object that Qt counts with its own atomics: the caller writes
//   its captures, the thread that runs it reads them, and whichever thread drops the last count
//   frees them, often the caller again. The slot object travels inside one of ours, which
//   releases itself before it is queued, acquires itself for the call and releases itself when
//   the call returns, and acquires itself before it frees the caller's object.
//
// What our code itself reads and writes, in a slot, a timer or a queued function, is checked
// like any other code: a worker that writes what a timer reads, with no lock and no hand-over,
// is reported, also when it emits another signal or posts another event in between
// (tests/platform/tst_threadchecker.cpp shows it).

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <QTimer>

#include <QtCore/private/qobject_p.h>

#include <dlfcn.h>

extern "C" {
void __tsan_acquire(void* address);
void __tsan_release(void* address);
}

namespace {

// Tells the checker what the delivery of `event` to `receiver` takes over from the thread that
// queued it.
bool takeOver(void** data)
{
    auto* receiver = static_cast<QObject*>(data[0]);
    auto* event = static_cast<QEvent*>(data[1]);
    if (!event)
        return false;
    __tsan_acquire(event);
    switch (event->type()) {
    case QEvent::MetaCall:
        if (const QObject* sender = static_cast<QAbstractMetaCallEvent*>(event)->sender())
            __tsan_acquire(const_cast<QObject*>(sender));
        break;
    case QEvent::DeferredDelete:
        if (receiver)
            __tsan_acquire(receiver);
        break;
    default:
        break;
    }
    return false; // the event goes on to its receiver as usual
}

void signalEmitted(QObject* sender, int, void**)
{
    __tsan_release(sender);
}

struct Installer
{
    Installer()
    {
        static QSignalSpyCallbackSet callbacks{&signalEmitted, nullptr, nullptr, nullptr};
        qt_register_signal_spy_callbacks(&callbacks);
        QInternal::registerCallback(QInternal::EventNotifyCallback, &takeOver);
    }
} installer;

class HandedOverSlot : public QtPrivate::QSlotObjectBase
{
public:
    explicit HandedOverSlot(QtPrivate::QSlotObjectBase* inner) : QSlotObjectBase(&impl), m_inner(inner)
    {
        __tsan_release(this);
    }

private:
    static void impl(int which, QSlotObjectBase* base, QObject* receiver, void** arguments, bool* result)
    {
        auto* self = static_cast<HandedOverSlot*>(base);
        switch (which) {
        case Destroy:
            __tsan_acquire(self);
            self->m_inner->destroyIfLastRef();
            delete self;
            break;
        case Call:
            __tsan_acquire(self);
            self->m_inner->call(receiver, arguments);
            __tsan_release(self);
            break;
        case Compare:
            *result = self->m_inner->compare(arguments);
            break;
        default:
            break;
        }
    }

    QtPrivate::QSlotObjectBase* const m_inner;
};

// Qt's own definition of a function this file stands in for.
template <class Function>
Function qtDefinition(const char* mangledName)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, mangledName));
}

} // namespace

bool QMetaObject::invokeMethodImpl(QObject* object, QtPrivate::QSlotObjectBase* slot, Qt::ConnectionType type,
                                   void* ret)
{
    using Function = bool (*)(QObject*, QtPrivate::QSlotObjectBase*, Qt::ConnectionType, void*);
    static const auto qt = qtDefinition<Function>(
        "_ZN11QMetaObject16invokeMethodImplEP7QObjectPN9QtPrivate15QSlotObjectBaseEN2Qt14ConnectionTypeEPv");
    return qt(object, slot ? new HandedOverSlot(slot) : nullptr, type, ret);
}

void QTimer::singleShotImpl(int msec, Qt::TimerType timerType, const QObject* receiver,
                            QtPrivate::QSlotObjectBase* slot)
{
    using Function = void (*)(int, Qt::TimerType, const QObject*, QtPrivate::QSlotObjectBase*);
    static const auto qt = qtDefinition<Function>(
        "_ZN6QTimer14singleShotImplEiN2Qt9TimerTypeEPK7QObjectPN9QtPrivate15QSlotObjectBaseE");
    qt(msec, timerType, receiver, slot ? new HandedOverSlot(slot) : nullptr);
}

void QCoreApplication::postEvent(QObject* receiver, QEvent* event, int priority)
{
    using Function = void (*)(QObject*, QEvent*, int);
    static const auto qt = qtDefinition<Function>("_ZN16QCoreApplication9postEventEP7QObjectP6QEventi");
    __tsan_release(event);
    qt(receiver, event, priority);
}

void QObject::deleteLater()
{
    using Function = void (*)(QObject*);
    static const auto qt = qtDefinition<Function>("_ZN7QObject11deleteLaterEv");
    __tsan_release(this);
    qt(this);
}
