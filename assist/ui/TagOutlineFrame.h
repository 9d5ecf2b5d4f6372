#pragma once

#include "assist/ui/OutlineServices.h"
#include "assist/ui/TagObject.h"
#include "project/AdmRef.h"

#include <QWidget>

#include <functional>
#include <unordered_map>

class AdmFile;
class AdmJavaSource;
class PackageManagerTreeCtrl;
class QToolBar;
class QTreeWidgetItem;

// What the tag and JavaScript outline views share: the tree with one TagObject per item, the
// toolbar (Expand All, Collapse All, Show Ant View), the keypad keys, the size handling and
// the message shown when there is nothing to outline.
class TagOutlineFrame : public QWidget
{
    Q_OBJECT
public:
    TagOutlineFrame(const OutlineServices& services, QWidget* parent);
    ~TagOutlineFrame() override;

    AdmFile* file() const { return m_file.get(); }
    void setFile(AdmFile* file);
    PackageManagerTreeCtrl* tree() const { return m_tree; }
    QToolBar* toolBar() const { return m_toolBar; }
    // The outline pane's switch to the Ant view ("Show Ant View").
    void setShowAntView(std::function<void(AdmFile*)> show) { m_showAntView = std::move(show); }

    // The levels of items the tree nests at most (the top level is 0): the tree view lays out
    // and frees its items by recursion on the user-interface thread's stack. Items of a deeper
    // element or member are listed in document order under the item at the last level.
    static constexpr int MaxItemDepth = 100;

    // Deletes every item and its record.
    void clearTree();
    // A new item (under the tree's root when parent is null) with its record.
    QTreeWidgetItem* addItem(QTreeWidgetItem* parent, const TagObject& tag);
    const TagObject* tagObjectOf(const QTreeWidgetItem* item) const;
    // Makes the item the current one and shows it; nothing for none or the current one.
    void selectItem(QTreeWidgetItem* item);
    int itemCount() const { return int(m_tags.size()); }
    // The one root item "(No valid document selected)".
    void showNoDocument();
    void expandAll();
    void collapseAll();
    bool runCommand(int id);
    bool isCommandEnabled(int id) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // A double-clicked item: the view goes to its place.
    virtual void onItemActivated(QTreeWidgetItem* item) = 0;
    // Opens the file's document and puts the caret on a 1-based line and column of the file's
    // last parse (moved by the edits made since); selectWord: the word there is selected.
    bool showPlace(int line, int column, bool selectWord = false);
    // The shown file's source with its parse brought up to date on this thread: the open
    // document's text, else the file on disk when it changed. Null without a file or source.
    AdmJavaSource* parsedSource(bool parse);
    OutlineServices m_services;

private:
    PackageManagerTreeCtrl* m_tree;
    QToolBar* m_toolBar;
    AdmRef<AdmFile> m_file; // cleared when the node goes
    std::unordered_map<const QTreeWidgetItem*, TagObject> m_tags;
    std::function<void(AdmFile*)> m_showAntView;
};
