#include "parsers/java/TokenRange.h"

namespace {

class EmptyRangeToken : public antlr::Token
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
    return token && dynamic_cast<const EmptyRangeToken*>(token.get()) != nullptr;
}
