/*
 * Exercises FileMapping on real files in temporary folders: a successful map must expose the
 * file's exact bytes until unmap, and a failed map must leave a null pointer and size zero, even
 * on an object that already held a mapping.
 */
#include "platform/FileMapping.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray mapped(const FileMapping& mapping)
{
    // This QByteArray constructor copies the bytes, so the result stays valid after unmap.
    return QByteArray(reinterpret_cast<const char*>(mapping.data()), int(mapping.size()));
}

bool write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // The file is closed, and its buffer flushed, when it goes out of scope, so callers can map
    // the path at once.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

TEST(FileMappingTest, MapsTheWholeFileAndKeepsItAfterTheNameIsGone)
{
    QTemporaryDir dir;
    QByteArray bytes;
    // The i / 256 term shifts each 256-byte block: byte 0 is 0 but byte 256 is 1793 mod 256 = 1,
    // so a page mapped from a neighbouring offset would show.
    for (int i = 0; i < 70000; ++i)
        bytes.append(char(i * 7 + i / 256));
    const QString path = dir.filePath("archive.bin");
    ASSERT_TRUE(write(path, bytes));
    ASSERT_TRUE(QFile::link(path, dir.filePath("link.bin")));

    FileMapping mapping;
    ASSERT_TRUE(mapping.map(dir.filePath("link.bin")));
    ASSERT_EQ(mapping.size(), bytes.size());
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(mapped(mapping), bytes);

    mapping.unmap();
    EXPECT_EQ(mapping.data(), nullptr);
    EXPECT_EQ(mapping.size(), 0);
}

// What cannot be mapped leaves nothing mapped, and does not block on a pipe.
TEST(FileMappingTest, WhatIsNoMappableFileIsRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(write(dir.filePath("empty"), QByteArray()));
    ASSERT_TRUE(write(dir.filePath("full"), "abc"));
    // Nothing opens this pipe for writing, so an ordinary blocking open for reading would hang the
    // test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("pipe")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(dir.filePath("nowhere"), dir.filePath("dangling")));

    for (const char* name : {"empty", "missing", "pipe", "dangling", ""}) {
        SCOPED_TRACE(name);
        FileMapping mapping;
        ASSERT_TRUE(mapping.map(dir.filePath("full"))); // a mapping that a refused one replaces
        EXPECT_FALSE(mapping.map(dir.filePath(name)));
        EXPECT_EQ(mapping.data(), nullptr);
        EXPECT_EQ(mapping.size(), 0);
    }
}
