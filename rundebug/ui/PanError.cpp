/*
 * Turns compiler output into a list of messages that can be grouped, hidden, copied and used to
 * jump to the source. Text goes through the parser, and each finished message passes through
 * addRow, which stores a record and, if its group is visible, a row carrying the record's index.
 * The records are the lasting state and the rows are derived from them, so a change of grouping or
 * visibility throws the rows away and replays the records through addRow. A build should start
 * with clearErrors and end with completeCompilerOutput, which turns text still pending in the
 * parser into rows.
 */
#include "rundebug/ui/PanError.h"

#include "resources/ResourceIds.h"
#include "rundebug/ui/CompilerPositionNavigator.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Holds the row's index into m_records; group headers carry none, which is how they are told apart
// from message rows.
constexpr int RecordRole = Qt::UserRole + 1;

} // namespace

PanError::PanError(QWidget* parent) : QWidget(parent), m_toolBar(new QToolBar(this)), m_list(new QTreeWidget(this))
{
    m_toolBar->setObjectName(QString::number(ControlIds::ErrorListToolBar));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const struct {
        int id;
        const char* caption;
        const char* prompt;
        bool checkable;
    } buttons[] = {
        {CmdShowErrors, "Error", "Toggle whether to show errors", true},
        {CmdShowWarnings, "Warning", "Toggle whether to show warnings", true},
        {CmdGroupView, "Group View", "Toggle Group View", true},
        {CmdCopy, "Copy", "", false},
    };
    for (const auto& button : buttons) {
        QAction* action = m_toolBar->addAction(QString::fromLatin1(button.caption));
        action->setData(button.id);
        action->setStatusTip(QString::fromLatin1(button.prompt));
        action->setCheckable(button.checkable);
        // The id is copied because the lambda outlives the loop and its local table.
        const int id = button.id;
        connect(action, &QAction::triggered, this, [this, id] {
            if (id == CmdShowErrors)
                toggleGroup(ErrorGroup);
            else if (id == CmdShowWarnings)
                toggleGroup(WarningGroup);
            else if (id == CmdGroupView)
                setGroupView(!m_groupView);
            else
                copySelection();
        });
    }

    m_list->setObjectName(QString::number(ControlIds::ErrorList));
    m_list->setColumnCount(4);
    m_list->setHeaderLabels({QStringLiteral("#"), QStringLiteral("Description"), QStringLiteral("Location"),
                             QStringLiteral("Line")});
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setUniformRowHeights(true);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    // Mouse events of the list arrive at its viewport, so the filter has to sit there.
    m_list->viewport()->installEventFilter(this);
    const int widths[] = {30, 400, 100, 50};
    for (int column = 0; column < 4; ++column)
        m_list->setColumnWidth(column, widths[column]);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        const QVariant index = item->data(0, RecordRole);
        if (index.isValid())
            jumpToRecord(index.toInt());
    });
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // popup returns at once, so the menu lives on the heap and deletes itself when it closes.
        auto* menu = new QMenu(this);
        QAction* copy = menu->addAction(QStringLiteral("Copy"));
        copy->setData(int(CmdCopy));
        connect(copy, &QAction::triggered, this, &PanError::copySelection);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(m_list->viewport()->mapToGlobal(at));
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_list, 1);
    updateActions();
}

QAction* PanError::action(int command) const
{
    for (QAction* a : m_toolBar->actions()) {
        if (a->data().toInt() == command)
            return a;
    }
    return nullptr;
}

// The parser keeps an unfinished message between calls. The record count before the append becomes
// the new message's number, so the first one gets 0 and is shown as 1.
void PanError::parseCompilerOutput(const QString& text)
{
    for (const CompilerMessage& message : m_parser.parse(text))
        addRow(AdmError(message, int(m_records.size())));
}

void PanError::completeCompilerOutput()
{
    for (const CompilerMessage& message : m_parser.finish())
        addRow(AdmError(message, int(m_records.size())));
}

void PanError::clearErrors()
{
    m_parser.clear();
    m_records.clear();
    m_list->clear();
    m_errorGroup = nullptr;
    m_warningGroup = nullptr;
    // With no records left, rebuild just restores the headers of the shown groups and the button
    // states.
    rebuild();
}

void PanError::onBuildFinished()
{
    if (!m_autoSize)
        return;
    for (int column = 0; column < m_list->columnCount(); ++column)
        m_list->resizeColumnToContents(column);
}

bool PanError::rowVisible(const AdmError& record) const
{
    // The show flags count in group view alone; the flat list shows every message.
    if (!m_groupView)
        return true;
    return record.isWarning ? m_showWarnings : m_showErrors;
}

// Creates the header on first use. The pointer is taken by reference so that the new item lands in
// the member itself.
QTreeWidgetItem* PanError::groupItem(Group group)
{
    QTreeWidgetItem*& item = group == ErrorGroup ? m_errorGroup : m_warningGroup;
    if (!item) {
        item = new QTreeWidgetItem({group == ErrorGroup ? QStringLiteral("Error") : QStringLiteral("warning")});
        item->setFirstColumnSpanned(false);
        // Leaving out the selectable flag keeps headers out of the selection.
        item->setFlags(Qt::ItemIsEnabled);
        // Errors stay above warnings.
        if (group == ErrorGroup)
            m_list->insertTopLevelItem(0, item);
        else
            m_list->addTopLevelItem(item);
        // Spanning and expanding take effect only once the item is in the tree.
        item->setFirstColumnSpanned(true);
        item->setExpanded(true);
    }
    return item;
}

