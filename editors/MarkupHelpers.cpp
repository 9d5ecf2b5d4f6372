/*
 * Answers questions about collapsed fold blocks by asking the edit control, and keeps no state of
 * its own. A position is first mapped to a visible line, and CollapsedBlockAt accepts it only if
 * that line is a collapsed header. Opening a block and reading its hidden text both build on that
 * lookup and then apply their own limits to the position.
 */
#include "editors/MarkupHelpers.h"

#include "editcontrol/CScintillaCtrl.h"

#include <algorithm>
#include <array>

namespace MarkupHelpers {

namespace {

using Sci = QsciScintillaBase;

long send(CScintillaCtrl& control, unsigned int message, long wParam = 0, long lParam = 0)
{
    return control.SendMessage(message, static_cast<unsigned long>(wParam), lParam);
}

} // namespace

bool MarkupSkipStyle(int style)
{
    static constexpr std::array<int, 17> Skipped = { 6, 7, 9, 20, 24, 25, 29, 42, 43, 44, 48, 49, 57, 58, 59, 63, 64 };
    return std::find(Skipped.begin(), Skipped.end(), style) != Skipped.end();
}

bool CssSkipStyle(int style)
{
    return style == 9 || style == 13 || style == 14;
}

long GetFoldEndFromKeyValue(int foldLevel, CScintillaCtrl& control, int line)
{
    // The key is the depth counted from the base level: a header two levels above the base asks
    // the line for key 2.
    return send(control, EditMsg::SCI_GETLINEKEYVALUE, line, (foldLevel & EditMsg::FOLD_NUMBER_MASK) - EditMsg::FOLD_BASE);
}

int NearestVisibleLine(CScintillaCtrl& control, int line)
{
    const long shown = send(control, Sci::SCI_VISIBLEFROMDOCLINE, line);
    const long visible = send(control, Sci::SCI_GETLINEVISIBLE, line) ? shown : std::max(0L, shown - 1);
    return int(send(control, Sci::SCI_DOCLINEFROMVISIBLE, visible));
}

bool CollapsedBlockAt(CScintillaCtrl& control, long position, CollapsedBlock& block)
{
    if (position < 0)
        return false;
    const int header = NearestVisibleLine(control, int(send(control, Sci::SCI_LINEFROMPOSITION, position)));
    const int level = int(send(control, Sci::SCI_GETFOLDLEVEL, header));
    if (!(level & EditMsg::FOLD_HEADER) || send(control, Sci::SCI_GETFOLDEXPANDED, header))
        return false;
    // Filled only from here on; a false return leaves the caller's block untouched.
    block.header = header;
    block.last = int(send(control, Sci::SCI_GETLASTCHILD, header, level & EditMsg::FOLD_NUMBER_MASK));
    block.start = send(control, Sci::SCI_GETLINEINDENTPOSITION, header);
    block.end = send(control, Sci::SCI_GETLINEENDPOSITION, block.last);
    // Without a recorded line end the block ends where the next line starts.
    if (block.end < 0)
        block.end = send(control, Sci::SCI_POSITIONFROMLINE, block.last + 1);
    return true;
}

bool OpenCollapsedBlockAt(CScintillaCtrl& control, long position)
{
    CollapsedBlock block;
    if (!CollapsedBlockAt(control, position, block) || position < block.start || position > block.end + 1)
        return false;
    // Opened before selecting, so that the selection covers lines already shown.
    send(control, Sci::SCI_TOGGLEFOLD, block.header);
    send(control, Sci::SCI_SETSEL, block.start, block.end);
    return true;
}

QByteArray CollapsedBlockTextAt(CScintillaCtrl& control, long position, long& labelStart)
{
    CollapsedBlock block;
    if (!CollapsedBlockAt(control, position, block))
        return {};
    // Written as soon as a collapsed block is found, even if the text then comes back empty, so
    // callers should use it only with a text.
    labelStart = send(control, EditMsg::SCI_GETLABELPOS, block.header);
    const int level = int(send(control, Sci::SCI_GETFOLDLEVEL, block.header));
    long end = GetFoldEndFromKeyValue(level, control, block.last);
    if (end < 0)
        end = send(control, Sci::SCI_POSITIONFROMLINE, block.last + 1);
    if (labelStart < 0 || position < labelStart || position > end + 1)
        return {};
    const long from = send(control, Sci::SCI_POSITIONFROMLINE, block.header);
    // The text runs from the start of the header line, not from its indentation, through the last
    // line. That length includes the line end, which is taken off below: two bytes for "\r\n",
    // otherwise one. The document's last line has none to take off.
    long to = send(control, Sci::SCI_POSITIONFROMLINE, block.last) + send(control, Sci::SCI_LINELENGTH, block.last);
    if (block.last < send(control, Sci::SCI_GETLINECOUNT) - 1)
        to -= send(control, Sci::SCI_GETEOLMODE) == Sci::SC_EOL_CRLF ? 2 : 1;
    if (to <= from)
        return {};
    QByteArray text(to - from, Qt::Uninitialized);
    control.copyRange(from, to, text.data());
    return text;
}

} // namespace MarkupHelpers
