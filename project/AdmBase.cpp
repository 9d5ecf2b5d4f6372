#include "project/AdmBase.h"

#include "project/AdmPath.h"

AdmBase::AdmBase() : m_name(QStringLiteral("Untitled")) {}

AdmBase::~AdmBase() = default;

void AdmBase::setPath(const QString& path)
{
    m_path = path;
    m_name = AdmPath::fileTitle(path);
    m_fileName = AdmPath::fileName(path);
}
