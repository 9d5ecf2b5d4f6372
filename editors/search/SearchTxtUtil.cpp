/*
 * Searches and replaces text across a set of open views and closed files. Callers set the options,
 * fill the set with the add methods and then call findNext, findInFiles or replaceAll. Closed
 * files share one SearchSurface, so a document got from getDocument holds its text only until the
 * next closed file is loaded. Searches go through find, which works in UTF-8 byte positions, and
 * findNext keeps its place between calls in m_currentIndex and the start and last-match fields.
 * Indexes run over open views and then closed files, or over closed files and then open views when
 * searching backward.
 */
#include "editors/search/SearchTxtUtil.h"
#include "foundation/RegularFile.h"

#include "editors/VemtoDoc.h"
#include "editors/VemtoView.h"
#include "foundation/ClosedFileText.h"
#include "editors/search/SearchEditors.h"
#include "editors/search/SearchSurface.h"
#include "foundation/FileUtils.h"
#include "foundation/Log.h"
#include "foundation/PathUtils.h"
#include "rundebug/ui/COutputBaseEdit.h"
#include "rundebug/ui/PanOutputSearch.h"
#include "shell/kit/PromptService.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <Qsci/qsciscintillabase.h>

#include <algorithm>

namespace {

using Sci = QsciScintillaBase;

long send(QsciScintillaBase* document, unsigned int message, unsigned long wParam = 0, long lParam = 0)
{
    return document->SendScintilla(message, wParam, lParam);
}

// One search of the edit component in [minPos, maxPos) (backward when minPos > maxPos).
int searchIn(QsciScintillaBase* document, int minPos, int maxPos, const QByteArray& bytes, int flags, int& length)
{
    // The target is both input and output: the range to search before the call, the match after
    // it. The length is read back from it because a regular expression's match can be longer or
    // shorter than the pattern. On a miss length is left as it was.
    send(document, Sci::SCI_SETTARGETSTART, static_cast<unsigned long>(minPos));
    send(document, Sci::SCI_SETTARGETEND, static_cast<unsigned long>(maxPos));
    send(document, Sci::SCI_SETSEARCHFLAGS, static_cast<unsigned long>(flags));
    const long found = document->SendScintilla(Sci::SCI_SEARCHINTARGET, static_cast<unsigned long>(bytes.size()), bytes.constData());
    if (found < 0)
        return -1;
    length = int(send(document, Sci::SCI_GETTARGETEND) - send(document, Sci::SCI_GETTARGETSTART));
    return int(found);
}

QByteArray textRange(QsciScintillaBase* document, int start, int end)
{
    if (end <= start)
        return {};
    // One byte more for the zero the control writes behind the text, chopped again afterwards.
    QByteArray bytes(end - start + 1, '\0');
    document->SendScintilla(Sci::SCI_GETTEXTRANGE, long(start), long(end), bytes.data());
    bytes.chop(1);
    return bytes;
}

int plainFlags(const SearchOptions& options)
{
    return (options.matchCase == 1 ? Sci::SCFIND_MATCHCASE : 0) | (options.wholeWord == 1 ? Sci::SCFIND_WHOLEWORD : 0);
}

// The edit component's regular expressions give these characters a meaning; a find text is
// put into the string-literal pattern with them escaped so that it matches as written.
QString escapeForPattern(const QString& text)
{
    // The backslash is in the list too, so the find text a.b\c becomes a\.b\\c.
    static const QString special = QStringLiteral("\\.*+?[]^$");
    QString out;
    out.reserve(text.size() * 2);
    for (const QChar c : text) {
        if (special.contains(c))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

// Characters (UTF-16 units, as the Search pane's records count them) in the UTF-8 bytes.
int countCharacters(const char* bytes, qsizetype length)
{
    int count = 0;
    for (qsizetype i = 0; i < length; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // Bytes of the form 10xxxxxx continue a character and are not counted. A lead byte from
        // 0xF0 up starts a character that takes two UTF-16 units, so the four bytes of an emoji
        // count as 2 and the two bytes of an accented e as 1.
        if ((b & 0xC0) != 0x80)
            count += b >= 0xF0 ? 2 : 1;
    }
    return count;
}

QByteArray wholeText(QsciScintillaBase* document)
{
    return textRange(document, 0, int(send(document, Sci::SCI_GETLENGTH)));
}

} // namespace

SearchTxtUtil::SearchTxtUtil(SearchEditors& editors) : m_editors(editors), m_surface(std::make_unique<SearchSurface>()) {}

SearchTxtUtil::~SearchTxtUtil() = default;

// Options equal to the stored ones leave the walk alone, so a repeated search goes on from the
// last match; different ones start it afresh. The masks are stored in lower case with a closing
// ';', "*.Java" as "*.java;", and the given options are brought to that form before they are
// compared.
void SearchTxtUtil::setOptions(const SearchOptions& options)
{
    SearchOptions given = options;
    given.fileMasks += QLatin1Char(';');
    given.fileMasks = given.fileMasks.toLower();
    SearchOptions compared = options;
    compared.fileMasks = given.fileMasks;
    if (compared == m_options && options.fileMasks.toLower() + QLatin1Char(';') == m_options.fileMasks)
        return;
    resetState();
    m_options = given;
}

// Byte positions, where -1 stands for the start or the end of the text. The walk's state is kept,
// so a range can be set while a search is under way.
void SearchTxtUtil::setRange(int start, int end)
{
    m_options.rangeStart = start;
    m_options.rangeEnd = end;
}

// Also clears m_searchRan, so that the set may be built anew; the set itself is not emptied here.
void SearchTxtUtil::resetState()
{
    forgetStart();
    m_currentIndex = 0;
    m_searchRan = false;
}

// The start fields tell where the walk's first match was, so that coming back to it is noticed.
// The last-match fields tell where the caret was left, so that a move by the user is noticed.
void SearchTxtUtil::forgetStart()
{
    m_startView = nullptr;
    m_startPosition = -1;
    m_lastMatchView = nullptr;
    m_lastMatchEnd = -1;
}

void SearchTxtUtil::resetDocumentIndex()
{
    // A backward walk begins at the highest index: 2 open views and 3 closed files give 4. This
    // must therefore run after the set is filled.
    m_currentIndex = m_options.searchBackward ? openCount() + closedCount() - 1 : 0;
}

// The start stays put while the same text is searched; a new text, or having no start, takes the
// position given.
void SearchTxtUtil::updateStart(int position, VemtoView* view, const QString& text)
{
    if (text != m_lastFindText || !hasStart()) {
        m_startPosition = position;
        m_startView = view;
        m_lastFindText = text;
    }
}

void SearchTxtUtil::clearSet()
{
    m_openViews.clear();
    m_closedFiles.clear();
    m_passedOver.clear();
}

bool SearchTxtUtil::passesMasks(const QString& path) const
{
    // The extension as spelled in the path against the lower-case masks: capitals pass
    // only through "*.*".
    const QString extension = GetFileExtension(path);
    return m_options.fileMasks.contains(extension + QLatin1Char(';')) || m_options.fileMasks.contains(QLatin1String("*.*;"));
}

void SearchTxtUtil::addDocument(VemtoView* view, bool atHead)
{
    // A null view, a view without a document and a path outside the masks are dropped without a
    // word, so callers may pass the active view unchecked.
    if (!view || !view->GetDocument() || !passesMasks(view->GetDocument()->path()))
        return;
    // A view is entered once at most; a second entry would report its matches twice.
    for (const auto& open : m_openViews)
        if (open == view)
            return;
    if (atHead)
        m_openViews.insert(m_openViews.begin(), view);
    else
        m_openViews.emplace_back(view);
}

void SearchTxtUtil::addOpenDocuments(const std::vector<VemtoView*>& views)
{
    for (VemtoView* view : views)
        addDocument(view);
}

void SearchTxtUtil::addFile(const QString& path)
{
    // What is no plain file (a pipe, a device) or too large is passed over, and the output
    // says so; one that merely cannot be opened stays, and is told when it is read.
    RegularFile probe;
    if (!probe.open(path) && probe.refusedKindOrSize()) {
        m_passedOver.emplace_back(path, probe.error());
        return;
    }
    // An open file is searched in its view, with its unsaved edits. The active view goes to the
    // head, so that a forward walk begins with the document the user is in.
    if (VemtoView* view = m_editors.openViewFor(path)) {
        addDocument(view, view == m_editors.activeView());
        return;
    }
    m_closedFiles.append(path);
}

void SearchTxtUtil::addFolder(const QString& folder, bool recurse)
{
    QDir dir(folder);
    // Sorted by name so that a walk and a list of results come in a stable order.
    const QFileInfoList entries = dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                                    QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir()) {
            // Linked folders are not entered: a link to a folder further up would make the
            // recursion go round in circles.
            if (recurse && !entry.isSymLink())
                addFolder(entry.filePath(), recurse);
        } else if (entry.isFile() ? IsTextFile(entry.filePath()) : entry.exists()) {
            addFile(entry.filePath()); // a pipe or a device is passed over there, with a line
        }
    }
}

