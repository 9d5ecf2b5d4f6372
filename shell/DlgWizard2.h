#pragma once

#include "resources/ResourceIds.h"

#include "shell/VemtoDialog.h"

class DlgWizardPane;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The page dialog with a tree of pages beside the active page (options and project
// properties), with OK, Cancel and Apply.
class DlgWizard2 : public VemtoDialog
{
    Q_OBJECT
public:
    explicit DlgWizard2(QWidget* parent = nullptr, int templateId = DialogIds::Wizard2);

    QTreeWidgetItem* AddPage(QTreeWidgetItem* parentItem, DlgWizardPane* page);
    void ShowPage(DlgWizardPane* page);
    virtual void OnApply();
    virtual void OnRestoreDefaults() {}
    virtual void OnSelectPage();
    bool Help() override;

    QTreeWidget* tree() const { return m_tree; }
    QLabel* titleLabel() const { return m_title; }
    QPushButton* button(int id) const;
    static DlgWizardPane* pageOf(QTreeWidgetItem* item);

private:
    QList<DlgWizardPane*> m_pages;
    QTreeWidget* m_tree = nullptr;
    QLabel* m_title = nullptr;
    QWidget* m_pageArea = nullptr;
};
