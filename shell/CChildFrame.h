#pragma once

#include "shell/CCustomFrameWndBase.h"

#include <QPointer>

#include <functional>

#include "shell/kit/ShellDocument.h"

class ChildFrameSearch;
class CMyDynSplitterWnd;
class CMyMainSplitterWnd;
class NavigationHistory;
class QAction;
class QComboBox;
class QMenu;
class QToolBar;

// An MDI child frame showing one document. It owns its document: closing the frame closes
// the document. Commands reach the frame, then the active view, then the document.
// An editor's frame holds the "ChildFrame Toolbar" with the quick search, the editing area
// that splits into two views of one text, and a narrow column for the overview ruler.
class CChildFrame : public CCustomFrameWndBase
{
    Q_OBJECT
public:
    static constexpr int RulerWidth = 7;

    CChildFrame(ShellDocument* document, QWidget* parent = nullptr);
    ~CChildFrame() override;

    ShellDocument* document() const { return m_document; }
    bool isEditorFrame() const { return m_mainSplitter != nullptr; }

    bool OnCmdMsg(int id) override;
    bool OnUpdateCmdUI(CmdUI& ui) override;

    // Closes without asking (the caller has dealt with unsaved changes).
    void closeWithoutPrompt();

    // --- editor frames ---
    // The view of the split pane that has (or last had) the focus; the document's view
    // in other frames.
    QWidget* GetActiveSplitterPane() const;
    // Gives the keyboard focus to the active split pane's view (the document's view in other
    // frames); the typing of a document brought forward goes into its text.
    void focusView();
    CMyMainSplitterWnd* mainSplitter() const { return m_mainSplitter; }
    CMyDynSplitterWnd* dynamicSplitter() const { return m_dynSplitter; }
    // The overview ruler beside the editing area (the frame owns it from now on).
    void setOverviewRuler(QWidget* ruler);
    QWidget* overviewRuler() const;
    // Where the active pane starts below the top of the ruler's column, in pixels.
    int rulerTopOffset() const;
    void setRulerShown(bool shown);
    bool isRulerShown() const;

    // The toolbar; its actions come from the main frame's command table.
    void buildToolbar(const std::function<QAction*(int)>& actionFor, NavigationHistory* history);
    QToolBar* toolbar() const { return m_toolbar; }
    void showToolbar(bool show);
    QComboBox* searchBox() const;
    ChildFrameSearch* quickSearch() const { return m_search; }
    // Redraws the toolbar and the search box when the toolbar shows.
    void RefreshMarkers();

    // The tab colour from the settings' general tab colour: each channel below 20 becomes 0,
    // any other min(c, 235) - 20.
    static QColor tabColorOf(const QColor& setting);
    QColor GetTabColor() const override;
    // The tab's tooltip: an editor's full path, else empty.
    QString tabToolTip() const;
    // The name the tab shows instead of the document's title (a file name with the folders
    // that tell it from another open file of that name); empty: the title.
    void setDisplayName(const QString& name);

signals:
    void documentClosing(ShellDocument* document);
    // The frame's own commands may have changed state (the search box's text changed).
    void commandStateChanged();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildEditorArea();
    void updateTitle();
    void layoutColumns();
    void fillHistoryMenu(QMenu* menu, bool back);
    bool navigateHistoryItem(int steps, bool back);
    CommandTarget* activeViewTarget() const;

    QPointer<ShellDocument> m_document;
    bool m_force = false;
    CMyMainSplitterWnd* m_mainSplitter = nullptr;
    CMyDynSplitterWnd* m_dynSplitter = nullptr;
    QToolBar* m_toolbar = nullptr;
    ChildFrameSearch* m_search = nullptr;
    NavigationHistory* m_history = nullptr;
    bool m_rulerShown = true;
    QString m_displayName;
};
