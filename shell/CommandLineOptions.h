#pragma once

#include <QString>
#include <QStringList>

// The options of the program's command line, answered before any window: "--help" and
// "--version" print their text and end the start. Every other argument names a file (a
// leading "-" or "/" taken away, as the hand-off to a running instance expects).
class CommandLineOptions
{
public:
    enum class Request { Start, Help, Version };

    static constexpr const char* HelpOption = "--help";
    static constexpr const char* VersionOption = "--version";

    // What the arguments (without the program itself) ask for; the first option wins.
    static Request requestOf(const QStringList& arguments);
    // The text that answers a request other than Start.
    static QString answerOf(Request request, const QString& programName);
};
