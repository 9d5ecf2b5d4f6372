#pragma once

#include "options/DlgOptionsGridPage.h"

// The general appearance page: command-bar theme, splash screen, caption.
class DlgOptionsAppearanceGeneral : public DlgOptionsGridPage
{
    Q_OBJECT
public:
    DlgOptionsAppearanceGeneral(QDialog* owner, OptionsEffects& effects)
        : DlgOptionsGridPage(1, QStringLiteral("Appearance"), QStringLiteral("OptionsSettings.html"), owner, effects)
    {
    }

protected:
    void OnApplied(const QSet<QString>& changed) override;
};
