/*
 * Keeps the combined list in step with the syntax and semantic lists by remembering which records
 * the last merge copied in.
 */
#include "analysis/SourceErrorLists.h"

#include <algorithm>
#include <set>
#include <utility>

bool SourceErrorLists::isEmpty() const
{
    return errors.empty() && syntaxErrors.empty() && semanticErrors.empty() && typeErrors.empty();
}

void SourceErrorLists::clearForWalk()
{
    errors.clear();
    typeErrors.clear();
    walkedSinceMerge = true;
}

void SourceErrorLists::mergeChecksIntoCombined()
{
    if (!checkCopies.empty()) {
        // Records match by token address and message; checkCopies still holds those tokens, so no
        // newer token can have the same address.
        std::set<std::pair<const antlr::Token*, std::string>> previous;
        for (const SourceError& copy : checkCopies)
            previous.emplace(copy.token.get(), copy.message);
        errors.erase(std::remove_if(errors.begin(), errors.end(),
                                    [&](const SourceError& e) { return previous.count({e.token.get(), e.message}) != 0; }),
                     errors.end());
    }
    checkCopies.clear();
    checkCopies.reserve(syntaxErrors.size() + semanticErrors.size());
    // Two syntax and three semantic errors give five copies; type errors are not copied.
    checkCopies.insert(checkCopies.end(), syntaxErrors.begin(), syntaxErrors.end());
    checkCopies.insert(checkCopies.end(), semanticErrors.begin(), semanticErrors.end());
    errors.insert(errors.end(), checkCopies.begin(), checkCopies.end());
    walkedSinceMerge = false;
}
