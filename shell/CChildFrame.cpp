/*
 * Hosts one document in an MDI child window and routes commands to it. An editor document gets
 * nested splitters and, once buildToolbar is called, a toolbar with a search box and history
 * menus; other documents supply their view directly. GetActiveSplitterPane is the hub: focus,
 * search, ruler offset and command routing ask it and so follow the pane in use. A command is
 * offered to the view, the search, the history and then the document. The frame is the document's
 * parent, which makes the order of destruction matter.
 */
#include "shell/CChildFrame.h"

#include "shell/ChildFrameSearch.h"
#include "shell/CMyDynSplitterWnd.h"
#include "shell/CMyMainSplitterWnd.h"
#include "shell/NavigationHistory.h"
#include "shell/ShellIds.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/ShellDocument.h"
#include "shell/kit/StringTable.h"
#include "shell/kit/VemtoDialog.h"

#include "project/CGlobalSetting.h"
#include "resources/ResourceIds.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <Qsci/qsciscintillabase.h>

using namespace ShellIds;

namespace {

// Null while no settings object exists; callers then use their own defaults: toolbar shown, a
// fixed tab colour and no full path in the title.
CGlobalSetting* settings()
{
    return CGlobalSetting::hasInstance() ? CGlobalSetting::getInstance() : nullptr;
}

// The toolbar's buttons in order; 0 is a separator, the search box goes before Search Next.
const int kToolbarButtons[] = {
    ID_TOGGLE_BREAKPOINT, EditorIds::ID_TOGGLE_BOOKMARK, 0, ID_NAVIGATE_BACK, ID_NAVIGATE_FORWARD, ID_SEARCH_NEXT,
    ID_SEARCH_PREVIOUS, ID_QUICK_MATCH_CASE, ID_QUICK_WRAP_FILE, ID_EDIT_FIND, ID_EDIT_REPLACE, EditorIds::ID_GOTO_LINE, 0,
    ID_EDIT_UNDO, ID_EDIT_REDO, ID_COMMENT_SELECTION, ID_UNCOMMENT_SELECTION, ID_COLLAPSE_ALL_COMMENTS,
    ID_EXPAND_ALL_COMMENTS, EditorIds::ID_EDIT_DECREASE_INDENT, EditorIds::ID_EDIT_INCREASE_INDENT,
    EditorIds::ID_EDIT_ANCHOR_MODE, EditorIds::ID_EDIT_UPPERCASE, EditorIds::ID_EDIT_LOWERCASE, EditorIds::ID_EDIT_CAPITALIZE,
    EditorIds::ID_EDIT_INVERT_CASE, EditorIds::ID_EDIT_REINDENT, 0,
};

// Limit for one drop-down; the history itself may be longer.
constexpr int MaxHistoryItems = 10;

} // namespace

CChildFrame::CChildFrame(ShellDocument* document, QWidget* parent)
    : CCustomFrameWndBase(parent), m_document(document)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // The frame takes ownership before the view is built, which puts the document ahead of the
    // widgets among the frame's children.
    document->setParent(this);
    if (document->kind() == ShellDocument::EditorDocument)
        buildEditorArea();
    else
        setWidget(document->createView(this));
    connect(document, &ShellDocument::titleChanged, this, &CChildFrame::updateTitle);
    connect(document, &ShellDocument::modifiedChanged, this, &CChildFrame::updateTitle);
    // A frame brought forward (its tab, the Window menu, Ctrl+Tab, a jump into it) takes the
    // typing into its view, not into the first control of its toolbar; a click into one of
    // its own controls keeps the focus there.
    connect(this, &QMdiSubWindow::aboutToActivate, this, [this] {
        QWidget* focus = QApplication::focusWidget();
        if (!focus || !isAncestorOf(focus))
            focusView();
    });
    // The signals report later changes only, so the first caption is set by hand.
    updateTitle();
}

void CChildFrame::focusView()
{
    if (QWidget* view = GetActiveSplitterPane())
        view->setFocus(Qt::OtherFocusReason);
}

