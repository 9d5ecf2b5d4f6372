#pragma once

#include <QPointer>
#include <QWidget>

class CJavaBaseView;
class CScintillaCtrl;
class EditorSyntaxError;
class OverviewPreviewHost;
struct OverviewPreviewMark;

// A narrow strip beside an editor that shows the whole document at once: a red mark for
// every error of the editor's document, at a height proportional to its line, and a green
// frame around the lines on screen. A click on a mark selects the error in the editor.
// The host (the editor frame) gives it the active view and its top offset. Beside the
// refactoring preview it shows the preview's changes instead: blue, orange for deletions,
// spread over its whole height; a click selects the change's new text.
class COverviewRuler : public QWidget
{
    Q_OBJECT
public:
    // The smallest height of a mark.
    static constexpr int MinimumMark = 4;

    explicit COverviewRuler(QWidget* parent = nullptr);

    // The editor whose errors are shown; null shows nothing (another kind of view).
    void setEditor(CJavaBaseView* view);
    CJavaBaseView* editor() const { return m_view; }
    // The refactoring preview as the host (null: the editor host); not owned, it outlives
    // the ruler.
    void setPreviewHost(OverviewPreviewHost* host);
    // The first preview mark holding y (edges included); null when none.
    OverviewPreviewMark* previewMarkAt(int y) const;
    // Pixels between the ruler's top and the editor's scroll bar track (the frame's).
    void setTopOffset(int offset);
    int topOffset() const { return m_topOffset; }

    // The track the marks are spread over: the editor's vertical thumb track.
    int trackTop() const;
    int trackBottom() const;
    // Places every error's mark (markTop and markBottom), as painting does.
    void layoutMarks();
    // The first error whose mark holds y strictly inside it; null when none.
    EditorSyntaxError* errorAt(int y) const;
    // The frame around the lines on screen (client y, top and bottom).
    QPair<int, int> visibleFrame() const;
    QSize sizeHint() const override { return QSize(14, 100); }

signals:
    // A click: the host makes the editor its active view.
    void editorActivated(CJavaBaseView* view);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    int scrollBarExtent() const;
    CScintillaCtrl* shownEditor() const;
    void layoutPreviewMarks();

    QPointer<CJavaBaseView> m_view;
    int m_topOffset = 0;
    OverviewPreviewHost* m_preview = nullptr;
};
