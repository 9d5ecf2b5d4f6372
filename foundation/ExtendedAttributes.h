#pragma once

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

// The extended attributes of a file (the user's own attributes, access lists, labels), read
// once, to be put on another file: the new file of a replacement, a copy, a moved file.
class ExtendedAttributes
{
public:
    // Those of the file at the native path (a symbolic link is followed); none when it has
    // none or they cannot be listed.
    static ExtendedAttributes of(const QByteArray& nativePath);

    bool isEmpty() const { return list.empty(); }

    // Sets each attribute on the open file. One of the user's own ("user.") that cannot be
    // set, or any that finds no room, fails: false with errno set and its name in lostName.
    // A system attribute that this writer may not set is left to the system. With
    // acceptNoSupport, a file system that holds no extended attributes at all (another file
    // system than the original's) takes the file without them.
    bool applyTo(int fd, QString* lostName, bool acceptNoSupport) const;

private:
    std::vector<std::pair<QByteArray, QByteArray>> list;
};
