/*
 * Lays out a tool bar over a tree and keeps a record of each outline item's label and place in a
 * map keyed by the item's address. A subclass fetches the parse with parsedSource, empties the
 * tree with clearTree and refills it through addItem. A double click reaches its onItemActivated,
 * which can look up the record and jump with showPlace. Tool bar buttons go through runCommand,
 * which asks isCommandEnabled itself.
 */
#include "assist/ui/TagOutlineFrame.h"

#include "assist/ui/OutlineEditors.h"
#include "assist/ui/OutlineImages.h"
#include "assist/ui/OutlineTreeText.h"
#include "project/AdmFile.h"
#include "project/AdmJavaSource.h"
#include "resources/ResourceIds.h"
#include "shell/kit/PackageManagerTreeCtrl.h"
#include "shell/kit/StringTable.h"

#include <QAction>
#include <QFileInfo>
#include <QResizeEvent>
#include <QToolBar>

TagOutlineFrame::TagOutlineFrame(const OutlineServices& services, QWidget* parent)
    : QWidget(parent), m_services(services.completed()), m_tree(new PackageManagerTreeCtrl(this)), m_toolBar(new QToolBar(this))
{
    m_tree->setObjectName(QString::number(OutlineIds::ClassViewTree));
    // A double click goes to onItemActivated instead of folding the branch.
    m_tree->setExpandsOnDoubleClick(false);
    m_tree->setKeypadHandler([this](bool expand) { expand ? expandAll() : collapseAll(); });
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (item)
            onItemActivated(item);
    });
    m_toolBar->setIconSize(QSize(16, 15));
    // An id of 0 marks a separator; its action carries no data, so the enabling loop below skips
    // it.
    const std::pair<int, const char*> buttons[] = { { TagViewIds::CmdExpandAll, "Expand All" },
                                                    { TagViewIds::CmdCollapseAll, "Collpase All" },
                                                    { 0, nullptr },
                                                    { TagViewIds::CmdShowAntView, "Show Ant View" } };
    for (const auto& [id, text] : buttons) {
        if (!id) {
            m_toolBar->addSeparator();
            continue;
        }
        QAction* action = m_toolBar->addAction(OutlineImages::antView(0), QString::fromLatin1(text));
        action->setData(id);
        const int command = id;
        connect(action, &QAction::triggered, this, [this, command] { runCommand(command); });
    }
    // The Ant button follows the shown file.
    connect(m_toolBar, &QToolBar::visibilityChanged, this, [this] {
        for (QAction* action : m_toolBar->actions())
            if (action->data().toInt())
                action->setEnabled(isCommandEnabled(action->data().toInt()));
    });
}

TagOutlineFrame::~TagOutlineFrame() = default;

void TagOutlineFrame::setFile(AdmFile* file)
{
    m_file = file;
}

void TagOutlineFrame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int barHeight = m_toolBar->sizeHint().height();
    m_toolBar->setGeometry(0, 0, width(), barHeight);
    // qMax keeps the height from going negative in a pane lower than the bar: 20 high with a bar
    // of 26 gives 0, not -6.
    m_tree->setGeometry(0, barHeight, width(), qMax(0, height() - barHeight));
}

void TagOutlineFrame::clearTree()
{
    m_tree->setUpdatesEnabled(false);
    m_tree->clear();
    m_tree->setUpdatesEnabled(true);
    // The keys are addresses of items just deleted; a kept entry could be taken for the record of
    // a new item at the same address.
    m_tags.clear();
}

// The new item becomes the last of its level, so callers must add items in document order;
// PanTagView::tagItemAt relies on it when it stops at the first item behind the place.
QTreeWidgetItem* TagOutlineFrame::addItem(QTreeWidgetItem* parent, const TagObject& tag)
{
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
    item->setText(0, tag.text);
    OutlineTreeText::setImage(item, 0, OutlineImages::antView(0));
    m_tags[item] = tag;
    return item;
}

void TagOutlineFrame::selectItem(QTreeWidgetItem* item)
{
    if (!item || m_tree->currentItem() == item)
        return;
    m_tree->clearSelection();
    m_tree->setCurrentItem(item);
    m_tree->scrollToItem(item);
}

// The pointer leads into the map and holds until clearTree. The item of showNoDocument has no
// record, so callers must expect null.
const TagObject* TagOutlineFrame::tagObjectOf(const QTreeWidgetItem* item) const
{
    auto it = m_tags.find(item);
    return it == m_tags.end() ? nullptr : &it->second;
}

void TagOutlineFrame::showNoDocument()
{
    auto* item = new QTreeWidgetItem(m_tree);
    item->setText(0, LoadResourceString(OutlineStrings::NoValidDocument));
}

void TagOutlineFrame::expandAll()
{
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        PackageManagerTreeCtrl::ExpandBranch(m_tree->topLevelItem(i), true);
}

void TagOutlineFrame::collapseAll()
{
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        PackageManagerTreeCtrl::ExpandBranch(m_tree->topLevelItem(i), false);
}

bool TagOutlineFrame::isCommandEnabled(int id) const
{
    switch (id) {
    case TagViewIds::CmdExpandAll:
    case TagViewIds::CmdCollapseAll: return true;
    case TagViewIds::CmdShowAntView:
        // The suffix is what follows the last dot, in upper or lower case: build.XML passes,
        // build.xml.bak does not.
        return m_file && QFileInfo(m_file->getPath()).suffix().compare(QLatin1String("xml"), Qt::CaseInsensitive) == 0;
    default: return false;
    }
}

bool TagOutlineFrame::runCommand(int id)
{
    // This check also guards the Ant case below, which uses m_file without a test of its own.
    if (!isCommandEnabled(id))
        return false;
    switch (id) {
    case TagViewIds::CmdExpandAll: expandAll(); return true;
    case TagViewIds::CmdCollapseAll: collapseAll(); return true;
    case TagViewIds::CmdShowAntView:
        m_file->setAntBuildFile(true);
        if (m_showAntView)
            m_showAntView(m_file.get());
        return true;
    default: return false;
    }
}

bool TagOutlineFrame::showPlace(int line, int column, bool selectWord)
{
    if (!m_file || line <= 0)
        return false;
    return m_services.editors->showParsedPosition(m_file->getPath(), line, column, selectWord);
}

AdmJavaSource* TagOutlineFrame::parsedSource(bool parse)
{
    AdmFile* node = m_file.get();
    AdmJavaSource* source = node ? node->getJavaSource() : nullptr;
    if (source && parse) {
        // A bound document has its own text parsed, which may differ from the file on disk;
        // without one the file is parsed again only when its parse is outdated.
        if (AdmBoundDocument* document = node->getDocument())
            document->parseDocumentText();
        else if (node->isParseOutdated())
            node->parse(true, true, true);
    }
    // Asked of the node again, so the caller gets the source as it stands after the parse.
    return node ? node->getJavaSource() : nullptr;
}
