#pragma once

#include "shell/kit/VemtoDialog.h"

class QLineEdit;

// "Enter URL": one documentation address, typed in a line that starts with "http://".
class DlgURLEntry : public VemtoDialog
{
    Q_OBJECT
public:
    explicit DlgURLEntry(QWidget* parent = nullptr);

    QString GetURL() const { return m_url; }
    QLineEdit* edit() const { return m_edit; }

    void accept() override;

private:
    QLineEdit* m_edit = nullptr;
    QString m_url;
};
