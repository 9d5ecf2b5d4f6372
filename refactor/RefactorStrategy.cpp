/*
 * Holds the steps the refactorings share: refreshing the active document's parse, checking that a
 * run may start, and computing changes under the code model's lock. The lock is held after
 * construction, given up inside prepareRun, and released at the end of computeRefactoring. Roles
 * that were not given are replaced by shared default objects, so code going through the accessors
 * needs no null tests.
 */
#include "refactor/RefactorStrategy.h"

#include "refactor/RefactorEditorContext.h"
#include "refactor/RefactorLog.h"
#include "refactor/RefactorPrompts.h"
#include "refactor/RefactorStrategyDialogs.h"

namespace {

// The defaults have no data members, so one instance of each can serve every strategy.
RefactorPrompts quietPrompts;
RefactorEditorContext noEditor;
RefactorStrategyDialogs noDialogs;

} // namespace

RefactorPrompts& RefactorPrompts::quiet()
{
    return quietPrompts;
}

RefactorEditorContext& RefactorEditorContext::none()
{
    return noEditor;
}

RefactorStrategyDialogs& RefactorStrategyDialogs::none()
{
    return noDialogs;
}

RefactorPrompts& RefactorRoles::askUser() const
{
    return prompts ? *prompts : RefactorPrompts::quiet();
}

RefactorEditorContext& RefactorRoles::activeEditor() const
{
    return editor ? *editor : RefactorEditorContext::none();
}

RefactorStrategyDialogs& RefactorRoles::dialogWindows() const
{
    return dialogs ? *dialogs : RefactorStrategyDialogs::none();
}

QString RefactorStrategy::kindName(int kind)
{
    switch (kind) {
    case Rename:
        return QStringLiteral("Rename");
    case ChangeMethodSignature:
        return QStringLiteral("Change Method Signature");
    case ExtractInterface:
        return QStringLiteral("Extract Interface");
    case ExtractSuperclass:
        return QStringLiteral("Extract Superclass");
    case ExtractMethod:
        return QStringLiteral("Extract Method");
    default:
        // With an empty name the undo menu shows plain "Undo Refactoring".
        return QString();
    }
}

RefactorStrategy::RefactorStrategy(const RefactorRoles& given) : roles(given), codeModelLock(getSymbolsLockState())
{
    // The lock waits pumping sent messages; the active document's parse is brought up to date
    // first by the context, before the code model is held.
    codeModelLock.unlock();
    roles.activeEditor().reparseActiveIfChanged();
    codeModelLock.relock();
}

RefactorStrategy::~RefactorStrategy() = default;

bool RefactorStrategy::checkDocumentInProject()
{
    return roles.activeEditor().checkDocumentInProject();
}

bool RefactorStrategy::prepareRun()
{
    // Others may change the code model from here until the relock, so symbols looked up before
    // this call must be looked up again.
    codeModelLock.unlock();
    bool result = checkDocumentInProject();
    RefactorEditorContext& editor = roles.activeEditor();
    if (result && editor.hasModifiedDocuments()) {
        // Asked only when something is modified; Cancel ends the run, as there is no way on with
        // unsaved documents.
        result = roles.askUser().askYesNo(QStringLiteral("Save all change before refactor?"), QStringLiteral("Save "), QStringLiteral("Cancel"));
        if (result)
            editor.saveActiveProjectDocuments();
    }
    if (result)
        result = editor.activeScope() != nullptr && editor.waitForBackgroundParsing();
    // Reached on failure too: the caller holds the lock again whatever the result.
    codeModelLock.relock();
    return result;
}

void computeRefactoring(RefactorStrategy& strategy, void* context)
{
    refactorLog(QStringLiteral("Refactoring: computing changes..."));
    // A previous compute ended by releasing the model, so computing again with the same strategy
    // has to retake it.
    strategy.holdCodeModel();
    strategy.computeChanges(context);
    // Runs before the release, so an override can still use the code model.
    strategy.cleanup();
    strategy.releaseCodeModel();
    refactorLog(QStringLiteral("Refactoring: computing changes completed"));
}

bool canStartRefactoring(bool workspaceOpen, bool activeViewIsJavaEditor, bool documentBoundToProjectFile)
{
    return workspaceOpen && activeViewIsJavaEditor && documentBoundToProjectFile;
}
