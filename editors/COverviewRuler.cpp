/*
 * Draws a scaled-down picture of a document and turns clicks on it into selections in the editor.
 * A preview host, once set, takes over painting, clicks and the cursor; otherwise the error list
 * of the current view is used. Painting lays the marks out first and stores their pixel places in
 * the marks or errors themselves, and the hit tests read those stored places, so they answer for
 * the last layout. Both sources share visibleFrame, which asks whichever editor is shown.
 */
#include "editors/COverviewRuler.h"

#include "codemodel/SymbolsLockState.h"
#include "editors/CJavaBaseDoc.h"
#include "editors/CJavaBaseView.h"
#include "editors/OverviewPreviewHost.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace {
using Sci = QsciScintillaBase;
const QColor ErrorColour(255, 0, 0);
const QColor FrameColour(0, 150, 0);
const QColor PreviewColour(0, 0, 255);
const QColor DeletionColour(255, 140, 0);

// Null for no view and for a view without a document; callers take it as nothing to show.
EditorErrorList* errorsOf(CJavaBaseView* view)
{
    CJavaBaseDoc* d = view ? view->javaDocument() : nullptr;
    return d ? &d->errorList() : nullptr;
}
} // namespace

COverviewRuler::COverviewRuler(QWidget* parent) : QWidget(parent)
{
    // Without tracking, Qt sends move events only while a button is down, and the cursor would not
    // change over a mark.
    setMouseTracking(true);
}

void COverviewRuler::setEditor(CJavaBaseView* view)
{
    if (m_view == view)
        return;
    // Drops all connections from the old editor, which would otherwise go on repainting the ruler.
    // Setting the same editor again returns above, so connections are not doubled.
    if (m_view)
        disconnect(m_view, nullptr, this, nullptr);
    m_view = view;
    if (view) {
        // Repaint when the errors change and when the editor scrolls.
        connect(view, &CJavaBaseView::errorListChanged, this, qOverload<>(&QWidget::update));
        connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
        connect(view->verticalScrollBar(), &QScrollBar::rangeChanged, this, qOverload<>(&QWidget::update));
    }
    update();
}

void COverviewRuler::setPreviewHost(OverviewPreviewHost* host)
{
    m_preview = host;
    update();
}

CScintillaCtrl* COverviewRuler::shownEditor() const
{
    // A preview host without an editor gives null here; there is no falling back to the error
    // view.
    if (m_preview)
        return m_preview->previewEditor();
    return m_view.data();
}

void COverviewRuler::layoutPreviewMarks()
{
    CScintillaCtrl* editor = m_preview ? m_preview->previewEditor() : nullptr;
    if (!editor)
        return;
    const int lines = std::max(1, int(editor->SendMessage(Sci::SCI_GETLINECOUNT)));
    for (OverviewPreviewMark& mark : m_preview->previewMarks()) {
        mark.markTop = int(qint64(height()) * mark.line / lines);
        mark.markBottom = mark.markTop + MinimumMark;
    }
}

OverviewPreviewMark* COverviewRuler::previewMarkAt(int y) const
{
    if (!m_preview || !m_preview->previewEditor())
        return nullptr;
    for (OverviewPreviewMark& mark : m_preview->previewMarks())
        if (mark.markTop <= y && y <= mark.markBottom)
            return &mark;
    return nullptr;
}

void COverviewRuler::setTopOffset(int offset)
{
    m_topOffset = offset;
    update();
}

