/*
 * Keeps breakpoint records in step between the workspace's list, which owns them, the grid rows,
 * which point to them, and the markers in open editors. During a live session, inserting or
 * deleting one asks the debuggee first, and an answer of 0 leaves the records unchanged. Without a
 * session only the records change, and the request methods pass them on later. The run-to-cursor
 * breakpoint is kept apart in temporary_, with no row and no place in the list.
 */
#include "rundebug/ui/PanBreakpoint.h"

#include "foundation/Log.h"
#include "foundation/PathUtils.h"
#include "project/ADMBOOKMARK.h"
#include "project/AdmWorkspace.h"
#include "rundebug/session/DebugSession.h"
#include "rundebug/ui/CTreeGridCtrl.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QVBoxLayout>

namespace {
enum { RecordRole = Qt::UserRole + 1 };

// The row stores the record's address as an integer and does not own it, so a row must be removed
// before its record is freed.
ADMBREAKPOINT* recordOf(QTreeWidgetItem* item)
{
    return item ? reinterpret_cast<ADMBREAKPOINT*>(item->data(0, RecordRole).value<quintptr>()) : nullptr;
}
} // namespace

// requests_ receives a function instead of a session, so it can follow a change of the active
// project.
PanBreakpoint::PanBreakpoint(DebugPaneContext context, QWidget* parent)
    : QWidget(parent), context_(std::move(context)), requests_([this] { return context_.session(); }),
      grid_(new CTreeGridCtrl({QStringLiteral("Name")}, this))
{
    setObjectName(QStringLiteral("PanBreakpoint"));
    grid_->setRootIsDecorated(false);
    grid_->setColumnWidth(0, 600);
    grid_->header()->setStretchLastSection(true);
    grid_->setToolTip(QStringLiteral("breakpoints"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
    // Row numbers in this class count from 1 while grid indexes count from 0, hence the + 1 here
    // and the - 1 in rowText and showBreakpoint.
    connect(grid_, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { showBreakpoint(grid_->indexOfTopLevelItem(item) + 1); });
}

PanBreakpoint::~PanBreakpoint() = default;

QString PanBreakpoint::rowTextOf(const ADMBREAKPOINT* record, bool fullPath)
{
    const QString file = fullPath ? record->fileLocation : QFileInfo(record->fileLocation).fileName();
    return file + u':' + QString::number(record->line);
}

DebugEditorView* PanBreakpoint::editorOf(const QString& file) const
{
    return context_.editors ? context_.editors->findEditor(file) : nullptr;
}

int PanBreakpoint::rowCount() const
{
    return grid_->topLevelItemCount();
}

QString PanBreakpoint::rowText(int row) const
{
    QTreeWidgetItem* item = grid_->topLevelItem(row - 1);
    return item ? item->text(0) : QString();
}

int PanBreakpoint::addBreakpointRow(ADMBREAKPOINT* record)
{
    // Constructing the item with the grid as parent appends it, so the new row count is also its
    // row number.
    auto* item = new QTreeWidgetItem(grid_);
    item->setText(0, rowTextOf(record, false));
    item->setToolTip(0, item->text(0));
    item->setData(0, RecordRole, QVariant::fromValue(quintptr(record)));
    record->debuggerText = item->text(0);
    record->debuggerIndex = grid_->topLevelItemCount();
    if (DebugEditorView* view = editorOf(record->fileLocation))
        view->AddBreakpointMarker(record);
    return record->debuggerIndex;
}

// Returns the removed row's number, or 0 when the record has no row. The rows below move up and
// their records are renumbered: removing row 2 of 4 has i = 1, and the former rows 3 and 4 become
// 2 and 3.
int PanBreakpoint::removeBreakpointRow(ADMBREAKPOINT* record)
{
    for (int i = 0; i < grid_->topLevelItemCount(); ++i) {
        if (recordOf(grid_->topLevelItem(i)) != record)
            continue;
        delete grid_->takeTopLevelItem(i);
        for (int j = i; j < grid_->topLevelItemCount(); ++j) {
            if (ADMBREAKPOINT* below = recordOf(grid_->topLevelItem(j)))
                below->debuggerIndex = j + 1;
        }
        record->debuggerIndex = -1;
        return i + 1;
    }
    return 0;
}

// Switches the row to the full path, where addBreakpointRow shows only the file name.
void PanBreakpoint::updateBreakpointRow(ADMBREAKPOINT* record)
{
    for (int i = 0; i < grid_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = grid_->topLevelItem(i);
        if (recordOf(item) == record) {
            item->setText(0, rowTextOf(record, true));
            item->setToolTip(0, item->text(0));
            record->debuggerText = item->text(0);
        }
    }
}

void PanBreakpoint::reloadBreakpoints()
{
    // Clearing deletes only the rows; the records stay with the workspace and are numbered afresh
    // as they are added again.
    grid_->clear();
    if (AdmWorkspace* ws = context_.workspace()) {
        for (const auto& record : ws->breakpoints())
            addBreakpointRow(record.get());
    }
}

ADMBREAKPOINT* PanBreakpoint::addBreakpointRecord(const QString& file, int line)
{
    AdmWorkspace* ws = context_.workspace();
    if (!ws)
        return nullptr;
    auto record = std::make_unique<ADMBREAKPOINT>();
    record->fileLocation = file;
    record->line = line;
    // The pointer stays valid after the move, because the list holds unique pointers and its
    // growth does not move the records themselves.
    ADMBREAKPOINT* raw = record.get();
    ws->breakpoints().push_back(std::move(record));
    const int row = addBreakpointRow(raw);
    // The new row is selected only when this pane has the focus, so a breakpoint set from an
    // editor leaves the selection alone.
    if (hasFocus() || grid_->hasFocus()) {
        QTreeWidgetItem* item = grid_->topLevelItem(row - 1);
        grid_->setCurrentItem(item);
        grid_->scrollToItem(item);
    }
    return raw;
}

// Compares the line first and then the path; null when there is no workspace or no match.
ADMBREAKPOINT* PanBreakpoint::findRecord(const QString& file, int line) const
{
    AdmWorkspace* ws = context_.workspace();
    if (!ws)
        return nullptr;
    for (const auto& record : ws->breakpoints()) {
        if (record->line == line && pathsEqual(record->fileLocation, file))
            return record.get();
    }
    return nullptr;
}

void PanBreakpoint::removeBreakpointRecord(const QString& file, int line)
{
    if (ADMBREAKPOINT* record = findRecord(file, line))
        removeBreakpointRecord(record);
}

// The marker, the row and the request all refer to the record by pointer, so they must go before
// the list erases and frees it. The caller's pointer is dangling afterwards.
void PanBreakpoint::removeBreakpointRecord(ADMBREAKPOINT* record)
{
    if (!record || !context_.workspace())
        return;
    if (DebugEditorView* view = editorOf(record->fileLocation))
        view->RemoveBreakpointMarker(record);
    removeBreakpointRow(record);
    requests_.forget(record);
    auto& list = context_.workspace()->breakpoints();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == record) {
            list.erase(it);
            // The erase invalidates the iterator, so the loop must end here.
            break;
        }
    }
}

