/*
 * Creates tokens in pooled blocks and reads a token's offset or text through the runtime's base
 * type. Both readers test for the exact JavaToken class first, which avoids virtual calls, and
 * then fall back to slower paths.
 */
#include "parsers/java/JavaToken.h"

#include "parsers/java/ReferenceBlocks.h"

#include <antlr/TokenRefCount.hpp>

#include <typeinfo>

static_assert(sizeof(JavaToken) <= 96, "a token and its reference record fit one block of the node pool");

namespace {

typedef ReferenceBlocks<antlr::TokenRef> TokenReferenceBlocks;

} // namespace

void* JavaToken::operator new(std::size_t size)
{
    return TokenReferenceBlocks::allocate(size, NodeBlockPool::Kind::Token);
}

void JavaToken::operator delete(void* p, std::size_t size) noexcept
{
    TokenReferenceBlocks::release(p, size);
}

JavaToken::JavaToken()
{
    TokenReferenceBlocks::adopt(this);
}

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
    // Classes derived from JavaToken fail the exact test above and land here, where the virtual
    // call respects their own getOffset.
    if (const auto* t = dynamic_cast<const JavaToken*>(raw))
        return t->getOffset();
    return -1;
}

const std::string& tokenTextInPlace(const antlr::Token& token, std::string& copy)
{
    if (typeid(token) == typeid(JavaToken))
        return static_cast<const JavaToken&>(token).textInPlace();
    // The returned reference now points into the caller's string, so it changes when that string
    // is reused.
    copy = token.getText();
    return copy;
}
