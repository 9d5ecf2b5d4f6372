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
    return findChild<QWidget*>(QString::number(id), Qt::FindDirectChildrenOnly);
}

void VemtoStatusBar::setPaneEnabled(int id, bool enabled)
{
    // A disabled pane is drawn in the style's grey text colour.
    if (QWidget* p = pane(id))
        p->setEnabled(enabled);
}

QMenu* VemtoStatusBar::createLineEndMenu(EditorStatusTarget* view)
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const struct { int id; const char* caption; int mode; } items[] = {
        { EditorIds::ID_EOL_DOS, "Convert to Dos", EditorStatusTarget::EolDos },
        { EditorIds::ID_EOL_UNIX, "Convert to Unix", EditorStatusTarget::EolUnix },
        { EditorIds::ID_EOL_MAC, "Convert to Mac", EditorStatusTarget::EolMac },
    };
    const int mode = view->eolMode();
    for (const auto& i : items) {
        QAction* a = menu->addAction(QString::fromLatin1(i.caption));
        a->setData(i.id);
        a->setCheckable(true);
        a->setChecked(i.mode == mode);
        connect(a, &QAction::triggered, this, [this, id = i.id] {
            // The view in charge when the item is chosen, not the one of the click.
            if (EditorStatusTarget* target = m_provider ? m_provider() : nullptr)
                target->OnStatusCommand(id);
        });
    }
    return menu;
}

void VemtoStatusBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        EditorStatusTarget* view = m_provider ? m_provider() : nullptr;
        const QPoint at = event->position().toPoint();
        QWidget* readOnly = pane(PaneReadOnly);
        QWidget* lineEnds = pane(PaneLineEnds);
        if (view && readOnly && readOnly->isVisible() && readOnly->geometry().contains(at)) {
            view->OnStatusCommand(KitIds::CmdReadOnlyMode);
        } else if (view && lineEnds && lineEnds->isVisible() && lineEnds->geometry().contains(at)) {
            QMenu* menu = createLineEndMenu(view);
            const QPoint above = mapToGlobal(lineEnds->geometry().topLeft());
            menu->popup(QPoint(above.x(), above.y() - menu->sizeHint().height()));
        }
    }
    QStatusBar::mousePressEvent(event);
}