// Returns the debuggee's answer during a session, the given line without one, and 0 when nothing
// was added.
int PanBreakpoint::insertBreakpoint(const QString& file, int line)
{
    if (requests_.isDebugging()) {
        // A page line without a servlet line (-1) cannot stop anything: no row, no marker.
        const int used = requests_.setBreakpointInVM(file, line, BreakpointRequests::Set);
        if (used <= 0)
            return 0;
        // Classes of its name loaded later (a reload) take it too.
        requests_.requestBreakpoint(addBreakpointRecord(file, line));
        return used;
    }
    // Without a session the breakpoint is only recorded, which needs both an active project and a
    // workspace.
    if (!context_.activeProject() || !context_.workspace())
        return 0;
    addBreakpointRecord(file, line);
    return line;
}

int PanBreakpoint::deleteBreakpoint(const QString& file, int line)
{
    if (requests_.isDebugging()) {
        const int used = requests_.setBreakpointInVM(file, line, BreakpointRequests::Clear);
        // Only 0 keeps the record. A negative answer removes it as well, whereas insertBreakpoint
        // adds nothing for either.
        if (used == 0)
            return 0;
        removeBreakpointRecord(file, line);
        return used;
    }
    removeBreakpointRecord(file, line);
    return line;
}

int PanBreakpoint::toggleBreakpoint(const QString& file, int line)
{
    return findRecord(file, line) ? deleteBreakpoint(file, line) : insertBreakpoint(file, line);
}

