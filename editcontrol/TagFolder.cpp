/*
 * Walks text that is already coloured and keeps a nesting level that tags, comments, CDATA, server
 * blocks and script braces raise and lower. The styles must be in place first, because a bracket
 * or brace counts only in the style it carries. While a line is read, its label position, label
 * kind, last block end and lowest level are gathered in locals; the line's end compares them with
 * the stored values, writes what differs and resets them. The level itself runs on into the next
 * line.
 */
#include "editcontrol/TagFolder.h"

#include "editcontrol/EditControlIds.h"
#include "editcontrol/LexerStyler.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Styles of the hypertext colouriser that the folder reacts to.
enum MarkupStyle {
    Tag = 1,
    Comment = 9,
    ServerBlock = 15,
    CData = 17,
    ProcessingInstruction = 18,
    ServerComment = 20,
    Sgml = 21,
    ScriptComment1 = 42,
    ScriptComment2 = 44,
    ScriptOperator1 = 50,
    ServerBlockComment = 57,
    ServerDocComment = 59,
    ScriptOperator2 = 65,
    ScriptOperator3 = 127,
};

constexpr int MaxNameLength = 30;
const char VoidElements[] = " meta link img area br hr input base param col embed frame ";

// A tag name: letters lowered, at most 30 characters (one more marks a longer name).
std::string tagName(LexerStyler& styler, int from, bool startTag)
{
    std::string name;
    // The loop lets a 31st character in, which is how isVoid() tells a name that is too long from
    // one of exactly 30.
    for (int p = from; name.size() <= MaxNameLength; ++p) {
        const char c = styler.charAt(p);
        if (c == '\0' || c == '>' || c == ' ' || c == '\n' || (startTag && c == '/'))
            break;
        name.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    return name;
}

bool isVoid(const std::string& name)
{
    // The spaces on both sides make this a whole-word search: "r" does not match inside "br". An
    // empty name looks for two spaces in a row and is not found.
    return name.size() <= MaxNameLength && std::strstr(VoidElements, (" " + name + " ").c_str()) != nullptr;
}

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

} // namespace

