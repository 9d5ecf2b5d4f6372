/*
 * Builds a tree of value nodes for one stack frame and finds nodes again by dotted expression. The
 * nodes are owned here while the grid and outside listeners hold plain pointers, so a switch of
 * frame has to call clearLocals before showLocals, which itself only appends. The grid's top-level
 * rows also serve as the index for the lookup.
 */
#include "rundebug/ui/PanLocal.h"

#include "rundebug/jdwp/StackFrame.h"
#include "rundebug/jdwp/Type.h"
#include "rundebug/ui/CLocalGridCtrl.h"
#include "rundebug/ui/GridRowMenu.h"
#include "rundebug/ui/JdvComponent.h"

#include <QAction>
#include <QVBoxLayout>

#include "resources/ResourceIds.h"

PanLocal::PanLocal(QWidget* parent) : QWidget(parent), grid_(new CLocalGridCtrl(this))
{
    setObjectName(QStringLiteral("PanLocal"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
    connect(grid_, &CTreeGridCtrl::contextMenuAt, this, [this](QTreeWidgetItem* item, const QPoint& pos) {
        if (!item)
            return;
        GridRowMenu menu(grid_, item);
        QAction* add = menu.addAction(QStringLiteral("Add Watch"));
        add->setData(int(ShellIds::ID_ADD_WATCH));
        if (menu.exec(pos) == add)
            addWatchFromRow(menu.row());
    });
}

PanLocal::~PanLocal()
{
    // Clears while the grid and the signal's connections still exist.
    clearLocals();
}

void PanLocal::showLocals(jdwp::StackFrame* frame)
{
    frame_ = frame;
    if (!frame)
        return;
    QList<jdwp::LocalVariable*> vars;
    frame->variables(vars);
    for (jdwp::LocalVariable* v : vars) {
        if (!v->value())
            continue;
        if (auto* array = dynamic_cast<jdwp::ArrayType*>(v->type()); array && !array->componentType())
            continue;
        auto node = std::make_unique<JdvComponent>();
        node->initFromVariable(v);
        // Moving the unique_ptr does not move the node, so the pointer given to the grid stays
        // valid.
        grid_->addNodeRow(node.get());
        nodes_.push_back(std::move(node));
    }
}

void PanLocal::clearLocals()
{
    // Listeners let go first, then the rows go, and the nodes they point to are freed last.
    emit aboutToClear();
    grid_->clear();
    nodes_.clear();
    frame_ = nullptr;
}

// For a.b.c the top-level row a is sought and b.c is resolved below its node.
JdvComponent* PanLocal::findVariable(const QString& expression)
{
    const qsizetype dot = expression.indexOf(u'.');
    const QString head = dot < 0 ? expression : expression.left(dot);
    const QString rest = dot < 0 ? QString() : expression.mid(dot + 1);
    JdvComponent* thisNode = nullptr;
    // An exact name wins; case is ignored only when no name matches exactly.
    for (Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
        for (int i = 0; i < grid_->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = grid_->topLevelItem(i);
            if (item->text(0) == QLatin1String("this"))
                thisNode = CLocalGridCtrl::nodeOf(item);
            if (item->text(0).compare(head, cs) != 0)
                continue;
            JdvComponent* node = CLocalGridCtrl::nodeOf(item);
            if (!node)
                return nullptr;
            return rest.isEmpty() ? node : node->findPath(rest);
        }
    }
    // No row has that name, so the whole expression is tried as a path below this: count is looked
    // up as this.count.
    return thisNode ? thisNode->findPath(expression) : nullptr;
}

void PanLocal::addWatchFromRow(QTreeWidgetItem* item)
{
    if (item && addWatch_)
        addWatch_(CLocalGridCtrl::rowPath(item), CLocalGridCtrl::nodeOf(item));
}
