/*
 * Keeps nodes for loose files, one per path: addFile looks the path up with findFile first and
 * returns an existing node. The group owns the nodes.
 */
#include "project/AdmGroup.h"

#include "project/AdmHost.h"
#include "foundation/PathUtils.h"
#include "project/AdmWorkspace.h"

AdmFile* AdmGroup::findFile(const QString& path) const
{
    for (const auto& f : m_files)
        if (pathsEqual(f->getPath(), path))
            return f.get();
    return nullptr;
}

AdmFile* AdmGroup::addFile(const QString& path)
{
    if (AdmFile* existing = findFile(path))
        return existing;
    auto node = std::make_unique<AdmFile>(this, AdmFile::InGroup);
    node->setPath(path);
    node->createSourceInfo();
    m_files.push_back(std::move(node));
    AdmHost::current().refreshExternalFiles(*this);
    return m_files.back().get();
}

bool AdmGroup::removeFile(AdmFile* node)
{
    // Erasing destroys the node, so the caller's pointer is dead after true; a node of another
    // group gives false.
    for (auto it = m_files.begin(); it != m_files.end(); ++it)
        if (it->get() == node) {
            m_files.erase(it);
            if (m_workspace)
                m_workspace->setModified(true);
            return true;
        }
    return false;
}
