#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>

// The one way the program reads a file that a path names. The path is opened without waiting
// (a named pipe nobody writes into never blocks the reader), the opened descriptor is asked
// what it is, and only a regular file is read; a pipe, a device, a socket or a folder is refused
// at once with a message naming the path and what it is. A file larger than the reader's limit
// is refused before a byte of it is read.
class RegularFile
{
public:
    // The largest file a reader takes in whole unless it names another limit: the largest source
    // the parsers take, and so the largest text that is still edited here with its outline and
    // checks.
    static constexpr qint64 DefaultSizeLimit = qint64(16) * 1024 * 1024;

    RegularFile() = default;
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    // Opens the path for reading; false, with error() set, when it cannot be opened, is not a
    // regular file or is larger than sizeLimit (negative: no limit).
    bool open(const QString& path, qint64 sizeLimit = DefaultSizeLimit);
    void close();
    bool isOpen() const { return m_fd >= 0; }
    // The open descriptor, -1 when closed.
    int handle() const { return m_fd; }
    // The size the file had when it was opened.
    qint64 size() const { return m_size; }
    // Reads up to max bytes from the current position: their number, 0 at the end, -1 on a
    // failure (error() set).
    qint64 read(char* data, qint64 max);
    // Reads the rest of the file (never more than the limit: a file that grew past it since it
    // was opened is refused). False, with error() set, on a failure.
    bool readAll(QByteArray& bytes);
    // Why the last open or read failed: a whole sentence naming the path.
    const QString& error() const { return m_error; }
    // The same as the system's code (EISDIR for a folder, EINVAL for another kind that is not a
    // file, EFBIG for a file over the limit), for callers that report error numbers.
    int systemError() const { return m_code; }
    // The last open refused what the path names (no regular file) or its size, as opposed to
    // failing to open it (missing, no permission).
    bool refusedKindOrSize() const;

    // The whole file's bytes; nothing, with the reason in error (when given), when it cannot be read.
    static std::optional<QByteArray> readWhole(const QString& path, QString* error = nullptr,
                                               qint64 sizeLimit = DefaultSizeLimit);
    // What a file of that mode (a stat's st_mode) is when it is not a regular file ("a named
    // pipe", "a folder", "a character device" ...); empty for a regular file.
    static QString kindOf(unsigned mode);
    // The refusal of a path that names something other than a regular file: "PATH is a named
    // pipe, not a file". Empty for a regular file.
    static QString notAFileMessage(const QString& path, unsigned mode);
    // The refusal of a path whose file is larger than the limit, naming both sizes.
    static QString tooLargeMessage(const QString& path, qint64 size, qint64 sizeLimit);
    // The same check as open without reading: empty when the path names a readable regular file
    // within the limit, else the refusal.
    static QString checkReadable(const QString& path, qint64 sizeLimit = DefaultSizeLimit);

private:
    bool fail(int code, const QString& message);

    int m_fd = -1;
    qint64 m_size = 0;
    qint64 m_limit = DefaultSizeLimit;
    qint64 m_read = 0;
    QString m_path;
    QString m_error;
    int m_code = 0;
};
