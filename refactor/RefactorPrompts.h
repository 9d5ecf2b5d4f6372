#pragma once

#include <QString>

// The questions and messages of the refactorings (the shell asks through its prompt service,
// the tool answers from its options). The quiet default answers no and shows nothing.
class RefactorPrompts
{
public:
    virtual ~RefactorPrompts() = default;

    // A message with an OK button only.
    virtual void message(const QString& text) {}
    // A question with two buttons labelled yes and no; true for the first.
    virtual bool askYesNo(const QString& text, const QString& yes, const QString& no) { return false; }
    // A warning with OK and Cancel; true for OK.
    virtual bool askOkCancel(const QString& text) { return false; }

    static RefactorPrompts& quiet();
};
