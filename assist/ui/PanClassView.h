#pragma once

#include "assist/ui/OutlineServices.h"
#include "shell/kit/ShellDocument.h"
// The model's headers are beyond moc's parser.
#ifndef Q_MOC_RUN
#include "codemodel/PackageInfo.h"
#endif

#include <QHash>
#include <QPointer>
#include "project/AdmRef.h"

#include <QWidget>

class AdmFile;
class ClassInfo;
class ClassViewItem;
class FieldInfo;
class MethodInfo;
class PackageManagerTreeCtrl;
class QAction;
class QLabel;
class QMenu;
class QToolBar;
class QTreeWidgetItem;
class SourceFileInfo;

// The class outline of the outline pane: the classes of one Java source file, one package or
// one class from a class file, each with its inner classes, constructors, methods and fields,
// filtered and sorted by five options. It fills from the code model under its lock, waits
// for the outline worker's parse with "(Loading...)", and then follows the code model's
// change sets node by node.
class PanClassView : public QWidget
{
    Q_OBJECT
public:
    enum Image { ImageClass = 0, ImageMethodPrivate = 1, ImageMethodProtected = 2, ImageMethod = 3,
                 ImageFieldPrivate = 4, ImageFieldProtected = 5, ImageField = 6, ImageGroup = 7 };
    enum SortMode { SortByName = 0, SortBySource = 1 };

    explicit PanClassView(const OutlineServices& services, QWidget* parent = nullptr);
    ~PanClassView() override;

    // --- subjects ---
    void Clear();
    void ShowFile(AdmFile* file);
    void ShowPackage(const PackageInfoRef& package);
    // A document: remembered, and filled from its source when it has no file node.
    void setShownDocument(ShellDocument* document) { m_document = document; }
    void RefillFromFile(AdmFile* file);
    void RefillFromDocument(ShellDocument* document);
    void FillFromSourceFile(SourceFileInfo* source);
    void FillFromPackage(PackageInfo* package);
    AdmFile* shownFile() const { return m_file.get(); }
    ShellDocument* shownDocument() const { return m_document; }
    PackageInfoRef shownPackage() const;
    void forgetShownFile() { m_file.reset(); }
    bool isLoading() const;
    void showTree();

    // --- code-model changes (the caller holds the code-model lock) ---
    QTreeWidgetItem* AddSymbol(LSymbol* symbol);
    void RemoveSymbol(LSymbol* symbol);
    void UpdateSymbol(LSymbol* symbol);
    QTreeWidgetItem* FindSymbolItem(LSymbol* symbol) const;
    // The node of a symbolTreeItem handle, none when that node was deleted.
    QTreeWidgetItem* itemOfHandle(quint64 handle) const;
    void SelectItem(QTreeWidgetItem* item);

    // --- options and commands ---
    bool onlyPublicMembers() const { return m_onlyPublic; }
    bool showFields() const { return m_showFields; }
    bool showStaticMembers() const { return m_showStatic; }
    int classSortMode() const { return m_sortMode; }
    bool classifiedView() const { return m_classified; }
    bool fillEnabled() const { return m_fillEnabled; }
    // Filling again fills a view that waited for its file meanwhile.
    void setFillEnabled(bool on);
    // Runs a command of the toolbar or the context menus; false for an unknown or disabled id.
    bool runCommand(int id);
    // Whether a command is enabled now, and its check mark.
    bool isCommandEnabled(int id) const;
    bool isCommandChecked(int id) const;
    void ExpandAll();
    void CollapseAll();
    void SortSubtree(QTreeWidgetItem* parent);
    // Compares two nodes by the sort mode: 0 when either has no symbol.
    int CompareItems(const QTreeWidgetItem* first, const QTreeWidgetItem* second) const;
    void NavigateToSymbol(LSymbol* symbol);
    // Reparses an outdated subject and applies the pending code-model changes.
    void OnSetFocus();
    // The context menu of the first selected node (empty for a group or no selection).
    QMenu* createContextMenu();

