#include "shell/kit/ShellDocument.h"

#include "shell/kit/StringTable.h"

#include <QFileInfo>

QString ShellDocument::title() const
{
    if (m_path.isEmpty())
        return QStringLiteral("Untitled");
    return QFileInfo(m_path).fileName();
}
