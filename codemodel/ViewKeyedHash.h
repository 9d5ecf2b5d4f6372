#pragma once

#include <cstddef>
#include <functional>

// Hash and equality of hash tables whose keys (std::string, std::u16string) are looked
// up by a view of their text, without making a key for every lookup.
template <class View>
struct ViewKeyedHash
{
    using is_transparent = void;
    size_t operator()(View text) const noexcept { return std::hash<View>()(text); }
};

template <class View>
struct ViewKeyedEqual
{
    using is_transparent = void;
    bool operator()(View a, View b) const noexcept { return a == b; }
};
