#pragma once

#include <antlr/Token.hpp>

#include <string>
#include <vector>

// One error record: the token where it applies and the message (UTF-8).
struct SourceError
{
    antlr::RefToken token;
    std::string message;
};
using SourceErrorList = std::vector<SourceError>;

// The error lists of one source file: the parser's syntax errors, the semantic and type errors
// of the checks, and the combined list the editor shows (which the model adds to as well).
// Read and written under the code model's write lock. A record keeps a token of the parse
// whose reference count is not atomic: a copy of a record is made and dropped under that lock
// too, on whichever thread holds it.
class SourceErrorLists
{
public:
    SourceErrorList& combined() { return errors; }
    const SourceErrorList& combined() const { return errors; }
    SourceErrorList& syntax() { return syntaxErrors; }
    const SourceErrorList& syntax() const { return syntaxErrors; }
    SourceErrorList& semantic() { return semanticErrors; }
    const SourceErrorList& semantic() const { return semanticErrors; }
    SourceErrorList& type() { return typeErrors; }
    const SourceErrorList& type() const { return typeErrors; }

    // Whether any list holds an error.
    bool isEmpty() const;
    // The combined list holds the results of a check that ran after the last walk: a walk
    // empties it, and only the next check's merge makes it whole again. An editor hands the
    // list to its marking only then.
    bool isSettled() const { return !walkedSinceMerge; }
    // A walk starts: the combined and the type list are emptied.
    void clearForWalk();
    // After a check run: the syntax and semantic errors are copied into the combined list,
    // replacing the copies the previous run put there, so that what the parse and the model
    // added stays and nothing doubles up.
    void mergeChecksIntoCombined();

private:
    SourceErrorList errors;
    SourceErrorList syntaxErrors;
    SourceErrorList semanticErrors;
    SourceErrorList typeErrors;
    SourceErrorList checkCopies;
    bool walkedSinceMerge = false;
};
