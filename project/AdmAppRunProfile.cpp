#include "project/AdmAppRunProfile.h"

#include "project/ProjectRoles.h"
#include "project/DocumentBinding.h"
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
        const QString mainClass = runTargetName();
        command = expandCommandLine(m_project, m_javaExe, m_classPath, mainClass, m_mainClassParameter, useBackupBuild);
    }
    return insertDebugOption(command, debug);
}

bool AdmAppRunProfile::chooseRunTarget()
{
    m_runClass.clear();
    if (!m_mainClass.isEmpty() || !activeCustomCommand().isEmpty() || !m_project)
        return true;
    MainClassFinder& finder = *roles().mainClasses;
    const QStringList classes = finder.findMainClasses(*m_project);
    if (classes.size() < 2)
        return true;
    const QString active = roles().documents->activeDocumentPath();
    if (!active.isEmpty()) {
        const QStringList own = finder.findMainClassesOfFile(*m_project, active);
        if (!own.isEmpty()) {
            m_runClass = own.first();
            return true;
        }
    }
    const QString chosen = roles().prompts->chooseItem(ChooseClassTitle, ChooseClassText, classes);
    if (chosen.isEmpty())
        return false;
    // Kept as the profile's own main class, as the run profile dialog would keep it; a
    // project file that cannot be written keeps the choice for this session.
    m_mainClass = chosen;
    m_project->setModified(true);
    m_project->saveFile(false);
    return true;
}

QString AdmAppRunProfile::runTargetName() const
{
    if (!activeCustomCommand().isEmpty())
        return QString();
    if (!m_mainClass.isEmpty())
        return m_mainClass;
    return m_runClass.isEmpty() ? findMainClass() : m_runClass;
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
