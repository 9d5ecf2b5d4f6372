#pragma once

#include "shell/kit/CLBEditorWnd.h"

// The in-place editor of a class-path list: a class-path entry (mode 0) or a source folder
// (mode 1) must be a valid path, a missing folder may be created, and the entry must not
// overlap an entry of the list.
class CLBQJavaEditorWnd : public CLBEditorWnd
{
    Q_OBJECT
public:
    CLBQJavaEditorWnd(VemtoListBox* list, int mode);

    void EndEdit(bool accept = true) override;
    // Both may rewrite the text (a folder gets its trailing '/'). An empty text is valid.
    bool CheckClassPathEntry(QString& text);
    bool CheckSourceFolder(QString& text);

    // A name no file can have: a NUL character or a component longer than 255 bytes.
    static bool isInvalidName(const QString& path);

private:
    bool checkEntry(QString& text, bool sourceFolder);
};
