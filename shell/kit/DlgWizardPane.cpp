#include "shell/kit/DlgWizardPane.h"

#include <QKeyEvent>
#include <QPushButton>

DlgWizardPane::DlgWizardPane(int templateId, QDialog* owner)
    : VemtoDialog(templateId, owner), m_owner(owner)
{
    setWindowFlags(Qt::Widget);
}

void DlgWizardPane::setOwner(QDialog* owner)
{
    m_owner = owner;
    if (parentWidget() != owner) {
        setParent(owner);
        setWindowFlags(Qt::Widget);
    }
}

void DlgWizardPane::accept()
{
    if (m_owner)
        m_owner->accept();
}

void DlgWizardPane::reject()
{
    if (m_owner)
        m_owner->reject();
}

void DlgWizardPane::keyPressEvent(QKeyEvent* event)
{
    // Enter in a page is the page's OK: it goes to the owner unless the page has a default
    // button of its own.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        for (QPushButton* b : findChildren<QPushButton*>())
            if (b->isDefault() && b->isVisible()) {
                VemtoDialog::keyPressEvent(event);
                return;
            }
        accept();
        return;
    }
    VemtoDialog::keyPressEvent(event);
}
