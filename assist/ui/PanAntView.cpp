/*
 * Lists the targets of an Ant build file and runs, finds or sorts them. setFile only stores the
 * file; Reload then empties the tree, has LoadBuildFile parse the editor's text or the file on
 * disk, and shows a message node if that fails. Tree items are tied to their name and line through
 * m_targets, which is also how the message node is told from a target. Tool bar, context menu and
 * double click end in runCommand, and focus on the pane or its tree triggers the check for a newer
 * file.
 */
#include "assist/ui/PanAntView.h"

#include "assist/ui/OutlineEditors.h"
#include "assist/ui/OutlineHost.h"
#include "assist/ui/OutlineImages.h"
#include "assist/ui/OutlineTreeText.h"
#include "foundation/XmlDocument.h"
#include "project/AdmFile.h"
#include "project/AdmProject.h"
#include "resources/ResourceIds.h"
#include "shell/kit/PackageManagerTreeCtrl.h"
#include "shell/kit/StringTable.h"

#include <QAction>
#include <QDateTime>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QToolBar>

namespace {
// A target node sorts by the view's mode; the message node compares equal to everything.
class AntItem : public QTreeWidgetItem
{
public:
    explicit AntItem(const PanAntView& view) : m_view(view) {}
    bool operator<(const QTreeWidgetItem& other) const override { return m_view.CompareTargets(this, &other) < 0; }

private:
    const PanAntView& m_view;
};

// The resource text may hold two parts split by a line break, and the tool tip is the second: with
// "Run" before the break, the break is at 3 and the tip starts at 4. Text without a break is used
// whole.
QString toolTipOf(int stringId)
{
    const QString text = LoadResourceString(stringId);
    const int at = text.indexOf(QLatin1Char('\n'));
    return at < 0 ? text : text.mid(at + 1);
}
} // namespace

PanAntView::PanAntView(const OutlineServices& services, QWidget* parent)
    : QWidget(parent), m_services(services.completed()), m_tree(new PackageManagerTreeCtrl(this)), m_toolBar(new QToolBar(this))
{
    setObjectName(QString::number(OutlineIds::AntView));
    setFocusPolicy(Qt::StrongFocus);
    m_clock = [] { return QDateTime::currentSecsSinceEpoch(); };
    m_tree->setObjectName(QString::number(OutlineIds::AntViewTree));
    m_tree->setExpandsOnDoubleClick(false);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    m_tree->installEventFilter(this);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] { runCommand(AntViewIds::CmdRunTarget); });
    connect(m_tree, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (QMenu* menu = createContextMenu()) {
            menu->exec(m_tree->viewport()->mapToGlobal(at));
            delete menu;
        }
    });
    m_toolBar->setIconSize(QSize(16, 15));
    struct Button { int id; QString tip; };
    const Button buttons[] = {
        { AntViewIds::CmdRunTarget, toolTipOf(OutlineStrings::RunAsTargetTip) },
        { AntViewIds::CmdGoToDefinition, toolTipOf(OutlineStrings::GoToDefinitionTip) },
        { AntViewIds::CmdRefresh, toolTipOf(OutlineStrings::RefreshAntTip) },
        { 0, QString() },
        { AntViewIds::CmdSortByName, QStringLiteral("Sort By Name") },
        { AntViewIds::CmdSortByLocation, toolTipOf(OutlineStrings::SortByLocationTip) },
        { 0, QString() },
        { AntViewIds::CmdShowTagView, toolTipOf(OutlineStrings::ShowTagViewTip) },
    };
    for (const Button& b : buttons) {
        if (!b.id) {
            m_toolBar->addSeparator();
            continue;
        }
        QAction* action = m_toolBar->addAction(OutlineImages::antView(0), b.tip);
        action->setData(b.id);
        // Copied because the button table is local to the constructor while the connected lambda
        // lives on.
        const int id = b.id;
        connect(action, &QAction::triggered, this, [this, id] { runCommand(id); });
    }
}

PanAntView::~PanAntView()
{
    m_file.reset();
    // The items are deleted while m_targets still exists, since Clear looks each one up there; the
    // base class would delete the tree only after the members are gone.
    Clear();
}

