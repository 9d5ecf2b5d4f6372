#pragma once

#include <QByteArray>

class CScintillaCtrl;

// Helpers the markup views (XML, HTML, JSP) and the style-sheet view share.
namespace MarkupHelpers {

// Bracket searches pass over markup attribute values, comments, CDATA and script strings.
bool MarkupSkipStyle(int style);
// Bracket searches pass over style-sheet comments and strings.
bool CssSkipStyle(int style);
// The end of a collapsed block as its last line records it for the header's depth; -1 when none.
long GetFoldEndFromKeyValue(int foldLevel, CScintillaCtrl& control, int line);
// The document line shown at or above a line.
int NearestVisibleLine(CScintillaCtrl& control, int line);

// A collapsed fold block under a position: its header line, last line, and where it starts and ends.
struct CollapsedBlock {
    int header = -1;
    int last = -1;
    long start = -1;
    long end = -1;
};
// The collapsed block whose header is the line shown at or above the position's line.
bool CollapsedBlockAt(CScintillaCtrl& control, long position, CollapsedBlock& block);
// A double click on a collapsed block, from its header's indentation to one past its end,
// opens and selects it; false when the click was elsewhere.
bool OpenCollapsedBlockAt(CScintillaCtrl& control, long position);
// The hidden text of the collapsed block whose label the position is on (without the last
// line end), and where its label starts; empty when the position is not on a label.
QByteArray CollapsedBlockTextAt(CScintillaCtrl& control, long position, long& labelStart);

} // namespace MarkupHelpers
