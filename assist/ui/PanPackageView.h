#pragma once

#include "assist/ui/OutlineServices.h"
// The model's headers are beyond moc's parser.
#ifndef Q_MOC_RUN
#include "codemodel/ClassInfo.h"
#include "codemodel/PackageInfo.h"
#endif

#include "project/AdmRef.h"

#include <QWidget>

class AdmClasspath;
class AdmFolder;
class AdmProject;
class PackageManagerTreeCtrl;
class PackageViewItem;
class PanOutlines;
class QMenu;
class QTreeWidgetItem;

// The "Package View" pane: the packages of the active project's source folders and
// libraries, and on demand those of the JDK. Choosing a package parses its folder and shows
// its classes in the class view; the code model's package additions and removals follow.
class PanPackageView : public QWidget
{
    Q_OBJECT
public:
    enum Image { ImageProject = 0, ImagePackage = 1, ImageArchive = 2, ImagePackageWarning = 3, ImageClass = 4 };

    PanPackageView(const OutlineServices& services, PanOutlines* outlines, QWidget* parent = nullptr);
    ~PanPackageView() override;

    void SetProject(AdmProject* project);
    AdmProject* project() const { return m_project.get(); }
    // True when the shown project left the model (its items name it still).
    bool projectWent() const { return m_project.expired(); }
    // The caller holds the code-model lock (the main frame's change processing) or not.
    bool AddPackage(const PackageInfoRef& package);
    bool RemovePackageItem(LSymbol* package);
    void SelectPackage(PackageInfo* package);
    void ShowSymbolPackage(LSymbol* cls);
    void OnFileRemoved();
    void ActivateItem(QTreeWidgetItem* item);
    void FillRuntimeLibrary();
    bool runCommand(int id);
    bool isCommandEnabled(int id) const;
    QMenu* createContextMenu();

    QTreeWidgetItem* runtimeNode() const { return m_runtimeNode; }
    QTreeWidgetItem* projectNode() const { return m_projectNode; }
    PackageManagerTreeCtrl* tree() const { return m_tree; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Clear();
    void AddFolderPackages(AdmFolder* folder);
    void AddLibraryPackages(const QString& entryPath, const QString& path);
    AdmFolder* sourceFolderOf(PackageInfo* package) const;
    PackageViewItem* itemOf(QTreeWidgetItem* item) const;
    void setImage(QTreeWidgetItem* item, int image);

    OutlineServices m_services;
    PanOutlines* m_outlines;
    PackageManagerTreeCtrl* m_tree;
    AdmRef<AdmProject> m_project; // cleared when the project goes
    QTreeWidgetItem* m_runtimeNode = nullptr;
    QTreeWidgetItem* m_projectNode = nullptr;
    bool m_mouseDown = false;
    bool m_selecting = false;
};
