#pragma once

#include <QWidget>

#include <functional>

class AdmWorkspace;
class CLocalGridCtrl;
class JdvComponent;
class PanLocal;
class QTreeWidgetItem;

// The "Watch" pane: one row per watch expression of the workspace, each looked up in the
// Locals pane's tree. Its rows refer to the Locals pane's nodes: when that pane clears,
// the rows stay with "(value not found)" until the next stop.
class PanWatch : public QWidget
{
    Q_OBJECT
public:
    PanWatch(PanLocal* locals, std::function<AdmWorkspace*()> workspace, QWidget* parent = nullptr);

    void refreshWatches();
    QTreeWidgetItem* addWatchRow(const QString& expression, JdvComponent* node);
    void clearWatchRows();
    void selectWatchRow(int row);
    // "Delete Watch" on the focused row; top-level rows only.
    bool canDeleteWatch() const;
    void OnDeleteWatch();
    // Adds an expression to the workspace's watches and shows it.
    void addWatch(const QString& expression, JdvComponent* node);
    CLocalGridCtrl* grid() const { return grid_; }

private:
    void dropNodes();

    PanLocal* locals_;
    std::function<AdmWorkspace*()> workspace_;
    CLocalGridCtrl* grid_;
};
