/*
 * Gives an exception its message, copied in when it is constructed.
 */
#include "foundation/Throwable.h"

Throwable::Throwable(const String& message)
{
    m_message = message;
}

Throwable::~Throwable() = default;
