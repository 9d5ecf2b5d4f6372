#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class ProjectDirectoryChanges;
class QSocketNotifier;

// Watches directory trees (every sub-folder included) with inotify and hands each change
// (added, removed, renamed, modified) in order to the change handler on the thread that owns
// it, the user-interface thread.
class ProjectDirectoryWatcher : public QObject {
    Q_OBJECT
public:
    explicit ProjectDirectoryWatcher(ProjectDirectoryChanges& handler, QObject* parent = nullptr);
    ~ProjectDirectoryWatcher() override;

    // Watches the tree below the path; a tree watched twice needs two unwatches.
    bool watch(const QString& root);
    void unwatch(const QString& root);
    void unwatchAll();
    bool isWatching(const QString& root) const { return m_roots.contains(root); }
    // Reads and hands on every change the system has reported so far (tests call it to
    // avoid waiting for the event loop).
    void readChanges();

private:
    void addTree(const QString& path);
    void addOne(const QString& path);
    void removeTreeWatches(const QString& path);

    ProjectDirectoryChanges& m_handler;
    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
    QHash<QString, int> m_roots;     // root → times watched
    QHash<int, QString> m_paths;     // watch descriptor → directory
    QHash<QString, int> m_watches;   // directory → watch descriptor
};
