/*
 * Carries out the editor's text commands on one view: case changes, trimming, tab and blank-line
 * conversion, line moves, indentation and date insertion. OnCommand picks the operation for a
 * command id, and OnUpdate tells whether its menu entry is enabled. Most conversions first settle
 * what they work on, through takeLines for whole lines or takeRange for characters; without a
 * selection both turn to the whole text, and takeRange asks first. A rectangular selection is cut
 * into its row parts before the first edit, because the edits disturb the selection. The text
 * stays in the edit control and is reached by messages, with the longer edits grouped into one
 * undo step.
 */
#include "editors/ViewEditCommands.h"

#include "editors/EditorHost.h"
#include "editors/LineEnds.h"
#include "editors/RectSelectionIterator.h"
#include "editors/SearchOptions.h"
#include "editors/VemtoDoc.h"
#include "editors/VemtoView.h"
#include "editors/ViewSearch.h"
#include "project/CGlobalSetting.h"
#include "resources/ResourceIds.h"
#include "shell/kit/CommandTarget.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/StringTable.h"

#include <ctime>
#include <utility>
#include <vector>

namespace {
using Sci = QsciScintillaBase;
using namespace EditorIds;

// Only ASCII letters count. In UTF-8 the bytes of other characters lie outside both ranges, so
// byte-wise case changes leave them whole.
bool isUpper(int c) { return c >= 'A' && c <= 'Z'; }
bool isLower(int c) { return c >= 'a' && c <= 'z'; }
bool isLetter(int c) { return isUpper(c) || isLower(c); }
} // namespace

long ViewEditCommands::send(unsigned int message, unsigned long wParam, long lParam)
{
    return m_view.SendMessage(message, wParam, lParam);
}

// The index is the command id less ID_EDIT_DATE_TIME0, so the formats must keep the order of the
// ids. An index outside 0 to 5 gets the first format.
const char* ViewEditCommands::dateTimeFormat(int index)
{
    static const char* const formats[] = { "%A, %B %d, %Y", "%A, %B %d, %Y %H:%M", "%d/%m/%y", "%d/%m/%y %H:%M", "%B %d", "%H:%M:%S" };
    return index >= 0 && index < 6 ? formats[index] : formats[0];
}

bool ViewEditCommands::isRectangle()
{
    return send(Sci::SCI_SELECTIONISRECTANGLE) != 0;
}

long ViewEditCommands::GetSelectionLastLine()
{
    const long start = send(Sci::SCI_GETSELECTIONSTART);
    const long end = send(Sci::SCI_GETSELECTIONEND);
    long line = send(Sci::SCI_LINEFROMPOSITION, end);
    if (start != end && line > 0 && end == send(Sci::SCI_POSITIONFROMLINE, line))
        --line;
    return line;
}

// Lines count from 0 and lastLine is included. wholeText tells the caller that nothing was
// selected.
void ViewEditCommands::takeLines(long& firstLine, long& lastLine, bool& wholeText)
{
    const long start = send(Sci::SCI_GETSELECTIONSTART);
    wholeText = start == send(Sci::SCI_GETSELECTIONEND);
    if (wholeText) {
        firstLine = 0;
        lastLine = send(Sci::SCI_GETLINECOUNT) - 1;
    } else {
        firstLine = send(Sci::SCI_LINEFROMPOSITION, start);
        lastLine = GetSelectionLastLine();
    }
}

// An existing selection is taken without asking. On false start and end are both the caret
// position, and the caller must change nothing.
bool ViewEditCommands::takeRange(const QString& question, long& start, long& end)
{
    start = send(Sci::SCI_GETSELECTIONSTART);
    end = send(Sci::SCI_GETSELECTIONEND);
    if (start != end)
        return true;
    const int answer = PromptService::messageBox(question, PromptService::MB_ICONQUESTION,
                                                 { { PromptService::IDYES, LoadResourceString(StringIds::Convert) },
                                                   { PromptService::IDNO, LoadResourceString(StringIds::Cancel) } },
                                                 QString());
    if (answer != PromptService::IDYES)
        return false;
    start = 0;
    end = send(Sci::SCI_GETLENGTH);
    return true;
}