void PanError::addRow(const AdmError& record)
{
    // Hidden records are stored too, so they come back when their group is shown again.
    m_records.append(record);
    if (!rowVisible(record))
        return;
    const QStringList cells = {QString::number(record.number + 1), record.description,
                               record.file.isEmpty() ? QString() : QFileInfo(record.file).fileName(),
                               record.lineText};
    auto* item = new QTreeWidgetItem(cells);
    item->setData(0, RecordRole, int(m_records.size() - 1));
    for (int column = 0; column < cells.size(); ++column)
        item->setToolTip(column, cells.at(column));
    if (m_groupView)
        groupItem(record.isWarning ? WarningGroup : ErrorGroup)->addChild(item);
    else
        m_list->addTopLevelItem(item);
}

void PanError::rebuild()
{
    m_list->clear();
    // clear has deleted the headers, so the pointers must be dropped before groupItem tests them.
    m_errorGroup = nullptr;
    m_warningGroup = nullptr;
    m_list->setRootIsDecorated(m_groupView);
    if (m_groupView) {
        if (m_showErrors)
            groupItem(ErrorGroup);
        if (m_showWarnings)
            groupItem(WarningGroup);
    }
    // addRow appends to m_records again, so the list is emptied first; the order, and with it the
    // index held by a row, stays the same.
    const QList<AdmError> records = std::exchange(m_records, {});
    for (const AdmError& record : records)
        addRow(record);
    updateActions();
}

void PanError::toggleGroup(Group group)
{
    if (!m_groupView) {
        // Outside group view the flags stay as they are and only the button states are brought
        // back in line.
        updateActions();
        return;
    }
    bool& shown = group == ErrorGroup ? m_showErrors : m_showWarnings;
    shown = !shown;
    rebuild();
}

void PanError::setGroupView(bool on)
{
    m_groupView = on;
    rebuild();
}

// setChecked does not emit triggered, so syncing the buttons cannot run their commands again. It
// also overrides the toggle that a click has already made on a checkable action.
void PanError::updateActions()
{
    if (QAction* a = action(CmdShowErrors)) {
        a->setEnabled(m_groupView);
        a->setChecked(m_groupView && m_showErrors);
    }
    if (QAction* a = action(CmdShowWarnings)) {
        a->setEnabled(m_groupView);
        a->setChecked(m_groupView && m_showWarnings);
    }
    if (QAction* a = action(CmdGroupView))
        a->setChecked(m_groupView);
}

QString PanError::selectionText() const
{
    QList<int> rows;
    for (const QTreeWidgetItem* item : m_list->selectedItems()) {
        const QVariant index = item->data(0, RecordRole);
        if (index.isValid())
            rows.append(index.toInt());
    }
    // selectedItems promises no order, so sorting the indexes puts the lines in message order.
    std::sort(rows.begin(), rows.end());
    QString text;
    for (const int row : rows) {
        const AdmError& record = m_records.at(row);
        text += QStringLiteral("Error %1: ").arg(record.number + 1);
        text += QLatin1Char('\t') + record.description;
        text += QLatin1Char('\t') + (record.file.isEmpty() ? QString() : QFileInfo(record.file).fileName());
        text += QLatin1Char('\t') + record.lineText + QLatin1Char('\n');
    }
    return text;
}

void PanError::copySelection()
{
    if (QClipboard* clipboard = QApplication::clipboard())
        clipboard->setText(selectionText());
}

void PanError::jumpToRecord(int index)
{
    if (index < 0 || index >= m_records.size())
        return;
    const AdmError& record = m_records.at(index);
    if (record.file.isEmpty() || !m_navigator)
        return;
    m_navigator->gotoCompilerPosition(record.file, record.line - 1, record.column - 1, m_textStamp);
}

void PanError::restoreColumnWidths()
{
    // The description gets what the other three columns, 30 + 120 + 50 = 200, leave over: 400 in a
    // viewport 600 wide, but at least 50.
    const int widths[] = {30, std::max(50, m_list->viewport()->width() - 200), 120, 50};
    for (int column = 0; column < 4; ++column)
        m_list->setColumnWidth(column, widths[column]);
}

void PanError::toggleAutoSize()
{
    m_autoSize = !m_autoSize;
    if (m_autoSize) {
        for (int column = 0; column < m_list->columnCount(); ++column)
            m_list->resizeColumnToContents(column);
    } else {
        restoreColumnWidths();
    }
}

bool PanError::eventFilter(QObject* watched, QEvent* event)
{
    // A double click beside the rows switches the columns' automatic sizing.
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The position is relative to the viewport, as itemAt expects. Over a row the event passes
        // on, so itemDoubleClicked still fires.
        if (!m_list->itemAt(mouse->position().toPoint())) {
            toggleAutoSize();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
