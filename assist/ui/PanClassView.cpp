/*
 * Shows the classes, methods and fields of one source file or one package as a tree and follows
 * changes of the code model. ShowFile and ShowPackage set the subject; an outdated file is left to
 * the project's outline worker, and the loading label stays until its message arrives in event().
 * Fills go through AddClassNode, which adds a class with its members, while AddSymbol,
 * RemoveSymbol and UpdateSymbol change single nodes. A symbol finds its node through a handle,
 * kept in m_items and in the symbol's symbolTreeItem. Nodes are deleted under the code model's
 * write lock.
 */
#include "assist/ui/PanClassView.h"

#include "assist/ui/ClassViewItem.h"
#include "assist/ui/ClassViewNames.h"
#include "assist/ui/OutlineEditors.h"
#include "assist/ui/OutlineHost.h"
#include "assist/ui/OutlineImages.h"
#include "assist/ui/OutlineLabel.h"
#include "assist/ui/OutlineTreeText.h"
#include "analysis/SourceFileInfo.h"
#include "codemodel/ClassEntry.h"
#include "codemodel/ClassInfo.h"
#include "codemodel/SymbolsLockState.h"
#include "foundation/Log.h"
#include "platform/MessageEvent.h"
#include "platform/MessageIds.h"
#include "project/AdmFile.h"
#include "project/AdmJavaSource.h"
#include "project/AdmProject.h"
#include "resources/ResourceIds.h"
#include "shell/kit/PackageManagerTreeCtrl.h"
#include "shell/kit/StringTable.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QResizeEvent>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
using namespace ClassViewNames;

// The tree does not repaint while a fill or filter changes many nodes.
class NoRedraw
{
public:
    explicit NoRedraw(QWidget* widget) : m_widget(widget), m_was(widget->updatesEnabled()) { widget->setUpdatesEnabled(false); }
    ~NoRedraw() { m_widget->setUpdatesEnabled(m_was); }

private:
    QWidget* m_widget;
    bool m_was;
};
} // namespace

// ---- ClassViewItem

ClassViewItem::ClassViewItem(PanClassView& owner, const LSymbolRef& symbol, quint64 handle)
    : m_owner(owner), m_symbol(symbol), m_handle(handle)
{
}

ClassViewItem::~ClassViewItem()
{
    m_owner.releaseItem(*this);
}

bool ClassViewItem::operator<(const QTreeWidgetItem& other) const
{
    return m_owner.CompareItems(this, &other) < 0;
}

// Group nodes have handle 0 and were never registered. The symbol's slot is cleared only while it
// still names this node: if node 5 goes after node 9 was made for the same symbol, the slot holds
// 9 and is left alone.
void PanClassView::releaseItem(ClassViewItem& item)
{
    if (!item.handle())
        return;
    m_items.remove(item.handle());
    if (auto* common = dynamic_cast<CommonInfo*>(item.symbol()); common && common->symbolTreeItem == item.handle())
        common->symbolTreeItem = 0;
}

// ---- window

PanClassView::PanClassView(const OutlineServices& services, QWidget* parent)
    : QWidget(parent), m_services(services.completed())
{
    setObjectName(QString::number(OutlineIds::ClassView));
    setFocusPolicy(Qt::StrongFocus);
    // Made before the tree and the tool bar, so it lies beneath them and the bar stays visible
    // although the label fills the whole pane.
    m_loading = new OutlineLabel(QStringLiteral("(Loading...)"), OutlineIds::ClassViewLoading, this);

    m_tree = new PackageManagerTreeCtrl(this);
    m_tree->setObjectName(QString::number(OutlineIds::ClassViewTree));
    m_tree->setExpandsOnDoubleClick(false);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    m_tree->setKeypadHandler([this](bool expand) { expand ? ExpandAll() : CollapseAll(); });
    m_tree->installEventFilter(this);
    m_tree->hide();
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { onDoubleClick(item); });
    connect(m_tree, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (QMenu* menu = createContextMenu()) {
            menu->exec(m_tree->viewport()->mapToGlobal(at));
            delete menu;
        }
    });
    buildToolBar();
    Clear();
}