std::vector<std::pair<long, long>> ViewEditCommands::parts(long start, long end, bool rectangle)
{
    // Taken before any change: the changes move the selection.
    std::vector<std::pair<long, long>> out;
    // A plain selection is a single part, even over many lines; a rectangle gives one pair of
    // positions for each step of the iterator.
    if (!rectangle) {
        out.emplace_back(start, end);
        return out;
    }
    RectSelectionIterator it(m_view);
    for (long a = 0, b = 0; it.next(a, b);)
        out.emplace_back(a, b);
    return out;
}

void ViewEditCommands::reselect(long start, long end, bool rectangle)
{
    // SCI_GOTOPOS puts anchor and caret at start, and SCI_SETCURRENTPOS then moves the caret
    // alone, which makes the selection. The positions date from before the edit, so they fit only
    // edits that keep the length of the text.
    send(Sci::SCI_GOTOPOS, start);
    if (rectangle) {
        send(Sci::SCI_SETSELECTIONMODE, Sci::SC_SEL_RECTANGLE);
        send(Sci::SCI_SETCURRENTPOS, end);
        // While the selection mode is set, ordinary caret moves would go on extending the
        // selection; SCI_CANCEL ends that.
        send(Sci::SCI_CANCEL);
    } else {
        send(Sci::SCI_SETCURRENTPOS, end);
    }
}

void ViewEditCommands::ChangeCase(bool upper)
{
    if (send(Sci::SCI_GETSELECTIONSTART) == send(Sci::SCI_GETSELECTIONEND)) {
        long start = 0, end = 0;
        if (!takeRange(upper ? QStringLiteral("Convert whole document to uppercase?") : QStringLiteral("Convert whole document to lowercase?"),
                       start, end))
            return;
        // The case messages work on the selection, so the whole text has to be selected first. An
        // existing selection, rectangular or not, is left to the control.
        send(Sci::SCI_SETANCHOR, 0);
        send(Sci::SCI_SETCURRENTPOS, end);
    }
    send(upper ? Sci::SCI_UPPERCASE : Sci::SCI_LOWERCASE);
}

// Lowers the whole range, then raises the character at its start and at each word start after it:
// "hELLO big" becomes "Hello Big". The first character is raised even when the range begins inside
// a word.
void ViewEditCommands::CapitalizeRange(long a, long b)
{
    if (a >= b)
        return;
    send(Sci::SCI_SETSEL, a, b);
    send(Sci::SCI_LOWERCASE);
    for (;;) {
        // SCI_POSITIONAFTER steps over a whole character, so one of several bytes is not split.
        send(Sci::SCI_SETSEL, a, send(Sci::SCI_POSITIONAFTER, a));
        send(Sci::SCI_UPPERCASE);
        send(Sci::SCI_WORDRIGHT);
        const long c = send(Sci::SCI_GETCURRENTPOS);
        // Stops at the end of the range, or when the word step no longer moves, which would
        // otherwise loop forever.
        if (c == a || c >= b)
            break;
        a = c;
    }
}

void ViewEditCommands::Capitalize()
{
    long start = 0, end = 0;
    if (!takeRange(QStringLiteral("Capitalize whole document?"), start, end))
        return;
    // Read before the edits, since SCI_SETSEL in CapitalizeRange replaces a rectangular selection
    // with a plain one.
    const bool rectangle = isRectangle();
    const auto ranges = parts(start, end, rectangle);
    send(Sci::SCI_BEGINUNDOACTION);
    for (const auto& [a, b] : ranges)
        CapitalizeRange(a, b);
    reselect(start, end, rectangle);
    send(Sci::SCI_ENDUNDOACTION);
}

namespace {
// Case changes of single ASCII letters, written straight over the target.
void replaceByte(VemtoView& view, long position, char c)
{
    // One byte replaces one byte, so no later position shifts and the callers can go on with the
    // positions they hold. The length is passed, so the byte needs no terminator.
    view.SendMessage(Sci::SCI_SETTARGETSTART, position);
    view.SendMessage(Sci::SCI_SETTARGETEND, position + 1);
    view.SendMessage(Sci::SCI_REPLACETARGET, 1, &c);
}
} // namespace

