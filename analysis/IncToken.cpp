#include "analysis/IncToken.h"

static_assert(sizeof(IncToken) <= 96, "token block size of the token cache");

IncToken::~IncToken() = default;

antlr::RefToken IncToken::factory()
{
    return antlr::RefToken(new IncToken);
}
