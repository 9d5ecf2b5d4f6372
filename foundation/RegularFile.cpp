/*
 * Reads a file by path through one descriptor, taking only regular files within a size limit.
 * open() resets the state left by an earlier file, opens the path and judges the descriptor's own
 * kind and size. read() then counts the bytes delivered against the same limit, and readAll()
 * loops over it until the end. Failures leave a code and a message in the object, which outlive
 * the descriptor. The static helpers use a temporary object, whose destructor closes the file.
 */
#include "foundation/RegularFile.h"

#include "foundation/FileUtils.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

RegularFile::~RegularFile()
{
    close();
}

// Gives open() a single exit for refusals: it always returns false, and close() leaves the code
// and message set here untouched.
bool RegularFile::fail(int code, const QString& message)
{
    m_code = code;
    m_error = message;
    close();
    return false;
}

bool RegularFile::open(const QString& path, qint64 sizeLimit)
{
    close();
    m_path = path;
    m_error.clear();
    m_code = 0;
    m_limit = sizeLimit;
    m_read = 0;
    if (path.isEmpty())
        return fail(ENOENT, QStringLiteral("No file name was given"));
    // Without O_NONBLOCK opening a named pipe waits for a writer.
    m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (m_fd < 0)
        return fail(errno, QStringLiteral("%1: %2").arg(path, GetSystemErrorText(errno)));
    // The descriptor is examined, not the path, so the file that is checked is the very one that
    // is read, even if the path is renamed meanwhile.
    struct stat st {};
    if (::fstat(m_fd, &st) != 0)
        return fail(errno, QStringLiteral("%1: %2").arg(path, GetSystemErrorText(errno)));
    if (!S_ISREG(st.st_mode))
        return fail(S_ISDIR(st.st_mode) ? EISDIR : EINVAL, notAFileMessage(path, st.st_mode));
    m_size = qint64(st.st_size);
    if (sizeLimit >= 0 && m_size > sizeLimit)
        return fail(EFBIG, tooLargeMessage(path, m_size, sizeLimit));
    // Reads of a regular file never wait; the flag only matters for what was refused above.
    ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);
    return true;
}

bool RegularFile::refusedKindOrSize() const
{
    return m_code == EINVAL || m_code == EISDIR || m_code == EFBIG;
}

// May be called repeatedly, as the descriptor is set to -1 after the first time. Path, code and
// message stay, so the reason for a failure can still be asked for.
void RegularFile::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_size = 0;
}

qint64 RegularFile::read(char* data, qint64 max)
{
    if (m_fd < 0)
        return -1;
    for (;;) {
        const ssize_t n = ::read(m_fd, data, size_t(max));
        // A signal interrupted the call before any byte arrived; nothing is lost by repeating it.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            m_code = errno;
            m_error = QStringLiteral("%1: %2").arg(m_path, GetSystemErrorText(m_code));
            return -1;
        }
        // The running total catches a file that grew after open() measured it. With a limit of
        // 100, reads of 64 and 40 bytes make 104, and the second returns -1 although its bytes are
        // already in data.
        m_read += qint64(n);
        if (m_limit >= 0 && m_read > m_limit) {
            m_code = EFBIG;
            m_error = tooLargeMessage(m_path, m_read, m_limit);
            return -1;
        }
        return qint64(n);
    }
}

bool RegularFile::readAll(QByteArray& bytes)
{
    bytes.clear();
    if (m_fd < 0) {
        // A reason left by a failed open() is kept; EBADF is reported only when there is none.
        if (m_error.isEmpty()) {
            m_code = EBADF;
            m_error = QStringLiteral("%1: the file is not open").arg(m_path);
        }
        return false;
    }
    // The size at the open is a hint only: files of the kernel's own tell 0 and still hold text.
    constexpr qint64 Chunk = 64 * 1024;
    bytes.reserve(qsizetype(qMax<qint64>(m_size - m_read, 0) + 1));
    for (;;) {
        const qsizetype at = bytes.size();
        bytes.resize(at + Chunk);
        // Each round adds room for a chunk and trims it to what arrived. A file of 100000 bytes
        // may come as 65536, 34464 and 0; only the 0 ends the loop, so short reads do no harm.
        const qint64 n = read(bytes.data() + at, Chunk);
        if (n < 0) {
            bytes.clear();
            return false;
        }
        bytes.resize(at + qsizetype(n));
        if (n == 0)
            return true;
    }
}

// An empty file yields an empty array, not nullopt; error is written only on failure.
std::optional<QByteArray> RegularFile::readWhole(const QString& path, QString* error, qint64 sizeLimit)
{
    RegularFile file;
    QByteArray bytes;
    if (!file.open(path, sizeLimit) || !file.readAll(bytes)) {
        if (error)
            *error = file.error();
        return std::nullopt;
    }
    return bytes;
}

QString RegularFile::kindOf(unsigned mode)
{
    switch (mode & S_IFMT) {
    case S_IFREG:
        return QString();
    case S_IFDIR:
        return QStringLiteral("a folder");
    case S_IFIFO:
        return QStringLiteral("a named pipe");
    case S_IFCHR:
        return QStringLiteral("a character device");
    case S_IFBLK:
        return QStringLiteral("a block device");
    case S_IFSOCK:
        return QStringLiteral("a socket");
    // open() follows links, so this kind can only come from a mode that a caller obtained without
    // following them.
    case S_IFLNK:
        return QStringLiteral("a symbolic link");
    default:
        return QStringLiteral("not a file of a known kind");
    }
}

QString RegularFile::notAFileMessage(const QString& path, unsigned mode)
{
    const QString kind = kindOf(mode);
    if (kind.isEmpty())
        return QString();
    return QStringLiteral("%1 is %2, not a file").arg(path, kind);
}

QString RegularFile::tooLargeMessage(const QString& path, qint64 size, qint64 sizeLimit)
{
    constexpr qint64 MB = 1024 * 1024;
    const auto amount = [](qint64 bytes) {
        // Whole megabytes, rounded down: 20000000 bytes show as 19 MB, while 1048575 bytes are
        // still given in bytes.
        return bytes >= MB ? QStringLiteral("%1 MB").arg(bytes / MB) : QStringLiteral("%1 bytes").arg(bytes);
    };
    // One arg() call fills all the places at once, so a path that itself contains "%2" is not
    // substituted again.
    return QStringLiteral("%1 is too large to read: %2 (files of up to %3 are read)").arg(path, amount(size), amount(sizeLimit));
}

QString RegularFile::checkReadable(const QString& path, qint64 sizeLimit)
{
    RegularFile file;
    return file.open(path, sizeLimit) ? QString() : file.error();
}
