/*
 * Writes edited web root, source folders and class path into a live project while keeping the
 * project tree in step. Wherever a node is given up, the host is told first, so that no tree item
 * is left pointing at a destroyed object. The web and source setters pause the parse workers
 * before they take nodes away, and that one pause is shared by later calls and lasts as long as
 * the writer. Source folders and libraries that stay are reused as the same objects and merely
 * reordered.
 */
#include "projectui/ProjectSettingsWriter.h"

#include "projectui/ProjectPropertiesHost.h"

#include "foundation/PathUtils.h"
#include "foundation/RestartableWorker.h"
#include "project/AdmJspProject.h"
#include "project/AdmProject.h"

#include <QDir>

#include <algorithm>
#include <mutex>

// One shared host whose methods do nothing, for callers without a tree; it spares the writer a
// null test before each call.
ProjectPropertiesHost& ProjectPropertiesHost::none()
{
    static ProjectPropertiesHost host;
    return host;
}

void ProjectSettingsWriter::pauseOnce()
{
    // Emplacing again would first destroy the pause already held and so end it in the middle of
    // the write-back.
    if (!m_pause)
        m_pause.emplace(&m_project);
}

void ProjectSettingsWriter::setWebRoot(const QString& path)
{
    auto* web = dynamic_cast<AdmJspProject*>(&m_project);
    if (!web || !web->webFolder())
        return;
    AdmWeb* folder = web->webFolder();
    pauseOnce();
    m_host.removeNodeItem(folder);
    // The list is read again on each round, and the loop ends because takeChild shortens it.
    while (!folder->children().empty())
        folder->takeChild(folder->children().back().get());
    // The directory is made first and the new root set next, so that the scan finds an existing
    // folder at the new place.
    if (!QFileInfo::exists(path))
        QDir().mkpath(path);
    web->setWebRoot(path);
    folder->scanDirectory();
}

// Works in two passes: folders no longer listed are removed, then the entries are walked in order
// and each is moved into place or created.
void ProjectSettingsWriter::setSourceFolders(const QStringList& entries, const QString& base)
{
    // An entry may be written either way: with base C:/app, the folder C:/app/src is matched by
    // "src" as well as by "C:/app/src".
    const auto listed = [&](const QString& directory) {
        const QString relative = MakeRelativePath(base, directory);
        return std::any_of(entries.begin(), entries.end(), [&](const QString& entry) {
            return pathsEqual(entry, relative) || pathsEqual(entry, directory);
        });
    };
    auto& sources = m_project.sourceFolders();
    for (auto it = sources.begin(); it != sources.end();) {
        if (listed((*it)->getPath())) {
            ++it;
            continue;
        }
        // Reached only when a folder really goes, so merely adding or reordering folders does not
        // pause the workers.
        pauseOnce();
        m_host.removeNodeItem(it->get());
        it = sources.erase(it);
    }
    // The parse worker may have been disabled by an earlier stop; it runs again.
    if (RestartableWorker* worker = m_project.parseWorker()) {
        std::lock_guard<std::recursive_mutex> lock(worker->mutex());
        worker->setEnabled(true);
    }
    for (int i = 0; i < entries.size(); ++i) {
        const QString directory = MakeAbsolutePath(base, entries[i]);
        const auto found = std::find_if(sources.begin(), sources.end(),
                                        [&](const auto& s) { return pathsEqual(s->getPath(), directory); });
        // Clamped because the list may still be shorter than the entry's index.
        const size_t at = std::min(size_t(i), sources.size());
        if (found != sources.end()) {
            const size_t from = size_t(found - sources.begin());
            if (from == at)
                continue;
            // Ownership is taken out before the erase, which would otherwise destroy the folder.
            // With folders A, B, C and entries C, A, B, the first round takes C from 2 and puts it
            // at 0; A and B are then already in place. The position is clamped again because the
            // erase made the list one shorter.
            auto moved = std::move(*found);
            sources.erase(found);
            sources.insert(sources.begin() + std::min(at, sources.size()), std::move(moved));
            continue;
        }
        auto source = std::make_unique<AdmSource>(&m_project);
        source->setDirectory(directory);
        source->scanDirectory();
        sources.insert(sources.begin() + at, std::move(source));
    }
    m_project.updateSourcePaths();
}

void ProjectSettingsWriter::setClassPath(const std::vector<AdmLibraryContainer*>& listed)
{
    AdmLibraryContainerList& containers = m_project.containers();
    // Emptying the list first lets the final loop set the order: from A, B, C with C, A listed, B
    // is dropped and the list ends as C, A.
    const std::vector<AdmLibraryContainer*> old = containers.release();
    for (AdmLibraryContainer* container : old) {
        if (std::find(listed.begin(), listed.end(), container) != listed.end())
            continue;
        m_host.removeNodeItem(container);
        // The list deletes what it owns and only detaches the settings' libraries.
        containers.append(container);
        containers.remove(container);
    }
    for (AdmLibraryContainer* container : listed)
        containers.append(container);
    m_project.updateLibraryPaths();
}
