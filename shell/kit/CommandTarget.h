#pragma once

#include <QString>

// The state an update handler gives a command's menu items and buttons.
struct CmdUI
{
    int id = 0;
    bool enabled = true;
    bool checked = false;
    bool visible = true;
    QString text;        // empty: keep the caption
    bool handled = false; // set by whoever answered the update
    void Enable(bool on = true) { enabled = on; handled = true; }
    void SetCheck(bool on = true) { checked = on; handled = true; }
    void SetText(const QString& t) { text = t; handled = true; }
};

// Something commands are routed through: the active child frame, its view and its
// document get a command before the main frame does.
class CommandTarget
{
public:
    virtual ~CommandTarget() = default;
    // True when the command was handled.
    virtual bool OnCmdMsg(int id) { (void)id; return false; }
    // True when this target answers the update of the id (it has filled ui).
    virtual bool OnUpdateCmdUI(CmdUI& ui) { (void)ui; return false; }
};
