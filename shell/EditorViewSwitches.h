#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <vector>

class VemtoView;

// Each applies one view option to the given editors (the callers pass every open editor). The
// line-number margin is measured by each view from the shared setting, so that is set first.
void ShowLineNumbersInAllEditors(const std::vector<VemtoView*>& views, bool on);
void ShowEolInAllEditors(const std::vector<VemtoView*>& views, bool on);
void ShowWhitespaceInAllEditors(const std::vector<VemtoView*>& views, bool on);
void ShowIndentGuidesInAllEditors(const std::vector<VemtoView*>& views, bool on);

// The View menu's switches that apply to every open editor (white space, line ends, line
// numbers, occurrence marks, indentation guides, the current-line marker, word wrap) and the
// captions of the Insert Date/Time entries.
class EditorViewSwitches
{
public:
    using ViewList = std::function<std::vector<VemtoView*>()>;
    using Clock = std::function<QDateTime()>;

    explicit EditorViewSwitches(ViewList views);

    // Inverts the switch's setting and applies it to every editor; false for other ids.
    bool toggle(int id);
    // The switch's current setting.
    bool isOn(int id) const;
    // 36206 to 36208: no wrap, between words, between characters.
    void setWrap(int id);
    int wrap() const;

    // The caption of a date/time entry (35036 to 35041) at the clock's time.
    QString dateCaption(int id) const;
    static QString formatDateCaption(int id, const QDateTime& time);
    void setClock(Clock clock) { m_clock = std::move(clock); }

private:
    ViewList m_views;
    Clock m_clock;
};
