#pragma once

#include "shell/kit/DlgWizardPane.h"

class QLineEdit;
class QPushButton;

// The JDK profile's General page: name and home folder (the server profile's page adds its port).
class DlgCompilerGeneral : public DlgWizardPane
{
    Q_OBJECT
public:
    explicit DlgCompilerGeneral(QDialog* owner);

    QLineEdit* nameEdit() const { return m_name; }
    QLineEdit* homeEdit() const { return m_home; }
    QPushButton* browseButton() const { return m_browse; }

protected:
    // The page of that template with its labels' ids.
    DlgCompilerGeneral(QDialog* owner, int templateId, const QString& helpTopic, int nameLabelId, int homeLabelId);

private:
    void OnBrowseHome();

    QLineEdit* m_name = nullptr;
    QLineEdit* m_home = nullptr;
    QPushButton* m_browse = nullptr;
};