void TagFolder::fold(LexerStyler& styler, int start, int length, bool xmlMode)
{
    const bool foldAtElse = styler.property("fold.at.else", 0) != 0;
    LineLabelData& labels = styler.labels();
    const int end = start + length;
    int line = styler.lineFromPosition(start);
    const auto startLevel = [&](int forLine) {
        if (forLine == 0)
            return EditMsg::FOLD_BASE;
        // The upper half of a line's level word holds the level that follows the line, so the
        // previous line tells where this one begins.
        const int next = (styler.level(forLine - 1) >> 16) & EditMsg::FOLD_NUMBER_MASK;
        // Lexers that keep no next-level value: the line's own level at its start.
        return next ? next : styler.level(forLine) & EditMsg::FOLD_NUMBER_MASK;
    };
    int level = startLevel(line);
    int levelMin = level;
    int levelStart = level;
    int labelPos = -1;
    int blockEnd = -1;
    int kind = EditMsg::FOLDLABEL_DEFAULT;
    bool inTag = false, inEndTag = false, voidStart = false;

    // The style before the range is read too, so a comment that began earlier is not taken for one
    // that begins at start.
    int style = start > 0 ? styler.styleAt(start - 1) : 0;
    int styleNext = styler.styleAt(start);
    for (int i = start; i < end; ++i) {
        const char ch = styler.charAt(i);
        const char chPrev = styler.charAt(i - 1);
        const char chNext = styler.charAt(i + 1);
        const int stylePrev = style;
        style = styleNext;
        styleNext = styler.styleAt(i + 1);
        const int blockEndBefore = blockEnd;
        // The first opening of a line keeps the label unless a block has ended after it. In
        // "<a>x</a><b>" the label is first at 3, the end tag sets blockEnd to 4, and so "<b>"
        // moves the label to 11.
        const bool labelFree = labelPos == -1 || blockEnd > labelPos;
        const auto open = [&](int labelAt, int newKind) {
            // The lowest level is noted only when something opens. A line that merely closes keeps
            // levelMin at its starting level and is not rewritten for "fold.at.else".
            levelMin = std::min(levelMin, level);
            ++level;
            if (labelFree)
                labelPos = labelAt;
            kind = newKind;
        };
        const auto close = [&](int at) {
            // Surplus end tags or braces cannot take the level below the base.
            level = std::max(EditMsg::FOLD_BASE, level - 1);
            blockEnd = at;
        };
        // These two flags limit comments and server blocks to the first and last character of a
        // run. Two comments that touch, "<!--a--><!--b-->", form one run and so one block.
        const bool styleBegins = stylePrev != style;
        const bool styleEnds = styleNext != style;

        if (ch == '<' || ch == '>') {
            if (style == Tag) {
                if (ch == '>') {
                    if (inEndTag) {
                        inEndTag = false;
                    } else if (chPrev == '/') {
                    } else if (voidStart) {
                        voidStart = false;
                    } else {
                        // A start tag counts at its '>', once it is known not to end in "/>", and
                        // its label goes right behind it. The kind was already set at the '<'.
                        levelMin = std::min(levelMin, level);
                        ++level;
                        if (labelFree)
                            labelPos = i + 1;
                    }
                    inTag = false;
                } else {
                    inTag = true;
                    if (chNext == '/') {
                        inEndTag = true;
                        const std::string name = tagName(styler, i + 2, false);
                        // An end tag closes its block at the '<', so the '>' has only the flag to
                        // clear. Outside XML the end tag of a void element closes nothing, as its
                        // start tag opened nothing.
                        if (xmlMode || !isVoid(name))
                            close(i);
                    } else {
                        const std::string name = tagName(styler, i + 1, true);
                        // Names that do not begin with a letter, such as that of "<!DOCTYPE", open
                        // no block either.
                        if (name.empty() || !isLetter(name[0]) || (!xmlMode && isVoid(name)))
                            voidStart = true;
                    }
                    kind = EditMsg::FOLDLABEL_DEFAULT;
                }
            } else if (!inTag && (style == Comment || style == ServerBlock || style == ProcessingInstruction || style == ServerComment)) {
                const char opener = style == Comment ? '!' : style == ProcessingInstruction ? '?' : '%';
                const char closer = style == Comment ? '-' : style == ProcessingInstruction ? '?' : '%';
                if (ch == '<' && chNext == opener && styleBegins) {
                    open(i, style == Comment ? EditMsg::FOLDLABEL_COMMENT
                            : style == ServerBlock ? EditMsg::FOLDLABEL_IMPORTS
                            : style == ServerComment ? EditMsg::FOLDLABEL_DOCCOMMENT
                                                     : EditMsg::FOLDLABEL_DEFAULT);
                } else if (ch == '>' && chPrev == closer && styleEnds) {
                    close(i);
                    kind = EditMsg::FOLDLABEL_DEFAULT;
                }
            } else if (style == CData || style == Sgml) {
                // Every angle bracket counts here, not just those at the ends of the run, so
                // brackets within it open and close levels of their own.
                if (ch == '<')
                    open(i, style == CData ? EditMsg::FOLDLABEL_EXTRA1 : EditMsg::FOLDLABEL_DEFAULT);
                else
                    close(i);
            }
        }
        // Script and server code.
        if (style == ScriptComment1 || style == ScriptComment2 || style == ServerBlockComment) {
            if (ch == '/' && chNext == '*' && styleBegins)
                open(i, EditMsg::FOLDLABEL_METHOD);
            else if (ch == '/' && chPrev == '*' && styleEnds)
                close(i);
        } else if (style == ScriptOperator1 || style == ScriptOperator2 || style == ScriptOperator3) {
            if (ch == '{')
                open(i, EditMsg::FOLDLABEL_CLASS);
            else if (ch == '}')
                close(i);
        } else if (style == ServerDocComment) {
            if (ch == '/' && chNext == '*' && styler.charAt(i + 2) == '*' && styleBegins)
                open(i, EditMsg::FOLDLABEL_EXTRA2);
            else if (ch == '/' && chPrev == '*' && styleEnds)
                close(i);
        }
        // The first block end of a line clears the values left by an earlier pass; each one is
        // then stored with the depth that remains after it.
        if (blockEnd != blockEndBefore) {
            if (blockEndBefore == -1)
                labels.deleteLineKeyValues(line);
            labels.setLineKeyValue(line, blockEnd, level - EditMsg::FOLD_BASE);
        }
        const bool atEol = (ch == '\r' && chNext != '\n') || ch == '\n';
        // The last character of the range finishes its line even without a line break, so a
        // partial last line gets its values too.
        if (atEol || i == end - 1) {
            // A line that ends more than one level above its lowest, such as "<a><b>", has no
            // single kind.
            if (level - levelMin > 1)
                kind = EditMsg::FOLDLABEL_DEFAULT;
            // For "</a><b>" starting at depth 2, the end tag leaves 1, which "<b>" notes as the
            // lowest before going back to 2. As 1 is below 2, the line becomes a header at depth
            // 1.
            if (foldAtElse && levelMin < levelStart) {
                const int stored = styler.level(line);
                // Only the number and the header flag are replaced; the next-line level in the
                // upper half stays, since startLevel() reads it.
                int word = (stored & ~(EditMsg::FOLD_NUMBER_MASK | EditMsg::FOLD_HEADER)) | levelMin;
                if (levelMin < level)
                    word |= EditMsg::FOLD_HEADER;
                if (word != stored)
                    styler.setLevel(line, word);
            }
            if (labels.labelPos(line) != labelPos)
                labels.setLabelPos(line, labelPos);
            if (blockEnd == -1)
                labels.deleteLineKeyValues(line);
            if (labels.labelKind(line) != kind)
                labels.setLabelKind(line, kind);
            ++line;
            levelStart = levelMin = level;
            labelPos = blockEnd = -1;
            kind = EditMsg::FOLDLABEL_DEFAULT;
        }
    }
}

void TagFolder::clearLabels(LexerStyler& styler, int start, int length)
{
    LineLabelData& labels = styler.labels();
    const int first = styler.lineFromPosition(start);
    // With a length of 0 the line of start is still cleared.
    const int last = styler.lineFromPosition(std::max(start, start + length - 1));
    for (int line = first; line <= last; ++line) {
        if (labels.labelPos(line) != -1)
            labels.setLabelPos(line, -1);
        labels.deleteLineKeyValues(line);
        if (labels.labelKind(line) != EditMsg::FOLDLABEL_DEFAULT)
            labels.setLabelKind(line, EditMsg::FOLDLABEL_DEFAULT);
    }
}
