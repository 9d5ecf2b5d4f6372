#pragma once

#include "assist/ui/AntTarget.h"
#include "assist/ui/OutlineServices.h"

#include <QHash>
#include "project/AdmRef.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <unordered_map>

class AdmFile;
class PackageManagerTreeCtrl;
class QAction;
class QMenu;
class QToolBar;
class QTreeWidgetItem;

// The outline of an Ant build file: its targets by name, run with Ant, jumped to in the
// editor, re-read on request or when the file on disk is newer than the list.
class PanAntView : public QWidget
{
    Q_OBJECT
public:
    enum SortMode { SortByName = 0, SortByLocation = 1 };

    explicit PanAntView(const OutlineServices& services, QWidget* parent = nullptr);
    ~PanAntView() override;

    AdmFile* file() const { return m_file.get(); }
    void setFile(AdmFile* file);
    // The outline pane's switch to the tag view ("Show Tag View").
    void setShowTagView(std::function<void(AdmFile*)> show) { m_showTagView = std::move(show); }

    void Reload();
    void Clear();
    bool LoadBuildFile();
    // Reloads when the build file on disk is newer than the list.
    void checkForChange();
    bool runCommand(int id);
    bool isCommandEnabled(int id) const;
    QMenu* createContextMenu();
    const AntTarget* targetOf(const QTreeWidgetItem* item) const;
    int CompareTargets(const QTreeWidgetItem* first, const QTreeWidgetItem* second) const;

    QString buildFilePath() const { return m_buildFilePath; }
    qint64 lastLoadTime() const { return m_lastLoad; }
    // Test seam: the clock of the last load time (seconds).
    void setClock(std::function<qint64()> clock) { m_clock = std::move(clock); }
    PackageManagerTreeCtrl* tree() const { return m_tree; }
    QToolBar* toolBar() const { return m_toolBar; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void runTarget();
    void goToDefinition();
    void sortBy(int mode);
    QTreeWidgetItem* appendTarget(const QString& name, int line);

    OutlineServices m_services;
    PackageManagerTreeCtrl* m_tree;
    QToolBar* m_toolBar;
    QString m_buildFilePath;
    qint64 m_lastLoad = 0;
    AdmRef<AdmFile> m_file; // cleared when the node goes
    int m_sortMode = SortByName;
    std::unordered_map<const QTreeWidgetItem*, std::unique_ptr<AntTarget>> m_targets;
    std::function<void(AdmFile*)> m_showTagView;
    std::function<qint64()> m_clock;
};
