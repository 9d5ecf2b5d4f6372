#pragma once

#include <QString>

// A bookmark of the workspace (the bookmark pane and the navigation history use it).
struct ADMBOOKMARK {
    QString name;
    QString fileLocation;
    int line = -1;
    int col = 0;
    int savedLine = -1;     // the line in the file on disk while unsaved edits move it, else -1
    int editorIndex = -1;   // marker handle, kept by the editors, not stored
    QString editorText;     // kept by the editors, not stored
    void* editor = nullptr; // kept by the editors, not stored
};

// A breakpoint of the workspace (the editors and the breakpoint pane point to it).
struct ADMBREAKPOINT {
    QString fileLocation;
    int line = -1;
    int savedLine = -1;     // the line in the file on disk while unsaved edits move it, else -1
    QString debuggerText;   // kept by the debugger, not stored
    int debuggerIndex = -1; // kept by the debugger, not stored
    int editorIndex = -1;   // marker handle, kept by the editors, not stored
    void* editor = nullptr; // the editor view showing it, not stored
};

// The line of a bookmark or breakpoint follows the edits of its open document; the line in
// the file on disk changes only with a save, and comes back when the edits are discarded.
// A mark placed on a line the unsaved edits typed in has no line on disk: savedLine holds
// NotInSavedText, and the mark goes with the edits.
inline constexpr int NotInSavedText = -2;

template <typename Record>
void moveMarkedLine(Record& record, int line)
{
    if (record.savedLine == -1 && line != record.line)
        record.savedLine = record.line;
    record.line = line;
}

// The text was saved: the present line is the file's.
template <typename Record>
void keepMarkedLine(Record& record)
{
    record.savedLine = -1;
}

// The edits were discarded: back to the line in the file; true when the line changed.
template <typename Record>
bool revertMarkedLine(Record& record)
{
    if (record.savedLine < 0) // NotInSavedText: the caller drops the mark
        return false;
    const bool moved = record.line != record.savedLine;
    record.line = record.savedLine;
    record.savedLine = -1;
    return moved;
}

template <typename Record>
bool markedLineGoesWithTheEdits(const Record& record)
{
    return record.savedLine == NotInSavedText;
}

template <typename Record>
int markedLineOnDisk(const Record& record)
{
    return record.savedLine >= 0 ? record.savedLine : record.line;
}