// Raises the first letter after each full stop and lowers nothing. The start of the text is not
// taken for a sentence start: "one. two" becomes "one. Two".
void ViewEditCommands::Sentensize()
{
    long start = 0, end = 0;
    if (!takeRange(QStringLiteral("Sentensize whole document?"), start, end))
        return;
    const bool rectangle = isRectangle();
    const auto ranges = parts(start, end, rectangle);
    send(Sci::SCI_BEGINUNDOACTION);
    // Looks for the first letter of the range; p equals end when there is none, and the 0 used for
    // it below is no lower-case letter.
    long p = start;
    while (p < end && !isLetter(int(send(Sci::SCI_GETCHARAT, p))))
        ++p;
    // The first letter starts a sentence when a full stop comes before it.
    for (long back = start - 1; back >= 0; --back) {
        const int c = int(send(Sci::SCI_GETCHARAT, back));
        if (c == '.') {
            const int first = p < end ? int(send(Sci::SCI_GETCHARAT, p)) : 0;
            if (isLower(first))
                replaceByte(m_view, p, char(first - 'a' + 'A'));
            break;
        }
        if (isLetter(c))
            break;
    }
    auto scan = [this](long from, long to) {
        // The flag lasts across blanks, digits and line ends until a letter uses it up. An
        // upper-case letter clears it too, so in "A. Bc" the c stays as it is.
        bool afterStop = false;
        for (long at = from; at < to; ++at) {
            const int c = int(send(Sci::SCI_GETCHARAT, at));
            if (c == '.') {
                afterStop = true;
            } else if (isUpper(c)) {
                afterStop = false;
            } else if (isLower(c) && afterStop) {
                replaceByte(m_view, at, char(c - 'a' + 'A'));
                afterStop = false;
            }
        }
    };
    if (rectangle) {
        // Each row is scanned by itself, so a full stop at the end of one does not reach into the
        // next.
        for (const auto& [a, b] : ranges)
            scan(a, b);
    } else {
        // Starting one byte early lets a full stop right before the selection count; both ends are
        // held inside the text.
        scan(start > 0 ? start - 1 : 0, std::min(end + 1, send(Sci::SCI_GETLENGTH)));
    }
    reselect(start, end, rectangle);
    send(Sci::SCI_ENDUNDOACTION);
}

void ViewEditCommands::InvertCase()
{
    long start = 0, end = 0;
    if (!takeRange(QStringLiteral("Convert whole document to invert case?"), start, end))
        return;
    const bool rectangle = isRectangle();
    const auto ranges = parts(start, end, rectangle);
    send(Sci::SCI_BEGINUNDOACTION);
    for (const auto& [a, b] : ranges) {
        // Each part is read and written back once, so every letter changes exactly once.
        QByteArray text(b - a, Qt::Uninitialized);
        m_view.copyRange(a, b, text.data());
        bool changed = false;
        for (char& c : text) {
            if (isUpper(c))
                c = char(c - 'A' + 'a');
            else if (isLower(c))
                c = char(c - 'a' + 'A');
            else
                continue;
            changed = true;
        }
        // A part without letters is not written back, so it makes no text change. The others keep
        // their length, which leaves the positions of later parts valid.
        if (!changed)
            continue;
        m_view.replaceInLine(a, b, text);
    }
    reselect(start, end, rectangle);
    send(Sci::SCI_ENDUNDOACTION);
}

// The last line comes first in the arguments. The walk stops at the first character that was not
// asked for: with tabs only, a line ending in tab, space, tab loses just the last tab.
void ViewEditCommands::TrimTrailing(long lastLine, long firstLine, bool tabs, bool spaces)
{
    send(Sci::SCI_BEGINUNDOACTION);
    for (long line = lastLine; line >= firstLine; --line) {
        const long lineStart = send(Sci::SCI_POSITIONFROMLINE, line);
        const long lineEnd = send(Sci::SCI_GETLINEENDPOSITION, line);
        long end = lineEnd;
        while (end > lineStart) {
            const int c = int(send(Sci::SCI_GETCHARAT, end - 1));
            if ((tabs && c == '\t') || (spaces && c == ' ') || c == '\r' || c == '\n')
                --end;
            else
                break;
        }
        // Lines with nothing to trim are left untouched and add nothing to the undo step.
        if (end < lineEnd) {
            m_view.replaceInLine(end, lineEnd, QByteArray());
        }
    }
    send(Sci::SCI_ENDUNDOACTION);
}

