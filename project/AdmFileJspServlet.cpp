// The JSP half of a file's class name for the debugger: the servlet a page is compiled
// into, and the page's line map read from that servlet's class.
#include "project/AdmFile.h"

#include "project/AdmJspProject.h"
#include "project/AdmXml.h"
#include "project/CPreCompileJspMap.h"
#include "project/JspServletMap.h"

#include <QFileInfo>

QString AdmFile::jspServletClassNameOf(const QString& webRoot, const QString& pagePath)
{
    QString page = JspServletMap::relativePagePath(webRoot, pagePath);
    return JspServletMap::servletClassName(page);
}

QString AdmFile::getJspServletClassName(const QString& webRoot) const
{
    return jspServletClassNameOf(webRoot, getPath());
}

int AdmFile::getServletLine(int jspLine) const
{
    return m_jspMap->GetServletLine(jspLine);
}

int AdmFile::getJspLine(int servletLine) const
{
    return m_jspMap->GetJspLine(servletLine);
}

QString AdmFile::compiledServletClassFile() const
{
    auto* web = dynamic_cast<AdmJspProject*>(getProject());
    if (!web)
        return QString();
    QString folder = web->getCompiledJspFolder();
    if (folder.isEmpty())
        return QString();
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder + JspServletMap::classFileRelativePath(JspServletMap::relativePagePath(web->getWebRoot(), getPath()));
}

bool AdmFile::loadJspLineMapping()
{
    auto* web = dynamic_cast<AdmJspProject*>(getProject());
    if (!web)
        return false;
    const QString classFile = compiledServletClassFile();
    const QFileInfo info(classFile);
    if (classFile.isEmpty() || !info.isFile()) {
        web->roles().prompts->showMessage(
            QStringLiteral("Warning: Precompiled mapping file not exists. Debug information is not recognized.\n"),
            ProjectPrompts::WarningIcon);
        return false;
    }
    const qint64 time = info.lastModified().toMSecsSinceEpoch();
    // The server writes a page's class twice, the second time with the line map; both
    // writes may fall within one tick of the file system's clock, so the size tells them apart.
    const qint64 size = info.size();
    if (m_jspMap->classTime >= time && m_jspMap->classSize == size)
        return true;
    m_jspMap->Clear();
    m_jspMap->classTime = time;
    m_jspMap->classSize = size;
    m_jspMap->servletSourcePath = classFile.left(classFile.size() - 6) + QStringLiteral(".java");
    QString error;
    const std::optional<QByteArray> smap = JspServletMap::readSourceDebugExtension(classFile, &error);
    if (!smap) {
        if (!error.isEmpty())
            AdmXml::log("Debug", 1, QStringLiteral("No line map in %1: %2").arg(classFile, error));
        return true;
    }
    JspServletMap::parseSmap(JspServletMap::decodeModifiedUtf8(*smap), *m_jspMap);
    return true;
}
