/*
 * Finds, marks and replaces text in an editor control through Scintilla's target range.
 * FindInRange sets the target and, on a hit, leaves the match in it, so callers read the match's
 * end before a replacement or another search changes the target. Marking and replacing everything
 * repeat that search from behind the last match and step over empty matches so that the loops end.
 * Search and replacement texts are first converted to the control's encoding, and positions and
 * lengths count bytes in it.
 */
#include "editors/ViewSearch.h"

#include "editcontrol/CScintillaCtrl.h"
#include "editors/SearchOptions.h"
#include "editors/SearchProgress.h"
#include "foundation/TextConversions.h"
#include "project/CGlobalSetting.h"

#include <algorithm>

namespace {
using Sci = QsciScintillaBase;
}

// Text has to be in the control's own encoding to match its bytes: UTF-8 if the control uses it,
// otherwise the code page of the settings, or 0 when there are no settings.
QByteArray ViewSearch::encodedFor(CScintillaCtrl& control, const QString& text)
{
    if (control.SendMessage(Sci::SCI_GETCODEPAGE) == Sci::SC_CP_UTF8)
        return text.toUtf8();
    const int codePage = CGlobalSetting::hasInstance() ? CGlobalSetting::getInstance()->codePage : 0;
    return QByteArray::fromStdString(CStringToCodePage(text, codePage));
}

// Returns the match's start, or a negative value when there is none. With from greater than to,
// Scintilla searches backwards, which ReplaceNext uses for a reversed range.
long ViewSearch::FindInRange(const QString& text, long from, long to, int flags)
{
    const QByteArray bytes = encoded(text);
    m_control.SendMessage(Sci::SCI_SETTARGETSTART, from);
    m_control.SendMessage(Sci::SCI_SETTARGETEND, to);
    m_control.SendMessage(Sci::SCI_SETSEARCHFLAGS, flags);
    return m_control.SendMessage(Sci::SCI_SEARCHINTARGET, bytes.size(), bytes.constData());
}

// An empty match at 10 resumes at the next character. At the end of the text SCI_POSITIONAFTER
// can't advance and returns the same position, which MarkOccurrences checks for.
long ViewSearch::resumeAfter(long matchStart, long matchEnd)
{
    // An empty match (a regular expression such as "x*") would be found again at once.
    if (matchEnd > matchStart)
        return matchEnd;
    return m_control.SendMessage(Sci::SCI_POSITIONAFTER, matchEnd);
}

// Clearing and filling work on the current indicator, so it is chosen first; the marks of
// RangeIndicator stay.
void ViewSearch::ClearOccurrenceMarks()
{
    m_control.SendMessage(Sci::SCI_SETINDICATORCURRENT, OccurrenceIndicator);
    m_control.SendMessage(Sci::SCI_INDICATORCLEARRANGE, 0, m_control.SendMessage(Sci::SCI_GETLENGTH));
}

void ViewSearch::MarkRange(long start, long length)
{
    m_control.SendMessage(Sci::SCI_SETINDICATORCURRENT, RangeIndicator);
    m_control.SendMessage(Sci::SCI_INDICATORFILLRANGE, start, length);
}

// Negative bounds stand for the start and end of the text. The result counts the marks made, so
// empty matches don't add to it.
int ViewSearch::MarkOccurrences(long start, const QString& text, int flags, long end)
{
    if (text.isEmpty())
        return 0;
    SearchProgress progress(&m_control, QStringLiteral("Occurrence Marker Progress Bar"));
    const long styledEnd = m_control.SendMessage(Sci::SCI_GETENDSTYLED);
    if (start < 0)
        start = 0;
    if (end < 0)
        end = m_control.SendMessage(Sci::SCI_GETLENGTH);
    long position = FindInRange(text, start, end, flags);
    // Old marks go even if nothing was found, but an empty search text returned earlier and left
    // them.
    ClearOccurrenceMarks();
    const long first = position;
    int count = 0;
    while (position >= 0) {
        const long matchEnd = m_control.SendMessage(Sci::SCI_GETTARGETEND);
        if (matchEnd > position) {
            m_control.SendMessage(Sci::SCI_SETINDICATORCURRENT, OccurrenceIndicator);
            m_control.SendMessage(Sci::SCI_INDICATORFILLRANGE, position, matchEnd - position);
            ++count;
        }
        progress.step(position, end);
        const long next = resumeAfter(position, matchEnd);
        // A start past the end would make the next search run backwards, and one that hasn't
        // advanced would find the same match again. A start equal to the end is still allowed.
        if (next > end || next <= position)
            break;
        position = FindInRange(text, next, end, flags);
        if (position == first)
            break;
    }
    // Puts the styling position back to the one read before the search.
    m_control.SendMessage(Sci::SCI_STARTSTYLING, styledEnd, 31);
    return count;
}

int ViewSearch::MarkAllMatches(const SearchOptions& options)
{
    return MarkOccurrences(options.rangeStart, options.findText, options.searchFlags(), options.rangeEnd);
}

// Returns the number of bytes inserted. Expanded tagged parts make it differ from
// replacement.size(), so callers compute with the result.
long ViewSearch::replaceTarget(const QByteArray& replacement, bool regularExpression)
{
    // A regular expression's replacement may name its tagged parts (\1 to \9); plain text
    // goes in as it stands.
    return m_control.SendMessage(regularExpression ? Sci::SCI_REPLACETARGETRE : Sci::SCI_REPLACETARGET,
                                 replacement.size(), replacement.constData());
}

