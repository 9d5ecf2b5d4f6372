// The class view's commands: option toggles that change the tree in place, sorting,
// expanding, navigation and the context menus.

#include "assist/ui/PanClassView.h"

#include "assist/ui/ClassViewItem.h"
#include "assist/ui/ClassViewNames.h"
#include "assist/ui/OutlineEditors.h"
#include "assist/ui/OutlineHost.h"
#include "assist/ui/ProjectManagerLink.h"
#include "assist/ui/SymbolAssist.h"
#include "analysis/SourceFileInfo.h"
#include "codemodel/ClassInfo.h"
#include "codemodel/SymbolsLockState.h"
#include "project/AdmFile.h"
#include "project/AdmJavaSource.h"
#include "project/AdmProject.h"
#include "resources/ResourceIds.h"
#include "shell/kit/PackageManagerTreeCtrl.h"
#include "shell/kit/ShellDocument.h"
#include "shell/kit/StringTable.h"

#include <QAction>
#include <QMenu>

namespace {
using namespace ClassViewNames;

// Tests the modifiers Private and Protected, not the absence of public. A package-private member
// carries neither, so it counts as public here and stays in the tree under the public-only option.
bool isNonPublic(const LSymbol& symbol)
{
    const JavaModifiers& m = symbol.getModifiers();
    return m.test(JavaModifiers::Private) || m.test(JavaModifiers::Protected);
}
} // namespace

// ---- commands

bool PanClassView::isCommandChecked(int id) const
{
    // The two sort commands act as a radio pair: both read m_sortMode, so checking one unchecks
    // the other. Plain actions such as expanding have no state and report false.
    switch (id) {
    case ClassViewIds::CmdClassifiedView: return m_classified;
    case ClassViewIds::CmdPublicOnly: return m_onlyPublic;
    case ClassViewIds::CmdShowStatic: return m_showStatic;
    case ClassViewIds::CmdShowFields: return m_showFields;
    case ClassViewIds::CmdSortByName: return m_sortMode == SortByName;
    case ClassViewIds::CmdSortBySource: return m_sortMode == SortBySource;
    default: return false;
    }
}

// Works from the first selected node. With no selection or a group node the symbol is null, and
// since dynamic_cast of null is null, the commands that need a class, method or field come out
// disabled without a separate check.
bool PanClassView::isCommandEnabled(int id) const
{
    LSymbol* symbol = selectedSymbol();
    switch (id) {
    case ClassViewIds::CmdGettersSetters: {
        // Needs four things at once: an available assist service, a subject that is a document or
        // a file of kind InSourceFolder, a selected field, and the Private modifier on it. A
        // package subject therefore has the command disabled.
        auto* field = dynamic_cast<FieldInfo*>(symbol);
        const bool subjectAllows = m_document || (m_file && m_file->getKind() == AdmFile::InSourceFolder);
        return m_services.assist->isAvailable() && subjectAllows && field && field->getModifiers().test(JavaModifiers::Private);
    }
    case ClassViewIds::CmdGoToDefinition:
        return symbol != nullptr;
    case ClassViewIds::CmdCollapseDefinition:
    case ClassViewIds::CmdExpandDefinition:
        return dynamic_cast<MethodInfo*>(symbol) != nullptr;
    case ClassViewIds::CmdShowProjectManager:
        return m_services.projectManager->isAvailable() && symbol;
    case ClassViewIds::CmdShowPackageView:
        return dynamic_cast<ClassInfo*>(symbol) != nullptr;
    // Toggles, sorting and expanding work without a selection. An unknown id also gets true here;
    // the default case of runCommand is what turns it away.
    default:
        return true;
    }
}

