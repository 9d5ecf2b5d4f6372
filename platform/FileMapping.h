#pragma once

#include <QString>
#include <QtGlobal>

// A whole file mapped read-only into memory, unmapped when this object goes.
// Made with the system's own calls, so that tools watching memory (the thread
// checker among them) see the mapping come and go.
class FileMapping
{
public:
    FileMapping() = default;
    ~FileMapping();
    FileMapping(const FileMapping&) = delete;
    FileMapping& operator=(const FileMapping&) = delete;

    // Maps the regular file at path; false (and nothing mapped) when it cannot be opened,
    // is not a regular file, is empty or the system refuses the mapping.
    bool map(const QString& path);
    void unmap();

    const uchar* data() const { return data_; }
    qint64 size() const { return size_; }

private:
    const uchar* data_ = nullptr;
    qint64 size_ = 0;
};
