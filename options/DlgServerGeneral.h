#pragma once

#include "options/DlgCompilerGeneral.h"

// The server profile's General page: name, home folder and port.
class DlgServerGeneral : public DlgCompilerGeneral
{
    Q_OBJECT
public:
    explicit DlgServerGeneral(QDialog* owner);

    QLineEdit* portEdit() const { return m_port; }
    // The pre-installed server's name, home and port are shown only.
    void setLocked(bool locked);

private:
    QLineEdit* m_port = nullptr;
};
