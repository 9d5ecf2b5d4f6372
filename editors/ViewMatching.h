#pragma once

#include <QObject>

#include <functional>

struct CmdUI;
class VemtoView;

// Bracket and tag matching of a view: the bracket highlight as the caret moves, the matching
// commands, selecting to the enclosing brackets, and anchor mode.
class ViewMatching : public QObject
{
public:
    explicit ViewMatching(VemtoView& view);

    bool OnCommand(int id);
    bool OnUpdate(CmdUI& ui);

    // The caret moved (or may have).
    void OnUpdateUI();
    void OnDoubleClick(long position);
    // A text change: the highlight is recomputed at the next caret move and anchor mode ends.
    void OnTextChanged();
    void OnFocusLost();

    void SelectWordAt(long position);
    void SelectRangeShowingEnd(long from, long to);
    void SelectBracePair();
    void SelectToEnclosingBraces();
    void GoToMatchingBrace();
    void GoToMatchingTag();
    void ToggleAnchorMode();
    void EnsureStyledForBraceMatch(long previousBracket, int bracket, long position, long previousMatch);

    // The tag highlight of the markup views: the first and second tag (-1 when none).
    void SetTagRanges(long firstStart, long firstEnd, long secondStart, long secondEnd);
    // Called at each caret move before the bracket highlight, which a lit tag replaces.
    void setTagMatcher(std::function<void(long caret)> matcher) { m_tagMatcher = std::move(matcher); }
    long bracePosition() const { return m_brace; }
    long braceMatch() const { return m_match; }
    bool anchorMode() const { return m_anchorMode; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool tagHighlighted() const { return m_tag1Start >= 0; }
    bool isBracketAt(long position);
    long send(unsigned int message, unsigned long wParam = 0, long lParam = 0);

    VemtoView& m_view;
    long m_brace = -1;
    long m_match = -1;
    long m_lastCaret = -1;
    bool m_anchorMode = false;
    long m_anchor = -1;
    long m_tag1Start = -1, m_tag1End = -1, m_tag2Start = -1, m_tag2End = -1;
    std::function<void(long)> m_tagMatcher;
};