PanClassView::~PanClassView()
{
    // The nodes' references are released under the model lock, before the registry goes.
    m_destroying = true;
    // The lock ends with this body, before the members are destroyed, so m_package is emptied here
    // by hand. m_destroying keeps the event filter from calling OnSetFocus for focus changes
    // during the teardown.
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    m_tree->clear();
    m_package = PackageInfoRef();
}

void PanClassView::buildToolBar()
{
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QString::number(OutlineIds::ClassView));
    m_toolBar->setIconSize(QSize(16, 15));
    struct Button { int id; int tip; int image; bool checkable; };
    const Button buttons[] = {
        { ClassViewIds::CmdClassifiedView, OutlineStrings::ClassifiedViewTip, ImageGroup, true },
        { 0, 0, 0, false },
        { ClassViewIds::CmdPublicOnly, OutlineStrings::PublicOnlyTip, ImageMethod, true },
        { ClassViewIds::CmdShowStatic, OutlineStrings::ShowStaticTip, ImageMethodProtected, true },
        { ClassViewIds::CmdShowFields, OutlineStrings::ShowFieldsTip, ImageField, true },
        { 0, 0, 0, false },
        { ClassViewIds::CmdSortByName, OutlineStrings::SortByNameTip, ImageClass, true },
        { ClassViewIds::CmdSortBySource, OutlineStrings::SortBySourceTip, ImageMethodPrivate, true },
        { 0, 0, 0, false },
        { ClassViewIds::CmdExpandAll, 0, ImageGroup, false },
        { ClassViewIds::CmdCollapseAll, 0, ImageGroup, false },
    };
    for (const Button& b : buttons) {
        if (!b.id) {
            m_toolBar->addSeparator();
            continue;
        }
        const QString tip = b.tip ? LoadResourceString(b.tip) : (b.id == ClassViewIds::CmdExpandAll ? QStringLiteral("Expand All") : QStringLiteral("Collapse All"));
        QAction* action = m_toolBar->addAction(OutlineImages::classView(b.image), tip);
        action->setData(b.id);
        action->setCheckable(b.checkable);
        action->setChecked(isCommandChecked(b.id));
        const int id = b.id;
        connect(action, &QAction::triggered, this, [this, id] { runCommand(id); });
        m_actions.insert(b.id, action);
    }
}

void PanClassView::layoutChildren()
{
    const int barHeight = m_toolBar->sizeHint().height();
    m_toolBar->setGeometry(0, 0, width(), barHeight);
    m_tree->setGeometry(0, barHeight, width(), qMax(0, height() - barHeight));
    m_loading->setGeometry(0, 0, width(), height());
}

void PanClassView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutChildren();
}

void PanClassView::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    OnSetFocus();
}

bool PanClassView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_tree && (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress) && !m_destroying) {
        if (event->type() == QEvent::FocusIn)
            OnSetFocus();
    }
    return QWidget::eventFilter(watched, event);
}

bool PanClassView::event(QEvent* event)
{
    if (MessageEvent* message = MessageEvent::from(event)) {
        if (message->message() == MessageIds::OutlineFileParsed) {
            // The outline worker parsed the file this view waits for.
            if (AdmFile* file = m_file.get())
                RefillFromFile(file);
            message->setResult(1);
            return true;
        }
    }
    return QWidget::event(event);
}

// Makes up for a fill that was turned away while the loading label was up. The document serves
// only when m_file is null, as it is after the file's node has gone.
void PanClassView::setFillEnabled(bool on)
{
    m_fillEnabled = on;
    if (on && m_fillPending) {
        if (AdmFile* file = m_file.get())
            RefillFromFile(file);
        else
            RefillFromDocument(m_document);
    }
}