bool PanClassView::runCommand(int id)
{
    // Tested again at run time, because the selection may have changed since a menu or toolbar
    // action was last given its enabled state.
    if (!isCommandEnabled(id))
        return false;
    switch (id) {
    case ClassViewIds::CmdClassifiedView: toggleClassified(); break;
    case ClassViewIds::CmdPublicOnly: toggleFilter(Filter::Public); break;
    case ClassViewIds::CmdShowStatic: toggleFilter(Filter::Static); break;
    case ClassViewIds::CmdShowFields: toggleFilter(Filter::Fields); break;
    case ClassViewIds::CmdSortByName: setSortMode(SortByName); break;
    case ClassViewIds::CmdSortBySource: setSortMode(SortBySource); break;
    case ClassViewIds::CmdExpandAll: ExpandAll(); break;
    case ClassViewIds::CmdCollapseAll: CollapseAll(); break;
    case ClassViewIds::CmdGoToDefinition: {
        if (LSymbol* symbol = selectedSymbol())
            NavigateToSymbol(symbol);
        break;
    }
    case ClassViewIds::CmdCollapseDefinition: collapseOrExpandDefinition(true); break;
    case ClassViewIds::CmdExpandDefinition: collapseOrExpandDefinition(false); break;
    case ClassViewIds::CmdGettersSetters: generateGettersAndSetters(); break;
    case ClassViewIds::CmdShowProjectManager: showProjectManager(); break;
    case ClassViewIds::CmdShowPackageView: showPackageView(); break;
    default: return false;
    }
    // Brings all the stored actions in line with the options, which covers a command started from
    // a context menu and the partner of a sort mode. QAction::setChecked emits toggled but not
    // triggered.
    for (QAction* action : std::as_const(m_actions))
        action->setChecked(isCommandChecked(action->data().toInt()));
    return true;
}

// Null both for an empty selection and for a group node, which carries no symbol. Callers have to
// handle null.
LSymbol* PanClassView::selectedSymbol() const
{
    QTreeWidgetItem* item = m_tree->firstSelectedItem();
    return item ? symbolOf(item) : nullptr;
}

// Parsing comes first and the change sets second, so that the tree takes in what the parse found.
// A file node wins over a document; a package subject has neither and is left as it is.
// toggleFilter relies on this before it walks the tree.
void PanClassView::OnSetFocus()
{
    if (m_file) {
        m_file->parse(true, true, true);
        m_services.host->processCodeModelDeltas();
    } else if (m_document) {
        m_services.editors->reparseDocument(m_document);
        m_services.host->processCodeModelDeltas();
    }
}

void PanClassView::onDoubleClick(QTreeWidgetItem* item)
{
    LSymbol* symbol = item ? symbolOf(item) : nullptr;
    // A group node or an empty spot has nowhere to go, so the double click refreshes the subject
    // instead.
    if (!symbol) {
        OnSetFocus();
        return;
    }
    m_tree->setUpdatesEnabled(false);
    NavigateToSymbol(symbol);
    m_tree->setUpdatesEnabled(true);
}

// Tries the editor first, at the symbol's own line and column, and falls back to the assist
// service when there is no file or document subject, no path, no positive line, or showPosition
// fails. A package subject thus goes through the assist service.
void PanClassView::NavigateToSymbol(LSymbol* symbol)
{
    if (!symbol)
        return;
    m_services.host->addNavigationPoint();
    QString path;
    int line = 0;
    int column = 0;
    {
        // Line and column are copied into locals inside this scope, so that they belong together
        // and the editor call below needs no lock.
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        line = symbol->getLine();
        column = symbol->getColumn();
        if (ClassInfo* cls = symbol->getEnclosingClass()) {
            const String source = cls->getSourcePath();
            path = source.isNull() ? QString() : source.toCString();
        }
    }
    // The lock is given back before a document is opened.
    if (m_file)
        path = m_file->getPath();
    else if (m_document)
        path = m_document->path();
    if ((m_file || m_document) && !path.isEmpty() && line > 0 && m_services.editors->showPosition(path, line, column))
        return;
    if (m_services.assist->isAvailable())
        m_services.assist->goToDefinition(symbol);
}

// ---- context menu

