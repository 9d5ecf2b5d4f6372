/*
 * Lists the packages of a project in a tree and drives the outline pane from the selected one.
 * SetProject() rebuilds the tree from the source folders, then the libraries, then a runtime node
 * whose children are filled in when it is first activated. Clicks, keyboard moves and
 * SelectPackage() meet in ActivateItem(), which parses the package's source folder, lets the host
 * process the model changes and passes the package to PanOutlines. Tree items hold counted
 * references to model packages, so items are deleted and references copied or dropped under the
 * code-model lock. That lock is taken again by nested calls and has to allow this within one
 * thread.
 */
#include "assist/ui/PanPackageView.h"

#include "assist/ui/OutlineHost.h"
#include "assist/ui/OutlineImages.h"
#include "assist/ui/OutlineTreeText.h"
#include "assist/ui/PackageViewItem.h"
#include "assist/ui/PanOutlines.h"
#include "assist/ui/ProjectManagerLink.h"
#include "analysis/SourceFileInfo.h"
#include "codemodel/GlobalSymbolsDatabase.h"
#include "codemodel/PackageManager.h"
#include "codemodel/SymbolsLockState.h"
#include "foundation/Log.h"
#include "project/AdmClasspath.h"
#include "project/AdmCompiler.h"
#include "project/AdmFile.h"
#include "project/AdmFolder.h"
#include "project/AdmJavaSource.h"
#include "project/AdmLibrary.h"
#include "project/AdmPackageManagerBinding.h"
#include "project/AdmProject.h"
#include "project/AdmSource.h"
#include "resources/ResourceIds.h"
#include "shell/kit/PackageManagerTreeCtrl.h"
#include "shell/kit/StringTable.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {
const QString RuntimeNodeText = QStringLiteral("JRE Run Time Library");

// Reads the model's string, so callers hold the code-model lock.
QString nameOf(const PackageInfo& package)
{
    return package.name.isNull() ? QString() : package.name.toCString();
}
} // namespace

PanPackageView::PanPackageView(const OutlineServices& services, PanOutlines* outlines, QWidget* parent)
    : QWidget(parent), m_services(services.completed()), m_outlines(outlines), m_tree(new PackageManagerTreeCtrl(this))
{
    setObjectName(QStringLiteral("PanPackageView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tree);
    m_tree->setObjectName(QString::number(OutlineIds::PackageViewTree));
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        m_services.host->showWaitCursor(true);
        ActivateItem(item);
        m_services.host->showWaitCursor(false);
    });
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        // Package and project nodes lead nowhere; the navigation point is recorded anyway.
        if (item)
            m_services.host->addNavigationPoint();
    });
    connect(m_tree, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (QMenu* menu = createContextMenu()) {
            menu->exec(m_tree->viewport()->mapToGlobal(at));
            delete menu;
        }
    });
    // Key presses arrive at the tree and mouse events at its viewport, so both are watched.
    m_tree->installEventFilter(this);
    m_tree->viewport()->installEventFilter(this);
    // A selection moved with the keyboard activates the node like a click.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        // Three kinds of change are left out: one made by a mouse press, because itemClicked
        // activates the node on release; one made by SelectPackage(), which activates the node
        // itself; and one that happens while the focus is elsewhere.
        if (!m_mouseDown && !m_selecting && current && m_tree->hasFocus())
            ActivateItem(current);
    });
    // A placeholder until SetProject() is called. It carries no package, so activating it leaves
    // the outline alone.
    m_tree->addTopLevelItem(new PackageViewItem());
    m_tree->topLevelItem(0)->setText(0, LoadResourceString(OutlineStrings::NoValidPackage));
}

PanPackageView::~PanPackageView()
{
    // The tree is a child widget and would be destroyed after this body, without the lock.
    // Clearing it here drops the items' package references while the lock is held.
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    m_tree->clear();
}