// With 2 open views and 3 closed files, index 3 is the second closed file going forward but the
// first open view going backward. getDocument splits the index in the same way and the two must
// stay in step, since findInFiles takes the text from one and the path from the other.
QString SearchTxtUtil::getFileName(int index) const
{
    const int open = openCount();
    const int closed = closedCount();
    if (index < 0 || index >= open + closed)
        return {};
    const bool isOpen = m_options.searchBackward ? index >= closed : index < open;
    if (isOpen) {
        const VemtoView* view = m_openViews[size_t(m_options.searchBackward ? index - closed : index)];
        return view && view->GetDocument() ? view->GetDocument()->path() : QString();
    }
    return m_closedFiles[m_options.searchBackward ? index : index - open];
}

// A cheap test that spares loading a file into the surface when the find text cannot occur in it.
// False is certain, true means only perhaps: regular expressions, string-literal mode and an empty
// find text are left to the real search. Whole words need no care here, as that option can only
// take matches away.
bool SearchTxtUtil::mayMatch(const QByteArray& text) const
{
    if (m_options.regularExpression == 1 || m_options.inStringLiterals != 0 || m_options.findText.isEmpty())
        return true;
    const QByteArray needle = m_options.findText.toUtf8();
    if (m_options.matchCase == 1)
        return text.contains(needle);
    // Without case, only ASCII on both sides is decided here: the edit component folds the
    // case of other characters its own way.
    const auto ascii = [](const QByteArray& bytes) {
        return std::all_of(bytes.begin(), bytes.end(), [](char c) { return (static_cast<unsigned char>(c) & 0x80) == 0; });
    };
    if (!ascii(needle) || !ascii(text))
        return true;
    return text.toLower().contains(needle.toLower());
}

