#pragma once

class ExtractInterface;
class ExtractMethod;
class ExtractSuperclass;
class ParameterModifier;
class Renamer;

// The dialogs of the strategies (windows of the shell); the quiet default opens none.
class RefactorStrategyDialogs
{
public:
    virtual ~RefactorStrategyDialogs() = default;

    // Asks for the new name modally; its OK computes the operation and hands it to the preview.
    virtual void runRenameDialog(Renamer& renamer) {}
    // The new signature; its OK computes the operation and hands it to the preview.
    virtual void runChangeSignatureDialog(ParameterModifier& modifier) {}
    // The new method's name and access; the same.
    virtual void runExtractMethodDialog(ExtractMethod& extractor) {}
    // The interface's name and members; the superclass's name, members, abstract methods and
    // interfaces. The same.
    virtual void runExtractInterfaceDialog(ExtractInterface& extractor) {}
    virtual void runExtractSuperclassDialog(ExtractSuperclass& extractor) {}

    static RefactorStrategyDialogs& none();
};
