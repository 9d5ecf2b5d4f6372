/*
 * Reads a write time with stat and sets it with utimensat; after a failed stat it stays invalid
 * and applyTo changes nothing.
 */
#include "foundation/FileWriteTime.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

FileWriteTime FileWriteTime::of(const QString& path)
{
    FileWriteTime result;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        result.time = st.st_mtim;
        result.valid = true;
    }
    return result;
}

bool FileWriteTime::applyTo(const QString& path) const
{
    if (!valid)
        return false;
    // The access time comes first; UTIME_OMIT makes its seconds irrelevant.
    const struct timespec times[2] = {{0, UTIME_OMIT}, time};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}
