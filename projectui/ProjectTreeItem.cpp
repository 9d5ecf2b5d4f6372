/*
 * Ties a row of the project tree to its model object and keeps the tree informed of the row's
 * lifetime, from registration in the constructor to removal in the destructor. The label is either
 * stored in the item or asked from the object at each read.
 */
#include "projectui/ProjectTreeItem.h"

#include "projectui/ProjectManagerTreeCtrl.h"
#include "projectui/ProjectTreeImages.h"

#include "project/AdmCustomFile.h"

ProjectTreeItem::ProjectTreeItem(ProjectManagerTreeCtrl* tree, AdmBase* object, int image, const QString& text)
    : m_tree(tree), m_object(object), m_image(image)
{
    setText(0, text);
    setIcon(0, ProjectTreeImages::icon(image));
    setFlags(flags() | Qt::ItemIsEditable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
    m_tree->registerItem(this);
}

// Calls back through a plain pointer, so the tree must still exist when an item is destroyed.
ProjectTreeItem::~ProjectTreeItem()
{
    m_tree->forgetItem(this);
}

void ProjectTreeItem::setImage(int image)
{
    if (m_image == image)
        return;
    m_image = image;
    setIcon(0, ProjectTreeImages::icon(image));
}

bool ProjectTreeItem::bold() const
{
    return font(0).bold();
}

void ProjectTreeItem::setBold(bool on)
{
    QFont f = font(0);
    f.setBold(on);
    setFont(0, f);
}

QVariant ProjectTreeItem::data(int column, int role) const
{
    // An object that is gone or is no AdmCustomFile falls through to the stored text.
    if (m_textOnDemand && (role == Qt::DisplayRole || role == Qt::EditRole) && column == 0)
        if (auto* node = dynamic_cast<AdmCustomFile*>(m_object.get()))
            return node->getFileName();
    return QTreeWidgetItem::data(column, role);
}

void ProjectTreeItem::setData(int column, int role, const QVariant& value)
{
    // Only the edit role is held back while a label is edited; setText uses the display role and
    // still gets through.
    if (column == 0 && role == Qt::EditRole && m_tree->isEditingLabel())
        return;
    QTreeWidgetItem::setData(column, role, value);
}