// A replacement by count, without regard to tab stops: at width 4 the tab in "a\tb" becomes four
// spaces. The other way, six spaces anywhere in a line become a tab and two spaces. Going through
// ReplaceAllInView also brings the whole-text check that follows a replacement.
void ViewEditCommands::ConvertTabsSpaces(long firstLine, long lastLine, bool toSpaces, bool wholeText)
{
    const int tabWidth = int(send(Sci::SCI_GETTABWIDTH));
    // A width of 0 would give an empty search text, so at least one space is used.
    const QString spaces(tabWidth > 0 ? tabWidth : 1, QLatin1Char(' '));
    SearchOptions options;
    options.regularExpression = 1;
    options.findText = toSpaces ? QStringLiteral("\\t") : spaces;
    options.replaceText = toSpaces ? spaces : QStringLiteral("\t");
    options.scope = wholeText ? ScopeDocument : ScopeSelection;
    options.rangeStart = int(send(Sci::SCI_POSITIONFROMLINE, firstLine));
    // The range stops before the line end of the last line.
    options.rangeEnd = int(send(Sci::SCI_GETLINEENDPOSITION, lastLine));
    m_view.ReplaceAllInView(options, toSpaces ? QStringLiteral("Converting tab to space") : QStringLiteral("Converting space to tab"));
}

// Turns each full group of leading spaces into a tab: at width 4, nine spaces become two tabs and
// one space. The first character that is not a space ends the line's work, so spaces behind a
// leading tab stay.
void ViewEditCommands::SpacesToLeadingTabs(long firstLine, long lastLine)
{
    const long tabWidth = std::max(1L, send(Sci::SCI_GETTABWIDTH));
    send(Sci::SCI_BEGINUNDOACTION);
    for (long line = firstLine; line <= lastLine; ++line) {
        long group = send(Sci::SCI_POSITIONFROMLINE, line);
        // Read once and not lowered as the line shrinks; the line-end character, or the 0 that
        // Scintilla answers past the end of the text, stops the loop in time.
        const long end = send(Sci::SCI_GETLINEENDPOSITION, line);
        long at = group;
        while (at < end && send(Sci::SCI_GETCHARAT, at) == ' ') {
            ++at;
            if (at - group == tabWidth) {
                m_view.replaceInLine(group, at, QByteArrayLiteral("\t"));
                // The next group starts behind the one-byte tab just written.
                group += 1;
                at = group;
            }
        }
    }
    send(Sci::SCI_ENDUNDOACTION);
}

void ViewEditCommands::RemoveBlankLines(long lastLine, long firstLine, bool runsOnly)
{
    CGlobalSetting* s = CGlobalSetting::hasInstance() ? CGlobalSetting::getInstance() : nullptr;
    // Without settings, lines of blanks count as blank and one line of each run is kept.
    const bool includeTabSpace = s ? s->includeTabSpace : true;
    const int keep = s ? s->duplicateLineNum : 1;
    const int mode = int(send(Sci::SCI_GETEOLMODE));
    const QByteArray eol = mode == EolCrLf ? "\r\n" : mode == EolCr ? "\r" : "\n";
    send(Sci::SCI_BEGINUNDOACTION);
    int run = 0;
    // Going upwards, a removed line does not change the numbers of the lines still to come.
    for (long line = lastLine; line >= firstLine; --line) {
        const long start = send(Sci::SCI_POSITIONFROMLINE, line);
        const long length = send(Sci::SCI_LINELENGTH, line);
        QByteArray text(length, Qt::Uninitialized);
        if (length > 0)
            m_view.copyRange(start, start + length, text.data());
        // With includeTabSpace any line of mere white space is blank. Otherwise the line must be
        // exactly the current mode's line end, so an empty last line without one is not blank.
        const bool blank = includeTabSpace ? text.trimmed().isEmpty() : text == eol;
        if (!blank) {
            run = 0;
            continue;
        }
        if (runsOnly && ++run <= keep)
            continue;
        send(Sci::SCI_SETTARGETSTART, start);
        send(Sci::SCI_SETTARGETEND, start + length);
        send(Sci::SCI_REPLACETARGET, 0, reinterpret_cast<long>(""));
    }
    send(Sci::SCI_ENDUNDOACTION);
}

