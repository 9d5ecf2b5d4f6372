#include "analysis/IncToken.h"

#include <atomic>

// The editor's tokens are made in the pool blocks of the parser's tokens: they must fit them.
static_assert(sizeof(IncToken) <= 96, "a token and its reference record fit one block of the node pool");

IncToken::~IncToken() = default;

antlr::RefToken IncToken::factory()
{
    return antlr::RefToken(new IncToken);
}

namespace {
std::atomic<uint64_t> placementChanges{0};
}

uint64_t IncToken::placementCount()
{
    return placementChanges.load(std::memory_order_acquire);
}

void IncToken::notePlacementChange()
{
    placementChanges.fetch_add(1, std::memory_order_acq_rel);
}
