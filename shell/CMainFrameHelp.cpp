// The Help menu, the JDK reference of the symbol at the caret, the shortcut mapper and the
// user's external tools.
#include "shell/CMainFrame.h"

#include "shell/CChildFrame.h"
#include "shell/DlgKeyMapper.h"
#include "shell/kit/DesktopOpener.h"
#include "shell/kit/JdkReferenceSource.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/ShellDocument.h"
#include "shell/kit/VemtoDialog.h"

#include "foundation/TextFiles.h"
#include "project/AdmProject.h"
#include "project/CGlobalSetting.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QUrl>

using namespace ShellIds;

namespace {

// The maker's pages.
const char* const BugReportPage = "https://quendrail.org/support/bug-report";
const char* const SupportPage = "https://quendrail.org/support";
const char* const FeedbackPage = "https://quendrail.org/support/feedback";

// Builds the address of a page from a relative path without extension: /docs/api and
// java/util/List give a file URL ending in /docs/api/java/util/List.html. cleanPath() removes the
// double slash when the folder already ends in one.
QString fileUrl(const QString& folder, const QString& relativePath)
{
    return QUrl::fromLocalFile(QDir::cleanPath(folder + QLatin1Char('/') + relativePath + QStringLiteral(".html"))).toString();
}

// Anything without one of these schemes, a plain folder path included, is not a web address.
bool isWebAddress(const QString& location)
{
    const QString scheme = QUrl(location).scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("ftp");
}

// Only these two results count as a missing page. Any other result, another error included, is
// taken by the callers as opened and ends the search.
bool notFound(int result)
{
    return result == DesktopOpener::FileNotFound || result == DesktopOpener::PathNotFound;
}

// A documentation folder: the page itself, else (JDK 9 and later) the page under one of its
// module folders.
int openInFolder(const QString& folder, const QString& relativePath)
{
    int result = DesktopOpener::open(fileUrl(folder, relativePath));
    if (!notFound(result))
        return result;
    // The folders are tried in name order and the first that has the page wins, as with
    // java.base/java/util/List.html. Existence is tested beforehand, so at most one of them is
    // opened. If none has it, the first "not found" result is returned.
    for (const QString& module : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        if (QFileInfo::exists(QDir(folder).filePath(module + QLatin1Char('/') + relativePath + QStringLiteral(".html"))))
            return DesktopOpener::open(fileUrl(QDir(folder).filePath(module), relativePath));
    return result;
}

} // namespace

void CMainFrame::buildHelpCommands()
{
    on(ID_HELP_CONTENTS, [this] { OnHelpContents(); });
    on(ID_JDK_REFERENCE, [this] { OnJdkReference(); });
    on(ID_REPORT_BUG, [] { DesktopOpener::open(QString::fromLatin1(BugReportPage)); });
    on(ID_SUPPORT_CENTER, [] { DesktopOpener::open(QString::fromLatin1(SupportPage)); });
    on(ID_SEND_FEEDBACK, [] { DesktopOpener::open(QString::fromLatin1(FeedbackPage)); });
    on(ID_SHORTCUT_MAPPER, [this] { OnShortcutMapper(); });
    onRange(ID_EXTERNAL_TOOL_BASE, ID_EXTERNAL_TOOL_LAST, [this](int id) { OnExternalTool(id); });
}

void CMainFrame::OnHelpContents()
{
    if (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier)
        return;
    VemtoDialog::openHelpTopic(QStringLiteral("Welcome.html"));
}

// Looks up the page for the symbol at the caret: for a library class in the documentation
// locations of its library, otherwise in the project's own javadoc folder. Two flags choose the
// final message: lookedFor means that a folder was there but lacked the page, while without it
// there was no usable place to look.
void CMainFrame::OnJdkReference()
{
    const QString noJavadoc = QStringLiteral("No related javadoc is found.");
    CChildFrame* child = activeChildFrame();
    ShellDocument* document = child ? child->document() : nullptr;
    auto* source = document ? dynamic_cast<JdkReferenceSource*>(document->view()) : nullptr;
    JdkReferenceSource::Reference reference;
    if (!source || !source->GetJdkReferencePath(reference)) {
        PromptService::messageBox(noJavadoc, PromptService::MB_OK);
        return;
    }
    bool opened = false;
    bool lookedFor = false;
    AdmProject* project = activeProject();
    if (project && reference.libraryClass) {
        // Null when the project has no library for that class path entry. The locations are tried
        // in order until one opens; one that is neither a folder nor a web address is passed over.
        if (const QStringList* docs = project->findLibraryOfPath(reference.classPathEntry))
            for (const QString& location : *docs) {
                if (QFileInfo(location).isDir()) {
                    const int result = openInFolder(location, reference.relativePath);
                    if (notFound(result))
                        lookedFor = true;
                    else
                        opened = true;
                }
                if (!opened && isWebAddress(location)) {
                    // The page is handed over as the query of the location, so that java/util/List
                    // is appended as ?java/util/List.html. Whether the page exists there is not
                    // checked, so a web location ends the search.
                    DesktopOpener::open(QStringLiteral("%1?%2.html").arg(location, reference.relativePath));
                    opened = true;
                }
                if (opened)
                    break;
            }
    } else if (project) {
        // The project's own javadoc is a single folder, and the page is expected directly below
        // it; module folders are not searched.
        const QString javadoc = project->getJavadocDir();
        if (!javadoc.isEmpty() && QFileInfo(javadoc).isDir()) {
            if (notFound(DesktopOpener::open(fileUrl(javadoc, reference.relativePath))))
                lookedFor = true;
            else
                opened = true;
        }
    }
    if (!opened)
        PromptService::messageBox(lookedFor ? QStringLiteral("This symbol is not documented.") : noJavadoc, PromptService::MB_OK);
}

void CMainFrame::OnShortcutMapper()
{
    DlgKeyMapper dialog(this, this);
    PromptService::execDialog(&dialog);
}

bool CMainFrame::OnExternalTool(int id)
{
    if (!CGlobalSetting::hasInstance())
        return false;
    const auto& tools = CGlobalSetting::getInstance()->extToolProfiles;
    // The commands are registered from ID_EXTERNAL_TOOL_BASE, but the index counts from
    // ID_EXTERNAL_TOOL_FIRST. An id below the latter gives a negative n, which the next test turns
    // away, as it does an id beyond the last tool.
    const int n = id - ID_EXTERNAL_TOOL_FIRST;
    if (n < 0 || n >= int(tools.size()))
        return false;
    const AdmExtToolProfile& tool = *tools.at(size_t(n));
    // The program is the location alone; the argument text is split into its arguments.
    QString program = tool.getLocation();
    QStringList arguments = SplitCommandLine(tool.getArgument());
    // The tool is run inside a terminal. The program is prepended first and "-e" after it, so "-e"
    // ends up in front: the tool /opt/t with the arguments a b becomes x-terminal-emulator -e
    // /opt/t a b.
    if (tool.allocateconsole) {
        arguments.prepend(program);
        arguments.prepend(QStringLiteral("-e"));
        program = QStringLiteral("x-terminal-emulator");
    }
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    // A working directory of nothing but blanks counts as not set, and the tool then starts in the
    // current directory.
    process.setWorkingDirectory(tool.getWorkingDirectory().trimmed().isEmpty() ? QDir::currentPath() : tool.getWorkingDirectory());
    // The tool outlives this call and must not read from the input of this application.
    process.setStandardInputFile(QProcess::nullDevice());
    // A detached process does not depend on the local QProcess, which may go out of scope at once.
    // Only a failure to start is reported; how the tool ends is not followed.
    if (process.startDetached())
        return true;
    PromptService::messageBox(QStringLiteral("Cannot start the external tool \"%1\": %2").arg(tool.getLocation(), process.errorString()),
                              PromptService::MB_OK | PromptService::MB_ICONERROR);
    return false;
}
