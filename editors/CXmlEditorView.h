#pragma once

#include "editors/CGenericEditorView.h"
#include "foundation/ThreadsMonitor.h"

#include <atomic>
#include <cstdint>
#include <memory>

class CXmlEditorDoc;
class DocumentModelRefresher;
class OutlineRefresher;

// The XML view: the XML lexer with the tag folder's labels, "<!--" "-->" comments, a tip
// with the hidden text of a collapsed block, lines re-indented like the one above, and in
// the background the file's model and outline kept up to date.
class CXmlEditorView : public CGenericEditorView
{
    Q_OBJECT
public:
    CXmlEditorView(CXmlEditorDoc* document, DocumentModelRefresher& refresher, OutlineRefresher& outline,
                   QWidget* parent = nullptr);
    ~CXmlEditorView() override;

    void OnInitialUpdate() override;
    void OnIdle() override;
    void Comment() override;
    void Uncomment() override;
    BraceStyleFilter GetSkipStyleFilter() const override;
    void ReindentLinesLikePrevious(int firstLine, int lastLine, bool direct) override;
    const char* GetReindentTriggers() const override { return "\n}"; }
    // The tag or Ant outline of the file in the outline pane.
    void UpdateOutline();
    bool foldLabelsOn() const { return m_foldLabelsOn; }
    // Model-refresh tasks still running.
    int refreshTasks() const { return m_monitor.liveCount(); }
    // Ends the background tasks (waits until each has left).
    void StopTasks();

protected:
    void OnModified(int position, int type, int length, int linesAdded, int line) override;
    void SetupStyles() override;
    void SetupKeywords() override;
    void OnDwellStart(int position);
    void focusInEvent(QFocusEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void OnDoubleClick();
    // Starts a refresh of the model from the text as it is; false when none could start.
    bool startModelRefresh();

    DocumentModelRefresher& m_refresher;
    OutlineRefresher& m_outline;
    bool m_foldLabelsOn = false;
    uint32_t m_lastModelCheckTick = 0;
    uint32_t m_lastOutlineStamp = 0;
    bool m_editedSinceRefresh = true; // the text changed since the last refresh took it
    ThreadsMonitor m_monitor;
    // Set while a model-refresh task runs: a new one starts only after it ended.
    std::shared_ptr<std::atomic<bool>> m_refreshRunning = std::make_shared<std::atomic<bool>>(false);
};
