#include "parsers/java/JavaToken.h"

// A token fits one block of the token cache (a larger one would bypass the cache).
static_assert(sizeof(JavaToken) <= 72);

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
