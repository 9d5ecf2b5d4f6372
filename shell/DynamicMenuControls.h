#pragma once

#include <QList>
#include <QMenu>
#include <QObject>
#include <QPointer>

class CMainFrame;
class EditorStatusTarget;
class QAction;
class QMenu;

// A placeholder item of a popup standing for a list that changes at run time (run, debug and
// remote-debug profiles, languages, external tools, snippets). Each time the popup opens it
// takes out what it inserted the last time, hides itself and inserts the current items after
// itself; their states are set here, not by the update handlers.
class DynamicMenuControl : public QObject
{
    Q_OBJECT
public:
    DynamicMenuControl(CMainFrame* frame, QMenu* menu, QAction* placeholder);

    QAction* placeholder() const { return m_placeholder; }
    QMenu* menu() const { return m_menu; }
    void Rebuild();

    // Creates the controls for the placeholders of the frame's menus and the Debug toolbar's
    // Run and Debug Run drop-downs.
    static void install(CMainFrame* frame);
    // Ids whose items the controls set (the frame's update pass leaves them alone).
    static bool ownsId(int id);
    // The active child frame's editor view, when it is one.
    static EditorStatusTarget* activeEditorView(CMainFrame* frame);

protected:
    virtual QList<QAction*> MakeItems() = 0;
    // An item that routes its command through the frame when chosen.
    QAction* commandItem(int id, const QString& caption, bool enabled, bool checked = false);
    bool runRunning() const;
    // The active project's run profiles from firstId, the default one checked; a disabled
    // "(Profiles)" (noneId) without any.
    QList<QAction*> profileItems(int firstId, int noneId, bool debugRun);

    CMainFrame* m_frame;
    QMenu* m_menu;
    QAction* m_placeholder;

private:
    QList<QPointer<QAction>> m_inserted;
};

// The active project's run profiles, 12000 + n.
class CControlRunDyn : public DynamicMenuControl
{
    Q_OBJECT
public:
    using DynamicMenuControl::DynamicMenuControl;
protected:
    QList<QAction*> MakeItems() override;
};

// The active project's run profiles started in the debugger, 13000 + n.
class CControlDebugDyn : public DynamicMenuControl
{
    Q_OBJECT
public:
    using DynamicMenuControl::DynamicMenuControl;
protected:
    QList<QAction*> MakeItems() override;
};

// The active project's remote-debug profiles, 14000 + n.
class CControlRemoteDebugDyn : public DynamicMenuControl
{
    Q_OBJECT
public:
    using DynamicMenuControl::DynamicMenuControl;
protected:
    QList<QAction*> MakeItems() override;
};

// The user-interface languages, 28416 + n, the current one checked.
class CControlLanguagesDyn : public DynamicMenuControl
{
    Q_OBJECT
public:
    using DynamicMenuControl::DynamicMenuControl;
protected:
    QList<QAction*> MakeItems() override;
};

// Captions the existing items 15001 to 15009 with the external tools; inserts nothing.
class CControlExtToolDyn : public DynamicMenuControl
{
    Q_OBJECT
public:
    using DynamicMenuControl::DynamicMenuControl;
protected:
    QList<QAction*> MakeItems() override;
};

// "Insert Snippet": a sub-popup per snippet language, the active editor's language first.
class CControlSnippet : public DynamicMenuControl
{
    Q_OBJECT
public:
    using DynamicMenuControl::DynamicMenuControl;
protected:
    QList<QAction*> MakeItems() override;
private:
    QPointer<QMenu> m_popup;
};
