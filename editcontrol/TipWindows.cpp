#include "editcontrol/TipWindows.h"

#include "editcontrol/CScintillaCtrl.h"
#include "editcontrol/VemtoListBoxX.h"

#include <QApplication>
#include <QMenu>
#include <QToolTip>

void TipWindows::hide(CScintillaCtrl& control)
{
    control.SendMessage(QsciScintillaBase::SCI_CALLTIPCANCEL);
    // The edit component lets a cancelled tip's window go only when the event loop comes back
    // to it; a menu's own loop runs first, so the window is hidden here.
    const QWidget* list = control.listBox();
    for (QWidget* tip : control.findChildren<QWidget*>())
        if (tip->isWindow() && tip->isVisible() && !qobject_cast<QMenu*>(tip) && tip != list)
            tip->hide();
    QToolTip::hideText();
}

bool TipWindows::menuIsUp()
{
    return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr;
}
