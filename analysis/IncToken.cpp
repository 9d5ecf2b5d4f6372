#include "analysis/IncToken.h"

// The editor's tokens are made in the pool blocks of the parser's tokens: they must fit them.
static_assert(sizeof(IncToken) <= 96, "a token and its reference record fit one block of the node pool");

IncToken::~IncToken() = default;

antlr::RefToken IncToken::factory()
{
    return antlr::RefToken(new IncToken);
}
