/*
 * Ends an edit in a class-path list with checks that may ask the user and rewrite the text.
 * EndEdit picks the check by mode, and both checks go through checkEntry, which deals with a
 * missing path, adds the trailing '/' and then looks for an overlap with the remaining rows. A
 * refusal leaves the editor open; otherwise the text goes back to its row and the list is
 * notified.
 */
#include "shell/kit/CLBQJavaEditorWnd.h"

#include "shell/kit/PromptService.h"
#include "shell/kit/StringTable.h"
#include "shell/kit/VemtoListBox.h"

#include <QDir>
#include <QFileInfo>

CLBQJavaEditorWnd::CLBQJavaEditorWnd(VemtoListBox* list, int mode)
    : CLBEditorWnd(list, mode, true)
{
}

bool CLBQJavaEditorWnd::isInvalidName(const QString& path)
{
    if (path.contains(QChar(0)))
        return true;
    // The limit counts UTF-8 bytes, not characters: 128 letters of two bytes each make 256 and are
    // too long.
    for (const QString& component : path.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        if (component.toUtf8().size() > 255)
            return true;
    return false;
}

void CLBQJavaEditorWnd::EndEdit(bool accept)
{
    if (m_ending)
        return;
    // Set before the checks, because their message boxes take the focus and the focus-out would
    // otherwise end the edit a second time.
    m_ending = true;
    QString text = this->text().trimmed();
    const bool valid = mode() == 0 ? CheckClassPathEntry(text) : mode() == 1 ? CheckSourceFolder(text) : false;
    if (!valid) {
        resumeEditing();
        return;
    }
    VemtoListBox* owner = list();
    if (owner) {
        if (accept && !text.isEmpty())
            owner->insertItem(editedIndex(), text);
        // The index is selected even when nothing was inserted, which then means the row that
        // moved up into its place.
        owner->SetCurSel(editedIndex());
        owner->setNoEditRunning(true);
    }
    closeEditor();
    if (owner)
        emit owner->listChanged();
}

bool CLBQJavaEditorWnd::CheckClassPathEntry(QString& text)
{
    return checkEntry(text, false);
}

bool CLBQJavaEditorWnd::CheckSourceFolder(QString& text)
{
    return checkEntry(text, true);
}

bool CLBQJavaEditorWnd::checkEntry(QString& text, bool sourceFolder)
{
    if (text.isEmpty())
        return true;
    QFileInfo info(text);
    bool missingArchive = false;
    // Only absolute paths are tested for a missing target; a relative one goes straight to the
    // slash and overlap steps.
    if (QDir::isAbsolutePath(text) && !info.exists()) {
        if (isInvalidName(text)) {
            PromptService::messageBox(LoadResourceString(StringIds::InvalidPath), PromptService::MB_OK | PromptService::MB_ICONERROR);
            return false;
        }
        const bool archive = text.endsWith(QLatin1String(".jar"), Qt::CaseInsensitive) ||
                             text.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive);
        if (!sourceFolder && archive) {
            // A class-path archive that is not there yet stays in the list as it is.
            PromptService::messageBox(QStringLiteral("JAR file not exist."), PromptService::MB_OK | PromptService::MB_ICONWARNING);
            missingArchive = true;
        } else {
            const int answer = PromptService::messageBox(
                QStringLiteral("Specific path does not exist, Create directory?"), PromptService::MB_ICONQUESTION,
                { { PromptService::IDYES, LoadResourceString(StringIds::CreateDirectory) },
                  { PromptService::IDCANCEL, LoadResourceString(StringIds::Cancel) } });
            // Any other answer creates nothing, yet the entry is still accepted as a folder path.
            if (answer == PromptService::IDYES)
                QDir().mkpath(text);
        }
        // QFileInfo caches what it read, so the folder just created shows only after a refresh.
        info.refresh();
    }
    // For example "/src" becomes "/src/", while an existing class-path file such as "/lib/a.jar"
    // keeps its name.
    if (!missingArchive && (sourceFolder || info.isDir() || !info.exists()) && !text.endsWith(QLatin1Char('/')))
        text += QLatin1Char('/');
    bool conflict = false;
    if (VemtoListBox* owner = list())
        for (int i = 0; i < owner->count() && !conflict; ++i) {
            const QString line = owner->GetItemText(i);
            // With text "/a/", the rows "/a" and "/a/b/" conflict but "/ab/" does not, thanks to
            // the slash. The edited row left the list in StartEdit, so it cannot conflict with
            // itself.
            conflict = line == text || (line + QLatin1Char('/')).startsWith(text);
        }
    if (conflict) {
        PromptService::messageBox(LoadResourceString(sourceFolder ? StringIds::SourcesIntersect : StringIds::ClassPathIntersects),
                                  PromptService::MB_OK | PromptService::MB_ICONERROR);
        return false;
    }
    return true;
}
