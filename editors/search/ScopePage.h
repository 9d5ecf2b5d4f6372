#pragma once

#include "editors/search/SearchSetCollector.h"

#include <QComboBox>
#include <QEvent>

class SearchEditors;
class SearchPageOwner;
class SearchTxtUtil;
struct SearchOptions;

// A text page with the workspace's scopes: the Look-in and File Types lists, "Current
// Method" while a Java document is active, and the search set of each scope.
template <class Page>
class ScopePage : public Page
{
public:
    ScopePage(SearchOptions& options, SearchTxtUtil& engine, SearchEditors& editors, SearchPageOwner& owner, QWidget* parent)
        : Page(options, engine, editors, owner, parent), m_collector(editors, owner)
    {
        this->m_lookIn->installEventFilter(this);
        FillLookIn();
        this->readControls();
    }

    void FillLookIn() override
    {
        SearchSetCollector::FillLookIn(this->m_lookIn, this->m_types);
        this->onFindTextEdited();
    }
    void CollectSearchSet(SearchTxtUtil& engine) override { m_collector.CollectSearchSet(engine); }
    void UpdateMethodScope()
    {
        this->readControls();
        m_collector.UpdateMethodScope(this->m_lookIn);
        this->loadControls();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == this->m_lookIn && event->type() == QEvent::FocusIn)
            UpdateMethodScope();
        return Page::eventFilter(watched, event);
    }

private:
    SearchSetCollector m_collector;
};
