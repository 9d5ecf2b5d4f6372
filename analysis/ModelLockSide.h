#pragma once

// Holds one side of the code model's lock (the serialize semaphore or the write mutex) from
// lock() to release() or destruction; the parses of every kind of source file use it.

#include <QtGlobal>

#include <sstream>
#include <string>

template <class Side>
class SideHolder
{
public:
    explicit SideHolder(Side& side) : side(side) {}
    ~SideHolder() { release(); }
    SideHolder(const SideHolder&) = delete;
    SideHolder& operator=(const SideHolder&) = delete;
    void lock() { held = side.Lock(); }
    void release()
    {
        if (held)
            side.Unlock();
        held = false;
    }
    bool isHeld() const { return held; }

private:
    Side& side;
    bool held = false;
};

// An object's address as the parse log lines show it.
inline std::string hexAddress(const void* p)
{
    std::ostringstream s;
    s << std::hex << reinterpret_cast<quintptr>(p);
    return s.str();
}
