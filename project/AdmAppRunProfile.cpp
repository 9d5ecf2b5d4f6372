#include "project/AdmAppRunProfile.h"

#include "project/ProjectRoles.h"
#include "project/AdmProject.h"
#include "project/AdmXml.h"

#include <tinyxml.h>

AdmAppRunProfile::AdmAppRunProfile(AdmProject* project) : AdmRunProfile(project) {}

std::unique_ptr<AdmRunProfile> AdmAppRunProfile::clone() const
{
    auto copy = std::make_unique<AdmAppRunProfile>(m_project);
    copyBaseTo(*copy);
    copy->m_mainClass = m_mainClass;
    copy->m_mainClassParameter = m_mainClassParameter;
    copy->m_javaExe = m_javaExe;
    return copy;
}

QString AdmAppRunProfile::getCommandLine(bool& debug, bool useBackupBuild)
{
    QString command = activeCustomCommand();
    if (command.isEmpty()) {
        const QString mainClass = m_mainClass.isEmpty() ? findMainClass() : m_mainClass;
        command = expandCommandLine(m_project, m_javaExe, m_classPath, mainClass, m_mainClassParameter, useBackupBuild);
    }
    return insertDebugOption(command, debug);
}

QString AdmAppRunProfile::findMainClass() const
{
    if (!m_project)
        return QString();
    const QStringList classes = roles().mainClasses->findMainClasses(*m_project);
    return classes.isEmpty() ? m_project->getName() : classes.last();
}

TiXmlElement AdmAppRunProfile::toXml() const
{
    TiXmlElement e = AdmRunProfile::toXml();
    AdmXml::setAttr(&e, "mainclass", m_mainClass);
    AdmXml::setAttr(&e, "mainclassparameter", m_mainClassParameter);
    AdmXml::setAttr(&e, "javaexe", m_javaExe);
    writeCommandAttributes(e, true);
    return e;
}

void AdmAppRunProfile::readXml(const TiXmlElement* e)
{
    AdmRunProfile::readXml(e);
    readTextAttribute(e, "mainclass", m_mainClass);
    readTextAttribute(e, "mainclassparameter", m_mainClassParameter);
    readTextAttribute(e, "javaexe", m_javaExe);
}
