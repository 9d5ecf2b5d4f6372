#pragma once

#include "shell/kit/VemtoDialog.h"

#include <QPoint>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <vector>

class CLocalGridCtrl;
class JdvComponent;
class QTreeWidgetItem;

// The value pop-up: a small borderless window at the mouse with the Locals grid for one
// node (the root, opened by an editor's hover) or for a node's children (a child pop-up
// opened by a row's expand button), so an object is explored as a cascade. Each pop-up
// closes once the mouse has left it and its child is gone.
class DlgLocalPopup : public VemtoDialog
{
    Q_OBJECT
public:
    static constexpr int TemplateId = 346;
    static constexpr int CloseTimerMs = 500;
    static constexpr int MaxRows = 10;

    explicit DlgLocalPopup(QWidget* parent = nullptr);
    ~DlgLocalPopup() override;

    void setNode(JdvComponent* node) { node_ = node; }
    void setNodeList(std::vector<JdvComponent*> nodes) { nodes_ = std::move(nodes); }
    void setExpression(const QString& expression) { expression_ = expression; }
    const QString& expression() const { return expression_; }
    void setPathPrefix(const QString& prefix) { prefix_ = prefix; }
    const QString& pathPrefix() const { return prefix_; }
    void setPosition(const QPoint& pos) { position_ = pos; }
    QPoint position() const { return position_; }
    // Where "Add Watch" hands its expression and node.
    void setAddWatch(std::function<void(const QString&, JdvComponent*)> addWatch) { addWatch_ = std::move(addWatch); }

    // Fills, fits, places and shows the pop-up and starts its close test.
    void openPopup();
    // The child pop-up for a row (from 0), replacing an open one.
    void openChild(int row);
    DlgLocalPopup* child() const { return child_; }
    int childRow() const { return childRow_; }
    CLocalGridCtrl* grid() const { return grid_; }
    // The close test of the timer.
    void closeTest();
    void addWatchFromRow(QTreeWidgetItem* item);
    // Lets go of the nodes and hides the pop-up and its children at once; they are deleted
    // once the event loop is back, so this is safe from inside the pop-up's own events and
    // while its menu is open.
    void dismiss();

    // Where the pop-ups read the mouse position and how they move it (tests inject both).
    static void setCursorAccess(std::function<QPoint()> read, std::function<void(const QPoint&)> move);

    void reject() override;

private:
    void fill();
    void fit();
    QRect widenedRect() const;

    QPoint position_;
    JdvComponent* node_ = nullptr;
    std::vector<JdvComponent*> nodes_;
    QString expression_;
    QString prefix_;
    CLocalGridCtrl* grid_ = nullptr;
    QPointer<DlgLocalPopup> child_;
    int childRow_ = -1;
    QTimer timer_;
    std::function<void(const QString&, JdvComponent*)> addWatch_;
};