void ViewEditCommands::InsertDateTime(int index)
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    char buffer[256];
    const size_t length = std::strftime(buffer, sizeof buffer, dateTimeFormat(index), &local);
    // strftime writes in the local code page, so the text goes through QString into the view's
    // encoding.
    const QByteArray text = ViewSearch::encodedFor(m_view, QString::fromLocal8Bit(buffer, qsizetype(length)));
    const long caret = send(Sci::SCI_GETCURRENTPOS);
    send(Sci::SCI_BEGINUNDOACTION);
    send(Sci::SCI_INSERTTEXT, caret, reinterpret_cast<long>(text.constData()));
    send(Sci::SCI_ENDUNDOACTION);
    // Inserting at the caret leaves the caret in front of the new text, so it is moved behind it;
    // the size in bytes matches Scintilla's positions. A selection is not replaced, only dropped.
    send(Sci::SCI_SETSEL, caret + text.size(), caret + text.size());
}

void ViewEditCommands::SelectAll()
{
    // The main window selects in another text that has the focus first.
    if (m_view.GetDocument() && m_view.GetDocument()->host().selectAllInFocus())
        return;
    send(Sci::SCI_SELECTALL);
}

void ViewEditCommands::SelectLine()
{
    send(Sci::SCI_HOME);
    send(Sci::SCI_LINEENDEXTEND);
    // The step past the line end takes the line break into the selection; on the last line there
    // is none to take.
    send(Sci::SCI_CHARRIGHTEXTEND);
}

// SCI_LINETRANSPOSE swaps the caret line with the one above. Moving up swaps first and then
// follows the text to line - 1; moving down goes to the line below first, so that the swap brings
// the text there.
void ViewEditCommands::MoveLine(bool up)
{
    const long line = m_view.GetCurrentLine();
    if (up) {
        if (line == 0)
            return;
        send(Sci::SCI_LINETRANSPOSE);
        send(Sci::SCI_GOTOLINE, line - 1);
    } else {
        if (line >= send(Sci::SCI_GETLINECOUNT) - 1)
            return;
        send(Sci::SCI_GOTOLINE, line + 1);
        send(Sci::SCI_LINETRANSPOSE);
    }
}

void ViewEditCommands::Indent(bool increase)
{
    const long first = send(Sci::SCI_LINEFROMPOSITION, send(Sci::SCI_GETSELECTIONSTART));
    // With several lines selected the control indents them all. Within one line SCI_TAB would
    // replace the selection, so the caret goes to the line start first; SCI_BACKTAB takes
    // indentation away only with the caret inside it, hence the indent position.
    if (GetSelectionLastLine() <= first) {
        const long line = m_view.GetCurrentLine();
        if (increase)
            send(Sci::SCI_GOTOLINE, line);
        else
            send(Sci::SCI_GOTOPOS, send(Sci::SCI_GETLINEINDENTPOSITION, line));
    }
    send(increase ? Sci::SCI_TAB : Sci::SCI_BACKTAB);
}

