#pragma once

#include "resources/ResourceIds.h"

#include "shell/VemtoDialog.h"

class DlgWizardPane;
class QTabWidget;

// The dialog with its pages on tabs (the profile dialogs), with OK and Cancel.
class DlgWizard3 : public VemtoDialog
{
    Q_OBJECT
public:
    explicit DlgWizard3(QWidget* parent = nullptr, int templateId = DialogIds::Wizard3);

    void AddPage(DlgWizardPane* page);
    // Shows the page of the tab; -1: the selected tab (the first when none is).
    virtual void ShowTab(int index);
    QTabWidget* tabs() const { return m_tabs; }

private:
    QTabWidget* m_tabs = nullptr;
};
