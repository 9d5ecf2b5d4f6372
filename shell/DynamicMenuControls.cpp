/*
 * Fills menus with lists that are looked up only as a menu opens. install() finds the placeholders
 * by command id and gives each a control, which is a child of the menu; from then on the menu's
 * aboutToShow runs Rebuild(), which removes the previous items, calls the subclass's MakeItems()
 * and inserts the result behind the placeholder. Profile and language items go back through the
 * frame's routeCommand() with an id counted from the start of their range, while snippets hand
 * their code straight to the frame. External tools differ: existing items are rewritten in place.
 */
#include "shell/DynamicMenuControls.h"

#include "shell/CChildFrame.h"
#include "shell/CMainFrame.h"
#include "shell/CTarnGuiApp.h"
#include "shell/CommandTable.h"
#include "shell/UiLanguageSupport.h"
#include "shell/kit/EditorStatusTarget.h"
#include "shell/kit/ShellDocument.h"
#include "shell/kit/VemtoStatusBar.h"

#include "project/AdmJspProject.h"
#include "project/AdmProcessLauncher.h"
#include "project/AdmProject.h"
#include "project/AdmRemoteDebugProfile.h"
#include "project/AdmRunProfile.h"
#include "project/AdmWorkspace.h"
#include "project/CGlobalSetting.h"

#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

using namespace ShellIds;

namespace {

// Searches depth first and returns the first match. An item that opens a submenu is searched
// through but never matched by its own id.
QAction* findItem(QMenu* menu, int id)
{
    for (QAction* a : menu->actions()) {
        if (a->menu()) {
            if (QAction* inner = findItem(a->menu(), id))
                return inner;
        } else if (!a->isSeparator() && a->data().toInt() == id) {
            return a;
        }
    }
    return nullptr;
}

// A control needs the menu that directly holds its placeholder, because both the insertion and the
// aboutToShow signal belong to that menu and not to the top one.
QMenu* menuHolding(QMenu* menu, QAction* item)
{
    if (menu->actions().contains(item))
        return menu;
    for (QAction* a : menu->actions())
        if (a->menu())
            if (QMenu* found = menuHolding(a->menu(), item))
                return found;
    return nullptr;
}

// The new control is not stored, since its constructor makes it a child of the menu. A menu
// without the placeholder gets none.
template <class Control>
void installFor(CMainFrame* frame, QMenu* menu, int id)
{
    if (QAction* placeholder = findItem(menu, id))
        new Control(frame, menuHolding(menu, placeholder), placeholder);
}

// The size of the run range also caps the debug and remote lists, so those ranges need room for as
// many ids.
const int MaxProfiles = ID_RUN_PROFILE_LAST - ID_RUN_PROFILE_FIRST + 1;

} // namespace

// Slots run in the order they were connected, so the menu's own preparation must be connected
// before a control is made.
DynamicMenuControl::DynamicMenuControl(CMainFrame* frame, QMenu* menu, QAction* placeholder)
    : QObject(menu), m_frame(frame), m_menu(menu), m_placeholder(placeholder)
{
    // After the menu's own preparation, so the placeholder ends hidden.
    connect(menu, &QMenu::aboutToShow, this, &DynamicMenuControl::Rebuild);
}

void DynamicMenuControl::Rebuild()
{
    // Guarded pointers, because an inserted action may have been deleted since the last opening,
    // as happens when its popup goes.
    for (const QPointer<QAction>& a : std::as_const(m_inserted))
        if (a) {
            m_menu->removeAction(a);
            // Items from commandItem() have this control as parent and are deleted here. The
            // snippet popup's action belongs to its popup and must not be.
            if (a->parent() == this)
                a->deleteLater();
        }
    m_inserted.clear();
    // Hidden before MakeItems() runs, so that an override can show it again, as the external tools
    // do.
    m_placeholder->setVisible(false);
    const QList<QAction*> items = MakeItems();
    const QList<QAction*> all = m_menu->actions();
    const int at = all.indexOf(m_placeholder);
    // Insertion works in front of an action, so the one after the placeholder is needed: in A,
    // placeholder, B that is B. Null, when the placeholder is last, appends.
    QAction* before = at >= 0 && at + 1 < all.size() ? all.at(at + 1) : nullptr;
    m_menu->insertActions(before, items);
    for (QAction* a : items)
        m_inserted.append(a);
}

QAction* DynamicMenuControl::commandItem(int id, const QString& caption, bool enabled, bool checked)
{
    auto* a = new QAction(caption, this);
    a->setData(id);
    a->setEnabled(enabled);
    if (checked) {
        a->setCheckable(true);
        a->setChecked(true);
    }
    // The handler holds the frame and the id, not the item, and ends with the frame, which is its
    // context.
    connect(a, &QAction::triggered, m_frame, [frame = m_frame, id] { frame->routeCommand(id); });
    return a;
}

bool DynamicMenuControl::runRunning() const
{
    AdmProcessLauncher* launcher = m_frame->processLauncher();
    return launcher && launcher->isRunning(AdmProcessLauncher::Run);
}

