/*
 * Works out indentation from fold levels and writes it back to the text. ReindentRange first makes
 * sure the levels are computed, then takes an offset from the line above the range and plans the
 * indentation of each line. A second pass over the plan corrects comment and import blocks, and
 * only then is the text changed. The level helpers return numbers less the fold base, so they can
 * be used directly as counts of indentation units.
 */
#include "editors/Reindenter.h"

#include "editcontrol/CScintillaCtrl.h"

#include <QByteArray>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

using Sci = QsciScintillaBase;

constexpr int LevelMask = EditMsg::FOLD_NUMBER_MASK;
// Stands for "no block open" in the second pass, and is tested before levels are compared.
constexpr int Undefined = -1024;
// Line state of an import line of the Java lexer.
constexpr int ImportLineState = 100;

enum LineKind { PlainLine = 0, BlockCommentLine = 1, DocCommentLine = 2, ImportLine = 3 };

long send(CScintillaCtrl& control, unsigned int message, unsigned long wParam = 0, long lParam = 0)
{
    return control.SendMessage(message, wParam, lParam);
}

int rawLevel(CScintillaCtrl& control, int line)
{
    return int(send(control, Sci::SCI_GETFOLDLEVEL, static_cast<unsigned long>(line)));
}

// The level the line ends at: the upper half when the folder stores it, else the next line's start.
int endLevel(CScintillaCtrl& control, int line)
{
    // A fold level keeps the start level in its lower half; the shift is unsigned so that the top
    // bit is not carried down.
    const int stored = (unsigned(rawLevel(control, line)) >> 16) & LevelMask;
    if (stored != 0)
        return stored;
    return rawLevel(control, line + 1) & LevelMask;
}

bool isHeader(CScintillaCtrl& control, int line)
{
    return rawLevel(control, line) & EditMsg::FOLD_HEADER;
}

// The style of the first character after the indentation decides, so code followed by a comment is
// a plain line.
int lineKind(CScintillaCtrl& control, int line, CommentStyles styles)
{
    const long at = send(control, Sci::SCI_GETLINEINDENTPOSITION, static_cast<unsigned long>(line));
    const int style = int(send(control, Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(at)));
    if (style == styles.block)
        return BlockCommentLine;
    if (style == styles.doc)
        return DocCommentLine;
    // Line states have a meaning of their own in each lexer, so the number is tested only for the
    // Java lexer.
    if (control.lexerId() == EditMsg::SCLEX_JAVA && send(control, Sci::SCI_GETLINESTATE, static_cast<unsigned long>(line)) == ImportLineState)
        return ImportLine;
    return PlainLine;
}