// Asks for the label's own hidden state. isVisible() would also be false while the pane itself is
// off screen, and FillFromSourceFile would then fail to mark its fill as pending.
bool PanClassView::isLoading() const
{
    return !m_loading->isHidden();
}

void PanClassView::showTree()
{
    m_loading->hide();
    m_tree->show();
    for (QAction* action : std::as_const(m_actions))
        action->setChecked(isCommandChecked(action->data().toInt()));
}

// ---- subjects

void PanClassView::Clear()
{
    // A file with its document and a package are exclusive subjects, so both kinds are dropped
    // before either is set. clearNodes takes the lock again while it is held here, so the lock
    // must allow the same thread to nest it.
    m_document = nullptr;
    m_file.reset();
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    m_package = PackageInfoRef();
    clearNodes();
}

void PanClassView::clearNodes()
{
    NoRedraw quiet(m_tree);
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    m_tree->clear();
}

// Deleting a node takes its whole subtree along, and each ClassViewItem in it releases its symbol
// reference, so the lock covers them all.
void PanClassView::deleteItem(QTreeWidgetItem* item)
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    delete item;
}

PackageInfoRef PanClassView::shownPackage() const
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    return m_package;
}

// Showing the same file again does nothing, so this is no way to force a refresh; a null file just
// empties the view.
void PanClassView::ShowFile(AdmFile* file)
{
    if (file && file == m_file.get())
        return;
    Clear();
    m_file = file;
    if (!file)
        return;
    if (AdmBoundDocument* document = file->getDocument())
        m_document = dynamic_cast<ShellDocument*>(document);
    if (file->isParseOutdated() && file->getProject()) {
        AdmProject* project = file->getProject();
        // The view waits before it asks: a wait for the model's lock serves sent messages,
        // and the worker's notice may come in such a wait.
        clearNodes();
        m_tree->hide();
        m_loading->show();
        // The target is set first because startOutlineWorker takes no file. When the worker
        // accepts, the tree is filled later from event(); when it refuses, the parse below runs
        // here and the fill takes the label away again.
        project->setOutlineTarget(file);
        // A worker that takes no runs now (the project's threads stopped) would leave the
        // view waiting for good: the file is parsed here then.
        if (project->startOutlineWorker())
            return;
    }
    file->parse(true, false, true);
    QLOG_INFO(ClassView) << "Refreshing class view from document completed";
    RefillFromFile(file);
}

// Clear runs before the parameter is read, so a reference to m_package itself would arrive empty;
// shownPackage() hands out a copy.
void PanClassView::ShowPackage(const PackageInfoRef& package)
{
    Clear();
    {
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        m_package = package;
    }
    FillFromPackage(package.get());
    QLOG_INFO(ClassView) << "Refreshing class view from package completed";
}

void PanClassView::RefillFromFile(AdmFile* file)
{
    AdmJavaSource* java = file ? file->getJavaSource() : nullptr;
    FillFromSourceFile(java ? &java->info() : nullptr);
}

void PanClassView::RefillFromDocument(ShellDocument* document)
{
    FillFromSourceFile(document ? m_services.editors->documentSource(document) : nullptr);
}

void PanClassView::FillFromSourceFile(SourceFileInfo* source)
{
    if (!m_fillEnabled) {
        // A view that waits for its file fills once filling is allowed again.
        if (isLoading())
            m_fillPending = true;
        return;
    }
    m_fillPending = false;
    showTree();
    clearNodes();
    if (!source)
        return;
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    NoRedraw quiet(m_tree);
    // References are collected first, so the classes stay alive and the map is not walked while
    // nodes are added. Only classes directly under a package count as top level; nested ones come
    // in through AddInnerClassNodes.
    std::vector<ClassInfoRef> topLevel;
    for (auto& entry : source->classes) {
        ClassInfoRef cls(entry.second);
        if (cls && cls->parent && dynamic_cast<PackageInfo*>(cls->parent))
            topLevel.push_back(cls);
    }
    for (const ClassInfoRef& cls : topLevel)
        AddClassNode(cls.get(), nullptr);
}

