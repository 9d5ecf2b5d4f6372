/*
 * Defines an error type that only passes its message to Throwable.
 */
#pragma once

#include "foundation/Throwable.h"

class Error : public Throwable
{
public:
    explicit Error(const String& message) : Throwable(message) {}
};