void PanAntView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int barHeight = m_toolBar->sizeHint().height();
    m_toolBar->setGeometry(0, 0, width(), barHeight);
    m_tree->setGeometry(0, barHeight, width(), qMax(0, height() - barHeight));
}

void PanAntView::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    checkForChange();
}

bool PanAntView::eventFilter(QObject* watched, QEvent* event)
{
    // When the tree itself gets the focus, the pane's focusInEvent is not called, so the same
    // check is made here.
    if (watched == m_tree && event->type() == QEvent::FocusIn)
        checkForChange();
    return QWidget::eventFilter(watched, event);
}

void PanAntView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        m_services.host->showHelp(QStringLiteral("Ant.html"));
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

QTreeWidgetItem* PanAntView::appendTarget(const QString& name, int line)
{
    auto* item = new AntItem(*this);
    item->setText(0, name);
    OutlineTreeText::setImage(item, 0, OutlineImages::antView(0));
    m_tree->addTopLevelItem(item);
    // The item's address is the key, so whoever deletes an item must erase its entry too, as Clear
    // does.
    m_targets[item] = std::make_unique<AntTarget>(AntTarget{name, line});
    return item;
}

// Gives null for the message node and for a null item, so callers can pass firstSelectedItem()
// unchecked.
const AntTarget* PanAntView::targetOf(const QTreeWidgetItem* item) const
{
    auto it = m_targets.find(item);
    return it == m_targets.end() ? nullptr : it->second.get();
}

// On false, whatever was read so far stays in the tree: a target without a name ends the loop, but
// those before it remain listed and Reload puts the message after them.
bool PanAntView::LoadBuildFile()
{
    if (!m_file)
        return false;
    const QString path = m_file->getPath();
    TiXmlDocument document;
    // Unsaved edits of an open editor are what the view shows.
    const QString text = m_services.editors->openDocumentText(path);
    bool loaded = false;
    // A null string leads to the file on disk; an empty but non-null one is parsed as it is.
    if (!text.isNull()) {
        loaded = ParseXmlText(document, text.toUtf8(), TIXML_DEFAULT_ENCODING);
    } else {
        loaded = LoadXmlFile(document, path, TIXML_ENCODING_UTF8);
    }
    if (!loaded)
        return false;
    // Set once the text has parsed, even if no project element follows, so that checkForChange can
    // watch the file until it is repaired.
    m_buildFilePath = path;
    const TiXmlElement* project = document.FirstChildElement("project");
    if (!project)
        return false;
    bool result = true;
    // From the first target on only targets are read; other elements (properties, paths,
    // task definitions) are passed over.
    for (const TiXmlElement* element = project->FirstChildElement("target"); element;
         element = element->NextSiblingElement("target")) {
        const char* name = element->Attribute("name");
        if (!name) {
            result = false;
            break;
        }
        appendTarget(QString::fromUtf8(name), element->Row());
    }
    return result;
}

void PanAntView::Reload()
{
    Clear();
    if (!m_file)
        return;
    if (!QFileInfo(m_file->getPath()).isFile() || !LoadBuildFile()) {
        auto* message = new AntItem(*this);
        message->setText(0, LoadResourceString(OutlineStrings::NoValidBuildXml));
        m_tree->addTopLevelItem(message);
    }
    // Stamped after a failed load as well, so the message stays until the file gets a newer time
    // or a refresh is asked for.
    m_lastLoad = m_clock();
}

void PanAntView::Clear()
{
    for (QTreeWidgetItem* item = m_tree->firstItem(); item;) {
        // The successor is fetched first because the item may be deleted in this pass. Items
        // without an entry in m_targets are stepped over.
        QTreeWidgetItem* next = PackageManagerTreeCtrl::nextInDisplayOrder(item);
        if (m_targets.erase(item))
            delete item;
        item = next;
    }
    // What is left at this point is the message node, if the last load failed.
    if (m_tree->topLevelItemCount())
        delete m_tree->topLevelItem(0);
}

