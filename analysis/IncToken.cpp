#include "analysis/IncToken.h"

// The editor's tokens share the token cache of the parser's tokens: they must fit its blocks.
static_assert(sizeof(IncToken) <= 72);

static_assert(sizeof(IncToken) <= 96, "token block size of the token cache");

IncToken::~IncToken() = default;

antlr::RefToken IncToken::factory()
{
    return antlr::RefToken(new IncToken);
}