void PanClassView::FillFromPackage(PackageInfo* package)
{
    if (!m_fillEnabled)
        return;
    showTree();
    clearNodes();
    if (!package)
        return;
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    NoRedraw quiet(m_tree);
    std::vector<antlr_improved::RefCount<ClassEntry>> entries;
    for (auto& entry : package->classes)
        if (auto classEntry = antlr_improved::RefCount<ClassEntry>(entry.second))
            entries.push_back(classEntry);
    for (const auto& entry : entries) {
        const String simple = entry->getSimpleName();
        const QString name = simple.isNull() ? QString() : simple.toCString();
        if (name.isEmpty() || name.contains(QStringLiteral("<JspServlet>")))
            continue;
        LSymbolRef classOrStub = entry->getClassOrStub();
        // An entry counts only if its class or stub hangs directly under this package; where
        // getClassInfo() gives null, no node is made.
        if (!classOrStub || classOrStub->parent != package)
            continue;
        if (ClassInfoRef cls = entry->getClassInfo())
            if (QTreeWidgetItem* node = AddClassNode(cls.get(), nullptr))
                node->setExpanded(true);
    }
}

// ---- nodes

LSymbol* PanClassView::symbolOf(const QTreeWidgetItem* item)
{
    // Gives null for a group node, so the searches below must get a non-null symbol or they would
    // stop at a group.
    auto* node = dynamic_cast<const ClassViewItem*>(item);
    return node ? node->symbol() : nullptr;
}

QTreeWidgetItem* PanClassView::firstChildOf(QTreeWidgetItem* parent) const
{
    if (parent)
        return parent->childCount() ? parent->child(0) : nullptr;
    return m_tree->firstItem();
}

// Follows the display order from the first child until it ends, with no check for the parent's
// last child; childWithSymbol is the one limited to direct children.
QTreeWidgetItem* PanClassView::findFromFirstChild(QTreeWidgetItem* parent, const LSymbol* symbol) const
{
    for (QTreeWidgetItem* item = firstChildOf(parent); item; item = PackageManagerTreeCtrl::nextInDisplayOrder(item))
        if (symbolOf(item) == symbol)
            return item;
    return nullptr;
}

QTreeWidgetItem* PanClassView::childWithSymbol(QTreeWidgetItem* parent, const LSymbol* symbol) const
{
    const int count = parent ? parent->childCount() : m_tree->topLevelItemCount();
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem* child = parent ? parent->child(i) : m_tree->topLevelItem(i);
        if (symbolOf(child) == symbol)
            return child;
    }
    return nullptr;
}

ClassViewItem* PanClassView::insertSorted(QTreeWidgetItem* parent, const LSymbolRef& symbol, const QString& text, int image)
{
    const quint64 handle = ++m_nextHandle;
    auto* item = new ClassViewItem(*this, symbol, handle);
    item->setText(0, text);
    OutlineTreeText::setImage(item, image, OutlineImages::classView(image));
    // Alphabetical insertion without regard to case, after equal texts.
    QTreeWidgetItem* holder = parent ? parent : m_tree->invisibleRootItem();
    int at = holder->childCount();
    // With "add()" and "Size()" present, "remove()" passes the first, stops at the second and goes
    // in at 1; a case-sensitive compare would put it last, at 2. If no text is greater, the new
    // node goes to the end.
    for (int i = 0; i < holder->childCount(); ++i)
        if (QString::compare(holder->child(i)->text(0), text, Qt::CaseInsensitive) > 0) {
            at = i;
            break;
        }
    holder->insertChild(at, item);
    m_items.insert(handle, item);
    // The symbol stores a number, not a pointer, so after the node has gone a stale value only
    // misses in m_items.
    if (auto* common = dynamic_cast<CommonInfo*>(symbol.get()))
        common->symbolTreeItem = handle;
    return item;
}

