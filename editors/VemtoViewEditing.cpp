// The view's folding, matching and occurrence-mark operations, handed to their helpers.
#include "editors/OccurrenceMarks.h"
#include "editors/VemtoView.h"
#include "editors/ViewFolding.h"
#include "editors/ViewMatching.h"

// Both helpers are created here, and SelectWordAt and RefreshOccurrenceMarks use them without a
// null check, so this has to run before either is called.
void VemtoView::setUpEditing()
{
    m_matching = std::make_unique<ViewMatching>(*this);
    m_occurrences = std::make_unique<OccurrenceMarks>(*this);
    // The lambdas look up m_matching when the signal fires, so the helper must exist before the
    // connections are made.
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int) { m_matching->OnUpdateUI(); });
    connect(this, &QsciScintillaBase::SCN_DOUBLECLICK, this, [this](int position, int, int) { m_matching->OnDoubleClick(position); });
}

// A ViewFolding is built for the one call and dropped, so the view keeps no folding helper between
// calls.
void VemtoView::ToggleFoldAt(int line, bool expandOnly, bool collapseOnly)
{
    ViewFolding(*this).ToggleFoldAt(line, expandOnly, collapseOnly);
}

void VemtoView::ExpandOrCollapseAll(int firstLine, int lastLine, bool expand, bool collapse)
{
    ViewFolding(*this).ExpandOrCollapseAll(firstLine, lastLine, expand, collapse);
}

void VemtoView::ToggleFoldsBelow(int line)
{
    ViewFolding(*this).ToggleFoldsBelow(line);
}

long VemtoView::FindFoldEdge(bool up)
{
    return ViewFolding(*this).FindFoldEdge(up);
}

void VemtoView::SelectWordAt(long position)
{
    m_matching->SelectWordAt(position);
}

void VemtoView::RefreshOccurrenceMarks()
{
    m_occurrences->RefreshOccurrenceMarks();
}
