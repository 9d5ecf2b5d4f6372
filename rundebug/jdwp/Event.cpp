/*
 * Ties the mirrors made for a stop to the life of its event.
 */
#include "rundebug/jdwp/Event.h"

#include "rundebug/jdwp/StackFrame.h"
#include "rundebug/jdwp/VirtualMachine.h"

namespace jdwp {

Event::~Event() = default;

LocatableEvent::LocatableEvent(VirtualMachine* vm, int requestId, quint64 threadId,
                               Location* location)
    : Event(requestId),
      vm_(vm ? vm->lifeToken() : nullptr),
      threadId_(threadId),
      location_(location),
      thread_(std::make_unique<ThreadReference>(vm, threadId))
{
}

LocatableEvent::~LocatableEvent()
{
    // Frames point at value mirrors, so they go before freeValues() frees those.
    thread_.reset();
    if (vm_ && *vm_)
        (*vm_)->freeValues();
}

} // namespace jdwp
