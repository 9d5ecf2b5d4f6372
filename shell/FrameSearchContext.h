#pragma once

#include "assist/ui/SearchSybUtil.h"
#include "rundebug/ui/SearchResultNavigator.h"

class CMainFrame;

// The main frame's side of the symbol searches: the active project's model, the Search pane,
// questions, the lines of open or closed files, and the jump from a result line.
class FrameSearchContext : public SearchSybUtil::Context, public SearchResultNavigator
{
public:
    explicit FrameSearchContext(CMainFrame& frame);

    PackageManager* activeProjectManager(bool& cancelled) override;
    void showSearchPane() override;
    bool askYesNo(const QString& text) override;
    std::optional<std::vector<std::string>> fileLines(const QString& path) override;
    int tabWidth(const QString& path) override;
    ReferenceProgress* referenceProgress() override;

    bool gotoSearchResult(const QString& path, int position, quint32 tickCount) override;

private:
    // The editor of the file's open document; null when it is not open in one.
    class QsciScintillaBase* openEditor(const QString& path) const;

    // The kit's progress window, over the main frame, for a long reference search.
    class Progress : public ReferenceProgress
    {
    public:
        explicit Progress(CMainFrame& frame) : frame(frame) {}
        ~Progress();
        void show(const QString& title) override;
        void setPercent(int percent) override;
        void close() override;

    private:
        CMainFrame& frame;
        class DlgProgressBar* dialog = nullptr;
    };

    CMainFrame& frame;
    Progress progress{frame};
};
