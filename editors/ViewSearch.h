#pragma once

#include <QByteArray>
#include <QString>

class CScintillaCtrl;
struct SearchOptions;

// Finding, marking and replacing inside one view's text, shared by the find engine, the
// find and replace pages and the view's own commands.
class ViewSearch
{
public:
    // Indicators: occurrence marks and ranges marked by other parts (the refactoring preview).
    enum { OccurrenceIndicator = 8, RangeIndicator = 10 };

    explicit ViewSearch(CScintillaCtrl& control) : m_control(control) {}

    // A text in the control's code page, as its messages take it.
    static QByteArray encodedFor(CScintillaCtrl& control, const QString& text);

    // First match of text between from and to (from after to searches backwards); -1 when
    // none. On a match the control's target is the match.
    long FindInRange(const QString& text, long from, long to, int flags);
    // Marks every match between start and end (-1: the text's start or end) with the
    // occurrence indicator, replacing earlier marks; the number of marks.
    int MarkOccurrences(long start, const QString& text, int flags, long end);
    int MarkAllMatches(const SearchOptions& options);
    void ClearOccurrenceMarks();
    void MarkRange(long start, long length);
    // Replaces the next match in the options' range (which follows the change in length).
    bool ReplaceNext(SearchOptions& options);
    // Replaces every match in the view in one undo step; the number of replacements.
    int ReplaceAllInView(const SearchOptions& options, const QString& caption);

private:
    QByteArray encoded(const QString& text) { return encodedFor(m_control, text); }
    // Replaces the target (a match) and answers the length of what was put in.
    long replaceTarget(const QByteArray& replacement, bool regularExpression);
    // Where the search goes on after a match that ends at matchEnd.
    long resumeAfter(long matchStart, long matchEnd);

    CScintillaCtrl& m_control;
};
