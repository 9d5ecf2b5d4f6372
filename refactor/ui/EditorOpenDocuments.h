#pragma once

#include "refactor/OpenDocuments.h"
#include "refactor/ui/ScintillaChangeDocument.h"

#include <functional>
#include <memory>

class CGenericEditorView;

// The open editors as the refactoring engine reaches them, found by exact path through the
// owner (the main frame's document list, or a tool's editors).
class EditorOpenDocuments : public OpenDocuments
{
public:
    using Finder = std::function<CGenericEditorView*(const QString& path)>;
    using Action = std::function<void(CGenericEditorView* view)>;

    // reload: reads the file again keeping bookmarks and breakpoints; close: closes the
    // document without asking.
    EditorOpenDocuments(Finder find, Action reload, Action close, int tabWidth);

    ChangeDocument* openText(const QString& path) override;
    bool isOpen(const QString& path) override { return find(path) != nullptr; }
    bool hasUnsavedChanges(const QString& path) override;
    bool saveApplied(const QString& path, QString& reason) override;
    void reloadKeepingMarks(const QString& path) override;
    void closeDocument(const QString& path) override;
    void pathChanged(const QString& oldPath, const QString& newPath) override;
    void fileRenamed(const QString& oldPath, const QString& newPath) override;
    void fileCreated(const QString& path) override;
    void fileDeleted(const QString& path) override;

    // Where files that come, go and take new names are told (the project tree's changes).
    struct FileEvents
    {
        std::function<void(const QString& oldPath, const QString& newPath)> renamed;
        std::function<void(const QString& path)> created;
        std::function<void(const QString& path)> deleted;
    };
    void setFileEvents(FileEvents events) { fileEvents = std::move(events); }

private:
    Finder find;
    Action reload;
    Action close;
    int tabWidth;
    std::unique_ptr<ScintillaChangeDocument> text;
    FileEvents fileEvents;
};
