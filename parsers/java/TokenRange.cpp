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
    // Ranges are closed empty often; one marker per thread saves a token for each of them.
    thread_local const antlr::RefToken marker(new EmptyRangeToken);
    return marker;
}

bool isEmptyRangeToken(const antlr::RefToken& token)
{
    // EmptyRangeToken has no subclasses: an exact type test is the cast's answer, cheaper. Its
    // type's name is local to this file, so with it on the left the test compares addresses only
    // (a name shared between libraries would be compared as a string).
    return token && typeid(EmptyRangeToken) == typeid(*token.get());
}
