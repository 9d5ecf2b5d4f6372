#pragma once

#include "resources/ResourceIds.h"

#include <QStatusBar>

#include <functional>

class EditorStatusTarget;
class QMenu;

// The main frame's status bar: a click on the read-only pane (35044) toggles the active
// view's read-only mode, a click on the line-end pane (35043) offers the conversions with the
// view's mode checked. Disabled panes show their text greyed.
class VemtoStatusBar : public QStatusBar
{
    Q_OBJECT
public:
    enum { PaneLineEnds = 35043, PaneReadOnly = 35044 };

    explicit VemtoStatusBar(QWidget* parent = nullptr);

    // How the bar finds the active editor view (none: the clicks do nothing).
    void setViewProvider(std::function<EditorStatusTarget*()> provider) { m_provider = std::move(provider); }
    // The pane widget of an indicator id (its object name), or none.
    QWidget* pane(int id) const;
    void setPaneEnabled(int id, bool enabled);

    // The line-end menu for a view, with its mode checked; the chosen command goes to the view.
    QMenu* createLineEndMenu(EditorStatusTarget* view);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::function<EditorStatusTarget*()> m_provider;
};
