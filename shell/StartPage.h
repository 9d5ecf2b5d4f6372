#pragma once

#include <QString>
#include <QStringList>

class CTarnGuiApp;

// What the start page lists and shows.
struct StartPageContent
{
    QStringList recentFiles;      // "path" or "path;project"
    QStringList recentWorkspaces;
    int maxRecentFile = 16;
    int maxRecentWorkspace = 16;
    bool startupPage = true;
};

// The start page: the installed template with its placeholders filled, and the
// "quendrailp://" addresses its links use.
namespace StartPage {

constexpr const char* Scheme = "quendrailp://";

// The template's text with the recent rows and the check box in place of the placeholders.
QString fill(const QString& templateText, const StartPageContent& content);
// The link text of a recent file or project.
QString displayName(const QString& path, bool project);
// Text for HTML content and double-quoted attributes.
QString escapeHtml(const QString& text);

// An address of the scheme taken apart: the command name and its argument.
struct Address
{
    QString command;
    QString argument;
};
bool isStartPageAddress(const QString& address);
Address parseAddress(const QString& address);

} // namespace StartPage

// Writes the start page for the application's recent lists and settings to outputPath;
// false when the template is missing or nothing was written.
bool generateStartPage(CTarnGuiApp& app, const QString& outputPath);
