#include "assist/ui/PanJsView.h"

#include "platform/MessageEvent.h"
#include "platform/MessageIds.h"
#include "project/AdmFile.h"
#include "resources/ResourceIds.h"
#include "shell/kit/PackageManagerTreeCtrl.h"

#include <QResizeEvent>

PanJsView::PanJsView(QWidget* parent) : QWidget(parent), m_tree(new PackageManagerTreeCtrl(this))
{
    setObjectName(QString::number(OutlineIds::TagView));
}

void PanJsView::setFile(AdmFile* file)
{
    m_file = file;
}

void PanJsView::ShowFile(AdmFile* file)
{
    m_file = file;
    Refresh();
}

void PanJsView::Refresh()
{
    ++m_refreshes;
    clearTree();
}

void PanJsView::clearTree()
{
    m_tree->clear();
}

bool PanJsView::event(QEvent* event)
{
    if (event->type() == MessageEvent::eventType() && static_cast<MessageEvent*>(event)->message() == MessageIds::OutlineFileParsed) {
        Refresh();
        static_cast<MessageEvent*>(event)->setResult(1);
        return true;
    }
    return QWidget::event(event);
}

void PanJsView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_tree->setGeometry(rect());
}
