/*
 * Gives the shared grid page its caption and help topic; the one override passes the applied
 * settings on, and the rest is inherited.
 */
#pragma once

#include "options/DlgOptionsGridPage.h"

// The toolbar page: customisation and icon animation.
class DlgOptionsAppearanceToolbar : public DlgOptionsGridPage
{
    Q_OBJECT
public:
    DlgOptionsAppearanceToolbar(QDialog* owner, OptionsEffects& effects)
        : DlgOptionsGridPage(3, QStringLiteral("Toolbar"), QStringLiteral("OptionAppToolbar.html"), owner, effects)
    {
    }

protected:
    void OnApplied(const QSet<QString>& changed) override;
};
