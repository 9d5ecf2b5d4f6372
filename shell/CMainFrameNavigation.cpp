/*
 * Keeps the frame's back and forward history and builds the search output pane. The history and
 * the FrameNavigation it works through are created together by the first call that needs them, and
 * later calls go to that same pair. Clearing is the exception: it creates nothing. The search pane
 * is wired separately, with one FrameSearchContext serving both the pane, as its navigator, and
 * SearchSybUtil.
 */
#include "shell/CMainFrame.h"

#include "assist/ui/SearchSybUtil.h"
#include "rundebug/ui/PanOutputSearch.h"
#include "shell/FrameNavigation.h"
#include "shell/FrameSearchContext.h"
#include "shell/ShellIds.h"
#include "shell/NavigationHistory.h"

NavigationHistory& CMainFrame::navigationHistory()
{
    if (!m_navigationHistory) {
        // The history takes a reference to the places object, so that one has to exist first.
        m_navigationPlaces = std::make_unique<FrameNavigation>(*this);
        m_navigationHistory = std::make_unique<NavigationHistory>(*m_navigationPlaces);
    }
    return *m_navigationHistory;
}

NavigationHost& CMainFrame::navigationHost()
{
    // Called for its side effect: m_navigationPlaces is null until the history has been created.
    navigationHistory();
    return *m_navigationPlaces;
}

void CMainFrame::AddNavigationPoint(int line)
{
    navigationHistory().addNavigationPoint(line);
}

bool CMainFrame::NavigateBack(int steps, bool report)
{
    return navigationHistory().navigateBack(steps, report);
}

bool CMainFrame::NavigateForward(int steps, bool report)
{
    return navigationHistory().navigateForward(steps, report);
}

void CMainFrame::ClearNavigationHistory()
{
    if (m_navigationHistory)
        m_navigationHistory->clear();
}

void CMainFrame::createSearchPane()
{
    m_searchPane = new PanOutputSearch;
    m_searchPane->setObjectName(QStringLiteral("PanOutputSearch"));
    m_searchContext = std::make_unique<FrameSearchContext>(*this);
    m_searchPane->setNavigator(m_searchContext.get());
    m_searchUtil = std::make_unique<SearchSybUtil>(*m_searchContext);
    m_searchUtil->setOutputPane(m_searchPane);
    m_symbolQuery = std::make_unique<SymbolQuery>();
    setPaneWidget(ShellIds::PaneSearch, m_searchPane);
}
