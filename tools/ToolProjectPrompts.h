#pragma once

#include "project/ProjectPrompts.h"

#include <cstdio>

// The project model's messages in a command-line tool: each one is printed to stderr as one
// line ("message TEXT", line breaks as " | ") and counted, so that a tool whose files could
// not be read (a settings file set aside, a project refused) says so and ends with a failure.
class ToolProjectPrompts : public ProjectPrompts
{
public:
    void showMessage(const QString& text, Icon icon) override
    {
        (void)icon;
        QString line = text;
        line.replace(QLatin1String("\r\n"), QLatin1String(" | ")).replace(QLatin1Char('\n'), QLatin1String(" | "));
        std::fprintf(stderr, "message %s\n", line.toUtf8().constData());
        std::fflush(stderr);
        ++m_told;
    }

    // How many messages were shown.
    int told() const { return m_told; }

private:
    int m_told = 0;
};
