/*
 * Forwards messages and questions to PromptService and reduces a question's reply to a bool: the
 * one result id that means agreement gives true, and whatever else comes back counts as a refusal.
 */
#include "refactor/ui/RefactorPromptService.h"

#include "shell/kit/PromptService.h"

void RefactorPromptService::message(const QString& text)
{
    PromptService::messageBox(text, PromptService::MB_OK);
}

bool RefactorPromptService::askYesNo(const QString& text, const QString& yes, const QString& no)
{
    return PromptService::messageBox(text, PromptService::MB_ICONQUESTION, {{PromptService::IDYES, yes}, {PromptService::IDNO, no}})
           == PromptService::IDYES;
}

bool RefactorPromptService::askOkCancel(const QString& text)
{
    return PromptService::messageBox(text, PromptService::MB_OKCANCEL | PromptService::MB_ICONWARNING) == PromptService::IDOK;
}