bool PanPackageView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_tree && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        m_services.host->showHelp(QStringLiteral("PackageView.html"));
        return true;
    }
    // The mouse events are just observed here and go on to the tree, which makes its own selection
    // and click from them.
    if (watched == m_tree->viewport()) {
        if (event->type() == QEvent::MouseButtonPress)
            m_mouseDown = true;
        if (event->type() == QEvent::MouseButtonRelease) {
            m_mouseDown = false;
            // A click on empty space shows no outline.
            if (!m_tree->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint()))
                ActivateItem(nullptr);
        }
    }
    return QWidget::eventFilter(watched, event);
}

PackageViewItem* PanPackageView::itemOf(QTreeWidgetItem* item) const
{
    return dynamic_cast<PackageViewItem*>(item);
}

void PanPackageView::setImage(QTreeWidgetItem* item, int image)
{
    OutlineTreeText::setImage(item, image, OutlineImages::packageView(image));
}

void PanPackageView::Clear()
{
    // The project and node pointers are reset before the items are deleted, so nothing that runs
    // during the clearing can reach a deleted item through them.
    m_project.reset();
    m_runtimeNode = nullptr;
    m_projectNode = nullptr;
    m_tree->setUpdatesEnabled(false);
    {
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        m_tree->clear();
    }
    m_tree->setUpdatesEnabled(true);
}

// Also serves as the refresh: callers pass m_project.get(), and that pointer is taken before
// Clear() resets m_project. A null project leaves a single message item.
void PanPackageView::SetProject(AdmProject* project)
{
    Clear();
    m_project = project;
    if (!project) {
        auto* message = new PackageViewItem();
        message->setText(0, LoadResourceString(OutlineStrings::NoActiveProject));
        m_tree->addTopLevelItem(message);
        return;
    }
    auto* node = new PackageViewItem(project);
    node->setText(0, project->getName());
    setImage(node, ImageProject);
    m_tree->addTopLevelItem(node);
    // Has to be set before the walk below, as AddPackage() refuses to add anything without a
    // project node.
    m_projectNode = node;
    // The walk copies and drops counted references of the model's packages.
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    for (const auto& folder : project->sourceFolders())
        AddFolderPackages(folder.get());
    for (AdmLibraryContainer* container : project->containers().items()) {
        if (auto* entry = dynamic_cast<AdmClasspath*>(container))
            AddLibraryPackages(entry->getPath(), entry->getPath());
        else if (auto* library = dynamic_cast<AdmLibrary*>(container))
            for (const auto& libraryEntry : library->entries())
                AddLibraryPackages(libraryEntry->getPath(), libraryEntry->getPath());
    }
    // Created after the walk, so it ends up last, and without children. Its packages wait for the
    // first activation in ActivateItem().
    auto* runtime = new PackageViewItem();
    runtime->setText(0, RuntimeNodeText);
    setImage(runtime, ImageArchive);
    m_projectNode->addChild(runtime);
    m_runtimeNode = runtime;
}

// Adds a node for the package unless it is already listed or is a JSP servlet package; returns
// true when a node was added. Packages are compared as objects, not by name, so two package
// objects that are both named "demo.util" get a node each.
bool PanPackageView::AddPackage(const PackageInfoRef& package)
{
    if (!m_projectNode || !package)
        return false;
    QLOG_INFO(PackageView) << "Initiating package view...";
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    for (QTreeWidgetItem* item = m_projectNode->childCount() ? m_projectNode->child(0) : nullptr; item;
         item = PackageManagerTreeCtrl::nextInDisplayOrder(item)) {
        PackageViewItem* node = itemOf(item);
        if (node && node->package() == package.get())
            return false;
    }
    QString text = nameOf(*package).trimmed();
    if (text.startsWith(QStringLiteral("<JspServlet>")))
        return false;
    if (text.isEmpty())
        text = QStringLiteral("(Default Package)");
    auto* node = new PackageViewItem(nullptr, package);
    node->setText(0, text);
    setImage(node, ImagePackage);
    // New packages go in front of the runtime node to keep it last: with three packages and the
    // runtime node at index 3, the new one takes index 3 and the runtime node moves to 4. While
    // SetProject() is filling the tree there is no runtime node yet, and packages are appended.
    const int runtimeIndex = m_runtimeNode ? m_projectNode->indexOfChild(m_runtimeNode) : -1;
    if (runtimeIndex >= 0)
        m_projectNode->insertChild(runtimeIndex, node);
    else
        m_projectNode->addChild(node);
    m_projectNode->setExpanded(true);
    QLOG_INFO(PackageView) << "Initiating package view completed";
    return true;
}