// Fills entry for one index: an open view with closedIndex -1, or the surface with a closed file's
// text and that file's place in m_closedFiles. False means that the index lies outside the set.
// With skipHopeless, a file that cannot be read or cannot match gives an entry without a document,
// which the caller has to check for.
bool SearchTxtUtil::getDocument(int index, Entry& entry, bool skipHopeless)
{
    for (;;) {
        const int open = openCount();
        const int closed = closedCount();
        if (index < 0 || index >= open + closed)
            return false;
        const bool isOpen = m_options.searchBackward ? index >= closed : index < open;
        if (isOpen) {
            const int at = m_options.searchBackward ? index - closed : index;
            VemtoView* view = m_openViews[size_t(at)];
            if (!view) { // closed since the set was built
                // Erasing moves the following entries down, so the same index is tried again with
                // both counts taken afresh.
                m_openViews.erase(m_openViews.begin() + at);
                continue;
            }
            entry = Entry{view, view, -1};
            return true;
        }
        const int at = m_options.searchBackward ? index : index - open;
        const QString& path = m_closedFiles[at];
        const std::optional<ClosedFileText> text = ClosedFileText::load(path);
        if (!text)
            QLOG_DEBUG(Unspecified) << "Cannot open file(" << path << ")";
        if (skipHopeless && (!text || !mayMatch(text->text()))) {
            entry = Entry{nullptr, nullptr, at};
            return true;
        }
        // An unreadable file still gives a document, with empty text, so that callers which did
        // not ask for skipHopeless need no null check.
        entry = Entry{nullptr, m_surface->load(text ? text->text() : QByteArray(), m_options.tabWidth), at};
        return true;
    }
}

// Repeats findOnce while it answers -2, which means that a string-literal candidate was refused
// and the search should go on at nextStart. Any other answer is final: the position of a match, or
// -1. A startPos of -1 stands for the default start of the range, which is its far end when
// searching backward.
int SearchTxtUtil::find(QsciScintillaBase* document, const SearchOptions& options, int& length, VemtoView* view,
                        int startPos) const
{
    length = 0;
    if (!document)
        return -1;
    // String-only mode refuses line after line; a loop, since a long file can take many.
    for (;;) {
        int nextStart = -1;
        const int result = findOnce(document, options, length, view, startPos, nextStart);
        if (result != -2)
            return result;
        const bool backward = options.searchBackward != 0;
        // Each restart must move in the search direction, or the same line would be refused again
        // and again. A startPos of -1 is no position and cannot be compared.
        if (startPos != -1 && (backward ? nextStart >= startPos : nextStart <= startPos))
            return -1; // no progress
        startPos = nextStart;
    }
}

