#pragma once

#include "shell/kit/PromptService.h"

#include <QDialog>

#include <cstdio>

// No modal loop in a command-line tool: questions are printed to stderr and take their
// first button, dialogs are left with Esc. Installed for the tool's lifetime.
class ToolPrompts : public PromptService::Backend
{
public:
    ToolPrompts() { PromptService::setBackend(this); }
    ~ToolPrompts() override { PromptService::setBackend(nullptr); }

    int ask(QWidget*, const PromptService::Request& r) override
    {
        std::fprintf(stderr, "%s\n", qPrintable(r.text));
        return r.buttons.isEmpty() ? PromptService::IDOK : r.buttons.first().result;
    }
    QStringList chooseFiles(QWidget*, const PromptService::FileRequest&) override { return {}; }
    int exec(QDialog*) override { return QDialog::Rejected; }
    QString chooseFolder(QWidget*, const QString&, const QString&, bool) override { return {}; }
    bool chooseColor(QWidget*, unsigned&) override { return false; }
};
