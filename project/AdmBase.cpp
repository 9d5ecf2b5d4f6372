#include "project/AdmBase.h"

#include "foundation/PathUtils.h"

AdmBase::AdmBase() : m_name(QStringLiteral("Untitled")) {}

AdmBase::~AdmBase() = default;

void AdmBase::setPath(const QString& path)
{
    m_path = path;
    m_name = GetFileTitle(path);
    m_fileName = GetFileName(path);
}