int COverviewRuler::scrollBarExtent() const
{
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

int COverviewRuler::trackTop() const
{
    return scrollBarExtent() + m_topOffset;
}

int COverviewRuler::trackBottom() const
{
    // For a height of 500, a scroll bar extent of 16 and an offset of 20, the track runs from 36
    // to 468; the offset moves only the top.
    return height() - 2 * scrollBarExtent();
}

void COverviewRuler::layoutMarks()
{
    EditorErrorList* errors = errorsOf(m_view);
    if (!errors)
        return;
    // The marks' tokens move when a parse re-lexes the text under the model lock: they are
    // read under it, and while a parse holds it the marks keep their last places.
    SymbolsLockState::WriteLock lock(getSymbolsLockState(), 0);
    if (!lock.isLocked())
        return;
    const int top = trackTop();
    const int track = trackBottom() - top;
    const int lines = std::max(1, int(m_view->SendMessage(Sci::SCI_GETLINECOUNT)));
    for (auto& error : *errors) {
        const int y = int(qint64(error->GetLine()) * track / lines);
        const int tokenLine = error->getToken()->getLine();
        const int h = std::max(MinimumMark, int(qint64(tokenLine) * track / lines) - y);
        error->markTop = top + y;
        error->markBottom = error->markTop + h;
    }
}

// The error belongs to the document's list, so the pointer must not be kept across a change of
// that list.
EditorSyntaxError* COverviewRuler::errorAt(int y) const
{
    EditorErrorList* errors = errorsOf(m_view);
    if (!errors)
        return nullptr;
    for (auto& error : *errors)
        if (error->markTop < y && y < error->markBottom)
            return error.get();
    return nullptr;
}

QPair<int, int> COverviewRuler::visibleFrame() const
{
    CScintillaCtrl* view = shownEditor();
    if (!view)
        return { 0, 0 };
    const int firstDisplay = int(view->SendMessage(Sci::SCI_GETFIRSTVISIBLELINE));
    // Scintilla counts the first visible line in display lines, which differ from document lines
    // once something is folded or wrapped.
    const int first = int(view->SendMessage(Sci::SCI_DOCLINEFROMVISIBLE, firstDisplay));
    const int last = int(view->SendMessage(Sci::SCI_DOCLINEFROMVISIBLE, view->SendMessage(Sci::SCI_LINESONSCREEN) + first - 1));
    const int lines = std::max(1, int(view->SendMessage(Sci::SCI_GETLINECOUNT)));
    const int h = height();
    const int top = int(qint64(first) * h / lines);
    int bottom = std::min(h, int(qint64(last + firstDisplay - first) * h / lines));
    // In a very long document both ends can fall on the same pixel; the frame stays at least one
    // pixel high.
    bottom = std::max(bottom, top + 1);
    return { top, bottom };
}

void COverviewRuler::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (m_preview) {
        if (!m_preview->previewEditor())
            return;
        layoutPreviewMarks();
        for (const OverviewPreviewMark& mark : m_preview->previewMarks())
            painter.fillRect(QRect(0, mark.markTop, width(), MinimumMark), mark.deletion ? DeletionColour : PreviewColour);
        const auto [top, bottom] = visibleFrame();
        painter.setPen(FrameColour);
        // A rectangle's outline is drawn one pixel beyond its right edge, so the width is cut by
        // one to keep the line inside the strip.
        painter.drawRect(QRect(QPoint(0, top), QPoint(width() - 1, bottom - 1)).adjusted(0, 0, -1, 0));
        return;
    }
    EditorErrorList* errors = errorsOf(m_view);
    if (!errors)
        return;
    // If the lock is busy this changes nothing, and the errors are painted at their stored places.
    layoutMarks();
    for (const auto& error : *errors)
        painter.fillRect(QRect(QPoint(1, error->markTop), QPoint(width() - 2, error->markBottom - 1)), ErrorColour);
    const auto [top, bottom] = visibleFrame();
    painter.setPen(FrameColour);
    painter.drawRect(QRect(QPoint(1, top), QPoint(width() - 2, bottom - 1)).adjusted(0, 0, -1, 0));
}

void COverviewRuler::mousePressEvent(QMouseEvent* event)
{
    if (m_preview) {
        CScintillaCtrl* editor = m_preview->previewEditor();
        const OverviewPreviewMark* mark = event->button() == Qt::LeftButton ? previewMarkAt(int(event->position().y())) : nullptr;
        if (!editor || !mark)
            return;
        // A negative position means the mark has only a line to go to, with no text to select.
        if (mark->position < 0) {
            editor->SendMessage(Sci::SCI_GOTOLINE, mark->line);
            return;
        }
        // Going to the end first and the start last scrolls both towards view, with the start
        // winning if they do not fit. Each jump clears the selection, so it is set afterwards:
        // position 100 with length 8 selects 100 to 108.
        editor->SendMessage(Sci::SCI_GOTOPOS, mark->position + mark->textLength);
        editor->SendMessage(Sci::SCI_GOTOPOS, mark->position);
        editor->SendMessage(Sci::SCI_SETSELECTIONSTART, mark->position);
        editor->SendMessage(Sci::SCI_SETSELECTIONEND, mark->position + mark->textLength);
        return;
    }
    CJavaBaseView* view = m_view;
    if (!view || event->button() != Qt::LeftButton)
        return;
    // Called before the lookup, so that no error pointer is held across a reparse.
    if (CGenericEditorDoc* d = view->document(); d && d->tokenStream())
        d->Reparse(true);
    if (EditorSyntaxError* error = errorAt(int(event->position().y()))) {
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        const long from = view->SendMessage(Sci::SCI_FINDCOLUMN, error->GetLine(), error->GetColumn());
        // The token's line is brought to Scintilla's count from zero, and the added one takes in
        // the last character, as a selection ends before its end position.
        const long to = view->SendMessage(Sci::SCI_FINDCOLUMN, error->getToken()->getLine() - 1, error->GetEndColumn()) + 1;
        view->SendMessage(Sci::SCI_SETSEL, from, to);
    }
    // A left click beside the marks also gets here, so it still activates the editor.
    view->setFocus();
    emit editorActivated(view);
}

void COverviewRuler::mouseMoveEvent(QMouseEvent* event)
{
    const int y = int(event->position().y());
    if (m_preview ? previewMarkAt(y) != nullptr : errorAt(y) != nullptr)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}