void PanAntView::checkForChange()
{
    if (m_buildFilePath.isEmpty())
        return;
    const QFileInfo info(m_buildFilePath);
    if (info.isFile() && info.lastModified().toSecsSinceEpoch() > m_lastLoad)
        Reload();
}

int PanAntView::CompareTargets(const QTreeWidgetItem* first, const QTreeWidgetItem* second) const
{
    const AntTarget* a = targetOf(first);
    const AntTarget* b = targetOf(second);
    if (!a || !b)
        return 0;
    if (m_sortMode == SortByName)
        return QString::compare(a->name, b->name, Qt::CaseInsensitive);
    if (m_sortMode == SortByLocation)
        return a->line - b->line;
    return 0;
}

void PanAntView::sortBy(int mode)
{
    // Set before sorting, because the items' operator< reads the mode through CompareTargets.
    m_sortMode = mode;
    m_tree->invisibleRootItem()->sortChildren(0, Qt::AscendingOrder);
}

bool PanAntView::isCommandEnabled(int id) const
{
    const AntTarget* target = targetOf(m_tree->firstSelectedItem());
    switch (id) {
    case AntViewIds::CmdRunTarget: {
        AdmProject* project = m_file ? m_file->getProject() : nullptr;
        return target && project && !m_services.host->isAntRunning() && m_services.host->activeProject() == project;
    }
    case AntViewIds::CmdGoToDefinition:
        return target != nullptr;
    default:
        return true;
    }
}

void PanAntView::setFile(AdmFile* file)
{
    m_file = file;
}

bool PanAntView::runCommand(int id)
{
    // Running is let through even when disabled, since runTarget makes its own checks and still
    // brings up the Ant output while a run is in progress. The true returned below says that the
    // command is known, not that something ran.
    if (!isCommandEnabled(id) && id != AntViewIds::CmdRunTarget)
        return false;
    switch (id) {
    case AntViewIds::CmdRunTarget: runTarget(); break;
    case AntViewIds::CmdGoToDefinition: goToDefinition(); break;
    case AntViewIds::CmdRefresh: Reload(); break;
    case AntViewIds::CmdSortByName: sortBy(SortByName); break;
    case AntViewIds::CmdSortByLocation: sortBy(SortByLocation); break;
    case AntViewIds::CmdShowTagView:
        if (m_file) {
            AdmFile* file = m_file.get();
            file->setAntBuildFile(false);
            if (m_showTagView)
                m_showTagView(file);
        }
        break;
    default: return false;
    }
    return true;
}

void PanAntView::runTarget()
{
    AdmProject* project = m_file ? m_file->getProject() : nullptr;
    QTreeWidgetItem* item = m_tree->firstSelectedItem();
    if (!project || m_services.host->activeProject() != project || !targetOf(item))
        return;
    const QString name = item->text(0);
    m_services.host->showAntOutput();
    if (!m_services.host->isAntRunning())
        project->runAnt(name);
}

void PanAntView::goToDefinition()
{
    const AntTarget* target = targetOf(m_tree->firstSelectedItem());
    if (target && !m_buildFilePath.isEmpty())
        m_services.editors->showPosition(m_buildFilePath, target->line, 0);
}

// Returns null when nothing is selected; otherwise the caller deletes the menu after use.
QMenu* PanAntView::createContextMenu()
{
    if (!m_tree->firstSelectedItem())
        return nullptr;
    auto* menu = new QMenu(this);
    const std::pair<int, int> items[] = { { AntViewIds::CmdRunTarget, OutlineStrings::RunTarget },
                                          { AntViewIds::CmdGoToDefinition, OutlineStrings::GoToDefinition },
                                          { AntViewIds::CmdRefresh, OutlineStrings::Refresh } };
    for (const auto& [id, text] : items) {
        QAction* action = menu->addAction(LoadResourceString(text));
        action->setEnabled(isCommandEnabled(id));
        const int command = id;
        connect(action, &QAction::triggered, this, [this, command] { runCommand(command); });
        if (id == AntViewIds::CmdRunTarget)
            menu->setDefaultAction(action);
    }
    return menu;
}
