/*
 * Gives a document its default caption and its closing question; the caption goes into the
 * question, and the answer decides whether the frame may close.
 */
#include "shell/kit/ShellDocument.h"

#include "resources/ResourceIds.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/StringTable.h"

#include <QFileInfo>

QString ShellDocument::title() const
{
    if (m_path.isEmpty())
        return m_title.isEmpty() ? QStringLiteral("Untitled") : m_title;
    return QFileInfo(m_path).fileName();
}

int ShellDocument::askSaveChanges(const QString& text) const
{
    return PromptService::messageBox(text, PromptService::MB_ICONQUESTION,
                                     { { PromptService::IDYES, LoadResourceString(StringIds::SavePrefix) },
                                       { PromptService::IDNO, LoadResourceString(StringIds::DontSave) },
                                       { PromptService::IDCANCEL, LoadResourceString(StringIds::Cancel) } });
}

bool ShellDocument::CanCloseFrame()
{
    if (!isModified())
        return true;
    const int answer = askSaveChanges(LoadResourceString(StringIds::SaveFilePrefix) + title() + QStringLiteral("?"));
    // No closes without saving. Yes closes only if SaveDocument succeeds, so a failed or cancelled
    // save keeps the document open, as does Cancel.
    return answer == PromptService::IDNO || (answer == PromptService::IDYES && SaveDocument(false));
}