QMenu* PanClassView::createContextMenu()
{
    LSymbol* symbol = selectedSymbol();
    // A null return means there is no menu to show, so the caller must test it. Otherwise the menu
    // is a child of this widget and lives until it is deleted or the widget goes.
    if (!symbol)
        return nullptr;
    auto* menu = new QMenu(this);
    // The action keeps only the command id, not the symbol. When triggered, runCommand looks at
    // the selection again, so the command applies to the node selected at that moment.
    auto add = [this, menu](int id, int text) {
        QAction* action = menu->addAction(LoadResourceString(text));
        action->setData(id);
        action->setEnabled(isCommandEnabled(id));
        const bool checkable = id == ClassViewIds::CmdClassifiedView || id == ClassViewIds::CmdPublicOnly || id == ClassViewIds::CmdShowStatic ||
                               id == ClassViewIds::CmdShowFields || id == ClassViewIds::CmdSortByName || id == ClassViewIds::CmdSortBySource;
        // Must come before setChecked, since QAction ignores a check mark on an action that is not
        // checkable.
        action->setCheckable(checkable);
        action->setChecked(isCommandChecked(id));
        connect(action, &QAction::triggered, this, [this, id] { runCommand(id); });
        return action;
    };
    menu->setDefaultAction(add(ClassViewIds::CmdGoToDefinition, OutlineStrings::GoToDefinition));
    menu->addSeparator();
    if (dynamic_cast<ClassInfo*>(symbol)) {
        add(ClassViewIds::CmdPublicOnly, OutlineStrings::ShowOnlyPublicMembers);
        add(ClassViewIds::CmdShowStatic, OutlineStrings::ShowStaticMembers);
        add(ClassViewIds::CmdShowFields, OutlineStrings::ShowFields);
        add(ClassViewIds::CmdClassifiedView, OutlineStrings::ClassifiedView);
        menu->addSeparator();
        add(ClassViewIds::CmdSortByName, OutlineStrings::SortByName);
        add(ClassViewIds::CmdSortBySource, OutlineStrings::SortBySource);
        menu->addSeparator();
        add(ClassViewIds::CmdShowProjectManager, OutlineStrings::ShowProjectManager);
        add(ClassViewIds::CmdShowPackageView, OutlineStrings::ShowPackageView);
    } else {
        if (dynamic_cast<MethodInfo*>(symbol)) {
            add(ClassViewIds::CmdCollapseDefinition, OutlineStrings::CollapseDefinition);
            add(ClassViewIds::CmdExpandDefinition, OutlineStrings::ExpandDefinition);
        } else {
            // Reached for a symbol that is neither class nor method, which in this outline is a
            // field. The entry is shown for non-private fields too, but disabled.
            add(ClassViewIds::CmdGettersSetters, OutlineStrings::GenerateGettersSetters);
        }
        menu->addSeparator();
        add(ClassViewIds::CmdSortByName, OutlineStrings::SortByName);
        add(ClassViewIds::CmdSortBySource, OutlineStrings::SortBySource);
    }
    return menu;
}

void PanClassView::collapseOrExpandDefinition(bool collapse)
{
    auto* method = dynamic_cast<MethodInfo*>(selectedSymbol());
    if (!method)
        return;
    int line = 0;
    {
        // Held just long enough to copy the start line out of the position record; the record
        // pointer is not used after the scope ends.
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        if (const PositionRecord* record = method->getPositionRecord())
            line = record->startLine;
    }
    // The editor counts fold lines one lower than the record does: a method with startLine 12 is
    // folded at 11.
    m_services.editors->toggleFoldAt(line - 1, collapse);
}

void PanClassView::generateGettersAndSetters()
{
    QTreeWidgetItem* item = m_tree->firstSelectedItem();
    auto* field = dynamic_cast<FieldInfo*>(item ? symbolOf(item) : nullptr);
    if (!field)
        return;
    ClassInfo* cls = nullptr;
    // Climbs to the nearest class above the field. In the classified view the direct parent is the
    // "Fields" group, whose symbol is null, so one more step is needed; in the flat view the first
    // parent is already the class.
    for (QTreeWidgetItem* up = item->parent(); up && !cls; up = up->parent())
        cls = dynamic_cast<ClassInfo*>(symbolOf(up));
    if (cls)
        m_services.assist->generateGettersAndSetters(cls, field);
}