bool DynamicMenuControl::ownsId(int id)
{
    // The first test spans the run, debug and remote profile ranges in one piece, so any other id
    // numbered between them would count as owned too.
    return (id >= ID_RUN_PROFILE_FIRST && id <= ID_REMOTE_PROFILE_LAST) || id == ID_RUN_PROFILES_LIST || id == ID_DEBUG_RUNDYN ||
           id == ID_DEBUG_REMOTEDYN || id == ID_TOOLS_LANGUAGE || (id >= ID_LANGUAGE_FIRST && id <= ID_LANGUAGE_LAST) ||
           (id >= ID_EXTERNAL_TOOL_FIRST && id <= ID_EXTERNAL_TOOL_MENU_LAST) || id == ID_INSERT_SNIPPET;
}

EditorStatusTarget* DynamicMenuControl::activeEditorView(CMainFrame* frame)
{
    CChildFrame* child = frame->activeChildFrame();
    ShellDocument* document = child ? child->document() : nullptr;
    return document ? dynamic_cast<EditorStatusTarget*>(document->view()) : nullptr;
}

void DynamicMenuControl::install(CMainFrame* frame)
{
    if (auto* bar = qobject_cast<VemtoStatusBar*>(frame->statusBar()))
        bar->setViewProvider([frame] { return activeEditorView(frame); });
    for (QAction* top : frame->menuBar()->actions()) {
        QMenu* menu = top->menu();
        if (!menu)
            continue;
        // Each top-level menu is searched for each id. The external tools need one control for the
        // whole group, found by the first tool's id.
        installFor<CControlRunDyn>(frame, menu, ID_RUN_PROFILES_LIST);
        installFor<CControlDebugDyn>(frame, menu, ID_DEBUG_RUNDYN);
        installFor<CControlRemoteDebugDyn>(frame, menu, ID_DEBUG_REMOTEDYN);
        installFor<CControlLanguagesDyn>(frame, menu, ID_TOOLS_LANGUAGE);
        installFor<CControlExtToolDyn>(frame, menu, ID_EXTERNAL_TOOL_FIRST);
        installFor<CControlSnippet>(frame, menu, ID_INSERT_SNIPPET);
    }
    // The Debug toolbar's Run and Debug Run drop-downs: the profiles, then "Profiles...".
    QToolBar* debug = frame->toolbar(QStringLiteral("Debug"));
    const struct { int button; int placeholder; bool debugRun; } drops[] = {
        { ID_RUN, ID_RUN_PROFILES_LIST, false }, { ID_DEBUG_RUN, ID_DEBUG_RUNDYN, true } };
    for (const auto& d : drops) {
        // A missing toolbar, button or drop-down ends in a null menu, and that entry is skipped.
        auto* button = debug ? qobject_cast<QToolButton*>(debug->widgetForAction(frame->action(d.button))) : nullptr;
        QMenu* menu = button ? button->menu() : nullptr;
        if (!menu)
            continue;
        QAction* placeholder = frame->action(d.placeholder);
        QAction* first = menu->actions().value(0);
        // Gives placeholder, separator, old first item. Rebuild() then inserts the profiles
        // between the placeholder and the separator.
        menu->insertAction(first, placeholder);
        if (first)
            menu->insertSeparator(first);
        if (d.debugRun)
            new CControlDebugDyn(frame, menu, placeholder);
        else
            new CControlRunDyn(frame, menu, placeholder);
    }
}

QList<QAction*> DynamicMenuControl::profileItems(int firstId, int noneId, bool debugRun)
{
    AdmProject* p = m_frame->workspace() ? m_frame->activeProject() : nullptr;
    // The placeholder is hidden by now, so one disabled item stands in for the empty list.
    if (!p || p->runProfiles().empty())
        return { commandItem(noneId, QStringLiteral("(Profiles)"), false) };
    // A web project that runs on an external server cannot be started in the debugger.
    auto* web = dynamic_cast<AdmJspProject*>(p);
    const bool enabled = !runRunning() && p->debugState == 0 && !(debugRun && web && web->isExternalServer);
    const AdmRunProfile* defaultProfile = p->getDefaultRunProfile();
    QList<QAction*> items;
    // The id carries the position: with a first id of 12000 the third profile gets 12002. Profiles
    // beyond the cap are not listed, as their ids would leave the range.
    const int count = qMin(int(p->runProfiles().size()), MaxProfiles);
    for (int n = 0; n < count; ++n) {
        const AdmRunProfile* profile = p->runProfiles().at(size_t(n)).get();
        items << commandItem(firstId + n, profile->getName(), enabled, profile == defaultProfile);
    }
    return items;
}

QList<QAction*> CControlRunDyn::MakeItems()
{
    return profileItems(ID_RUN_PROFILE_FIRST, ID_RUN_PROFILES_LIST, false);
}

QList<QAction*> CControlDebugDyn::MakeItems()
{
    return profileItems(ID_DEBUG_PROFILE_FIRST, ID_DEBUG_RUNDYN, true);
}

