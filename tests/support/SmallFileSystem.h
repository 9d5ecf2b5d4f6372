#pragma once

// A small tmpfs mounted in a temporary folder, to be filled so that writes fail with the
// system's "no space" error. Mounting needs root; where it fails, mounted() is false and the
// test skips itself with a message.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <unistd.h>

class SmallFileSystem
{
public:
    SmallFileSystem() : SmallFileSystem(QString()) {}
    // Mounted on the given folder (made when missing) instead of one of its own, with other
    // mount options where given (the room for inodes and attributes: "nr_inodes=").
    explicit SmallFileSystem(const QString& mountPoint, const QString& options = QStringLiteral("size=1m"))
    {
        path_ = mountPoint.isEmpty() ? dir_.path() + QStringLiteral("/small") : mountPoint;
        if (!dir_.isValid() || ::geteuid() != 0 || !QDir().mkpath(path_))
            return;
        mounted_ = QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                                               options, QStringLiteral("tmpfs"), path_}) == 0;
    }
    ~SmallFileSystem()
    {
        if (mounted_)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), path_});
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return mounted_; }
    const QString& path() const { return path_; }
    static const char* skipMessage() { return "cannot mount a small file system here: saves on a full disk are not checked"; }

    // Writes until the file system refuses another byte.
    bool fill() const
    {
        QFile filler(path_ + QStringLiteral("/filler"));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
        while (filler.write("x", 1) == 1) {
        }
        return true;
    }

    // Gives back the room that fill() took.
    bool empty() const { return QFile::remove(path_ + QStringLiteral("/filler")); }

    // Mounts the file system again read-only: every write fails, for root too.
    bool makeReadOnly() const
    {
        return mounted_ && QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,ro"), path_}) == 0;
    }

    static QByteArray bytesOf(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QTemporaryDir dir_;
    QString path_;
    bool mounted_ = false;
};
