#pragma once

class AdmFile;

// The outline pane as the markup views use it; the navigation side implements it. The
// default shows nothing.
class OutlineRefresher
{
public:
    enum Mode { NoOutline = 0, ClassView = 1, TagView = 2, AntView = 3, ScriptView = 4 };
    virtual ~OutlineRefresher() = default;
    static OutlineRefresher& quiet();
    // The outline of the active file is read again after edits.
    virtual void refreshOutline() {}
    // Shows the file's outline in that mode (the code model's delta listener is held off meanwhile).
    virtual void showOutline(Mode mode, AdmFile& file) { (void)mode, (void)file; }
};
