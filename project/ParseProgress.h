#pragma once

#include <QString>

class AdmProject;

// What the user sees of a project's background work: status-bar progress while folders are
// read, the outline refresh after a parse, the modal parse progress and the progress of a
// project's release. The quiet default shows nothing and, for the parse, waits.
class ParseProgress {
public:
    virtual ~ParseProgress() = default;
    static ParseProgress& quiet();

    virtual void showStatusProgress(int done, int total, const QString& text) { (void)done; (void)total; (void)text; }
    // Sends the outline pane's view (the JavaScript view or the class view) its refresh
    // message after the outline worker parsed the shown file (worker threads call it).
    virtual void sendOutlineRefresh(bool javaScriptView) { (void)javaScriptView; }
    virtual void showWaitCursor(bool on) { (void)on; }
    // Shows the modal progress of the project's background parse, counting from startCount;
    // true when the parse finished, false when the user cancelled. Without a user
    // interface it waits until the parse has finished or its worker has stopped.
    virtual bool showParseProgress(AdmProject& project, int startCount);
    // The progress window shown while a project shuts its threads down.
    virtual void beginReleaseProgress(const QString& text) { (void)text; }
    virtual void setReleaseProgress(int percent) { (void)percent; }
    // Leaves the full bar up for a moment, then closes the window.
    virtual void endReleaseProgress() {}
};
