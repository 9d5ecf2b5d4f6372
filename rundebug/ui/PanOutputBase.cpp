/*
 * Fills the pane with one edit, hands it the keyboard focus, and brings text from other threads
 * over to the pane's own thread before the edit is touched.
 */
#include "rundebug/ui/PanOutputBase.h"

#include "rundebug/ui/COutputBaseEdit.h"

#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <QVBoxLayout>

PanOutputBase::PanOutputBase(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    setFocusPolicy(Qt::StrongFocus);
}

void PanOutputBase::setEdit(COutputBaseEdit* edit)
{
    m_edit = edit;
    layout()->addWidget(edit);
    setFocusProxy(edit);
}

void PanOutputBase::appendOutput(const QString& text, int kind)
{
    if (QThread::currentThread() != thread()) {
        // The queued call holds copies of the text and kind, and tests the guarded pointer when it
        // runs. It goes through the virtual method, so a subclass's override runs too.
        QPointer<PanOutputBase> self(this);
        QMetaObject::invokeMethod(
            this, [self, text, kind] { if (self) self->appendOutput(text, kind); }, Qt::QueuedConnection);
        return;
    }
    if (m_edit)
        m_edit->appendText(text, kind);
}

void PanOutputBase::onCommandFinished()
{
}

void PanOutputBase::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    if (m_edit)
        m_edit->setFocus();
}
