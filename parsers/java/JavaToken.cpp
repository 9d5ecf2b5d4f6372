#include "parsers/java/JavaToken.h"

#include <typeinfo>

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
    const antlr::Token* raw = token.get();
    // Nearly every token is a plain JavaToken: an exact type test is far cheaper than the cast.
    if (typeid(*raw) == typeid(JavaToken))
        return static_cast<const JavaToken*>(raw)->JavaToken::getOffset();
    if (const auto* t = dynamic_cast<const JavaToken*>(raw))
        return t->getOffset();
    return -1;
}