// Works out the range, the pattern and the flags, then searches once. Without string-literal mode
// the hit is the answer. With it, the hit is only a quoted piece of a line, which
// checkStringLiteral narrows to the find text inside a string or refuses.
int SearchTxtUtil::findOnce(QsciScintillaBase* document, const SearchOptions& options, int& length, VemtoView* view,
                            int startPos, int& nextStart) const
{
    const bool backward = options.searchBackward != 0;
    const bool literal = options.inStringLiterals != 0;
    const int textLength = int(send(document, Sci::SCI_GETLENGTH));
    int from = 0;
    int to = 0;
    int selStart = 0;
    int selEnd = 0;
    if (view) {
        selStart = int(send(view, Sci::SCI_GETSELECTIONSTART));
        selEnd = int(send(view, Sci::SCI_GETSELECTIONEND));
        if (selStart > selEnd)
            std::swap(selStart, selEnd);
    }
    if (options.scope == 5 && view) {
        const int rangeMin = std::min(options.rangeStart, options.rangeEnd);
        const int rangeMax = std::max(options.rangeStart, options.rangeEnd);
        // A selection equal to the range means that no match has been selected yet, so the whole
        // selection is searched. Later the search leaves from the selected match: with the range
        // 100 to 200 and the match 120 to 125, it runs from 125 to 200 forward and from 120 to 100
        // backward.
        if (selStart == rangeMin && selEnd == rangeMax) { // the first search in the selection
            from = backward ? (startPos < 0 ? selEnd : std::min(startPos, selEnd)) : std::max(startPos, selStart);
            to = backward ? selStart : selEnd;
        } else { // a match inside the selection is selected
            from = backward ? (startPos < 0 ? selStart : std::min(startPos, selStart)) : std::max(startPos, selEnd);
            to = backward ? rangeMin : rangeMax;
        }
    } else {
        // A selection counts as the last match only if startPos is at one of its ends. With 10 to
        // 15 selected and the caret at 15, a forward search starts at 15 and a backward one at 10.
        const bool onSelection = view && selStart != selEnd && (startPos == selStart || startPos == selEnd);
        if (!backward) {
            if (startPos == -1)
                from = options.rangeStart == -1 ? 0 : options.rangeStart;
            else if (onSelection)
                from = selEnd; // the selected match is not found again
            else if (literal && startPos >= textLength)
                return -1;
            else
                from = startPos;
            to = options.rangeEnd == -1 ? textLength : options.rangeEnd;
        } else {
            if (startPos == -1)
                from = options.rangeEnd == -1 ? textLength : options.rangeEnd;
            else
                from = onSelection ? selStart : startPos;
            to = options.rangeStart == -1 ? 0 : options.rangeStart;
        }
    }
    // Needed because the control reads swapped ends as a search in the other direction. Equal ends
    // are let through.
    if (backward ? from < to : from > to)
        return -1;

    QString pattern;
    int searchFrom = from;
    bool regularExpression = options.regularExpression == 1;
    if (literal) {
        QString quote = options.singleQuotes ? QStringLiteral("'") : QStringLiteral("\"");
        // Finds candidates only: a quote, the find text somewhere behind it and another quote
        // later on the line. In "a" + size + "b" it matches for size, although size stands outside
        // both strings, so each hit has to be checked.
        pattern = quote + QStringLiteral(".*[\\.]*") + escapeForPattern(options.findText) + QStringLiteral(".*[\\.]*") + quote;
        // Set whatever the user's option says. The find text has been escaped, so a.b matches only
        // a.b in this mode.
        regularExpression = true;
        // Going forward, the opening quote may lie before from, so the search starts with the
        // line. checkStringLiteral gets from as well and skips what lies before it.
        searchFrom = int(send(document, Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(send(document, Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(from)))));
    } else {
        pattern = options.findText;
    }
    const QByteArray bytes = pattern.toUtf8();
    const int flags = plainFlags(options) | (regularExpression ? Sci::SCFIND_REGEXP : 0);
    int pos = searchIn(document, searchFrom, to, bytes, flags, length);
    if (pos < 0 || !literal)
        return pos;
    if (checkStringLiteral(document, pos, options, length, from))
        return pos;
    // checkStringLiteral has moved pos to the place where the search should go on.
    nextStart = pos;
    return -2;
}

