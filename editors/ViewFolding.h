#pragma once

struct CmdUI;
class VemtoView;

// The fold commands of a view and the search for the next or previous fold edge.
class ViewFolding
{
public:
    explicit ViewFolding(VemtoView& view) : m_view(view) {}

    bool OnCommand(int id);

    // Toggles the block of the line (or of its fold parent); a negative line is the caret's.
    void ToggleFoldAt(int line, bool expandOnly, bool collapseOnly);
    void ExpandOrCollapseAll(int firstLine, int lastLine, bool expand, bool collapse);
    // A header's block and every block inside it are collapsed when the header was expanded,
    // expanded when it was collapsed.
    void ToggleFoldsBelow(int line);
    // The position of the previous or next fold edge from the caret line; -1 when none.
    // Lines hidden in collapsed blocks are passed over.
    long FindFoldEdge(bool up);
    void ColouriseToLine(int line);
    // A line such as "} else {": its own level is below the level the previous line ended at.
    bool IsElseLine(int line);

private:
    bool isHeader(int line);
    int levelOf(int line);
    // Where the caret goes at a block's first or last line.
    long startEdgePosition(int line);
    long endEdgePosition(int line, int header);
    long send(unsigned int message, unsigned long wParam = 0, long lParam = 0);

    VemtoView& m_view;
};