CChildFrame::~CChildFrame()
{
    // The views go before their document: a view's background tasks read the document and
    // end only in the view's destructor. The document is the frame's first child, so Qt alone
    // would destroy it first.
    if (QWidget* area = widget()) {
        // QMdiSubWindow filters the events of its inner widget. The filter comes off first so that
        // the frame does not react to events of an area that is being deleted.
        area->removeEventFilter(this);
        delete area;
    }
}

// Nests the widgets from the outside in: client, main splitter for editor and ruler, dynamic
// splitter for the panes, then the view. The client's vertical layout also takes the toolbar
// later, when buildToolbar inserts it on top.
void CChildFrame::buildEditorArea()
{
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("childFrameClient"));
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_mainSplitter = new CMyMainSplitterWnd(RulerWidth, client);
    QWidget* view = m_document->createView(this);
    // The guarded pointer lets the split callback return null if the document has gone before the
    // splitter asks for another view.
    QPointer<ShellDocument> document = m_document;
    m_dynSplitter = new CMyDynSplitterWnd(view, [document](QWidget* parent) -> QWidget* {
        return document ? document->createSplitView(parent) : nullptr;
    }, m_mainSplitter);
    m_mainSplitter->setEditingArea(m_dynSplitter);
    layout->addWidget(m_mainSplitter, 1);
    view->installEventFilter(this);
    // A pane made by a later split gets the F1 filter when it becomes active. Installing the same
    // filter again does not double it, because Qt moves the existing entry.
    connect(m_dynSplitter, &CMyDynSplitterWnd::activePaneChanged, this, [this](QWidget* pane) {
        if (pane)
            pane->installEventFilter(this);
    });
    setWidget(client);
}

// Works once per editor frame; a further call returns at once and keeps the first history.
// m_history is set here, so the history commands and menus do nothing before this call. Ids for
// which actionFor gives null are left out.
void CChildFrame::buildToolbar(const std::function<QAction*(int)>& actionFor, NavigationHistory* history)
{
    if (!isEditorFrame() || m_toolbar)
        return;
    m_history = history;
    m_toolbar = new QToolBar(QStringLiteral("ChildFrame Toolbar"), widget());
    m_toolbar->setObjectName(QStringLiteral("ChildFrame Toolbar"));
    m_toolbar->setProperty("controlId", ChildFrameToolbar);
    m_toolbar->setIconSize(QSize(16, 16));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (int id : kToolbarButtons) {
        if (id == 0) {
            m_toolbar->addSeparator();
            continue;
        }
        // The label and the box are added just before the Search Next button. m_search is created
        // here and nowhere else, so whenever it is set m_toolbar is set too, and OnCmdMsg relies
        // on that.
        if (id == ID_SEARCH_NEXT) {
            m_toolbar->addWidget(new QLabel(LoadResourceString(StringIds::SearchLabel) + QStringLiteral(": "), m_toolbar));
            auto* box = new QComboBox(m_toolbar);
            box->setObjectName(QStringLiteral("searchBox"));
            box->setProperty("controlId", SearchBox);
            box->setMinimumWidth(160);
            m_toolbar->addWidget(box);
            // The callback asks for the pane at the time of use, so a search follows the active
            // half of a split. The cast gives null for a pane that is no Scintilla editor.
            m_search = new ChildFrameSearch(box, [this] { return qobject_cast<QsciScintillaBase*>(GetActiveSplitterPane()); }, this);
            // Search Next and Search Previous are enabled by hasText(), so their state has to be
            // looked at again when the text changes.
            connect(box, &QComboBox::editTextChanged, this, &CChildFrame::commandStateChanged);
        }
        QAction* a = actionFor(id);
        if (!a)
            continue;
        if (a->icon().isNull() && a->text().isEmpty())
            continue; // a command nothing names yet
        m_toolbar->addAction(a);
        if (id == ID_NAVIGATE_BACK || id == ID_NAVIGATE_FORWARD) {
            // Split buttons: the drop-down lists the places one click would walk through.
            auto* menu = new QMenu(m_toolbar);
            const bool back = id == ID_NAVIGATE_BACK;
            // Filled on each opening, since the history moves on between two uses of the menu.
            connect(menu, &QMenu::aboutToShow, this, [this, menu, back] { fillHistoryMenu(menu, back); });
            // The menu is set on this toolbar's button, not on the action, which stays without
            // one.
            if (auto* button = qobject_cast<QToolButton*>(m_toolbar->widgetForAction(a))) {
                button->setMenu(menu);
                button->setPopupMode(QToolButton::MenuButtonPopup);
            }
        }
    }
    // The cast relies on buildEditorArea having given the client a QVBoxLayout. Index 0 puts the
    // toolbar above the splitter.
    static_cast<QVBoxLayout*>(widget()->layout())->insertWidget(0, m_toolbar);
    CGlobalSetting* s = settings();
    showToolbar(!s || s->showChildFrameToolbar);
}

