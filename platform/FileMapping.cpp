/*
 * Maps a file for reading and holds the mapping until unmap, the next map call or destruction, so
 * pointers from data() end there.
 */
#include "platform/FileMapping.h"

#include <QFile>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

FileMapping::~FileMapping()
{
    unmap();
}

bool FileMapping::map(const QString& path)
{
    unmap();
    // O_NONBLOCK keeps the open from waiting on a pipe without a writer; S_ISREG then turns it
    // away.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st {};
    void* at = MAP_FAILED;
    // mmap refuses a length of zero.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        at = ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd); // the mapping keeps the file
    if (at == MAP_FAILED)
        return false;
    data_ = static_cast<const uchar*>(at);
    size_ = qint64(st.st_size);
    return true;
}

void FileMapping::unmap()
{
    if (data_)
        ::munmap(const_cast<uchar*>(data_), size_t(size_));
    data_ = nullptr;
    size_ = 0;
}
