#pragma once

#include <cstdint>

class SourceFileInfo;

// What the completion engine needs of the view it serves (the views implement it). Positions
// are byte offsets into the view's document, lines and columns 0-based as the edit component
// counts them. directCall true: the caller is on the user-interface thread and the call goes
// straight to the edit component; false: it goes through the message layer.
class CompletionHost
{
public:
    enum class ViewKind { Java, Jsp, Html, JavaScript, Xml };

    // The model of the view's document; null when the file belongs to no project.
    virtual SourceFileInfo* sourceFile() = 0;
    // The edit tick of the text the model holds, and of the document's last edit.
    virtual int64_t parseStamp() const = 0;
    virtual int64_t lastEditTick() const = 0;
    // Brings the document's model up to date on the calling thread.
    virtual void reparse(bool directCall) = 0;
    virtual int codePage(bool directCall) = 0;
    // The position of a line and column, where a column past the line's end gives the line's
    // end (SCI_FINDCOLUMN); and back.
    virtual int positionOf(int line, int column, bool directCall) = 0;
    virtual int lineOf(int position, bool directCall) = 0;
    virtual int columnOf(int position, bool directCall) = 0;
    // The byte at a position; 0 outside the document.
    virtual int charAt(int position, bool directCall) = 0;
    // The partner of the bracket at a position; -1 when none.
    virtual int braceMatch(int position, bool directCall) = 0;
    // The lexer's style at a position (without indicator bits); -1 outside the document.
    virtual int styleOf(int position, bool directCall) = 0;
    virtual ViewKind viewKind() const = 0;
    // The 0-based line after the package and import header of a Java file (the end of the last
    // package or import line before the first class line); 0 when there is none.
    virtual int importHeaderEnd() const = 0;
    // The view is closing: queries stop at their next check.
    virtual bool isStopping() const = 0;

protected:
    ~CompletionHost() = default;
};
