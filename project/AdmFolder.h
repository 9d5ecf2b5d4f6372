#pragma once

#include "codemodel/PackageInfo.h"
#include "project/AdmCustomFile.h"

#include <QFileInfo>

#include <atomic>
#include <memory>
#include <vector>

class AdmFile;
class AdmProject;

// A folder of the project tree: reads its directory into sorted sub-folder and file nodes.
class AdmFolder : public AdmCustomFile {
public:
    enum Kind { Root = 0, InSource = 1, InOutput = 2, InWeb = 3 };

    AdmFolder(AdmBase* parent, int kind);
    ~AdmFolder() override;

    int getKind() const { return m_kind; }
    bool isShown() const { return m_shown; }
    void setShown(bool shown) { m_shown = shown; }
    const std::vector<std::unique_ptr<AdmCustomFile>>& children() const { return m_children; }

    // Dotted path below the root ("com.acme"); empty for a root.
    virtual QString getRelativePath() const;
    virtual AdmProject* getProject() const;
    // The node of that path in this subtree (this folder included), or none.
    AdmCustomFile* findByPath(const QString& path) const;
    // The node of that file when the path names it another way (a symbolic link on the way,
    // on either side); findByPath first.
    AdmCustomFile* findSameFile(const QString& path) const;
    // Index at which a new node goes: folders first, each group by name without case.
    int findSortedPosition(const QString& fileName, bool isFile) const;
    bool hasEntriesOnDisk() const;
    // Reads the directory (dot files skipped); counter counts files read, -1 counts nothing.
    void scanDirectory(int* counter = nullptr);
    AdmFolder* addFolder(const QString& name, int* counter, bool show);
    AdmFile* addFile(const QString& name, bool show, bool parse);
    AdmCustomFile* addFoundEntry(const QFileInfo& entry, bool show, bool parse);
    // Gives the node a new file name and keeps the children sorted and the tree in step.
    void renameChild(AdmCustomFile* node, const QString& newFileName);
    // Takes a child out without deleting it (the caller owns it then).
    std::unique_ptr<AdmCustomFile> takeChild(AdmCustomFile* node);
    void removeTreeItem(bool remove) override;
    int openLockHandle() const override;
    // Appends "\"path\"\n" for every ".java" file of the subtree; returns how many.
    int collectJavaFiles(QString& list) const;
    // Every ".java" file of the subtree, each quoted and followed by a blank.
    QString listJavaFiles() const;

    // One operation over the subtree's source files (sub-folders under their lock handles).
    enum Operation { ParseFiles = 0, CheckErrors = 4, CountUpToDate = 5 };
    // ParseFiles parses (only the outdated ones with onlyOutdated); with a counter it counts
    // the outdated files and reports them as the project's parse progress; a file open in
    // an editor is left to its editor unless the project parses open documents. CheckErrors
    // refreshes the error marks. CountUpToDate adds the files that are not outdated to the
    // counter. A set stop flag ends ParseFiles and CheckErrors with KillThreadException.
    // False when a file operation failed.
    bool processFiles(Operation operation, bool full, bool onlyOutdated, int* counter,
                      const std::vector<const std::atomic<bool>*>& stopFlags = {});

    // The code-model package of this folder in its project's package manager (found or made;
    // the source root's is the default package); empty without a project.
    PackageInfoRef getPackage() const;
    // Parses the outdated Java files directly in this folder (not in its sub-folders).
    void parseAll();

    // Kinds of the nodes this folder creates.
    int childFileKind() const;
    int childFolderKind() const;

private:
    void insertSorted(std::unique_ptr<AdmCustomFile> node);

    std::vector<std::unique_ptr<AdmCustomFile>> m_children;
    bool m_shown = false;
    int m_kind;
};

// Adds the node of a newly created file to the folder node (folder or one below it) whose
// directory holds the path; nothing is created on disk. None when no such folder node exists.
AdmFile* AddProjectNodeForFile(AdmFolder* folder, const QString& path);
