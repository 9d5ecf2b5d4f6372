#pragma once

#include "codemodel/LSymbol.h"

#include <QTreeWidgetItem>

class PanClassView;

// A node of the class view: a class, method or field with a counted reference to its symbol,
// or a group node without one. A node with a symbol has a handle that the symbol's
// symbolTreeItem slot holds; deleting the node (and so its subtree) empties those slots.
// Nodes are made and deleted under the code-model lock, as their references are counted there.
class ClassViewItem : public QTreeWidgetItem
{
public:
    ClassViewItem(PanClassView& owner, const LSymbolRef& symbol, quint64 handle);
    ~ClassViewItem() override;

    LSymbol* symbol() const { return m_symbol.get(); }
    quint64 handle() const { return m_handle; }
    // The sort of the view's current sort mode (the tree's sort of children calls it).
    bool operator<(const QTreeWidgetItem& other) const override;

private:
    PanClassView& m_owner;
    LSymbolRef m_symbol;
    quint64 m_handle;
};