// Looks through the direct children of the project node, so packages listed under the runtime node
// are not touched. Returns false if there is no such node.
bool PanPackageView::RemovePackageItem(LSymbol* package)
{
    if (!m_projectNode || !package)
        return false;
    for (int i = 0; i < m_projectNode->childCount(); ++i) {
        PackageViewItem* node = itemOf(m_projectNode->child(i));
        if (node && node->package() == package) {
            // Deleting the item takes it out of the tree and drops its package reference, hence
            // the lock. The child indexes have shifted afterwards, so the loop ends here.
            SymbolsLockState::WriteLock lock(getSymbolsLockState());
            delete node;
            return true;
        }
    }
    return false;
}

void PanPackageView::AddFolderPackages(AdmFolder* folder)
{
    if (!folder)
        return;
    // A folder without a package adds nothing, but its subfolders are still visited. Parents come
    // before their subfolders.
    AddPackage(folder->getPackage());
    for (const auto& child : folder->children())
        if (auto* sub = dynamic_cast<AdmFolder*>(child.get()))
            AddFolderPackages(sub);
}

// Walks a class folder recursively, or takes the packages of a single file such as an archive from
// the code model. entryPath stays the root of the library entry while path descends: for the entry
// "/app/classes" a subfolder gives "/app/classes/com", then "/app/classes/com/demo". A path that
// does not exist adds nothing.
void PanPackageView::AddLibraryPackages(const QString& entryPath, const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() || !m_project)
        return;
    if (info.isDir()) {
        // The root of the entry gets no package node of its own. Cleaning both paths makes
        // "/app/classes/" and "/app/classes" equal.
        if (QDir::cleanPath(path) != QDir::cleanPath(entryPath))
            AddPackage(AdmCompiler::findPackageOfClassFolder(*m_project.get(), entryPath, path));
        const QStringList subfolders = QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString& name : subfolders)
            AddLibraryPackages(entryPath, path + QLatin1Char('/') + name);
        return;
    }
    auto* binding = dynamic_cast<AdmPackageManagerBinding*>(m_project.get()->packageManager());
    if (!binding)
        return;
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    // The project's own code model is asked first, then the shared core manager; a file known to
    // neither adds nothing.
    SymbolsTable* table = binding->codeModel().getLocationTable(path, false);
    if (!table)
        table = getGlobalSymbolsDatabase().getCoreManager().getLocationTable(path, false);
    if (!table)
        return;
    // Collected first, so the table is not being iterated while AddPackage() runs. Declared after
    // the lock, the list is destroyed before the lock is released, and its references are dropped
    // under it.
    std::vector<PackageInfoRef> packages;
    for (auto& entry : *table)
        if (PackageInfoRef package = PackageInfoRef(entry.second))
            packages.push_back(package);
    for (const PackageInfoRef& package : packages)
        AddPackage(package);
}

// Adds the nodes directly instead of through AddPackage(), without its search for duplicates. The
// caller therefore makes sure that the runtime node has no children yet.
void PanPackageView::FillRuntimeLibrary()
{
    if (!m_runtimeNode)
        return;
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    SymbolsTable* index = getGlobalSymbolsDatabase().getCoreManager().getPackageIndex();
    for (auto& entry : *index) {
        PackageInfoRef package = PackageInfoRef(entry.second);
        // Packages that their module does not export are not part of the class library.
        if (!package || nameOf(*package).isEmpty() || package->locationKind != PackageOwner::ArchiveLocation || package->moduleHidden)
            continue;
        auto* node = new PackageViewItem(nullptr, package);
        node->setText(0, nameOf(*package));
        setImage(node, ImagePackage);
        m_runtimeNode->addChild(node);
    }
}

