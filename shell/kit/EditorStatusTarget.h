#pragma once

#include <QString>

// What the main frame's controls ask of the active editor view: its line-end mode and
// encoding and the commands of the status bar's read-only, line-end and encoding panes, its lexer and the insertion of
// a chosen snippet. Editor views implement it; the main frame finds it on the active child
// frame's view.
class EditorStatusTarget
{
public:
    // Line-end modes as the edit component numbers them.
    enum EolMode { EolDos = 0, EolMac = 1, EolUnix = 2 };

    virtual ~EditorStatusTarget() = default;
    virtual int eolMode() const = 0;
    // Read-only toggle (35059), the conversions 35031 (Dos), 35032 (Unix), 35033 (Mac) and the
    // encodings 35054 to 35058.
    virtual void OnStatusCommand(int id) = 0;
    // The text encoding code (0 ANSI, 1 UCS-2BE, 2 UCS-2LE, 3 UTF-8 with mark, 4 UTF-8); -1: none.
    virtual int textEncoding() const { return -1; }
    // The edit component's current lexer; -1 when it has none.
    virtual int currentLexer() const { return -1; }
    // Inserts a snippet's code at the caret.
    virtual void insertSnippet(const QString& code) { (void)code; }
};
