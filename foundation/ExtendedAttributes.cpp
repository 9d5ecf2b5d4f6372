/*
 * Copies extended attributes between files in two steps: of() reads names and values into a list,
 * and applyTo() writes that list to an open descriptor. Reading skips what it cannot get, while
 * writing reports the losses that matter.
 */
#include "foundation/ExtendedAttributes.h"

#include <QList>

#include <cerrno>

#include <sys/xattr.h>

ExtendedAttributes ExtendedAttributes::of(const QByteArray& nativePath)
{
    ExtendedAttributes result;
    // A zero size only asks for the length needed, so the buffer can be allocated before the
    // second call.
    const ssize_t listSize = ::listxattr(nativePath.constData(), nullptr, 0);
    if (listSize <= 0)
        return result;
    QByteArray names(listSize, '\0');
    const ssize_t got = ::listxattr(nativePath.constData(), names.data(), size_t(names.size()));
    if (got <= 0)
        return result;
    // The list may have shrunk between the two calls.
    names.truncate(got);
    for (const QByteArray& name : names.split('\0')) {
        if (name.isEmpty())
            continue;
        const ssize_t valueSize = ::getxattr(nativePath.constData(), name.constData(), nullptr, 0);
        if (valueSize < 0)
            continue;
        QByteArray value(valueSize, '\0');
        const ssize_t read = ::getxattr(nativePath.constData(), name.constData(), value.data(), size_t(value.size()));
        if (read < 0)
            continue;
        value.truncate(read);
        result.list.emplace_back(name, value);
    }
    return result;
}

bool ExtendedAttributes::applyTo(int fd, QString* lostName, bool acceptNoSupport) const
{
    for (const auto& [name, value] : list) {
        if (::fsetxattr(fd, name.constData(), value.constData(), size_t(value.size()), 0) == 0)
            continue;
        const int systemError = errno;
        if (acceptNoSupport && systemError == EOPNOTSUPP)
            continue;
        const bool noRoom = systemError == ENOSPC || systemError == EDQUOT || systemError == E2BIG || systemError == ERANGE;
        if (noRoom || name.startsWith("user.")) {
            *lostName = QString::fromUtf8(name);
            // Building the QString may change errno, which the caller reads.
            errno = systemError;
            return false;
        }
    }
    return true;
}
