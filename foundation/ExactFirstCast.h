#pragma once

// A cast for hot paths where nearly every object is of the target class itself: the exact
// type is compared first (one comparison), and only an object of another class goes through
// dynamic_cast, which walks the class hierarchy. Same answer as dynamic_cast<T*>(p).

#include <typeinfo>

template <class T, class U>
T* exactFirstCast(U* p)
{
    if (!p)
        return nullptr;
    if (typeid(*p) == typeid(T))
        return static_cast<T*>(p);
    return dynamic_cast<T*>(p);
}