// Goes through the plain matches on the candidate's line and accepts the first that lies inside a
// string, that is, with an odd number of quotes between pos and the match. On success pos and
// length describe the match itself instead of the quoted piece. On refusal pos is where the next
// search should begin.
bool SearchTxtUtil::checkStringLiteral(QsciScintillaBase* document, int& pos, const SearchOptions& options, int& length,
                                       int from) const
{
    const bool backward = options.searchBackward != 0;
    const int line = int(send(document, Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos)));
    const int lineStart = int(send(document, Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)));
    const int lineEnd = int(send(document, Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line)));
    const QByteArray text = textRange(document, lineStart, lineEnd);
    const char quote = options.singleQuotes ? '\'' : '"';
    // Quotes in [a, b) of the line; a backslash hides the character after it. stepped tells
    // whether the count jumped over b (b is escaped).
    const auto countQuotes = [&](int a, int b, bool* stepped) {
        int count = 0;
        int i = a - lineStart;
        const int end = b - lineStart;
        while (i < end) {
            if (text[i] == '\\') {
                i += 2;
                continue;
            }
            if (text[i] == quote)
                ++count;
            ++i;
        }
        // In the text a\"b with b at the quote, index 2, the backslash at 1 moves i to 3, past the
        // end: the quote is escaped.
        if (stepped)
            *stepped = i > end;
        return count;
    };
    // An even number of quotes before pos means that the quote at pos opens a string. After an odd
    // number it closes one, and no match on this line is accepted.
    const bool opening = countQuotes(lineStart, pos, nullptr) % 2 == 0;
    const QByteArray plain = options.findText.toUtf8();
    const int flags = plainFlags(options);
    int candidateLength = 0;
    // Going forward nothing before from is looked at, so a match already reported on this line
    // does not come up again.
    int start = backward ? std::min(from, lineEnd) : std::max(from, pos);
    int limit = backward ? lineStart : lineEnd;
    while (backward ? start > lineStart : start < lineEnd) {
        const int r = searchIn(document, start, limit, plain, flags, candidateLength);
        if (r < 0)
            break;
        bool stepped = false;
        const int count = r >= pos ? countQuotes(pos, r, &stepped) : 0;
        // In s = "ab" + ab + "ab" the candidate begins at 4. The ab at 5 has one quote before it
        // and is accepted, the one at 11 has two and is passed over, the one at 17 has three and
        // is accepted.
        if (opening && r > pos && count % 2 == 1 && !stepped) {
            pos = r;
            length = candidateLength;
            return true;
        }
        if (backward) {
            // A backward hit that did not move would be found forever.
            if (r >= start)
                break;
            start = r;
        } else {
            // An empty match still moves on by one byte, for the loop to end.
            start = r + std::max(candidateLength, 1);
        }
    }
    if (backward) {
        // A backward search goes on with the lines above. A forward one goes on with the next
        // line, or at the end of the text after the last line, where nothing is left to search.
        pos = lineStart;
    } else {
        const int lines = int(send(document, Sci::SCI_GETLINECOUNT));
        pos = line + 1 < lines ? int(send(document, Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line + 1)))
                               : int(send(document, Sci::SCI_GETLENGTH));
    }
    return false;
}

void SearchTxtUtil::message(const QString& text)
{
    PromptService::messageBox(text, PromptService::MB_OK | PromptService::MB_ICONINFORMATION);
}

void SearchTxtUtil::selectMatch(VemtoView* view, int pos, int length)
{
    const long line = send(view, Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos));
    send(view, Sci::SCI_GOTOLINE, static_cast<unsigned long>(line));
    // The caret ends up behind the match, the same place m_lastMatchEnd records below; findNext
    // compares the two to learn whether the user has moved.
    send(view, Sci::SCI_SETSEL, static_cast<unsigned long>(pos), pos + length);
    // The first match of a walk becomes its start, and findNext ends the walk when it gets there
    // again.
    if (!hasStart()) {
        m_startView = view;
        m_startPosition = pos;
    }
    m_lastMatchView = view;
    m_lastMatchEnd = pos + length;
}