    PackageManagerTreeCtrl* tree() const { return m_tree; }
    QToolBar* toolBar() const { return m_toolBar; }
    QLabel* loadingLabel() const { return m_loading; }

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class ClassViewItem;
    void releaseItem(ClassViewItem& item);

    void buildToolBar();
    void layoutChildren();
    void clearNodes();
    void deleteItem(QTreeWidgetItem* item);
    QTreeWidgetItem* firstChildOf(QTreeWidgetItem* parent) const;
    QTreeWidgetItem* findFromFirstChild(QTreeWidgetItem* parent, const LSymbol* symbol) const;
    QTreeWidgetItem* childWithSymbol(QTreeWidgetItem* parent, const LSymbol* symbol) const;
    ClassViewItem* insertSorted(QTreeWidgetItem* parent, const LSymbolRef& symbol, const QString& text, int image);
    QTreeWidgetItem* appendGroup(QTreeWidgetItem* parent, const QString& text);
    QTreeWidgetItem* findGroup(QTreeWidgetItem* classNode, const QString& text) const;
    QTreeWidgetItem* FindGroupItem(LSymbol* symbol, QTreeWidgetItem* classNode) const;
    static LSymbol* symbolOf(const QTreeWidgetItem* item);

    QTreeWidgetItem* AddClassNode(ClassInfo* cls, QTreeWidgetItem* parent);
    void AddInnerClassNodes(ClassInfo* cls, QTreeWidgetItem* node);
    void AddMethodNodes(ClassInfo* cls, QTreeWidgetItem* node);
    void AddFieldNodes(ClassInfo* cls, QTreeWidgetItem* node);
    QTreeWidgetItem* AddMethodNode(MethodInfo* method, QTreeWidgetItem* parent);
    QTreeWidgetItem* AddFieldNode(FieldInfo* field, QTreeWidgetItem* parent);
    static int methodImage(const LSymbol& method);
    static int fieldImage(const LSymbol& field);
    static QString methodText(const MethodInfo& method);

    // Option toggles (PanClassViewFilters.cpp).
    enum class Filter { Public, Static, Fields };
    void toggleFilter(Filter filter);
    void ApplyPublicFilter(ClassInfo* cls, QTreeWidgetItem* node);
    void ApplyStaticFilter(ClassInfo* cls, QTreeWidgetItem* node);
    void ApplyFieldsFilter(ClassInfo* cls, QTreeWidgetItem* node);
    // The public and static filters: off removes, on re-adds and sorts.
    void applyMemberFilter(Filter filter, ClassInfo* cls, QTreeWidgetItem* node);
    void removeMembersWhere(QTreeWidgetItem* node, Filter filter);
    void readdMembers(ClassInfo* cls, QTreeWidgetItem* node, Filter filter);
    void toggleClassified();
    void setSortMode(int mode);

    void onDoubleClick(QTreeWidgetItem* item);
    void collapseOrExpandDefinition(bool collapse);
    void generateGettersAndSetters();
    void showProjectManager();
    void showPackageView();
    LSymbol* selectedSymbol() const;

    OutlineServices m_services;
    PackageManagerTreeCtrl* m_tree = nullptr;
    QLabel* m_loading = nullptr;
    QToolBar* m_toolBar = nullptr;
    QHash<int, QAction*> m_actions;

    QPointer<ShellDocument> m_document;
    AdmRef<AdmFile> m_file; // cleared when the node goes
    PackageInfoRef m_package; // released under the code-model lock

    bool m_onlyPublic = false;
    bool m_showFields = true;
    bool m_showStatic = true;
    int m_sortMode = SortByName;
    bool m_classified = false;
    bool m_fillEnabled = true;
    bool m_fillPending = false; // a waiting view's fill was refused while filling was off

    QHash<quint64, ClassViewItem*> m_items;
    quint64 m_nextHandle = 0;
    bool m_destroying = false;

signals:
    // "Show Package View": the package view selects the class's package, then the class here.
    void showSymbolPackage(LSymbol* cls);
};
