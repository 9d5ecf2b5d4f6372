#pragma once

#include "project/AdmCustomFile.h"
#include "project/AdmFileBase.h"
#include "project/AdmHost.h"

#include <QDateTime>

#include <memory>
#include <mutex>

class AdmFile;
class AdmProject;

// An open editor document as a file node sees it (the editors implement it).
class AdmBoundDocument {
public:
    virtual ~AdmBoundDocument() = default;
    virtual QString documentPath() const = 0;
    virtual bool isDocumentModified() const = 0;
    virtual void setDocumentModified() = 0;
    virtual bool saveDocument(bool ask) = 0;
    virtual void takePath(const QString& newPath) = 0;
    virtual void addBoundNode(AdmFile* node) = 0;
    virtual void removeBoundNode(AdmFile* node) = 0;
};

// A file of the project tree, bound to its open document and its code-model source.
class AdmFile : public AdmCustomFile, public AdmFileBase {
public:
    enum Kind { InSourceFolder = 0, InGroup = 1, Outside = 2, InOutput = 3, InWeb = 4 };

    AdmFile(AdmBase* parent, int kind);
    ~AdmFile() override;

    int getKind() const { return m_kind; }
    void setKind(int kind) { m_kind = kind; }
    bool isAntBuildFile() const { return m_antBuildFile; }
    void setAntBuildFile(bool on) { m_antBuildFile = on; }
    bool deletedOnDisk = false;

    // The one lock between file nodes and editor documents.
    static std::recursive_mutex& documentLock();
    AdmBoundDocument* getDocument() const;
    void setDocument(AdmBoundDocument* document);
    // Binds the node to the open document of its path, when there is one.
    void bindOpenDocument();
    std::shared_ptr<ProjectSourceObject> getSource() const { return m_source; }
    void releaseSource() { m_source.reset(); }

    void changeFileName(const QString& newFileName) override;
    void createSourceInfo();
    AdmProject* getProject() const;
    bool moveTo(const QString& newPath) override;
    int openLockHandle() const override;
    bool closeLockHandle(int handle) const override;
    bool isModified() const override;
    bool saveFile(bool ask) override;
    // True when the file holds no zero byte; cached against its last-write time.
    bool isTextFile() const;

private:
    int m_kind;
    bool m_antBuildFile = false;
    AdmBoundDocument* m_document = nullptr;
    std::shared_ptr<ProjectSourceObject> m_source;
    mutable int m_textState = 0; // 0 not tested, 1 text, 2 binary
    mutable QDateTime m_textTestTime;
};
