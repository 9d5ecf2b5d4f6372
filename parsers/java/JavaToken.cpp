#include "parsers/java/JavaToken.h"

static_assert(sizeof(JavaToken) <= 96, "token block size of the token cache");

antlr::RefToken JavaToken::factory()
{
    return antlr::RefToken(new JavaToken);
}

int tokenOffset(const antlr::RefToken& token)
{
    if (!token)
        return -1;
    if (const auto* t = dynamic_cast<const JavaToken*>(token.get()))
        return t->getOffset();
    return -1;
}
