#pragma once

#include "shell/kit/VemtoDialog.h"

#include "resources/ResourceIds.h"

#include <functional>
#include <memory>

class ExtractMethod;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class RefactorOperation;

// "Extract Method": the new method's name and access with its header previewed; OK computes
// the operation and hands it on (to the preview).
class DlgExtractMethod : public VemtoDialog
{
    Q_OBJECT
public:
    enum { IDD = DialogIds::ExtractMethod, IDC_NAME = ControlIds::ExtractMethodName, IDC_ACCESS = ControlIds::ExtractMethodAccess,
           IDC_PREVIEW = ControlIds::ExtractMethodPreview };
    using Receiver = std::function<void(std::unique_ptr<RefactorOperation> operation)>;

    DlgExtractMethod(ExtractMethod& strategy, int tabWidth, Receiver receiver, QWidget* parent = nullptr);

    void UpdatePreview();
    void accept() override;

private:
    ExtractMethod& strategy;
    int tabWidth;
    Receiver receiver;
    QLineEdit* name;
    QComboBox* access;
    QLabel* preview;
    QPushButton* ok;
};
