#include "parsers/java/TokenRange.h"

#include <typeinfo>

namespace {

class EmptyRangeToken final : public antlr::Token
{
public:
    EmptyRangeToken()
        : antlr::Token(0)
    {
    }
};

} // namespace

antlr::RefToken emptyRangeToken()
{
    return antlr::RefToken(new EmptyRangeToken);
}

bool isEmptyRangeToken(const antlr::RefToken& token)
{
    // EmptyRangeToken has no subclasses: an exact type test is the cast's answer, cheaper.
    return token && typeid(*token.get()) == typeid(EmptyRangeToken);
}