void CChildFrame::showToolbar(bool show)
{
    if (m_toolbar)
        m_toolbar->setVisible(show);
}

QComboBox* CChildFrame::searchBox() const
{
    return m_search ? m_search->box() : nullptr;
}

// Does nothing while the toolbar is hidden. update() only schedules painting, whereas repaint()
// draws the box at once.
void CChildFrame::RefreshMarkers()
{
    if (!m_toolbar || !m_toolbar->isVisible())
        return;
    m_toolbar->update();
    if (QComboBox* box = searchBox())
        box->repaint();
}

void CChildFrame::fillHistoryMenu(QMenu* menu, bool back)
{
    menu->clear();
    if (!m_history)
        return;
    const auto& places = m_history->history();
    // Pointers give access by index without copying the places. They are used within this call
    // only; the menu items keep a step count instead, so they do not depend on the places staying
    // where they are.
    std::vector<const NavigationHistory::Place*> list;
    for (const NavigationHistory::Place& p : places)
        list.push_back(&p);
    const int current = m_history->currentIndex();
    const int count = int(list.size());
    // With five places and current index 3, Back lists 2, 1, 0 and Forward lists 4. A negative
    // index means no current place: Back then starts at the newest entry, 4, and Forward starts at
    // 5, past the end, and stays empty.
    const int first = back ? (current < 0 ? count - 1 : current - 1) : (current < 0 ? count : current + 1);
    const int step = back ? -1 : 1;
    int k = 0;
    for (int i = first; i >= 0 && i < count && k < MaxHistoryItems; i += step, ++k) {
        const NavigationHistory::Place& p = *list[size_t(i)];
        const QString caption = QStringLiteral("%1 %2:%3").arg(QFileInfo(p.path).fileName()).arg(p.line + 1).arg(p.column + 1);
        QAction* item = menu->addAction(caption);
        // The first item is one step away, the second two. The value is captured by copy because k
        // goes on changing.
        const int steps = k + 1;
        // Items take consecutive ids from the first one of their direction; k runs from 0 to 9.
        item->setData((back ? ID_BACK_HISTORY_FIRST : ID_FORWARD_HISTORY_FIRST) + k);
        connect(item, &QAction::triggered, this, [this, steps, back] { navigateHistoryItem(steps, back); });
    }
}

bool CChildFrame::navigateHistoryItem(int steps, bool back)
{
    if (!m_history)
        return false;
    return back ? m_history->navigateBack(steps, true) : m_history->navigateForward(steps, true);
}

// Editor frames answer with the splitter's active pane, others with the document's single view.
// The result may be null, so callers test it.
QWidget* CChildFrame::GetActiveSplitterPane() const
{
    if (m_dynSplitter)
        return m_dynSplitter->activePane();
    return m_document ? m_document->view() : nullptr;
}

