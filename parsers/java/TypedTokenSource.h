#pragma once

#include <antlr/TokenRefCount.hpp>

// A token source that tells each token's type along with it: the parser's queue reads the type of
// every token as it arrives, and asking the token is a virtual call into the runtime.
class TypedTokenSource
{
public:
    virtual ~TypedTokenSource() = default;

    virtual antlr::RefToken nextTokenWithType(int& type) = 0;
};
