/*
 * Builds the HTML start page from a template and takes apart the addresses its links carry.
 * generateStartPage() gathers the recent lists and settings into a StartPageContent, fill() swaps
 * the placeholders for table rows and the check box, and the result is written to the output path.
 * A row's link holds a command, a '|' and an escaped path; parseAddress() splits that form again,
 * so the row builder and the parser must change together.
 */
#include "shell/StartPage.h"

#include "shell/CMainFrame.h"
#include "shell/CTarnGuiApp.h"
#include "shell/kit/StringTable.h"

#include "foundation/PathUtils.h"
#include "foundation/TextFiles.h"
#include "project/AdmProcessLauncher.h"
#include "project/CGlobalSetting.h"
#include "resources/ResourceIds.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QLatin1String kRecentFiles("<!--RECENT_FILES-->");
const QLatin1String kRecentProjects("<!--RECENT_PROJECTS-->");
const QLatin1String kShowStartupPage("<!--SHOW_STARTUPPAGE-->");

const char* const kRowStart =
    "<tr class=text>"
    "<td width=10 align=center valign=middle><img src=images/space.gif width=10 height=1></td>"
    "<td width=4 align=center valign=middle><img src=images/img08.gif width=4 height=16></td>"
    "<td><font color=#333333 size=1 face=\"Verdana, Arial, Helvetica, sans-serif\"><font size=1><a href=\"quendrailp://";

QString row(const QString& command, const QString& path, bool project)
{
    // Paths go into an attribute and the link text: escaped, so that '&', '"' and '<'
    // neither break the page nor change the path the link opens.
    const QString escaped = StartPage::escapeHtml(path);
    return QLatin1String(kRowStart) + command + QLatin1Char('|') + escaped + QStringLiteral("\" title=\"") + escaped
        + QStringLiteral("\">") + StartPage::escapeHtml(StartPage::displayName(path, project))
        + QStringLiteral("</a></td></tr>\r\n");
}

// A placeholder at the very start is left alone, as the page has always done.
bool hasPlaceholder(const QString& text, QLatin1String placeholder)
{
    return text.indexOf(placeholder) >= 1;
}

QString rows(const QStringList& list, int max, const QString& command, bool project)
{
    // max counts list positions, not rows made: with max 3, the list a, (empty), b, c yields rows
    // for a and b only.
    QString out;
    for (int i = 0; i < max && i < list.size(); ++i) {
        QString entry = list.at(i);
        if (entry.isEmpty())
            continue;
        // A recent file may carry its project after a ';'; the link and its text use only the path
        // before it.
        if (!project)
            entry = entry.section(QLatin1Char(';'), 0, 0);
        out += row(command, entry, project);
    }
    return out;
}

} // namespace

namespace StartPage {

QString escapeHtml(const QString& text)
{
    return text.toHtmlEscaped(); // & < > "
}

QString displayName(const QString& path, bool project)
{
    const QString title = GetFileTitle(path);
    const QString ext = GetFileExtension(path);
    if (project || title.size() < 31)
        return title + ext;
    // For files, a title of 30 characters is shown whole with its extension; one of 31 is cut to
    // 30 plus "..." and loses the extension.
    return title.left(30) + QStringLiteral("...");
}

QString fill(const QString& templateText, const StartPageContent& content)
{
    // Text inserted by one step is searched again by the next. Paths cannot bring in a placeholder
    // that way, because escaping replaces their '<'.
    QString text = templateText;
    if (hasPlaceholder(text, kRecentFiles))
        text.replace(kRecentFiles, rows(content.recentFiles, content.maxRecentFile, QStringLiteral("OpenFile"), false));
    if (hasPlaceholder(text, kRecentProjects))
        text.replace(kRecentProjects,
                     rows(content.recentWorkspaces, content.maxRecentWorkspace, QStringLiteral("OpenProject"), true));
    if (hasPlaceholder(text, kShowStartupPage))
        text.replace(kShowStartupPage,
                     QStringLiteral("<input type=checkbox name=checkbox value=checkbox onClick=`if (this.checked) "
                                    "window.location='quendrailp://showstartuppage'; else "
                                    "window.location='quendrailp://donotshowstartuppage'` ")
                         + (content.startupPage ? QStringLiteral("checked") : QString()) + QStringLiteral(">"));
    return text;
}

bool isStartPageAddress(const QString& address)
{
    return address.startsWith(QLatin1String(Scheme));
}

Address parseAddress(const QString& address)
{
    QString rest = address.mid(10); // "://command|argument"
    // The text view gives the href as written: only a trailing '/' is dropped.
    if (rest.endsWith(QLatin1Char('/')))
        rest.chop(1);
    rest.replace(QStringLiteral("%20"), QStringLiteral(" "));
    const qsizetype bar = rest.indexOf(QLatin1Char('|'));
    Address result;
    result.command = GetFileTitle(bar >= 0 ? rest.left(bar) : rest);
    if (bar >= 0)
        result.argument = rest.mid(bar + 1);
    return result;
}

} // namespace StartPage

bool generateStartPage(CTarnGuiApp& app, const QString& outputPath)
{
    const QString templatePath = app.programFolder() + QStringLiteral("/StartPage/startTemplate.htm");
    if (!QFileInfo(templatePath).isFile()) {
        // The message needs the frame and its process launcher; while either is absent the
        // function just returns false.
        if (CMainFrame* frame = app.mainFrame(); frame && frame->processLauncher())
            frame->processLauncher()->appendOutput(AdmProcessLauncher::Build,
                                                   LoadResourceString(StringIds::StartPageTemplateMissing),
                                                   AdmProcessLauncher::Default);
        return false;
    }
    QString text;
    if (ReadTextFile(templatePath, text, 65001) < 0)
        return false;
    const CGlobalSetting* settings = CGlobalSetting::getInstance();
    StartPageContent content;
    content.recentFiles = app.recentFiles();
    content.recentWorkspaces = app.recentWorkspaces();
    content.maxRecentFile = settings->maxRecentFile;
    content.maxRecentWorkspace = settings->maxRecentWorkspace;
    content.startupPage = settings->startupPage;
    // The output folder may not exist yet, and the write below needs it in place.
    QDir().mkpath(QFileInfo(outputPath).absolutePath());
    return WriteTextFile(outputPath, StartPage::fill(text, content), 65001) > 0;
}
