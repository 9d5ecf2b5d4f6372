/*
 * Turns an applet profile into a viewer command with one quoted page as its argument. The page is
 * either one named by m_appletURL or one written for m_appletClass while the command is being
 * built, so asking for the command line can create a file. A custom command bypasses both.
 */
#include "project/AdmAptRunProfile.h"

#include "project/AdmAptProject.h"
#include "project/AdmCompiler.h"
#include "foundation/PathUtils.h"
#include "project/AdmXml.h"

#include <tinyxml.h>

AdmAptRunProfile::AdmAptRunProfile(AdmProject* project) : AdmRunProfile(project) {}

std::unique_ptr<AdmRunProfile> AdmAptRunProfile::clone() const
{
    auto copy = std::make_unique<AdmAptRunProfile>(m_project);
    copyBaseTo(*copy);
    copy->m_appletExe = m_appletExe;
    copy->m_usingAppletClass = m_usingAppletClass;
    copy->m_appletURL = m_appletURL;
    copy->m_appletClass = m_appletClass;
    return copy;
}

QString AdmAptRunProfile::getCommandLine(bool& debug, bool useBackupBuild)
{
    (void)useBackupBuild;
    QString command = activeCustomCommand();
    if (command.isEmpty()) {
        // Cleared before insertDebugOption sees it, and, being a reference, for the caller too.
        debug = false;
        command = m_usingAppletClass ? expandCommandLine(m_project, m_appletExe, true, m_appletClass, true)
                                     : expandCommandLine(m_project, m_appletExe, false, m_appletURL, false);
    }
    return insertDebugOption(command, debug);
}

QString AdmAptRunProfile::expandCommandLine(AdmProject* project, const QString& exe, bool useAppletClass,
                                            const QString& page, bool generatePage)
{
    QString result = exe;
    if (!project)
        return result;
    QString pagePath;
    if (useAppletClass) {
        // For a preview, an empty class name or a page that could not be written, pagePath stays
        // empty.
        if (!page.isEmpty() && generatePage)
            pagePath = AdmAptProject::createAppletPage(project, page, true);
    } else {
        // Cuts the stored "./", so "./Demo.html" becomes "Demo.html"; the two characters are
        // dropped without a look at them, so the stored form has to begin that way.
        pagePath = page.mid(2);
    }
    AdmCompiler* jdk = runJdk(project);
    // Without a JDK the viewer text goes back as it is, with [$JAVAHOME] still in it and no page
    // argument.
    if (!jdk)
        return result;
    result.replace(QStringLiteral("[$JAVAHOME]"), jdk->getHomePath());
    const QString resolved = ResolveStoredPath(project->outputFolder()->getPath(), pagePath);
    return result + QStringLiteral(" \"") + resolved + QLatin1Char('"');
}

TiXmlElement AdmAptRunProfile::toXml() const
{
    TiXmlElement e = AdmRunProfile::toXml();
    AdmXml::setAttr(&e, "appletexe", m_appletExe);
    writeCommandAttributes(e, true);
    e.SetAttribute("appletUsingAppletClass", m_usingAppletClass ? "1" : "0");
    AdmXml::setAttr(&e, "appletURL", m_appletURL);
    AdmXml::setAttr(&e, "appletClass", m_appletClass);
    return e;
}

void AdmAptRunProfile::readXml(const TiXmlElement* e)
{
    AdmRunProfile::readXml(e);
    readTextAttribute(e, "appletexe", m_appletExe);
    readFlagAttribute(e, "appletUsingAppletClass", m_usingAppletClass);
    readTextAttribute(e, "appletURL", m_appletURL);
    readTextAttribute(e, "appletClass", m_appletClass);
}
