/*
 * Decides from the arguments whether the program starts or just prints a text, and composes that
 * text; requestOf() gives the Request that answerOf() takes.
 */
#include "shell/CommandLineOptions.h"

#include "shell/CTarnGuiApp.h"
#include "resources/ResourceIds.h"
#include "shell/kit/StringTable.h"

CommandLineOptions::Request CommandLineOptions::requestOf(const QStringList& arguments)
{
    // Options are compared whole and with case, in any position; "a.java --version --help" gives
    // Version.
    for (const QString& argument : arguments) {
        if (argument == QLatin1String(HelpOption))
            return Request::Help;
        if (argument == QLatin1String(VersionOption))
            return Request::Version;
    }
    return Request::Start;
}

QString CommandLineOptions::answerOf(Request request, const QString& programName)
{
    const QString title = LoadResourceString(StringIds::AppTitle);
    switch (request) {
    case Request::Help:
        // One arg() call fills all four places in a single pass, so a "%2" inside the program name
        // stays as it is.
        return QStringLiteral("Usage: %1 [FILE]...\n"
                              "Starts %2 and opens the files: Java and web sources, projects (.cpj)\n"
                              "and workspaces (.cws). With an instance already running, that instance\n"
                              "opens them.\n"
                              "\n"
                              "  %3     show this help and exit\n"
                              "  %4  show the version and exit\n")
            .arg(programName, title, QLatin1String(HelpOption), QLatin1String(VersionOption));
    case Request::Version:
        return QStringLiteral("%1 %2\n").arg(title, QLatin1String(CTarnGuiApp::VersionText));
    case Request::Start:
        break;
    }
    // Start has no text.
    return QString();
}
