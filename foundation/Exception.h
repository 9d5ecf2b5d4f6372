/*
 * Gives a separately catchable Throwable type that adds no state.
 */
#pragma once

#include "foundation/Throwable.h"

class Exception : public Throwable
{
public:
    explicit Exception(const String& message) : Throwable(message) {}
};