bool isBlankLine(CScintillaCtrl& control, int line)
{
    return send(control, Sci::SCI_GETLINEINDENTPOSITION, static_cast<unsigned long>(line))
        == send(control, Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
}

// A negative level, possible when the offset is below zero, gives no indentation.
QByteArray unitsFor(int level, const QByteArray& unit)
{
    return level > 0 ? unit.repeated(level) : QByteArray();
}

// Replaces the indentation of a line; false when the line starts past the end of the text.
bool replaceIndentation(CScintillaCtrl& control, int line, const QByteArray& indentation)
{
    const long start = send(control, Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    if (start < 0 || start > send(control, Sci::SCI_GETLENGTH) || line >= send(control, Sci::SCI_GETLINECOUNT))
        return false;
    const long end = send(control, Sci::SCI_GETLINEINDENTPOSITION, static_cast<unsigned long>(line));
    // Every change costs a notification; a line already right is left untouched.
    if (end - start == indentation.size()) {
        // Equal length is not enough: one tab and one blank are both one byte, so the bytes are
        // compared.
        QByteArray current(indentation.size(), Qt::Uninitialized);
        if (current.isEmpty() || (control.copyRange(start, end, current.data()), current == indentation))
            return true;
    }
    control.replaceInLine(start, end, indentation);
    return true;
}

} // namespace

// Taking the smaller level lines up both ends of a block: an opening line going from 1 to 2 and a
// closing line going from 2 to 1 both get 1.
int GetIndentLevel(int line, CScintillaCtrl& control)
{
    const int start = rawLevel(control, line) & LevelMask;
    return std::min(start, endLevel(control, line)) - EditMsg::FOLD_BASE;
}

int GetLineStartLevel(int line, CScintillaCtrl& control)
{
    if (line <= 0)
        return 0;
    // A line starts where the one before it ends, so the end level stored there is preferred to
    // the line's own level.
    const int stored = (unsigned(rawLevel(control, line - 1)) >> 16) & LevelMask;
    if (stored != 0)
        return stored - EditMsg::FOLD_BASE;
    return (rawLevel(control, line) & LevelMask) - EditMsg::FOLD_BASE;
}

int GetBlockIndentLevel(int line, CScintillaCtrl& control, CommentStyles styles)
{
    if (line < 0)
        return 0;
    const int kind = lineKind(control, line, styles);
    if (kind == PlainLine || isHeader(control, line))
        return GetIndentLevel(line, control);
    int at = line;
    // Climbs while the line above is of the same kind, and stops at a fold header so that two
    // adjacent comments are not taken as one block.
    while (at > 0 && !isHeader(control, at) && lineKind(control, at - 1, styles) == kind)
        --at;
    return GetIndentLevel(at, control);
}

int GetIndentOffset(int line, CScintillaCtrl& control, CommentStyles styles, bool skipBlankLines)
{
    if (skipBlankLines)
        while (line > 0 && isBlankLine(control, line))
            --line;
    const long tabWidth = std::max(1L, send(control, Sci::SCI_GETTABWIDTH));
    const long indentation = send(control, Sci::SCI_GETLINEINDENTATION, static_cast<unsigned long>(line));
    // With a tab width of 4, an indentation of 12 columns and a block level of 2, the offset is 3
    // - 2 = 1. The division drops odd columns, so 14 gives the same.
    return int(indentation / tabWidth) - GetBlockIndentLevel(line, control, styles);
}

void ReindentRange(CScintillaCtrl& control, int firstLine, int lastLine, bool skipBlankReference, bool keepBlank,
                   CommentStyles styles)
{
    // The undo action must be closed on every path, which is why the writing loop below leaves by
    // break and not by return.
    send(control, Sci::SCI_BEGINUNDOACTION);
    const int lineCount = int(send(control, Sci::SCI_GETLINECOUNT));
    if (lastLine < 0 || lastLine >= lineCount)
        lastLine = lineCount - 1;
    firstLine = std::max(0, firstLine);
    // Every fold level of the range must be known.
    const long styleTo = lastLine + 1 < lineCount ? send(control, Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(lastLine + 1))
                                                  : send(control, Sci::SCI_GETLENGTH);
    // Styling resumes at the start of the line where it stopped, not in the middle of that line.
    const long styled = send(control, Sci::SCI_GETENDSTYLED);
    if (styleTo > styled)
        send(control, Sci::SCI_COLOURISE, static_cast<unsigned long>(send(control, Sci::SCI_POSITIONFROMLINE,
                                                                           static_cast<unsigned long>(send(control, Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(styled))))),
             styleTo);
    // Collapsed blocks are opened before their text changes. This has to follow the styling, since
    // the header flags come from it.
    for (int line = firstLine; line <= lastLine; ++line)
        if (isHeader(control, line) && !send(control, Sci::SCI_GETFOLDEXPANDED, static_cast<unsigned long>(line)))
            send(control, Sci::SCI_TOGGLEFOLD, static_cast<unsigned long>(line));

    const QByteArray unit = send(control, Sci::SCI_GETUSETABS) ? QByteArray("\t")
                                                               : QByteArray(int(std::max(1L, send(control, Sci::SCI_GETTABWIDTH))), ' ');
    // A range from the top of the text has no reference line, so its fold levels count as they
    // are.
    const int offset = firstLine == 0 ? 0 : GetIndentOffset(firstLine - 1, control, styles, skipBlankReference);

    // Both passes only read fold levels, line kinds and the line above the range, which the
    // new indentation leaves as they are: the indentation of each line is worked out first
    // and each line is changed once at most.
    std::vector<std::optional<QByteArray>> target(size_t(lastLine - firstLine + 1));
    // An empty optional leaves the line alone, while an empty array inside it removes the line's
    // indentation.
    const auto at = [&](int line) -> std::optional<QByteArray>& { return target[size_t(line - firstLine)]; };
    for (int line = firstLine; line <= lastLine; ++line)
        if (!keepBlank || !isBlankLine(control, line))
            at(line) = unitsFor(GetIndentLevel(line, control) + offset, unit);

    // Replaces first-pass results, which would indent the body of a folded comment one unit deeper
    // than its opening line.
    if (styles.both()) {
        int blockLevel = Undefined;
        int blockKind = PlainLine;
        // The range may begin inside a block whose first line lies above it, so the block's level
        // is looked up there.
        if (const int kind = lineKind(control, firstLine, styles); kind != PlainLine) {
            blockLevel = GetBlockIndentLevel(firstLine, control, styles);
            blockKind = kind;
        }
        for (int line = firstLine; line <= lastLine; ++line) {
            const int kind = lineKind(control, line, styles);
            const bool header = isHeader(control, line);
            const int level = (rawLevel(control, line) & LevelMask) - EditMsg::FOLD_BASE;
            // Any of these ends the open block; a line already at the block's level keeps its
            // first-pass result. A comment or import header then opens a new block at its own
            // level.
            if (blockLevel == Undefined || kind != blockKind || header || level == blockLevel) {
                if (header && kind != PlainLine) {
                    blockLevel = GetIndentLevel(line, control);
                    blockKind = kind;
                } else {
                    blockLevel = Undefined;
                    blockKind = PlainLine;
                }
                continue;
            }
            // For a documentation comment opening at level 1 with offset 0, the body lines at
            // level 2 were planned with two units and now get one unit and a blank.
            QByteArray indentation = unitsFor(blockLevel + offset, unit);
            // The leading "*" of a documentation comment stands under the first "*" of its opening line.
            if (kind == DocCommentLine)
                indentation += ' ';
            at(line) = indentation;
        }
    }

    // New indentation adds and removes no line breaks, so the planned line numbers stay valid
    // while the text changes.
    for (int line = firstLine; line <= lastLine; ++line)
        if (at(line) && !replaceIndentation(control, line, *at(line)))
            break;
    send(control, Sci::SCI_ENDUNDOACTION);
}
