#pragma once

#include <QString>

class ProjectManagerTreeCtrl;

// The project tree as text: one line per item, two blanks per level, the image index, a
// blank and the text; "*" before the image of a bold item.
QString DumpProjectTree(const ProjectManagerTreeCtrl& tree);
// Expands every item of the tree, filling folders as the user's expansion does.
void ExpandWholeProjectTree(ProjectManagerTreeCtrl& tree);
