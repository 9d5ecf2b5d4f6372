#pragma once

#include "shell/kit/VemtoDialog.h"

#include "resources/ResourceIds.h"

class QLineEdit;

// Asks for a file's new name in its folder; OK only when the folder exists on disk.
class DlgRename : public VemtoDialog
{
    Q_OBJECT
public:
    enum { IDD = DialogIds::Rename, IDC_NEW_NAME = ControlIds::RenameNewName };

    explicit DlgRename(QWidget* parent = nullptr);

    // The folder and the name with extension of the path.
    void SetPath(const QString& path);
    // The folder followed by the new name.
    QString GetNewPath() const;
    QLineEdit* nameEdit() const { return m_edit; }
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* m_edit;
    QString m_folder;
    bool m_initialised = false;
};
