#pragma once

#include <QList>
#include <QString>

class AdmBoundDocument;

// One open editor document as the workspace-state file sees it.
struct AdmOpenDocument {
    QString path;
    int caretLine = 0;
    bool loadedFromFile = true;
    bool editorDocument = true;
    int boundNodeKind = -1; // kind of the bound project file node, -1 when none
};

// The open editor documents as the project model needs them: binding a file node to its
// document, saving and closing them, and the list the workspace state stores. Without
// editors the quiet default has no documents.
class DocumentBinding {
public:
    virtual ~DocumentBinding() = default;
    static DocumentBinding& quiet();

    // The open editor document of that path, or none.
    virtual AdmBoundDocument* findOpenDocument(const QString& path) { (void)path; return nullptr; }
    // Closes the open editor document of that file, if any.
    virtual void closeDocument(const QString& path) { (void)path; }
    // Saves every modified document and project without asking.
    virtual void saveAllModified() {}
    virtual bool promptSaveModifiedDocuments() { return true; } // false: cancelled
    virtual void markModifiedDocumentsAgain() {}
    virtual void closeAllDocuments() {}
    virtual QList<AdmOpenDocument> openDocuments() const { return {}; }
    virtual QString activeDocumentPath() const { return QString(); }
    virtual bool openDocumentAt(const QString& path, int line) { (void)path; (void)line; return false; }
    virtual void activateDocument(const QString& path) { (void)path; }
};
