#pragma once

// Counted fixed-length arrays: the length is fixed at creation and every element
// starts default-made (a null reference, a null String). Copies share one array.

#include "foundation/CountedHandle.h"
#include "foundation/IntCast.h"

#include <QtGlobal>

#include <memory>

class Object;

template <class E>
struct CountedArrayRecord
{
    explicit CountedArrayRecord(int n) : elements(std::make_unique<E[]>(static_cast<size_t>(n))), length(n) {}
    std::unique_ptr<E[]> elements;
    int length;
};

template <class E>
class CountedArray : public CountedHandle<CountedArrayRecord<E>>
{
    using Base = CountedHandle<CountedArrayRecord<E>>;

public:
    // A null handle.
    CountedArray() noexcept = default;
    // A new array of length default elements; a negative length throws IntCastError.
    template <std::integral L>
    explicit CountedArray(L length)
    {
        int n = int_cast(length);
        if (n < 0)
            throw IntCastError;
        this->reset(Base::makeNode(n));
    }

    int length() const noexcept { return this->payload() ? this->payload()->length : 0; }

    // The element at index; callers stay within 0 .. length - 1.
    E* at(int index) const noexcept
    {
        Q_ASSERT(index >= 0 && index < length());
        return &this->payload()->elements[static_cast<size_t>(index)];
    }
    E& operator[](int index) const noexcept { return *at(index); }

    E* begin() const noexcept { return this->payload() ? this->payload()->elements.get() : nullptr; }
    E* end() const noexcept { return begin() + length(); }
};

template <class T = Object>
class RefArray : public CountedArray<antlr_improved::RefCount<T>>
{
public:
    using CountedArray<antlr_improved::RefCount<T>>::CountedArray;
};
