#pragma once

#include "project/AdmContainer.h"
#include "project/AdmRef.h"

#include <QTreeWidgetItem>

class AdmBase;
class ProjectManagerTreeCtrl;

// An item of the project tree: the model object it shows (none for "No Workspace" and for a
// new node being named, and none once the object is gone) and its image index. Files and folders below a root folder take
// their text from their object, so a rename shows without touching the item.
class ProjectTreeItem : public QTreeWidgetItem {
public:
    ProjectTreeItem(ProjectManagerTreeCtrl* tree, AdmBase* object, int image, const QString& text);
    ~ProjectTreeItem() override;

    AdmBase* object() const { return m_object.get(); }
    void setObject(AdmBase* object) { m_object = object; }
    int image() const { return m_image; }
    void setImage(int image);
    void setTextOnDemand(bool on) { m_textOnDemand = on; }
    bool bold() const;
    void setBold(bool on);
    AdmTreeItem handle() const { return reinterpret_cast<AdmTreeItem>(this); }

    QVariant data(int column, int role) const override;
    // The label editor's text never lands in the item: the pane renames the node instead.
    void setData(int column, int role, const QVariant& value) override;

private:
    ProjectManagerTreeCtrl* m_tree;
    AdmRef<AdmBase> m_object;
    int m_image;
    bool m_textOnDemand = false;
};