void CChildFrame::setOverviewRuler(QWidget* ruler)
{
    if (m_mainSplitter)
        m_mainSplitter->setRuler(ruler);
}

QWidget* CChildFrame::overviewRuler() const
{
    return m_mainSplitter ? m_mainSplitter->ruler() : nullptr;
}

// Distance from the top of the main splitter to the active pane: a lower pane that begins 200
// pixels down gives 200. Without a pane or splitter it is 0.
int CChildFrame::rulerTopOffset() const
{
    QWidget* pane = GetActiveSplitterPane();
    if (!pane || !m_mainSplitter)
        return 0;
    return pane->mapTo(m_mainSplitter, QPoint(0, 0)).y();
}

// Keeps the wish apart from the state on screen. While the frame is minimized only m_rulerShown
// changes, and a later resize applies it; isRulerShown() asks the splitter and can differ until
// then.
void CChildFrame::setRulerShown(bool shown)
{
    m_rulerShown = shown;
    layoutColumns();
}

bool CChildFrame::isRulerShown() const
{
    return m_mainSplitter && m_mainSplitter->isRulerShown();
}

void CChildFrame::layoutColumns()
{
    // The width of a minimized frame says nothing about the columns, so the layout waits for a
    // resize in another state.
    if (m_mainSplitter && !isMinimized())
        m_mainSplitter->SetRulerShown(m_rulerShown, m_mainSplitter->width());
}

void CChildFrame::resizeEvent(QResizeEvent* event)
{
    CCustomFrameWndBase::resizeEvent(event);
    layoutColumns();
}

QColor CChildFrame::tabColorOf(const QColor& setting)
{
    // Darkens a channel by 20 within the range 0 to 215: 15 gives 0, 100 gives 80, and 250 is
    // first cut to 235 and gives 215. The default colour 100, 210, 150 becomes 80, 190, 130.
    auto channel = [](int c) { return c < 20 ? 0 : qMin(c, 235) - 20; };
    return QColor(channel(setting.red()), channel(setting.green()), channel(setting.blue()));
}

QColor CChildFrame::GetTabColor() const
{
    if (!isEditorFrame())
        return CCustomFrameWndBase::GetTabColor();
    CGlobalSetting* s = settings();
    const AdmColor c = s ? s->generalTabColor : admRgb(100, 210, 150);
    return tabColorOf(QColor(ColorRed(c), ColorGreen(c), ColorBlue(c)));
}

QString CChildFrame::tabToolTip() const
{
    return isEditorFrame() && m_document ? m_document->path() : QString();
}

void CChildFrame::updateTitle()
{
    if (!m_document)
        return;
    CGlobalSetting* s = settings();
    // The display name goes before the document's title, and the full path, if the setting asks
    // for it, before both. A document without a path keeps its name. A modified one gets the star
    // in each case.
    QString name = m_displayName.isEmpty() ? m_document->title() : m_displayName;
    if (s && s->showFullPath && !m_document->path().isEmpty())
        name = m_document->path();
    setWindowTitle(name + (m_document->isModified() ? QStringLiteral(" *") : QString()));
}

// An empty name brings the document's own title back.
void CChildFrame::setDisplayName(const QString& name)
{
    if (name == m_displayName)
        return;
    m_displayName = name;
    updateTitle();
}

bool CChildFrame::eventFilter(QObject* watched, QEvent* event)
{
    // F1 over an editor that no shortcut of the key table took (the main window's help
    // contents holds it by default) opens the editing help; Ctrl+F1 never does.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Only Control is excluded, so Shift+F1 and Alt+F1 open the help as well. Returning true
        // keeps the key from reaching the editor.
        if (key->key() == Qt::Key_F1 && !(key->modifiers() & Qt::ControlModifier)) {
            event->accept();
            VemtoDialog::openHelpTopic(QStringLiteral("CodeEditing.html"));
            return true;
        }
    }
    return CCustomFrameWndBase::eventFilter(watched, event);
}

