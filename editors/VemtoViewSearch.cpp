// The view's find, mark and replace operations, handed to ViewSearch.
#include "editors/SearchOptions.h"
#include "editors/VemtoView.h"
#include "editors/ViewSearch.h"

// A ViewSearch lives for one call only, so whatever has to last between searches must be held by
// the caller or the view.
long VemtoView::FindInRange(const QString& text, long from, long to, int flags)
{
    return ViewSearch(*this).FindInRange(text, from, to, flags);
}

int VemtoView::MarkOccurrences(long start, const QString& text, int flags, long end)
{
    return ViewSearch(*this).MarkOccurrences(start, text, flags, end);
}

int VemtoView::MarkAllMatches(const SearchOptions& options)
{
    return ViewSearch(*this).MarkAllMatches(options);
}

void VemtoView::ClearOccurrenceMarks()
{
    ViewSearch(*this).ClearOccurrenceMarks();
}

void VemtoView::MarkRange(long start, long length)
{
    ViewSearch(*this).MarkRange(start, length);
}

// The options come by non-const reference, so the caller's object can be changed by the call.
bool VemtoView::ReplaceNext(SearchOptions& options)
{
    return ViewSearch(*this).ReplaceNext(options);
}

int VemtoView::ReplaceAllInView(const SearchOptions& options, const QString& caption)
{
    const int count = ViewSearch(*this).ReplaceAllInView(options, caption);
    // A run without replacements left the text alone, so the costly check of the whole text is not
    // asked for.
    if (count > 0)
        OnWholeTextEdited();
    return count;
}
