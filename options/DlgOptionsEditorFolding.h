#pragma once

#include "options/DlgOptionsGridPage.h"
#include "shell/kit/PropertyGrid.h"

// The folding page: what is folded when a Java file opens.
class DlgOptionsEditorFolding : public DlgOptionsGridPage
{
    Q_OBJECT
public:
    DlgOptionsEditorFolding(QDialog* owner, OptionsEffects& effects)
        : DlgOptionsGridPage(10, QStringLiteral("Folding"), QStringLiteral("OptionFolding.html"), owner, effects)
    {
        grid()->selectCategory(-1); // this page selects no category
    }
};