// The pane is known as a QWidget, so a dynamic_cast finds out whether it takes commands too; null
// if not. The test against this prevents OnCmdMsg from calling itself without end.
CommandTarget* CChildFrame::activeViewTarget() const
{
    auto* target = dynamic_cast<CommandTarget*>(GetActiveSplitterPane());
    return target == this ? nullptr : target;
}

// The first receiver that returns true ends the routing, so a view can take over a command that
// the frame or the document would handle.
bool CChildFrame::OnCmdMsg(int id)
{
    if (CommandTarget* view = activeViewTarget())
        if (view->OnCmdMsg(id))
            return true;
    if (m_search) {
        switch (id) {
        case ID_SEARCH_NEXT:
            m_search->searchNext(true);
            return true;
        case ID_SEARCH_PREVIOUS:
            m_search->searchNext(false);
            return true;
        case ID_QUICK_MATCH_CASE:
            m_search->toggleMatchCase();
            return true;
        case ID_QUICK_WRAP_FILE:
            m_search->toggleWrap();
            return true;
        case ID_INCREMENTAL_SEARCH:
            // The toolbar may be hidden by the setting, and a hidden box cannot take the focus.
            m_toolbar->show();
            m_search->box()->setFocus(Qt::ShortcutFocusReason);
            return true;
        default:
            break;
        }
    }
    // The comma operator drops the history's result: the command counts as handled even if there
    // was no place to go to.
    if (m_history && id == ID_NAVIGATE_BACK)
        return m_history->navigateBack(1, false), true;
    if (m_history && id == ID_NAVIGATE_FORWARD)
        return m_history->navigateForward(1, false), true;
    return m_document && m_document->OnCmdMsg(id);
}

// Asks in the same order as OnCmdMsg, so the state of a button comes from the receiver that would
// carry out its command. A change of order in one has to be made in the other.
bool CChildFrame::OnUpdateCmdUI(CmdUI& ui)
{
    if (CommandTarget* view = activeViewTarget())
        if (view->OnUpdateCmdUI(ui))
            return true;
    if (m_search) {
        switch (ui.id) {
        case ID_SEARCH_NEXT:
        case ID_SEARCH_PREVIOUS:
            ui.Enable(m_search->hasText());
            return true;
        case ID_QUICK_MATCH_CASE:
            ui.SetCheck(m_search->matchCase());
            return true;
        case ID_QUICK_WRAP_FILE:
            ui.SetCheck(m_search->wrap());
            return true;
        case ID_INCREMENTAL_SEARCH:
            ui.Enable(true);
            return true;
        default:
            break;
        }
    }
    if (m_history && (ui.id == ID_NAVIGATE_BACK || ui.id == ID_NAVIGATE_FORWARD)) {
        // Matches the lists of fillHistoryMenu. With three places, index 0 allows Forward only, 1
        // allows both and 2 allows Back only; a negative index allows Back if there is a place at
        // all.
        const int current = m_history->currentIndex();
        const int count = m_history->size();
        if (ui.id == ID_NAVIGATE_BACK)
            ui.Enable(current < 0 ? count > 0 : current > 0);
        else
            ui.Enable(current >= 0 && current < count - 1);
        return true;
    }
    return m_document && m_document->OnUpdateCmdUI(ui);
}

// The flag has to be set before close(), which runs closeEvent during the call.
void CChildFrame::closeWithoutPrompt()
{
    m_force = true;
    close();
}

void CChildFrame::closeEvent(QCloseEvent* event)
{
    // The document decides (it asks about unsaved changes), unless the caller did already.
    if (!m_force && m_document && !m_document->CanCloseFrame()) {
        // An ignored event keeps the frame open, and neither the document nor the listeners hear
        // of a close.
        event->ignore();
        return;
    }
    if (m_document)
        m_document->OnCloseDocument();
    // Sent before the base class handles the close; WA_DeleteOnClose destroys the frame after an
    // accepted one.
    emit documentClosing(m_document);
    CCustomFrameWndBase::closeEvent(event);
}