QTreeWidgetItem* PanClassView::appendGroup(QTreeWidgetItem* parent, const QString& text)
{
    // Groups are appended, not sorted, so they stand in the order in which AddClassNode calls its
    // helpers: inner classes, constructors, methods, fields. The empty symbol and handle 0 keep
    // them out of the registry.
    auto* group = new ClassViewItem(*this, LSymbolRef(), 0);
    group->setText(0, text);
    OutlineTreeText::setImage(group, ImageGroup, OutlineImages::classView(ImageGroup));
    parent->addChild(group);
    return group;
}

QTreeWidgetItem* PanClassView::findGroup(QTreeWidgetItem* classNode, const QString& text) const
{
    if (!classNode)
        return nullptr;
    for (int i = 0; i < classNode->childCount(); ++i)
        if (classNode->child(i)->text(0).compare(text, Qt::CaseInsensitive) == 0)
            return classNode->child(i);
    return nullptr;
}

// In the flat view members sit straight under the class. In the classified view the result may be
// null, for instance for a field while fields are off, as then no such group was made.
QTreeWidgetItem* PanClassView::FindGroupItem(LSymbol* symbol, QTreeWidgetItem* classNode) const
{
    if (!m_classified)
        return classNode;
    QString group;
    if (auto* method = dynamic_cast<MethodInfo*>(symbol))
        group = nameOf(*method) == Constructor ? Constructors : Methods;
    else if (dynamic_cast<ClassInfo*>(symbol))
        group = InnerClasses;
    else if (dynamic_cast<FieldInfo*>(symbol))
        group = Fields;
    else
        return nullptr;
    return findGroup(classNode, group);
}

// Public and package-private methods both get the plain image. The public-only filter compares
// images, so it lets package-private members through as well.
int PanClassView::methodImage(const LSymbol& method)
{
    const JavaModifiers& m = method.getModifiers();
    return m.test(JavaModifiers::Private) ? ImageMethodPrivate : m.test(JavaModifiers::Protected) ? ImageMethodProtected : ImageMethod;
}

int PanClassView::fieldImage(const LSymbol& field)
{
    const JavaModifiers& m = field.getModifiers();
    return m.test(JavaModifiers::Private) ? ImageFieldPrivate : m.test(JavaModifiers::Protected) ? ImageFieldProtected : ImageField;
}

QString PanClassView::methodText(const MethodInfo& method)
{
    QString parameters;
    for (int i = 0; i < method.getParameterCount(); ++i) {
        const String type = method.getParameterType(i).toString();
        parameters += (type.isNull() ? QString() : type.toCString()) + QStringLiteral(", ");
    }
    // Each parameter adds a comma and a blank, and the surplus at the end is cut: "int, String, "
    // becomes "int, String". Without parameters the string is empty and chop leaves it so.
    parameters.chop(2);
    QString name = nameOf(method);
    if (name == Constructor) {
        ClassInfo* owner = method.getEnclosingClass();
        name = owner ? nameOf(*owner) : name;
    }
    return name + QLatin1Char('(') + parameters + QLatin1Char(')');
}

// Adds the class and, through the helpers, what lies below it; inner classes come back here, so
// nesting is followed to any depth. An existing node is returned unchanged. A static class hidden
// by the filter takes its members with it, while the public-only filter is not applied to classes.
QTreeWidgetItem* PanClassView::AddClassNode(ClassInfo* cls, QTreeWidgetItem* parent)
{
    if (!m_fillEnabled || !cls)
        return nullptr;
    if (QTreeWidgetItem* found = findFromFirstChild(parent, cls))
        return found;
    if (!m_showStatic && cls->getModifiers().test(JavaModifiers::Static))
        return nullptr;
    QTreeWidgetItem* node = insertSorted(parent, LSymbolRef(cls), nameOf(*cls), ImageClass);
    AddInnerClassNodes(cls, node);
    AddMethodNodes(cls, node);
    if (m_showFields)
        AddFieldNodes(cls, node);
    node->setExpanded(true);
    return node;
}

