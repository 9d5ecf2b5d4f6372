/*
 * Gives the shared grid page its caption and help topic, and overrides only the step that puts the
 * applied setting into effect.
 */
#pragma once

#include "options/DlgOptionsGridPage.h"

// The menu page: the menus' pop-up animation.
class DlgOptionsAppearanceMenu : public DlgOptionsGridPage
{
    Q_OBJECT
public:
    DlgOptionsAppearanceMenu(QDialog* owner, OptionsEffects& effects)
        : DlgOptionsGridPage(2, QStringLiteral("Menu"), QStringLiteral("OptionAppMenu.html"), owner, effects)
    {
    }

protected:
    void OnApplied(const QSet<QString>& changed) override;
};