// Finds the source folder of a package, first by the location the model records and then by its
// name under each source folder; "com.demo.ui" is looked up as "/src/com/demo/ui" below "/src".
// Null means that the project has no such folder, as for a package that comes just from a library.
AdmFolder* PanPackageView::sourceFolderOf(PackageInfo* package) const
{
    if (!m_project || !package)
        return nullptr;
    QString location;
    QString relative;
    {
        // Both strings are copied out under the lock, so the project search below runs without it.
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        const String where = package->getLocation();
        location = where.isNull() ? QString() : where.toCString();
        relative = nameOf(*package);
    }
    relative.replace(QLatin1Char('.'), QLatin1Char('/'));
    if (!location.isEmpty())
        if (AdmFolder* folder = m_project->findSourceSubfolder(location))
            return folder;
    for (const auto& source : m_project->sourceFolders()) {
        // The default package has an empty name and maps to the source folder itself.
        const QString path = relative.isEmpty() ? source->getPath() : source->getPath() + QLatin1Char('/') + relative;
        if (AdmFolder* folder = m_project->findSourceSubfolder(path))
            return folder;
    }
    return nullptr;
}

// No item clears the outline, the runtime node fills itself on first use, and nodes without a
// package, such as the project node, change nothing. A package node has its source folder parsed,
// if it has one, and is then shown in the outline pane.
void PanPackageView::ActivateItem(QTreeWidgetItem* item)
{
    if (!item) {
        if (m_outlines)
            m_outlines->ShowNoOutline();
        return;
    }
    if (item == m_runtimeNode) {
        if (m_runtimeNode->childCount() == 0)
            FillRuntimeLibrary();
        return;
    }
    PackageViewItem* node = itemOf(item);
    // A reference of its own keeps the package alive to the end, even if its node is removed on
    // the way.
    PackageInfoRef package;
    {
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        if (node)
            package = node->packageRef();
    }
    if (!package)
        return;
    if (AdmFolder* folder = sourceFolderOf(package.get())) {
        // Parsing comes first because the loop below reads the package each Java file declares.
        folder->parseAll();
        // A file of another package in this folder: that package is listed too, and this
        // one is marked.
        PackageInfoRef other;
        {
            SymbolsLockState::WriteLock lock(getSymbolsLockState());
            const QString own = nameOf(*package);
            for (const auto& child : folder->children()) {
                auto* file = dynamic_cast<AdmFile*>(child.get());
                AdmJavaSource* java = file ? file->getJavaSource() : nullptr;
                PackageInfo* declared = java ? java->info().getPackage() : nullptr;
                // The first mismatch is enough: in the folder of "demo.a", a file that declares
                // "demo.b" marks this node and gets "demo.b" listed.
                if (declared && nameOf(*declared) != own) {
                    other = PackageInfoRef(declared);
                    break;
                }
            }
        }
        if (other)
            AddPackage(other);
        // Set either way, so the warning goes away once the files agree with the folder again.
        setImage(item, other ? ImagePackageWarning : ImagePackage);
        // Drops the reference to the other package under the lock instead of at the end of the
        // block without it.
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        other = PackageInfoRef();
    }
    // Parsing may have changed the model, so the changes are processed before the outline is
    // filled from the package.
    m_services.host->processCodeModelDeltas();
    if (m_outlines)
        m_outlines->ShowPackage(package);
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    package = PackageInfoRef();
}

void PanPackageView::SelectPackage(PackageInfo* package)
{
    if (!m_projectNode || !package)
        return;
    for (QTreeWidgetItem* item = m_projectNode->childCount() ? m_projectNode->child(0) : nullptr; item;
         item = PackageManagerTreeCtrl::nextInDisplayOrder(item)) {
        PackageViewItem* node = itemOf(item);
        if (node && node->package() == package) {
            // Keeps the currentItemChanged handler quiet, so the node is activated once, by the
            // call below.
            m_selecting = true;
            m_tree->selectAndFocus(item);
            m_selecting = false;
            ActivateItem(item);
            m_tree->setFocus();
            // ActivateItem() may have added nodes to the tree, so the walk does not go on after
            // it.
            return;
        }
    }
}

