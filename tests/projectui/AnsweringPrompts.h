#pragma once

#include "shell/kit/PromptService.h"

#include <QDialog>
#include <QStringList>

// Answers every message box with a fixed answer and records its text; dialogs are rejected.
class AnsweringPrompts : public PromptService::Backend
{
public:
    AnsweringPrompts() { PromptService::setBackend(this); }
    ~AnsweringPrompts() override { PromptService::setBackend(nullptr); }
    int ask(QWidget*, const PromptService::Request& r) override
    {
        asked << r.text;
        return answer;
    }
    QStringList chooseFiles(QWidget*, const PromptService::FileRequest&) override { return {}; }
    int exec(QDialog*) override { return QDialog::Rejected; }

    QStringList asked;
    int answer = PromptService::IDNO;
};
