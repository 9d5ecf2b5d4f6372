/*
 * Keeps at most one root value pop-up for the editor hover. showValue finds the node in the Locals
 * pane, closes the previous pop-up and opens a new one, while the pane's aboutToClear signal
 * closes whatever is open.
 */
#include "rundebug/ui/DebugValueHover.h"

#include "rundebug/ui/DlgLocalPopup.h"
#include "rundebug/ui/PanLocal.h"

#include <QApplication>

DebugValueHover::DebugValueHover(PanLocal* locals, std::function<void(const QString&, JdvComponent*)> addWatch,
                                 QObject* parent)
    : QObject(parent), locals_(locals), addWatch_(std::move(addWatch))
{
    connect(locals_, &PanLocal::aboutToClear, this, &DebugValueHover::close);
}

DebugValueHover::~DebugValueHover()
{
    close();
}

DlgLocalPopup* DebugValueHover::showValue(const QString& expression, QWidget* parent)
{
    // A menu is open (the editor's, a pane's): the mouse rests on it, not on the text.
    if (QApplication::activePopupWidget())
        return nullptr;
    // Looked up before close(), so an expression that matches nothing leaves the current pop-up
    // open.
    JdvComponent* node = locals_->findVariable(expression);
    if (!node)
        return nullptr;
    close();
    auto* popup = new DlgLocalPopup(parent);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setNode(node);
    popup->setExpression(expression);
    popup->setAddWatch(addWatch_);
    popup_ = popup;
    popup->openPopup();
    return popup;
}

void DebugValueHover::close()
{
    // popup_ is a QPointer and reads null once the pop-up has deleted itself.
    if (popup_)
        popup_->dismiss();
    popup_ = nullptr;
}
