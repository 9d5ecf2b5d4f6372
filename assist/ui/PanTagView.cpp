#include "assist/ui/PanTagView.h"

#include "project/AdmFile.h"
#include "resources/ResourceIds.h"
#include "shell/kit/PackageManagerTreeCtrl.h"

#include <QResizeEvent>

PanTagView::PanTagView(QWidget* parent) : QWidget(parent), m_tree(new PackageManagerTreeCtrl(this))
{
    setObjectName(QString::number(OutlineIds::TagView));
}

void PanTagView::setFile(AdmFile* file)
{
    m_file = file;
}

void PanTagView::refreshTags()
{
    clearTree();
}

void PanTagView::clearTree()
{
    m_tree->clear();
}

void PanTagView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_tree->setGeometry(rect());
}