// Takes one step of the walk: searches the current entry from the caret, then wraps inside a
// single document or moves on through the set, and selects the match. A match in a closed file
// opens that file, which thereby passes from the closed files to the open views. The index reached
// is kept for the next call.
void SearchTxtUtil::findNext()
{
    const int n = openCount() + closedCount();
    if (n == 0) {
        message(QStringLiteral("No available document found"));
        return;
    }
    const bool backward = m_options.searchBackward != 0;
    // Read before the start may be forgotten below: it tells a continued search from a new one,
    // which decides how far the walk goes and which message ends it.
    const bool hadStart = hasStart();
    bool messageShown = false;
    int length = 0;
    int pos = -1;
    Entry entry;
    bool have = getDocument(m_currentIndex, entry);
    if (have) {
        if (hasStart() && entry.view
            && (entry.view != m_lastMatchView || send(entry.view, Sci::SCI_GETCURRENTPOS) != m_lastMatchEnd))
            forgetStart(); // the user moved since the last match
        const int startPos = entry.view ? int(send(entry.view, Sci::SCI_GETCURRENTPOS)) : -1;
        pos = find(entry.document, m_options, length, entry.view, startPos);
    }
    const int scope = m_options.scope;
    // These scopes hold a single document, so a miss there ends or wraps the search instead of
    // leading to another entry.
    const bool oneDocument = scope == 2 || scope == 4 || scope == 5;
    if (pos < 0 && have && oneDocument) {
        if (m_options.wrapAround == 1) {
            // In the selection scope this makes the selection equal to the range again, the state
            // findOnce takes for a first search. Otherwise it would go on behind the last match
            // and find nothing.
            if (entry.view)
                send(entry.view, Sci::SCI_SETSEL, static_cast<unsigned long>(m_options.rangeStart), m_options.rangeEnd);
            const int textLength = int(send(entry.document, Sci::SCI_GETLENGTH));
            const int again = backward ? (m_options.rangeEnd == -1 ? textLength : m_options.rangeEnd)
                                       : (m_options.rangeStart == -1 ? 0 : m_options.rangeStart);
            // The whole range again: outside the selection scope the range just selected must
            // not count as a match to step over.
            pos = find(entry.document, m_options, length, scope == 5 ? entry.view : nullptr, again);
        } else if (hadStart) {
            // With the start gone, the next call counts as a new search.
            forgetStart();
            message(QStringLiteral("No more match found"));
            messageShown = true;
            if ((scope == 5 || scope == 2) && entry.view)
                send(entry.view, Sci::SCI_SETSEL, static_cast<unsigned long>(m_options.rangeStart), m_options.rangeEnd);
        }
    } else if (pos < 0 && have) {
        // Walk on through the set; every entry is searched once from its range's start.
        int index = m_currentIndex;
        for (int step = 0; step < n && pos < 0; ++step) {
            const int count = openCount() + closedCount();
            if (entry.view) {
                // An open view keeps its place in the set, so the index moves on and wraps at
                // either end.
                index = backward ? (index == 0 ? count - 1 : index - 1) : (index + 1 >= count ? 0 : index + 1);
            } else {
                // Going forward the index stays, because the entry behind the removed one has
                // moved into its place. Going backward it has to step down.
                m_closedFiles.removeAt(entry.closedIndex); // no match: it takes no further part
                if (m_closedFiles.isEmpty())
                    break;
                if (backward)
                    index = index == 0 ? openCount() + closedCount() - 1 : index - 1;
            }
            // A new search ends once index 0 has been searched: going forward that is the way
            // round, going backward the far end.
            const bool last = !hadStart && index == 0;
            if (!getDocument(index, entry))
                break;
            pos = find(entry.document, m_options, length, entry.view, -1);
            if (last)
                break;
        }
        m_currentIndex = index;
    }
    if (pos >= 0 && !messageShown) {
        VemtoView* view = entry.view;
        if (view && view == m_startView && pos == m_startPosition) { // back at the walk's first match
            message(QStringLiteral("No more match found"));
            messageShown = true;
            // The walk has gone full circle. Without wrap-around the view is dropped and the caret
            // stays where it is; with it the match is selected once more and, the start being
            // cleared, becomes the start of a new round.
            resetState();
            if (m_options.wrapAround != 1)
                view = nullptr;
        } else if (view) {
            m_editors.activateView(view);
        }
        if (!view && !messageShown && entry.closedIndex >= 0) {
            const QString path = m_closedFiles[entry.closedIndex];
            if (passesMasks(path)) {
                // The position is the same place in the opened view: same decoding, and by
                // line and column in case the editor changed its line ends.
                const int line = int(send(entry.document, Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos)));
                const int column = pos - int(send(entry.document, Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)));
                view = m_editors.openFile(path);
                if (view) {
                    // The index follows the file to its new place, and the counts are read after
                    // the move. Going backward the open views come after the closed files, so
                    // their head is at closedCount(); going forward the new view is the last open
                    // one. With 2 open and 3 closed before, that is index 2 either way.
                    m_closedFiles.removeAt(entry.closedIndex);
                    if (backward) {
                        m_openViews.insert(m_openViews.begin(), view);
                        m_currentIndex = closedCount();
                    } else {
                        m_openViews.emplace_back(view);
                        m_currentIndex = openCount() - 1;
                    }
                    pos = int(send(view, Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line))) + column;
                }
            }
        }
        if (view)
            selectMatch(view, pos, length);
    }
    if (pos < 0 && !messageShown) {
        resetState();
        message(QStringLiteral("No match found"));
    }
    // From here on the set is kept for further steps, until resetState or replaceAll clears the
    // flag.
    m_searchRan = true;
}

