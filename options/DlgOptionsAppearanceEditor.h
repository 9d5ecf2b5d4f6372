#pragma once

#include "options/DlgOptionsGridPage.h"

// The editor-window page: tab bar look, child-frame toolbars, tab colour.
class DlgOptionsAppearanceEditor : public DlgOptionsGridPage
{
    Q_OBJECT
public:
    DlgOptionsAppearanceEditor(QDialog* owner, OptionsEffects& effects)
        : DlgOptionsGridPage(5, QStringLiteral("Editor"), QStringLiteral("OptionAppearance.html"), owner, effects)
    {
    }

protected:
    void OnApplied(const QSet<QString>& changed) override;
    bool NeedsViewRefresh() override;
};
