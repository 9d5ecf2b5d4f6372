#pragma once

#include "options/DlgOptionsGridPage.h"

// The System page: default project folder, start page, new tab position, recent list sizes.
class DlgOptionsGeneral : public DlgOptionsGridPage
{
    Q_OBJECT
public:
    DlgOptionsGeneral(QDialog* owner, OptionsEffects& effects);

protected:
    void OnApplied(const QSet<QString>& changed) override;
    void OnGridNotify(const QString& caption);
};
