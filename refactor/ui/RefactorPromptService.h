#pragma once

#include "refactor/RefactorPrompts.h"

class QWidget;

// The refactorings' questions and messages through the prompt service, with their texts and
// button labels.
class RefactorPromptService : public RefactorPrompts
{
public:
    void message(const QString& text) override;
    bool askYesNo(const QString& text, const QString& yes, const QString& no) override;
    bool askOkCancel(const QString& text) override;
};
