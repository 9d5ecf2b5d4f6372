#pragma once

#include "shell/kit/VemtoDialog.h"

class QPushButton;

// A page of a wizard or page dialog. Its window title is its caption (header title, tree
// item or tab text). Enter and Escape inside a page act on the owning dialog.
class DlgWizardPane : public VemtoDialog
{
    Q_OBJECT
public:
    DlgWizardPane(int templateId, QDialog* owner);

    QDialog* owner() const { return m_owner; }
    void setOwner(QDialog* owner);
    QString description() const { return m_description; }
    void setDescription(const QString& text) { m_description = text; }

    void accept() override;
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPushButton* ownersDefaultButton() const;

    QDialog* m_owner;
    QString m_description;
};
