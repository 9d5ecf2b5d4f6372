/*
 * Compares two search requests and turns one into Scintilla's search flags. The flag test takes a
 * nonzero option as set, while the comparison looks at the exact number.
 */
#include "editors/SearchOptions.h"

#include <Qsci/qsciscintillabase.h>

bool SearchOptions::operator==(const SearchOptions& other) const
{
    // Options of 1 and 2 make two requests unequal, although searchFlags() gives the same bits for
    // both.
    return findText == other.findText && replaceText == other.replaceText && folder == other.folder
        && includeSubfolders == other.includeSubfolders && wholeWord == other.wholeWord && matchCase == other.matchCase
        && regularExpression == other.regularExpression && wrapAround == other.wrapAround
        && searchBackward == other.searchBackward && scope == other.scope && fileMasks == other.fileMasks
        && singleQuotes == other.singleQuotes && inStringLiterals == other.inStringLiterals;
}

int SearchOptions::searchFlags() const
{
    int flags = 0;
    if (regularExpression)
        flags |= QsciScintillaBase::SCFIND_REGEXP;
    if (wholeWord)
        flags |= QsciScintillaBase::SCFIND_WHOLEWORD;
    if (matchCase)
        flags |= QsciScintillaBase::SCFIND_MATCHCASE;
    return flags;
}
