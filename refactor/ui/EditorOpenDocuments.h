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

private:
    Finder find;
    Action reload;
    Action close;
    int tabWidth;
    std::unique_ptr<ScintillaChangeDocument> text;
};
