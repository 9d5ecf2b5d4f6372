#pragma once

#include <vector>

class CScintillaCtrl;

// One change of a preview as the overview ruler marks it: its line (from 0), its position in
// the preview text (-1 when it has none) and the length of its new text; deletions are
// drawn orange. The ruler writes the mark's place back for hit tests.
struct OverviewPreviewMark
{
    int line = 0;
    int position = -1;
    int textLength = 0;
    bool deletion = false;
    int markTop = 0;
    int markBottom = 0;
};

// The refactoring preview as the ruler's host: its text view and the marks of the shown file.
class OverviewPreviewHost
{
public:
    virtual CScintillaCtrl* previewEditor() = 0;
    virtual std::vector<OverviewPreviewMark>& previewMarks() = 0;

protected:
    ~OverviewPreviewHost() = default;
};
