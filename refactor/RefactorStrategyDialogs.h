#pragma once

class Renamer;

// The dialogs of the strategies (windows of the shell); the quiet default opens none.
class RefactorStrategyDialogs
{
public:
    virtual ~RefactorStrategyDialogs() = default;

    // Asks for the new name modally; its OK computes the operation and hands it to the preview.
    virtual void runRenameDialog(Renamer& renamer) {}

    static RefactorStrategyDialogs& none();
};
