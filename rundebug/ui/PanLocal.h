#pragma once

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class CLocalGridCtrl;
class JdvComponent;
class QTreeWidgetItem;

namespace jdwp {
class StackFrame;
}

// The "Locals" pane: the variables of one stack frame as an expandable name, value and
// type tree. It owns the value nodes; the watch rows and the value pop-ups only refer to
// them and are told (cleared) before they go.
class PanLocal : public QWidget
{
    Q_OBJECT
public:
    explicit PanLocal(QWidget* parent = nullptr);
    ~PanLocal() override;

    void showLocals(jdwp::StackFrame* frame);
    void clearLocals();
    jdwp::StackFrame* frame() const { return frame_; }
    // The node of a dotted expression, or null.
    JdvComponent* findVariable(const QString& expression);
    CLocalGridCtrl* grid() const { return grid_; }

    // Where "Add Watch" hands its expression and node (the workspace's watch list).
    void setAddWatch(std::function<void(const QString&, JdvComponent*)> addWatch) { addWatch_ = std::move(addWatch); }
    // Add Watch on a row: the path of names from its top-level row.
    void addWatchFromRow(QTreeWidgetItem* item);

signals:
    // The nodes are about to go: whoever shows them lets go first.
    void aboutToClear();

private:
    CLocalGridCtrl* grid_;
    jdwp::StackFrame* frame_ = nullptr;
    std::vector<std::unique_ptr<JdvComponent>> nodes_;
    std::function<void(const QString&, JdvComponent*)> addWatch_;
};
