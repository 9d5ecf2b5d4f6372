/*
 * Opens an address through the installed opener or, without one, the desktop's handler. The
 * one-argument open wraps the quiet one and adds the message box when the answer is NoHandler.
 */
#include "shell/kit/DesktopOpener.h"

#include "shell/kit/PromptService.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace {
DesktopOpener::Opener& opener()
{
    // A function-local static is built on first use, so setOpener works even during static
    // initialisation.
    static DesktopOpener::Opener o;
    return o;
}

void tellNoHandler(const QUrl& url)
{
    const QString where = url.isLocalFile() ? url.toLocalFile() : url.toString();
    // A local file is named by its file name, with the full path given after it.
    const QString what = url.isLocalFile() ? url.fileName() : where;
    PromptService::messageBox(QStringLiteral("%1 could not be opened: no web browser or other program to show it was found.\r\n"
                                             "It is at %2")
                                  .arg(what, where),
                              PromptService::MB_OK | PromptService::MB_ICONWARNING);
}
} // namespace

void DesktopOpener::setOpener(Opener o)
{
    opener() = std::move(o);
}

int DesktopOpener::open(const QString& address)
{
    const int result = open(address, Quiet);
    if (result == NoHandler)
        tellNoHandler(QUrl(address));
    return result;
}

int DesktopOpener::open(const QString& address, Telling quiet)
{
    (void)quiet;
    const QUrl url(address);
    // This test comes before the installed opener too, so that opener does not see missing local
    // files.
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile()))
        return FileNotFound;
    return opener() ? opener()(address) : (QDesktopServices::openUrl(url) ? Opened : NoHandler);
}
