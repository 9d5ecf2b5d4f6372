#pragma once

#include "shell/kit/DlgWizardPane.h"

class AdmProject;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

// The project's javadoc options: which pages and tags to generate, the window title and
// further parameters.
class DlgProjectJavaDoc : public DlgWizardPane
{
    Q_OBJECT
public:
    // The options of one project flag each, in the order the page shows them.
    enum Option { Tree, UsagePage, NavigationBar, Index, IndexPerLetter, AuthorTag, VersionTag, OptionCount };

    DlgProjectJavaDoc(QDialog* owner, AdmProject* project);

    bool isChecked(Option option) const;
    QString windowTitleText() const;
    QString extraParameters() const;
    // The page's values into the project's javadoc options.
    void writeTo(AdmProject& project) const;

private:
    static int& flagOf(AdmProject& project, Option option);

    QCheckBox* m_checks[OptionCount] = {};
    QLineEdit* m_title = nullptr;
    QPlainTextEdit* m_parameters = nullptr;
};
