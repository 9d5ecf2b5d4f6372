#pragma once

#include "codemodel/SymbolsLockState.h"

#include <QString>

#include <memory>

class OpenDocuments;
class RefactorEditorContext;
class RefactorOperation;
class RefactorPrompts;
class RefactorStrategyDialogs;

// The roles a refactoring reaches upward through (quiet defaults when not given).
struct RefactorRoles
{
    RefactorPrompts* prompts = nullptr;
    RefactorEditorContext* editor = nullptr;
    RefactorStrategyDialogs* dialogs = nullptr;

    RefactorPrompts& askUser() const;
    RefactorEditorContext& activeEditor() const;
    RefactorStrategyDialogs& dialogWindows() const;
};

// The base of every refactoring. A command creates the strategy and calls run(): it checks
// the situation, prepareRun(), and opens its dialog, whose OK computes an operation and shows
// it in the preview. The strategy holds the code model's write lock from construction until
// its changes are computed, except while prepareRun waits for the user and the parse.
class RefactorStrategy : public std::enable_shared_from_this<RefactorStrategy>
{
public:
    enum Kind { Rename = 1, ChangeMethodSignature = 2, ExtractInterface = 3, ExtractSuperclass = 4, ExtractMethod = 5 };
    // "Rename", "Change Method Signature", ... ; empty for an unknown kind.
    static QString kindName(int kind);

    explicit RefactorStrategy(const RefactorRoles& roles);
    virtual ~RefactorStrategy();
    RefactorStrategy(const RefactorStrategy&) = delete;
    RefactorStrategy& operator=(const RefactorStrategy&) = delete;

    virtual bool checkDocumentInProject();
    // Fills the linked operation's change set.
    virtual void computeChanges(void* context) = 0;
    virtual void cleanup() {}
    virtual void run() {}

    // The common start: project check, saving modified documents, the background parse.
    bool prepareRun();
    bool holdsCodeModel() const { return codeModelLock.isLocked(); }
    void releaseCodeModel() { codeModelLock.unlock(); }
    void holdCodeModel() { codeModelLock.relock(); }

    RefactorOperation* operation = nullptr; // the operation that holds the strategy; not owning

protected:
    RefactorRoles roles;

private:
    SymbolsLockState::WriteLock codeModelLock;
};

// Computes the strategy's changes into its operation between the log lines, then lets the
// strategy go of the code model.
void computeRefactoring(RefactorStrategy& strategy, void* context);

// The enabling rule of the commands that start a refactoring.
bool canStartRefactoring(bool workspaceOpen, bool activeViewIsJavaEditor, bool documentBoundToProjectFile);
