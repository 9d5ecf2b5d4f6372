#pragma once

#include "resources/ResourceIds.h"

#include <QStatusBar>

#include <functional>

class EditorStatusTarget;
class QMenu;

// The main frame's status bar: a click on the read-only pane (35044) toggles the active
// view's read-only mode, a click on the line-end pane (35043) offers the conversions with the
// view's mode checked, a click on the encoding pane (35053) the encodings with the view's
// checked. Disabled panes show their text greyed.
class VemtoStatusBar : public QStatusBar
{
    Q_OBJECT
public:
    enum { PaneLineEnds = 35043, PaneReadOnly = 35044, PaneEncoding = 35053 };

    explicit VemtoStatusBar(QWidget* parent = nullptr);

    // How the bar finds the active editor view (none: the clicks do nothing).
    void setViewProvider(std::function<EditorStatusTarget*()> provider) { m_provider = std::move(provider); }
    // The pane widget of an indicator id (its object name), or none.
    QWidget* pane(int id) const;
    void setPaneEnabled(int id, bool enabled);

    // The line-end menu for a view, with its mode checked; the chosen command goes to the view.
    QMenu* createLineEndMenu(EditorStatusTarget* view);
    // The encoding menu for a view, likewise.
    QMenu* createEncodingMenu(EditorStatusTarget* view);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    struct MenuItem
    {
        int id;
        const char* caption;
        int value; // checked when the view's value is this
    };
    QMenu* createMenu(std::initializer_list<MenuItem> items, int current);
    void popUpOver(QMenu* menu, QWidget* pane);

    std::function<EditorStatusTarget*()> m_provider;
};