// Looks for the file node in three places, in order: the shown file, the node of the shown
// document, and last the source file of the selected symbol's class. The last one serves a package
// subject. Without a node nothing happens, and the pane is not opened.
void PanClassView::showProjectManager()
{
    AdmFile* node = m_file.get();
    if (!node && m_document)
        node = m_services.editors->documentFileNode(m_document);
    if (!node) {
        // The path from symbol to class, source file and project file runs through the code model,
        // so the whole chain is followed under its lock. Each link may be null, and a project file
        // that is not an AdmJavaSource ends the search.
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        LSymbol* symbol = selectedSymbol();
        ClassInfo* cls = symbol ? symbol->getEnclosingClass() : nullptr;
        SourceFileInfo* source = cls ? cls->getSourceFile() : nullptr;
        if (auto* java = source ? dynamic_cast<AdmJavaSource*>(source->projectFile) : nullptr)
            node = &java->fileNode();
    }
    if (!node)
        return;
    m_services.host->showPane(ShellIds::PaneProjectManager);
    m_services.projectManager->selectFileNode(node);
}

void PanClassView::showPackageView()
{
    auto* cls = dynamic_cast<ClassInfo*>(selectedSymbol());
    if (!cls)
        return;
    // The project is selected and made active before the pane is shown and the signal is sent, so
    // that receivers of showSymbolPackage already find the right project. A document or package
    // subject skips this step.
    if (m_file && m_file->getProject() && m_services.projectManager->isAvailable()) {
        m_services.projectManager->selectProject(m_file->getProject());
        m_services.projectManager->setSelectedProjectActive();
    }
    m_services.host->showPane(ShellIds::PanePackageView);
    emit showSymbolPackage(cls);
}

// ---- expanding and sorting

void PanClassView::ExpandAll()
{
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        PackageManagerTreeCtrl::ExpandBranch(m_tree->topLevelItem(i), true);
}

void PanClassView::CollapseAll()
{
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        PackageManagerTreeCtrl::ExpandBranch(m_tree->topLevelItem(i), false);
}

int PanClassView::CompareItems(const QTreeWidgetItem* first, const QTreeWidgetItem* second) const
{
    const LSymbol* a = symbolOf(first);
    const LSymbol* b = symbolOf(second);
    if (!a || !b)
        return 0;
    if (m_sortMode == SortByName)
        return QString::compare(nameOf(*a), nameOf(*b), Qt::CaseInsensitive);
    if (m_sortMode == SortBySource)
        return a->getLine() - b->getLine();
    return 0;
}

// The mode is set before sorting because CompareItems reads it. The lock is held throughout, as
// comparing reads names and lines from the symbols.
void PanClassView::setSortMode(int mode)
{
    m_sortMode = mode;
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    SortSubtree(m_tree->invisibleRootItem());
}

// Sorts one level and then goes down. In the flat view it recurses into class nodes only, as
// methods and fields have no children to order. Called on the root in the classified view, it
// takes the children as classes and sorts the members inside each of their groups.
void PanClassView::SortSubtree(QTreeWidgetItem* parent)
{
    if (!parent)
        return;
    // The tree's sort is stable and keeps every node (and its expansion).
    parent->sortChildren(0, Qt::AscendingOrder);
    for (int i = 0; i < parent->childCount(); ++i) {
        QTreeWidgetItem* child = parent->child(i);
        if (!m_classified) {
            if (dynamic_cast<ClassInfo*>(symbolOf(child)))
                SortSubtree(child);
            continue;
        }
        for (int g = 0; g < child->childCount(); ++g) {
            QTreeWidgetItem* group = child->child(g);
            group->sortChildren(0, Qt::AscendingOrder);
            // Only the group of inner classes holds nodes with groups of their own, so it alone
            // needs another round.
            if (group->text(0).compare(InnerClasses, Qt::CaseInsensitive) == 0)
                SortSubtree(group);
        }
    }
}

// ---- option toggles