// Writes every match in the set to the output pane, entry by entry, and does nothing without a
// pane. No view is activated and no file opened in an editor: closed files are searched in the
// surface alone.
void SearchTxtUtil::findInFiles()
{
    if (!m_outputPane)
        return;
    const QDateTime started = QDateTime::currentDateTime();
    const int n = openCount() + closedCount();
    // The character count below relies on positions that only grow, which a backward search would
    // not give.
    m_options.searchBackward = 0;
    m_outputPane->clearLineInfos();
    m_outputPane->edit()->clearAll();
    m_outputPane->appendOutput(QStringLiteral(">Find in Files\r\n"), 1);
    m_outputPane->setLineInfo(0, QString(), -1, -1);
    m_outputPane->beginText();
    writePassedOver();
    int matches = 0;
    for (int index = 0; index < n; ++index) {
        Entry entry;
        if (!getDocument(index, entry, true))
            break;
        if (!entry.document) { // a closed file without the text
            m_options.rangeStart = -1;
            m_options.rangeEnd = -1;
            continue;
        }
        const QString path = getFileName(index);
        // Only the selection scope reads the view's selection: elsewhere a selection must
        // not hide the match at its start.
        VemtoView* view = m_options.scope == 5 ? entry.view : nullptr;
        QByteArray text; // read at the first match: most files have none
        int countedBytes = 0;
        int countedCharacters = 0;
        int start = m_options.rangeStart == -1 ? 0 : m_options.rangeStart;
        int length = 0;
        for (;;) {
            const int pos = find(entry.document, m_options, length, view, start);
            if (pos < 0)
                break;
            const int line = int(send(entry.document, Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos)));
            const int lineStart = int(send(entry.document, Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)));
            const int lineEnd = int(send(entry.document, Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line)));
            const int column = int(send(entry.document, Sci::SCI_GETCOLUMN, static_cast<unsigned long>(pos)));
            if (text.isEmpty())
                text = wholeText(entry.document);
            // Counts just the bytes since the previous match, so a file with many matches is gone
            // through once: matches at 100 and 250 count the bytes 0 to 99 and then 100 to 249.
            countedCharacters += countCharacters(text.constData() + countedBytes, pos - countedBytes);
            countedBytes = pos;
            m_outputPane->setLineInfo(1, path, -1, countedCharacters);
            m_outputPane->appendText(QStringLiteral("\"%1\"(%2,%3):%4\r\n")
                                         .arg(path)
                                         .arg(line + 1)
                                         .arg(column + 1)
                                         .arg(QString::fromUtf8(text.constData() + lineStart, lineEnd - lineStart)));
            ++matches;
            // An empty match moves on one character.
            start = length > 0 ? pos + length : int(send(entry.document, Sci::SCI_POSITIONAFTER, static_cast<unsigned long>(pos)));
            // At the end of the text there is no position after pos, and the same empty match
            // would be found without end.
            if (start <= pos)
                break;
        }
        // The range applies to the first entry only; the following ones are searched whole.
        m_options.rangeStart = -1;
        m_options.rangeEnd = -1;
    }
    m_outputPane->flushText();
    const qint64 seconds = started.secsTo(QDateTime::currentDateTime());
    m_outputPane->appendOutput(
        QStringLiteral("%1 occurrence(s) have been found. Completed in %2 sec(s)").arg(matches).arg(seconds), 1);
    m_outputPane->setLineInfo(0, QString(), -1, -1);
    m_outputPane->setLineInfo(0, QString(), -1, -1);
}

// Uses m_outputPane unchecked, so the caller has to make sure that there is one.
void SearchTxtUtil::writePassedOver()
{
    for (const auto& [path, reason] : m_passedOver) {
        m_outputPane->setLineInfo(0, QString(), -1, -1);
        m_outputPane->appendText(QStringLiteral("%1; passed over\r\n").arg(reason));
    }
}