QList<QAction*> CControlRemoteDebugDyn::MakeItems()
{
    AdmProject* p = m_frame->workspace() ? m_frame->activeProject() : nullptr;
    if (!p || p->remoteDebugProfiles().empty())
        return { commandItem(ID_DEBUG_REMOTEDYN, QStringLiteral("(Profiles)"), false) };
    // Unlike run profiles, these have no external-server condition and no checked default.
    const bool enabled = !runRunning() && p->debugState == 0;
    QList<QAction*> items;
    const int count = qMin(int(p->remoteDebugProfiles().size()), MaxProfiles);
    for (int n = 0; n < count; ++n)
        items << commandItem(ID_REMOTE_PROFILE_FIRST + n, p->remoteDebugProfiles().at(size_t(n))->getName(), enabled);
    return items;
}

QList<QAction*> CControlLanguagesDyn::MakeItems()
{
    CTarnGuiApp* app = CTarnGuiApp::instance();
    if (!app)
        return {};
    UiLanguageSupport& languages = app->languageSupport();
    // Enumerated anew at each opening. An item's id is its position in this list, so whoever
    // handles the command must count in the same order.
    languages.EnumerateLanguages();
    QList<QAction*> items;
    const int count = qMin(int(languages.languages().size()), ID_LANGUAGE_LAST - ID_LANGUAGE_FIRST + 1);
    for (int n = 0; n < count; ++n) {
        const quint16 language = languages.languages().at(n);
        items << commandItem(ID_LANGUAGE_FIRST + n, languages.GetLanguageName(language), true,
                             language == languages.currentLanguage());
    }
    return items;
}

QList<QAction*> CControlExtToolDyn::MakeItems()
{
    // Only captions and states of the menu's own items change; the placeholder is tool 1.
    m_placeholder->setVisible(true);
    // Resets the captions first; otherwise a tool removed from the settings would leave its name
    // in the menu.
    for (int id = ID_EXTERNAL_TOOL_FIRST; id <= ID_EXTERNAL_TOOL_MENU_LAST; ++id)
        if (QAction* item = findItem(m_menu, id)) {
            item->setText(CommandTable::caption(id));
            item->setEnabled(true);
        }
    if (!CGlobalSetting::hasInstance())
        return {};
    const auto& tools = CGlobalSetting::getInstance()->extToolProfiles;
    const bool enabled = !runRunning();
    // Tool 0 goes to the item numbered base + 1 and reads "1 - name". Tools without an item in the
    // menu are passed over.
    for (size_t n = 0; n < tools.size(); ++n)
        if (QAction* item = findItem(m_menu, ID_EXTERNAL_TOOL_BASE + int(n) + 1)) {
            item->setText(QStringLiteral("%1 - %2").arg(n + 1).arg(tools.at(n)->getName()));
            item->setEnabled(enabled);
        }
    return {};
}

QList<QAction*> CControlSnippet::MakeItems()
{
    // Rebuild() has already taken the old popup's action out of the menu, so the popup itself can
    // go.
    if (m_popup)
        m_popup->deleteLater();
    auto* popup = new QMenu(QStringLiteral("Insert Snippet"), m_menu);
    popup->setObjectName(QStringLiteral("Insert Snippet"));
    m_popup = popup;

    EditorStatusTarget* view = activeEditorView(m_frame);
    const int activeLexer = view ? view->currentLexer() : -1;
    bool any = false;
    QMenu* activeGroup = nullptr;
    if (CGlobalSetting::hasInstance())
        for (const auto& group : CGlobalSetting::getInstance()->snippetsLists) {
            auto* sub = new QMenu(group->languageName, popup);
            for (const auto& snippet : group->snippets()) {
                QAction* item = sub->addAction(snippet->getName());
                item->setData(ID_INSERT_SNIPPET);
                // replace() changes the string it is called on, so the tip is a copy; the handler
                // below takes the code again with its tabs intact.
                QString tip = snippet->getCode();
                item->setToolTip(tip.replace(QLatin1Char('\t'), QStringLiteral("  ")));
                connect(item, &QAction::triggered, m_frame, [frame = m_frame, code = snippet->getCode()] { frame->OnInsertSnippet(code); });
            }
            // The active editor's language comes first, the others after it in list order.
            if (group->language == activeLexer && !activeGroup) {
                activeGroup = sub;
                // On a still empty popup value(0) is null and the group is simply appended. With
                // Java and XML listed and XML active, the result is XML, separator, Java.
                popup->insertMenu(popup->actions().value(0), sub);
            } else {
                popup->addMenu(sub);
            }
            any = true;
        }
    if (activeGroup && popup->actions().size() > 1)
        popup->insertSeparator(popup->actions().at(1));
    // A language group counts even when it has no snippets, so this item appears only when there
    // are no groups.
    if (!any)
        popup->addAction(QStringLiteral("(Not Available)"))->setData(ID_INSERT_SNIPPET);
    return { popup->menuAction() };
}