void PanClassView::toggleClassified()
{
    // Flat and classified trees nest their members differently, so the view is filled again rather
    // than edited in place. The package is tested first, then the file, then the document.
    m_classified = !m_classified;
    if (m_package)
        FillFromPackage(m_package.get());
    else if (AdmFile* file = m_file.get())
        RefillFromFile(file);
    else if (m_document)
        RefillFromDocument(m_document);
}

// The option is flipped first, because the Apply methods read the new value to decide between
// removing and adding nodes. The subject is then brought up to date, and only after that are the
// class nodes walked under the lock.
void PanClassView::toggleFilter(Filter filter)
{
    bool& option = filter == Filter::Public ? m_onlyPublic : filter == Filter::Static ? m_showStatic : m_showFields;
    option = !option;
    m_tree->setUpdatesEnabled(false);
    OnSetFocus();
    {
        // A background parse may change the member lists meanwhile: they are read locked.
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem* node = m_tree->topLevelItem(i);
            auto* cls = dynamic_cast<ClassInfo*>(symbolOf(node));
            // The first top-level node without a class ends the walk.
            if (!cls)
                break;
            switch (filter) {
            case Filter::Public: ApplyPublicFilter(cls, node); break;
            case Filter::Static: ApplyStaticFilter(cls, node); break;
            case Filter::Fields: ApplyFieldsFilter(cls, node); break;
            }
        }
    }
    m_tree->setUpdatesEnabled(true);
}

// Expects a parent whose children are members: a class node in the flat view, a group in the
// classified one. A dropped inner class is removed as a node and not searched; one that stays is
// filtered in turn through applyMemberFilter.
void PanClassView::removeMembersWhere(QTreeWidgetItem* node, Filter filter)
{
    for (int i = 0; i < node->childCount();) {
        QTreeWidgetItem* child = node->child(i);
        LSymbol* symbol = symbolOf(child);
        const bool drop = symbol && (filter == Filter::Public ? isNonPublic(*symbol) : symbol->getModifiers().test(JavaModifiers::Static));
        if (drop) {
            // The next sibling moves into index i after the deletion, so i advances only past
            // nodes that stay.
            deleteItem(child);
            continue;
        }
        if (auto* cls = dynamic_cast<ClassInfo*>(symbol))
            applyMemberFilter(filter, cls, child);
        ++i;
    }
}

// Adds back just the kind of member the filter had removed, by the same test as
// removeMembersWhere, so the nodes that stayed are not added twice at this level. Members come
// from the class's lists, hence the caller's lock.
void PanClassView::readdMembers(ClassInfo* cls, QTreeWidgetItem* node, Filter filter)
{
    auto wanted = [filter](const LSymbol& s) { return filter == Filter::Public ? isNonPublic(s) : s.getModifiers().test(JavaModifiers::Static); };
    QTreeWidgetItem* innerGroup = m_classified ? findGroup(node, InnerClasses) : node;
    QTreeWidgetItem* constructorGroup = m_classified ? findGroup(node, Constructors) : node;
    QTreeWidgetItem* methodGroup = m_classified ? findGroup(node, Methods) : node;
    // The fields option must still hold while another filter is lifted. In the flat view
    // m_showFields decides; in the classified view the group itself does, since ApplyFieldsFilter
    // deletes it when fields are off and findGroup then yields null.
    QTreeWidgetItem* fieldGroup = m_classified ? findGroup(node, Fields) : (m_showFields ? node : nullptr);
    if (fieldGroup)
        for (const LSymbolRef& s : cls->getFields())
            if (auto* field = dynamic_cast<FieldInfo*>(s.get()); field && wanted(*field))
                AddFieldNode(field, fieldGroup);
    for (const LSymbolRef& s : cls->getMethods())
        if (auto* method = dynamic_cast<MethodInfo*>(s.get()); method && wanted(*method)) {
            // "<init>" is the name the JVM gives constructors. In the flat view both targets are
            // the class node, so the choice matters only with groups.
            QTreeWidgetItem* parent = nameOf(*method) == QStringLiteral("<init>") ? constructorGroup : methodGroup;
            if (parent)
                AddMethodNode(method, parent);
        }
    if (innerGroup) {
        // The members are gathered first, so that adding nodes and recursing run over a local list
        // of references and not over the class's own container. Empty entries are left out.
        std::vector<ClassInfoRef> inner;
        for (auto& entry : cls->innerClasses)
            if (ClassInfoRef member = ClassInfoRef(entry.second))
                inner.push_back(member);
        for (const ClassInfoRef& member : inner) {
            // An inner class the filter had removed gets a new node; one that stayed is looked up
            // instead, as members inside it may have been removed too.
            QTreeWidgetItem* memberNode = wanted(*member) ? AddClassNode(member.get(), innerGroup) : childWithSymbol(innerGroup, member.get());
            if (memberNode)
                applyMemberFilter(filter, member.get(), memberNode);
        }
    }
    SortSubtree(node);
}

