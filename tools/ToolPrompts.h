#pragma once

#include "shell/kit/PromptService.h"
#include "tools/LineBufferedOutput.h"

#include <QDialog>

#include <cstdio>

// No modal loop in a command-line tool: questions are printed to stderr as one line
// ("question TEXT", line breaks as " | ") and take their first button (the default), dialogs
// are left with Esc. The tool's output goes out line by line, so a tool stopped from outside
// has printed everything up to its last whole line. Installed for the tool's lifetime, before
// the tool prints anything.
class ToolPrompts : public PromptService::Backend
{
public:
    ToolPrompts()
    {
        lineBufferedOutput();
        PromptService::setBackend(this);
    }
    ~ToolPrompts() override { PromptService::setBackend(nullptr); }

    int ask(QWidget*, const PromptService::Request& r) override
    {
        QString line = r.text;
        line.replace(QLatin1String("\r\n"), QLatin1String(" | ")).replace(QLatin1Char('\n'), QLatin1String(" | "));
        std::fprintf(stderr, "question %s\n", qPrintable(line));
        std::fflush(stderr);
        return r.buttons.isEmpty() ? PromptService::IDOK : r.buttons.first().result;
    }
    QStringList chooseFiles(QWidget*, const PromptService::FileRequest&) override { return {}; }
    int exec(QDialog*) override { return QDialog::Rejected; }
    QString chooseFolder(QWidget*, const QString&, const QString&, bool) override { return {}; }
    bool chooseColor(QWidget*, unsigned&) override { return false; }
};
