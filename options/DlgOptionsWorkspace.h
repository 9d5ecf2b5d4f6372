#pragma once

#include "options/DlgOptionsGridPage.h"

// The Workspace page: prompts, project-tree filters, reopening documents, autosave
// intervals. Undo Change returns to the values the page was built with.
class DlgOptionsWorkspace : public DlgOptionsGridPage
{
    Q_OBJECT
public:
    DlgOptionsWorkspace(QDialog* owner, OptionsEffects& effects)
        : DlgOptionsGridPage(21, QStringLiteral("Workspace"), QStringLiteral("OptionWorkspace.html"), owner, effects)
    {
    }

protected:
    void OnApplied(const QSet<QString>& changed) override;
    bool RenewsSavedValues() const override { return false; }
};