// The two options point opposite ways: public-only removes when it is on, show-static removes when
// it is off. Together with removeMembersWhere and readdMembers this recurses through the inner
// classes, one call per class node.
void PanClassView::applyMemberFilter(Filter filter, ClassInfo* cls, QTreeWidgetItem* node)
{
    const bool removing = filter == Filter::Public ? m_onlyPublic : !m_showStatic;
    if (!removing) {
        readdMembers(cls, node, filter);
        return;
    }
    if (!m_classified) {
        removeMembersWhere(node, filter);
        return;
    }
    // Only members inside the groups are removed. A group that ends up empty is kept, and
    // readdMembers finds it again when the filter is lifted.
    for (int g = 0; g < node->childCount(); ++g)
        removeMembersWhere(node->child(g), filter);
}

void PanClassView::ApplyPublicFilter(ClassInfo* cls, QTreeWidgetItem* node)
{
    applyMemberFilter(Filter::Public, cls, node);
}

void PanClassView::ApplyStaticFilter(ClassInfo* cls, QTreeWidgetItem* node)
{
    applyMemberFilter(Filter::Static, cls, node);
}

// Unlike the other two filters, this one adds or deletes the whole "Fields" group in the
// classified view. It calls itself for inner classes, so nested fields follow the option at any
// depth.
void PanClassView::ApplyFieldsFilter(ClassInfo* cls, QTreeWidgetItem* node)
{
    // Accepts a null parent, which findGroup gives for a class without a group of inner classes.
    // Group, method and field nodes are passed over by the cast.
    auto eachInnerClass = [this](QTreeWidgetItem* parent) {
        for (int i = 0; parent && i < parent->childCount(); ++i)
            if (auto* inner = dynamic_cast<ClassInfo*>(symbolOf(parent->child(i))))
                ApplyFieldsFilter(inner, parent->child(i));
    };
    if (m_showFields) {
        if (m_classified) {
            eachInnerClass(findGroup(node, InnerClasses));
            QTreeWidgetItem* group = appendGroup(node, Fields);
            for (const LSymbolRef& s : cls->getFields())
                if (auto* field = dynamic_cast<FieldInfo*>(s.get()))
                    AddFieldNode(field, group);
        } else {
            // Inner classes are handled before this class's own fields are added; each level then
            // sorts itself, which places the new fields among the existing nodes.
            eachInnerClass(node);
            for (const LSymbolRef& s : cls->getFields())
                if (auto* field = dynamic_cast<FieldInfo*>(s.get()))
                    AddFieldNode(field, node);
        }
        SortSubtree(node);
        return;
    }
    if (m_classified) {
        if (QTreeWidgetItem* group = findGroup(node, Fields))
            deleteItem(group);
        eachInnerClass(findGroup(node, InnerClasses));
        return;
    }
    // In the flat view fields sit between the other members, so they are picked out one by one. As
    // in removeMembersWhere, the index stands still after a deletion.
    for (int i = 0; i < node->childCount();) {
        QTreeWidgetItem* child = node->child(i);
        LSymbol* symbol = symbolOf(child);
        if (dynamic_cast<FieldInfo*>(symbol)) {
            deleteItem(child);
            continue;
        }
        if (auto* inner = dynamic_cast<ClassInfo*>(symbol))
            ApplyFieldsFilter(inner, child);
        ++i;
    }
}
