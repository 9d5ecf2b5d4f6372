#pragma once

#include <QString>

#include <utility>
#include <vector>

struct CmdUI;
class VemtoView;

// The text-editing commands every editor view offers: case conversions, indentation,
// trimming, tab and space conversion, blank lines, line moves, dates, selections, read-only
// mode, zoom and copying as RTF.
class ViewEditCommands
{
public:
    explicit ViewEditCommands(VemtoView& view) : m_view(view) {}

    // The view's command map for these ids; false for other ids.
    bool OnCommand(int id);
    bool OnUpdate(CmdUI& ui);

    void Capitalize();
    void CapitalizeRange(long a, long b);
    void Sentensize();
    void InvertCase();
    void ChangeCase(bool upper);
    void TrimTrailing(long lastLine, long firstLine, bool tabs, bool spaces);
    void ConvertTabsSpaces(long firstLine, long lastLine, bool toSpaces, bool wholeText);
    void SpacesToLeadingTabs(long firstLine, long lastLine);
    void RemoveBlankLines(long lastLine, long firstLine, bool runsOnly);
    void InsertDateTime(int index);
    void SelectAll();
    void SelectLine();
    void MoveLine(bool up);
    void Indent(bool increase);
    // The last line the selection covers (a selection that ends at a line start stops before).
    long GetSelectionLastLine();

    // The date and time formats of the Insert Date/Time commands.
    static const char* dateTimeFormat(int index);

private:
    // The range of a case command: the selection, or after confirmation the whole text;
    // false when the user cancelled.
    bool takeRange(const QString& question, long& start, long& end);
    bool isRectangle();
    // The ranges a case command changes: the selection, or each line part of a rectangle.
    std::vector<std::pair<long, long>> parts(long start, long end, bool rectangle);
    void reselect(long start, long end, bool rectangle);
    // The lines a line command works on: the selected lines, or all.
    void takeLines(long& firstLine, long& lastLine, bool& wholeText);
    long send(unsigned int message, unsigned long wParam = 0, long lParam = 0);

    VemtoView& m_view;
};
