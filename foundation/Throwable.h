#pragma once

// Java-like exceptions: created with new, thrown as pointers and caught by pointer to
// their class; the handler that catches one deletes it (or hands it to a RefCount).

#include "foundation/Object.h"

class Throwable : public Object
{
public:
    // The message is copied with the initialisation check, so a default (null, empty)
    // String throws String::StringUninitialized instead of constructing.
    explicit Throwable(const String& message);
    ~Throwable() override;

    const String& getMessage() const { return m_message; }

private:
    String m_message;
};
