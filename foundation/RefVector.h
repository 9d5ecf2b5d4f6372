#pragma once

// A growable vector of counted references, itself shared by counting: copies of a
// RefVector see one vector, so an owner can hand out a snapshot of a member list.

#include "foundation/CountedHandle.h"

#include <vector>

class Object;

template <class T = Object>
class RefVector : public CountedHandle<std::vector<antlr_improved::RefCount<T>>>
{
    using Base = CountedHandle<std::vector<antlr_improved::RefCount<T>>>;

public:
    using Element = antlr_improved::RefCount<T>;
    using Vector = std::vector<Element>;

    // A null handle; allocate() makes the empty vector.
    RefVector() noexcept = default;

    static RefVector allocate()
    {
        RefVector v;
        v.reset(Base::makeNode());
        return v;
    }

    int size() const noexcept { return this->payload() ? static_cast<int>(this->payload()->size()) : 0; }
    bool isEmpty() const noexcept { return size() == 0; }

    // A new reference to the element at index; null outside 0 .. size - 1.
    Element get(int index) const
    {
        if (index < 0 || index >= size())
            return Element();
        return (*this->payload())[static_cast<size_t>(index)];
    }

    // Mutations on a null handle allocate its vector first.
    void add(Element element) { vec().push_back(std::move(element)); }
    void set(int index, Element element)
    {
        if (index >= 0 && index < size())
            vec()[static_cast<size_t>(index)] = std::move(element);
    }
    void erase(int index)
    {
        if (index >= 0 && index < size())
            vec().erase(vec().begin() + index);
    }
    // Removes the elements first .. last - 1 (clipped to the vector).
    void erase(int first, int last)
    {
        first = first < 0 ? 0 : first;
        last = last > size() ? size() : last;
        if (first < last)
            vec().erase(vec().begin() + first, vec().begin() + last);
    }
    void removeAll()
    {
        if (this->payload())
            this->payload()->clear();
    }

    typename Vector::const_iterator begin() const { return this->payload() ? this->payload()->cbegin() : emptyVector().cbegin(); }
    typename Vector::const_iterator end() const { return this->payload() ? this->payload()->cend() : emptyVector().cend(); }

private:
    Vector& vec()
    {
        if (!this->payload())
            this->reset(Base::makeNode());
        return *this->payload();
    }
    static const Vector& emptyVector()
    {
        static const Vector empty;
        return empty;
    }
};