// Replaces one match and adjusts the range in the options, so that repeated calls keep to the same
// stretch of text. False means an empty search text or no further match.
bool ViewSearch::ReplaceNext(SearchOptions& options)
{
    if (options.findText.isEmpty())
        return false;
    const long length = m_control.SendMessage(Sci::SCI_GETLENGTH);
    long start = options.rangeStart < 0 ? 0 : options.rangeStart;
    long end = options.rangeEnd < 0 ? length : options.rangeEnd;
    // The search resumes at the selection, so the match a Find Next selected is replaced.
    if (start < end) {
        const long selectionStart = m_control.SendMessage(Sci::SCI_GETSELECTIONSTART);
        // For a range of 0 to 500 with 120 to 125 selected, the search starts at 120. For the
        // reversed range of 500 to 0 it starts at 125, so the selected match lies ahead of it in
        // both directions.
        if (selectionStart > start && selectionStart <= end)
            start = selectionStart;
    } else if (start > end) {
        const long selectionEnd = m_control.SendMessage(Sci::SCI_GETSELECTIONEND);
        if (selectionEnd < start && selectionEnd >= end)
            start = selectionEnd;
    }
    const long position = FindInRange(options.findText, start, end, options.searchFlags());
    if (position < 0)
        return false;
    // Read before the replacement, which changes the target.
    const long matchEnd = m_control.SendMessage(Sci::SCI_GETTARGETEND);
    const QByteArray replacement = encoded(options.replaceText);
    long inserted = 0;
    // Tagged parts come from the last search, so a regular expression has to be replaced through
    // the target; the caret is then put behind the inserted text. Plain text goes in through the
    // selection.
    if (options.regularExpression) {
        inserted = replaceTarget(replacement, true);
        m_control.SendMessage(Sci::SCI_GOTOPOS, m_control.SendMessage(Sci::SCI_GETTARGETEND));
    } else {
        m_control.SendMessage(Sci::SCI_SETSELECTIONSTART, position);
        m_control.SendMessage(Sci::SCI_SETSELECTIONEND, matchEnd);
        m_control.SendMessage(Sci::SCI_REPLACESEL, 0, replacement.constData());
        inserted = replacement.size();
    }
    const long delta = inserted - (matchEnd - position);
    // The higher bound moves with the text: replacing 3 bytes by 5 turns 100 to 200 into 100 to
    // 202, and 200 to 100 into 202 to 100. A negative bound stands for an end of the text and must
    // stay negative.
    if (options.rangeStart >= 0 && options.rangeEnd >= 0) {
        if (options.rangeStart < options.rangeEnd)
            options.rangeEnd += int(delta);
        else
            options.rangeStart += int(delta);
    }
    return true;
}

// Replaces from front to back and returns the count. The range applies for the scopes ScopeMethod
// and ScopeSelection, with its bounds in either order; other scopes cover the whole text.
int ViewSearch::ReplaceAllInView(const SearchOptions& options, const QString& caption)
{
    if (options.findText.isEmpty())
        return 0;
    const long length = m_control.SendMessage(Sci::SCI_GETLENGTH);
    long low = 0;
    long high = length;
    if (options.scope == ScopeMethod || options.scope == ScopeSelection) {
        const long a = options.rangeStart < 0 ? 0 : options.rangeStart;
        const long b = options.rangeEnd < 0 ? length : options.rangeEnd;
        low = std::min(a, b);
        high = std::min(std::max(a, b), length);
    }
    const int flags = options.searchFlags();
    long position = FindInRange(options.findText, low, high, flags);
    // Returns before the progress display and the undo group are opened.
    if (position < 0)
        return 0;
    const QByteArray replacement = encoded(options.replaceText);
    SearchProgress progress(&m_control, caption.isEmpty()
                                ? QStringLiteral("Replacing \"%1\" with \"%2\"").arg(options.findText, options.replaceText)
                                : caption);
    int count = 0;
    // The replacements undo as one step. The loop is left by break, never by return, so the group
    // is closed.
    m_control.SendMessage(Sci::SCI_BEGINUNDOACTION);
    while (position >= 0) {
        const long matchEnd = m_control.SendMessage(Sci::SCI_GETTARGETEND);
        const long inserted = replaceTarget(replacement, options.regularExpression != 0);
        ++count;
        // The end follows the change in length: with high at 100, replacing "ab" by "abcd" makes
        // it 102. Otherwise the last matches would be missed, or text behind the range would be
        // replaced.
        high += inserted - (matchEnd - position);
        progress.step(position, high);
        // Past the inserted text: a replacement is never searched again.
        long next = position + inserted;
        // After an empty match the search has to skip a character, or it would match at the same
        // place again.
        if (matchEnd == position)
            next = m_control.SendMessage(Sci::SCI_POSITIONAFTER, next);
        // Stops when the start has passed the end, or when the skip after an empty match didn't
        // advance because the text ends there.
        if (next > high || (matchEnd == position && next == position + inserted))
            break;
        position = FindInRange(options.findText, next, high, flags);
    }
    m_control.SendMessage(Sci::SCI_ENDUNDOACTION);
    return count;
}
