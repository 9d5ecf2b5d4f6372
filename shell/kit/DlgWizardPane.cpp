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
    // Enter in a page is the owner's Enter, unless the page has a default button of its own:
    // the owner's default button (a wizard's Next before its last page), or its OK.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        for (QPushButton* b : findChildren<QPushButton*>())
            if (b->isDefault() && b->isVisible()) {
                VemtoDialog::keyPressEvent(event);
                return;
            }
        if (QPushButton* b = ownersDefaultButton()) {
            if (b->isEnabled())
                b->click();
            return;
        }
        accept();
        return;
    }
    VemtoDialog::keyPressEvent(event);
}

QPushButton* DlgWizardPane::ownersDefaultButton() const
{
    if (!m_owner)
        return nullptr;
    for (QPushButton* b : m_owner->findChildren<QPushButton*>()) {
        if (!b->isDefault() || !b->isVisible())
            continue;
        // A button of a page (this one or another) is not the owner's.
        bool inPage = false;
        for (QWidget* w = b->parentWidget(); w && w != m_owner; w = w->parentWidget())
            inPage = inPage || qobject_cast<DlgWizardPane*>(w);
        if (!inPage)
            return b;
    }
    return nullptr;
}
