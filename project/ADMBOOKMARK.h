#pragma once

#include <QString>

// A bookmark of the workspace (the bookmark pane and the navigation history use it).
struct ADMBOOKMARK {
    QString name;
    QString fileLocation;
    int line = -1;
    int col = 0;
    int editorIndex = -1;   // marker handle, kept by the editors, not stored
    QString editorText;     // kept by the editors, not stored
    void* editor = nullptr; // kept by the editors, not stored
};

// A breakpoint of the workspace (the editors and the breakpoint pane point to it).
struct ADMBREAKPOINT {
    QString fileLocation;
    int line = -1;
    QString debuggerText;   // kept by the debugger, not stored
    int debuggerIndex = -1; // kept by the debugger, not stored
    int editorIndex = -1;   // marker handle, kept by the editors, not stored
    void* editor = nullptr; // the editor view showing it, not stored
};