void PanClassView::AddInnerClassNodes(ClassInfo* cls, QTreeWidgetItem* node)
{
    // In the classified view the group is made even if nothing goes into it, so FindGroupItem can
    // find it for members added later.
    QTreeWidgetItem* parent = m_classified ? appendGroup(node, InnerClasses) : node;
    std::vector<ClassInfoRef> inner;
    for (auto& entry : cls->innerClasses)
        if (ClassInfoRef member = ClassInfoRef(entry.second)) {
            const String signature = member->getSignatureText(false);
            if (!signature.isNull() && !signature.toCString().isEmpty())
                inner.push_back(member);
        }
    for (const ClassInfoRef& member : inner)
        AddClassNode(member.get(), parent);
}

void PanClassView::AddMethodNodes(ClassInfo* cls, QTreeWidgetItem* node)
{
    QTreeWidgetItem* constructors = m_classified ? appendGroup(node, Constructors) : node;
    QTreeWidgetItem* methods = m_classified ? appendGroup(node, Methods) : node;
    const RefArray<LSymbol> list = cls->getMethods();
    for (const LSymbolRef& symbol : list)
        if (auto* method = dynamic_cast<MethodInfo*>(symbol.get()))
            AddMethodNode(method, nameOf(*method) == Constructor ? constructors : methods);
}

void PanClassView::AddFieldNodes(ClassInfo* cls, QTreeWidgetItem* node)
{
    QTreeWidgetItem* parent = m_classified ? appendGroup(node, Fields) : node;
    const RefArray<LSymbol> list = cls->getFields();
    for (const LSymbolRef& symbol : list)
        if (auto* field = dynamic_cast<FieldInfo*>(symbol.get()))
            AddFieldNode(field, parent);
}

QTreeWidgetItem* PanClassView::AddMethodNode(MethodInfo* method, QTreeWidgetItem* parent)
{
    if (!m_fillEnabled || !method)
        return nullptr;
    // Checked before the filters, so a node already shown is returned even if the present settings
    // would keep it out.
    if (QTreeWidgetItem* found = findFromFirstChild(parent, method))
        return found;
    const int image = methodImage(*method);
    if (m_onlyPublic && image != ImageMethod)
        return nullptr;
    if (!m_showStatic && method->getModifiers().test(JavaModifiers::Static))
        return nullptr;
    // The implicit methods of an enum have no place in the source (line 0 here).
    if (auto* owner = dynamic_cast<EnumInfo*>(method->getEnclosingClass()); owner && owner->sourceFile)
        if (method->getLine() <= 0 || method->getColumn() <= 0)
            return nullptr;
    return insertSorted(parent, LSymbolRef(method), methodText(*method), image);
}

// Takes the same first steps and filters as AddMethodNode. m_showFields is not looked at here:
// AddClassNode and AddSymbol check it beforehand.
QTreeWidgetItem* PanClassView::AddFieldNode(FieldInfo* field, QTreeWidgetItem* parent)
{
    if (!m_fillEnabled || !field)
        return nullptr;
    if (QTreeWidgetItem* found = findFromFirstChild(parent, field))
        return found;
    const int image = fieldImage(*field);
    if (m_onlyPublic && image != ImageField)
        return nullptr;
    if (!m_showStatic && field->getModifiers().test(JavaModifiers::Static))
        return nullptr;
    return insertSorted(parent, LSymbolRef(field), nameOf(*field), image);
}

// ---- code-model changes

QTreeWidgetItem* PanClassView::itemOfHandle(quint64 handle) const
{
    return handle ? m_items.value(handle, nullptr) : nullptr;
}