// Answers the number of replacements, 0 when nothing matched, or -1 with the cause in reason. The
// edits happen in the surface, and the file is written once at the end, so a failure before that
// leaves it as it was.
int SearchTxtUtil::replaceInClosedFile(const QString& path, QString& reason)
{
    // Read and written back as the editor loads and saves it: its own encoding, mark and line
    // ends, only the replaced text changed.
    const std::optional<ClosedFileText> file = ClosedFileText::load(path);
    if (!file) {
        reason = QStringLiteral("cannot be read");
        return -1;
    }
    if (!mayMatch(file->text()))
        return 0;
    QsciScintillaBase* document = m_surface->load(file->text(), m_options.tabWidth);
    // In string-literal mode the find text is plain, so the replacement goes in as written,
    // without group references such as \1.
    const bool regularExpression = m_options.regularExpression == 1 && m_options.inStringLiterals == 0;
    const QByteArray replacement = m_options.replaceText.toUtf8();
    int replaced = 0;
    int start = 0;
    int length = 0;
    for (;;) {
        const int r = find(document, m_options, length, nullptr, start);
        if (r < 0)
            break;
        // The target is set from what find answered, so the replacement does not depend on what
        // its last search left there.
        send(document, Sci::SCI_SETTARGETSTART, static_cast<unsigned long>(r));
        send(document, Sci::SCI_SETTARGETEND, static_cast<unsigned long>(r + length));
        const int inserted = int(document->SendScintilla(regularExpression ? Sci::SCI_REPLACETARGETRE : Sci::SCI_REPLACETARGET,
                                                         static_cast<unsigned long>(replacement.size()), replacement.constData()));
        ++replaced;
        // Goes on behind the inserted text, so that the replacement is not searched itself:
        // replacing a by aa would otherwise never end. A match at 10 with 3 bytes put in goes on
        // at 13.
        start = r + inserted;
        if (length == 0) { // an empty match: move on past the next character
            const int after = int(send(document, Sci::SCI_POSITIONAFTER, static_cast<unsigned long>(start)));
            if (after <= start)
                break;
            start = after;
        }
    }
    if (replaced == 0)
        return 0;
    const std::optional<QByteArray> bytes = file->encodeExactly(m_surface->text(), reason);
    if (!bytes)
        return -1;
    // Asked right before writing, once there is something to write. An empty answer means that the
    // file may be replaced.
    reason = checkReplaceable(path);
    if (!reason.isEmpty())
        return -1;
    if (!writeFileAtomically(path, *bytes, &reason)) {
        // replaceAll lists each failed file with its cause, so the cause must not be empty.
        if (reason.isEmpty())
            reason = QStringLiteral("cannot be written");
        return -1;
    }
    return replaced;
}

// Replaces in the open views and then in the closed files, and goes on past a file that fails.
// With quiet set only the message box is left out; failures are still listed in the output pane.
void SearchTxtUtil::replaceAll(const QString& caption, bool quiet)
{
    int total = 0;
    const bool backward = m_options.searchBackward != 0;
    // Forward order whatever the direction: open views first, then closed files.
    total += replaceInOpenViews(caption);
    const QStringList closed = m_closedFiles;
    // replaceInClosedFile goes from the front of the text to its end and would miss matches with a
    // backward search. The user's direction is put back after the loop.
    m_options.searchBackward = 0;
    // Files passed over while the set was built count as failures from the outset, so they appear
    // in the same lists.
    std::vector<std::pair<QString, QString>> failures = m_passedOver; // path, reason
    for (const QString& path : closed) {
        QString reason;
        const int count = replaceInClosedFile(path, reason);
        // The -1 of a failure must not go into the total.
        if (count < 0)
            failures.emplace_back(path, reason);
        else
            total += count;
    }
    m_options.searchBackward = backward ? 1 : 0;
    const QString summary = QStringLiteral("%1 occurrence(s) replaced.").arg(total);
    // When nothing failed the pane keeps what it showed before.
    if (!failures.empty() && m_outputPane) {
        // The Search pane names every file left as it was, and why; a double click opens it.
        m_outputPane->clearLineInfos();
        m_outputPane->edit()->clearAll();
        m_outputPane->appendOutput(QStringLiteral(">Replace in Files\r\n"), 1);
        m_outputPane->setLineInfo(0, QString(), -1, -1);
        m_outputPane->beginText();
        for (const auto& [path, reason] : failures) {
            m_outputPane->setLineInfo(1, path, -1, 0);
            // One line per record: a reason of several lines is joined.
            m_outputPane->appendText(QStringLiteral("\"%1\": left unchanged: %2\r\n").arg(path, QString(reason).replace(QLatin1Char('\n'), QLatin1Char(' '))));
        }
        m_outputPane->flushText();
        m_outputPane->appendOutput(summary, 1);
        m_outputPane->setLineInfo(0, QString(), -1, -1);
    }
    if (!quiet) {
        QString text = summary;
        if (!failures.empty()) {
            text += QStringLiteral("\n\nThese files were left unchanged:");
            for (const auto& [path, reason] : failures)
                text += QStringLiteral("\n%1: %2").arg(QDir::toNativeSeparators(path), reason);
        }
        message(text);
    }
    // Lets the next collection build a new set instead of keeping this one.
    m_searchRan = false;
}
