#pragma once

#include "parsers/java/JavaToken.h"

#include <cstdint>
#include <typeinfo>

// The token of incremental parses: besides its offset in the document text it knows its place
// in the document's token list, so the parser can tell which blocks an edit touched.
// A token of a stream's list keeps its offset, line and index relative to the anchor of the run
// of tokens it belongs to: an edit moves the runs behind it, not every token of the rest of the
// file. A token the list no longer holds keeps its last place on its own.
class IncToken : public JavaToken
{
public:
    // What a run of tokens adds to the places its tokens keep.
    struct Anchor
    {
        int offset = 0;
        int line = 0;
        int index = 0;
    };

    IncToken() { setOffset(-1); }
    ~IncToken() override;

    static antlr::RefToken factory();

    // How often a token of an editor's stream was given another line or column: what keeps
    // records by place reads them again when it changed.
    static uint64_t placementCount();
    // A token was placed elsewhere than it was.
    static void notePlacementChange();

    int getOffset() const override { return JavaToken::getOffset() + (anchor ? anchor->offset : 0); }
    void setOffset(int offset) override { JavaToken::setOffset(offset - (anchor ? anchor->offset : 0)); }
    int getLine() const override { return line + (anchor ? anchor->line : 0); }
    void setLine(int l) override { line = l - (anchor ? anchor->line : 0); }

    // The token's position in the list; -1 once a re-lex dropped it.
    int index() const { return ownIndex + (anchor ? anchor->index : 0); }
    void setIndex(int i) { ownIndex = i - (anchor ? anchor->index : 0); }

    // Keeps the token's place relative to `to` from now on (null: on its own).
    void attach(const Anchor* to)
    {
        const int offset = getOffset();
        const int l = getLine();
        const int i = index();
        anchor = to;
        setOffset(offset);
        setLine(l);
        setIndex(i);
    }
    const Anchor* anchoredTo() const { return anchor; }

private:
    const Anchor* anchor = nullptr;
    int ownIndex = -1;
};

// The token as an IncToken when it is one (no class derives from it, so no cast searches the
// class tree), or null.
inline const IncToken* exactIncToken(const antlr::Token* token)
{
    return token && typeid(*token) == typeid(IncToken) ? static_cast<const IncToken*>(token) : nullptr;
}

// The token as an IncToken, or null for any other token.
inline IncToken* asIncToken(const antlr::RefToken& token)
{
    return dynamic_cast<IncToken*>(token.get());
}