// Tries the symbol's slot first and accepts it only if that node carries this very symbol.
// Otherwise the place is worked out from the owners: the recursion climbs to the top-level class,
// and each member is then looked up in its owner's group. Null means that some step on that path
// has no node.
QTreeWidgetItem* PanClassView::FindSymbolItem(LSymbol* symbol) const
{
    if (!symbol)
        return nullptr;
    // The node that the symbol's slot names, as long as that node still exists.
    if (auto* common = dynamic_cast<CommonInfo*>(symbol))
        if (QTreeWidgetItem* item = itemOfHandle(common->symbolTreeItem); item && symbolOf(item) == symbol)
            return item;
    if (symbol == symbol->getTopLevelClass())
        return childWithSymbol(nullptr, symbol);
    auto* owner = dynamic_cast<CommonInfo*>(symbol->getOwnerUnit());
    if (!owner)
        return nullptr;
    QTreeWidgetItem* ownerNode = FindSymbolItem(owner);
    QTreeWidgetItem* group = ownerNode ? FindGroupItem(symbol, ownerNode) : nullptr;
    return group ? childWithSymbol(group, symbol) : nullptr;
}

// Makes missing owners first, by recursion up to the top-level class. Returns the existing node if
// there is one, and null if a filter or a missing group keeps the symbol out.
QTreeWidgetItem* PanClassView::AddSymbol(LSymbol* symbol)
{
    if (!m_fillEnabled || !symbol)
        return nullptr;
    auto* cls = dynamic_cast<ClassInfo*>(symbol);
    if (cls && cls == cls->getTopLevelClass() && !cls->isInStatement()) {
        if (QTreeWidgetItem* node = childWithSymbol(nullptr, cls))
            return node;
        return AddClassNode(cls, nullptr);
    }
    auto* owner = dynamic_cast<CommonInfo*>(symbol->getOwnerUnit());
    if (!owner || !dynamic_cast<CommonInfo*>(symbol))
        return nullptr;
    // Has to be checked here: in the flat view FindGroupItem returns the class node itself, so a
    // field would go in although fields are off.
    auto* field = dynamic_cast<FieldInfo*>(symbol);
    if (field && !m_showFields)
        return nullptr;
    QTreeWidgetItem* ownerNode = AddSymbol(owner);
    QTreeWidgetItem* group = ownerNode ? FindGroupItem(symbol, ownerNode) : nullptr;
    if (!group)
        return nullptr;
    // A class node just made by the recursive call has already brought its members along, possibly
    // including this symbol.
    if (QTreeWidgetItem* existing = childWithSymbol(group, symbol))
        return existing;
    if (cls)
        return AddClassNode(cls, group);
    if (auto* method = dynamic_cast<MethodInfo*>(symbol))
        return AddMethodNode(method, group);
    return field ? AddFieldNode(field, group) : nullptr;
}

void PanClassView::RemoveSymbol(LSymbol* symbol)
{
    // Does not depend on m_fillEnabled, so removals still happen while fills are held back. A
    // class node goes with everything below it.
    if (QTreeWidgetItem* node = FindSymbolItem(symbol))
        deleteItem(node);
}

void PanClassView::UpdateSymbol(LSymbol* symbol)
{
    QTreeWidgetItem* node = FindSymbolItem(symbol);
    if (!node)
        return;
    // Only the image is refreshed, the text stays. The -1 remains for a symbol that is neither
    // class, method nor field.
    int image = -1;
    if (dynamic_cast<ClassInfo*>(symbol))
        image = ImageClass;
    else if (dynamic_cast<MethodInfo*>(symbol))
        image = methodImage(*symbol);
    else if (dynamic_cast<FieldInfo*>(symbol))
        image = fieldImage(*symbol);
    if (image < 0)
        return;
    const bool publicOrPackage = image == ImageClass || image == ImageMethod || image == ImageField;
    if (!m_onlyPublic || publicOrPackage)
        OutlineTreeText::setImage(node, image, OutlineImages::classView(image));
}

void PanClassView::SelectItem(QTreeWidgetItem* item)
{
    // An item taken out of the tree has a null treeWidget() and is refused too; one that is
    // already current and selected is not selected again.
    if (!item || item->treeWidget() != m_tree || (m_tree->currentItem() == item && item->isSelected()))
        return;
    m_tree->selectAndFocus(item);
}
