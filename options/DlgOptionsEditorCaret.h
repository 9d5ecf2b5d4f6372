#pragma once

#include "options/DlgOptionsGridPage.h"

// The caret page; the dialog re-applies the caret to the views when it changed.
class DlgOptionsEditorCaret : public DlgOptionsGridPage
{
    Q_OBJECT
public:
    DlgOptionsEditorCaret(QDialog* owner, OptionsEffects& effects)
        : DlgOptionsGridPage(9, QStringLiteral("Caret"), QStringLiteral("ConfigEditor.html#Caret"), owner, effects)
    {
    }

protected:
    bool NeedsViewRefresh() override;
};
