#pragma once

#include "shell/kit/VemtoDialog.h"

#include "resources/ResourceIds.h"

#include <functional>
#include <memory>

class QLineEdit;
class QPushButton;
class RefactorOperation;
class Renamer;

// Asks for the new name of the symbol to rename. OK is enabled while the trimmed name is not
// empty and differs from the current one; it refuses a name that is no Java identifier, then
// computes the operation and hands it on (to the preview).
class DlgRefactorRename : public VemtoDialog
{
    Q_OBJECT
public:
    enum { IDD = DialogIds::Rename, IDC_NEW_NAME = ControlIds::RenameNewName };
    using Receiver = std::function<void(std::unique_ptr<RefactorOperation> operation)>;

    DlgRefactorRename(Renamer& renamer, int tabWidth, Receiver receiver, QWidget* parent = nullptr);

    QLineEdit* nameEdit() const { return edit; }
    QPushButton* okButton() const { return ok; }
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnNameChanged();

    Renamer& renamer;
    int tabWidth;
    Receiver receiver;
    QString currentName;
    QLineEdit* edit;
    QPushButton* ok;
    bool initialised = false;
};
