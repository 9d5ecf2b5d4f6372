#pragma once

#include "assist/ui/DlgFindSymbol.h"
#include "editors/SearchOptions.h"
#include "editors/search/SearchEditors.h"
#include "editors/search/SearchPageOwner.h"
#include "editors/search/VemtoDlgFindBase.h"

#include <QDateTime>
#include <QPointer>

#include <functional>
#include <memory>

class CMainFrame;
class DlgFindText;
class DlgReplace;
class SearchTxtUtil;

// The main frame's side of the text search: the engine with the frame's open editors, the
// Search dialog with its three pages, the page options and the last search, and the Find
// commands of the Edit menu.
class FrameTextSearch : public SearchEditors, public SearchPageOwner, public DlgFindSymbol::Host
{
public:
    enum SearchMode { ModeNone = 0, ModeText = 1, ModeQuickFind = 2 };

    explicit FrameTextSearch(CMainFrame& frame);
    ~FrameTextSearch() override;

    SearchTxtUtil& engine() { return *m_engine; }
    SearchOptions& findOptions() { return m_findOptions; }
    const SearchOptions& lastOptions() const { return m_lastOptions; }
    int searchMode() const { return m_searchMode; }

    void EnsureFindDialog();
    VemtoDlgFindBase* findDialog() const { return m_dialog; }
    DlgFindText* findPage() const { return m_findPage; }
    DlgReplace* replacePage() const { return m_replacePage; }

    void OnFindReplace(int id);
    void OnFindNext();
    void OnFindPrevious();
    void OnFindSelected(bool upwards);
    void OnMarkAll();
    void OnUnmarkAll();
    void ResetSearchToActiveDocument();

    // SearchEditors
    VemtoView* activeView() override;
    VemtoView* openViewFor(const QString& path) override;
    VemtoView* openFile(const QString& path) override;
    void activateView(VemtoView* view) override;

    // SearchPageOwner
    void setLastFindOptions(const SearchOptions& options) override;
    void showSearchPane() override;
    AdmWorkspace* workspace() override;
    std::vector<VemtoView*> allViews() override;
    bool activeIsJavaDocument() override;

    // DlgFindSymbol::Host
    QString getSearchText() const override;
    void setSearchText(const QString& text) override;
    void closeSearch() override;

    // Selects the word at the caret when nothing is selected; the selected text.
    static QString selectWordIfEmpty(VemtoView* view);

private:
    CMainFrame& frame;
    std::unique_ptr<SearchTxtUtil> m_engine;
    SearchOptions m_findOptions;
    SearchOptions m_lastOptions;
    int m_searchMode = ModeNone;
    QPointer<VemtoDlgFindBase> m_dialog;
    DlgFindText* m_findPage = nullptr;
    DlgReplace* m_replacePage = nullptr;
};
