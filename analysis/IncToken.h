#pragma once

#include "parsers/java/JavaToken.h"

// The token of incremental parses: besides its offset in the document text it knows its place
// in the document's token list, so the parser can tell which blocks an edit touched.
class IncToken : public JavaToken
{
public:
    IncToken() { setOffset(-1); }
    ~IncToken() override;

    static antlr::RefToken factory();

    // The token's position in the list; -1 once a re-lex dropped it.
    int index = -1;
};

// The token as an IncToken, or null for any other token.
inline IncToken* asIncToken(const antlr::RefToken& token)
{
    return dynamic_cast<IncToken*>(token.get());
}
