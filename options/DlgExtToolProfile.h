#pragma once

#include "options/ProfileFieldEditor.h"

#include "shell/kit/VemtoDialog.h"

class AdmExtToolProfile;
class QCheckBox;
class QLineEdit;

// "External Tool Profile": the name, program, working directory, arguments and console switch
// of one external tool, written into the tool on OK.
class DlgExtToolProfile : public VemtoDialog, public ProfileFieldEditor
{
    Q_OBJECT
public:
    explicit DlgExtToolProfile(AdmExtToolProfile* tool, QWidget* parent = nullptr);

    void accept() override;

private:
    void browseInto(QLineEdit* edit);

    AdmExtToolProfile* m_tool;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_location = nullptr;
    QLineEdit* m_workingDir = nullptr;
    QLineEdit* m_argument = nullptr;
    QCheckBox* m_console = nullptr;
};
