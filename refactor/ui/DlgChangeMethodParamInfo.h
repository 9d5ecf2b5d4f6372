#pragma once

#include "shell/kit/VemtoDialog.h"

#include "resources/ResourceIds.h"

class QLineEdit;

// "Parameter Info": the type, name and default value of an added parameter.
class DlgChangeMethodParamInfo : public VemtoDialog
{
    Q_OBJECT
public:
    enum { IDC_TYPE = ControlIds::ParamInfoType, IDC_NAME = ControlIds::ParamInfoName, IDC_VALUE = ControlIds::ParamInfoValue };

    explicit DlgChangeMethodParamInfo(QWidget* parent = nullptr);

    // Set before showing, read after OK (trimmed).
    QString type;
    QString name;
    QString value;

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* typeEdit;
    QLineEdit* nameEdit;
    QLineEdit* valueEdit;
    bool initialised = false;
};
