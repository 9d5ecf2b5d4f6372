/*
 * Asks the user before renaming or deleting a file, then does the disk operation and reports a
 * failure in a message box.
 */
#include "shell/kit/FileCommands.h"

#include "shell/kit/DlgRename.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/StringTable.h"

#include "foundation/FileUtils.h"
#include "foundation/PathUtils.h"
#include "resources/ResourceIds.h"

QString RenameFileCommand(const QString& path)
{
    DlgRename dialog;
    dialog.SetPath(path);
    if (PromptService::execDialog(&dialog) != QDialog::Accepted)
        return {};
    const QString newPath = dialog.GetNewPath();
    // An unchanged name skips the move but still counts as success: the caller gets the old path
    // back, not the empty string that stands for Cancel or failure.
    if (newPath != path) {
        QString error;
        if (!RenamePath(path, newPath, &error)) {
            PromptService::messageBox(QStringLiteral("Rename file failed :\n ") + error, PromptService::MB_OK | PromptService::MB_ICONERROR);
            return {};
        }
    }
    return newPath;
}

bool DeleteFilesCommand(const QString& path)
{
    const int answer = PromptService::messageBox(QStringLiteral("Delete ") + path + QStringLiteral(" ?"), PromptService::MB_ICONQUESTION,
                                                 { { PromptService::IDYES, LoadResourceString(StringIds::Delete) },
                                                   { PromptService::IDNO, LoadResourceString(StringIds::Cancel) } });
    // The default backend reports a box closed without a button as IDNO (see closedAnswer), so
    // that too leaves the file alone.
    if (answer != PromptService::IDYES)
        return false;
    if (!MoveToRecycleBin(path)) {
        PromptService::messageBox(QStringLiteral("Failed to delete"), PromptService::MB_OK | PromptService::MB_ICONERROR);
        return false;
    }
    return true;
}
