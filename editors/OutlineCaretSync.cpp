/*
 * Finds a class-view node by climbing owner links from the innermost code unit at a place until
 * one has a node.
 */
#include "editors/OutlineCaretSync.h"

#include "analysis/JavaStatement.h"
#include "analysis/SourceFileInfo.h"
#include "codemodel/CommonInfo.h"
#include "codemodel/MethodInfo.h"

quint64 classViewItemAt(SourceFileInfo& file, int line, int column)
{
    for (CodeUnit* unit = file.findCodeUnitAt(line, column); unit;) {
        // A declaration whose item is still 0 does not end the search; its owner is tried next.
        if (auto* common = dynamic_cast<CommonInfo*>(unit); common && common->symbolTreeItem != 0)
            return common->symbolTreeItem;
        if (auto* statement = dynamic_cast<JavaStatement*>(unit))
            unit = statement->getOwnerMethod();
        else
            unit = unit->getOwnerUnit();
    }
    return 0;
}
