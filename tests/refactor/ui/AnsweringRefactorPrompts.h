#pragma once

#include "refactor/RefactorPrompts.h"

#include <QStringList>

// Records every message and question of the refactoring windows; questions get the answer.
class AnsweringRefactorPrompts : public RefactorPrompts
{
public:
    bool askOkCancel(const QString& text) override
    {
        asked << text;
        return answer;
    }
    void message(const QString& text) override { asked << text; }

    QStringList asked;
    bool answer = false;
};
