#pragma once

// Narrowing of counts and lengths to the signed 32-bit numbers of the model; a value
// out of range is an inconsistency, thrown as the C string IntCastError.

#include <concepts>
#include <limits>
#include <utility>

inline constexpr const char* IntCastError = "int_cast() exception";

template <std::integral T>
int int_cast(T value)
{
    if (!std::in_range<int>(value))
        throw IntCastError;
    return static_cast<int>(value);
}