void PanBreakpoint::removeAllBreakpoints()
{
    AdmWorkspace* ws = context_.workspace();
    if (!ws)
        return;
    // Takes the front record each time, since every round erases it. The debuggee's answer is not
    // checked, so the loop ends even if a breakpoint could not be cleared there.
    while (!ws->breakpoints().empty()) {
        ADMBREAKPOINT* record = ws->breakpoints().front().get();
        if (requests_.isDebugging())
            requests_.setBreakpointInVM(record->fileLocation, record->line, BreakpointRequests::Clear);
        if (DebugEditorView* view = editorOf(record->fileLocation))
            view->RemoveBreakpointMarker(record);
        removeBreakpointRow(record);
        requests_.forget(record);
        ws->breakpoints().erase(ws->breakpoints().begin());
    }
}

// Returns whether there was a temporary breakpoint. forget must come before reset, as it needs the
// record's address while the record still exists.
bool PanBreakpoint::clearTemporaryBreakpoint()
{
    if (!temporary_)
        return false;
    if (requests_.isDebugging())
        requests_.setBreakpointInVM(temporary_->fileLocation, temporary_->line, BreakpointRequests::Clear);
    requests_.forget(temporary_.get());
    temporary_.reset();
    return true;
}

// Only one temporary breakpoint exists at a time, so the previous one is cleared first. Without a
// session the new one waits in temporary_ until requestAllBreakpoints passes it on.
int PanBreakpoint::runToCursor(const QString& file, int line)
{
    clearTemporaryBreakpoint();
    temporary_ = std::make_unique<ADMBREAKPOINT>();
    temporary_->fileLocation = file;
    temporary_->line = line;
    if (requests_.isDebugging())
        return requests_.setBreakpointInVM(file, line, BreakpointRequests::Set);
    return line;
}

int PanBreakpoint::setBreakpointInVM(const QString& file, int line, int mode)
{
    return requests_.setBreakpointInVM(file, line, BreakpointRequests::Mode(mode));
}

int PanBreakpoint::requestBreakpointAt(const QString& signature, int line, int mode)
{
    return requests_.requestBreakpointAt(signature, line, BreakpointRequests::Mode(mode));
}

bool PanBreakpoint::requestBreakpoint(ADMBREAKPOINT* record)
{
    return requests_.requestBreakpoint(record);
}

// Drops the delayed requests first, even when no session is live.
bool PanBreakpoint::requestAllBreakpoints()
{
    requests_.clearDelayed();
    if (!requests_.isDebugging())
        return false;
    bool ok = true;
    // The call stands to the left of && so that it runs for each row; with ok on the left, one
    // failure would skip all the rows after it.
    for (int i = 0; i < grid_->topLevelItemCount(); ++i)
        ok = requests_.requestBreakpoint(recordOf(grid_->topLevelItem(i))) && ok;
    if (temporary_)
        ok = requests_.requestBreakpoint(temporary_.get()) && ok;
    return ok;
}

int PanBreakpoint::setRemoteBreakpoints()
{
    QLOG_INFO(JavaDebugger) << "Setting breakpoints for remote debug...";
    int result = 0;
    // The entries of an earlier session name requests of a debuggee that is gone.
    requests_.clearDelayed();
    if (requests_.isDebugging()) {
        for (int i = 0; i < grid_->topLevelItemCount(); ++i) {
            ADMBREAKPOINT* record = recordOf(grid_->topLevelItem(i));
            result = requests_.setBreakpointInVM(record->fileLocation, record->line, BreakpointRequests::Set);
            // Every class of its name prepared later takes it: a class not loaded yet, a page
            // whose servlet the server is still compiling (no line map yet), and the classes
            // of an application the server reloads.
            requests_.requestBreakpoint(record);
        }
    }
    QLOG_INFO(JavaDebugger) << "Setting breakpoints for remote debug completed";
    return result;
}

void PanBreakpoint::onClassPrepared(const QString& signature)
{
    requests_.onClassPrepared(signature);
}

// Does nothing for a row that does not exist or a file that no editor can open.
void PanBreakpoint::showBreakpoint(int row)
{
    ADMBREAKPOINT* record = recordOf(grid_->topLevelItem(row - 1));
    if (!record || !context_.editors)
        return;
    DebugEditorView* view = context_.editors->openEditor(record->fileLocation);
    if (!view)
        return;
    if (!view->isSized())
        view->setPendingCaretLine(record->line - 1);
    else
        view->gotoLine(record->line - 1);
}
