#pragma once

#include "options/DlgOptionsGridPage.h"

// The docking-pane page: theme, simplified docking, floating panes, pane icons.
class DlgOptionsAppearanceView : public DlgOptionsGridPage
{
    Q_OBJECT
public:
    DlgOptionsAppearanceView(QDialog* owner, OptionsEffects& effects)
        : DlgOptionsGridPage(4, QStringLiteral("View"), QStringLiteral("OptionAppView.html"), owner, effects)
    {
    }

protected:
    void OnApplied(const QSet<QString>& changed) override;
};
