#pragma once

#include <QString>

#include <ctime>

// A file's last-write time to the nanosecond, as the file system keeps it: read before a file
// is written, and given back when the write is undone, so that a build tool comparing times
// finds the file as it was.
class FileWriteTime
{
public:
    FileWriteTime() = default;

    // The time of the file (a symbolic link is followed); an invalid time when it has none.
    static FileWriteTime of(const QString& path);

    bool isValid() const { return valid; }
    // Gives the file this write time (its access time stays); false when the time is invalid
    // or cannot be set.
    bool applyTo(const QString& path) const;

    bool operator==(const FileWriteTime& other) const
    {
        return valid == other.valid && (!valid || (time.tv_sec == other.time.tv_sec && time.tv_nsec == other.time.tv_nsec));
    }
    bool operator!=(const FileWriteTime& other) const { return !(*this == other); }

private:
    struct timespec time {};
    bool valid = false;
};
