#pragma once

#include "parsers/java/JavaToken.h"

#include <cstdint>

// The token of incremental parses: besides its offset in the document text it knows its place
// in the document's token list, so the parser can tell which blocks an edit touched.
class IncToken : public JavaToken
{
public:
    IncToken() { setOffset(-1); }
    ~IncToken() override;

    static antlr::RefToken factory();

    // How often a token of an editor's stream was given another line or column: what keeps
    // records by place reads them again when it changed.
    static uint64_t placementCount();
    // A token was placed elsewhere than it was.
    static void notePlacementChange();

    // The token's position in the list; -1 once a re-lex dropped it.
    int index = -1;
};

// The token as an IncToken, or null for any other token.
inline IncToken* asIncToken(const antlr::RefToken& token)
{
    return dynamic_cast<IncToken*>(token.get());
}