// True means the id was handled here, even if the operation found nothing to do or the user
// declined.
bool ViewEditCommands::OnCommand(int id)
{
    long first = 0, last = 0;
    bool whole = false;
    switch (id) {
    case ID_EDIT_UPPERCASE: ChangeCase(true); return true;
    case ID_EDIT_LOWERCASE: ChangeCase(false); return true;
    case ID_EDIT_CAPITALIZE: Capitalize(); return true;
    case ID_EDIT_SENTENSIZE: Sentensize(); return true;
    case ID_EDIT_INVERT_CASE: InvertCase(); return true;
    case ID_EDIT_INCREASE_INDENT: Indent(true); return true;
    case ID_EDIT_DECREASE_INDENT: Indent(false); return true;
    case ID_EDIT_REINDENT:
        takeLines(first, last, whole);
        m_view.ReindentRange(first, last, true, true);
        return true;
    case ID_EDIT_TRIM_TRAILING_SPACES:
    case ID_EDIT_TRIM_TRAILING_TABS:
        takeLines(first, last, whole);
        TrimTrailing(last, first, id == ID_EDIT_TRIM_TRAILING_TABS, id == ID_EDIT_TRIM_TRAILING_SPACES);
        return true;
    case ID_EDIT_TABS_TO_SPACES:
    case ID_EDIT_SPACES_TO_TABS:
        takeLines(first, last, whole);
        ConvertTabsSpaces(first, last, id == ID_EDIT_TABS_TO_SPACES, whole);
        return true;
    case ID_EDIT_SPACES_TO_LEADING_TABS:
        takeLines(first, last, whole);
        SpacesToLeadingTabs(first, last);
        return true;
    case ID_EDIT_REMOVE_BLANK_LINES:
    case ID_EDIT_REMOVE_DUPLICATE_BLANK_LINES:
        takeLines(first, last, whole);
        RemoveBlankLines(last, first, id == ID_EDIT_REMOVE_DUPLICATE_BLANK_LINES);
        return true;
    case ID_EDIT_LINE_UP: MoveLine(true); return true;
    case ID_EDIT_LINE_DOWN: MoveLine(false); return true;
    case ID_EDIT_DUPLICATE_LINE: send(Sci::SCI_LINEDUPLICATE); return true;
    case ID_EDIT_DUPLICATE_SELECTION: send(Sci::SCI_SELECTIONDUPLICATE); return true;
    case ID_EDIT_SELECT_WORD: m_view.SelectWordAt(send(Sci::SCI_GETCURRENTPOS)); return true;
    case ID_EDIT_SELECT_LINE: SelectLine(); return true;
    case ShellIds::ID_EDIT_SELECT_ALL: SelectAll(); return true;
    case KitIds::CmdReadOnlyMode: send(Sci::SCI_SETREADONLY, send(Sci::SCI_GETREADONLY) ? 0 : 1); return true;
    case ID_EDIT_COPY_RTF: send(EditMsg::SCI_COPYRTF); return true;
    default:
        // Relies on the six date ids being consecutive.
        if (id >= ID_EDIT_DATE_TIME0 && id <= ID_EDIT_DATE_TIME5) {
            InsertDateTime(id - ID_EDIT_DATE_TIME0);
            return true;
        }
        return false;
    }
}

bool ViewEditCommands::OnUpdate(CmdUI& ui)
{
    // This range test comes before the switch, so an id inside it is disabled on an empty text
    // whatever the cases below say. It rests on the numeric order of the ids.
    if (ui.id >= ID_EDIT_SELECT_WORD && ui.id <= ID_EDIT_COLLAPSE_ALL) {
        ui.Enable(send(Sci::SCI_GETTEXTLENGTH) > 0);
        return true;
    }
    switch (ui.id) {
    case ID_EDIT_DUPLICATE_SELECTION: ui.Enable(send(Sci::SCI_GETSELECTIONSTART) != send(Sci::SCI_GETSELECTIONEND)); return true;
    case KitIds::CmdReadOnlyMode: ui.Enable(true); ui.SetCheck(send(Sci::SCI_GETREADONLY) != 0); return true;
    // The case, trim, tab and blank-line commands stay enabled without a selection, since they
    // then take the whole text.
    case ID_EDIT_UPPERCASE: case ID_EDIT_LOWERCASE: case ID_EDIT_CAPITALIZE: case ID_EDIT_SENTENSIZE:
    case ID_EDIT_INVERT_CASE: case ID_EDIT_INCREASE_INDENT: case ID_EDIT_DECREASE_INDENT: case ID_EDIT_REINDENT:
    case ID_EDIT_TRIM_TRAILING_SPACES: case ID_EDIT_TRIM_TRAILING_TABS: case ID_EDIT_TABS_TO_SPACES:
    case ID_EDIT_SPACES_TO_TABS: case ID_EDIT_SPACES_TO_LEADING_TABS: case ID_EDIT_REMOVE_BLANK_LINES:
    case ID_EDIT_REMOVE_DUPLICATE_BLANK_LINES: case ID_EDIT_LINE_UP: case ID_EDIT_LINE_DOWN:
    case ID_EDIT_DUPLICATE_LINE: case ID_EDIT_COPY_RTF:
        ui.Enable(true);
        return true;
    default:
        if (ui.id >= ID_EDIT_DATE_TIME0 && ui.id <= ID_EDIT_DATE_TIME5) {
            ui.Enable(true);
            return true;
        }
        return false;
    }
}
