#pragma once

// A counted fixed-length array of String values (each starting null), as the code
// model hands out lists of names.

#include "foundation/RefArray.h"
#include "foundation/String.h"

class StringArray : public CountedArray<String>
{
public:
    using CountedArray<String>::CountedArray;
};
