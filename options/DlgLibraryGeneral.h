#pragma once

#include "shell/kit/DlgWizardPane.h"

class QLineEdit;

// The library's General page: its name.
class DlgLibraryGeneral : public DlgWizardPane
{
    Q_OBJECT
public:
    explicit DlgLibraryGeneral(QDialog* owner);
    QLineEdit* nameEdit() const { return m_name; }

private:
    QLineEdit* m_name = nullptr;
};
