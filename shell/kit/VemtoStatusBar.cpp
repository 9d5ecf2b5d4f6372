/*
 * Makes three panes of the status bar react to the mouse. A left press asks the provider for the
 * active view, finds the pane under the mouse, and either sends the view a command or opens a menu
 * above the pane. Both menus come from createMenu, which checks the item whose value equals the
 * view's present one. The provider is asked again when an item is chosen.
 */
#include "shell/kit/VemtoStatusBar.h"

#include "shell/kit/EditorStatusTarget.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPointer>

VemtoStatusBar::VemtoStatusBar(QWidget* parent)
    : QStatusBar(parent)
{
}

QWidget* VemtoStatusBar::pane(int id) const
{
    // A pane is found by its object name, the id in decimal such as "35044", and must be a direct
    // child of the bar.
    return findChild<QWidget*>(QString::number(id), Qt::FindDirectChildrenOnly);
}

void VemtoStatusBar::setPaneEnabled(int id, bool enabled)
{
    // A disabled pane is drawn in the style's grey text colour.
    if (QWidget* p = pane(id))
        p->setEnabled(enabled);
}

QMenu* VemtoStatusBar::createMenu(std::initializer_list<MenuItem> items, int current)
{
    auto* menu = new QMenu(this);
    // The bar is the menu's parent, so without this each closed menu would stay in memory as long
    // as the bar does.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const MenuItem& i : items) {
        QAction* a = menu->addAction(QString::fromLatin1(i.caption));
        a->setData(i.id);
        a->setCheckable(true);
        // A current value that matches no item leaves the whole menu unchecked.
        a->setChecked(i.value == current);
        connect(a, &QAction::triggered, this, [this, id = i.id] {
            // The view in charge when the item is chosen, not the one of the click.
            if (EditorStatusTarget* target = m_provider ? m_provider() : nullptr)
                target->OnStatusCommand(id);
        });
    }
    return menu;
}

QMenu* VemtoStatusBar::createLineEndMenu(EditorStatusTarget* view)
{
    return createMenu({ { EditorIds::ID_EOL_DOS, "Convert to Dos", EditorStatusTarget::EolDos },
                        { EditorIds::ID_EOL_UNIX, "Convert to Unix", EditorStatusTarget::EolUnix },
                        { EditorIds::ID_EOL_MAC, "Convert to Mac", EditorStatusTarget::EolMac } },
                      view->eolMode());
}

QMenu* VemtoStatusBar::createEncodingMenu(EditorStatusTarget* view)
{
    // The codes as the editor views number them; the captions are the pane's own texts.
    return createMenu({ { EditorIds::ID_ENCODING_ANSI, "ANSI", 0 },
                        { EditorIds::ID_ENCODING_UTF8_BOM, "UTF-8 with BOM", 3 },
                        { EditorIds::ID_ENCODING_UTF8, "UTF-8", 4 },
                        { EditorIds::ID_ENCODING_UCS2_BE, "UCS-2BE", 1 },
                        { EditorIds::ID_ENCODING_UCS2_LE, "UCS-2LE", 2 } },
                      view->textEncoding());
}

void VemtoStatusBar::popUpOver(QMenu* menu, QWidget* pane)
{
    // The pane's geometry is in the bar's coordinates, so the bar does the mapping. The menu's
    // bottom meets the pane's top: a pane at y 1000 and a menu 120 high give y 880.
    const QPoint above = mapToGlobal(pane->geometry().topLeft());
    menu->popup(QPoint(above.x(), above.y() - menu->sizeHint().height()));
}

void VemtoStatusBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        EditorStatusTarget* view = m_provider ? m_provider() : nullptr;
        const QPoint at = event->position().toPoint();
        // Returns a pane only when there is a view too, so the branches below can use the view
        // without testing it again.
        auto hit = [&](int id) {
            QWidget* p = pane(id);
            return view && p && p->isVisible() && p->geometry().contains(at) ? p : nullptr;
        };
        if (hit(PaneReadOnly))
            view->OnStatusCommand(KitIds::CmdReadOnlyMode);
        else if (QWidget* lineEnds = hit(PaneLineEnds))
            popUpOver(createLineEndMenu(view), lineEnds);
        else if (QWidget* encoding = hit(PaneEncoding))
            popUpOver(createEncodingMenu(view), encoding);
    }
    // The base class gets each press, including one that a pane has already answered.
    QStatusBar::mousePressEvent(event);
}
