#pragma once

#include "options/DlgOptionsGridPage.h"

// The editor page: tabs and indentation, smart keys, current line, blank lines, line ends.
// "Indent Width" is read-only while "Insert Space instead of Tab" is on.
class DlgOptionsEditor : public DlgOptionsGridPage
{
    Q_OBJECT
public:
    DlgOptionsEditor(QDialog* owner, OptionsEffects& effects);

protected:
    void OnApplied(const QSet<QString>& changed) override;
    void OnRestored() override { FollowInsertSpace(); }
    void OnGridNotify(const QString& caption);

private:
    void FollowInsertSpace();
};
