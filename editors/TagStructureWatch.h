#pragma once

#include "editors/DocumentModification.h"

#include <cstdint>
#include <functional>
#include <vector>

class CJavaBaseView;

// Watches the edits of a markup view for those that may change the page's tags: text with
// '<', '>' or '%', and any edit inside a tag, comment, JSP block or other markup construct.
// While every edit since the last parse leaves the tags alone, the tags of that parse still
// hold, and a place of the current text can be found in the parsed text: the tag list after a
// typed '<' then needs no new parse of the whole page.
class TagStructureWatch
{
public:
    // Before an insertion or removal reaches the text: a removal's text and styles are read.
    void beforeChange(CJavaBaseView& view, int position, int length, int type);
    // After the change; tick: the document's last-edit tick it set.
    void afterChange(CJavaBaseView& view, int position, int length, int type, uint32_t tick);

    // The place (0-based line, column counted as the parsers count: characters, tabs expanded)
    // in the text of the parse at parseTick that a position of the current text was at, when
    // the tags of that parse still hold. typedTagOpen: the last change is a '<' typed just
    // before the position, which the tags of that parse do not have yet. False when the
    // parse no longer holds or the place cannot be told.
    bool placeInParse(CJavaBaseView& view, uint32_t parseTick, int position, bool typedTagOpen, int& line, int& column) const;

    // The same translation over plain text: changes made since the parse (oldest first), the
    // current text read through charAt and lineOf. False when a removal took text before the
    // position on its line (its width is gone) or took typed and older text together.
    static bool locate(const std::vector<DocumentModification>& changes, int position, int tabWidth,
                       const std::function<int(int)>& charAt, const std::function<int(int)>& lineOf, int& line, int& column);

private:
    bool m_pendingPlain = true; // what beforeChange found of the change under way
    uint32_t m_lastTick = 0;  // the tick of the last change that may have changed the tags
    uint32_t m_priorTick = 0; // the one before it
    int m_lastPosition = -1;  // where that last change was a one-character insertion of '<'; -1 otherwise
};
