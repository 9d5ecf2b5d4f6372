#pragma once

#include "analysis/IncToken.h"

#include <antlr/Token.hpp>

#include <memory>
#include <vector>

// The runs of consecutive tokens of a token list that share an anchor (see IncToken). An edit
// replaces some tokens and moves all behind them: the runs behind get the move on their anchors,
// so the cost follows the number of runs and the tokens replaced, not the tokens of the file.
// Runs are kept between half and one run length on average: two neighbours that fit one run
// together are joined after every change.
class IncTokenRuns
{
public:
    IncTokenRuns() = default;
    ~IncTokenRuns();
    IncTokenRuns(const IncTokenRuns&) = delete;
    IncTokenRuns& operator=(const IncTokenRuns&) = delete;

    // Puts every token of `tokens` into runs (their places as they stand).
    void rebuild(const std::vector<antlr::RefToken>& tokens);
    // Lets every token of the list keep its place on its own and forgets the runs.
    void release(const std::vector<antlr::RefToken>& tokens);

    // Replaces `tokens` [first, end) by `inserted` (whose places are final) and moves the tokens
    // from `end` on by `offsetShift` bytes, `lineShift` lines and the change of the count.
    // The replaced tokens must have let go of their anchor already (see drop).
    void replace(std::vector<antlr::RefToken>& tokens, size_t first, size_t end, const std::vector<antlr::RefToken>& inserted,
        int offsetShift, int lineShift);

    // A token leaving the list: it keeps its last place on its own, index -1.
    static void drop(IncToken* token);

    size_t runCount() const { return runs.size(); }

private:
    struct Run
    {
        size_t start;
        std::unique_ptr<IncToken::Anchor> anchor;
    };

    size_t runAt(size_t position) const;
    size_t runEnd(size_t run, size_t listSize) const;
    // Makes `position` the start of a run.
    void splitAt(const std::vector<antlr::RefToken>& tokens, size_t position);
    void addRuns(const std::vector<antlr::RefToken>& tokens, size_t at, size_t first, size_t end);
    void joinAround(const std::vector<antlr::RefToken>& tokens, size_t fromRun, size_t toRun);

    std::vector<Run> runs;
};
