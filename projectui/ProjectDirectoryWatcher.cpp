/*
 * Turns inotify events into calls on the change handler. watch counts its roots and gives the
 * directories below them an inotify watch, and the socket notifier runs readChanges when events
 * wait. That method first gathers what can be read and then hands it on, pairing the two halves of
 * a rename. m_paths and m_watches hold the same pairs in both directions, so they must change
 * together.
 */
#include "projectui/ProjectDirectoryWatcher.h"

#include "projectui/ProjectDirectoryChanges.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSocketNotifier>

#include <sys/inotify.h>
#include <unistd.h>

#include <vector>

namespace {

// IN_ONLYDIR makes the kernel refuse a path that is no directory, so a folder replaced by a file
// meanwhile gets no watch.
constexpr uint32_t kMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE | IN_MODIFY | IN_ATTRIB
                           | IN_DELETE_SELF | IN_ONLYDIR;

bool inside(const QString& path, const QString& folder)
{
    // The added slash keeps "/p/srcs" from counting as inside "/p/src".
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

} // namespace

ProjectDirectoryWatcher::ProjectDirectoryWatcher(ProjectDirectoryChanges& handler, QObject* parent)
    : QObject(parent), m_handler(handler)
{
    // readChanges reads until nothing is left, so a blocking descriptor would hang its thread
    // there. If this call fails, m_fd stays negative and watch returns false.
    m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd >= 0) {
        m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &ProjectDirectoryWatcher::readChanges);
    }
}

ProjectDirectoryWatcher::~ProjectDirectoryWatcher()
{
    // The notifier goes first, so it never listens on a closed descriptor.
    delete m_notifier;
    if (m_fd >= 0)
        ::close(m_fd);
}

bool ProjectDirectoryWatcher::watch(const QString& root)
{
    if (m_fd < 0 || root.isEmpty() || !QFileInfo(root).isDir())
        return false;
    if (m_roots[root]++ == 0)
        addTree(root);
    return true;
}

void ProjectDirectoryWatcher::unwatch(const QString& root)
{
    auto it = m_roots.find(root);
    if (it == m_roots.end() || --it.value() > 0)
        return;
    // The root leaves the table before the loop, or it would keep its own directories. With "/p"
    // and "/p/src" watched, unwatching "/p" drops "/p/lib" but keeps "/p/src/a".
    m_roots.erase(it);
    // Directories still below another watched root keep their watches.
    for (auto w = m_watches.begin(); w != m_watches.end();) {
        bool kept = false;
        for (auto r = m_roots.cbegin(); r != m_roots.cend() && !kept; ++r)
            kept = inside(w.key(), r.key());
        if (!kept && inside(w.key(), root)) {
            inotify_rm_watch(m_fd, w.value());
            m_paths.remove(w.value());
            w = m_watches.erase(w);
        } else {
            ++w;
        }
    }
}

void ProjectDirectoryWatcher::unwatchAll()
{
    for (int wd : std::as_const(m_paths).keys())
        inotify_rm_watch(m_fd, wd);
    m_paths.clear();
    m_watches.clear();
    m_roots.clear();
}

void ProjectDirectoryWatcher::addOne(const QString& path)
{
    // Overlapping roots reach the same directory twice; one entry is enough.
    if (m_watches.contains(path))
        return;
    const int wd = inotify_add_watch(m_fd, QFile::encodeName(path).constData(), kMask);
    if (wd < 0)
        return;
    m_paths.insert(wd, path);
    m_watches.insert(path, wd);
}

void ProjectDirectoryWatcher::addTree(const QString& path)
{
    addOne(path);
    // Links are left out, so the walk stays within the tree.
    QDirIterator it(path, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext())
        addOne(it.next());
}

void ProjectDirectoryWatcher::removeTreeWatches(const QString& path)
{
    for (auto w = m_watches.begin(); w != m_watches.end();) {
        if (inside(w.key(), path)) {
            inotify_rm_watch(m_fd, w.value());
            m_paths.remove(w.value());
            w = m_watches.erase(w);
        } else {
            ++w;
        }
    }
}

void ProjectDirectoryWatcher::readChanges()
{
    if (m_fd < 0)
        return;
    struct Change {
        uint32_t mask;
        uint32_t cookie;
        QString path;
    };
    // Paths are resolved while reading, before any handling below alters m_paths, and a rename
    // whose halves fall into two buffers still finds its partner.
    std::vector<Change> changes;
    alignas(inotify_event) char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            at += ssize_t(sizeof(inotify_event) + e->len);
            const QString dir = m_paths.value(e->wd);
            // Removing a watch leaves a late IN_IGNORED and perhaps older events, whose descriptor
            // has no directory any more.
            if (dir.isEmpty() || (e->mask & IN_IGNORED))
                continue;
            // An event without a name concerns the watched directory itself.
            const QString name = e->len ? QFile::decodeName(e->name) : QString();
            changes.push_back({ e->mask, e->cookie, name.isEmpty() ? dir : dir + QLatin1Char('/') + name });
        }
    }
    for (size_t i = 0; i < changes.size(); ++i) {
        const Change& c = changes[i];
        const bool isDir = c.mask & IN_ISDIR;
        if (c.mask & IN_MOVED_FROM) {
            // Its partner within this read makes it a rename.
            size_t partner = i + 1;
            while (partner < changes.size() && !((changes[partner].mask & IN_MOVED_TO) && changes[partner].cookie == c.cookie))
                ++partner;
            if (partner < changes.size()) {
                const QString to = changes[partner].path;
                if (isDir) {
                    // A watch follows the directory, not its name. Moving "/p/a" to "/p/b" would
                    // leave "/p/a/sub" in the tables, so the old entries go and the tree is added
                    // under its new name.
                    removeTreeWatches(c.path);
                    addTree(to);
                }
                m_handler.On_FileNameChanged(c.path, to);
                // With no bits set, no branch takes the partner when the loop reaches it;
                // otherwise the target would also be reported as added.
                changes[partner].mask = 0; // handled
            } else {
                if (isDir)
                    removeTreeWatches(c.path);
                m_handler.On_FileRemoved(c.path);
            }
        } else if (c.mask & (IN_CREATE | IN_MOVED_TO)) {
            // The watch comes before the listing below, so an entry made in between may be
            // reported twice but not missed. The handler copes with a path that already has its
            // node.
            if (isDir)
                addTree(c.path);
            m_handler.On_FileAdded(c.path);
            if (isDir) {
                // What another program wrote into the new folder before its watch began.
                QDirIterator it(c.path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDirIterator::Subdirectories);
                while (it.hasNext())
                    m_handler.On_FileAdded(it.next());
            }
        } else if (c.mask & IN_DELETE) {
            if (isDir)
                removeTreeWatches(c.path);
            m_handler.On_FileRemoved(c.path);
        } else if (c.mask & (IN_CLOSE_WRITE | IN_MODIFY | IN_ATTRIB)) {
            m_handler.On_FileModified(c.path);
        }
    }
}
