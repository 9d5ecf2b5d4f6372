#pragma once

#include "shell/kit/DlgWizardPane.h"

class AdmProject;
class QLineEdit;
class QPushButton;

// The project's name and folders: project folder, output root and (web project) web folder.
// While untouched, the folder follows the name and the output and web folders the folder.
class DlgProjectGeneral : public DlgWizardPane
{
    Q_OBJECT
public:
    DlgProjectGeneral(QDialog* owner, const QString& defaultPath, AdmProject* project = nullptr);

    QString getName() const;
    QString getPath() const;
    QString getOutputPath() const;
    QString getWebPath() const;
    void setName(const QString& name);
    void setPath(const QString& path);
    void setOutputPath(const QString& path);
    void setWebPath(const QString& path);
    // The web label, box and its button.
    void showWebControls(bool show);

private:
    void onNameChanged();
    void onPathChanged();
    void browse(QLineEdit* box);

    QString m_defaultPath;
    // The page edits an existing project: its folder does not follow the name.
    bool m_existingProject;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_path = nullptr;
    QLineEdit* m_output = nullptr;
    QLineEdit* m_web = nullptr;
    QList<QWidget*> m_webControls;
    bool m_pathFollowsName = true;
    bool m_outputFollowsPath = true;
    bool m_webFollowsPath = true;
    bool m_updating = false;
};
