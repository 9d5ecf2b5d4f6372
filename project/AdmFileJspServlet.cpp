// The JSP half of a file's class name for the debugger: the servlet a page is compiled into.
#include "project/AdmFile.h"

QString AdmFile::jspServletClassNameOf(const QString& webRoot, const QString& pagePath)
{
    // "shop/my cart.jsp" under the web root (a folder, whether it exists yet or not), no ".jsp".
    QString root = webRoot;
    if (!root.endsWith(u'/'))
        root += u'/';
    QString page = pagePath.startsWith(root) ? pagePath.mid(root.size()) : pagePath;
    if (page.endsWith(QLatin1String(".jsp"), Qt::CaseInsensitive))
        page.chop(4);
    page.replace(u' ', QStringLiteral("_0020"));
    page.replace(u'/', u'.');
    return QStringLiteral("org.apache.jsp.") + page + QStringLiteral("_jsp");
}

QString AdmFile::getJspServletClassName(const QString& webRoot) const
{
    return jspServletClassNameOf(webRoot, getPath());
}

int AdmFile::getServletLine(int jspLine) const
{
    (void)jspLine;
    return -1;
}

int AdmFile::getJspLine(int servletLine) const
{
    (void)servletLine;
    return -1;
}
