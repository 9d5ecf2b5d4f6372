/*
 * Splits the tokens of a new text into a head shared with the previous stream, a changed run and a
 * shared tail, and answers an incremental parser's questions about them. Reading goes through
 * nextToken and seekToIndex, while enterBlock tells the stream where the parse stands relative to
 * the changed run. Blocks remembered during one parse are looked up in the next, so each stream is
 * built from its predecessor after that one's parse. Kept token objects are shared between the
 * two, and building the new stream moves the tail tokens of the old one.
 */
#pragma once

// A small incremental token source over ES3 text for tests: re-lexes the whole new text, keeps
// the previous token objects before and after the changed run (moving those after it to their new
// positions) and keeps the block maps between parses.

#include "parsers/java/IncTokenStream.h"
#include "parsers/java/JavaToken.h"
#include "parsers/web/ES3Lexer.h"

#include <antlr/CharInputBuffer.hpp>

#include <algorithm>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class Es3IncTokenStream : public IncTokenStream
{
public:
    typedef std::map<std::pair<int, int>, IncBlockRecord> BlockMap;

    Es3IncTokenStream(const std::string& text, const Es3IncTokenStream* previous)
    {
        const std::vector<antlr::RefToken> fresh = lexAll(text);
        if (!previous) {
            tokens = fresh;
            // With no predecessor the whole text counts as changed: the region starts at 0, the
            // shift stays 0 and there are no old blocks to find.
            regionLength = static_cast<int>(tokens.size());
        } else {
            const std::vector<antlr::RefToken>& old = previous->tokens;
            size_t prefix = 0;
            // The offset must agree as well as type and text, so a token pushed along by added
            // blanks ends the head.
            while (prefix < old.size() && prefix < fresh.size() && same(old[prefix], fresh[prefix])
                && tokenOffset(old[prefix]) == tokenOffset(fresh[prefix]))
                ++prefix;
            size_t suffix = 0;
            // The bounds keep the tail from overlapping the head. Old tokens a, a, EOF against new
            // a, a, a, EOF, with the first two in place, give prefix 2 and suffix 1, hence region
            // start 2, length 1 and shift 1.
            while (suffix < old.size() - prefix && suffix < fresh.size() - prefix
                && same(old[old.size() - 1 - suffix], fresh[fresh.size() - 1 - suffix]))
                ++suffix;
            tokens.assign(old.begin(), old.begin() + static_cast<std::ptrdiff_t>(prefix));
            tokens.insert(tokens.end(), fresh.begin() + static_cast<std::ptrdiff_t>(prefix),
                fresh.end() - static_cast<std::ptrdiff_t>(suffix));
            for (size_t i = 0; i < suffix; ++i) {
                // This copies the reference, not the token: the setters below change the object
                // the previous stream holds too, which keeps its identity for whatever refers to
                // it.
                antlr::RefToken kept = old[old.size() - suffix + i];
                const antlr::RefToken& now = fresh[fresh.size() - suffix + i];
                kept->setLine(now->getLine());
                kept->setColumn(now->getColumn());
                static_cast<JavaToken*>(kept.get())->setOffset(tokenOffset(now));
                tokens.push_back(kept);
            }
            regionStart = static_cast<int>(prefix);
            regionLength = static_cast<int>(fresh.size() - prefix - suffix);
            shift = static_cast<int>(fresh.size()) - static_cast<int>(old.size());
            // Only the blocks remembered in the last parse are carried over; one that was not
            // remembered again there can no longer be found.
            previousBlocks = previous->newBlocks;
        }
        // Keyed by address, so a token that was replaced in this text has no index; the references
        // in tokens keep these addresses valid.
        for (size_t i = 0; i < tokens.size(); ++i)
            indexOf[tokens[i].get()] = static_cast<int>(i);
    }

    antlr::RefToken nextToken() override
    {
        // Reading past the end repeats the last token, the EOF that lexAll puts there; it also
        // keeps the list non-empty, so size() - 1 cannot wrap.
        const size_t i = std::min(position, tokens.size() - 1);
        ++position;
        // A high-water mark capped at the token count: seeking back and reading again does not
        // lower it.
        delivered = std::max(delivered, static_cast<int>(std::min(position, tokens.size())));
        return tokens[i];
    }

    int tokenIndex(const antlr::RefToken& token) const override
    {
        auto it = indexOf.find(token.get());
        return it == indexOf.end() ? -1 : it->second;
    }
    void enterBlock(int startIndex) override
    {
        // Blocks starting before the region leave the state as it was, so it never returns to
        // Before. With start 2 and length 1, index 2 gives Inside and 3 gives After; with length 0
        // no index gives Inside.
        if (startIndex >= regionStart + regionLength)
            state = After;
        else if (startIndex >= regionStart)
            state = Inside;
    }
    bool isInsideEditRegion() const override { return state == Inside; }
    int currentShift() const override { return state == After ? shift : 0; }
    int editRegionStart() const override { return regionStart; }
    int editRegionLength() const override { return regionLength; }
    const IncBlockRecord* findPreviousBlock(int oldStartIndex, int siteId) const override
    {
        // The key uses the index in the old token list, so a caller behind the edit has to take
        // off the shift first. The returned pointer stays valid as long as this stream, whose old
        // map is not changed after construction.
        auto it = previousBlocks.find({oldStartIndex, siteId});
        return it == previousBlocks.end() ? nullptr : &it->second;
    }
    bool hasRelexedToken(int fromIndex, int toIndex) override
    {
        // Both ranges are half-open. With region start 2 and length 1, the range 0 to 2 misses it
        // and 2 to 3 meets it; a pure deletion has length 0 and always gives false.
        return fromIndex < regionStart + regionLength && regionStart < toIndex && regionLength > 0;
    }
    int deliveredCount() const override { return delivered; }
    void seekToIndex(int index) override { position = static_cast<size_t>(index); }
    void noteReusedRoot(const antlr::RefAST& root) override { reusedRoots.push_back(root); }
    // A second record for the same start and site replaces the first.
    void rememberBlock(const IncBlockRecord& record) override { newBlocks[{record.startIndex, record.siteId}] = record; }

    std::vector<antlr::RefAST> reusedRoots;
    BlockMap newBlocks;

private:
    static bool same(const antlr::RefToken& a, const antlr::RefToken& b)
    {
        return a->getType() == b->getType() && a->getText() == b->getText();
    }

    static std::vector<antlr::RefToken> lexAll(const std::string& text)
    {
        antlr::CharInputBuffer input(reinterpret_cast<unsigned char*>(const_cast<char*>(text.data())), text.size(), false);
        ES3Lexer lexer(input);
        lexer.useDirectInput(text.data(), text.size());
        lexer.setDiagnosticSink({});
        lexer.leadingSkip(); // as the program rule does on a lexer of its own
        std::vector<antlr::RefToken> out;
        for (;;) {
            out.push_back(lexer.nextToken());
            if (out.back()->getType() == antlr::Token::EOF_TYPE)
                return out;
        }
    }

    enum State { Before, Inside, After };

    std::vector<antlr::RefToken> tokens;
    std::unordered_map<const antlr::Token*, int> indexOf;
    size_t position = 0;
    int delivered = 0;
    int regionStart = 0;
    int regionLength = 0;
    int shift = 0;
    State state = Before;
    BlockMap previousBlocks;
};