void PanPackageView::ShowSymbolPackage(LSymbol* cls)
{
    if (!cls)
        return;
    PackageInfo* package = nullptr;
    {
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        package = cls->getPackage();
    }
    // The order matters: activating the package fills the class view, and the symbol is then
    // looked up there.
    SelectPackage(package);
    if (m_outlines)
        m_outlines->SelectSymbolInClassView(cls);
}

// Rebuilds the whole tree instead of searching for the nodes affected; the outline is emptied, as
// it may show something from the removed file.
void PanPackageView::OnFileRemoved()
{
    SetProject(m_project.get());
    if (m_outlines)
        m_outlines->ShowNoOutline();
}

// The one place that decides about availability, used both for the menu's actions and by
// runCommand(). Unknown ids count as disabled.
bool PanPackageView::isCommandEnabled(int id) const
{
    switch (id) {
    case PackageViewIds::CmdNewClass:
    case PackageViewIds::CmdNewInterface:
        return m_project && m_services.projectManager->canCreateClass();
    case PackageViewIds::CmdRefresh:
        return true;
    case PackageViewIds::CmdShowProjectManager:
        return m_services.projectManager->isAvailable();
    default:
        return false;
    }
}

bool PanPackageView::runCommand(int id)
{
    // Checked again here, because the state can change after a menu was built and because a
    // command may come from elsewhere than the menu.
    if (!isCommandEnabled(id))
        return false;
    if (id == PackageViewIds::CmdRefresh) {
        SetProject(m_project.get());
        if (m_outlines)
            m_outlines->ShowNoOutline();
        return true;
    }
    if (id == PackageViewIds::CmdNewClass || id == PackageViewIds::CmdNewInterface) {
        PackageViewItem* node = itemOf(m_tree->firstSelectedItem());
        // The folder stays null when the project node is selected or the package has no source
        // folder; createClass() then gets the project alone.
        AdmFolder* folder = node && node->package() ? sourceFolderOf(node->package()) : nullptr;
        m_services.projectManager->createClass(m_project.get(), folder, id == PackageViewIds::CmdNewInterface);
        return true;
    }
    if (id == PackageViewIds::CmdShowProjectManager) {
        m_services.host->showPane(ShellIds::PaneProjectManager);
        QTreeWidgetItem* item = m_tree->firstSelectedItem();
        // Without a project and without a selection both pointers are null and compare equal, so
        // m_project is checked as well.
        if (item == m_projectNode && m_project)
            m_services.projectManager->selectProject(m_project.get());
        else if (PackageViewItem* node = itemOf(item); node && node->package())
            if (AdmFolder* folder = sourceFolderOf(node->package()))
                m_services.projectManager->selectFileNode(folder);
        return true;
    }
    return false;
}

// Builds the menu for the selected item, not for the place clicked. The caller deletes it; null
// means no menu, as for the runtime node or a message item, which have neither project nor
// package.
QMenu* PanPackageView::createContextMenu()
{
    QTreeWidgetItem* item = m_tree->firstSelectedItem();
    PackageViewItem* node = itemOf(item);
    // m_projectNode is null without a project, so a missing item must not count as the project
    // node.
    const bool isProject = item && item == m_projectNode;
    const bool isPackage = node && node->package();
    if (!isProject && !isPackage)
        return nullptr;
    auto* menu = new QMenu(this);
    auto add = [this, menu](int id, int text) {
        QAction* action = menu->addAction(LoadResourceString(text));
        action->setEnabled(isCommandEnabled(id));
        connect(action, &QAction::triggered, this, [this, id] { runCommand(id); });
    };
    // New classes need a place in the sources: a package found just in a library gets neither of
    // these commands and is left with the project manager entry.
    if (isProject || sourceFolderOf(node->package())) {
        add(PackageViewIds::CmdNewClass, OutlineStrings::NewClass);
        add(PackageViewIds::CmdNewInterface, OutlineStrings::NewInterface);
        menu->addSeparator();
    }
    if (isProject) {
        add(PackageViewIds::CmdRefresh, OutlineStrings::Refresh);
        menu->addSeparator();
    }
    add(PackageViewIds::CmdShowProjectManager, OutlineStrings::ShowProjectManager);
    return menu;
}
