#pragma once

#include <QtGlobal>

class SourceFileInfo;

// The class-view node of the code around a place of a parsed file: from the innermost code
// unit outwards, the first declaration the class view shows (a statement continues with
// its method). 0 when none is shown. Line and column count from 1; the caller holds the
// code model's write side.
quint64 classViewItemAt(SourceFileInfo& file, int line, int column);
