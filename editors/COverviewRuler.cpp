#include "editors/COverviewRuler.h"

#include "editors/CJavaBaseDoc.h"
#include "editors/CJavaBaseView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace {
using Sci = QsciScintillaBase;
const QColor ErrorColour(255, 0, 0);
const QColor FrameColour(0, 150, 0);

EditorErrorList* errorsOf(CJavaBaseView* view)
{
    CJavaBaseDoc* d = view ? view->javaDocument() : nullptr;
    return d ? &d->errorList() : nullptr;
}
} // namespace

COverviewRuler::COverviewRuler(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
}

void COverviewRuler::setEditor(CJavaBaseView* view)
{
    if (m_view == view)
        return;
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
    return height() - 2 * scrollBarExtent();
}

void COverviewRuler::layoutMarks()
{
    EditorErrorList* errors = errorsOf(m_view);
    if (!errors)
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
    if (!m_view)
        return { 0, 0 };
    const int firstDisplay = int(m_view->SendMessage(Sci::SCI_GETFIRSTVISIBLELINE));
    const int first = int(m_view->SendMessage(Sci::SCI_DOCLINEFROMVISIBLE, firstDisplay));
    const int last = int(m_view->SendMessage(Sci::SCI_DOCLINEFROMVISIBLE, m_view->SendMessage(Sci::SCI_LINESONSCREEN) + first - 1));
    const int lines = std::max(1, int(m_view->SendMessage(Sci::SCI_GETLINECOUNT)));
    const int h = height();
    const int top = int(qint64(first) * h / lines);
    int bottom = std::min(h, int(qint64(last + firstDisplay - first) * h / lines));
    bottom = std::max(bottom, top + 1);
    return { top, bottom };
}

void COverviewRuler::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    EditorErrorList* errors = errorsOf(m_view);
    if (!errors)
        return;
    layoutMarks();
    for (const auto& error : *errors)
        painter.fillRect(QRect(QPoint(1, error->markTop), QPoint(width() - 2, error->markBottom - 1)), ErrorColour);
    const auto [top, bottom] = visibleFrame();
    painter.setPen(FrameColour);
    painter.drawRect(QRect(QPoint(1, top), QPoint(width() - 2, bottom - 1)).adjusted(0, 0, -1, 0));
}

void COverviewRuler::mousePressEvent(QMouseEvent* event)
{
    CJavaBaseView* view = m_view;
    if (!view || event->button() != Qt::LeftButton)
        return;
    if (CGenericEditorDoc* d = view->document(); d && d->tokenStream())
        d->Reparse(true);
    if (EditorSyntaxError* error = errorAt(int(event->position().y()))) {
        const long from = view->SendMessage(Sci::SCI_FINDCOLUMN, error->GetLine(), error->GetColumn());
        const long to = view->SendMessage(Sci::SCI_FINDCOLUMN, error->getToken()->getLine() - 1, error->GetEndColumn()) + 1;
        view->SendMessage(Sci::SCI_SETSEL, from, to);
    }
    view->setFocus();
    emit editorActivated(view);
}

void COverviewRuler::mouseMoveEvent(QMouseEvent* event)
{
    if (errorAt(int(event->position().y())))
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}
