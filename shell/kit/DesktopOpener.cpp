#include "shell/kit/DesktopOpener.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace {
DesktopOpener::Opener& opener()
{
    static DesktopOpener::Opener o;
    return o;
}
} // namespace

void DesktopOpener::setOpener(Opener o)
{
    opener() = std::move(o);
}

int DesktopOpener::open(const QString& address)
{
    const QUrl url(address);
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile()))
        return FileNotFound;
    if (opener())
        return opener()(address);
    return QDesktopServices::openUrl(url) ? Opened : FileNotFound;
}
