#pragma once

#include <QString>

class AdmProject;
class BuildOutputTarget;
class AdmWorkspace;
class CIdleView;
class QWidget;

// What the editors need of the program around them: the open workspace, the idle step of
// the views, the recent-file list, closing another editor, and run to cursor (which the
// debugger fills later). The shell implements it; the quiet default serves tools and tests.
class EditorHost
{
public:
    virtual ~EditorHost() = default;
    static EditorHost& quiet();

    virtual AdmWorkspace* workspace() const { return nullptr; }
    virtual QWidget* mainWindow() const { return nullptr; }
    virtual void addIdleView(CIdleView* view) { (void)view; }
    virtual void removeIdleView(CIdleView* view) { (void)view; }
    // "path;project" entry of a closed file.
    virtual void addRecentFile(const QString& entry) { (void)entry; }
    // Closes the editor of that path without asking (its file is about to be replaced).
    virtual void closeDocumentOf(const QString& path) { (void)path; }
    // The build output pane and JDK of the Java editor's commands; null: none.
    virtual BuildOutputTarget* buildOutput() const { return nullptr; }
    // The project manager rebuilds its external-files node.
    virtual void refreshExternalFiles() {}
    // Runs the project to the line in the debugger; false when the debugger cannot.
    virtual bool runToCursor(AdmProject* project, const QString& path, int line)
    {
        (void)project, (void)path, (void)line;
        return false;
    }
};
