/*
 * Marks and replaces through the views' own methods: replaceAll's view part sums the counts of the
 * set's open views, while replaceNext falls back to findNext when the active view's ReplaceNext
 * returns false.
 */
#include "editors/search/SearchTxtUtil.h"

#include "editors/VemtoView.h"
#include "editors/search/SearchEditors.h"

// What the engine hands to the views themselves: their own marking and replacing.

int SearchTxtUtil::replaceInOpenViews(const QString& caption)
{
    int total = 0;
    // Loops over a copy, so a change to m_openViews during replacing cannot break the iteration;
    // views destroyed meanwhile read as null.
    const std::vector<QPointer<VemtoView>> views = m_openViews;
    for (const QPointer<VemtoView>& view : views)
        if (view)
            total += view->ReplaceAllInView(m_options, caption);
    return total;
}

void SearchTxtUtil::markAll()
{
    if (VemtoView* view = m_editors.activeView())
        view->MarkAllMatches(m_options);
    m_searchRan = true;
}

void SearchTxtUtil::replaceNext()
{
    VemtoView* view = m_editors.activeView();
    if (!view || !view->ReplaceNext(m_options))
        findNext();
}
